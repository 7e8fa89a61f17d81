// Large aircraft: the LongLongAngela patrol plane, the FermOrca with its two engine pods, and the
// crippled FermOrca that a shot-down one turns into, which keeps fighting.
#include "behaviours/behaviours.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "engine/enemy_bullets.h"
#include "engine/player_ship.h"

namespace {

// ---- LongLongAngela ----------------------------------------------------------------------------

constexpr int32_t AngelaLeavesAt = 660;

constexpr Muzzle AngelaWingGuns[2] = {{-88, -8}, {88, -8}};
constexpr Muzzle AngelaStairGuns[2] = {{-53, 4}, {53, 4}};
constexpr Muzzle AngelaNoseGuns[2] = {{-16, -32}, {16, -32}};

// A wing burst every 15 frames of a minute-long cycle: e = age mod 60 from `first` to first + 6,
// on the ages of the burst's parity (so four shots of four). Shot i of the left gun flies at
// e + leftTurn * 64i + leftBase, of the right gun at 64i - e + rightBase; both slow down from 1.6
// by 0.03 a frame of the burst.
struct WingBurst {
    int32_t first;
    int32_t leftTurn;
    int32_t leftBase;
    int32_t rightBase;
};
constexpr WingBurst AngelaWingBursts[4] = {
    {0, 1, 0, 0},
    {15, -1, -31, 31},
    {30, 1, 2, 62},
    {45, -1, -93, 93},
};

// The stair fans, shot k from each gun: left angle 64 + 8k, right angle 64 - 8k.
constexpr double AngelaStairSpeeds[9] = {1.4, 1.6, 1.8, 2.0, 2.2, 2.4, 2.6, 2.8, 3.0};
constexpr int32_t AngelaStairGraphics[9] = {4, 4, 4, 2, 2, 2, 0, 0, 0};
// Level 4 fills the stairs from the other gun.
struct StairExtra {
    double speed;
    int32_t rightAngle;  // from the right gun; the left gun mirrors it about 64
    int32_t graphic;
};
constexpr StairExtra AngelaStairExtras[4] = {{1.6, 72, 4}, {1.8, 80, 4}, {2.0, 88, 2}, {2.2, 96, 2}};

// The rings turn 14 steps every 30 frames, the two guns in opposite senses.
constexpr int32_t AngelaRingTurns[3] = {0, 14, 28};

void MoveLongLongAngela(EnemyRecord& unit) {
    const int32_t age = unit.age;
    const int32_t pattern = unit.pattern;
    if (age == 0) {
        if (pattern == 0) {
            SetVelocity(unit, 0.0, 1.0);
        } else if (pattern == 1) {
            SetVelocity(unit, -1.3, 0.0);
        } else if (pattern == 2) {
            SetVelocity(unit, 1.3, 0.0);
        }
    }
    if (pattern == 0 && age >= 72 && age <= 88) {
        unit.vy -= 0.05;
    }
    if (age >= 80 && age <= 120) {
        if (pattern == 1) {
            unit.vx += 0.025;
        } else if (pattern == 2) {
            unit.vx -= 0.025;
        }
    }
    // It dips, then climbs away ever faster.
    if (age == AngelaLeavesAt) {
        unit.vy = 2;
    } else if (age > AngelaLeavesAt) {
        unit.vy -= 0.2;
    }
}

void FireAngelaWings(const EnemyRecord& unit) {
    const int32_t e = unit.age % 60;
    for (const WingBurst& burst : AngelaWingBursts) {
        if (e < burst.first || e > burst.first + 6 || (e - burst.first) % 2 != 0) {
            continue;
        }
        const double speed = 1.6 - 0.03 * (e - burst.first);
        for (int32_t i = 0; i < 4; ++i) {
            FireFromMuzzle(unit, AngelaWingGuns[0], speed, e + burst.leftTurn * 64 * i + burst.leftBase, 3);
        }
        for (int32_t i = 0; i < 4; ++i) {
            FireFromMuzzle(unit, AngelaWingGuns[1], speed, 64 * i - e + burst.rightBase, 3);
        }
    }
}

void FireAngelaStairs(const EnemyRecord& unit) {
    for (int32_t k = 0; k < 9; ++k) {
        FireFromMuzzle(unit, AngelaStairGuns[0], AngelaStairSpeeds[k], 64 + 8 * k, AngelaStairGraphics[k]);
    }
    for (int32_t k = 0; k < 9; ++k) {
        FireFromMuzzle(unit, AngelaStairGuns[1], AngelaStairSpeeds[k], 64 - 8 * k, AngelaStairGraphics[k]);
    }
    if (unit.level != 4) {
        return;
    }
    for (const StairExtra& extra : AngelaStairExtras) {
        FireFromMuzzle(unit, AngelaStairGuns[1], extra.speed, extra.rightAngle, extra.graphic);
    }
    for (const StairExtra& extra : AngelaStairExtras) {
        FireFromMuzzle(unit, AngelaStairGuns[0], extra.speed, 128 - extra.rightAngle, extra.graphic);
    }
}

void FireAngelaRings(const EnemyRecord& unit) {
    const int32_t h = unit.work0;
    for (int32_t k = 0; k < 6; ++k) {
        for (const double speed : {2.2, 2.1}) {
            FireFromMuzzle(unit, AngelaNoseGuns[0], speed, 21 - h + 43 * k, 14);
        }
        for (const double speed : {2.2, 2.1}) {
            FireFromMuzzle(unit, AngelaNoseGuns[1], speed, 21 + h + 43 * k, 14);
        }
    }
}

// ---- FermOrca and its crippled form --------------------------------------------------------------

// The engine pods: extra boxes of 16 x 16 either side, a little above the centre.
constexpr Muzzle OrcaPods[2] = {{-36, -4}, {36, -4}};
constexpr int32_t OrcaPodHalfSize = 16;
constexpr int32_t OrcaPodLaserValue = 3300;
constexpr int32_t OrcaParksAt = 72;
constexpr int32_t OrcaLeavesAt = 480;
constexpr Muzzle OrcaWingGuns[2] = {{-47, -6}, {47, -6}};
constexpr Muzzle CrippledFanGuns[2] = {{-8, -6}, {8, -6}};
// The crippled plane holds still, its hp and RAS timer kept at what it started with (so nothing
// short of one frame's 600 destroys it), for this long.
constexpr int32_t CrippledHoldEnd = 72;

void DamageOrcaPods(EnemyRecord& unit) {
    DamageSideBoxes(unit, OrcaPods, OrcaPodHalfSize, OrcaPodHalfSize, OrcaPodLaserValue);
}

// The aim from just above the centre, where the pod pairs are fired from.
int32_t OrcaAim(const EnemyRecord& unit) {
    return AimFrom(unit.x, unit.y - 16);
}

// Two shots side by side across the line of fire, r units either side of the point 16 above the
// centre.
void FirePodPair(const EnemyRecord& unit, int32_t aim, int32_t r, double speed, int32_t graphic) {
    const FieldPoint above = {WholeX(unit), WholeY(unit) - 16};
    for (const int32_t side : {64, 192}) {
        const FieldPoint start = Along(above, r, aim + side);
        SpawnBullet(start.x, start.y, speed, aim, graphic, Straight);
    }
}

// One step of the aimed pod stream: a level-1 and level-3 stream of single pairs, a faster level-4
// stream of double pairs.
struct OrcaStream {
    int32_t cycle;
    int32_t lastBeat;
    double speed;
    bool doublePair;
};
constexpr OrcaStream OrcaStreamSlow = {108, 60, 3.0, false};
constexpr OrcaStream OrcaStreamFast = {96, 54, 3.2, true};

void FireOrcaStream(EnemyRecord& unit, const OrcaStream& stream) {
    const int32_t c = (unit.age - OrcaParksAt) % stream.cycle;
    if (c == 0) {
        unit.work0 = OrcaAim(unit);
    }
    if (c > stream.lastBeat || unit.age % 4 != 0) {
        return;
    }
    FirePodPair(unit, unit.work0, 8, stream.speed, 1);
    if (stream.doublePair) {
        FirePodPair(unit, unit.work0, 19, stream.speed, 3);
    }
}

// The wing spirals: each gun fires `arms` shots at turns of the spiral a third or a quarter apart,
// the right gun mirroring the left about 176.
void FireOrcaSpirals(const EnemyRecord& unit, int32_t turn, const int32_t* armOffsets, int32_t arms,
                     double speed, int32_t graphic) {
    for (int32_t i = 0; i < arms; ++i) {
        FireFromMuzzle(unit, OrcaWingGuns[0], speed, ReduceAngle(turn + armOffsets[i]) + 32, graphic);
    }
    for (int32_t i = 0; i < arms; ++i) {
        FireFromMuzzle(unit, OrcaWingGuns[1], speed, 352 - (ReduceAngle(turn + armOffsets[i]) + 32), graphic);
    }
}
constexpr int32_t OrcaThreeArms[3] = {0, 85, 170};
// 196, not 192: the fourth arm sits a little off the square.
constexpr int32_t OrcaFourArms[4] = {0, 64, 128, 196};

void MoveFermOrca(EnemyRecord& unit) {
    const int32_t age = unit.age;
    // It sweeps in from a side, starting 180 units beyond the point the script gave.
    const double side = unit.pattern == 1 ? 1.0 : -1.0;
    if (age == 0) {
        unit.x += 180 * side;
        unit.y += 20;
        SetVelocity(unit, -3 * side, -1.0 / 3.0);
    }
    if (age == 48 || age == 60) {
        unit.vx += side;
        unit.vy += 1.0 / 9.0;
    }
    if (age == OrcaParksAt) {
        SetVelocity(unit, 0.0, 0.0);
    }
    if (age == OrcaLeavesAt) {
        SetVelocity(unit, 0.0, -2.0);
    }
}

void FireFermOrca(EnemyRecord& unit) {
    const int32_t level = unit.level;
    if (unit.age < OrcaParksAt) {
        return;
    }
    if (level == 1 || level == 3) {
        FireOrcaStream(unit, OrcaStreamSlow);
    } else if (level == 4) {
        FireOrcaStream(unit, OrcaStreamFast);
    }
    if ((level == 2 || level == 3) && unit.age % 8 == 0) {
        FireOrcaSpirals(unit, unit.age, OrcaThreeArms, 3, 1.4, 0);
    } else if (level == 4 && unit.age % 3 == 0) {
        FireOrcaSpirals(unit, 2 * unit.age, OrcaFourArms, 4, 1.6, 2);
    }
}

// The crippled plane's fans: eight shots from each gun, 16 apart, in pairs.
void FireCrippledFans(const EnemyRecord& unit, int32_t leftFirst, int32_t rightFirst) {
    for (int32_t k = 0; k < 8; ++k) {
        FireFromMuzzle(unit, CrippledFanGuns[0], 1.7, leftFirst + 16 * k, 16);
        FireFromMuzzle(unit, CrippledFanGuns[1], 1.7, rightFirst - 16 * k, 16);
    }
}

void FireCrippledOrca(EnemyRecord& unit) {
    const int32_t level = unit.level;
    if (unit.age < CrippledHoldEnd || unit.age % 4 != 0) {
        return;
    }
    const int32_t s = unit.age - CrippledHoldEnd;
    const bool slowStream = (level == 1 || level == 3) && s % 80 <= 36;
    const bool fastStream = level == 4 && s % 72 <= 36;
    if (slowStream || fastStream) {
        unit.work0 = OrcaAim(unit);
        FirePodPair(unit, unit.work0, 8, slowStream ? 3.0 : 3.2, 0);
        if (fastStream) {
            FirePodPair(unit, unit.work0, 19, 3.2, 2);
        }
    }
    const int32_t f = s % 60;
    if ((level == 2 || level == 3) && f <= 29) {
        FireCrippledFans(unit, 72, 56);
    } else if (level == 4 && f > 0 && f < 26) {
        FireCrippledFans(unit, 72, 56);
    } else if (level == 4 && f >= 31 && f <= 55) {
        FireCrippledFans(unit, 64, 64);
    }
}

}  // namespace

