// Streamer, Imperial Order and Alsea Focal: three aircraft of the later stages with guns of their
// own. The Streamer fires splitting shots and gapped rings from a point ahead of it; the Imperial
// Order hops in place and fires curving or homing columns from its side guns; the Alsea Focal
// fires rings whose bullets all pass through one point ahead of it.
#include "behaviours/behaviours.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "engine/enemy_bullets.h"

namespace {

// ---- Streamer ----------------------------------------------------------------------------------

constexpr int32_t StreamerHeldHp = 125;
constexpr int32_t StreamerLeavesAt = 220;

// Ages 30, 36, 42 and 48 brake it to a stop.
struct SpeedAt {
    int32_t age;
    double vy;
};
constexpr SpeedAt StreamerBrakes[4] = {{30, 3.0}, {36, 2.0}, {42, 1.0}, {48, 0.0}};

// The gapped rings: offsets -16, -14, ..., 238 numbered 0..127; the first ring fires the four arcs
// of numbers n mod 32 < 16, the second, 18 frames later, the arcs in between.
struct GappedRing {
    int32_t age;
    bool firstArcs;
};
constexpr GappedRing StreamerRings[4] = {{54, true}, {72, false}, {114, true}, {132, false}};

void MoveStreamer(EnemyRecord& unit) {
    const int32_t age = unit.age;
    if (age == 0) {
        SetVelocity(unit, 0.0, 4.0);
    }
    // Nothing short of one frame's 125 destroys it while it comes in.
    if (age <= 30) {
        unit.hp = StreamerHeldHp;
    }
    for (const SpeedAt& brake : StreamerBrakes) {
        if (age == brake.age) {
            unit.vy = brake.vy;
        }
    }
    // It drops, stops and climbs away ever faster.
    if (age == StreamerLeavesAt) {
        unit.vy = 3;
    } else if (age > StreamerLeavesAt && age % 6 == 0) {
        unit.vy -= 1;
    }
}

void FireStreamer(const EnemyRecord& unit, int32_t aim) {
    const int32_t age = unit.age;
    const FieldPoint muzzle = AlongFromExact(unit, 24, aim);
    if (unit.level == 1) {
        if (age >= 54 && age <= 159 && (age - 54) % 24 == 0) {
            SpawnBullet(muzzle.x, muzzle.y, 2.2, aim, 0, SplitTwice);
        }
        return;
    }
    if (unit.level < 2 || unit.level > 4) {
        return;
    }
    for (const GappedRing& ring : StreamerRings) {
        if (age != ring.age) {
            continue;
        }
        for (int32_t n = 0; n < 128; ++n) {
            if ((n % 32 < 16) == ring.firstArcs) {
                SpawnBullet(muzzle.x, muzzle.y, 2.2, aim - 16 + 2 * n, 14, SlowThenFast);
            }
        }
    }
}

// ---- ImperialOrder -----------------------------------------------------------------------------

constexpr int32_t OrderLeavesAt = 290;

// The hops while it holds its place, by age mod 60.
constexpr SpeedAt OrderHops[7] = {{10, -2.5}, {16, -1.0}, {22, 0.0}, {28, -2.5}, {34, -1.0}, {40, 0.0}, {48, 1.0}};

// Six volleys: set A at 70, 130 and 190, set B at 98, 158 and 218.
constexpr int32_t OrderVolleysA[3] = {70, 130, 190};
constexpr int32_t OrderVolleysB[3] = {98, 158, 218};

// The three guns of a side, outermost first, and the four rows they fire in turn.
constexpr int32_t OrderGunDx[3] = {33, 28, 22};
constexpr int32_t OrderRowDy[4] = {9, 14, 19, 24};
// Level 1: homing shots fanned out from the aim, slower toward the middle.
constexpr int32_t OrderHomingSpread[4] = {62, 52, 42, 32};
constexpr double OrderHomingSpeeds[3] = {2.2, 1.8, 1.4};
// Levels 2 to 4: curving columns, faster in the upper rows.
constexpr double OrderCurveSpeeds[4] = {3.4, 3.1, 2.8, 2.5};

void MoveImperialOrder(EnemyRecord& unit) {
    const int32_t age = unit.age;
    if (age == 0) {
        SetVelocity(unit, unit.pattern == 1 ? -3.0 : 3.0, -0.9);
    }
    if (age == 30 || age == 42) {
        SetVelocity(unit, unit.vx * 2.0 / 3.0, unit.vy * 2.0 / 3.0);
    }
    if (age == 54) {
        SetVelocity(unit, 0.0, 1.0);
    }
    if (age >= 70 && age <= 230) {
        for (const SpeedAt& hop : OrderHops) {
            if (age % 60 == hop.age) {
                unit.vy = hop.vy;
            }
        }
    }
    if (age == OrderLeavesAt) {
        unit.vy = 3;
    } else if (age > OrderLeavesAt && age % 6 == 0) {
        unit.vy -= 1;
    }
}

bool AgeIn(const int32_t (&ages)[3], int32_t age) {
    return age == ages[0] || age == ages[1] || age == ages[2];
}

void FireImperialOrder(EnemyRecord& unit) {
    const int32_t age = unit.age;
    const int32_t level = unit.level;
    const bool setA = AgeIn(OrderVolleysA, age);
    const bool setB = AgeIn(OrderVolleysB, age);
    if (level < 1 || level > 4 || (!setA && !setB)) {
        return;
    }
    const int32_t w = AimFrom(unit.x, unit.y);
    unit.work0 = w;
    // Pattern 1 takes set A on its right, pattern 2 set B; everything else fires from the left.
    const bool right = (setA && unit.pattern == 1) || (setB && unit.pattern == 2);
    const int32_t side = right ? 1 : -1;
    for (int32_t row = 0; row < 4; ++row) {
        for (int32_t gun = 0; gun < 3; ++gun) {
            const Muzzle muzzle = {side * OrderGunDx[gun], OrderRowDy[row]};
            if (level == 1) {
                FireFromMuzzle(unit, muzzle, OrderHomingSpeeds[gun], w - side * OrderHomingSpread[row], 17, Homing);
            } else {
                FireFromMuzzle(unit, muzzle, OrderCurveSpeeds[row], w - side * 32, 7,
                               right ? TurnClockwiseFast : TurnAnticlockwiseFast);
            }
        }
    }
}

// ---- AlseaFocal --------------------------------------------------------------------------------

constexpr int32_t FocalRingRadius = 30;
// The aim freezes while the level-3 and level-4 volleys close in on one focal point.
constexpr int32_t FocalAimFrozenFrom = 57;
constexpr int32_t FocalAimFrozenTo = 126;

// A focal volley: the focal point D units along the aim, and the ring's directions first + step n
// for n = 0..count - 1, each bullet reaching the focal point after `divisor` frames.
struct FocalVolley {
    int32_t distance;
    int32_t first;
    int32_t step;
    int32_t count;
    int32_t graphic;
    int32_t divisor;
};
constexpr FocalVolley FocalHalfRing1 = {56, 64, 16, 9, 6, 36};
constexpr FocalVolley FocalHalfRing2 = {48, 64, 16, 9, 6, 34};
constexpr FocalVolley FocalFront2 = {96, 196, 32, 5, 9, 40};
constexpr FocalVolley FocalFront3 = {80, 197, 21, 7, 9, 36};
constexpr FocalVolley FocalFront4 = {72, 196, 16, 9, 9, 32};
// Levels 3 and 4 close in on the focal point fixed at 56, every 10 frames, each volley faster.
constexpr int32_t FocalFixedAt = 56;
constexpr int32_t FocalFixedDistance = 32;
constexpr int32_t FocalFixedLast = 125;

void MoveAlseaFocal(EnemyRecord& unit) {
    const int32_t age = unit.age;
    const double side = unit.pattern == 1 ? 1.0 : -1.0;
    if (age == 0) {
        unit.x += 142 * side;
        unit.y += 34;
        unit.work1 = 0;
        unit.work2 = 0;
    }
    // It swings in from the side, rising, and brakes.
    if (age <= 35) {
        const int32_t t = static_cast<int32_t>(1.77 * age);
        unit.vy = -1.5 * EnemySin[ReduceAngle(t)];
        unit.vx = -side * 6 * EnemyCos[ReduceAngle(t)];
        unit.work0 = 0;
    }
    if (age == 36) {
        SetVelocity(unit, 0.0, 0.0);
    }
    if (age >= 150) {
        SetVelocity(unit, -side * 1.73, 1.0);
    }
}

void SetFocalPoint(EnemyRecord& unit, int32_t distance) {
    const FieldPoint focus = AlongFromExact(unit, distance, unit.work0);
    unit.work1 = focus.x;
    unit.work2 = focus.y;
}

void FireFocalVolley(EnemyRecord& unit, const FocalVolley& volley) {
    SetFocalPoint(unit, volley.distance);
    for (int32_t n = 0; n < volley.count; ++n) {
        const FieldPoint s = AlongFromExact(unit, FocalRingRadius, unit.work0 + volley.first + volley.step * n);
        SpawnBulletVelocity(s.x, s.y, volley.graphic, Straight, static_cast<double>(unit.work1 - s.x) / volley.divisor,
                            static_cast<double>(unit.work2 - s.y) / volley.divisor);
    }
}

// A half ring to the focal point fixed at 56, at b / 48 of the gap a frame.
void FireToFixedFocus(const EnemyRecord& unit) {
    const double b = 1.5 + 0.02 * (unit.age - FocalFixedAt);
    for (int32_t i = 0; i < 9; ++i) {
        const FieldPoint s = AlongFromExact(unit, FocalRingRadius, unit.work0 + 64 + 16 * i);
        SpawnBulletVelocity(s.x, s.y, 6, Straight, (unit.work1 - s.x) * b / 48, (unit.work2 - s.y) * b / 48);
    }
}

void FireAlseaFocal(EnemyRecord& unit) {
    const int32_t age = unit.age;
    const int32_t level = unit.level;
    if (level == 1 && age == 48) {
        FireFocalVolley(unit, FocalHalfRing1);
    }
    if (level == 2) {
        if (age == 48 || age == 96) {
            FireFocalVolley(unit, FocalHalfRing2);
        }
        if (age > 149 && age % 42 == 0) {
            FireFocalVolley(unit, FocalFront2);
        }
    }
    if (level == 3 || level == 4) {
        if (age == FocalFixedAt) {
            SetFocalPoint(unit, FocalFixedDistance);
        }
        if (age >= FocalFixedAt && age <= FocalFixedLast && (age - 6) % 10 == 0) {
            FireToFixedFocus(unit);
        }
    }
    if (level == 3 && age > 149 && age % 36 == 0) {
        FireFocalVolley(unit, FocalFront3);
    }
    if (level == 4) {
        if (age > 149 && age % 30 == 0) {
            FireFocalVolley(unit, FocalFront4);
        }
        // It fires already while it swings in.
        if (age == 16 || age == 32) {
            FireFocalVolley(unit, FocalFront3);
        }
    }
}

}  // namespace

void UpdateStreamer(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    MoveStreamer(unit);
    unit.work0 = AimFrom(unit.x, unit.y);
    FireStreamer(unit, unit.work0);
}

void UpdateImperialOrder(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    MoveImperialOrder(unit);
    FireImperialOrder(unit);
}

void UpdateAlseaFocal(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    MoveAlseaFocal(unit);
    // The aim follows the player except while the closing volleys need their focal point to hold;
    // it overrides the 0 the entry swing writes.
    if (unit.age < FocalAimFrozenFrom || unit.age > FocalAimFrozenTo) {
        unit.work0 = AimFrom(unit.x, unit.y);
    }
    FireAlseaFocal(unit);
}
