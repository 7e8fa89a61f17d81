// A fixture for boss tests: one boss spawned on an empty field with the player pinned to one
// point, frames stepped through the enemy update, the boss update and the bullet update, and
// every bullet fired recorded with the boss's phase and age of the frame that fired it.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "behaviours/boss_common.h"
#include "engine/bosses.h"
#include "stages/talk_window.h"
#include "tests/harness/behaviour_fixture.h"

// A bullet fired in a frame in which the boss ran `phase` at `age` (the age its behaviour saw
// last in that frame).
struct BossShot {
    int32_t phase;
    int32_t age;
    FiredShot shot;
};

class BossTest : public BehaviourTest {
protected:
    void StartBoss(int32_t boss, int32_t level, int32_t variant) {
        ClearField();
        bossShots.clear();
        messages.clear();
        InitEffects();
        MessageWindow.message = 0;
        SpawnBoss(boss, level, variant);
        ScriptBossAlive = 1;
    }

    // One frame of play as the in-game frame runs it: enemies, then the boss, then the bullets.
    void Frame() {
        PlaceShip(pinX, pinY);
        MessageWindow.message = 0;
        UpdateEnemies();
        UpdateBoss();
        const int32_t phase = CurrentPhase();
        const int32_t age = BossBody.age - (BossActive == 1 ? 1 : 0);
        if (MessageWindow.message != 0) messages.push_back({phase, age, MessageWindow.message});
        for (int32_t slot = 0; slot < BulletSlotCount; ++slot) {
            const BulletSlot& bullet = BulletPool[slot];
            if (bullet.state != BulletLive || bullet.age != 0) continue;
            const FiredShot shot{frame, static_cast<int32_t>(bullet.x),
                                 static_cast<int32_t>(bullet.y), bullet.speed, bullet.angle,
                                 bullet.graphic, bullet.modifier, bullet.vx, bullet.vy};
            bossShots.push_back({phase, age, shot});
            if (!keepBullets) SetBulletState(slot, BulletFree);
        }
        UpdateBullets();
        ++frame;
    }

    void Frames(int32_t count) {
        for (int32_t i = 0; i < count && BossActive == 1; ++i) Frame();
    }

    // Runs until the boss's behaviour is about to see `age` in `phase`.
    void RunUntil(int32_t phase, int32_t age) {
        for (int32_t guard = 0; guard < 20000 && BossActive == 1; ++guard) {
            if (CurrentPhase() == phase && BossBody.age == age) return;
            Frame();
        }
        ADD_FAILURE() << "phase " << phase << " age " << age << " never came";
    }

    std::vector<FiredShot> BossShotsAt(int32_t phase, int32_t age) const {
        std::vector<FiredShot> found;
        for (const BossShot& s : bossShots) {
            if (s.phase == phase && s.age == age) found.push_back(s.shot);
        }
        return found;
    }

    // The ages of one phase in which anything was fired, in order, from `from` to `to`.
    std::vector<int32_t> FiringAges(int32_t phase, int32_t from, int32_t to) const {
        std::vector<int32_t> ages;
        for (const BossShot& s : bossShots) {
            if (s.phase != phase || s.age < from || s.age > to) continue;
            if (ages.empty() || ages.back() != s.age) ages.push_back(s.age);
        }
        return ages;
    }

    // What one frame of a firing table fires: how many bullets, and the first one's look.
    struct Volley {
        int32_t age;
        size_t count;
        int32_t graphic;
        double speed;
    };
    void ExpectVolleys(int32_t phase, std::initializer_list<Volley> volleys) const {
        for (const Volley& volley : volleys) {
            const std::vector<FiredShot> shots = BossShotsAt(phase, volley.age);
            ASSERT_EQ(shots.size(), volley.count) << "at " << volley.age;
            if (volley.count == 0) continue;
            EXPECT_EQ(shots[0].graphic, volley.graphic) << "at " << volley.age;
            EXPECT_DOUBLE_EQ(shots[0].speed, volley.speed) << "at " << volley.age;
        }
    }

    int32_t CountEnemies(int32_t type) const {
        int32_t n = 0;
        for (const EnemyRecord& unit : EnemyPool) n += unit.active == 1 && unit.type == type ? 1 : 0;
        return n;
    }

    // A boss without phases uses work0 for something else: everything it does is phase 0.
    int32_t CurrentPhase() const { return phased ? BossBody.work0 : 0; }

    struct StartedMessage {
        int32_t phase, age, message;
        bool operator==(const StartedMessage&) const = default;
    };
    std::vector<BossShot> bossShots;
    std::vector<StartedMessage> messages;
    bool phased = true;
};
