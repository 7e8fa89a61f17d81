// Kakka Goddess: the entry with its song, the first form's cycles and break, the finger streams,
// the transformation, the second form's hands, ramps, sides and end, the dash and the last stand.
#include <cmath>
#include <set>

#include "behaviours/boss_kakka_goddess.h"
#include "core/songs.h"
#include "engine/angles.h"
#include "tests/harness/boss_timeline_fixture.h"

namespace {

// The entry lasts 600 frames, and each later start is derived from it so the timeline tests can
// name stages by frame.
constexpr int32_t FirstFormStart = 600;
// Three first-form cycles of 3600 frames: 600 + 10800 = 11400.
constexpr int32_t TransformationStart = FirstFormStart + 3 * 3600;  // 11400
// The transformation runs 130 frames before the second form begins.
constexpr int32_t SecondFormStart = TransformationStart + 130;      // 11530
// Three second-form cycles of 2880 frames: 11530 + 8640 = 20170.
constexpr int32_t DashStart = SecondFormStart + 3 * 2880;           // 20170
// The dash lasts 128 frames. The last stand that follows has no end of its own.
constexpr int32_t LastStandStart = DashStart + 128;                 // 20298

// Stage and pose are kept in the second part's work fields. Returning references lets tests set
// them as well as read them.
int32_t& Stage() { return BossParts[1].work2; }
int32_t& Pose() { return BossParts[1].work1; }

class KakkaGoddessTest : public BossTimelineTest {
protected:
    void SetUp() override {
        BossTimelineTest::SetUp();
        // Gives the fixture a way to read stage and pose, which the expected "stage N" and "pose
        // N" entries are compared with.
        stageOf = [] { return Stage(); };
        poseOf = [] { return Pose(); };
        // The player stands at x 120, the boundary that several side choices below are compared
        // against.
        PinPlayer(120, 200);
    }

    // Every test uses variant 0, and only the level changes.
    void Spawn(int32_t level) { StartBoss(KakkaGoddess, level, 0); }

    // The boss placed straight into a stage at an age, as a frame of that stage would find it.
    void EnterStage(int32_t level, int32_t stage, int32_t age, double x = 120, double y = 56) {
        Spawn(level);
        Stage() = stage;
        BossBody.age = age;
        BossBody.x = x;
        BossBody.y = y;
        // The dash is entered with the gate shut (-1), since it takes no damage. Every other stage
        // is entered with the gate open (0).
        BossBody.firstVisibleAge = stage == KakkaDash ? -1 : 0;
        BossBody.halfWidth = BossBody.halfHeight = 48;
        // Only the second form has live hands. They get the 28-unit boxes the transformation gives
        // them, so hand code finds them as in a real run.
        if (stage == KakkaSecondForm) {
            for (EnemyRecord& hand : BossParts) {
                hand.active = 1;
                hand.halfWidth = hand.halfHeight = 28;
            }
        }
    }

