// Proto Beat: the entry and its faster ground, the fighter form's first rings from its age 0, its
// break and wing fans, the change of form and its sounds, the bee form's messages by ship,
// reversed ground, escorts and timed end, and the levels that fire nothing.
#include <algorithm>
#include <cmath>

#include "behaviours/boss_proto_beat.h"
#include "engine/angles.h"
#include "tests/harness/boss_timeline_fixture.h"

namespace {

// Update numbers count from the spawn's update 0. The other marks below are chained from this one,
// so changing it moves them all.
constexpr int32_t FighterStart = 136;             // the entry's last update: the fighter's age 0
// 136 + 5401 = 5537: left untouched, the fighter breaks on its own in the update where its age
// reaches 5401, as the timeout cases of the break test check.
constexpr int32_t FighterBreak = FighterStart + 5401;
// 5537 + 138 = 5675, the update in which the bee form's start, its sound and its opening message
// are logged.
constexpr int32_t BeeStart = FighterBreak + 138;  // the change first sees age 1
// 5675 + 8001: left untouched, the bee form runs until this update, where the death and its
// closing message are both logged.
constexpr int32_t Death = BeeStart + 8001;          // 13676

class ProtoBeatTest : public BossTimelineTest {
protected:
    // The timeline's "stage" entries are read from work0. The low-HP flag is raised here so the
    // entry test can see the entry clear it back to 0.
    void SetUp() override {
        BossTimelineTest::SetUp();
        stageOf = [] { return BossBody.work0; };
        // The default player stands straight below the body's x of 120, at y 200.
        PinPlayer(120, 200);
        ProtoBeatLowHpMessageDone = 1;
    }

    void Spawn(int32_t level) { StartBoss(ProtoBeat, level, 0); }

