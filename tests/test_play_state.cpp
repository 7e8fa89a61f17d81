// The one record list of play state: every field a frame of play can change moves the state hash,
// and the stage start's reset brings every one of them back.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "core/shared_state.h"
#include "engine/background.h"
#include "engine/bosses.h"
#include "engine/effects.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "engine/pause_menu.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "engine/stage_clock.h"
#include "stages/boss_warning.h"
#include "stages/play_state.h"
#include "stages/talk_window.h"
#include "tests/harness/harness.h"

namespace {

// Pairs a readable label with a change to one piece of play state. The label is streamed into each
// failing expectation, so a failure names the field that the hash missed or that the reset left
// changed.
struct FieldCase {
    const char* name;
    std::function<void()> change;
};

// One field of each record, the script's branch and the item flag among them.
const FieldCase FieldCases[] = {
    {"ScriptBranch", [] { ScriptBranch = 1; }},
    {"ExtendItemTaken", [] { ExtendItemTaken = 1; }},
    {"ConditionBroken", [] { ConditionBroken = 1; }},
    {"StageClock.stopped", [] { StageClock.stopped = 1; }},
    {"PlayerShip.laserSoundCycle", [] { PlayerShip.laserSoundCycle = 5; }},
    {"ViewX", [] { ViewX = 17; }},
    {"ReplayCursor", [] { ReplayCursor = 3; }},
    {"Score", [] { Score = 10; }},
    {"ExtendThresholds.secondGiven", [] { ExtendThresholds.secondGiven = 1; }},
    {"PowerUpItem.kind", [] { PowerUpItem.kind = ItemBomb; }},
    {"BulletPool[255].state", [] { BulletPool[BulletSlotCount - 1].state = BulletLive; }},
    {"BulletCancel", [] { BulletCancel = 1; }},
    {"EnemyPool[0].active", [] { EnemyPool[0].active = 1; }},
    {"EnemyPlayerY", [] { EnemyPlayerY = 7; }},
    {"BossParts[1].active", [] { BossParts[BossPartCount - 1].active = 1; }},
    {"BossActive", [] { BossActive = 1; }},
    {"EffectPool[0].active", [] { EffectPool[0].active = 1; }},
    {"ScrollPhaseY", [] { ScrollPhaseY = 0.5; }},
    {"BackgroundOverlay", [] { BackgroundOverlay = 1; }},
    {"PauseMenu.blink", [] { PauseMenu.blink = 3; }},
    {"MessageWindow.blink", [] { MessageWindow.blink = 2; }},
    {"NoiseOverlay", [] { NoiseOverlay = 2; }},
    {"BossWarning.alpha", [] { BossWarning.alpha = 8; }},
};

class PlayStateTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // CurrentStage is set before the reset because the reset copies it into EnemyStageNumber,
        // as the stage 12 test shows. Every test then begins from the state of a stage 1 start.
        CurrentStage = 1;
        ResetPlayState();
    }
};

TEST_F(PlayStateTest, EveryRecordMovesTheHashAndTheResetBringsItBack) {
    // The hash right after SetUp's reset is the baseline that each case must leave and then return
    // to exactly.
    const uint64_t start = GameStateHash();
    for (const FieldCase& c : FieldCases) {
        c.change();
        EXPECT_NE(GameStateHash(), start) << c.name;
        // Resetting inside the loop keeps the cases apart. Without it, one field left changed
        // would make every later EXPECT_NE pass for the wrong reason and every later EXPECT_EQ
        // fail under another field's name.
        ResetPlayState();
        EXPECT_EQ(GameStateHash(), start) << c.name;
    }
}

// Writing the positions of enemy 3, bullet 7 and the item leaves the hash alone, since none of
// them has been set active since the reset. Giving the item a kind then moves the hash, so here
// only the item's kind, not its position, decides whether the hash changes.
TEST_F(PlayStateTest, WhatAFreeSlotHoldsIsNotPartOfTheGame) {
    const uint64_t start = GameStateHash();
    EnemyPool[3].x = 99.0;
    BulletPool[7].vy = 1.5;
    PowerUpItem.x = 40.0;
    EXPECT_EQ(GameStateHash(), start);
    PowerUpItem.kind = ItemExtend;
    EXPECT_NE(GameStateHash(), start);
}

TEST_F(PlayStateTest, OnlyTheShipsTypeAndStockCarryOverAndTheEnemiesLearnTheStage) {
    PlayerShip.type = ShipTypeB;
    PlayerShip.lives = 4;
    PlayerShip.bombs = 6;
    PlayerShip.deathTimer = 20;
    PlayerShip.x = 5.0;
    // This is set after SetUp's reset, so the check on EnemyStageNumber proves that the reset
    // reads the current stage instead of keeping the stage 1 value.
    CurrentStage = 12;
    ResetPlayState();
    EXPECT_EQ(PlayerShip.type, ShipTypeB);
    EXPECT_EQ(PlayerShip.lives, 4);
    EXPECT_EQ(PlayerShip.bombs, 6);
    // The reset keeps type, lives and bombs, but it clears the death timer, moves the ship away
    // from x 5.0 and hands control back.
    EXPECT_EQ(PlayerShip.deathTimer, 0);
    EXPECT_NE(PlayerShip.x, 5.0);
    EXPECT_EQ(PlayerShip.control, 1);
    EXPECT_EQ(EnemyStageNumber, 12);
    EXPECT_EQ(ViewX, 16);
}

}  // namespace