    int32_t FiredWithGraphic(int32_t graphic) const {
        int32_t n = 0;
        // Counts only the shots of the last step, so earlier volleys don't add in.
        for (const FiredShot& b : LastShots()) n += b.graphic == graphic ? 1 : 0;
        return n;
    }
};

TEST_F(KakkaGoddessTest, EntryDrivesTheGroundStartsHerSongFadingInAndOpensAt600) {
    Spawn(1);
    // Stepping to 601 runs the update of frame 600, where the first form opens.
    StepBossTo(FirstFormStart + 1);
    ExpectTimeline({
        {0, "pose 8"},       {0, "layout 8"},      {0, "overlay 1"},   {18, "overlay 0"},
        {90, "overlay 1"},   {108, "layout 3"},    {150, "layout 8"},  {168, "overlay 0"},
        {240, "overlay 1"},  {258, "layout 3"},    {390, "layout 8"},  {450, "overlay 0"},
        {480, "message 232"}, {480, "play 9 2000"}, {600, "gate open"}, {600, "box 80x48"},
        {600, "stage 1"},    {600, "pose 3"},
    });
    // FramesOf shows the song starts exactly once, not just that it starts at 480.
    EXPECT_EQ(FramesOf("play 9 2000"), std::vector<int32_t>{480});
    EXPECT_EQ(FramesOf("gate open"), std::vector<int32_t>{600});
    EXPECT_EQ(VerticalScrollSpeed, 0.5);
    EXPECT_EQ(HorizontalScrollSpeed, 0.0);
    // The first form runs in the frame the entry ends: its age-0 hand fans.
    EXPECT_EQ(FiredWithGraphic(13), 32);
}

TEST_F(KakkaGoddessTest, UntouchedEveryStageFollowsAtItsFrameAndLevelZeroFiresNothing) {
    // Level 0 checks that the timeline holds with no firing at all. Level 4 checks that it holds
    // under fire.
    for (const int32_t level : {0, 4}) {
        SCOPED_TRACE(level);
        Spawn(level);
        bool poseInRange = true;
        // Checked every frame, since a pose outside 0..8 could appear and vanish between timeline
        // entries.
        StepBossTo(LastStandStart + 600, [&] { poseInRange = poseInRange && Pose() >= 0 && Pose() <= 8; });
        EXPECT_TRUE(poseInRange);
        ExpectTimeline({
            {480, "play 9 2000"},
            {600, "stage 1"},
            {600 + 750, "pose 0"},
            {600 + 1740, "message 233"},
            {600 + 3600, "pose 3"},
            {600 + 7200, "pose 3"},
            {TransformationStart, "stage 2"},
            {TransformationStart, "hp 15000"},
            {TransformationStart, "message 234"},
            {TransformationStart, "explosion 3"},
            {TransformationStart, "box 48x48"},
            {TransformationStart, "gate shut"},
            {TransformationStart + 90, "message 235"},
            {TransformationStart + 90, "sound burst00.wav"},
            {TransformationStart + 108, "sound freeze04.wav"},
            {SecondFormStart, "stage 3"},
            {SecondFormStart, "parts 2"},
            {SecondFormStart, "gate open"},
            {DashStart, "stage 4"},
            {DashStart, "hp 2999"},
            {DashStart, "message 236"},
            {DashStart, "pose 7"},
            {DashStart, "parts 0"},
            {DashStart + 110, "message 237"},
            {LastStandStart, "stage 5"},
            {LastStandStart, "pose 5"},
            {LastStandStart, "gate open"},
        });
        EXPECT_EQ(FramesOf("stage 2"), std::vector<int32_t>{TransformationStart});
        // One message per first-form cycle, 1740 frames into each: 600 + 1740 = 2340, then +3600
        // twice.
        EXPECT_EQ(FramesOf("message 233"), (std::vector<int32_t>{2340, 5940, 9540}));
        EXPECT_EQ(BossActive, 1) << "the last stand has no time limit";
        if (level == 0) {
            EXPECT_TRUE(shots.empty());
        } else {
            // A loose lower bound showing level 4 keeps firing across the run, not an exact count.
            EXPECT_GT(shots.size(), 10000u);
        }
    }
}

TEST_F(KakkaGoddessTest, TheFirstFormEndsAtExactly15000WithItsAgeZeroVolleyInTheBreakFrame) {
    struct Case {
        int32_t hp;
        bool breaks;
    };
    // The boundary is inclusive: 15000 breaks, 15001 does not, and hp 1 lands in the same state.
    for (const Case c : {Case{15001, false}, Case{15000, true}, Case{1, true}}) {
        SCOPED_TRACE(c.hp);
        EnterStage(1, KakkaFirstForm, 400, 120, 64);
        BossBody.hp = c.hp;
        StepBoss();
        EXPECT_EQ(Stage(), c.breaks ? KakkaTransformation : KakkaFirstForm);
        if (c.breaks) {
            // Even from hp 1 the break sets hp to 15000, so overkill is not carried into the
            // transformation.
            EXPECT_EQ(BossBody.hp, 15000);
            EXPECT_EQ(BossBody.age, 1) << "the transformation ran its age 0 in the break frame";
            EXPECT_EQ(BossBody.firstVisibleAge, -1);
            EXPECT_EQ(FiredWithGraphic(13), 32) << "the hand fans of age 0";
            EXPECT_TRUE(Logged(0, "message 234"));
            EXPECT_TRUE(Logged(0, "explosion 3"));
            EXPECT_EQ(Pose(), 0);
        }
    }
}

// The angle the finger at (dx, dy) will aim with in the frame whose bobbed age is `age`.
int32_t AimAfterBob(int32_t age, int32_t dx, int32_t dy, int32_t playerX, int32_t playerY) {
    // The body bobs by 0.15 times EnemySin of the age before the fingers aim, so the expected aim
    // must come from the bobbed y, not the stored one. The x is unchanged.
    const double y = BossBody.y - EnemySin[age % 256] * 0.15;
    return AngleFromVector(playerX - (BossBody.x + dx), playerY - (y + dy));
}

TEST_F(KakkaGoddessTest, AFingerStreamTooCloseToTheOneBeforeIsPushedAway) {
    struct Case {
        int32_t age;
        int32_t* field;
        int32_t dx, dy;
        int32_t neighbourOffset;  // neighbour = aim - this
        int32_t expectedOffset;   // from the aim
    };
    // F2 against F1 (gap 8) on the left hand; F3 against F2 (gap 16) on the right.
    const Case cases[] = {
        {1020, &BossBody.work2, -79, -19, 0, -8},      // equal: the lower way
        {1020, &BossBody.work2, -79, -19, 5, 8},       // 5 above it: 13 above
        {1020, &BossBody.work2, -79, -19, -5, -8},     // 5 below it: 13 below
        {1020, &BossBody.work2, -79, -19, 8, 0},       // 8 apart: left alone
        {1020, &BossBody.work2, -79, -19, -7, -8},
        {1110, &BossParts[0].work2, 90, -14, 0, -16},
        {1110, &BossParts[0].work2, 90, -14, 15, 16},
        {1110, &BossParts[0].work2, 90, -14, 16, 0},
    };
    // A stream whose aim lies closer to the previous stream than the gap is set to its aim plus or
    // minus the gap, away from the neighbour, and the lower way on a tie. The shift is from the
    // aim, not from the neighbour. With the neighbour 7 above (offset -7), the result is aim - 8,
    // which is 15 below the neighbour. A difference of exactly the gap is left alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.age << " " << c.neighbourOffset);
        PinPlayer(100, 190);
        EnterStage(1, KakkaFirstForm, c.age, 120, 64);
        const int32_t aim = AimAfterBob(c.age, c.dx, c.dy, 100, 190);
        // At age 1020 the previous stream is in the body's work0. At 1110 it is in the first
        // part's work0, and the pushed stream lands in the matching work2.
        int32_t& neighbour = c.age == 1020 ? BossBody.work0 : BossParts[0].work0;
        // ReduceAngle keeps the planted neighbour in the angle range even when the aim sits near
        // 0.
        neighbour = ReduceAngle(aim - c.neighbourOffset);
        StepBoss();
        EXPECT_EQ(*c.field, ReduceAngle(aim + c.expectedOffset));
    }
}

