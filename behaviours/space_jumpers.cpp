// Space-jumpers: machines that warp straight onto the battle line. The sister craft
// FunctionMale and FunctionFemale, and MalfunctionNeutral whose two parts come down first.
// While a machine materialises it cannot be hit and its hp and RAS timer are held.
#include "behaviours/behaviours.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "engine/enemy_bullets.h"

namespace {

// ---- FunctionMale and FunctionFemale ---------------------------------------------------------

void MoveFunctionCraft(EnemyRecord& unit) {
    const int32_t age = unit.age;
    if (age == 0) {
        MakeUnhittable(unit);
        SetVelocity(unit, 0.0, 0.0);
        unit.auxB = 0.0;
    }
    if (age >= 24 && age <= 31) {
        unit.auxB += 1.0;
    }
    if (age < 29) {
        unit.hp = 100;
        unit.rasTimer = 300;
    }
    if (age == 24) {
        unit.halfWidth = 38;
        unit.halfHeight = 15;
    }
    if (age > 209 && unit.vy <= 2) {
        unit.vy += 0.1;
    }
}

bool FunctionCraftFiring(const EnemyRecord& unit) {
    return unit.level >= 1 && unit.level <= 4 && unit.age >= 24 && unit.age <= 209;
}

// The outer guns aim at the point halfway between the craft and the player, so their shots
// cut across the player's path instead of meeting it.
constexpr Muzzle FunctionOuterGuns[2] = {{-37, 5}, {37, 5}};

struct MidpointBeat {
    int32_t lead;  // fires when (age + lead) mod period = 0
    double speed;
};
struct MidpointPairs {
    int32_t period;
    MidpointBeat beats[4];
};
constexpr MidpointPairs FemaleMidpointPairs[2] = {
    {60, {{24, 1.6}, {20, 2.2}, {16, 2.8}, {14, 3.4}}},  // level 3
    {72, {{24, 2.0}, {20, 2.7}, {16, 3.4}, {14, 4.1}}},  // level 4
};

void FireMidpointPair(const EnemyRecord& unit, const MidpointPairs& pairs) {
    const double midX = (unit.x + EnemyPlayerX) / 2;
    const double midY = (unit.y + EnemyPlayerY) / 2;
    for (const MidpointBeat& beat : pairs.beats) {
        if ((unit.age + beat.lead) % pairs.period != 0) {
            continue;
        }
        for (const Muzzle gun : FunctionOuterGuns) {
            const int32_t aim =
                AngleFromVector(midX - (unit.x + gun.dx), midY - (unit.y + gun.dy));
            FireFromMuzzle(unit, gun, beat.speed, aim, 15);
        }
    }
}

constexpr Muzzle FemaleGuns[2] = {{-9, 7}, {9, 7}};

void AimFemaleGuns(EnemyRecord& unit) {
    unit.work0 = AimFrom(unit, FemaleGuns[0]);
    unit.work1 = AimFrom(unit, FemaleGuns[1]);
}

// Level 4: the two six-shot fans close in by 8 a volley.
int32_t FemaleFanShift(int32_t phase) {
    switch (phase) {
        case 6: return -28;
        case 0: return -20;
        case 66: return -12;
        case 60: return -4;
        case 54: return 4;
        case 48: return 12;
        case 42: return 20;
        default: return 28;  // 24, 30 and 36
    }
}

void FireFunctionFemale(EnemyRecord& unit) {
    const int32_t a = unit.age;
    const int32_t level = unit.level;
    if (level <= 3) {
        if ((a + 36) % 60 == 0) {
            AimFemaleGuns(unit);
        }
        if ((a + 24) % 60 <= 36 && a % 12 == 0) {
            const int32_t narrow[2] = {5, -5};
            const int32_t wide[4] = {6, -6, 18, -18};
            const int32_t* offsets = level == 1 ? narrow : wide;
            const int32_t count = level == 1 ? 2 : 4;
            FireSpread(unit, FemaleGuns[0], unit.work0, offsets, count, 2.0, 3);
            FireSpread(unit, FemaleGuns[1], unit.work1, offsets, count, 2.0, 3);
        }
        if (level == 3) {
            FireMidpointPair(unit, FemaleMidpointPairs[0]);
        }
        return;
    }
    if ((a + 48) % 72 == 0) {
        AimFemaleGuns(unit);
    }
    if (a % 6 == 0 && (a + 48) % 72 <= 58) {
        const int32_t shift = FemaleFanShift(a % 72);
        FireFan(unit, FemaleGuns[0], 6, unit.work0 + shift, 8, 2.2, 3);
        FireFan(unit, FemaleGuns[1], 6, unit.work1 - shift, -8, 2.2, 3);
    }
    FireMidpointPair(unit, FemaleMidpointPairs[1]);
}

constexpr Muzzle MaleNose = {0, 5};

// Levels 1 to 3: a 60-frame cycle of four spreads at the kept aim; the first takes a new aim.
struct MaleSpread {
    int32_t lead;  // fires when (age + lead) mod 60 = 0
    int32_t count;
    int32_t offsets[6];
};
constexpr MaleSpread MaleSpreads[2][4] = {
    {
        {36, 3, {0, 9, -9}},
        {24, 3, {0, 9, -9}},
        {12, 4, {-9, -18, 9, 18}},
        {0, 2, {-18, 18}},
    },
    {
        {36, 3, {0, 11, -11}},
        {24, 5, {0, 11, 22, -11, -22}},
        {12, 6, {11, 22, 33, -11, -22, -33}},
        {0, 6, {44, 22, 33, -44, -22, -33}},
    },
};

void FireMaleSidePair(const EnemyRecord& unit, double speed) {
    for (const Muzzle gun : FunctionOuterGuns) {
        FireFromMuzzle(unit, gun, speed, unit.work1, 16);
    }
}

// Level 4: the fan swings out from the aim by g, and in the last six volleys of each cycle
// splits into two fans at the aim + g and the aim - g.
int32_t MaleFanSwing(int32_t phase, int32_t current) {
    switch (phase) {
        case 30: case 36: case 42: return 0;
        case 48: return 8;
        case 54: return 16;
        case 60: return 32;
        case 66: case 0: case 6: return 40;
        default: return current;
    }
}

void FireFunctionMale(EnemyRecord& unit) {
    const int32_t a = unit.age;
    const int32_t level = unit.level;
    if (level <= 3) {
        const MaleSpread* spreads = MaleSpreads[level == 1 ? 0 : 1];
        for (int32_t s = 0; s < 4; ++s) {
            if ((a + spreads[s].lead) % 60 != 0) {
                continue;
            }
            if (s == 0) {
                unit.work1 = AimFrom(unit, MaleNose);
            }
            FireSpread(unit, MaleNose, unit.work1, spreads[s].offsets, spreads[s].count, 2.0, 2);
        }
        const bool sideBeat = (a + 24) % 60 == 0 || (a + 20) % 60 == 0 || (a + 16) % 60 == 0 ||
                              (a + 12) % 60 == 0;
        if (level == 3 && sideBeat) {
            FireMaleSidePair(unit, 2.5);
        }
        return;
    }
    const int32_t cycle = (a + 48) % 72;
    if (cycle == 0) {
        unit.work1 = AimFrom(unit, MaleNose);
        unit.work0 = 0;
    }
    unit.work0 = MaleFanSwing(a % 72, unit.work0);
    if (a % 6 == 0 && cycle <= 58) {
        const int32_t fan[5] = {0, 8, 16, -8, -16};
        FireSpread(unit, MaleNose, unit.work1 + unit.work0, fan, 5, 2.2, 2);
        if (cycle > 23) {
            FireSpread(unit, MaleNose, unit.work1 - unit.work0, fan, 5, 2.2, 2);
        }
    }
    const bool sideBeat = (a + 12) % 36 == 0 || (a + 9) % 36 == 0 || (a + 6) % 36 == 0 ||
                          (a + 3) % 36 == 0;
    if (sideBeat) {
        FireMaleSidePair(unit, 2.8);
    }
}

// ---- MalfunctionNeutral and its parts --------------------------------------------------------

constexpr Muzzle NeutralGun = {0, 21};

// Core and parts bob together from age 61, then sink away after 419.
void BobNeutral(EnemyRecord& unit) {
    if (unit.age >= 61 && unit.age <= 419) {
        unit.vy = 0.3 * EnemyCos[(2 * unit.age - 60) % 256];
    } else if (unit.age > 419 && unit.vy <= 2) {
        unit.vy += 0.05;
    }
}

// Directions first + j for j = 0..span with j mod 32 < 16 and j mod 4 = 0: a fan broken into
// groups of four. Two bullets each, at 1.5 and 1.4.
void FireBrokenFan(const EnemyRecord& unit, int32_t first, int32_t span, int32_t graphic) {
    for (int32_t j = 0; j <= span; j += 4) {
        if (j % 32 < 16) {
            FireFromMuzzle(unit, NeutralGun, 1.5, first + j, graphic);
            FireFromMuzzle(unit, NeutralGun, 1.4, first + j, graphic);
        }
    }
}

// The core's stream: three sweeps of 24 frames. Each starts with a jump of the aim, then the
// aim drifts one step a frame; the sense flips with the side the player was on at age 60.
struct NeutralSweep {
    int32_t start;
    int32_t jump;
    int32_t drift;
};
constexpr NeutralSweep NeutralSweeps[3] = {{110, 16, -1}, {160, -8, 1}, {210, 8, -1}};

void FireNeutralStream(EnemyRecord& unit) {
    const int32_t age = unit.age;
    if (age == 60) {
        unit.work1 = AimFrom(unit, {0, 17});
        unit.work2 = unit.work1 < 65 || unit.work1 > 195 ? 1 : 0;
    }
    const int32_t sense = unit.work2 == 1 ? 1 : -1;
    for (const NeutralSweep& sweep : NeutralSweeps) {
        if (age == sweep.start) {
            unit.work1 += sense * sweep.jump;
        } else if (age > sweep.start && age <= sweep.start + 24) {
            unit.work1 += sense * sweep.drift;
            if (age % 3 == 0) {
                FireFromMuzzle(unit, NeutralGun, 2.2, unit.work1, 1);
            }
        }
    }
}

int32_t CountNeutralParts(int32_t coreSlot) {
    int32_t count = 0;
    for (const EnemyRecord& other : EnemyPool) {
        if (other.active == 1 && other.type == MalfunctionNeutralPart &&
            other.pattern / 100 == coreSlot) {
            count += 1;
        }
    }
    return count;
}

}  // namespace

