// Fixed turrets and batteries: guns that stand still on the ground and travel only with its
// scroll. SinglePointer and its wreck, DoublePointer, QuadPointer, SideGiraffe, the Station
// fortress, LaserArtillery and GatlingLaser.
#include "behaviours/behaviours.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "engine/enemy_bullets.h"

namespace {

// ---- SinglePointer ---------------------------------------------------------------------------

constexpr Muzzle SinglePointerMuzzles[8] = {
    {8, -4}, {6, 1}, {0, 3}, {-6, 1}, {-8, -4}, {-6, -9}, {0, -12}, {6, -9},
};

struct SinglePointerVolley {
    int32_t yLimit;
    int32_t reaimPeriod;
    int32_t shotPeriod;  // shots at the kept aim; 0: one shot at each re-aim instead
    double speed;
};
constexpr SinglePointerVolley SinglePointerVolleys[5] = {
    {0, 0, 0, 0.0}, {180, 48, 0, 1.7}, {180, 90, 24, 2.0}, {220, 48, 12, 2.4}, {220, 48, 6, 2.4},
};

Muzzle SinglePointerBarrel(const EnemyRecord& unit) {
    return SinglePointerMuzzles[static_cast<int32_t>(unit.auxB)];
}

// The barrel turns on (x, y - 3) in eighths of a turn; returns the aim from its new muzzle.
int32_t TurnSinglePointer(EnemyRecord& unit) {
    unit.work0 = AimFrom(unit.x, unit.y - 3);
    unit.auxB = EighthOfAngle(unit.work0);
    return AimFrom(unit, SinglePointerBarrel(unit));
}

// ---- DoublePointer ---------------------------------------------------------------------------

// One bullet of a burst: from barrel A (0) or B (1), optionally nudged 5 units along barrel
// A (0) or B (1) (-1: from the tip itself), at the aim + offset.
struct BarrelShot {
    int32_t barrel;
    int32_t nudge;
    int32_t offset;
};
struct DoublePointerVolley {
    int32_t period;
    double speed;
    int32_t count;
    BarrelShot shots[6];
};
constexpr DoublePointerVolley DoublePointerVolleys[5] = {
    {0, 0.0, 0, {}},
    {120, 2.2, 2, {{0, -1, 0}, {1, -1, 0}}},
    {105, 2.4, 6, {{0, -1, 0}, {0, 0, 0}, {0, 1, 0}, {1, -1, 0}, {1, 0, 0}, {1, 1, 0}}},
    {90, 2.7, 6, {{0, -1, 0}, {0, 0, 0}, {0, 1, 6}, {1, -1, 0}, {1, 1, 0}, {1, 0, -6}}},
    {75, 3.0, 6, {{0, -1, 0}, {0, 0, -6}, {0, 1, 6}, {1, -1, 0}, {1, 1, 6}, {1, 0, -6}}},
};

// The two barrels stand 64 apart around the aim from (x, y - 2).
void AimDoublePointer(EnemyRecord& unit) {
    unit.work0 = AimFrom(unit.x, unit.y - 2);
    unit.work1 = ReduceAngle(unit.work0 - 32);
}

void FireDoublePointerBurst(const EnemyRecord& unit, const DoublePointerVolley& volley) {
    const int32_t barrels[2] = {unit.work1, unit.work0 + 32};
    FieldPoint centre = WholePosition(unit);
    centre.y -= 2;
    for (int32_t i = 0; i < volley.count; ++i) {
        const BarrelShot& shot = volley.shots[i];
        FieldPoint start = Along(centre, 30, barrels[shot.barrel]);
        if (shot.nudge >= 0) {
            start = Along(start, 5, barrels[shot.nudge]);
        }
        SpawnBullet(start.x, start.y, volley.speed, unit.work0 + shot.offset, 16, Straight);
    }
}

// ---- QuadPointer -----------------------------------------------------------------------------

// A volley from both arm tips: at each tip one bullet from the tip and one 16 units higher.
void FireQuadVolley(const FieldPoint tips[2], int32_t angle) {
    for (int32_t t = 0; t < 2; ++t) {
        SpawnBullet(tips[t].x, tips[t].y, 2.0, angle, 6, Straight);
        SpawnBullet(tips[t].x, tips[t].y - 16, 2.0, angle, 6, Straight);
    }
}

// ---- SideGiraffe -----------------------------------------------------------------------------

// Its rows of fire, each at fixed ages: sweeps (every third frame, stepping 8 per three shots)
// and crossings (every other frame, turning 2 a frame).
struct GiraffeRow {
    int32_t minLevel;
    int32_t first;
    int32_t last;
    bool crossing;
    // Sweeps: L at 8f + leftBase, R at rightBase - 8f, f = (age - first) div 9.
    // Crossings: the right-hand unit fires R at 2 age - base then L at base + 256 - 2 age;
    // the other fires L at base - 2 age then R at 2 age - base.
    int32_t base[2];   // [0] other patterns, [1] pattern 1 (for sweeps: leftBase)
    int32_t rightBase[2];
};
constexpr GiraffeRow GiraffeRows[5] = {
    {1, 24, 87, false, {16, 112}, {16, 112}},
    {1, 270, 309, false, {0, 128}, {0, 128}},
    {2, 154, 214, true, {398, 270}, {0, 0}},
    {3, 42, 105, false, {16, 112}, {16, 112}},
    {4, 172, 232, true, {434, 306}, {0, 0}},
};
constexpr Muzzle GiraffeLeftGun = {-8, 1};
constexpr Muzzle GiraffeRightGun = {8, 1};

void FireGiraffeRow(const EnemyRecord& unit, const GiraffeRow& row) {
    const int32_t age = unit.age;
    const int32_t side = unit.pattern == 1 ? 1 : 0;
    if (!row.crossing) {
        if (age % 3 != 0) {
            return;
        }
        const int32_t f = (age - row.first) / 9;
        FireFromMuzzle(unit, GiraffeLeftGun, 2.0, 8 * f + row.base[side], 2);
        FireFromMuzzle(unit, GiraffeRightGun, 2.0, row.rightBase[side] - 8 * f, 2);
        return;
    }
    if (age % 2 != 0) {
        return;
    }
    const int32_t base = row.base[side];
    if (side == 1) {
        FireFromMuzzle(unit, GiraffeRightGun, 1.5, 2 * age - base, 2);
        FireFromMuzzle(unit, GiraffeLeftGun, 1.5, base + 256 - 2 * age, 2);
    } else {
        FireFromMuzzle(unit, GiraffeLeftGun, 1.5, base - 2 * age, 2);
        FireFromMuzzle(unit, GiraffeRightGun, 1.5, 2 * age - base, 2);
    }
}

// ---- Station ---------------------------------------------------------------------------------

// pos(j, k): 30 units out along arm j from the ring's centre (16 above the unit), then 13 along
// k. Each arm's tip is pos(k, k); every ordered pair of different arms gives one more point.
FieldPoint StationPoint(const EnemyRecord& unit, int32_t j, int32_t k) {
    const FieldPoint armEnd = Along(WholePosition(unit), 30, j);
    const FieldPoint point = Along(armEnd, 13, k);
    return {point.x, point.y - 16};
}

// The tips (shooting along their arms), then the six pair points, each along its second arm,
// turned by `turn`.
void FireStation(const EnemyRecord& unit, bool tips, bool pairs, int32_t turn, double tipSpeed,
                 double pairSpeed, int32_t tipGraphic, int32_t pairGraphic) {
    const int32_t w = unit.work0;
    const int32_t arms[3] = {w, w + 85, w + 170};
    if (tips) {
        for (const int32_t k : arms) {
            const FieldPoint p = StationPoint(unit, k, k);
            SpawnBullet(p.x, p.y, tipSpeed, k + turn, tipGraphic, Straight);
        }
    }
    if (pairs) {
        for (const int32_t j : arms) {
            for (const int32_t k : arms) {
                if (j != k) {
                    const FieldPoint p = StationPoint(unit, j, k);
                    SpawnBullet(p.x, p.y, pairSpeed, k + turn, pairGraphic, Straight);
                }
            }
        }
    }
}

}  // namespace

