// The behaviour table, the pieces shared by every behaviour, and the Satellite built from them.
#include "tests/enemy_engine_fixture.h"

#include <set>
#include <vector>

#include "behaviours/behaviour_table.h"
#include "behaviours/behaviours.h"
#include "behaviours/common.h"

namespace {

class BehaviourCommonTest : public EnemyEngineTest {
protected:
    struct Shot {
        int32_t age;  // the age the Satellite's behaviour saw
        BulletSlot bullet;
    };
    // Runs a Satellite for `frames` updates and lists every bullet it fired.
    static std::vector<Shot> FlySatellite(int32_t level, int32_t pattern, int32_t x, int32_t y, int32_t frames) {
        // The helper reads slot 0 throughout, so it relies on the Satellite landing in the first
        // slot; each caller starts from an empty pool.
        SpawnEnemy(Satellite, level, pattern, x, y);
        std::vector<Shot> shots;
        // The loop also ends once slot 0 goes inactive, so `frames` is only an upper bound on how
        // many updates run.
        for (int32_t frame = 0; frame < frames && EnemyPool[0].active == 1; ++frame) {
            const int32_t age = EnemyPool[0].age;
            // New bullets are read from the index equal to the old live count, which relies on
            // each update's shots taking the pool slots right after the live ones.
            const int32_t before = CountBullets(BulletLive);
            UpdateEnemies();
            for (int32_t slot = before; slot < CountBullets(BulletLive); ++slot) shots.push_back({age, BulletPool[slot]});
        }
        return shots;
    }
};

// Slot 0 of the table must stay empty and every other type needs a behaviour; the wreck types
// reuse their intact type's function, which is why fewer distinct functions than types are
// counted.
TEST(EnemyBehaviourTable, HoldsFiftyOneBehavioursForFiftyFourTypes) {
    EXPECT_EQ(EnemyBehaviourTable[0], nullptr);
    std::set<EnemyBehaviour> distinct;
    for (int32_t type = 1; type < EnemyTypeCount; ++type) {
        ASSERT_NE(EnemyBehaviourTable[type], nullptr) << type;
        distinct.insert(EnemyBehaviourTable[type]);
    }
    EXPECT_EQ(distinct.size(), 51u);
    EXPECT_EQ(EnemyBehaviourTable[TankWreck], EnemyBehaviourTable[Tank]);
    EXPECT_EQ(EnemyBehaviourTable[SinglePointerWreck], EnemyBehaviourTable[SinglePointer]);
    EXPECT_EQ(EnemyBehaviourTable[Tank35Wreck], EnemyBehaviourTable[Tank35]);
    EXPECT_EQ(EnemyBehaviourTable[Satellite], &UpdateSatellite);
    EXPECT_EQ(EnemyBehaviourTable[PeaceBringerOption], &UpdatePeaceBringerOption);
}

// FiringClock fires when the age equals firstVisibleAge or exceeds it by a whole number of
// periods: with entry 10 and period 48 it fires at 10, 58 and 106, but not at 11 or 57.
TEST_F(BehaviourCommonTest, TheFiringClockStartsTheFrameAfterTheEntry) {
    EnemyRecord unit{};
    unit.firstVisibleAge = -1;
    unit.age = 0;
    // A firstVisibleAge of -1 marks a unit that has not entered; with a period of 1 any entered
    // age would match, so this false result comes from the -1 alone.
    EXPECT_FALSE(FiringClock(unit, 1));
    unit.firstVisibleAge = 10;
    struct Case {
        int32_t age;
        bool fires;
    };
    for (const Case c : {Case{10, true}, Case{11, false}, Case{58, true}, Case{106, true}, Case{57, false}}) {
        unit.age = c.age;
        EXPECT_EQ(FiringClock(unit, 48), c.fires) << c.age;
    }
}

// With the player 64 right of the unit, the strict test fails and the inclusive one passes. Moving
// the unit to 100.5 cuts the gap to 63.5 and the strict test passes. Then the player is moved 64
// and 65 up, so the vertical distance is checked as well.
TEST_F(BehaviourCommonTest, NearnessIsStrictOrInclusiveAsEachTypeSays) {
    EnemyPlayerX = 164;
    EnemyPlayerY = 100;
    EnemyRecord unit{};
    unit.x = 100;
    unit.y = 100;
    EXPECT_FALSE(PlayerNearStrict(unit, 64));
    EXPECT_TRUE(PlayerNearInclusive(unit, 64));
    unit.x = 100.5;
    EXPECT_TRUE(PlayerNearStrict(unit, 64));
    EnemyPlayerY = 36;
    EXPECT_FALSE(PlayerNearStrict(unit, 64));
    EXPECT_TRUE(PlayerNearInclusive(unit, 64));
    EnemyPlayerY = 35;
    EXPECT_FALSE(PlayerNearInclusive(unit, 64));
}

// Slot 0 holds the PeaceMaker, slot 1 the Satellite and slot 2 nothing. Slot 1 counts as gone for
// type PeaceMaker only because of the type check, while -1 and EnemySlotCount fall outside the
// pool.
TEST_F(BehaviourCommonTest, AMasterIsGoneWhenItsSlotIsFreeOutOfRangeOrHoldsAnotherType) {
    SpawnEnemy(PeaceMaker, 0, 0, 272, 60);
    SpawnEnemy(Satellite, 0, 4, 120, 60);
    struct Case {
        int32_t slot;
        int32_t type;  // 0: any type
        bool gone;
    };
    const Case cases[] = {
        {0, 0, false}, {0, PeaceMaker, false}, {1, PeaceMaker, true}, {2, 0, true},
        {2, PeaceMaker, true}, {-1, 0, true}, {EnemySlotCount, PeaceMaker, true},
    };
    for (const Case& c : cases) {
        const bool gone = c.type == 0 ? MasterGone(c.slot) : MasterGone(c.slot, c.type);
        EXPECT_EQ(gone, c.gone) << "slot " << c.slot << " type " << c.type;
    }
}

// The ring takes slots 0 to 15 because it fires first, and the fan follows in slots 16 to 18.
TEST_F(BehaviourCommonTest, FansAndRingsFireInTheOrderWritten) {
    FireRing(50, 60, 16, 8, 1.5, 10, Straight);
    FireFan(50, 60, 3, -4, 4, 2.0, 7, Straight);
    ASSERT_EQ(CountBullets(BulletLive), 19);
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(BulletPool[i].angle, 8 + 16 * i);
    // The fan starts at -4, which wraps to 252 on the 256-step circle, and steps by 4 to 0 and
    // then 4.
    EXPECT_EQ(BulletPool[16].angle, 252);
    EXPECT_EQ(BulletPool[17].angle, 0);
    EXPECT_EQ(BulletPool[18].angle, 4);
    EXPECT_EQ(BulletPool[18].speed, 2.0);
    // From a point 10 left of and 10 above the player, the aim is the diagonal 32, an eighth of
    // the 256-step circle.
    EXPECT_EQ(AimFrom(EnemyPlayerX - 10.0, EnemyPlayerY - 10.0), 32);
}

TEST_F(BehaviourCommonTest, ASatelliteFiresFromTheSideItLastDriftedTowards) {
    struct Case {
        int32_t pattern, x, y;
        int32_t muzzleX, muzzleY;
    };
    // The braked drift of patterns 1 and 2 ends a hair off zero (twenty additions of 0.2), so
    // those fire from a side muzzle; 0 and 4 keep vx exactly 0 and fire from below the centre.
    const Case cases[] = {{1, 200, 60, 7, 7}, {2, 20, 60, -7, 7}, {0, 100, 20, 0, 10}, {4, 100, 60, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        ResetEnemies();
        InitBullets();
        PlaceShip(120, 230);
        // In the field from its spawn, so its clock fires at ages 1, 49 and 97.
        const std::vector<Shot> shots = FlySatellite(1, c.pattern, c.x, c.y, 97);
        // Updates at ages 0 to 96 take in the volleys at 1 and 49, which leaves age 97 for the
        // checked volley.
        ASSERT_EQ(shots.size(), 2u);
        const EnemyRecord& unit = EnemyPool[0];
        ASSERT_EQ(unit.age, 97);
        const double x = unit.x;
        const double y = unit.y;
        // The pool is cleared so that the one volley at age 97 lands in slot 0. Its muzzle is
        // checked against the position read before the update.
        InitBullets();
        UpdateEnemies();
        ASSERT_EQ(CountBullets(BulletLive), 1);
        const BulletSlot& shot = BulletPool[0];
        // The unit's position is truncated before the muzzle offset is added, so the bullet starts
        // on whole coordinates.
        EXPECT_EQ(shot.x, static_cast<int32_t>(x) + c.muzzleX);
        EXPECT_EQ(shot.y, static_cast<int32_t>(y) + c.muzzleY);
        EXPECT_EQ(shot.angle, AngleFromVector(120 - (x + c.muzzleX), 230 - (y + c.muzzleY)));
        EXPECT_EQ(shot.graphic, 13);
        EXPECT_EQ(shot.modifier, Straight);
        EXPECT_EQ(shot.speed, 1.8);
    }
}

TEST_F(BehaviourCommonTest, ASatelliteFiresOnItsLevelsClockOnlyAfterEnteringAndBeforeAgeOneHundred) {
    struct Case {
        int32_t level;
        std::vector<int32_t> ages;
        size_t perVolley;
        double speed;
    };
    // From (100, -40) at 4 a frame it stands in the field at age 10.
    const Case cases[] = {
        {0, {}, 0, 0},
        {1, {10, 58}, 1, 1.8},
        {2, {10, 40, 70}, 1, 2.0},
        {3, {10, 58}, 3, 2.6},
        {4, {10, 40, 70}, 3, 2.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ResetEnemies();
        InitBullets();
        PlaceShip(100, 230);
        // The runs stay short of the cutoff at age 100. Levels 1 and 3 repeat every 48 frames and
        // levels 2 and 4 every 30; level 0 never fires.
        const std::vector<Shot> shots = FlySatellite(c.level, 0, 100, -40, 200);
        std::vector<int32_t> ages;
        for (const Shot& shot : shots) {
            // Shots with the same age belong to one volley, so each age is recorded once.
            if (ages.empty() || ages.back() != shot.age) ages.push_back(shot.age);
            EXPECT_EQ(shot.bullet.speed, c.speed);
        }
        EXPECT_EQ(ages, c.ages);
        EXPECT_EQ(shots.size(), c.ages.size() * c.perVolley);
        // A three-shot volley fires the aimed bullet first, then the ones at +10 and at -10.
        if (c.perVolley == 3) {
            const int32_t aim = shots[0].bullet.angle;
            EXPECT_EQ(shots[1].bullet.angle, ReduceAngle(aim + 10));
            EXPECT_EQ(shots[2].bullet.angle, ReduceAngle(aim - 10));
            // At age 10 the unit is at -40 + 4 * 10 = 0, and the muzzle 10 below gives y = 10.
            EXPECT_EQ(shots[0].bullet.y, -40 + 4 * 10 + 10) << "from (0, +10) while vx is exactly 0";
        }
    }
    ResetEnemies();
    InitBullets();
    // Pattern 4 stands still at y -40, so it never becomes visible and its clock never starts.
    EXPECT_TRUE(FlySatellite(4, 4, 100, -40, 200).empty()) << "never entered: never fires";
}

TEST_F(BehaviourCommonTest, ASatelliteHoldsItsFireFromAgeOneHundredEvenOnItsClock) {
    PlaceShip(120, 230);
    SpawnEnemy(Satellite, 1, 4, 100, 100);
    // This first update runs at age 0. The override then sets the clock phase directly.
    UpdateEnemies();
    // As if it had entered at age 4: its clock of 48 comes round at 4, 52 and 100.
    EnemyPool[0].firstVisibleAge = 4;
    std::vector<int32_t> ages;
    // A volley can only fall at 4, 52 and 100 on this clock, and 100 produces none because of the
    // age limit.
    while (EnemyPool[0].age <= 120) {
        const int32_t age = EnemyPool[0].age;
        const int32_t before = CountBullets(BulletLive);
        UpdateEnemies();
        if (CountBullets(BulletLive) > before) ages.push_back(age);
    }
    EXPECT_EQ(ages, (std::vector<int32_t>{4, 52}));
}

// Pattern 2 drifts right at 4 a frame for 30 frames, then loses 0.2 of speed each frame, giving x
// = 120 + 0.2 * 190 = 158.
TEST_F(BehaviourCommonTest, ASatelliteBrakesPausesDivesAndClimbsAway) {
    SpawnEnemy(Satellite, 0, 2, 0, 100);
    EnemyRecord& unit = EnemyPool[0];
    for (int32_t frame = 0; frame < 50; ++frame) UpdateEnemies();
    EXPECT_NEAR(unit.vx, 0.0, 1e-12);
    EXPECT_NEAR(unit.x, 4 * 30 + 0.2 * (19 + 18 + 17 + 16 + 15 + 14 + 13 + 12 + 11 + 10 + 9 + 8 + 7 + 6 + 5 + 4 + 3 + 2 + 1), 1e-9);
    for (int32_t frame = 50; frame < 81; ++frame) UpdateEnemies();
    // After the dive starts at 4, vy drops by 0.2 each frame, reaching 3.8 one update later and -4
    // after 121 updates, so the unit climbs away.
    EXPECT_EQ(unit.vy, 4.0) << "the dive at age 80";
    UpdateEnemies();
    EXPECT_NEAR(unit.vy, 3.8, 1e-12);
    for (int32_t frame = 82; frame < 121; ++frame) UpdateEnemies();
    EXPECT_NEAR(unit.vy, -4.0, 1e-9);
    // work0 tracks the age modulo 16, which is 9 after 121 updates.
    EXPECT_EQ(unit.work0, 121 % 16);

    ResetEnemies();
    // Pattern 3 goes to slot 0 and pattern 4 to slot 1, in spawn order.
    for (const int32_t pattern : {3, 4}) {
        SpawnEnemy(Satellite, 0, pattern, 100, 100);
    }
    for (int32_t frame = 0; frame < 80; ++frame) UpdateEnemies();
    EXPECT_EQ(EnemyPool[0].y, 100.0);
    EXPECT_EQ(EnemyPool[1].y, 100.0);
    UpdateEnemies();
    EXPECT_EQ(EnemyPool[0].y, 104.0) << "an unlisted pattern still dives at 80";
    EXPECT_EQ(EnemyPool[1].y, 100.0) << "the stationary one never moves";
}

}  // namespace
