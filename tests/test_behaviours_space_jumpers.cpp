// Space-jumpers: FunctionMale, FunctionFemale, MalfunctionNeutral and its parts.
#include <gtest/gtest.h>

#include <cmath>

#include "behaviours/fire_patterns.h"
#include "engine/score.h"
#include "tests/harness/behaviour_fixture.h"

namespace {

using SpaceJumpers = BehaviourTest;

// Each row ends with LevelsOneToFour, the level set that ExpectFiringLevels checks for that unit
// type.
TEST_F(SpaceJumpers, OnlyTheLevelsWithABlockFire) {
    const UnitCase cases[] = {
        {"FunctionMale", FunctionMale, 0, 120, 80, 120, 220, 230, LevelsOneToFour},
        {"FunctionFemale", FunctionFemale, 0, 120, 80, 120, 220, 230, LevelsOneToFour},
        {"MalfunctionNeutral", MalfunctionNeutral, 0, 120, 100, 120, 220, 300, LevelsOneToFour},
    };
    for (const UnitCase& unit : cases) ExpectFiringLevels(unit);
}

TEST_F(SpaceJumpers, FunctionCraftCannotBeHurtWhileMaterialising) {
    // Both Function types run the same checks, and ClearField at the top of each pass keeps the
    // second type from meeting the first.
    for (const int32_t type : {FunctionMale, FunctionFemale}) {
        ClearField();
        const int32_t slot = Spawn(type, 0, 0, 120, 80);
        // After Step(24) ages 0 to 23 have run, so the next Step runs age 24, the frame in which
        // halfWidth turns from -15 to 38.
        Step(24);
        EXPECT_EQ(Unit(slot).halfWidth, -15);
        Step();
        EXPECT_EQ(Unit(slot).halfWidth, 38);
        EXPECT_EQ(Unit(slot).halfHeight, 15);
        // This cut to 40 is undone in the very next frame (age 25), while the cut made before age
        // 29 below stays, so hp is put back to 100 in each frame through age 28 only.
        Unit(slot).hp = 40;
        Step();
        EXPECT_EQ(Unit(slot).hp, 100) << "held through age 28";
        Step(3);
        Unit(slot).hp = 40;
        Step();
        EXPECT_EQ(Unit(slot).hp, 40);
        // auxB gains one per frame from age 24: ages 24 to 29 give 6, and ages 30 and 31 bring it
        // to 8.
        EXPECT_EQ(Unit(slot).auxB, 6.0);
        Step(2);
        EXPECT_EQ(Unit(slot).auxB, 8.0);  // unfolded over ages 24 to 31
        Step(200);
        EXPECT_GT(Unit(slot).vy, 2.0);  // drops away after 209
    }
}

TEST_F(SpaceJumpers, FunctionFemaleLevelOneFiresPairsOfFans) {
    const int32_t slot = Spawn(FunctionFemale, 1, 0, 120, 80);
    Step(24);
    // Both aims come from muzzles 9 either side of and 7 below the centre, taken after 24 frames;
    // the angles checked at age 36 are built from them, so the check relies on that aim not moving
    // between ages 24 and 36.
    const int32_t left = AimAt(Unit(slot).x - 9, Unit(slot).y + 7);
    const int32_t right = AimAt(Unit(slot).x + 9, Unit(slot).y + 7);
    Step(200);
    // Four volleys 12 frames apart and then a 24-frame gap make a 60-frame cycle, starting at ages
    // 36, 96 and 156.
    EXPECT_EQ(FiringFrames(), (std::vector<int32_t>{36, 48, 60, 72, 96, 108, 120, 132, 156, 168,
                                                     180, 192}));
    // Each muzzle fires a pair 5 either side of its own aim, the left muzzle first.
    EXPECT_EQ(Angles(ShotsAt(36)), (std::vector<int32_t>{Reduced(left + 5), Reduced(left - 5),
                                                          Reduced(right + 5), Reduced(right - 5)}));
    EXPECT_EQ(ShotsAt(36)[0].graphic, 3);
}

TEST_F(SpaceJumpers, FunctionFemaleLevelThreeAimsItsOuterGunsAtTheMidpoint) {
    const int32_t slot = Spawn(FunctionFemale, 3, 0, 120, 80);
    Step(40);
    // The midpoint lies halfway between the unit's position after 40 frames and (120, 220); the
    // next Step runs age 40, which fires pair[2] and pair[3].
    const double midX = (Unit(slot).x + 120) / 2;
    const double midY = (Unit(slot).y + 220) / 2;
    Step();
    const std::vector<FiredShot> pair = ShotsOfGraphic(15);
    // d = 0 at ages 36, then 40, 44 and 46 within the first minute.
    std::vector<int32_t> frames;
    for (const FiredShot& shot : pair) frames.push_back(shot.frame);
    EXPECT_EQ(frames, (std::vector<int32_t>{36, 36, 40, 40}));
    EXPECT_DOUBLE_EQ(pair[2].speed, 2.2);
    // pair[2] leaves the left gun, 37 left of and 5 below the centre, and pair[3] the right gun 37
    // right; both aim at the same midpoint.
    EXPECT_EQ(pair[2].angle, AngleFromVector(midX - (Unit(slot).x - 37), midY - (Unit(slot).y + 5)));
    EXPECT_EQ(pair[3].angle, AngleFromVector(midX - (Unit(slot).x + 37), midY - (Unit(slot).y + 5)));
}

TEST_F(SpaceJumpers, FunctionFemaleLevelFourFansCloseIn) {
    const int32_t slot = Spawn(FunctionFemale, 4, 0, 120, 80);
    Step(210);
    // work0 and work1 hold the left and right base aims, read after 210 frames and taken as
    // unchanged through every volley checked below.
    const int32_t left = Unit(slot).work0;
    const int32_t right = Unit(slot).work1;
    // Fan volleys of the cycle that starts at age 168: shift 28, 28, 28, 20, ..., -28.
    const int32_t ages[10] = {168, 174, 180, 186, 192, 198, 204, 210, 216, 222};
    const int32_t shifts[10] = {28, 28, 28, 20, 12, 4, -4, -12, -20, -28};
    // Only the first seven ages are checked: Step(210) runs ages 0 to 209, so the volleys at 210,
    // 216 and 222 have not fired yet.
    for (int32_t v = 0; v < 7; ++v) {
        std::vector<FiredShot> fan;
        for (const FiredShot& shot : ShotsOfGraphic(3)) {
            if (shot.frame == ages[v]) fan.push_back(shot);
        }
        // Each volley has twelve shots, indices 0 to 5 the left fan running from left + shift to
        // left + shift + 40 and 6 to 11 the right fan mirrored from right - shift; at age 168,
        // shift 28 puts the left fan between left + 28 and left + 68.
        ASSERT_EQ(fan.size(), 12u) << "age " << ages[v];
        EXPECT_EQ(fan[0].angle, Reduced(left + shifts[v]));
        EXPECT_EQ(fan[5].angle, Reduced(left + shifts[v] + 40));
        EXPECT_EQ(fan[6].angle, Reduced(right - shifts[v]));
        EXPECT_EQ(fan[11].angle, Reduced(right - shifts[v] - 40));
    }
}

TEST_F(SpaceJumpers, FunctionMaleLevelOneSpreadsFourTimesACycle) {
    const int32_t slot = Spawn(FunctionMale, 1, 0, 120, 80);
    Step(210);
    // Four volleys 12 apart in each 60-frame cycle, the cycles starting at 24, 84, 144 and 204.
    EXPECT_EQ(FiringFrames(),
              (std::vector<int32_t>{24, 36, 48, 60, 84, 96, 108, 120, 144, 156, 168, 180, 204}));
    const int32_t w = Unit(slot).work1;
    // w is read after frame 210 and used for volleys back to 156, so these checks take the aim as
    // fixed; the first volley of a cycle is w and 9 either side, the third is 9 and 18 on each
    // side, and the fourth only the pair at 18.
    EXPECT_EQ(Angles(ShotsAt(204)), (std::vector<int32_t>{w, Reduced(w + 9), Reduced(w - 9)}));
    EXPECT_EQ(CountAt(156), 3);
    EXPECT_EQ(Angles(ShotsAt(168)),
              (std::vector<int32_t>{Reduced(w - 9), Reduced(w - 18), Reduced(w + 9), Reduced(w + 18)}));
    EXPECT_EQ(Angles(ShotsAt(180)), (std::vector<int32_t>{Reduced(w - 18), Reduced(w + 18)}));
}

TEST_F(SpaceJumpers, FunctionMaleLevelFourSplitsItsFanInTheLastSixVolleys) {
    Spawn(FunctionMale, 4, 0, 120, 80);
    Step(210);
    struct Case {
        int32_t age;
        size_t fan;
    };
    // Volleys come every 6 frames from 24: five shots in the first four, ten in the last six (48
    // to 78), none at 84; 96 and 120 repeat the sizes of 24 and 48, 72 frames later.
    const Case cases[] = {{24, 5}, {30, 5}, {36, 5}, {42, 5}, {48, 10}, {54, 10}, {60, 10},
                          {66, 10}, {72, 10}, {78, 10}, {84, 0},  {96, 5},  {120, 10}};
    for (const Case& c : cases) {
        size_t fan = 0;
        for (const FiredShot& shot : ShotsOfGraphic(2)) fan += shot.frame == c.age ? 1 : 0;
        EXPECT_EQ(fan, c.fan) << "age " << c.age;
    }
    // The side pair at 2.8 when (a + 12), (a + 9), (a + 6) or (a + 3) mod 36 is 0.
    std::vector<int32_t> sides;
    for (const FiredShot& shot : ShotsOfGraphic(16)) {
        // Graphic 16 shots come in pairs in one frame, so keeping a frame only when it differs
        // from the last kept leaves one entry per pair; at age 24, 24 + 12 = 36 meets the rule
        // above, as does 60 + 12 = 72.
        if (shot.frame < 70 && (sides.empty() || sides.back() != shot.frame)) sides.push_back(shot.frame);
    }
    EXPECT_EQ(sides, (std::vector<int32_t>{24, 27, 30, 33, 60, 63, 66, 69}));
}

class Neutral : public BehaviourTest {
protected:
    // The core and its two parts (sides 0 and 1) in slots core, core + 1, core + 2.
    int32_t core = 0;
    // Spawns the core and checks its two parts took the next two slots; the second part's pattern
    // is core * 100 + 1, so a core in slot 5 gives 501.
    void SetUpNeutral(int32_t level) {
        core = Spawn(MalfunctionNeutral, level, 0, 120, 100);
        ASSERT_EQ(Unit(core + 1).type, MalfunctionNeutralPart);
        ASSERT_EQ(Unit(core + 2).pattern, core * 100 + 1);
    }
};

TEST_F(Neutral, CoreNeverFiresAtLevelOneButItsPartsDo) {
    SetUpNeutral(1);
    Step(300);
    // Graphics 1 and 7 are the ones the core's stream and fan use at level three in the next test,
    // so empty lists here show the core firing nothing.
    EXPECT_TRUE(ShotsOfGraphic(1).empty());
    EXPECT_TRUE(ShotsOfGraphic(7).empty());
    EXPECT_EQ(ShotsOfGraphic(14).size(), 2u * 60);  // every 4th frame below age 240, per part
}

TEST_F(Neutral, CoreStreamsThreeSweepsAndFansAtLevelThree) {
    SetUpNeutral(3);
    Step(60);
    // The stream's base aim is taken from 17 below the core after 60 frames and is still used for
    // the shot at age 111.
    const int32_t aim = AimAt(Unit(core).x, Unit(core).y + 17);
    Step(240);
    const std::vector<FiredShot> stream = ShotsOfGraphic(1);
    ASSERT_EQ(stream.size(), 24u);
    // sense is +1 when the aim is below 65 or above 195 and -1 otherwise; an aim of 64 gives +1,
    // so the first stream angle is 64 + 16 - 1 = 79.
    const int32_t sense = aim < 65 || aim > 195 ? 1 : -1;
    // Age 111 is the first stream shot: the jump of 16 and one step of drift.
    EXPECT_EQ(stream[0].frame, 111);
    EXPECT_EQ(stream[0].angle, Reduced(aim + 16 * sense - sense));
    // The 24 stream shots come as three sweeps of eight, starting 51 frames apart at 111, 162 and
    // 213.
    EXPECT_EQ(stream[8].frame, 162);
    EXPECT_EQ(stream[16].frame, 213);
    const std::vector<FiredShot> coreFan = ShotsOfGraphic(7);
    ASSERT_EQ(coreFan.size(), 34u);
    EXPECT_EQ(coreFan[0].frame, 280);
    // The fan at age 280 spans 64 either side of work2 across 34 shots, the first two at speeds
    // 1.5 and 1.4.
    EXPECT_EQ(coreFan[0].angle, Reduced(Unit(core).work2 - 64));
    EXPECT_EQ(coreFan[33].angle, Reduced(Unit(core).work2 + 64));
    EXPECT_DOUBLE_EQ(coreFan[0].speed, 1.5);
    EXPECT_DOUBLE_EQ(coreFan[1].speed, 1.4);
    EXPECT_EQ(ShotsOfGraphic(6).size(), 64u);  // 16 directions, two speeds, two parts
}

TEST_F(Neutral, PartsSwingTheirGunsTowardThePlayer) {
    SetUpNeutral(0);
    Step(60);
    // Each part aims from 21 below its own centre.
    const int32_t aim0 = AimAt(Unit(core + 1).x, Unit(core + 1).y + 21);
    const int32_t aim1 = AimAt(Unit(core + 2).x, Unit(core + 2).y + 21);
    Step(31);
    // auxA stays non-negative on side 0 and non-positive on side 1, so the two parts swing in
    // opposite senses.
    EXPECT_GE(Unit(core + 1).auxA, 0.0);
    EXPECT_LE(Unit(core + 2).auxA, 0.0);
    // Modulo 256, 192 + (aim0 - 208) is aim0 - 16 and 192 - (432 - aim1) is aim1 - 240, one turn
    // from aim1 + 16, which the rounded checks below confirm.
    EXPECT_NEAR(Unit(core + 1).auxB, 192 + ReduceAngle(aim0 - 208), 1e-9);
    EXPECT_NEAR(Unit(core + 2).auxB, 192 - ReduceAngle(432 - aim1), 1e-9);
    EXPECT_EQ(ReduceAngle(static_cast<int32_t>(std::lround(Unit(core + 1).auxB))),
              Reduced(aim0 - 16));
    EXPECT_EQ(ReduceAngle(static_cast<int32_t>(std::lround(Unit(core + 2).auxB))),
              Reduced(aim1 + 16));
}

TEST_F(Neutral, CorePaysForEachLostPartButNotForTwoAtOnce) {
    SetUpNeutral(0);
    Step(100);
    // Losing one part costs the core 350 hp and raises work0 by one; losing the second in a later
    // frame costs another 350, down to 300.
    Unit(core + 1).hp = 0;
    Step(2);
    EXPECT_EQ(Unit(core).hp, 1000 - 350);
    EXPECT_EQ(Unit(core).work0, 1);
    Unit(core + 2).hp = 0;
    Step(2);
    EXPECT_EQ(Unit(core).hp, 1000 - 700);
    EXPECT_EQ(Unit(core).work0, 2);

    ClearField();
    SetUpNeutral(0);
    Step(100);
    // Both parts lost in the same frame charge the core nothing, so it keeps its 1000.
    Unit(core + 1).hp = 0;
    Unit(core + 2).hp = 0;
    Step(2);
    EXPECT_EQ(Unit(core).hp, 1000);
}

TEST_F(Neutral, PartsDieWithoutScoreWhenTheCoreIsGoneUnlessLow) {
    SetUpNeutral(0);
    Step(100);
    // Part two, moved down to y 225, stays active after the core dies, while part one, left in
    // place, is ended; Score reads 2100 after that single frame.
    Unit(core + 2).y = 225;  // one part far down the field lives on
    Unit(core).hp = 0;
    Step();
    EXPECT_EQ(Score, 2100);
    EXPECT_NE(Unit(core + 1).active, 1);
    EXPECT_EQ(Unit(core + 2).active, 1);
}

}  // namespace
