// A fixture for enemy behaviour tests: empty pools, the player pinned to one point, and frames
// stepped through the enemy update and the bullet update while every bullet the enemies fire is
// recorded with the frame it was fired in.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/bosses.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "engine/player_ship.h"
#include "tests/enemy_engine_fixture.h"

struct FiredShot {
    int32_t frame;  // the fixture's frame: the age a unit spawned before the first step saw
    int32_t x, y;   // start point in whole units
    double speed;   // as given to SpawnBullet (unset for velocity-started bullets)
    int32_t angle;  // reduced into 0..255
    int32_t graphic;
    int32_t modifier;
    double vx, vy;
};

// A unit of one kind flown at every level: the levels whose block fires (bit k for level k),
// where it starts, where the player stays and for how long it is watched.
struct UnitCase {
    const char* name;
    int32_t type;
    int32_t pattern;
    int32_t x, y;
    double playerX, playerY;
    int32_t frames;
    uint32_t firingLevels;
};
constexpr uint32_t LevelsOneToFour = 0b11110;
constexpr uint32_t EveryLevel = 0b11111;
constexpr uint32_t NoLevel = 0;

class BehaviourTest : public EnemyEngineTest {
protected:
    void SetUp() override {
        EnemyEngineTest::SetUp();
        PinPlayer(120, 220);
    }

    // The player stays here whatever happens; the enemies see it in whole units.
    void PinPlayer(double x, double y) {
        pinX = x;
        pinY = y;
        PlaceShip(x, y);
    }

    // Spawns one unit and returns its slot (the first slot that was free).
    static int32_t Spawn(int32_t type, int32_t level, int32_t pattern, int32_t x, int32_t y) {
        int32_t slot = 0;
        while (slot < EnemySlotCount && EnemyPool[slot].active == 1) ++slot;
        SpawnEnemy(type, level, pattern, x, y);
        return slot;
    }

    static EnemyRecord& Unit(int32_t slot) { return EnemyPool[slot]; }

    // The slots of the live units of a type, in slot order.
    static std::vector<int32_t> SlotsOf(int32_t type) {
        std::vector<int32_t> found;
        for (int32_t slot = 0; slot < EnemySlotCount; ++slot) {
            if (EnemyPool[slot].active == 1 && EnemyPool[slot].type == type) found.push_back(slot);
        }
        return found;
    }

    // Empty pools and no record, for the next unit of a table.
    void ClearField() {
        ResetEnemies();
        FreeAllBullets();
        shots.clear();
        frame = 0;
    }

    // One frame in the game's order: the enemies with the player on its pin, the boss, then the
    // bullets. The bullets fired in the frame are recorded and, unless keepBullets is set, taken
    // off the field at once so that the pool never fills.
    void Step(int32_t frames = 1) {
        for (int32_t i = 0; i < frames; ++i) {
            PlaceShip(pinX, pinY);
            UpdateEnemies();
            UpdateBoss();
            for (int32_t slot = 0; slot < BulletSlotCount; ++slot) {
                const BulletSlot& bullet = BulletPool[slot];
                if (bullet.state != BulletLive || bullet.age != 0) continue;
                shots.push_back(FiredShot{frame, static_cast<int32_t>(bullet.x),
                                          static_cast<int32_t>(bullet.y), bullet.speed,
                                          bullet.angle, bullet.graphic, bullet.modifier,
                                          bullet.vx, bullet.vy});
                if (!keepBullets) SetBulletState(slot, BulletFree);
            }
            UpdateBullets();
            ++frame;
        }
    }

    // Steps until the frame counter reaches `target` (the next step runs frame `target`).
    void StepTo(int32_t target) {
        while (frame < target) Step();
    }

    std::vector<FiredShot> ShotsAt(int32_t at) const {
        std::vector<FiredShot> found;
        for (const FiredShot& shot : shots) {
            if (shot.frame == at) found.push_back(shot);
        }
        return found;
    }

    int32_t CountAt(int32_t at) const { return static_cast<int32_t>(ShotsAt(at).size()); }

    // The distinct frames in which anything was fired, in order.
    std::vector<int32_t> FiringFrames() const {
        std::set<int32_t> frames;
        for (const FiredShot& shot : shots) frames.insert(shot.frame);
        return std::vector<int32_t>(frames.begin(), frames.end());
    }

    // Shots of one graphic only (to tell one gun from another on the same unit).
    std::vector<FiredShot> ShotsOfGraphic(int32_t graphic) const {
        std::vector<FiredShot> found;
        for (const FiredShot& shot : shots) {
            if (shot.graphic == graphic) found.push_back(shot);
        }
        return found;
    }

    static std::vector<int32_t> Angles(const std::vector<FiredShot>& list) {
        std::vector<int32_t> angles;
        for (const FiredShot& shot : list) angles.push_back(shot.angle);
        return angles;
    }

    static int32_t Reduced(int32_t angle) { return ReduceAngle(angle); }

    // The angle from an exact point to the pinned player, as every behaviour aims.
    int32_t AimAt(double fromX, double fromY) const {
        return AngleFromVector(static_cast<int32_t>(pinX) - fromX,
                               static_cast<int32_t>(pinY) - fromY);
    }

    // Flies the case at levels 0 to 4 and checks that exactly the levels of its mask fire.
    void ExpectFiringLevels(const UnitCase& unit);

    std::vector<FiredShot> shots;
    int32_t frame = 0;
    bool keepBullets = false;
    double pinX = 120;
    double pinY = 220;
};

inline void BehaviourTest::ExpectFiringLevels(const UnitCase& unit) {
    for (int32_t level = 0; level <= 4; ++level) {
        ClearField();
        PinPlayer(unit.playerX, unit.playerY);
        Spawn(unit.type, level, unit.pattern, unit.x, unit.y);
        Step(unit.frames);
        const bool fires = (unit.firingLevels >> level & 1) != 0;
        if (fires) {
            EXPECT_FALSE(shots.empty()) << unit.name << " level " << level << " fired nothing";
        } else {
            EXPECT_TRUE(shots.empty()) << unit.name << " level " << level << " fired "
                                       << shots.size() << " bullets";
        }
    }
}
