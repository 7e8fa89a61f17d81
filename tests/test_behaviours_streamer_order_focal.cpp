// Streamer, Imperial Order and Alsea Focal.
#include <gtest/gtest.h>

#include <set>

#include "tests/harness/behaviour_fixture.h"

namespace {

using StreamerOrderFocal = BehaviourTest;

// Each row ends with LevelsOneToFour, the level set that ExpectFiringLevels checks for that unit
// type.
TEST_F(StreamerOrderFocal, OnlyTheLevelsWithABlockFire) {
    const UnitCase cases[] = {
        {"Streamer", Streamer, 0, 120, 10, 120, 220, 160, LevelsOneToFour},
        {"ImperialOrder", ImperialOrder, 0, 120, 100, 120, 220, 230, LevelsOneToFour},
        {"AlseaFocal", AlseaFocal, 0, 120, 40, 120, 220, 200, LevelsOneToFour},
    };
    for (const UnitCase& unit : cases) ExpectFiringLevels(unit);
}

TEST_F(StreamerOrderFocal, StreamerHoldsItsHpThroughAge30) {
    struct Case {
        int32_t age;  // when its hp is cut to 1 and a shot meets it
        bool survives;
    };
    const Case cases[] = {{5, true}, {30, true}, {31, false}};
    for (const Case& c : cases) {
        ClearField();
        // Every age gets a fresh field and a new Streamer, so earlier cases leave no shots or
        // damage behind.
        const int32_t slot = Spawn(Streamer, 0, 0, 120, 10);
        // After Step(c.age) the next frame runs age c.age, so the shot placed 4 below the centre
        // meets it at that age with hp 1; ages 5 and 30 survive it, 31 does not.
        Step(c.age);
        Unit(slot).hp = 1;
        PutShot(0, static_cast<int32_t>(Unit(slot).x), static_cast<int32_t>(Unit(slot).y) + 4);
        Step();
        EXPECT_EQ(Unit(slot).active == 1, c.survives) << "age " << c.age;
    }
}

TEST_F(StreamerOrderFocal, StreamerFiresFromAMuzzleAheadOnItsTimetable) {
    struct Case {
        int32_t level;
        std::vector<int32_t> frames;
        int32_t perFrame;
        int32_t graphic;
        int32_t modifier;
    };
    const Case cases[] = {
        {1, {54, 78, 102, 126, 150}, 1, 0, SplitTwice},
        {2, {54, 72, 114, 132}, 64, 14, SlowThenFast},
        {3, {54, 72, 114, 132}, 64, 14, SlowThenFast},
        {4, {54, 72, 114, 132}, 64, 14, SlowThenFast},
    };
    for (const Case& c : cases) {
        ClearField();
        const int32_t slot = Spawn(Streamer, c.level, 0, 120, 10);
        // The aim is taken from the centre after 54 frames, just before the first volley at age
        // 54.
        Step(54);
        const double x = Unit(slot).x;
        const double y = Unit(slot).y;
        const int32_t aim = AimAt(x, y);
        Step(200);
        // Level 1 fires one shot every 24 frames from 54; higher levels fire rings of 64 in pairs
        // 18 apart, the pairs 60 frames apart.
        EXPECT_EQ(FiringFrames(), c.frames) << "level " << c.level;
        const std::vector<FiredShot> first = ShotsAt(54);
        ASSERT_EQ(first.size(), size_t(c.perFrame));
        EXPECT_EQ(first[0].graphic, c.graphic);
        EXPECT_EQ(first[0].modifier, c.modifier);
        EXPECT_DOUBLE_EQ(first[0].speed, 2.2);
        // The muzzle sits 24 along the aim from the centre, each coordinate cut to an integer, so
        // an aim of 64 puts it straight below at y + 24.
        EXPECT_EQ(first[0].x, static_cast<int32_t>(x + 24 * EnemyCos[aim]));
        EXPECT_EQ(first[0].y, static_cast<int32_t>(y + 24 * EnemySin[aim]));
        // Level 1 fires along the aim itself, while the rings start 16 short of it.
        EXPECT_EQ(first[0].angle, c.level == 1 ? aim : Reduced(aim - 16));
    }
}

TEST_F(StreamerOrderFocal, StreamerSecondRingFillsTheGapsOfTheFirst) {
    Spawn(Streamer, 2, 0, 120, 10);
    Step(140);
    // The Streamer stands still from 48 and the player is pinned: one aim for both rings.
    std::set<int32_t> angles;
    for (const int32_t at : {54, 72}) {
        for (const FiredShot& shot : ShotsAt(at)) angles.insert(shot.angle);
    }
    // Two rings of 64 give 128 distinct angles, so no angle of the ring at 72 repeats one from the
    // ring at 54.
    EXPECT_EQ(angles.size(), 128u);
    // Adding back the 16 recovers the aim from the first shot of the first ring.
    const int32_t aim = ShotsAt(54)[0].angle + 16;
    EXPECT_EQ(ShotsAt(54)[16].angle, Reduced(aim - 16 + 2 * 32));
    EXPECT_EQ(ShotsAt(72)[0].angle, Reduced(aim - 16 + 2 * 16));
}

TEST_F(StreamerOrderFocal, ImperialOrderFiresEachVolleyFromTheSideItsPatternGives) {
    struct Case {
        int32_t pattern;
        int32_t sideA, sideB;  // +1 right, -1 left
    };
    const Case cases[] = {{0, -1, -1}, {1, 1, -1}, {2, -1, 1}, {3, -1, -1}};
    for (const Case& c : cases) {
        ClearField();
        const int32_t slot = Spawn(ImperialOrder, 2, c.pattern, 120, 100);
        // centreX is recorded before each Step, so centreX[at] is the centre during the frame that
        // fires at age at.
        std::vector<int32_t> centreX;
        for (int32_t age = 0; age < 230; ++age) {
            centreX.push_back(static_cast<int32_t>(Unit(slot).x));
            Step();
        }
        EXPECT_EQ(FiringFrames(), (std::vector<int32_t>{70, 98, 130, 158, 190, 218})) << "pattern " << c.pattern;
        for (const int32_t at : {70, 98, 130, 158, 190, 218}) {
            // Volleys at 70, 130 and 190 are 0, 60 and 120 frames past 70 and take sideA; those at
            // 98, 158 and 218 take sideB; with pattern 1, sideA is +1, so the volley at 70 leaves
            // 33 right of centre and turns clockwise.
            const int32_t side = (at - 70) % 60 == 0 ? c.sideA : c.sideB;
            const std::vector<FiredShot> volley = ShotsAt(at);
            ASSERT_EQ(volley.size(), 12u);
            EXPECT_EQ(volley[0].x, centreX[at] + 33 * side) << "pattern " << c.pattern << " age " << at;
            EXPECT_EQ(volley[2].x, centreX[at] + 22 * side);
            EXPECT_EQ(volley[0].modifier, side > 0 ? TurnClockwiseFast : TurnAnticlockwiseFast);
        }
    }
}

TEST_F(StreamerOrderFocal, ImperialOrderVolleysByLevel) {
    struct Case {
        int32_t level;
        int32_t graphic;
        std::vector<int32_t> offsets;  // from the aim, row by row, gun by gun (the right side)
        std::vector<double> speeds;
    };
    const Case cases[] = {
        {1, 17, {-62, -62, -62, -52, -52, -52, -42, -42, -42, -32, -32, -32},
         {2.2, 1.8, 1.4, 2.2, 1.8, 1.4, 2.2, 1.8, 1.4, 2.2, 1.8, 1.4}},
        {3, 7, std::vector<int32_t>(12, -32), {3.4, 3.4, 3.4, 3.1, 3.1, 3.1, 2.8, 2.8, 2.8, 2.5, 2.5, 2.5}},
    };
    for (const Case& c : cases) {
        ClearField();
        // Pattern 1 fires its first volley from the right, the side the offsets below are given
        // for.
        const int32_t slot = Spawn(ImperialOrder, c.level, 1, 120, 100);
        Step(70);
        const int32_t aim = AimAt(Unit(slot).x, Unit(slot).y);
        Step();
        const std::vector<FiredShot> volley = ShotsAt(70);
        ASSERT_EQ(volley.size(), 12u);
        // work0 keeps the aim taken from the centre just before age 70.
        EXPECT_EQ(Unit(slot).work0, aim);
        for (size_t i = 0; i < 12; ++i) {
            // Level 1 spreads four rows from 62 down to 32 short of the aim in steps of 10, the
            // three guns of a row at 2.2, 1.8 and 1.4; level 3 sends every shot 32 short, its rows
            // slowing from 3.4 to 2.5 in steps of 0.3.
            EXPECT_EQ(volley[i].angle, Reduced(aim + c.offsets[i])) << "level " << c.level << " shot " << i;
            EXPECT_DOUBLE_EQ(volley[i].speed, c.speeds[i]);
            EXPECT_EQ(volley[i].graphic, c.graphic);
        }
        // Rows of three stand 5 apart in y.
        EXPECT_EQ(volley[3].y - volley[0].y, 5);
    }
}

TEST_F(StreamerOrderFocal, AlseaFocalBulletsAllReachTheFocalPoint) {
    struct Case {
        int32_t level;
        int32_t age;
        int32_t count;
        int32_t divisor;
    };
    const Case cases[] = {{1, 48, 9, 36}, {2, 48, 9, 34}, {2, 168, 5, 40}, {4, 16, 7, 36}, {4, 180, 9, 32}};
    for (const Case& c : cases) {
        ClearField();
        const int32_t slot = Spawn(AlseaFocal, c.level, 0, 120, 40);
        // Stepping c.age + 1 frames runs the volley's own age.
        Step(c.age + 1);
        const std::vector<FiredShot> volley = ShotsAt(c.age);
        ASSERT_EQ(volley.size(), size_t(c.count)) << "level " << c.level << " age " << c.age;
        for (const FiredShot& shot : volley) {
            // Each shot reaches work1, work2 after c.divisor frames at its velocity, whatever its
            // start; the divisor varies with level and age, from 32 to 40 here.
            EXPECT_NEAR(shot.x + shot.vx * c.divisor, Unit(slot).work1, 1e-9);
            EXPECT_NEAR(shot.y + shot.vy * c.divisor, Unit(slot).work2, 1e-9);
            EXPECT_EQ(shot.modifier, Straight);
        }
    }
}

TEST_F(StreamerOrderFocal, AlseaFocalClosesOnThePointFixedAt56EachVolleyFaster) {
    const int32_t slot = Spawn(AlseaFocal, 3, 1, 120, 40);
    // Step(57) includes age 56, the volley that fixes the point kept in work1 and work2.
    Step(57);
    const int32_t fx = Unit(slot).work1;
    const int32_t fy = Unit(slot).work2;
    // The player moves away: the volleys still close on the same point.
    PinPlayer(20, 230);
    Step(70);
    std::vector<int32_t> frames;
    for (const int32_t at : FiringFrames()) {
        if (at <= 126) frames.push_back(at);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{56, 66, 76, 86, 96, 106, 116}));
    for (int32_t v = 0; v < 7; ++v) {
        // b is 1.5 plus 0.02 for each of the 10 * v frames since 56: volley 0 uses 1.5 and reaches
        // the point in 48 / 1.5 = 32 frames, volley 6 uses 2.7 and takes about 17.8.
        const double b = 1.5 + 0.02 * (10 * v);
        for (const FiredShot& shot : ShotsAt(56 + 10 * v)) {
            EXPECT_DOUBLE_EQ(shot.vx, (fx - shot.x) * b / 48) << "volley " << v;
            EXPECT_DOUBLE_EQ(shot.vy, (fy - shot.y) * b / 48) << "volley " << v;
        }
    }
    // The point stays where it was fixed, though the player has moved.
    EXPECT_EQ(Unit(slot).work1, fx);
    EXPECT_EQ(Unit(slot).work2, fy);
}