TEST_F(KakkaGoddessTest, TheTransformationTimeline) {
    EnterStage(1, KakkaFirstForm, 0, 120, 80);
    // Hp 100 is far under 15000, so the first step breaks the first form and the transformation
    // starts at frame 0.
    BossBody.hp = 100;
    // Stepping to 131 runs frame 130, where the second form starts.
    StepBossTo(131);
    ExpectTimeline({
        {0, "stage 2"},   {0, "overlay 1"}, {30, "layout 3"}, {90, "sound burst00.wav"},
        {90, "message 235"}, {90, "layout 2"}, {90, "scroll 0"}, {90, "pose 6"},
        {108, "sound freeze04.wav"}, {108, "overlay 0"}, {108, "pose 4"},
        {130, "stage 3"}, {130, "parts 2"}, {130, "gate open"},
    });
    EXPECT_NEAR(BossBody.y, 56.0, 1e-9) << "it sank to y 56 in 30 frames";
    // The hands get their 28-unit boxes during the transformation, before the second form's first
    // frame.
    EXPECT_EQ(BossParts[0].halfWidth, 28);
    EXPECT_EQ(BossParts[1].halfHeight, 28);
}

TEST_F(KakkaGoddessTest, TheHandsFollowTheBodyAndTheGroundRacesBackOnlyInTheFirstCycle) {
    EnterStage(1, KakkaSecondForm, 0);
    StepBossTo(2880 + 420);
    for (int32_t k = 1; k <= 8; ++k) {
        // The ground speeds backward by 0.5 every 12 frames and reaches -4 at frame 96 of the
        // first cycle.
        EXPECT_TRUE(Logged(12 * k, Text("scroll %g", -0.5 * k))) << k;
    }
    // In the second cycle before frame 3300, no scroll change may appear. rfind at position 0
    // tests whether an entry starts with "scroll".
    for (const TimelineEvent& e : log) {
        if (e.frame > 2880 && e.frame < 2880 + 420) {
            EXPECT_NE(e.what.rfind("scroll", 0), 0u) << e.frame << " " << e.what;
        }
    }
    // The update of frame 3300 sets the ground to -2 and layout 10.
    StepBoss();
    EXPECT_EQ(VerticalScrollSpeed, -2.0);
    EXPECT_EQ(BackgroundLayout, 10);
    // Undoing this frame's velocity gives the body's position before it moved. The hands are
    // placed from that position, so they trail the body by one frame.
    const double x = BossBody.x - BossBody.vx;
    const double y = BossBody.y - BossBody.vy;
    EXPECT_NEAR(BossParts[0].x, x - 84, 1e-9);
    EXPECT_NEAR(BossParts[1].x, x + 84, 1e-9);
    EXPECT_NEAR(BossParts[1].y, y - 28, 1e-9);
}

