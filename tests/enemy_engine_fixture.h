// A fresh enemy engine for each test: headless platform, sounds, pictures, empty pools, the ship
// at its start point with its laser off and no shots, and a score that gives no extends.
#pragma once
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "core/save_record.h"
#include "core/shared_state.h"
#include "core/sound_table.h"
#include "engine/background.h"
#include "engine/bosses.h"
#include "engine/effects.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/headless.h"
#include "stages/play_state.h"
#include "stages/stage_dispatcher.h"
#include "tests/harness/harness.h"

class EnemyEngineTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        LoadSounds();
        CurrentStage = 1;
        DemoPlayback = 0;
        ResetPlayState();
        PlayerShip.invincible = 0;
        ExtendThresholds = {INT_MAX, 0, INT_MAX, 0};
        for (int32_t& flag : DictionarySessionFlags) flag = 0;
        InitEnemies();
        InitEffects();
        InitBullets();
        HeadlessClearRecords();
    }

    static void PlaceShip(double x, double y) {
        PlayerShip.x = x;
        PlayerShip.y = y;
    }

    static int32_t CountBullets(int32_t state) {
        int32_t n = 0;
        for (const BulletSlot& b : BulletPool) n += b.state == state ? 1 : 0;
        return n;
    }

    static int32_t CountSounds(const std::string& file) {
        int32_t n = 0;
        for (const HeadlessSoundCall& call : HeadlessSoundCalls()) {
            n += call.file.find(file) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // A live shot sitting on a point, which the next hit test there consumes.
    static void PutShot(int32_t slot, double x, double y) {
        ShotPool[slot] = ShotSlot{1, ShotInner, x, y, 0, 0};
    }

    static int32_t ActiveShots() {
        int32_t n = 0;
        for (const ShotSlot& shot : ShotPool) n += shot.active == 1 ? 1 : 0;
        return n;
    }
};