void UpdateSinglePointer(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (unit.age == 0) {
        SetVelocity(unit, 0.0, 0.0);
        unit.work0 = AimFrom(unit.x, unit.y - 3);
        unit.auxB = EighthOfAngle(unit.work0);
    }
    // The wreck only keeps its last barrel direction.
    if (PlayerNearInclusive(unit, 64) || unit.type != SinglePointer) {
        return;
    }
    if (unit.level < 1 || unit.level > 4 || unit.firstVisibleAge == -1) {
        return;
    }
    const SinglePointerVolley& volley = SinglePointerVolleys[unit.level];
    if (unit.y >= volley.yLimit) {
        return;
    }
    const int32_t c = unit.age - unit.firstVisibleAge;
    if (c % volley.reaimPeriod == 0) {
        const int32_t aim = TurnSinglePointer(unit);
        if (volley.shotPeriod == 0) {
            FireFromMuzzle(unit, SinglePointerBarrel(unit), volley.speed, aim, 8);
        } else {
            unit.work1 = aim;
        }
    }
    if (volley.shotPeriod != 0 && c % volley.shotPeriod == 0) {
        FireFromMuzzle(unit, SinglePointerBarrel(unit), volley.speed, unit.work1, 8);
    }
}

void UpdateDoublePointer(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (unit.firstVisibleAge == -1) {
        SetVelocity(unit, 0.0, 0.0);
        AimDoublePointer(unit);
        return;
    }
    if (unit.y >= 180 || unit.level < 1 || unit.level > 4) {
        return;
    }
    const DoublePointerVolley& volley = DoublePointerVolleys[unit.level];
    const int32_t c = unit.age - unit.firstVisibleAge;
    const int32_t phase = c % volley.period;
    // The barrels hold still through the six bursts and follow the player between them.
    if (phase == 0 || phase > 30) {
        AimDoublePointer(unit);
    }
    if (phase <= 30 && phase % 6 == 0 && !PlayerNearInclusive(unit, 64)) {
        FireDoublePointerBurst(unit, volley);
    }
}