void UpdateFunctionMale(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    MoveFunctionCraft(unit);
    if (FunctionCraftFiring(unit)) {
        FireFunctionMale(unit);
    }
}

void UpdateFunctionFemale(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    MoveFunctionCraft(unit);
    if (FunctionCraftFiring(unit)) {
        FireFunctionFemale(unit);
    }
}

void UpdateMalfunctionNeutral(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    const int32_t age = unit.age;
    if (age == 0) {
        MakeUnhittable(unit);
        SetVelocity(unit, 0.0, 0.0);
        unit.work0 = 0;
    }
    if (age < 60) {
        unit.rasTimer = 530;
    }
    if (age == 90) {
        unit.halfWidth = 32;
        unit.halfHeight = 20;
        SetVelocity(unit, 0.0, 0.0);
    }
    BobNeutral(unit);
    // Each lost part costs the core 350 hp, but never its last one.
    const int32_t parts = CountNeutralParts(slot);
    const int32_t lostBefore = unit.work0;
    if (parts == 1 && unit.work0 == 0) {
        unit.work0 = 1;
        unit.hp -= 350;
    }
    if (parts == 0 && unit.work0 == 1) {
        unit.work0 = 2;
        unit.hp -= 350;
    }
    if (unit.work0 != lostBefore && unit.hp < 1) {
        unit.hp = 1;
    }
    if (unit.level >= 2 && unit.level <= 4) {
        FireNeutralStream(unit);
    }
    if ((unit.level == 3 || unit.level == 4) && age == 280) {
        unit.work2 = AimFrom(unit, NeutralGun);
        FireBrokenFan(unit, unit.work2 - 64, 128, 7);
    }
}

