// Fatal Femine and Femine Bit: the entry and the gate, the guns four frames behind the body, the
// drop on the player's column, the final sweep and the recoil, messages by variant and the bomb
// rule of the missions, the escape, the fire by level and the bits.
#include "tests/harness/boss_timeline_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "stages/stage_dispatcher.h"

namespace {

// LeftGun and RightGun are the first two boss parts.
class FatalFemineTest : public BossTimelineTest {
protected:
    static const EnemyRecord& LeftGun() { return BossParts[0]; }
    static const EnemyRecord& RightGun() { return BossParts[1]; }
};

TEST_F(FatalFemineTest, TimelineOfTheGateTheLayerTheMessagesAndTheEscape) {
    struct Case {
        int32_t variant;
        std::vector<std::pair<int32_t, int32_t>> messages;  // (age, message)
    };
    const Case cases[] = {
        {0, {}},
        {1, {{120, 319}, {1240, 320}, {1500, 321}, {1900, 322}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        StartBoss(FatalFemine, 1, c.variant);
        struct Row {
            int32_t age;  // before this update
            int32_t gate;
            int32_t ground;
        };
        // Each row is checked before the update of its age. The body and both guns are ground
        // units with a shut gate up to age 112. From 113 the gate opens and they leave the ground,
        // and at 1901 the gate shuts again while they stay off the ground.
        for (const Row row : {Row{112, -1, 1}, Row{113, 0, 0}, Row{1900, 0, 0}, Row{1901, -1, 0}}) {
            StepBossTo(row.age);
            EXPECT_EQ(BossBody.firstVisibleAge, row.gate) << row.age;
            for (const EnemyRecord* record : {&BossBody, &BossParts[0], &BossParts[1]}) {
                EXPECT_EQ(record->isGround, row.ground) << row.age;
            }
        }
        EXPECT_EQ(RunBossOut(4000), 1961) << "gone in the update of age 1960";
        EXPECT_EQ(ScriptBossAlive, 0);
        EXPECT_EQ(Score, 0);
        // Variant 0 starts no message. Variant 1 starts four, at the ages listed, and no others.
        EXPECT_EQ(MessagesStarted(), c.messages);
    }
}

TEST_F(FatalFemineTest, TheEntrySettlesNear120And49AndTheGunsTrailTheBodyByFourFrames) {
    StartBoss(FatalFemine, 0, 0);
    std::vector<double> bodyVx, bodyVy;
    for (int32_t a = 0; a < 1960; ++a) {
        StepBoss();
        bodyVx.push_back(BossBody.vx);
        bodyVy.push_back(BossBody.vy);
        // For the first four frames the guns have no earlier body velocity to copy, so they must
        // stand still (0).
        const double lateVx = a >= 4 ? bodyVx[a - 4] : 0;
        const double lateVy = a >= 4 ? bodyVy[a - 4] : 0;
        // Only the left gun's vx and the right gun's vy are compared; ASSERT stops at the first
        // frame that breaks the four-frame lag.
        ASSERT_EQ(LeftGun().vx, lateVx) << a;
        ASSERT_EQ(RightGun().vy, lateVy) << a;
        if (a == 111) {
            EXPECT_NEAR(BossBody.x, 120, 1e-9);
            EXPECT_NEAR(BossBody.y, 49.2, 1e-9);
        }
    }
    EXPECT_EQ(bodyVy[1899], 0.0);
    EXPECT_EQ(bodyVy[1900], -3.0) << "it flies off the top; the guns start four frames later";
}

TEST_F(FatalFemineTest, At1194ItStandsEightyAboveWhereThePlayerWasAt1170) {
    struct Case {
        double playerX, playerY;
    };
    // Three player positions, left, right and centre, show that the target follows the player
    // rather than a fixed point.
    for (const Case c : {Case{60, 200}, Case{190, 230}, Case{120, 120}}) {
        SCOPED_TRACE(c.playerX);
        PinPlayer(c.playerX, c.playerY);
        StartBoss(FatalFemine, 0, 0);
        StepBossTo(1171);
        PinPlayer(10, 100);  // where it goes was fixed at 1170
        StepBossTo(1194);
        EXPECT_NEAR(BossBody.x, c.playerX, 1e-9);
        EXPECT_NEAR(BossBody.y, c.playerY - 80, 1e-9);
        StepBoss();
        // The update after 1194 stops the body dead, so it holds the spot eighty above the player.
        EXPECT_EQ(BossBody.vx, 0.0);
        EXPECT_EQ(BossBody.vy, 0.0);
    }
}

TEST_F(FatalFemineTest, TheSweepGoesOutAndBackAndComesToRestBefore1702) {
    struct Case {
        double playerX;
        int32_t side;
    };
    for (const Case c : {Case{60, 0}, Case{200, 1}}) {
        SCOPED_TRACE(c.playerX);
        PinPlayer(c.playerX, 200);
        StartBoss(FatalFemine, 0, 0);
        StepBossTo(1213);
        // The side is taken from the player's x: 60 gives side 0 and 200 gives side 1, kept in the
        // left gun's work0.
        EXPECT_EQ(BossParts[0].work0, c.side);
        double farthest = BossBody.x;
        double nearest = BossBody.x;
        while (frame < 1702) {
            StepBoss();
            // farthest follows the sweep's outward direction (right for side 0, left for side 1)
            // and nearest the way back, so both ends of the sweep are caught.
            farthest = c.side == 0 ? std::max(farthest, BossBody.x) : std::min(farthest, BossBody.x);
            nearest = c.side == 0 ? std::min(nearest, BossBody.x) : std::max(nearest, BossBody.x);
        }
        EXPECT_EQ(BossParts[1].work2, 3) << "the sweep has ended";
        EXPECT_EQ(BossBody.vx, 0.0);
        // By 1702 the sweep has crossed nearly the whole field both ways, past 220 and below 20,
        // and has stopped.
        EXPECT_TRUE(c.side == 0 ? farthest > 220 : farthest < 20);
        EXPECT_TRUE(c.side == 0 ? nearest < 20 : nearest > 220);
    }
}

TEST_F(FatalFemineTest, TheGunsRecoilFrom1260AndGlowBeforeTheirBeamsAtEveryLevel) {
    for (const int32_t level : {0, 2}) {
        SCOPED_TRACE(level);
        // The pinned player puts the boss on side 0, so the right gun fires first.
        PinPlayer(60, 200);  // side 0: the right gun fires first
        StartBoss(FatalFemine, level, 0);
        StepBossTo(1242);
        // Both guns' heights before the recoil window, so any kick shows as a difference between
        // them.
        const double firstY = RightGun().y;
        const double secondY = LeftGun().y;
        StepBoss();
        // work1 is the first gun's glow and work0 the second's; the first glows from the update of
        // 1242.
        EXPECT_EQ(BossBody.work1, 1) << "the first gun glows from 1242";
        EXPECT_EQ(BossBody.work0, 0);
        StepBossTo(1260);
        // No recoil before 1260: (a - 1260) mod 60 is negative there.
        EXPECT_NEAR(RightGun().y - firstY, LeftGun().y - secondY, 1e-9);
        struct Row {
            int32_t age;
            int32_t firstMark, secondMark;
        };
        // Each row runs the update of its age. The second gun's mark rises at 1272 and the first's
        // at 1302, both are clear at 1260, 1290 and 1320, and at 1662 neither glows.
        const Row rows[] = {{1260, 0, 0}, {1272, 0, 1}, {1290, 0, 0}, {1302, 1, 0}, {1320, 0, 0}, {1662, 0, 0}};
        for (const Row& row : rows) {
            StepBossTo(row.age);
            StepBoss();
            EXPECT_EQ(BossBody.work1, row.firstMark) << row.age;
            EXPECT_EQ(BossBody.work0, row.secondMark) << row.age;
        }
        StepBossTo(1700);
        std::vector<int32_t> don;
        for (const HeardSound& s : sounds) {
            if (s.file.find("don21") != std::string::npos) don.push_back(s.frame);
        }
        std::vector<int32_t> expected;
        // One beat every 30 frames from 1260 through 1650, which is 14 beats, matching 14 beams of
        // 90 shots at the firing levels.
        for (int32_t a = 1260; a <= 1679; a += 30) expected.push_back(a);
        EXPECT_EQ(don, expected);
        // The water sounds and the beams come only above level 0; the recoil and the beats come at
        // every level.
        EXPECT_EQ(CountSoundsNamed("mizu06") + CountSoundsNamed("rain01"), level == 0 ? 0 : 3);
        int32_t beams = 0;
        for (const FiredShot& shot : shots) beams += shot.graphic == 11 ? 1 : 0;
        EXPECT_EQ(beams, level == 0 ? 0 : 14 * 90);
    }
}

TEST_F(FatalFemineTest, ABeamIsFiveColumnsOfEighteenFromItsGun) {
    PinPlayer(200, 200);  // side 1: the left gun fires first
    StartBoss(FatalFemine, 3, 0);
    StepBossTo(1260);
    // The gun's x and vx are read before the update of 1260, because the beam takes its position
    // and velocity from the gun as it stands then.
    const int32_t gx = static_cast<int32_t>(LeftGun().x);
    const double gvx = LeftGun().vx;
    const double kickedY = LeftGun().y - 3;  // the recoil comes before the beam
    StepBoss();
    const std::vector<FiredShot> beam = ShotsOfGraphicAt(1260, 11);
    ASSERT_EQ(beam.size(), 90u);
    // The 90 shots run from 12 left of the gun to 12 right of it. Within a column the first shot
    // is the fastest (vy 10) and the eighteenth the slowest (3.0), starting 28 higher.
    EXPECT_EQ(beam[0].x, gx - 12);
    EXPECT_EQ(beam[89].x, gx + 12);
    EXPECT_EQ(beam[0].vy, 10.0);
    EXPECT_EQ(beam[17].vy, 3.0);
    EXPECT_EQ(beam[0].vx, gvx);
    EXPECT_EQ(beam[17].y - beam[0].y, -2 - 26);
    EXPECT_EQ(beam[0].y, static_cast<int32_t>(kickedY) + 26);
}

TEST_F(FatalFemineTest, ABombInAMissionIsNoticedOnceAndBeepsOnlyIfItBrokeTheCondition) {
    struct Case {
        int32_t variant;
        int32_t brokenBefore;
        int32_t bombAt;
        int32_t message, beeps, mark, broken;
    };
    // Variant 0 is a mission: the first bomb starts message 215 and breaks the condition, and it
    // beeps only if the condition was not already broken. Variant 1 only sets the mark to 1. Bombs
    // during the entry (100) or after leaving (1920) change nothing.
    const Case cases[] = {
        {0, 0, 300, 215, 1, 2, 1},
        {0, 1, 300, 215, 0, 2, 1},
        {1, 0, 300, 0, 0, 1, 0},    // the SUB GAME boss only keeps the mark
        {0, 0, 100, 0, 0, 0, 0},    // during the entry a bomb does nothing
        {0, 0, 1920, 0, 0, 0, 0},   // nor once it leaves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bombAt);
        StartBoss(FatalFemine, 0, c.variant);
        ConditionBroken = c.brokenBefore;
        StepBossTo(c.bombAt);
        // The bomb is held over five updates, then released for two, so the single 215 shows that
        // a held bomb is noticed only once.
        PlayerShip.bombTimer = 5;
        StepBoss(5);
        PlayerShip.bombTimer = 0;
        StepBoss(2);
        int32_t started = 0;
        for (const auto& [at, message] : MessagesStarted()) started += message == 215 ? 1 : 0;
        EXPECT_EQ(started, c.message == 215 ? 1 : 0);
        EXPECT_EQ(CountSoundsNamed("beep14"), c.beeps);
        EXPECT_EQ(BossParts[1].work0, c.mark);
        EXPECT_EQ(ConditionBroken, c.broken);
    }
}

TEST_F(FatalFemineTest, BombedInAMissionItDropsNoItemWhenItDies) {
    StartBoss(FatalFemine, 1, 0);
    StepBossTo(300);
    PlayerShip.bombTimer = 1;
    StepBoss();
    PlayerShip.bombTimer = 0;
    StepBoss();
    // Death is forced through HP 0; it still scores, but the earlier bomb leaves no item.
    BossBody.hp = 0;
    StepBoss();
    EXPECT_EQ(BossActive, 0);
    EXPECT_EQ(PowerUpItem.kind, ItemNone);
    EXPECT_GT(Score, 0);
}

TEST_F(FatalFemineTest, RingsAndTheFirstBoxComeFromTheGunChosenByThePlayersSide) {
    struct Case {
        double playerX;
        bool leftFirst;  // the 258 ring and the first box
    };
    // 119 and 120 straddle the split: with the player at 120 the left gun fires the ring at 258,
    // and at 119 the right gun does.
    for (const Case c : {Case{119, false}, Case{120, true}}) {
        SCOPED_TRACE(c.playerX);
        PinPlayer(c.playerX, 220);
        StartBoss(FatalFemine, 1, 0);
        StepBossTo(258);
        const int32_t leftX = static_cast<int32_t>(LeftGun().x);
        const int32_t rightX = static_cast<int32_t>(RightGun().x);
        StepBossTo(259);
        const std::vector<FiredShot> ring = ShotsOfGraphicAt(258, 6);
        ASSERT_EQ(ring.size(), 16u);
        EXPECT_NEAR(ring[0].x, c.leftFirst ? leftX : rightX, 1) << "the guns sway a little first";
        EXPECT_EQ(ring[15].angle, 240);
        StepBossTo(315);
        // At 314 the ring comes from the other gun: it comes from the left gun exactly when the
        // left gun did not fire first.
        EXPECT_EQ(std::abs(ShotsOfGraphicAt(314, 6)[0].x - LeftGun().x) < 2, !c.leftFirst);
        StepBossTo(1058);
        const int32_t boxLeft = static_cast<int32_t>(LeftGun().x);
        StepBoss();
        const std::vector<FiredShot> box = ShotsOfGraphicAt(1058, 5);
        ASSERT_EQ(box.size(), 20u);
        // The first box comes from the left gun when the player stands at 119, and from the right
        // gun when the player stands at 120.
        EXPECT_EQ(std::abs(box[0].x + 12 - boxLeft) < 2, !c.leftFirst) << "the box comes from the player's side";
        EXPECT_EQ(BossParts[0].work0, c.leftFirst ? 1 : 0);
    }
}

TEST_F(FatalFemineTest, FiringFramesAtLevelsOneToFourAreTheSame) {
    std::vector<int32_t> first;
    for (int32_t level = 0; level <= 4; ++level) {
        SCOPED_TRACE(level);
        StartBoss(FatalFemine, level, 0);
        // Each level runs the whole fight until the boss leaves, so the firing frames are compared
        // over the full timeline.
        RunBossOut(4000);
        if (level == 0) {
            EXPECT_TRUE(shots.empty());
            continue;
        }
        const std::vector<int32_t> frames = FiringFrames();
        if (level == 1) {
            first = frames;
            // Level 1's frames serve as the reference for levels 2 to 4; the first shot comes at
            // age 118.
            EXPECT_EQ(frames.front(), 118);
            continue;
        }
        EXPECT_EQ(frames, first);
    }
}

// The wheel's points are on the circle of 64 about the body's exact (x, y - 28), the sums
// truncated, as every muzzle of a boss is.
TEST_F(FatalFemineTest, TheWaterWheelFiresFromPointsOnTheCircleAboutTheExactBody) {
    StartBoss(FatalFemine, 1, 0);
    for (const int32_t age : {202, 204, 230, 260}) {
        SCOPED_TRACE(age);
        StepBossTo(age);
        BossBody.x += 0.6;  // a fraction that the wheel's points must keep
        BossBody.y += 0.6;
        StepBoss();
        // The body moved (its sway) before it fired, and stands still afterwards.
        const double x = BossBody.x;
        const double y = BossBody.y - 28;
        // The wheel's angle step repeats every 28 frames: at 260, k = 58 mod 28 = 2, so the points
        // are at angles 16 and 120.
        const int32_t k = (age - 202) % 28;
        std::vector<std::pair<int32_t, int32_t>> expected;
        bool fractionsCount = false;
        for (const int32_t angle : {8 + 4 * k, 128 - 4 * k}) {
            const int32_t a = ReduceAngle(angle);
            expected.emplace_back(static_cast<int32_t>(x + 64 * EnemyCos[a]), static_cast<int32_t>(y + 64 * EnemySin[a]));
            // At least one point must differ between the two ways of truncating, or the comparison
            // below would not tell them apart.
            fractionsCount = fractionsCount ||
                             expected.back().first != static_cast<int32_t>(x) + static_cast<int32_t>(64 * EnemyCos[a]);
        }
        EXPECT_TRUE(fractionsCount) << "a position where the two ways of truncating differ";
        std::vector<std::pair<int32_t, int32_t>> points;
        for (const FiredShot& shot : ShotsOfGraphicAt(age, 13)) points.emplace_back(shot.x, shot.y);
        EXPECT_EQ(points, expected);
    }
}

TEST_F(FatalFemineTest, ItLaunchesFemineBitsOnlyAtFiringLevels) {
    struct Launch {
        int32_t age;
        int32_t level;
    };
    // Each launch pairs a boss age with the level its bit is given; the bit's level does not
    // follow the boss's level.
    const Launch launches[] = {{800, 1}, {842, 2}, {884, 1}, {908, 2}, {932, 1}, {956, 1}, {980, 2}, {1004, 2}};
    for (const int32_t level : {0, 3}) {
        SCOPED_TRACE(level);
        StartBoss(FatalFemine, level, 0);
        for (const Launch& launch : launches) {
            StepBossTo(launch.age);
            int32_t before[EnemySlotCount];
            // A snapshot of the active slots, so that only a bit that appeared in this update
            // counts as launched.
            for (int32_t s = 0; s < EnemySlotCount; ++s) before[s] = EnemyPool[s].active;
            StepBoss();
            int32_t launched = 0;
            for (int32_t s = 0; s < EnemySlotCount; ++s) {
                const EnemyRecord& unit = EnemyPool[s];
                if (before[s] == 1 || unit.active != 1 || unit.type != FemineBit) continue;
                ++launched;
                EXPECT_EQ(unit.level, launch.level);
            }
            // Level 0 launches nothing; level 3 launches exactly one bit at every listed age.
            EXPECT_EQ(launched, level == 0 ? 0 : 1) << launch.age;
        }
    }
}

// A bit on its own: its side guns sit 12 along θ + 85 and θ + 170, reduced into the table.
class FemineBitTest : public BehaviourTest {};

TEST_F(FemineBitTest, LevelOneFiresThreeAndOneBackEveryThreeFramesFromPointsAroundIt) {
    for (const int32_t theta : {64, 200, 250}) {
        SCOPED_TRACE(theta);
        ClearField();
        const int32_t slot = Spawn(FemineBit, 1, theta, 120, 100);
        Step(1);
        const std::vector<FiredShot> first = ShotsAt(0);
        ASSERT_EQ(first.size(), 4u);
        // For θ = 250, r = 335 mod 256 = 79 and l = 420 mod 256 = 164.
        const int32_t r = (theta + 85) % 256;
        const int32_t l = (theta + 170) % 256;
        // The four shots are forward along θ, out from the right point at θ + 32, out from the
        // left point at θ - 32, and back along θ + 128 at 1.5.
        EXPECT_EQ(first[0].angle, theta);
        // The side points are the sums truncated: one unit further out where an offset is negative.
        EXPECT_EQ(first[1].x, static_cast<int32_t>(120 + 12 * EnemyCos[r]));
        EXPECT_EQ(first[1].y, static_cast<int32_t>(100 + 12 * EnemySin[r]));
        EXPECT_EQ(first[1].angle, (theta + 32) % 256);
        EXPECT_EQ(first[2].x, static_cast<int32_t>(120 + 12 * EnemyCos[l]));
        EXPECT_EQ(first[2].y, static_cast<int32_t>(100 + 12 * EnemySin[l]));
        EXPECT_EQ(first[2].angle, (theta + 256 - 32) % 256);
        EXPECT_EQ(first[3].angle, (theta + 128) % 256);
        EXPECT_DOUBLE_EQ(first[3].speed, 1.5);
        Step(6);
        EXPECT_EQ(CountAt(3), 1) << "odd multiples of 3: only the shot back";
        EXPECT_EQ(CountAt(6), 4);
        // The bit flies along θ at speed 2.
        EXPECT_DOUBLE_EQ(Unit(slot).vx, 2 * EnemyCos[theta]);
    }
}

TEST_F(FemineBitTest, LevelTwoOpensTwoStreamsAsItAgesAndOtherLevelsFireNothing) {
    const int32_t slot = Spawn(FemineBit, 2, 64, 120, 60);
    for (int32_t age = 0; age <= 126; ++age) {
        Step();
        Unit(slot).x = 120;  // kept on the field
        Unit(slot).y = 60;
    }
    struct Row {
        int32_t age;
        // Angles θ + 2 + h and θ - 2 - h with h = work0 / 2 in whole numbers (work0 is age + 1
        // up to 120): the two streams open alike.
        int32_t right, left;
    };
    // At age 6, work0 is 7 and h is 3, giving 64 + 2 + 3 = 69 and 64 - 2 - 3 = 59. work0 stops at
    // 120, so h stays at 60 and ages 120 and 126 both give 126 and 2.
    const Row rows[] = {{0, 66, 62}, {6, 69, 59}, {12, 72, 56}, {114, 123, 5}, {120, 126, 2}, {126, 126, 2}};
    for (const Row& row : rows) {
        const std::vector<FiredShot> pair = ShotsAt(row.age);
        ASSERT_EQ(pair.size(), 2u) << row.age;
        EXPECT_EQ(pair[0].angle, row.right) << row.age;
        EXPECT_EQ(pair[1].angle, row.left) << row.age;
        // The two streams stay mirror images about θ = 64.
        EXPECT_EQ(pair[0].angle - 64, 64 - pair[1].angle) << row.age;
        EXPECT_EQ(pair[0].graphic, 15);
    }
    // The listed ages are all multiples of 6, and nothing fires at age 3.
    EXPECT_EQ(CountAt(3), 0);
    EXPECT_EQ(Unit(slot).work0, 120);
    // Levels 0, 3 and 4 fire nothing over 60 updates.
    for (const int32_t level : {0, 3, 4}) {
        ClearField();
        Spawn(FemineBit, level, 64, 120, 60);
        Step(60);
        EXPECT_TRUE(shots.empty()) << level;
    }
}

}  // namespace
