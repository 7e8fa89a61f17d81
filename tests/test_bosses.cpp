// The boss: spawn statistics and clean records, the damage gate, bombs, death with its score,
// ending and item, and the drawing of the boss and its HP bar.
#include "tests/enemy_engine_fixture.h"

#include <vector>

#include "platform/screen.h"
#include "stages/talk_window.h"

namespace {

// RunBoss calls UpdateBoss alone the given number of times; Explosions copies the active effect
// slots in pool order, which the tests index into.
class BossesTest : public EnemyEngineTest {
protected:
    static void RunBoss(int32_t frames) {
        for (int32_t frame = 0; frame < frames; ++frame) UpdateBoss();
    }
    static std::vector<EffectSlot> Explosions() {
        std::vector<EffectSlot> started;
        for (const EffectSlot& e : EffectPool) {
            if (e.active == 1) started.push_back(e);
        }
        return started;
    }
};

TEST_F(BossesTest, SpawnWritesTheBossRowAndPlacesItsParts) {
    // SpawnBoss returns 1 here and fills the body for FatalFemine at level 3 pattern 1: 7700 HP,
    // base score 35000, RAS full 600 and timer 2200.
    EXPECT_EQ(SpawnBoss(FatalFemine, 3, 1), 1);
    EXPECT_EQ(BossActive, 1);
    EXPECT_EQ(BossBody.active, 1);
    EXPECT_EQ(BossBody.type, FatalFemine);
    EXPECT_EQ(BossBody.level, 3);
    EXPECT_EQ(BossBody.pattern, 1);
    EXPECT_EQ(BossBody.x, 326.0);
    EXPECT_EQ(BossBody.y, 150.0);
    EXPECT_EQ(BossBody.halfWidth, 48);
    EXPECT_EQ(BossBody.isGround, 1);
    EXPECT_EQ(BossBody.hp, 7700);
    EXPECT_EQ(BossBody.maxHp, 7700);
    EXPECT_EQ(BossBody.baseScore, 35000);
    EXPECT_EQ(BossBody.rasFull, 600);
    EXPECT_EQ(BossBody.rasTimer, 2200);
    EXPECT_EQ(BossBody.firstVisibleAge, -1);
    // Both parts sit 24 below the body, at x 326 - 64 and 326 + 64.
    for (int32_t p = 0; p < BossPartCount; ++p) {
        EXPECT_EQ(BossParts[p].active, 1);
        EXPECT_EQ(BossParts[p].type, FatalFemine);
        EXPECT_EQ(BossParts[p].halfHeight, 40);
        EXPECT_EQ(BossParts[p].isGround, 1);
        EXPECT_EQ(BossParts[p].y, 174.0);
    }
    EXPECT_EQ(BossParts[0].x, 262.0);
    EXPECT_EQ(BossParts[1].x, 390.0);

    // Respawning as TyrantZero leaves both parts inactive.
    SpawnBoss(TyrantZero, 0, 0);
    EXPECT_EQ(BossBody.halfWidth, -16) << "no box until the behaviour gives one";
    EXPECT_EQ(BossParts[0].active, 0);
    EXPECT_EQ(BossParts[1].active, 0);
}

TEST_F(BossesTest, SpawnLeavesNothingOfAnEarlierBossInTheRecords) {
    SpawnBoss(ProtoBeat, 2, 0);
    // Every record is dirtied after one boss, so the next spawn must reset them all.
    for (EnemyRecord* record : {&BossBody, &BossParts[0], &BossParts[1]}) {
        record->hp = 50;
        record->rasTimer = 7;
        record->isGround = 1;
        record->work0 = 5;
        record->damage = 9;
        record->auxA = 3.5;
        record->maxHp = 99;
    }
    SpawnBoss(Surprise, 1, 0);
    for (const EnemyRecord& part : BossParts) {
        EXPECT_EQ(part.active, 0);
        EXPECT_EQ(part.type, Surprise);
        EXPECT_EQ(part.level, 1);
        EXPECT_EQ(part.hp, 0);
        EXPECT_EQ(part.rasTimer, 0);
        EXPECT_EQ(part.isGround, 0);
        EXPECT_EQ(part.work0, 0);
        EXPECT_EQ(part.damage, 0);
        EXPECT_EQ(part.auxA, 0.0);
        EXPECT_EQ(part.maxHp, 0);
        EXPECT_EQ(part.halfWidth, -16);
        EXPECT_EQ(part.firstVisibleAge, -1);
        EXPECT_EQ(part.x, -32.0);
    }
    EXPECT_EQ(BossBody.damage, 0);
    EXPECT_EQ(BossBody.work0, 0);
    EXPECT_EQ(BossBody.auxA, 0.0);
    EXPECT_EQ(BossBody.isGround, 0);
}

// The gate is forced shut after one update; for three frames two shots hit the body while the ship
// sits 30 below with the laser on.
TEST_F(BossesTest, BeforeTheGateOpensShotsAreSpentTheLaserStopsAndTheAuraPaysTwenty) {
    SpawnBoss(Surprise, 1, 0);
    UpdateBoss();
    BossBody.firstVisibleAge = -1;
    PlayerShip.laserSegments = 5;
    PlayerShip.laserStop = -1;
    for (int32_t frame = 0; frame < 3; ++frame) {
        PlaceShip(BossBody.x, BossBody.y + 30);
        PutShot(0, BossBody.x, BossBody.y);
        PutShot(1, BossBody.x, BossBody.y);
        UpdateBoss();
    }
    // 4800 is Surprise's level 1 HP untouched; Score 60 is 20 a frame from the aura, every shot is
    // spent and the laser stop is set.
    EXPECT_EQ(BossBody.hp, 4800);
    EXPECT_EQ(Score, 60);
    EXPECT_EQ(ActiveShots(), 0);
    EXPECT_NE(PlayerShip.laserStop, -1);

    // With the gate open the same setup now hurts.
    BossBody.firstVisibleAge = 0;
    PlaceShip(BossBody.x, BossBody.y + 30);
    PutShot(0, BossBody.x, BossBody.y);
    UpdateBoss();
    EXPECT_EQ(BossBody.hp, 4800 - 8 - 2) << "laser and aura 8, one shot 2";
}

TEST_F(BossesTest, ABombCostsThreeHpAFrameOnceForTheWholeBossAndMarksFatalFemine) {
    SpawnBoss(FatalFemine, 1, 0);
    // 150 updates open the gate and leave both parts up; a bomb timer of 2 then covers two frames
    // at 3 HP each for body and parts together.
    RunBoss(150);
    ASSERT_NE(BossBody.firstVisibleAge, -1);
    ASSERT_EQ(BossParts[0].active + BossParts[1].active, 2);
    const int32_t hp = BossBody.hp;
    PlayerShip.bombTimer = 2;
    RunBoss(2);
    EXPECT_EQ(BossBody.hp, hp - 6);
    EXPECT_EQ(BossParts[1].work0, 2) << "marked by the first bombed frame, noticed in the second";
    EXPECT_EQ(MessageWindow.message, 215);
}

TEST_F(BossesTest, ABombDoesNothingToABossThatIsNotOpen) {
    SpawnBoss(Surprise, 1, 0);
    UpdateBoss();
    BossBody.firstVisibleAge = -1;
    PlayerShip.bombTimer = 5;
    // With the gate shut a five-frame bomb over three updates leaves HP at 4800.
    RunBoss(3);
    EXPECT_EQ(BossBody.hp, 4800);
}

TEST_F(BossesTest, FatalFemineLeavesAnExtendOnlyWhenItWasNeverBombed) {
    for (const bool bombed : {false, true}) {
        SCOPED_TRACE(bombed);
        // Each pass resets the item and effects and spawns variant 1; the bombed pass keeps the
        // bomb on for one update only.
        PowerUpItem.kind = ItemNone;
        InitEffects();
        SpawnBoss(FatalFemine, 1, 1);
        RunBoss(150);
        if (bombed) {
            PlayerShip.bombTimer = 1;
            UpdateBoss();
            PlayerShip.bombTimer = 0;
        }
        BossBody.hp = 0;
        UpdateBoss();
        EXPECT_EQ(BossActive, 0);
        EXPECT_EQ(PowerUpItem.kind, bombed ? ItemNone : ItemExtend);
        if (!bombed) {
            EXPECT_EQ(PowerUpItem.x, static_cast<int32_t>(BossBody.x));
            EXPECT_EQ(PowerUpItem.vx, -1.0);
        }
        // Three effects: kind 11 first, then kind 10 at part 0's x, then one at part 1's x.
        const std::vector<EffectSlot> explosions = Explosions();
        ASSERT_EQ(explosions.size(), 3u);
        EXPECT_EQ(explosions[0].kind, 11);
        EXPECT_EQ(explosions[1].kind, 10);
        EXPECT_EQ(explosions[1].x, static_cast<int32_t>(BossParts[0].x));
        EXPECT_EQ(explosions[2].x, static_cast<int32_t>(BossParts[1].x));
        EXPECT_EQ(MessageWindow.message, 322);
    }
}

TEST_F(BossesTest, ABossScoresByItsRasTimerCountedFromItsSpawn) {
    struct Case {
        int32_t update;
        int32_t score, percent;
    };
    // A kill at update 1020 pays 10000 with its explosion at 100 percent; 300 updates later it
    // pays 5000 at 50.
    for (const Case c : {Case{1020, 10000, 100}, Case{1320, 5000, 50}}) {
        SCOPED_TRACE(c.update);
        Score = 0;
        InitEffects();
        InitBullets();
        SpawnBoss(Surprise, 0, 0);
        // c.update - 1 updates, so the killing one is number c.update since the spawn.
        RunBoss(c.update - 1);
        BossBody.hp = 0;
        UpdateBoss();
        EXPECT_EQ(BossActive, 0);
        EXPECT_EQ(ScriptBossAlive, 0);
        EXPECT_EQ(Score, c.score);
        const std::vector<EffectSlot> explosions = Explosions();
        ASSERT_EQ(explosions.size(), 1u);
        EXPECT_EQ(explosions[0].kind, 14);
        EXPECT_EQ(explosions[0].percent, c.percent);
        EXPECT_EQ(MessageWindow.message, 251);
        // Flag 56 of the dictionary session is set by the kill.
        EXPECT_EQ(DictionarySessionFlags[56], 1);
    }
}

TEST_F(BossesTest, OctroopersExplodesAtItsKiteAndSpeaksOnlyInItsVariant) {
    for (const int32_t variant : {0, 1}) {
        SCOPED_TRACE(variant);
        InitEffects();
        MessageWindow.message = 0;
        SpawnBoss(Octroopers, 1, variant);
        RunBoss(200);
        // Part 0 is pinned at (60, 50) with no velocity so its final explosion can be checked at
        // that point.
        BossParts[0].x = 60;
        BossParts[0].y = 50;
        BossParts[0].vx = 0;
        BossParts[0].vy = 0;
        BossBody.hp = 0;
        UpdateBoss();
        ASSERT_EQ(BossActive, 0);
        const std::vector<EffectSlot> explosions = Explosions();
        ASSERT_GE(explosions.size(), 1u);
        const EffectSlot& last = explosions.back();
        EXPECT_EQ(last.kind, 9);
        EXPECT_EQ(last.x, static_cast<int32_t>(BossParts[0].x));
        EXPECT_EQ(last.y, static_cast<int32_t>(BossParts[0].y));
        // MessageWindow is zeroed each pass; only variant 1 posts 279.
        EXPECT_EQ(MessageWindow.message, variant == 1 ? 279 : 0);
    }
}

TEST_F(BossesTest, AReplayScoresTheBossWithoutOpeningTheDictionary) {
    DemoPlayback = 1;
    SpawnBoss(Surprise, 0, 0);
    RunBoss(100);
    BossBody.hp = 0;
    UpdateBoss();
    EXPECT_GT(Score, 0);
    EXPECT_EQ(DictionarySessionFlags[56], 0);
    // DemoPlayback goes back to 0 for the tests after this one.
    DemoPlayback = 0;
}

TEST_F(BossesTest, TheHpBarFillsTheFieldAtFullHpAndSlidesLeftAsItDrops) {
    DrawBossHpBar();
    EXPECT_TRUE(HeadlessDrawCalls().empty()) << "no boss, no bar";
    SpawnBoss(Surprise, 0, 0);
    struct Case {
        int32_t hp, firstFilling;
    };
    // HP to first filling x: full 4800 gives 16, half gives -192 and 1 gives -398.
    for (const Case c : {Case{4800, 16}, Case{2400, -192}, Case{1, -398}}) {
        SCOPED_TRACE(c.hp);
        BossBody.hp = c.hp;
        HeadlessClearRecords();
        DrawBossHpBar();
        const std::vector<HeadlessDrawCall>& calls = HeadlessDrawCalls();
        // 39 calls: 13 pieces from x 16 to 400, 32 apart; 13 filling pieces of BossHpPictures[3]
        // spanning 384; 13 more from BossHpPictures[0] to BossHpPictures[2] at 400.
        ASSERT_EQ(calls.size(), 13u + 13u + 13u);
        EXPECT_EQ(calls[0].x, 16);
        EXPECT_EQ(calls[12].x, 400);
        EXPECT_EQ(calls[13].handle, BossHpPictures[3]);
        EXPECT_EQ(calls[13].x, c.firstFilling);
        EXPECT_EQ(calls[25].x, c.firstFilling + 384);
        EXPECT_EQ(calls[26].handle, BossHpPictures[0]);
        EXPECT_EQ(calls[38].handle, BossHpPictures[2]);
        EXPECT_EQ(calls[38].x, 400);
        EXPECT_EQ(calls[0].y, 8);
    }
}

TEST_F(BossesTest, TheBossFlashesRedBelowTenPercent) {
    UpdateEnemies();
    SpawnBoss(Reileta, 0, 0);
    struct Case {
        int32_t hp, age;
        bool red;
    };
    // 14400 hp: 1439 is 9 %, 2880 is 20 %.
    for (const Case c : {Case{1439, 60, true}, Case{1439, 66, false}, Case{2880, 60, false}}) {
        BossBody.hp = c.hp;
        BossBody.age = c.age;
        HeadlessClearRecords();
        DrawBoss();
        ASSERT_FALSE(HeadlessDrawCalls().empty());
        // Green 0 marks the red tint: at 9 % it shows at age 60 but not at 66, and at 20 % it does
        // not show at age 60.
        EXPECT_EQ(HeadlessDrawCalls()[0].green, c.red ? 0 : 255) << c.hp << " at " << c.age;
    }
    // With BossActive 0 DrawBoss draws nothing.
    BossActive = 0;
    HeadlessClearRecords();
    DrawBoss();
    EXPECT_TRUE(HeadlessDrawCalls().empty());
}

TEST_F(BossesTest, ASecondBossReplacesOnlyItsOwnPictures) {
    SpawnBoss(TyrantZero, 0, 0);
    const int32_t tyrant = BossPictures[TyrantZero][0][0];
    // Octroopers loads its own file with two pictures and leaves TyrantZero's first handle as it
    // was.
    SpawnBoss(Octroopers, 0, 0);
    EXPECT_EQ(BossPictures[TyrantZero][0][0], tyrant);
    const std::vector<HeadlessImageLoad>& loads = HeadlessImageLoads();
    ASSERT_FALSE(loads.empty());
    EXPECT_NE(loads.back().file.find("octrooper2.png"), std::string::npos);
    EXPECT_EQ(loads.back().count, 2);
}

TEST_F(BossesTest, EveryBossIsDrawnAndDiesWithItsEnding) {
    ViewX = 16;
    // Ending effect kind by boss number, read from FirstBossNumber to LastBossNumber.
    constexpr int32_t EndingKind[LastBossNumber + 1] = {0, 0, 7, 9, 11, 13, 14, 15, 16, 17};
    for (int32_t boss = FirstBossNumber; boss <= LastBossNumber; ++boss) {
        SCOPED_TRACE(boss);
        ResetEnemies();
        InitEffects();
        InitBullets();
        Score = 0;
        PlaceShip(120, 230);
        // Each boss at level 1 variant 1 with the ship at (120, 230), 200 updates in, one enemies
        // update, then every draw layer.
        SpawnBoss(boss, 1, 1);
        RunBoss(200);
        UpdateEnemies();
        ASSERT_EQ(BossActive, 1);
        ScreenClear();
        HeadlessClearRecords();
        DrawEnemiesGround();
        DrawBoss();
        DrawEnemiesAir();
        DrawBossHpBar();
        // More than 39 calls, the HP bar's own count, so the boss drew more than its bar.
        EXPECT_GT(HeadlessDrawCalls().size(), 13u * 3);
        for (const HeadlessDrawCall& call : HeadlessDrawCalls()) EXPECT_FALSE(call.file.empty()) << "a picture that was loaded";
        HarnessScreenshot("boss_" + std::to_string(boss));
        // Through any phases that are left, until it goes down.
        for (int32_t frame = 0; frame < 4000 && BossActive == 1; ++frame) {
            // HP is forced to 0 on each update, for up to 4000, so bosses with later phases pass
            // through them to their death.
            BossBody.hp = 0;
            UpdateBoss();
        }
        EXPECT_EQ(BossActive, 0);
        bool ending = false;
        for (const EffectSlot& e : EffectPool) ending = ending || (e.active == 1 && e.kind == EndingKind[boss]);
        EXPECT_TRUE(ending);
        // The death with its ending pays some score.
        EXPECT_GT(Score, 0);
    }
}

}  // namespace
