// Small aircraft: the light fliers that come in numbers. Fighter, HeavensRoad, Attacker, Vector
// and SphereBeat.
#include "behaviours/behaviours.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "engine/enemy_bullets.h"

namespace {

// ---- Fighter ---------------------------------------------------------------------------------

// Patterns 3 to 8 swing round in a fixed arc once they have been on screen for a moment.
struct FighterArc {
    int32_t start;
    int32_t step;
    int32_t end;
};
// Indexed by pattern − 3. The end must be reachable from the start in whole steps, or the heading
// never stops: for pattern 7, 64 + 3 × 21 = 127.
constexpr FighterArc FighterArcs[6] = {
    {128, 4, 0},    // 3
    {0, -4, 128},   // 4
    {128, -4, 0},   // 5
    {0, 4, 128},    // 6
    {64, 3, 127},   // 7
    {64, -3, 1},    // 8
};

// Gun A and gun B by sprite direction.
constexpr Muzzle FighterGuns[8][2] = {
    {{7, -8}, {7, 9}},     {{14, 1}, {-4, 11}},  {{13, 6}, {-13, 6}},  {{-14, 1}, {4, 11}},
    {{-7, -8}, {-7, 9}},   {{4, -10}, {-14, 1}}, {{13, -6}, {-13, -6}}, {{14, 1}, {-4, -10}},
};

// Indexed by level. Row 0 is never read, because FireFighter returns for levels outside 1..4.
struct FighterVolley {
    int32_t period;
    double speed;
    bool sharedAim;  // both guns along one aim from the centre, else each gun aims for itself
};
constexpr FighterVolley FighterVolleys[5] = {
    {0, 0.0, false}, {42, 2.0, false}, {24, 2.0, false}, {18, 2.3, true}, {12, 2.6, true},
};

// The heading lives in auxB between frames. work0 receives its eighth, which FireFighter uses to
// pick the FighterGuns row.
void MoveFighter(EnemyRecord& unit) {
    int32_t heading = static_cast<int32_t>(unit.auxB);
    const int32_t pattern = unit.pattern;
    if (pattern == 0) {
        const int32_t aim = AimFrom(unit.x, unit.y);
        // On the first frame it snaps straight onto the aim. After that it only turns toward the
        // aim, with a limit of 2 passed to TurnToward.
        heading = unit.age == 0 ? aim : TurnToward(heading, aim, 2);
        SetVelocityAlong(unit, 3.0, heading);
    } else if (pattern == 1) {
        heading = 128;
        SetVelocity(unit, -4.0, 0.0);
    } else if (pattern == 2) {
        heading = 0;
        SetVelocity(unit, 4.0, 0.0);
    } else if (pattern >= 3 && pattern <= 8) {
        const FighterArc& arc = FighterArcs[pattern - 3];
        if (unit.age == 0) {
            heading = arc.start;
        }
        // firstVisibleAge is −1 until the unit has been seen, so the swing waits until it has been
        // visible for 15 frames.
        const bool swinging =
            unit.firstVisibleAge != -1 && unit.age - unit.firstVisibleAge > 14;
        // The swing stops only when the heading equals arc.end exactly.
        if (swinging && heading != arc.end) {
            heading = ReduceAngle(heading + arc.step);
        }
        SetVelocityAlong(unit, 4.0, heading);
    }
    unit.auxB = heading;
    unit.work0 = EighthOfAngle(heading);
}

void FireFighter(EnemyRecord& unit) {
    if (unit.level < 1 || unit.level > 4) {
        return;
    }
    const FighterVolley& volley = FighterVolleys[unit.level];
    // FiringClock gates each volley by the level's period, for example every 42 frames at level 1.
    if (!FiringClock(unit, volley.period)) {
        return;
    }
    const Muzzle* guns = FighterGuns[unit.work0];
    // With a shared aim, one aim from the centre goes to work1 and both guns fire parallel.
    // Otherwise each muzzle aims on its own.
    if (volley.sharedAim) {
        unit.work1 = AimFrom(unit.x, unit.y);
        FireFromMuzzle(unit, guns[0], volley.speed, unit.work1, 16);
        FireFromMuzzle(unit, guns[1], volley.speed, unit.work1, 16);
    } else {
        FireAimedFromMuzzle(unit, guns[0], volley.speed, 16);
        FireAimedFromMuzzle(unit, guns[1], volley.speed, 16);
    }
}

// ---- HeavensRoad -----------------------------------------------------------------------------

// The disc never charges upward or flat: headings are kept within 34..94.
int32_t HeavensRoadHeading(int32_t aim) {
    int32_t heading = aim;
    if (heading < 34) {
        heading = 34;
    }
    // Angles past 192 wrap back to the low clamp rather than the high one. For example, aim 220
    // gives 34, aim 120 gives 94, and aim 10 gives 34.
    if (heading > 192) {
        heading = 34;
    }
    if (heading > 94) {
        heading = 94;
    }
    return heading;
}

// The periods are indexed by level. Levels 0 and 1 stay 0 and are never used, because
// UpdateHeavensRoad returns for levels below 2.
constexpr int32_t HeavensRoadPeriods[5] = {0, 0, 30, 18, 12};
// First muzzle (heading + 16) and second muzzle (heading - 16), by heading band.
constexpr Muzzle HeavensRoadGuns[3][2] = {
    {{-5, 8}, {9, -6}},   // below 49
    {{-9, 2}, {9, 2}},    // 49 to 79
    {{-9, -6}, {5, 8}},   // 80 and above
};

// ---- Attacker --------------------------------------------------------------------------------

constexpr Muzzle AttackerGuns[8] = {
    {14, 8}, {8, 12}, {0, 15}, {-8, 12}, {-14, 8}, {-10, -5}, {0, -9}, {10, -5},
};

struct AttackerVolley {
    int32_t period;       // fresh aimed shot while hovering
    double speed;
    bool stored;          // the fresh aim is kept for the repeats
    // Example for level 3 (period 20, leads 16 and 12): a fresh aimed shot fires at c = 0, 20, 40
    // and so on, and repeats along the stored auxA aim fire at c = 4, 24 and c = 8, 28. That gives
    // three shots 4 frames apart in every 20.
    int32_t repeatLeads[2];  // repeats where (c + lead) mod period = 0; 0 for none
    int32_t leavingPeriod;   // fresh aimed shots while it turns away; 0 for none
};
constexpr AttackerVolley AttackerVolleys[5] = {
    {0, 0.0, false, {0, 0}, 0},
    {42, 1.9, false, {0, 0}, 0},
    {30, 2.1, true, {25, 0}, 12},
    {20, 2.3, true, {16, 12}, 6},
    {16, 2.5, true, {12, 8}, 3},
};

// work0 holds the heading, auxB the speed, and work1 the turret direction, which FireAttacker uses
// to index AttackerGuns.
void MoveAttacker(EnemyRecord& unit) {
    int32_t heading = unit.work0;
    double speed = unit.auxB;
    if (unit.age == 0) {
        heading = AimFrom(unit.x, unit.y);
        speed = 3.0;
        unit.work0 = heading;
        unit.auxB = speed;
        SetVelocityAlong(unit, speed, heading);
        unit.work1 = TurretDirection(heading);
    }
    // Until it is seen, it keeps its age-0 velocity along the first aim.
    if (unit.firstVisibleAge == -1) {
        return;
    }
    const int32_t c = unit.age - unit.firstVisibleAge;
    if (c > 99) {
        // Leaving: it swings round toward straight up and climbs away.
        speed = 3.0;
        // Headings below 64 or above 192 step down by 4, and the rest step up by 4. The 190..194
        // window catches steps that miss 192 exactly: 186 + 4 = 190 becomes 192.
        heading = ReduceAngle(heading < 64 || heading > 192 ? heading - 4 : heading + 4);
        if (heading > 189 && heading < 195) {
            heading = 192;
        }
    } else {
        heading = AimFrom(unit.x, unit.y);
        if (c >= 31 && c <= 36) {
            // Over c = 31..36 the speed falls 3.0 − 6 × 0.5 = 0, so it hovers while still turning
            // to face the player.
            speed -= 0.5;
        }
    }
    unit.work0 = heading;
    unit.auxB = speed;
    SetVelocityAlong(unit, speed, heading);
    unit.work1 = TurretDirection(heading);
}

void FireAttacker(EnemyRecord& unit) {
    if (unit.level < 1 || unit.level > 4 || unit.firstVisibleAge == -1) {
        return;
    }
    const AttackerVolley& volley = AttackerVolleys[unit.level];
    const Muzzle gun = AttackerGuns[unit.work1];
    const int32_t c = unit.age - unit.firstVisibleAge;
    // At c = 100 nothing fires: hovering shots end at 99 and leaving shots need c above 100.
    if (c <= 99) {
        if (c % volley.period == 0) {
            const int32_t aim = FireAimedFromMuzzle(unit, gun, volley.speed, 18);
            if (volley.stored) {
                unit.auxA = aim;
            }
        }
        for (const int32_t lead : volley.repeatLeads) {
            if (lead != 0 && (c + lead) % volley.period == 0) {
                FireFromMuzzle(unit, gun, volley.speed, static_cast<int32_t>(unit.auxA), 18);
            }
        }
    } else if (c > 100 && volley.leavingPeriod != 0 && c % volley.leavingPeriod == 0) {
        FireAimedFromMuzzle(unit, gun, volley.speed, 18);
    }
}

// ---- Vector ----------------------------------------------------------------------------------

// Dash velocities by move kind (kind 0 is the entry straight down), and the braking of each.
struct VectorDash {
    // Braking is added on each of the 20 frames of phase 10..29, which cancels the dash exactly.
    // For example, 4.0 + 20 × (−0.2) = 0 and −1.0 + 20 × 0.05 = 0.
    double vx, vy;
    double brakeX, brakeY;
};
constexpr VectorDash VectorDashes[5] = {
    {0.0, 4.0, 0.0, -0.2},
    {4.0, -1.0, -0.2, 0.05},
    {-4.0, -1.0, 0.2, 0.05},
    {4.0, 1.0, -0.2, -0.05},
    {-4.0, 1.0, 0.2, -0.05},
};

// Gun pairs by gun set: 0 resting, 1 dashing right, 2 dashing left.
constexpr Muzzle VectorGuns[3][2] = {
    {{20, 15}, {-20, 15}},
    {{18, 22}, {-19, 7}},
    {{-18, 7}, {19, 22}},
};
constexpr Muzzle VectorNose = {0, 15};

// The gun pair fires every 5th frame while the phase (age mod 60) is up to pairLastPhase (-1:
// never); the 3-way fan every 5th frame of the resting half.
struct VectorVolley {
    // Example for level 4: pairLastPhase 35 fires the pair at phases 0, 5, …, 35, eight times per
    // cycle. Level 1 fires six times, stopping at 25.
    double pairSpeed;
    int32_t pairLastPhase;
    int32_t fanSpread;      // the resting 3-way fan, 0 for none
    double fanSpeed;
    bool dropShots;         // two shots straight down at phases 30 and 35
};
constexpr VectorVolley VectorVolleys[5] = {
    {0.0, -1, 0, 0.0, false},
    {2.2, 29, 0, 0.0, false},
    {0.0, -1, 12, 1.7, false},
    {2.2, 29, 12, 1.7, false},
    {2.4, 35, 14, 1.9, true},
};

// work1 keeps the dash kind so that braking can look it up. work0 picks the VectorGuns row.
void SetVectorDash(EnemyRecord& unit, int32_t kind, int32_t gunSet) {
    unit.work1 = kind;
    unit.work0 = gunSet;
    SetVelocity(unit, VectorDashes[kind].vx, VectorDashes[kind].vy);
}

// Up to age 300 it runs 60-frame cycles: dash at phase 0, brake over 10..29, then stop at 30 and
// rest. At 300 it leaves sideways and upward.
void MoveVector(EnemyRecord& unit) {
    const int32_t age = unit.age;
    if (age == 0) {
        unit.work2 = AimFrom(unit, VectorNose);
        if (unit.pattern == 0) {
            SetVectorDash(unit, 0, 0);
        } else if (unit.pattern == 1) {
            SetVectorDash(unit, 2, 2);
        } else {
            // Pattern 0 drops straight down, pattern 1 enters dashing left, and any other pattern
            // enters dashing right.
            SetVectorDash(unit, 1, 1);
        }
        return;
    }
    if (age < 300) {
        const int32_t phase = age % 60;
        if (phase == 0) {
            // Dash away from the player's side, downward when high up or far above the player.
            const bool right = unit.x < 80 || (unit.x < 160 && unit.x > EnemyPlayerX);
            // When y is under 32 or exceeds the player's y by more than 140, kinds 3 and 4 (vy +1)
            // replace kinds 1 and 2 (vy −1).
            const bool down = unit.y < 32 || unit.y - EnemyPlayerY > 140;
            if (right) {
                SetVectorDash(unit, down ? 3 : 1, 1);
            } else {
                SetVectorDash(unit, down ? 4 : 2, 2);
            }
        } else if (phase >= 10 && phase <= 29) {
            unit.vx += VectorDashes[unit.work1].brakeX;
            unit.vy += VectorDashes[unit.work1].brakeY;
        } else if (phase == 30) {
            SetVelocity(unit, 0.0, 0.0);
            // Gun set 0 is the resting pair for the rest of the cycle.
            unit.work0 = 0;
        }
    } else if (age == 300) {
        if (unit.x > 120) {
            SetVelocity(unit, 4.0, -1.0);
            unit.work0 = 1;
        } else {
            SetVelocity(unit, -4.0, -1.0);
            unit.work0 = 2;
        }
    }
}

void FireVector(EnemyRecord& unit) {
    if (unit.level < 1 || unit.level > 4 || unit.age >= 300) {
        return;
    }
    const VectorVolley& volley = VectorVolleys[unit.level];
    const int32_t phase = unit.age % 60;
    const bool fifth = unit.age % 5 == 0;
    if (fifth && phase <= volley.pairLastPhase) {
        FireAimedFromMuzzle(unit, VectorGuns[unit.work0][0], volley.pairSpeed, 7);
        FireAimedFromMuzzle(unit, VectorGuns[unit.work0][1], volley.pairSpeed, 7);
    }
    if (volley.fanSpread == 0 || phase < 30) {
        return;
    }
    // The fan aim is taken once, at phase 30, and held. Its fans then go out at phases 30, 35, …,
    // 55: six fans along that one aim.
    if (phase == 30) {
        unit.work2 = AimFrom(unit, VectorNose);
    }
    if (fifth) {
        const int32_t k = volley.fanSpread;
        FireSpread(unit, VectorNose, unit.work2, {0, k, -k}, volley.fanSpeed, 14);
    }
    // Direction 64 is used from the same two points as the resting gun pair.
    if (volley.dropShots && (phase == 30 || phase == 35)) {
        FireFromMuzzle(unit, {20, 15}, 1.7, 64, 2);
        FireFromMuzzle(unit, {-20, 15}, 1.7, 64, 2);
    }
}

// ---- SphereBeat ------------------------------------------------------------------------------

constexpr Muzzle SphereBeatNose = {0, 13};

// Moving y up by 183 at age 0 starts it well above its spawn point. vy then falls 6.0 − 20 × 0.3 =
// 0 by age 39, so it halts just as the hold ends.
void MoveSphereBeat(EnemyRecord& unit) {
    const int32_t age = unit.age;
    if (age == 0) {
        SetVelocity(unit, 0.0, 6.0);
        unit.work0 = 0;
        unit.y -= 183;
    }
    if (age >= 20 && age <= 39) {
        unit.vx = 0.0;
        unit.vy -= 0.3;
    }
    // While it materialises nothing short of one frame's full damage can bring it down.
    if (age <= 39) {
        unit.hp = 6;
        unit.rasTimer = 200;
    }
    // The hitbox grows in three steps while it materialises.
    if (age == 22) {
        unit.halfWidth = 12;
    } else if (age == 28) {
        unit.halfWidth = 13;
        unit.halfHeight = 12;
    } else if (age == 34) {
        unit.halfWidth = 16;
        unit.halfHeight = 14;
    }
    if (age >= 40 && age <= 63) {
        // Over ages 40..63 the table index t runs 0, 3, …, 69. Pattern 0 keeps the vx of 0 it was
        // given at ages 20..39.
        const int32_t t = 3 * (age - 40);
        unit.vy = -2.5 * EnemySin[t];
        if (unit.pattern == 1) {
            unit.vx = -4.5 * EnemyCos[t];
        } else if (unit.pattern == 2) {
            unit.vx = 4.5 * EnemyCos[t];
        }
    } else if (age == 64) {
        SetVelocity(unit, 0.0, 0.0);
    } else if (age == 94) {
        if (unit.pattern == 0) {
            SetVelocity(unit, 0.0, 2.0);
        } else if (unit.pattern == 1) {
            // (±1, 1.73) has a length of about 2, the same speed as pattern 0's straight (0, 2).
            SetVelocity(unit, -1.0, 1.73);
        } else if (unit.pattern == 2) {
            SetVelocity(unit, 1.0, 1.73);
        }
    }
}

// Level 1 fires a five-way spread every 54 frames and levels 2..4 a nine-way every 42, both from
// age 40. Level 4 adds side sprays at ages 42, 45, …, 63, which is eight of them.
void FireSphereBeat(const EnemyRecord& unit) {
    const int32_t age = unit.age;
    if (unit.level < 1 || unit.level > 4 || age < 40) {
        return;
    }
    if (unit.level == 1 && (age - 40) % 54 == 0) {
        const int32_t aim = AimFrom(unit, SphereBeatNose);
        FireSpread(unit, SphereBeatNose, aim, {-2, -1, 0, 1, 2}, 1.6, 10);
    }
    if (unit.level >= 2 && (age - 40) % 42 == 0) {
        const int32_t aim = AimFrom(unit, SphereBeatNose);
        FireSpread(unit, SphereBeatNose, aim, {-8, -6, -4, -2, 0, 2, 4, 6, 8}, 1.6, 10);
    }
    if (unit.level == 4 && age <= 63 && age % 3 == 0) {
        // With a base of 0, the offsets are absolute directions.
        FireSpread(unit, {-14, 10}, 0, {88, 128, 168}, 2.2, 7);
        FireSpread(unit, {14, 10}, 0, {-40, 0, 40}, 2.2, 7);
    }
}

}  // namespace