    // Counts only active pool records of the escort type, so escorts taken off by setting active
    // to 0 are no longer counted.
    int32_t SphereBeats() const {
        int32_t n = 0;
        for (const EnemyRecord& e : EnemyPool) n += e.active == 1 && e.type == SphereBeat ? 1 : 0;
        return n;
    }
};

TEST_F(ProtoBeatTest, EntrySpeedsTheGroundUpAndOpensAt136) {
    Spawn(1);
    // StepBossTo(137) includes the update at 136, which opens the gate and starts stage 1.
    StepBossTo(137);
    ExpectTimeline({
        {0, "message 284"}, {30, "scroll 2.5"}, {60, "scroll 3"}, {90, "scroll 3.5"},
        {120, "scroll 4"},  {136, "gate open"}, {136, "stage 1"},
    });
    // The entry clears the flag that SetUp raised.
    EXPECT_EQ(ProtoBeatLowHpMessageDone, 0);
    EXPECT_EQ(BackgroundLayout, 23);
    EXPECT_EQ(BossBody.x, 120.0);
    EXPECT_EQ(BossBody.y, 72.0);
    EXPECT_EQ(BossBody.age, 1) << "the fighter form ran its age 0 in the entry's last frame";
    // Part 0 sits at x 80, 40 left of the body's 120, and part 1 at y 108, 36 below the body's 72.
    EXPECT_EQ(BossParts[0].x, 80.0);
    EXPECT_EQ(BossParts[1].y, 108.0);
}

// The fighter form begins in the entry's last frame at its age 0: the first cycle already takes
// its ring aims from the player, interleaves the second ring by 8 and turns by the player's side.
TEST_F(ProtoBeatTest, TheFirstCyclesRingsAreAimedInterleavedAndTurnByTheSide) {
    struct Case {
        int32_t playerX;
        int32_t turn;  // of both rings after each second ring, c < 124
    };
    // A player left of the body (60 < 120) turns the rings by +3 at each pair. A player to the
    // right (200) turns them by -4.
    for (const Case c : {Case{60, 3}, Case{200, -4}}) {
        SCOPED_TRACE(c.playerX);
        PinPlayer(c.playerX, 200);
        Spawn(1);
        StepBossTo(FighterStart + 13);
        // The first aim runs from the body at (120, 72) to the player. Every ring is fired from
        // that same point.
        const int32_t a1 = AngleFromVector(c.playerX - 120.0, 200 - 72.0);
        struct Ring {
            int32_t update, graphic, first;
        };
        // Rings come every 4 updates with graphics 14 and 16 in turn. The second ring sits 8 past
        // the first, and the next pair repeats both turned by c.turn. For player x 60 the first
        // shots are a1, a1+8, a1+3 and a1+11.
        const Ring rings[] = {
            {FighterStart, 14, a1},
            {FighterStart + 4, 16, a1 + 8},
            {FighterStart + 8, 14, a1 + c.turn},
            {FighterStart + 12, 16, a1 + 8 + c.turn},
        };
        for (const Ring& ring : rings) {
            SCOPED_TRACE(ring.update);
            const std::vector<FiredShot> fired = ShotsAt(ring.update);
            ASSERT_EQ(fired.size(), 16u);
            for (int32_t i = 0; i < 16; ++i) {
                // Sixteen shots 16 apart fill the 256-step circle, and ReduceAngle wraps the ones
                // that pass 255.
                EXPECT_EQ(fired[i].angle, ReduceAngle(ring.first + 16 * i));
                EXPECT_EQ(fired[i].graphic, ring.graphic);
                EXPECT_EQ(fired[i].x, 120);
                EXPECT_EQ(fired[i].y, 72);
            }
        }
    }
}

TEST_F(ProtoBeatTest, TheFighterFormEndsAtExactly12000) {
    struct Case {
        int32_t hp;
        int32_t age;
        bool breaks;
    };
    for (const Case c : {Case{12001, 100, false}, Case{12000, 100, true}, Case{3, 100, true},
                         Case{20000, 5400, false}, Case{20000, 5401, true}}) {
        SCOPED_TRACE(testing::Message() << c.hp << " " << c.age);
        Spawn(1);
        StepBossTo(137);
        // Age and hp are set just before a single update, so that update alone decides whether the
        // fighter breaks.
        BossBody.age = c.age;
        BossBody.hp = c.hp;
        StepBoss();
        EXPECT_EQ(BossBody.work0, c.breaks ? ProtoBeatChange : ProtoBeatFighter);
        if (c.breaks) {
            EXPECT_EQ(BossBody.hp, 12000);
            // Even hp 3 comes back as 12000 here. A firstVisibleAge of -1 keeps the gate shut
            // through the change of form.
            EXPECT_EQ(BossBody.firstVisibleAge, -1);
            EXPECT_TRUE(Logged(137, "message 284"));
            EXPECT_TRUE(Logged(137, "explosion 3"));
            EXPECT_TRUE(LastShots().empty()) << "the break frame fires nothing";
        }
    }
}

// Before each update the loop keeps the fighter age c. After it, the loop counts the graphic-16
// shots fired from each wing's x (160 right, 80 left). A fan is 11 such shots.
TEST_F(ProtoBeatTest, TheRightWingFansFallOnTheFramesOfEveryFourFromItsWindow) {
    Spawn(2);
    StepBossTo(137);
    std::vector<int32_t> rightFans;
    std::vector<int32_t> leftFans;
    while (BossBody.age <= 700) {
        const int32_t c = BossBody.age;
        StepBoss();
        int32_t right = 0;
        int32_t left = 0;
        for (const FiredShot& b : LastShots()) {
            right += b.graphic == 16 && b.x == 160 ? 1 : 0;
            left += b.graphic == 16 && b.x == 80 ? 1 : 0;
        }
        if (right == 11) rightFans.push_back(c);
        if (left == 11) leftFans.push_back(c);
    }
    // Right fans come once at 510, then every 4 from 572 to 596 and from 632 to 688. The left
    // wing's windows run 32 earlier (540 to 568, 600 to 656), after a single fan at 480.
    std::vector<int32_t> expectedRight{510};
    for (int32_t c = 572; c <= 596; c += 4) expectedRight.push_back(c);
    for (int32_t c = 632; c <= 688; c += 4) expectedRight.push_back(c);
    std::vector<int32_t> expectedLeft{480};
    for (int32_t c = 540; c <= 568; c += 4) expectedLeft.push_back(c);
    for (int32_t c = 600; c <= 656; c += 4) expectedLeft.push_back(c);
    EXPECT_EQ(rightFans, expectedRight);
    EXPECT_EQ(leftFans, expectedLeft);
}

TEST_F(ProtoBeatTest, UntouchedAtEveryLevelItChangesBringsEscortsAndDiesAfter8000BeeFrames) {
    for (const int32_t level : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(level);
        Spawn(level);
        int32_t mostEscorts = 0;
        // The escorts are counted and taken off before they fly: what is fired is the boss's own.
        StepBossTo(Death + 10, [&] {
            mostEscorts = std::max(mostEscorts, SphereBeats());
            for (EnemyRecord& e : EnemyPool) {
                if (e.type == SphereBeat) e.active = 0;
            }
        });
        // From the break at 5537 the ground slows to 3.5, then 1, then 0 over 120 updates, with
        // two burst sounds 24 apart. At the bee start it reverses: -0.5 after 15 updates, -4 after
        // 120.
        ExpectTimeline({
            {FighterBreak, "stage 2"},
            {FighterBreak, "hp 12000"},
            {FighterBreak, "gate shut"},
            {FighterBreak + 15, "scroll 3.5"},
            {FighterBreak + 90, "sound burst00.wav"},
            {FighterBreak + 90, "scroll 1"},
            {FighterBreak + 114, "sound burst00.wav"},
            {FighterBreak + 120, "scroll 0"},
            {BeeStart, "sound freeze04.wav"},
            {BeeStart, "stage 3"},
            {BeeStart, "gate open"},
            {BeeStart, "message 315"},
            {BeeStart + 15, "scroll -0.5"},
            {BeeStart + 120, "scroll -4"},
            {Death, "gone"},
        });
        EXPECT_EQ(FramesOf("gone"), std::vector<int32_t>{Death});
        // The low-HP line starts in the last frame, and the closing line of the death over it.
        EXPECT_EQ(ProtoBeatLowHpMessageDone, 1);
        EXPECT_EQ(FramesOf("message 285"), std::vector<int32_t>{Death});
        // rfind with position 0 matches only entries that begin with "scroll", so no ground change
        // may follow the -4.
        for (const TimelineEvent& e : log) {
            if (e.frame > BeeStart + 120) {
                EXPECT_NE(e.what.rfind("scroll", 0), 0u) << "reversed once, at " << e.frame;
            }
        }
        EXPECT_GT(mostEscorts, 0);
        // Only levels 1 and 2 leave any of the boss's own shots in the record. Levels 0, 3 and 4
        // fire nothing of their own.
        EXPECT_EQ(!shots.empty(), level == 1 || level == 2);
    }
}

// The test first steps to BeeStart+1430 and finds no escort yet. Each call then runs that one
// update: 2 escorts at bee ages 1430, 1490 and 1550, then 4 at 1610.
TEST_F(ProtoBeatTest, EscortsComeAtTheirFramesOfTheBeeCycle) {
    Spawn(0);
    StepBossTo(BeeStart + 1430);
    EXPECT_EQ(SphereBeats(), 0);
    const int32_t calls[][2] = {{1430, 2}, {1490, 2}, {1550, 2}, {1610, 4}};
    for (const auto& call : calls) {
        StepBossTo(BeeStart + call[0]);
        const int32_t before = SphereBeats();
        StepBoss();
        EXPECT_EQ(SphereBeats() - before, call[1]) << call[0];
        for (const EnemyRecord& e : EnemyPool) {
            if (e.active == 1 && e.type == SphereBeat) {
                // The escorts take the boss's level, here 0.
                EXPECT_EQ(e.level, 0);
            }
        }
    }
}

// Ship A opens with message 315 and its low-HP line is 316. Ship B uses 305 and 306.
TEST_F(ProtoBeatTest, BeeMessagesFollowTheShipAndTheLowHpLineComesOnce) {
    struct Case {
        int32_t ship;
        int32_t start, low;
    };
    for (const Case c : {Case{ShipTypeA, 315, 316}, Case{ShipTypeB, 305, 306}}) {
        SCOPED_TRACE(c.ship);
        PlayerShip.type = c.ship;
        Spawn(0);
        StepBossTo(BeeStart + 1);
        EXPECT_TRUE(Logged(BeeStart, "message " + std::to_string(c.start)));
        // hp 2001 is one above the line, so nothing is said. At 2000 the line comes in the next
        // update, BeeStart + 2, and not again over the four after it.
        BossBody.hp = 2001;
        StepBoss();
        EXPECT_TRUE(FramesOf("message " + std::to_string(c.low)).empty());
        BossBody.hp = 2000;
        StepBoss(5);
        EXPECT_EQ(FramesOf("message " + std::to_string(c.low)), std::vector<int32_t>{BeeStart + 2});
        EXPECT_EQ(ProtoBeatLowHpMessageDone, 1);
    }
    // PlayerShip outlives this test body, so ship A is put back for the tests that follow.
    PlayerShip.type = ShipTypeA;
}

// Bee update 420 fires the twin stream from the wing whose work2 is 1: part 1 if its work2 is set,
// otherwise part 0.
TEST_F(ProtoBeatTest, TheWingsStayOnTheirEllipseAndTheTwinStreamsFlankThem) {
    Spawn(1);
    StepBossTo(BeeStart + 420);
    const double x = BossBody.x;
    const double y = BossBody.y;
    StepBoss();
    // Placed at the start of the frame on the ellipse about the bobbed body, before the body moved.
    ASSERT_EQ(LastShots().size(), 2u);
    const EnemyRecord& part = BossParts[BossParts[1].work2 == 1 ? 1 : 0];
    for (const FiredShot& b : LastShots()) {
        EXPECT_EQ(b.modifier, WallBurst);
        EXPECT_EQ(b.angle, part.work0);
        EXPECT_LE(std::abs(b.x - part.x), 4.0);
        EXPECT_LE(std::abs(b.y - part.y), 4.0);
    }
    // The wing stays within 73 across and within 60 up or down of a point 16 above the body.
    EXPECT_LE(std::abs(part.x - x), 73.0);
    EXPECT_LE(std::abs(part.y - (y - 16)), 60.0);
    // Each wing's work0, which the streams take as their angle, stays in 0..255.
    for (const EnemyRecord& p : BossParts) {
        EXPECT_GE(p.work0, 0);
        EXPECT_LE(p.work0, 255);
    }
}

}  // namespace