void UpdateMalfunctionNeutralPart(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    const int32_t age = unit.age;
    const int32_t side = unit.pattern % 100;
    if (age == 0) {
        SetVelocity(unit, 0.0, 4.0);
        unit.auxB = 192.0;
        unit.work0 = 0;
    }
    if (age < 60) {
        unit.hp = 450;
        unit.rasTimer = 420;
    }
    if (age == 60) {
        // The gun swings from straight up to 16 short of the player over 30 frames, side 0
        // turning with growing angles and side 1 the other way.
        unit.vy = 0.0;
        const int32_t aim = AimFrom(unit, NeutralGun);
        if (side == 0) {
            unit.auxA = ReduceAngle(aim - 208) / 30.0;
        } else {
            unit.auxA = -ReduceAngle(432 - aim) / 30.0;
        }
    }
    if (age >= 61 && age <= 90) {
        unit.auxB += unit.auxA;
    }
    BobNeutral(unit);
    if (MasterGone(unit.pattern / 100) && unit.y < 220) {
        EndWithoutScore(unit);
    }
    const int32_t gunAngle = static_cast<int32_t>(unit.auxB);
    if (unit.level >= 1 && unit.level <= 4 && age < 240 && age % 4 == 0) {
        FireFromMuzzle(unit, NeutralGun, 3.0, gunAngle, 14);
        if (unit.level == 4 && age >= 90) {
            FireFromMuzzle(unit, NeutralGun, 3.0, gunAngle + (side == 0 ? 40 : -40), 16);
        }
    }
    if ((unit.level == 3 || unit.level == 4) && age == 280) {
        unit.work0 = AimFrom(unit, NeutralGun);
        FireBrokenFan(unit, unit.work0 - 56, 112, 6);
    }
}