TEST_F(KakkaGoddessTest, TheRampedMovesArriveOnTheirPointsAfterThirtyFrames) {
    struct Case {
        int32_t playerX;
        double x1, y1, x2, y2;
    };
    // With the player at 120, the body goes right and then left: from (120, 56) to (168, 68), then
    // to (88, 80). At 119 the path is mirrored about x 120.
    for (const Case c : {Case{120, 168, 68, 88, 80}, Case{119, 72, 68, 152, 80}}) {
        SCOPED_TRACE(c.playerX);
        PinPlayer(c.playerX, 200);
        EnterStage(0, KakkaSecondForm, 270);
        // Each ramp takes 30 frames, the first from age 270 and the second from 300.
        StepBoss(30);
        EXPECT_NEAR(BossBody.x, c.x1, 1e-9);
        EXPECT_NEAR(BossBody.y, c.y1, 1e-9);
        StepBoss(30);
        EXPECT_NEAR(BossBody.x, c.x2, 1e-9);
        EXPECT_NEAR(BossBody.y, c.y2, 1e-9);
        StepBoss();
        EXPECT_EQ(BossBody.vx, 0.0) << "stopped at 330";
    }
}

TEST_F(KakkaGoddessTest, ThePlayerAt119To121PicksSidesByEachMomentsOwnTest) {
    struct Case {
        int32_t age;
        int32_t playerX;
        int32_t* field;
        int32_t expected;
    };
    // Each moment has its own comparison. At 270, x 120 counts with the right side (0 only below
    // 120). At 1860, x 120 counts with the left (0 only above 120). At 1050 and 2160, 120 again
    // falls on opposite sides.
    const Case cases[] = {
        {270, 119, &BossBody.work0, 0},  {270, 120, &BossBody.work0, 1},  {270, 121, &BossBody.work0, 1},
        {1050, 119, &BossBody.work0, 1}, {1050, 120, &BossBody.work0, -1}, {1050, 121, &BossBody.work0, -1},
        {1860, 119, &BossBody.work1, 1}, {1860, 120, &BossBody.work1, 1}, {1860, 121, &BossBody.work1, 0},
        {2160, 119, &BossBody.work0, -1}, {2160, 120, &BossBody.work0, -1}, {2160, 121, &BossBody.work0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.age << " " << c.playerX);
        PinPlayer(c.playerX, 200);
        EnterStage(0, KakkaSecondForm, c.age);
        StepBoss();
        EXPECT_EQ(*c.field, c.expected);
    }
}