TEST_F(StreamerOrderFocal, AlseaFocalAimsDuringItsEntrySwing) {
    const int32_t slot = Spawn(AlseaFocal, 0, 0, 120, 40);
    Step(10);
    const int32_t aim = AimAt(Unit(slot).x, Unit(slot).y);
    Step();
    // work0 holds the aim taken after ten frames, during the entry swing.
    EXPECT_EQ(Unit(slot).work0, aim);
    EXPECT_NE(aim, 0);
}

TEST_F(StreamerOrderFocal, AlseaFocalSwingsInFromBeyondItsPointAndParks) {
    struct Case {
        int32_t pattern;
        double startX;
    };
    const Case cases[] = {{1, 120 + 142}, {0, 120 - 142}};
    for (const Case& c : cases) {
        ClearField();
        const int32_t slot = Spawn(AlseaFocal, 0, c.pattern, 120, 40);
        Step();
        // It starts 142 beyond x 120 on the pattern's side and the first frame moves it 6 toward
        // the middle: pattern 1 starts at 262 and is at 256.
        EXPECT_DOUBLE_EQ(Unit(slot).x, c.startX + (c.pattern == 1 ? -6.0 : 6.0));
        EXPECT_DOUBLE_EQ(Unit(slot).y, 74.0);
        Step(36);
        // By 37 frames it has stopped; by 151 it leaves at 1.73 across, continuing the way it
        // swung in, and 1.0 down.
        EXPECT_EQ(Unit(slot).vx, 0.0);
        Step(114);
        EXPECT_DOUBLE_EQ(Unit(slot).vx, c.pattern == 1 ? -1.73 : 1.73);
        EXPECT_DOUBLE_EQ(Unit(slot).vy, 1.0);
    }
}

}  // namespace