// Movement runs first, because FireFighter reads the work0 that MoveFighter sets on the same
// frame.
void UpdateFighter(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    MoveFighter(unit);
    FireFighter(unit);
}

void UpdateHeavensRoad(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (unit.age == 0) {
        // The heading is fixed once at age 0 and kept in work0, so the disc flies straight and
        // fires along it.
        unit.work0 = HeavensRoadHeading(AimFrom(unit.x, unit.y));
        SetVelocityAlong(unit, 2.4, unit.work0);
    }
    if (unit.level < 2 || unit.level > 4 || !FiringClock(unit, HeavensRoadPeriods[unit.level])) {
        return;
    }
    const int32_t heading = unit.work0;
    // Example: heading 60 falls in band 1, and its shots go out at 76 and 44.
    const int32_t band = heading < 49 ? 0 : (heading <= 79 ? 1 : 2);
    FireFromMuzzle(unit, HeavensRoadGuns[band][0], 1.6, heading + 16, 9);
    FireFromMuzzle(unit, HeavensRoadGuns[band][1], 1.6, heading - 16, 9);
}

// MoveAttacker must come first, since FireAttacker indexes its guns by the work1 that is refreshed
// there.
void UpdateAttacker(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    MoveAttacker(unit);
    FireAttacker(unit);
}

void UpdateVector(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    MoveVector(unit);
    FireVector(unit);
}

void UpdateSphereBeat(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    MoveSphereBeat(unit);
    FireSphereBeat(unit);
}
