// Simulation-program enemies: the training simulator's own plant-like targets that open and
// close and fill the field with rings and sprays. FluffSeed, GrownSeed, FlowerSeed and
// ScatterBomb (whose rings come at its death).
#include "behaviours/behaviours.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "engine/enemy_bullets.h"
#include "platform/random.h"

namespace {

bool InAnyWindow(int32_t age, const int32_t (*windows)[2], int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (age >= windows[i][0] && age <= windows[i][1]) {
            return true;
        }
    }
    return false;
}

// ---- FluffSeed -------------------------------------------------------------------------------

// Entry velocity by pattern: 0 from above, 1 from the right, 2 from the left.
constexpr double FluffEntry[3][2] = {{0.0, 3.0}, {-3.0, 0.0}, {3.0, 0.0}};
constexpr int32_t FluffOpenings[3][2] = {{40, 57}, {106, 123}, {172, 189}};
constexpr int32_t FluffClosings[3][2] = {{88, 105}, {154, 171}, {210, 227}};
constexpr int32_t FluffVolleyAges[3] = {40, 106, 172};

// Fans (first, last) in steps of 4, by level group (1..3, 4), volley, and the player's side at
// age 106 (work1: 0 right of the seed, 1 below or left).
struct FanRange {
    int32_t first;
    int32_t last;
};
constexpr FanRange FluffFans[2][3][2] = {
    {{{48, 80}, {48, 80}}, {{0, 32}, {88, 120}}, {{88, 120}, {0, 32}}},
    {{{40, 88}, {40, 88}}, {{0, 48}, {80, 144}}, {{80, 144}, {0, 64}}},
};

// Bullets set on a circle of radius 16 around the seed, flying slanted off the circle.
void FireSwirl(const EnemyRecord& unit, int32_t firstPosition, int32_t positionStep,
               int32_t count, int32_t slant) {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t p = firstPosition + positionStep * i;
        const FieldPoint start = Along(WholePosition(unit), 16, p);
        SpawnBullet(start.x, start.y, 1.2, p + slant, 10, Straight);
    }
}

void FireFluffSeed(const EnemyRecord& unit, int32_t volley) {
    const int32_t level = unit.level;
    if (level == 3) {
        FireSwirl(unit, 0, 16, 16, 24);
        FireSwirl(unit, 8, 16, 16, -24);
    } else if (level == 4) {
        FireSwirl(unit, 0, 8, 32, 12);
        FireSwirl(unit, 0, 8, 32, -8);
    }
    const FanRange& fan = FluffFans[level == 4 ? 1 : 0][volley][unit.work1 == 1 ? 1 : 0];
    const double speed = level <= 2 ? 1.8 : 2.0;
    FireFan(WholeX(unit), WholeY(unit), (fan.last - fan.first) / 4 + 1, fan.first, 4, speed, 0,
            Straight);
}

// ---- GrownSeed -------------------------------------------------------------------------------

constexpr int32_t GrownSpinning[3][2] = {{50, 113}, {178, 251}, {340, 403}};
constexpr int32_t GrownClosing[3][2] = {{114, 133}, {252, 271}, {404, 423}};
constexpr int32_t GrownOpening[2][2] = {{158, 177}, {320, 339}};

void MoveGrownSeed(EnemyRecord& unit) {
    const int32_t age = unit.age;
    if (age == 0) {
        SetVelocity(unit, 0.0, 3.0);
        unit.work0 = 8;
    }
    if (age >= 30 && age <= 49) {
        unit.work0 += 1;
        unit.vy = 0.0;
    }
    if (InAnyWindow(age, GrownSpinning, 3)) {
        unit.work0 = unit.work0 < 8 ? (age + 1) % 8 : 0;
    } else if (InAnyWindow(age, GrownClosing, 3)) {
        if (unit.work0 < 8) {
            unit.work0 = 28;
        }
        unit.work0 -= 1;
    } else if (InAnyWindow(age, GrownOpening, 2)) {
        unit.work0 += 1;
        unit.vx = 0.0;
    }
    if (age == 134) {
        unit.vx = EnemyPlayerX < 121 ? -3.0 : 3.0;
    } else if (age == 272) {
        unit.vx = unit.x < 120 ? 3.0 : -3.0;
    } else if (age == 424) {
        unit.vy = -3.0;
    }
    // Open petals make a wide, flat target; closed ones a tall, narrow one.
    if (unit.work0 > 7) {
        unit.halfHeight = 16;
        unit.halfWidth = unit.work0 + 16;
    } else {
        unit.halfHeight = 30;
    }
}

// The random spray: r spreads the shot over half a turn about the kept aim, c its speed.
void FireGrownSpray(const EnemyRecord& unit, double baseSpeed, int32_t modifier) {
    const int32_t r = RandomUpTo(128);
    const int32_t c = RandomUpTo(10);
    SpawnBullet(WholeX(unit), WholeY(unit), baseSpeed + c / 10.0, unit.work1 + r - 64, 13,
                modifier);
}