void UpdateLongLongAngela(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    MoveLongLongAngela(unit);
    // Its clock is its age: it opens fire at once, seen or not, until it turns to leave.
    if (unit.age >= AngelaLeavesAt || unit.level < 1 || unit.level > 4) {
        return;
    }
    FireAngelaWings(unit);
    if (unit.level >= 2 && unit.age % 30 == 0) {
        FireAngelaStairs(unit);
    }
    if (unit.level >= 3) {
        const int32_t phase = unit.age % 90;
        if (phase % 30 == 0) {
            unit.work0 = AngelaRingTurns[phase / 30];
            FireAngelaRings(unit);
        }
    }
}

void UpdateFermOrca(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    MoveFermOrca(unit);
    DamageOrcaPods(unit);
    FireFermOrca(unit);
}

void UpdateFermOrcaSecondForm(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    const int32_t age = unit.age;
    if (age == 0) {
        unit.work1 = 0;
    }
    if (age <= CrippledHoldEnd) {
        unit.rasTimer = FermOrcaSecondFormWorth.rasTimer;
        unit.hp = FermOrcaSecondFormWorth.hp;
        SetVelocity(unit, 0.0, 0.0);
        // A bomb dropped during the hold is paid for all at once when the hold ends.
        if (PlayerShip.bombTimer >= 1) {
            unit.work1 += 3;
        }
    }
    if (age == CrippledHoldEnd + 1) {
        unit.hp -= unit.work1;
    }
    if (age > 399) {
        unit.vy -= 0.1;
    }
    DamageOrcaPods(unit);
    FireCrippledOrca(unit);
}
