// The enemy pool: spawning with statistics and companions, entry, damage, edges, death with its
// score, effects and aftermath, the mission-12 rule, contact with the ship, and the drawing.
#include "tests/enemy_engine_fixture.h"

#include <set>
#include <vector>

#include "stages/play_state.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "stages/talk_window.h"

namespace {

// Helpers that fill the pool, place a unit already in the field, find the newest unit, and empty
// the effect and bullet pools.
class EnemiesTest : public EnemyEngineTest {
protected:
    // Takes every slot but the last `free` ones.
    static void FillPoolLeaving(int32_t free) {
        // Bunkers at (100, -100) fill from slot 0, on the basis that spawns take the lowest free
        // slot. None of them ever enters the field.
        for (int32_t i = 0; i < EnemySlotCount - free; ++i) SpawnEnemy(Bunker, 0, 0, 100, -100);
    }
    // A unit already in the field. The hangar (Bunker) is the plain unit of these tests: its
    // behaviour only holds it still, so every change comes from the enemy update itself.
    static EnemyRecord& Entered(int32_t type, double x, double y) {
        // The unit is spawned at the origin, then moved and marked as entered at age 0, so the
        // update treats it as in the field from its first frame.
        SpawnEnemy(type, 0, 0, 0, 0);
        EnemyRecord& unit = LastSpawned();
        unit.x = x;
        unit.y = y;
        unit.firstVisibleAge = 0;
        return unit;
    }
    // The highest active slot, which is the newest unit only while slots fill from the bottom.
    static EnemyRecord& LastSpawned() {
        int32_t last = 0;
        for (int32_t slot = 0; slot < EnemySlotCount; ++slot) {
            if (EnemyPool[slot].active == 1) last = slot;
        }
        return EnemyPool[last];
    }
    // Empties the two pools without loading their pictures again.
    static void ClearEffectsAndBullets() {
        // Value-initialised slots, set without calling InitEffects.
        for (EffectSlot& e : EffectPool) e = EffectSlot{};
        FreeAllBullets();
    }
    // active is 0 or 1 here, so the sum counts the live effects.
    static int32_t ActiveEffects() {
        int32_t n = 0;
        for (const EffectSlot& e : EffectPool) n += e.active;
        return n;
    }
};

// Slot 0 is filled with non-zero values and then only marked free, so any field the spawn failed
// to write would keep its old value. ArkCommand's statistics come from its type: 120 hp, half-box
// 40 by 20, base score 1200, RAS full at 240 with the timer starting at 340, and a ground unit.
TEST_F(EnemiesTest, SpawnWritesTheStatisticsOfTheTypeAndStartsAtRest) {
    EnemyPool[0] = EnemyRecord{1, Fighter, 2, 3, 0, 1, 50, 60, 4, 5, 6, 7, 1, 1, 99, 1, 1, 1, 12, 8, 9, 10, 11, 1};
    EnemyPool[0].active = 0;
    SpawnEnemy(ArkCommand, 3, 7, 80, -20);
    const EnemyRecord& unit = EnemyPool[0];
    EXPECT_EQ(unit.active, 1);
    EXPECT_EQ(unit.type, ArkCommand);
    EXPECT_EQ(unit.level, 3);
    EXPECT_EQ(unit.pattern, 7);
    EXPECT_EQ(unit.x, 80.0);
    EXPECT_EQ(unit.y, -20.0);
    EXPECT_EQ(unit.vx, 0.0);
    EXPECT_EQ(unit.vy, 0.0);
    EXPECT_EQ(unit.auxA, 0.0);
    EXPECT_EQ(unit.auxB, 0.0);
    EXPECT_EQ(unit.age, 0);
    EXPECT_EQ(unit.firstVisibleAge, -1);
    EXPECT_EQ(unit.work0 + unit.work1 + unit.work2 + unit.damage, 0);
    EXPECT_EQ(unit.hp, 120);
    EXPECT_EQ(unit.maxHp, 120);
    EXPECT_EQ(unit.halfWidth, 40);
    EXPECT_EQ(unit.halfHeight, 20);
    EXPECT_EQ(unit.baseScore, 1200);
    EXPECT_EQ(unit.rasFull, 240);
    EXPECT_EQ(unit.rasTimer, 340);
    EXPECT_EQ(unit.isGround, 1);
}

// An ArkSoldier takes its slot, then fills up to two following slots with turrets, as many as are
// free. Three free slots give two turrets, two give one, one gives none, and the pool ends full
// each time. A turret carries its master's slot in pattern and its master's level, and stands 24
// to either side and 2 below.
TEST_F(EnemiesTest, ArkSoldierBringsItsTurretsIntoTheNextFreeSlots) {
    struct Case {
        int32_t free;
        int32_t turrets;
    };
    for (const Case c : {Case{3, 2}, Case{2, 1}, Case{1, 0}}) {
        SCOPED_TRACE(c.free);
        ResetEnemies();
        FillPoolLeaving(c.free);
        const int32_t master = EnemySlotCount - c.free;
        SpawnEnemy(ArkSoldier, 2, 5, 100, 50);
        EXPECT_EQ(EnemyPool[master].type, ArkSoldier);
        EXPECT_EQ(EnemyPool[master].maxHp, 270);
        const int32_t dx[2] = {24, -24};
        for (int32_t i = 0; i < c.turrets; ++i) {
            const EnemyRecord& turret = EnemyPool[master + 1 + i];
            EXPECT_EQ(turret.type, ArkSoldierTurret);
            EXPECT_EQ(turret.pattern, master);
            EXPECT_EQ(turret.level, 2);
            EXPECT_EQ(turret.x, 100.0 + dx[i]);
            EXPECT_EQ(turret.y, 52.0);
        }
        int32_t alive = 0;
        for (const EnemyRecord& unit : EnemyPool) alive += unit.active;
        EXPECT_EQ(alive, EnemySlotCount);
    }
    // Other companions: a MalfunctionNeutral spawned into slot 1 brings two into slots 2 and 3,
    // with patterns 100 and 101. A Dogaku in slot 4 brings two into slots 5 and 6, with patterns 1
    // and 2.
    ResetEnemies();
    SpawnEnemy(Fighter, 0, 0, 0, 0);
    SpawnEnemy(MalfunctionNeutral, 1, 0, 120, 300);
    EXPECT_EQ(EnemyPool[2].pattern, 100);
    EXPECT_EQ(EnemyPool[3].pattern, 101);
    EXPECT_EQ(EnemyPool[2].x, 171.0);
    EXPECT_EQ(EnemyPool[3].y, 67.0);
    SpawnEnemy(Dogaku, 1, 0, 120, 100);
    EXPECT_EQ(EnemyPool[5].pattern, 1);
    EXPECT_EQ(EnemyPool[5].x, 37.0);
    EXPECT_EQ(EnemyPool[6].pattern, 2);
}

// In debug builds each of these spawns must end the process; in release builds it simply runs.
// Either way slot 0 stays free. The list includes -1, below the table.
TEST_F(EnemiesTest, TypesWithoutStatisticsAreNeverSpawned) {
    for (int32_t type : {0, 3, 9, 14, 22, 37, 55, -1}) {
        EXPECT_DEBUG_DEATH(SpawnEnemy(type, 0, 0, 100, 100), "");
        EXPECT_EQ(EnemyPool[0].active, 0) << type;
    }
}

// The score is the base times the RAS share, capped at the base: 600 × 200 / 250 = 480, while
// timers past full (400 of 250) still give 600 and 100 percent. The percent is truncated, so 100 /
// 180 gives 55. 29 / 50 shows 57, not 58, because the share computed in double sits just under
// 0.58; the score still lands on 580.
TEST_F(EnemiesTest, AKillScoresItsRasShareInDoubles) {
    struct Case {
        int32_t type, base, rasTimer, rasFull;
        int32_t score, percent;
    };
    const Case cases[] = {
        {Bunker, 1000, 29, 50, 580, 57},  {Bunker, 600, 200, 250, 480, 80}, {Bunker, 600, 250, 250, 600, 100},
        {Bunker, 600, 400, 250, 600, 100}, {Bunker, 900, 100, 180, 500, 55},  {Bunker, 3000, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rasTimer << " / " << c.rasFull);
        ResetEnemies();
        InitEffects();
        Score = 0;
        SpawnEnemy(c.type, 0, 0, 100, 100);
        EnemyPool[0].baseScore = c.base;
        EnemyPool[0].rasTimer = c.rasTimer;
        EnemyPool[0].rasFull = c.rasFull;
        // hp 0 makes this update the kill.
        EnemyPool[0].hp = 0;
        UpdateEnemies();
        // The killed unit frees its slot, and its explosion in effect slot 0 carries the percent.
        EXPECT_EQ(EnemyPool[0].active, 0);
        EXPECT_EQ(Score, c.score);
        EXPECT_EQ(EffectPool[0].percent, c.percent);
    }
}

// A Bunker spawned at y -10 counts as outside the field: a shot on it is spent and adds 2 to
// damage, but hp stays at 120. Moved to y 0, it enters in the second update, at age 2, and that
// update's two shots take 2 hp each, from 120 to 116. Its RAS timer is 540 in that frame and 539
// in the next.
TEST_F(EnemiesTest, BeforeItsEntryAUnitSpendsShotsButLosesNoHpAndItIsHurtFromTheEntryFrameOn) {
    SpawnEnemy(Bunker, 0, 0, 100, -10);
    PutShot(0, 100, -10);
    UpdateEnemies();
    EXPECT_EQ(EnemyPool[0].firstVisibleAge, -1);
    EXPECT_EQ(EnemyPool[0].hp, 120);
    EXPECT_EQ(EnemyPool[0].damage, 2);
    EXPECT_EQ(ActiveShots(), 0) << "the shot is spent all the same";
    EnemyPool[0].y = 0;
    PutShot(0, 100, 0);
    PutShot(1, 100, 0);
    UpdateEnemies();
    EXPECT_EQ(EnemyPool[0].firstVisibleAge, 2);
    EXPECT_EQ(EnemyPool[0].hp, 116) << "hurt in the very frame it enters";
    EXPECT_EQ(EnemyPool[0].rasTimer, 540) << "the RAS timer runs from the frame after the entry";
    UpdateEnemies();
    EXPECT_EQ(EnemyPool[0].rasTimer, 539);
}

TEST_F(EnemiesTest, AnEnteredUnitIsRemovedPastTheEdgeButOneThatNeverEnteredStays) {
    // A Bunker's box is 24 x 32: it is out once trunc(x) + 28 < 0 or trunc(x) - 28 > 240, and
    // likewise with 36 on y.
    struct Case {
        double x, y;
        bool stays;
    };
    // Truncation goes toward zero. -27.9 becomes -27, and -27 + 28 = 1 keeps the unit, while -29 +
    // 28 = -1 is out. On the right, 268 - 28 = 240 stays and 269 gives 241, which is out. On y,
    // -36.5 truncates to -36 and stays, and 277 - 36 = 241 is out.
    const Case cases[] = {
        {-27.9, 100, true}, {-29, 100, false}, {268, 100, true}, {269, 100, false},
        {100, -36.5, true}, {100, -37, false}, {100, 276, true}, {100, 277, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        ResetEnemies();
        Entered(Bunker, c.x, c.y);
        UpdateEnemies();
        EXPECT_EQ(EnemyPool[0].active == 1, c.stays);
    }
    ResetEnemies();
    // Spawned 200 units above and never marked as entered, it is kept for ten updates with no
    // score and no explosion.
    SpawnEnemy(Bunker, 0, 0, 100, -200);
    for (int32_t frame = 0; frame < 10; ++frame) UpdateEnemies();
    EXPECT_EQ(EnemyPool[0].active, 1) << "never entered, never removed";
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(ActiveEffects(), 0);
}

// On stage 12 the condition breaks when an entered unit leaves the field or a kill falls short of
// full RAS, and the beep sounds only when it first breaks. A unit that never entered does not
// count, and on stage 11 an escape breaks nothing.
TEST_F(EnemiesTest, MissionTwelveBreaksOnTheFirstEscapeOrImperfectKillAndBeepsOnce) {
    CurrentStage = 12;
    ResetEnemies();
    SpawnEnemy(Bunker, 0, 0, 100, -200);  // outside without ever entering: does not count
    UpdateEnemies();
    EXPECT_EQ(ConditionBroken, 0);
    // Entered above the top edge, it is removed as an escape in this update.
    Entered(Bunker, 100, -100);
    UpdateEnemies();
    EXPECT_EQ(ConditionBroken, 1);
    EXPECT_EQ(CountSounds("beep14"), 1);
    // A kill with the RAS timer at 10 would break the condition too, but it is already broken, so
    // there is no second beep.
    EnemyRecord& imperfect = Entered(Bunker, 100, 100);
    imperfect.rasTimer = 10;
    imperfect.hp = 0;
    UpdateEnemies();
    EXPECT_EQ(ConditionBroken, 1);
    EXPECT_EQ(CountSounds("beep14"), 1);

    ConditionBroken = 0;
    // The Bunker's starting RAS timer, left as spawned, counts as full RAS.
    EnemyRecord& perfect = Entered(Bunker, 100, 100);
    perfect.hp = 0;
    UpdateEnemies();
    EXPECT_EQ(ConditionBroken, 0) << "a kill at full RAS keeps the condition";

    CurrentStage = 11;
    ResetEnemies();
    Entered(Bunker, 100, -100);
    UpdateEnemies();
    EXPECT_EQ(ConditionBroken, 0);
}

// A bomb in progress takes 3 hp a frame, but only from entered units, so the Bunker still above
// the top keeps its 120. Six hp last two frames, and the kill pays 600.
TEST_F(EnemiesTest, ABombTakesThreeHpAFrameFromEveryEnteredUnit) {
    EnemyRecord& entered = Entered(Bunker, 100, 100);
    entered.hp = 6;
    SpawnEnemy(Bunker, 0, 0, 100, -100);
    PlayerShip.bombTimer = 150;
    UpdateEnemies();
    EXPECT_EQ(entered.hp, 3);
    EXPECT_EQ(EnemyPool[1].hp, 120) << "not yet in the field";
    UpdateEnemies();
    EXPECT_EQ(entered.active, 0) << "6 hp die on the bomb's second frame";
    EXPECT_EQ(Score, 600);
}

// Killed at age 300, Tanks and the SinglePointer become wrecks with 6 hp that keep their age,
// which is 301 after the update. The Multiplane and FermOrca become second forms that restart at
// age 0. All keep maxHp and the entry age, take new base and RAS values, stay active in the same
// slot, and leave an explosion of the listed kind.
TEST_F(EnemiesTest, DeadUnitsTurnIntoTheirWrecksAndSecondForms) {
    struct Case {
        int32_t type, becomes, hp, base, rasFull, rasTimer, age, kind;
    };
    // Killed at age 300 (long after any entry hold): wrecks keep the age, second forms restart.
    const Case cases[] = {
        {Tank, TankWreck, 6, 80, 60, 90, 301, 0},
        {Tank35, TankWreck, 6, 100, 60, 90, 301, 0},
        {SinglePointer, SinglePointerWreck, 6, 100, 60, 90, 301, 0},
        {Multiplane, MultiplaneSecondForm, 95, 2100, 90, 150, 0, 1},
        {FermOrca, FermOrcaSecondForm, 600, 2700, 180, 360, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ResetEnemies();
        InitEffects();
        EnemyRecord& unit = Entered(c.type, 100, 100);
        const int32_t maxHp = unit.maxHp;
        unit.age = 300;
        unit.firstVisibleAge = 7;
        unit.hp = 0;
        UpdateEnemies();
        EXPECT_EQ(unit.active, 1);
        EXPECT_EQ(unit.type, c.becomes);
        EXPECT_EQ(unit.hp, c.hp);
        EXPECT_EQ(unit.baseScore, c.base);
        EXPECT_EQ(unit.rasFull, c.rasFull);
        EXPECT_EQ(unit.rasTimer, c.rasTimer);
        EXPECT_EQ(unit.age, c.age);
        EXPECT_EQ(unit.maxHp, maxHp);
        EXPECT_EQ(unit.firstVisibleAge, 7);
        EXPECT_EQ(EffectPool[0].kind, c.kind);
        // IsEnemyTypeAlive now finds the unit only under its new type.
        EXPECT_EQ(IsEnemyTypeAlive(c.type), 0);
        EXPECT_EQ(IsEnemyTypeAlive(c.becomes), 1);
        // The Multiplane's second form also takes a new box, with half-sizes 9 by 29.
        if (c.type == Multiplane) {
            EXPECT_EQ(unit.halfWidth, 9);
            EXPECT_EQ(unit.halfHeight, 29);
        }
    }
}

// The tank is entered at y -40, beyond its edge, and one shot kills it. It scores 120 and stays in
// the field as a wreck for that frame. The next update removes the wreck, which adds nothing to
// the score.
TEST_F(EnemiesTest, ATankDyingAtTheEdgeIsScoredAndItsWreckLeavesAFrameLater) {
    EnemyRecord& tank = Entered(Tank, 100, -40);  // box 14 x 13: out from trunc(y) < -17
    tank.age = 300;
    tank.hp = 2;
    PutShot(0, 100, -40);
    UpdateEnemies();
    EXPECT_EQ(Score, 120);
    EXPECT_EQ(tank.active, 1);
    EXPECT_EQ(tank.type, TankWreck);
    UpdateEnemies();
    EXPECT_EQ(tank.active, 0);
    EXPECT_EQ(Score, 120);
}

// With every effect slot taken, the explosion is dropped. The kill still scores 600, frees the
// unit, and sets the dictionary flag at index 50.
TEST_F(EnemiesTest, AFullEffectPoolStillScoresAKill) {
    for (int32_t i = 0; i < EffectSlotCount; ++i) SpawnExplosion(0, 0, 0, 0);
    EnemyRecord& unit = Entered(Bunker, 100, 100);
    unit.hp = 0;
    UpdateEnemies();
    EXPECT_EQ(Score, 600);
    EXPECT_EQ(unit.active, 0);
    EXPECT_EQ(DictionarySessionFlags[50], 1);
}

// During demo playback the kill scores as usual, but that flag stays down. DemoPlayback is set
// back to 0 at the end.
TEST_F(EnemiesTest, AReplayScoresKillsWithoutOpeningTheDictionary) {
    DemoPlayback = 1;
    Entered(Bunker, 100, 100).hp = 0;
    UpdateEnemies();
    EXPECT_EQ(Score, 600);
    EXPECT_EQ(DictionarySessionFlags[50], 0);
    DemoPlayback = 0;
}

// Each existing type is killed at every level from 0 to 4. Its explosion, the first in the emptied
// pool, must be of the kind the table gives; types are listed by number.
TEST_F(EnemiesTest, EveryTypeDiesWithTheExplosionOfItsKindAndLevel) {
    // The death table, kind by kind; ScatterBomb, SphereBeat and ReiletaShell change with level.
    struct Row {
        int32_t kind;
        std::vector<int32_t> types;
    };
    const Row rows[] = {
        {0, {1, 2, 6, 7, 8, 19, 21, 23, 25, 26, 33, 44, 51, 52, 53, 54}},
        {1, {4, 5, 11, 12, 13, 15, 16, 17, 18, 20, 24, 28, 35, 38, 39, 40, 41, 42, 43, 45, 46}},
        {2, {27, 30, 32, 36, 48}},
        {4, {10}},
        {6, {31}},
        {10, {49}},
        {12, {47}},
    };
    // ScatterBomb dies as kind 0 at level 0 and as kind 5 above it. SphereBeat dies as kind 8 from
    // level 3. ReiletaShell dies as kind 5 only at level 4, and as kind 1 otherwise.
    auto kindOf = [&](int32_t type, int32_t level) {
        if (type == ScatterBomb) return level == 0 ? 0 : 5;
        if (type == SphereBeat) return level >= 3 ? 8 : 0;
        if (type == ReiletaShell) return level == 4 ? 5 : 1;
        for (const Row& row : rows) {
            for (int32_t t : row.types) {
                if (t == type) return row.kind;
            }
        }
        // A type that exists but appears in no row fails here, so the table must list every type.
        ADD_FAILURE() << "type " << type << " is in no row";
        return -1;
    };
    PlaceShip(120, 230);
    for (int32_t type = 1; type < EnemyTypeCount; ++type) {
        if (EnemyTypeStats[type].exists != 1) continue;
        for (int32_t level = 0; level <= 4; ++level) {
            SCOPED_TRACE(testing::Message() << "type " << type << " level " << level);
            ResetEnemies();
            ClearEffectsAndBullets();
            // Spawned at (120, 100) and set as entered at age 300, so this single update is the
            // kill.
            SpawnEnemy(type, level, 0, 120, 100);
            EnemyPool[0].age = 300;
            EnemyPool[0].firstVisibleAge = 0;
            EnemyPool[0].hp = 0;
            UpdateEnemies();
            ASSERT_EQ(EffectPool[0].active, 1);
            EXPECT_EQ(EffectPool[0].kind, kindOf(type, level));
        }
    }
    // What dies a second time dies as its new type.
    struct Again {
        int32_t type, kind;
    };
    // These types first turn into their new forms. Killing that form leaves its explosion in
    // effect slot 1, of the same kind as the first death.
    for (const Again a : {Again{Tank, 0}, Again{Tank35, 0}, Again{SinglePointer, 0}, Again{Multiplane, 1},
                          Again{FermOrca, 2}}) {
        SCOPED_TRACE(a.type);
        ResetEnemies();
        InitEffects();
        EnemyRecord& unit = Entered(a.type, 120, 100);
        unit.age = 300;
        unit.hp = 0;
        UpdateEnemies();
        // The age is set back to 300, since second forms restart at 0.
        unit.age = 300;
        unit.hp = 0;
        UpdateEnemies();
        EXPECT_EQ(unit.active, 0);
        ASSERT_EQ(EffectPool[1].active, 1);
        EXPECT_EQ(EffectPool[1].kind, a.kind);
    }
}

// At level 4 a ReiletaShell bursts into a ring of 16 at speed 1.6 from heading 0, and a second
// ring at 1.2 from heading 8. Below level 4 it fires one ring at 1.5. Headings step by 16, and
// every bullet starts at the shell's truncated position with graphic 10, flying straight.
TEST_F(EnemiesTest, AReiletaShellBurstsIntoOneRingOrTwoAtLevelFour) {
    struct Ring {
        double speed;
        int32_t firstHeading;
    };
    struct Case {
        int32_t level;
        std::vector<Ring> rings;
    };
    const Case cases[] = {
        {4, {{1.6, 0}, {1.2, 8}}},
        {3, {{1.5, 0}}},
        {1, {{1.5, 0}}},
        {0, {{1.5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ResetEnemies();
        InitEffects();
        InitBullets();
        EnemyRecord& shell = Entered(ReiletaShell, 100.7, 80.2);
        shell.level = c.level;
        shell.age = 300;
        shell.hp = 0;
        UpdateEnemies();
        // Read after the update, since the shell's behaviour may have moved it. 100.7 and 80.2
        // would truncate to 100 and 80.
        const int32_t x = static_cast<int32_t>(shell.x);
        const int32_t y = static_cast<int32_t>(shell.y);
        // The rings fill consecutive bullet slots from 0, the first ring first.
        ASSERT_EQ(CountBullets(BulletLive), 16 * static_cast<int32_t>(c.rings.size()));
        int32_t slot = 0;
        for (const Ring& ring : c.rings) {
            for (int32_t i = 0; i < 16; ++i, ++slot) {
                const BulletSlot& b = BulletPool[slot];
                EXPECT_EQ(b.angle, ring.firstHeading + 16 * i);
                EXPECT_EQ(b.speed, ring.speed);
                EXPECT_EQ(b.graphic, 10);
                EXPECT_EQ(b.modifier, Straight);
                EXPECT_EQ(b.x, x);
                EXPECT_EQ(b.y, y);
            }
        }
    }
}

// The one reading we chose where the rules leave it open: a unit whose behaviour clears its own
// active flag (the CyberDiver gone under) leaves at once, before it is moved, counted or hit.
TEST_F(EnemiesTest, AUnitThatTakesItselfAwayIsNeitherHitNorScoredNorCounted) {
    SpawnEnemy(CyberDiver, 0, 0, 100, 100);
    EnemyRecord& diver = EnemyPool[0];
    while (diver.age < 204) UpdateEnemies();
    ASSERT_EQ(diver.active, 1);
    ASSERT_GT(diver.halfWidth, 0) << "its box is still up while it sinks";
    // At age 204 the diver is still active with its box up. The next update is the one in which
    // its behaviour clears the flag. hp 1 and a shot on its position would kill it if it were hit.
    diver.hp = 1;
    PutShot(0, diver.x, diver.y);
    UpdateEnemies();
    EXPECT_EQ(diver.active, 0);
    EXPECT_EQ(ActiveShots(), 1) << "the shot flies on through where it was";
    EXPECT_EQ(diver.hp, 1);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(ActiveEffects(), 0);
    EXPECT_EQ(LiveEnemyCount, 0);
}

// After ReleaseEnemyPictures runs twice, every enemy and boss draw records an empty file. A
// picture loaded by another module, drawn last, still draws bullet.png. Afterwards that picture is
// deleted and InitEnemies is called.
TEST_F(EnemiesTest, ReleasingThePicturesLeavesOtherModulesPicturesAlone) {
    const int32_t other = GraphicsLoadImage("picture/bullet.png", 0);
    SpawnBoss(Surprise, 0, 0);
    SpawnEnemy(Raster, 0, 0, 100, 100);
    ReleaseEnemyPictures();
    ReleaseEnemyPictures();  // a second release only meets handles that are already gone
    HeadlessClearRecords();
    DrawEnemiesAir();
    DrawBoss();
    GraphicsDrawScaledRotated(100, 100, 2.0, 0.0, other, 1, 0);
    const std::vector<HeadlessDrawCall>& calls = HeadlessDrawCalls();
    ASSERT_GE(calls.size(), 2u);
    for (size_t i = 0; i + 1 < calls.size(); ++i) EXPECT_TRUE(calls[i].file.empty()) << i;
    EXPECT_NE(calls.back().file.find("bullet.png"), std::string::npos);
    GraphicsDeleteHandle(other, 0);
    InitEnemies();
}

// Ring A is 16 bullets of graphic 14 at 1.5, and ring B is 16 of graphic 5 at 1.3. Level 3 at 60
// units passes 48 but not 72, so only ring A fires; at 90 both fire; at 30 neither does. Level 4
// at 40 passes 32 but not 48. Level 1 fires nothing even at 200. The explosion is kind 5 from
// level 1 and kind 0 at level 0.
TEST_F(EnemiesTest, AScatterBombAnswersByThePlayersDistance) {
    struct Case {
        int32_t level;
        double distance;
        int32_t ringA, ringB;
        int32_t kind;
    };
    // Ring A beyond 72, 48, 32 units at levels 2, 3, 4; ring B beyond 72 and 48 at levels 3, 4.
    const Case cases[] = {
        {3, 60, 16, 0, 5}, {3, 90, 16, 16, 5}, {3, 30, 0, 0, 5}, {2, 90, 16, 0, 5},
        {2, 55, 0, 0, 5},  {4, 40, 16, 0, 5},  {4, 60, 16, 16, 5}, {1, 200, 0, 0, 5}, {0, 200, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " at " << c.distance);
        ResetEnemies();
        InitEffects();
        InitBullets();
        // The ship is straight below, so the distance is the difference in y.
        PlaceShip(100, 100 + c.distance);
        SpawnEnemy(ScatterBomb, c.level, 0, 100, 100);
        EnemyPool[0].age = 300;
        EnemyPool[0].hp = 0;
        const int32_t before = CountBullets(BulletLive);
        UpdateEnemies();
        int32_t ringA = 0, ringB = 0;
        for (const BulletSlot& b : BulletPool) {
            if (b.state != BulletLive) continue;
            ringA += b.graphic == 14 && b.speed == 1.5 ? 1 : 0;
            ringB += b.graphic == 5 && b.speed == 1.3 ? 1 : 0;
        }
        EXPECT_EQ(ringA, c.ringA);
        EXPECT_EQ(ringB, c.ringB);
        // Every new live bullet belongs to one of the two rings.
        EXPECT_EQ(CountBullets(BulletLive) - before, c.ringA + c.ringB);
        EXPECT_EQ(EffectPool[0].kind, c.kind);
    }
}

// With the ship 130 units below a level 4 bomb, both rings fire. Ring A starts 16 units back along
// its heading and ring B 24 units back, both measured from 8 below the bomb's truncated centre.
// Ring A's headings are multiples of 16, and ring B's fall 8 between them.
TEST_F(EnemiesTest, ScatterBombRingsStartBehindTheCentreOnEachLine) {
    PlaceShip(100, 230);
    SpawnEnemy(ScatterBomb, 4, 0, 100, 100);
    EnemyPool[0].age = 300;
    EnemyPool[0].hp = 0;
    UpdateEnemies();
    const int32_t x = static_cast<int32_t>(EnemyPool[0].x);
    const int32_t y = static_cast<int32_t>(EnemyPool[0].y);
    for (const BulletSlot& b : BulletPool) {
        if (b.state != BulletLive || (b.graphic != 14 && b.graphic != 5)) continue;
        const int32_t back = b.graphic == 14 ? 16 : 24;
        SCOPED_TRACE(b.angle);
        EXPECT_EQ(b.x, x - static_cast<int32_t>(back * EnemyCos[b.angle]));
        EXPECT_EQ(b.y, y + 8 - static_cast<int32_t>(back * EnemySin[b.angle]));
        EXPECT_EQ(b.angle % 16, b.graphic == 14 ? 0 : 8);
    }
}

// Killed at each level with heading 20, 64 or 110 in work0. Level 0 leaves no parting shot of
// graphic 14. Levels 1 and 2 leave one at 1.6. Levels 3 and 4 leave one at 2.0 plus a second at
// 1.9 from the centre.
TEST_F(EnemiesTest, HeavensRoadLeavesPartingShotsFromItsHeadingsMuzzle) {
    for (int32_t level = 0; level <= 4; ++level) {
        for (int32_t heading : {20, 64, 110}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " heading " << heading);
            ResetEnemies();
            InitBullets();
            SpawnEnemy(HeavensRoad, level, 0, 100, 100);
            EnemyPool[0].age = 300;
            EnemyPool[0].work0 = heading;
            EnemyPool[0].hp = 0;
            UpdateEnemies();
            // The dead record as the behaviour left it decides the muzzle.
            const EnemyRecord& dead = EnemyPool[0];
            const int32_t w = dead.work0;
            const int32_t x = static_cast<int32_t>(dead.x);
            const int32_t y = static_cast<int32_t>(dead.y);
            // Headings below 49 put the muzzle 5 right and 5 down; above 79, 5 left and 5 down;
            // from 49 to 79, 7 straight down. So heading 20 gives (x + 5, y + 5), 64 gives (x, y +
            // 7), and 110 gives (x - 5, y + 5), unless the behaviour changed work0.
            const int32_t mx = w < 49 ? x + 5 : w > 79 ? x - 5 : x;
            const int32_t my = w < 49 || w > 79 ? y + 5 : y + 7;
            std::vector<BulletSlot> parting;
            for (const BulletSlot& b : BulletPool) {
                if (b.state == BulletLive && b.graphic == 14) parting.push_back(b);
            }
            const size_t expected = level == 0 ? 0 : level <= 2 ? 1 : 2;
            ASSERT_EQ(parting.size(), expected);
            if (expected == 0) continue;
            EXPECT_EQ(parting[0].x, mx);
            EXPECT_EQ(parting[0].y, my);
            EXPECT_EQ(parting[0].speed, level <= 2 ? 1.6 : 2.0);
            // The first shot flies on the heading as reduced by ReduceAngle.
            EXPECT_EQ(parting[0].angle, ReduceAngle(w));
            if (expected == 2) {
                EXPECT_EQ(parting[1].x, x);
                EXPECT_EQ(parting[1].y, y);
                EXPECT_EQ(parting[1].speed, 1.9);
            }
        }
    }
}

// The arms are spawned one at a time into slot 0. The left arm's death sets work0 on the first
// boss part and gives nothing. The right arm's death sets work1 and drops a bomb item at its x
// moving left at 1. It also sets the message to 255 and leaves a kind 2 explosion.
TEST_F(EnemiesTest, BothTyrantZeroArmsLostGiveABombItemAndTheVariantsMessage) {
    SpawnBoss(TyrantZero, 1, 1);
    SpawnEnemy(TyrantZeroArm, 1, 0, 48, 60);
    EnemyPool[0].hp = 0;
    UpdateEnemies();
    EXPECT_EQ(BossParts[0].work0, 1);
    EXPECT_EQ(PowerUpItem.kind, ItemNone);
    SpawnEnemy(TyrantZeroArm, 1, 1, 192, 60);
    EnemyRecord& right = EnemyPool[0];
    right.hp = 0;
    UpdateEnemies();
    EXPECT_EQ(BossParts[0].work1, 1);
    EXPECT_EQ(PowerUpItem.kind, ItemBomb);
    EXPECT_EQ(PowerUpItem.x, static_cast<int32_t>(right.x));
    EXPECT_EQ(PowerUpItem.vx, -1.0);
    EXPECT_EQ(MessageWindow.message, 255);
    EXPECT_EQ(EffectPool[0].kind, 2);
}

// The extend item already out is replaced: the FreightEdda's death puts a new bomb item at its
// truncated position, with vy 0.5.
TEST_F(EnemiesTest, FreightEddaDropsABombItemWhereItDies) {
    PowerUpItem.kind = ItemExtend;
    EnemyRecord& edda = Entered(FreightEdda, 77.9, 50.2);
    edda.age = 300;
    edda.hp = 0;
    UpdateEnemies();
    EXPECT_EQ(PowerUpItem.kind, ItemBomb);
    EXPECT_EQ(PowerUpItem.x, static_cast<int32_t>(edda.x));
    EXPECT_EQ(PowerUpItem.y, static_cast<int32_t>(edda.y));
    EXPECT_EQ(PowerUpItem.age, 0);
    EXPECT_EQ(PowerUpItem.vy, 0.5);
}

// In one update x gains vx and y gains vy, whatever the behaviour set. Bunker, RootBlocks and
// GatlingLaser also take the scroll of -0.5 and 1.0; Raster does not.
TEST_F(EnemiesTest, GroundUnitsAndTheTwoAirObstaclesRideTheScroll) {
    HorizontalScrollSpeed = -0.5;
    VerticalScrollSpeed = 1.0;
    struct Case {
        int32_t type;
        bool rides;
    };
    for (const Case c : {Case{Bunker, true}, Case{RootBlocks, true}, Case{GatlingLaser, true}, Case{Raster, false}}) {
        SCOPED_TRACE(c.type);
        ResetEnemies();
        SpawnEnemy(c.type, 0, 0, 100, 100);
        EnemyRecord& unit = EnemyPool[0];
        unit.age = 300;
        UpdateEnemies();
        // Whatever the behaviour set, the update adds its velocity and, for these, the ground.
        EXPECT_EQ(unit.x, 100 + unit.vx + (c.rides ? -0.5 : 0.0));
        EXPECT_EQ(unit.y, 100 + unit.vy + (c.rides ? 1.0 : 0.0));
    }
    // HeavensFloat with pattern 1 takes the horizontal scroll on x, while vy and the vertical
    // scroll go to auxB.
    ResetEnemies();
    SpawnEnemy(HeavensFloat, 0, 1, 100, 100);
    EnemyRecord& floater = EnemyPool[0];
    floater.age = 300;
    floater.auxB = 100;
    UpdateEnemies();
    EXPECT_EQ(floater.x, 100 + floater.vx - 0.5);
    EXPECT_EQ(floater.auxB, 100 + floater.vy + 1.0) << "its ground line rides the scroll, not y";
}

// Only air units can be touched: the Fighter at 7 off on each axis but not at 8, and the Tank not
// even at its centre. The boss's box counts only while BossActive is set.
TEST_F(EnemiesTest, TheShipTouchesOnlyTheShrunkenBoxOfAirUnits) {
    SpawnEnemy(Fighter, 0, 0, 100, 100);  // 10 x 10: touched within 7
    SpawnEnemy(Tank, 0, 0, 150, 100);
    struct Case {
        int32_t px, py, touched;
    };
    for (const Case c : {Case{107, 93, 1}, Case{108, 100, 0}, Case{100, 107, 1}, Case{150, 100, 0}}) {
        EXPECT_EQ(TouchesEnemy(c.px, c.py), c.touched) << c.px << ", " << c.py;
    }
    SpawnBoss(Surprise, 0, 0);  // 36 x 36 at (120, -40)
    EXPECT_EQ(TouchesEnemy(120, -40), 1);
    BossActive = 0;
    EXPECT_EQ(TouchesEnemy(120, -40), 0);
}

// A Raster below 30 percent of its hp draws with green 0, read here as red, but only in some
// frames of its age: ages 30 and 35 are red, 36 is not. At exactly 30 percent it stays normal. It
// draws at screen x 2 × (100 - 16) = 168.
TEST_F(EnemiesTest, ADamagedUnitFlashesRedBelowThirtyPercent) {
    ViewX = 16;
    struct Case {
        int32_t hp, age;
        bool red;
    };
    // A Raster has 80 hp: 23 is 28 %, 24 is exactly 30 %.
    for (const Case c : {Case{23, 30, true}, Case{23, 35, true}, Case{23, 36, false}, Case{24, 30, false}}) {
        SCOPED_TRACE(testing::Message() << c.hp << " hp at age " << c.age);
        ResetEnemies();
        UpdateEnemies();
        SpawnEnemy(Raster, 0, 0, 100, 100);
        EnemyPool[0].hp = c.hp;
        EnemyPool[0].age = c.age;
        HeadlessClearRecords();
        DrawEnemiesAir();
        ASSERT_EQ(HeadlessDrawCalls().size(), 1u);
        EXPECT_EQ(HeadlessDrawCalls()[0].green, c.red ? 0 : 255);
        EXPECT_EQ(HeadlessDrawCalls()[0].x, 168);
    }
    HeadlessClearRecords();
    // The Raster draws in the air pass only.
    DrawEnemiesGround();
    EXPECT_TRUE(HeadlessDrawCalls().empty()) << "air units stay out of the ground pass";
}

// The tile follows the pattern, age or work0 that each case sets; for example, the Tank with
// pattern 8 draws tile 26 at ages 0 and 8, and with pattern 1 draws tile 23. The draw must use the
// handle of that tile in the named set and record the tile.
TEST_F(EnemiesTest, UnitsAreDrawnWithTheTilesTheirFieldsPick) {
    ViewX = 16;
    UpdateEnemies();
    struct Case {
        int32_t type, pattern, age, work0;
        int32_t file;  // 0 small, 1 medium, 2 large
        int32_t tile;
    };
    const Case cases[] = {
        {Tank, 8, 0, 0, 0, 26},         {Tank, 8, 8, 0, 0, 26},       {Tank, 1, 8, 0, 0, 23},
        {Tank35, 3, 0, 0, 0, 66},       {Raster, 0, 13, 0, 1, 1},     {FreightEdda, 0, 7, 0, 1, 10},
        {HeavensRoad, 0, 6, 60, 0, 41}, {Fighter, 0, 0, 3, 0, 13},    {ScatterBomb, 0, 100, 0, 0, 77},
        {SphereBeat, 0, 41, 0, 0, 94},  {FermOrca, 0, 0, 0, 2, 4},    {Vector, 0, 0, 2, 1, 38},
        {Dogaku, 0, 0, 0, 2, 6},
    };
    const int32_t* sets[3] = {EnemyPicturesSmall, EnemyPicturesMedium, EnemyPicturesLarge};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " age " << c.age);
        ResetEnemies();
        SpawnEnemy(c.type, 0, c.pattern, 100, 100);
        EnemyPool[0].age = c.age;
        EnemyPool[0].work0 = c.work0;
        HeadlessClearRecords();
        DrawEnemiesGround();
        DrawEnemiesAir();
        ASSERT_FALSE(HeadlessDrawCalls().empty());
        EXPECT_EQ(HeadlessDrawCalls()[0].handle, sets[c.file][c.tile]);
        EXPECT_EQ(HeadlessDrawCalls()[0].tile, c.tile);
    }
}

// A work0 of 500 points the Fighter outside its set. Debug builds must stop; in release builds,
// any draw recorded carries tile -1.
TEST_F(EnemiesTest, FieldsPointingOutsideAPictureSetDrawNothing) {
    UpdateEnemies();
    SpawnEnemy(Fighter, 0, 0, 100, 100);
    EnemyPool[0].work0 = 500;
    HeadlessClearRecords();
    EXPECT_DEBUG_DEATH(DrawEnemiesAir(), "");
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) EXPECT_EQ(call.tile, -1);
}

// A busy field: satellites of every level, a scatter bomb, emitters and homing bullets, a boss,
// the ship weaving and shooting. Returns the state hash after every frame.
std::vector<uint64_t> RunBusyField(double weave) {
    // Every pool and the ship are reset, so two calls with the same weave follow the same path.
    // Each frame, the ship at y 200 weaves around x 120 by 60 × weave × EnemyCos, a shot enters
    // every fourth frame, and slot 6 is killed at frame 100. Then bullets, enemies, boss and
    // effects update in that order before the hash is taken.
    ResetEnemies();
    InitEnemies();
    InitEffects();
    InitBullets();
    ResetPlayerShip();
    Score = 0;
    PowerUpItem.kind = ItemNone;
    for (int32_t level = 0; level <= 4; ++level) SpawnEnemy(Satellite, level, level % 3, 40 + 40 * level, 20);
    SpawnEnemy(ScatterBomb, 4, 0, 120, 40);
    SpawnEnemy(Bunker, 0, 0, 60, 120);
    SpawnBoss(Surprise, 2, 1);
    SpawnBullet(120, 100, 1.0, 64, 6, SplitTwice);
    SpawnBullet(60, 60, 1.2, 32, 17, Homing);
    SpawnBullet(180, 60, 0.8, 96, 6, SpinEmitterBounce);
    SpawnBullet(100, 30, 1.0, 80, 16, SweepStreamClockwise);
    std::vector<uint64_t> hashes;
    for (int32_t frame = 0; frame < 240; ++frame) {
        PlayerShip.x = 120 + weave * EnemyCos[(frame * 3) % 256] * 60;
        PlayerShip.y = 200;
        // Frames that are multiples of 4 give frame % 24 values of 0, 4, 8, 12, 16 and 20, so six
        // shot slots are reused in turn.
        if (frame % 4 == 0) ShotPool[frame % 24] = ShotSlot{1, ShotInner, PlayerShip.x, 100, 0, 0};
        if (frame == 100) EnemyPool[6].hp = 0;
        UpdateBullets();
        UpdateEnemies();
        UpdateBoss();
        UpdateEffects();
        hashes.push_back(GameStateHash());
    }
    return hashes;
}

// Two runs with weave 1.0 match hash for hash, and all 240 hashes of a run differ. A run with
// weave 0.5 ends on a different hash.
TEST_F(EnemiesTest, TwoRunsOfTheSameFieldShareTheirStateHashFrameByFrame) {
    const std::vector<uint64_t> first = RunBusyField(1.0);
    const std::vector<uint64_t> second = RunBusyField(1.0);
    ASSERT_EQ(first.size(), second.size());
    for (size_t frame = 0; frame < first.size(); ++frame) ASSERT_EQ(first[frame], second[frame]) << frame;
    std::set<uint64_t> distinct(first.begin(), first.end());
    EXPECT_EQ(distinct.size(), first.size()) << "every frame changes the state";
    const std::vector<uint64_t> other = RunBusyField(0.5);
    EXPECT_NE(other.back(), first.back()) << "another flight makes another game";
}

// Each existing type, at level 4, must survive its first update, draw only valid tiles, lose hp to
// a one-frame bomb, and die with exactly one explosion at its truncated position.
TEST_F(EnemiesTest, EveryTypeIsDrawnTakesDamageAndDiesWithItsExplosion) {
    ViewX = 16;
    SpawnBoss(TyrantZero, 0, 0);  // its arms are drawn from the boss's pictures
    // An arm sits 72 units beside the body: this puts the left one where the others spawn.
    BossBody.x = 192;
    BossBody.y = 100;
    for (int32_t type = 1; type < EnemyTypeCount; ++type) {
        if (EnemyTypeStats[type].exists != 1) continue;
        SCOPED_TRACE(type);
        ResetEnemies();
        InitEffects();
        InitBullets();
        Score = 0;
        PlaceShip(120, 230);
        // Options and pods die at once without their master: an option looks for it in the slot
        // its pattern names (here the slot after its own), a pod for any live battery.
        const int32_t master = type == PeaceMakerOption     ? PeaceMaker
                               : type == PeaceBringerOption ? PeaceBringer
                               : type == DogakuPod          ? Dogaku
                                                            : 0;
        // A companion is spawned first, into slot 0, with pattern 1 naming the slot where its
        // master is spawned next.
        SpawnEnemy(type, 4, master != 0 ? 1 : 0, 120, 100);
        if (master != 0) SpawnEnemy(master, 4, 0, 120, 100);
        EnemyRecord& unit = EnemyPool[0];
        unit.age = 100;
        UpdateEnemies();
        ASSERT_EQ(unit.active, 1);
        HeadlessClearRecords();
        DrawEnemiesGround();
        DrawEnemiesAir();
        EXPECT_FALSE(HeadlessDrawCalls().empty());
        for (const HeadlessDrawCall& call : HeadlessDrawCalls()) EXPECT_NE(call.tile, -1) << call.file;

        // Marked as entered so the bomb frame reaches it.
        unit.firstVisibleAge = 0;
        const int32_t hp = unit.hp;
        PlayerShip.bombTimer = 1;
        UpdateEnemies();
        PlayerShip.bombTimer = 0;
        // Units with a negative half-width, or with 60000 hp or more, are left out of this check.
        if (unit.halfWidth >= 0 && unit.hp < 60000) {
            EXPECT_LT(unit.hp, hp) << "a bomb hurts every unit in the field";
        }
        unit.hp = 0;
        UpdateEnemies();
        // Companions left without their master go too; the unit's own explosion is where it died.
        int32_t explosions = 0;
        for (const EffectSlot& e : EffectPool) {
            // Only an active effect at the unit's truncated point counts.
            explosions += e.active == 1 && e.x == static_cast<int32_t>(unit.x) && e.y == static_cast<int32_t>(unit.y);
        }
        EXPECT_EQ(explosions, 1);
        EXPECT_TRUE(unit.active == 0 || unit.type != type) << "dead, or continued as its wreck";
    }
}

// Types 1 to 27 and 28 to 54 each fill one screenshot, in rows of five units 40 apart with rows 42
// apart. ArkSoldier, MalfunctionNeutral and Dogaku are skipped because their companions take the
// following slots, which would break the match between slot n and the n-th unit spawned.
TEST_F(EnemiesTest, TheWholeCatalogueOnScreen) {
    ViewX = 16;
    UpdateEnemies();
    for (int32_t page = 0; page < 2; ++page) {
        ResetEnemies();
        int32_t n = 0;
        for (int32_t type = 1 + 27 * page; type <= 27 + 27 * page; ++type) {
            if (EnemyTypeStats[type].exists != 1 || type == ArkSoldier || type == MalfunctionNeutral ||
                type == Dogaku) {
                continue;
            }
            SpawnEnemy(type, 1, 0, 40 + (n % 5) * 40, 30 + (n / 5) * 42);
            EnemyPool[n].age = 100;
            ++n;
        }
        // Every third unit is hurt below 30 % and caught in its red frames.
        for (int32_t slot = 0; slot < n; slot += 3) {
            // One hp and age 90 put the unit below 30 percent, and the check below expects at
            // least one draw with green 0.
            EnemyPool[slot].hp = 1;
            EnemyPool[slot].age = 90;
        }
        ScreenClear();
        HeadlessClearRecords();
        DrawEnemiesGround();
        DrawEnemiesAir();
        int32_t red = 0;
        for (const HeadlessDrawCall& call : HeadlessDrawCalls()) red += call.green == 0 ? 1 : 0;
        EXPECT_GT(red, 0);
        HarnessScreenshot("enemies_" + std::to_string(page + 1));
    }
}

}  // namespace