void FireGrownSeed(EnemyRecord& unit) {
    const int32_t age = unit.age;
    const int32_t level = unit.level;
    const bool volley = age == 50 || age == 178 || age == 340;
    const int32_t x = WholeX(unit);
    const int32_t y = WholeY(unit);
    if (level == 1 && volley) {
        if (unit.pattern == 0) {
            FireRing(x, y, 32, 0, 1.7, 10, Straight);
        } else {
            unit.work1 = AimFrom(unit.x, unit.y);
            const bool middle = age == 178;
            FireFan(x, y, 32, unit.work1 + (middle ? 4 : 0), 8, 1.7, middle ? 3 : 2, Straight);
        }
    } else if (level == 2 || level == 3) {
        if (volley) {
            unit.work1 = AimFrom(unit.x, unit.y);
        }
        // Seeded from where the player is, so a replay sprays the same pattern.
        if (age == 50) {
            RandomSeed(EnemyPlayerY * 100 + EnemyPlayerX);
        }
        if (InAnyWindow(age, GrownSpinning, 3)) {
            if (level == 2) {
                FireGrownSpray(unit, 1.0, Straight);
            } else {
                FireGrownSpray(unit, 4.0, Brake);
                FireGrownSpray(unit, 4.0, Brake);
            }
        }
    } else if (level == 4 && volley) {
        FireFan(x, y, 32, unit.work1, 8, 1.7, 2, Straight);
        FireFan(x, y, 32, unit.work1 + 4, 8, 0.1, 3, AccelerateSteps);
    }
}

// ---- FlowerSeed ------------------------------------------------------------------------------

struct FlowerRings {
    int32_t keepOut;  // fires only while the player is more than this away on some axis
    int32_t lastRing;  // the rings at ages 90, 114, 150, 174 up to this one
};
constexpr FlowerRings FlowerRingsByLevel[5] = {{0, -1}, {64, 0}, {56, 3}, {40, 3}, {40, 3}};
constexpr int32_t FlowerRingAges[4] = {90, 114, 150, 174};

constexpr VolleyShot FlowerVolley[7] = {
    {2.2, 0, 7}, {2.25, 10, 7}, {2.25, -10, 7}, {2.66, 4, 7}, {2.66, -4, 7}, {1.76, 6, 7},
    {1.76, -6, 7},
};

void FireFlowerSeed(EnemyRecord& unit) {
    if (unit.level < 1 || unit.level > 4) {
        return;
    }
    const FlowerRings& rings = FlowerRingsByLevel[unit.level];
    if (PlayerNearInclusive(unit, rings.keepOut)) {
        return;
    }
    const int32_t x = WholeX(unit);
    const int32_t y = WholeY(unit);
    for (int32_t r = 0; r <= rings.lastRing; ++r) {
        if (unit.age != FlowerRingAges[r]) {
            continue;
        }
        if (r % 2 == 0) {
            FireRing(x, y, 64, 0, 1.5, 9, Straight);
        } else {
            FireRing(x, y, 64, 2, 1.9, 8, Straight);
        }
    }
    if (unit.level == 4 && unit.age > 89 && unit.age % 30 == 0) {
        unit.work0 = AimFrom(unit.x, unit.y);
        FireVolley(unit, {0, 0}, unit.work0, FlowerVolley, 7);
    }
}

}  // namespace

void UpdateFluffSeed(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    const int32_t age = unit.age;
    const int32_t pattern = unit.pattern;
    const bool listed = pattern >= 0 && pattern <= 2;
    if (age == 0) {
        if (listed) {
            SetVelocity(unit, FluffEntry[pattern][0], FluffEntry[pattern][1]);
        }
        unit.work0 = 0;
    }
    if (age == 40) {
        SetVelocity(unit, 0.0, 0.0);
    }
    if (age <= 40) {
        unit.hp = 120;
        unit.rasTimer = 250;
    }
    if (InAnyWindow(age, FluffOpenings, 3)) {
        unit.work0 += 1;
        unit.halfWidth += 1;
    } else if (InAnyWindow(age, FluffClosings, 3)) {
        unit.work0 -= 1;
        unit.halfWidth -= 1;
    }
    // It leaves the way it came.
    if (age == 228 && listed) {
        SetVelocity(unit, -FluffEntry[pattern][0], -FluffEntry[pattern][1]);
    }
    if (age == 106) {
        const int32_t aim = AimFrom(unit.x, unit.y);
        unit.work1 = aim >= 64 && aim <= 191 ? 1 : 0;
    }
    if (unit.level < 1 || unit.level > 4) {
        return;
    }
    for (int32_t volley = 0; volley < 3; ++volley) {
        if (age == FluffVolleyAges[volley]) {
            FireFluffSeed(unit, volley);
        }
    }
}

void UpdateGrownSeed(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    MoveGrownSeed(unit);
    FireGrownSeed(unit);
}

void UpdateFlowerSeed(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (unit.age == 0) {
        SetVelocity(unit, 0.0, 0.0);
    }
    // It blooms out of the ground: no target until it has opened.
    if (unit.age < 60) {
        MakeUnhittable(unit);
        unit.rasTimer = 210;
    } else if (unit.age == 60) {
        unit.halfWidth = 17;
        unit.halfHeight = 16;
    }
    FireFlowerSeed(unit);
}

void UpdateScatterBomb(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    const int32_t age = unit.age;
    if (age == 0) {
        SetVelocity(unit, 0.0, 3.0);
        unit.work0 = 0;
    } else if (age == 40) {
        unit.halfWidth = 12;
        SetVelocity(unit, 0.0, 0.5);
    } else if (age >= 41) {
        // It sways as it drifts down; patterns 1 and 2 lean left and right.
        double sway = 0.5 * EnemySin[(2 * age - 30) % 256];
        if (unit.pattern == 1) {
            sway += -0.3;
        } else if (unit.pattern == 2) {
            sway += 0.3;
        }
        unit.vx = sway;
    }
}