TEST_F(KakkaGoddessTest, TheClustersOfEachSideAreTakenAsWrittenNotMirrored) {
    struct Case {
        int32_t d;
        std::multiset<int32_t> angles;
    };
    // The angles are written against the entry age e. Side 1 takes offset minus age (473 - 336 =
    // 137), and side 0 takes age minus offset (336 - 99 = 237).
    const int32_t e = 336;
    const Case cases[] = {
        {1, {473 - e, 478 - e, 483 - e, 475 - e, 481 - e, 476 - e, 480 - e, 573 - e, 578 - e,
             583 - e, 575 - e, 581 - e, 576 - e, 580 - e}},
        {0, {e - 99, e - 94, e - 89, e - 97, e - 91, e - 92, e - 96, e - 199, e - 194, e - 189,
             e - 197, e - 191, e - 192, e - 196}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        EnterStage(1, KakkaSecondForm, e);
        BossBody.work0 = c.d;
        StepBoss();
        std::multiset<int32_t> angles;
        for (const FiredShot& b : LastShots()) {
            if (b.graphic == 6) angles.insert(b.angle);
        }
        std::multiset<int32_t> expected;
        // Reducing the expected sums lets them compare with fired angles however far outside one
        // turn each sum lies.
        for (int32_t a : c.angles) expected.insert(ReduceAngle(a));
        EXPECT_EQ(angles, expected);
    }
}

TEST_F(KakkaGoddessTest, TheSecondFormEndsAt2999WithItsHandFansAndTheDashStartsAtOnce) {
    struct Case {
        int32_t hp;
        bool ends;
    };
    // As with the first form, the boundary is inclusive: 3000 ends the second form, and hp is then
    // set to 2999.
    for (const Case c : {Case{3001, false}, Case{3000, true}, Case{1, true}}) {
        SCOPED_TRACE(c.hp);
        EnterStage(1, KakkaSecondForm, 500);
        BossBody.hp = c.hp;
        StepBoss();
        EXPECT_EQ(Stage(), c.ends ? KakkaDash : KakkaSecondForm);
        if (c.ends) {
            EXPECT_EQ(BossBody.hp, 2999);
            EXPECT_EQ(Pose(), 7);
            // Both hands are switched off the moment the dash begins.
            EXPECT_EQ(BossParts[0].active + BossParts[1].active, 0);
            EXPECT_EQ(BossBody.firstVisibleAge, -1);
            EXPECT_EQ(FiredWithGraphic(13), 26) << "the age-0 hand fans";
            // The dash runs its age 0 in the same frame, so its first upward step of 3 is already
            // set.
            EXPECT_EQ(BossBody.vy, -3.0) << "the dash's first step";
            EXPECT_EQ(BackgroundLayout, 3);
            EXPECT_EQ(VerticalScrollSpeed, 0.5);
            EXPECT_TRUE(Logged(0, "message 236"));
            EXPECT_TRUE(Logged(0, "explosion 3"));
        }
    }
}

// In the wide swings her left hand and claws pass beyond the left edge: each shot starts at her
// exact position plus the muzzle, truncated, not at her truncated position plus the muzzle.
TEST_F(KakkaGoddessTest, HandAndClawShotsBeyondTheLeftEdgeStartAtTheTruncatedSum) {
    const double x = 40.5;
    const double y = 56.5;
    // With x 40.5, the left hand's muzzle at -92 gives -51.5. Truncating the sum yields -51, while
    // truncating x first would give 40 - 92 = -52. For y, 56.5 - 42 = 14.5 becomes 14.
    EnterStage(1, KakkaSecondForm, 2208, x, y);
    StepBoss();
    struct Muzzle {
        int32_t graphic, dx, dy;
    };
    // HL and HR fire graphic 17 straight down, C2 graphic 5, C1 graphic 7, C3 graphic 3.
    const Muzzle muzzles[] = {{17, -92, -42}, {17, 92, -42}, {5, -47, -20}, {5, 47, -20},
                              {7, -36, -14},  {7, 36, -14},  {3, -57, -24}, {3, 57, -24}};
    std::multiset<std::pair<int32_t, int32_t>> expected;
    for (const Muzzle& m : muzzles) {
        // Graphic and x are packed into one key (graphic * 1000 + x), so shots pair by graphic and
        // position. For example, 17000 - 51 = 16949.
        expected.emplace(m.graphic * 1000 + static_cast<int32_t>(x + m.dx), static_cast<int32_t>(y + m.dy));
    }
    std::multiset<std::pair<int32_t, int32_t>> starts;
    for (const FiredShot& b : LastShots()) starts.emplace(b.graphic * 1000 + b.x, b.y);
    EXPECT_EQ(starts, expected);
    EXPECT_TRUE(expected.count({17 * 1000 - 51, 14}) == 1) << "the left hand at -51.5 starts at -51";
}

TEST_F(KakkaGoddessTest, DirectlyPlacedHandShotsFollowTheSpawnLock) {
    for (const int32_t lock : {0, 1}) {
        SCOPED_TRACE(lock);
        // At age 2040 the hands place exactly two shots when allowed.
        EnterStage(1, KakkaSecondForm, 2040);
        BulletSpawnLock = lock;
        StepBoss();
        const std::vector<FiredShot> fired = LastShots();
        // With the lock set, these directly placed shots are not created at all.
        EXPECT_EQ(static_cast<int32_t>(fired.size()), lock == 1 ? 0 : 2);
        if (lock == 0) {
            EXPECT_EQ(fired[0].angle, 128);
            // The shot moves at speed 1.8 along angle 128, so vx is 1.8 times BulletCos[128].
            EXPECT_DOUBLE_EQ(fired[0].vx, 1.8 * BulletCos[128]);
        }
    }
}

TEST_F(KakkaGoddessTest, TheDashTakesNoDamageAndTheLastStandFiresFromEightEmitters) {
    // The dash starts from (120, 80) with hp 2999, as the second form leaves it.
    EnterStage(1, KakkaDash, 0, 120, 80);
    BossBody.hp = 2999;
    PinPlayer(60, 200);
    StepBossTo(128);
    // The gate stays shut through all 128 dash frames.
    EXPECT_EQ(BossBody.firstVisibleAge, -1);
    EXPECT_TRUE(Logged(110, "message 237"));
    EXPECT_TRUE(Logged(110, "sound burst00.wav"));
    // The update of frame 128 ends the dash and opens the gate for the last stand.
    StepBoss();
    EXPECT_TRUE(Logged(128, "stage 5"));
    EXPECT_EQ(BossBody.firstVisibleAge, 0);
    struct Count {
        int32_t c;
        int32_t bullets;
    };
    // Two emitters from c 0, four from 64, eight and the aimed shot from 128; odd c fire nothing.
    const Count counts[] = {{1, 0}, {2, 2}, {64, 4}, {66, 4}, {128, 8}, {130, 8}, {132, 9},
                            {256, 8}, {264, 9}, {2000, 8}, {2004, 9}, {2005, 0}};
    for (const Count& count : counts) {
        SCOPED_TRACE(count.c);
        // Setting the age before each step tests each c on its own. The rows at 2000, 2004 and
        // 2005 show the schedule keeps going that late.
        BossBody.age = count.c;
        const double x = BossBody.x;
        StepBoss();
        ASSERT_EQ(static_cast<int32_t>(LastShots().size()), count.bullets);
        for (const FiredShot& b : LastShots()) {
            if (b.graphic == 14) {
                // Graphic-14 shots start within 49 units of the body's x from before the step.
                EXPECT_LE(std::abs(b.x - x), 49.0);
            }
        }
    }
    // The last stand is still running after every row.
    EXPECT_EQ(BossActive, 1);
}

}  // namespace