void UpdateQuadPointer(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (unit.age == 0) {
        SetVelocity(unit, 0.0, 0.0);
    }
    const int32_t aim = AimFrom(unit.x, unit.y);
    unit.work0 = aim;
    unit.work1 = ReduceAngle(aim - 48);
    if (unit.firstVisibleAge == -1 || unit.y >= 180 || PlayerNearInclusive(unit, 64)) {
        return;
    }
    const FieldPoint tips[2] = {Along(WholePosition(unit), 30, unit.work1),
                                Along(WholePosition(unit), 30, aim + 48)};
    const int32_t c = unit.age - unit.firstVisibleAge;
    if ((unit.level == 1 && c % 50 == 0) || (unit.level == 2 && c % 30 == 0)) {
        FireQuadVolley(tips, aim);
    }
    if (unit.level == 3 || unit.level == 4) {
        // A four-beat cycle on age alone: at the aim, from gun A, at the aim, from gun B.
        const int32_t beatLength = unit.level == 3 ? 20 : 15;
        const int32_t phase = unit.age % (4 * beatLength);
        if (phase % beatLength != 0) {
            return;
        }
        const int32_t beat = phase / beatLength;
        const int32_t angle = beat == 1 ? AimFrom(tips[0].x, tips[0].y)
                                        : (beat == 3 ? AimFrom(tips[1].x, tips[1].y) : aim);
        FireQuadVolley(tips, angle);
    }
}

void UpdateSideGiraffe(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (unit.age == 0) {
        SetVelocity(unit, 0.0, 0.0);
    }
    // It rises out of the ground and cannot be worn down until it stands.
    if (unit.age < 24) {
        unit.halfWidth += 2;
        unit.hp = 300;
        unit.rasTimer = 380;
    }
    for (const GiraffeRow& row : GiraffeRows) {
        if (unit.level >= row.minLevel && unit.age >= row.first && unit.age <= row.last) {
            FireGiraffeRow(unit, row);
        }
    }
}

// It fires at every level, 0 included.
void UpdateStation(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (unit.age == 0) {
        unit.work0 = 0;
        SetVelocity(unit, 0.0, 0.0);
    }
    unit.work0 = unit.pattern == 0 ? (unit.work0 + 1) % 256 : (unit.work0 + 255) % 256;
    const bool sixth = unit.age % 6 == 0;
    const bool twelfth = unit.age % 12 == 0;
    if (unit.level <= 2) {
        FireStation(unit, sixth, twelfth, 0, 2.2, 1.9, 0, 3);
    } else {
        FireStation(unit, sixth, sixth, 0, 2.4, 2.2, 0, 3);
        FireStation(unit, twelfth, twelfth, 128, 1.8, 1.8, 14, 14);
    }
}

// It fires every frame at every level, 0 included: a beam straight down that rides the ground.
void UpdateLaserArtillery(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (unit.age == 0) {
        SetVelocity(unit, 0.0, 0.0);
    }
    const Muzzle gun = {0, 24};
    if (unit.level <= 2) {
        FireFromMuzzle(unit, gun, 5.0, 64, 11, GroundLaser);
        return;
    }
    const int32_t modifier = unit.level == 4 && unit.age % 18 == 0 ? GroundLaserSplit : GroundLaser;
    for (const int32_t angle : {64, 80, 48}) {
        FireFromMuzzle(unit, gun, 5.0, angle, 11, modifier);
    }
}

// Two wave lasers half a wave apart that twist around each other; level 0 does nothing at all.
void UpdateGatlingLaser(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (unit.level < 1 || unit.level > 4) {
        return;
    }
    if (unit.age == 0) {
        SetVelocity(unit, 0.0, 0.0);
    }
    const int32_t age = unit.age;
    const bool right = unit.pattern == 0;
    const int32_t x = right ? WholeX(unit) + 24 : WholeX(unit) - 48 * unit.pattern + 24;
    const double vx = right ? 5.0 : -5.0;
    const int32_t modifier = unit.level >= 3 && age % 6 == 0 ? WaveLaserSplit : WaveLaser;
    const int32_t firstY = WholeY(unit) + static_cast<int32_t>(16 * EnemyCos[(4 * age) % 256]);
    const int32_t secondY =
        WholeY(unit) + static_cast<int32_t>(16 * EnemyCos[(4 * (age + 32)) % 256]);
    SpawnBulletVelocity(x, firstY, 11, modifier, vx, (age + 32) % 64);
    SpawnBulletVelocity(x, secondY, 11, modifier, vx, age % 64);
}
