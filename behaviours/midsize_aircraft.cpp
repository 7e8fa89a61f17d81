// Mid-size aircraft: Raster, FreightEdda, Multiplane and the burning wreck a Multiplane leaves,
// which keeps fighting.
#include "behaviours/behaviours.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "engine/enemy_bullets.h"
#include "engine/player_ship.h"

namespace {

// ---- Raster ----------------------------------------------------------------------------------

constexpr Muzzle RasterGuns[2] = {{-22, 14}, {22, 14}};

// Per-level Raster fire, indexed by level; FireRaster returns before reading entry 0 for any level
// outside 1 to 4, so that entry's zero cycle is never used as a divisor.
struct RasterVolley {
    int32_t cycle;        // the firing counter runs 0..cycle - 1 while the Raster is visible
    // While the Raster's y is at or past this, it holds fire, but its counter still advances.
    int32_t yLimit;
    double aimedSpeed;    // aimed pair at counter 18, 27, 36 and 45; 0 for none
    int32_t dropAngles[2];  // pairs at fixed angles at counter 18, 27 and 36; 0 for none
};
constexpr RasterVolley RasterVolleys[5] = {
    {0, 0, 0.0, {0, 0}},
    {120, 160, 2.1, {0, 0}},
    {110, 180, 0.0, {64, 0}},
    {100, 180, 2.4, {64, 0}},
    {90, 200, 2.4, {60, 68}},
};

// True on counter 18 and every 9th step after it, up to last: with last 45 that is 18, 27, 36, 45;
// with 36, only the first three.
bool OnCounterBeat(int32_t counter, int32_t last) {
    return counter >= 18 && counter <= last && (counter - 18) % 9 == 0;
}

void MoveRaster(EnemyRecord& unit) {
    const int32_t age = unit.age;
    const int32_t pattern = unit.pattern;
    if (age == 0) {
        if (pattern == 0) {
            SetVelocity(unit, 0.0, 3.0);
        } else if (pattern == 1) {
            SetVelocity(unit, -2.5, -0.6);
        } else if (pattern == 2) {
            SetVelocity(unit, 2.5, -0.6);
        }
    }
    // Side entries bend over ages 40 to 51: twelve steps of 0.208 take vx from 2.5 to about 0.004
    // and vy from -0.6 to 0.6, and age 52 snaps the velocity to exactly (0, 0.6).
    if (pattern != 0) {
        if (age >= 40 && age <= 51) {
            if (pattern == 1) {
                unit.vx += 0.208;
                unit.vy += 0.1;
            } else if (pattern == 2) {
                unit.vx -= 0.208;
                unit.vy += 0.1;
            }
        } else if (age == 52) {
            SetVelocity(unit, 0.0, 0.6);
        }
    } else if (unit.firstVisibleAge != -1 && unit.y >= 0) {
        // A top entry brakes by 0.1 a frame once on screen: 3.0, 2.9, and so on down to 0.7, then
        // it holds at 0.6.
        unit.vy = unit.vy >= 0.7 ? unit.vy - 0.1 : 0.6;
    }
}

void FireRaster(EnemyRecord& unit) {
    if (unit.level < 1 || unit.level > 4 || unit.firstVisibleAge == -1) {
        return;
    }
    const RasterVolley& volley = RasterVolleys[unit.level];
    // The counter steps before the height check, so the cycle stays in time while the Raster is
    // too low to fire.
    unit.work0 = (unit.work0 + 1) % volley.cycle;
    if (unit.y >= volley.yLimit) {
        return;
    }
    if (volley.aimedSpeed > 0.0 && OnCounterBeat(unit.work0, 45)) {
        for (const Muzzle gun : RasterGuns) {
            FireAimedFromMuzzle(unit, gun, volley.aimedSpeed, 6);
        }
    }
    if (OnCounterBeat(unit.work0, 36)) {
        // Level 4 drops two shots per gun at 60 and 68; an angle of 0 marks an empty place, so 0
        // cannot be used as a real angle here.
        for (const int32_t angle : volley.dropAngles) {
            if (angle == 0) {
                continue;
            }
            for (const Muzzle gun : RasterGuns) {
                FireFromMuzzle(unit, gun, 1.8, angle, 16);
            }
        }
    }
}

// ---- FreightEdda -----------------------------------------------------------------------------

constexpr Muzzle FreightEddaNose = {0, 26};

// ---- Multiplane ------------------------------------------------------------------------------

// The six wing guns G1..G6 (entry 0 unused).
constexpr Muzzle MultiplaneGuns[7] = {
    {0, 0}, {-32, 22}, {32, 22}, {-37, 0}, {37, 0}, {-32, -18}, {32, -18},
};
// The rear guns sit at the same points as G5 and G6.
constexpr Muzzle MultiplaneRearGuns[2] = {{-32, -18}, {32, -18}};

// Each window one or two guns fire an aimed shot at its start and two more at the kept aims
// 6 and 12 frames later.
struct MultiplaneWings {
    int32_t window;
    int32_t lastAge;   // fires only while age is below this
    double speed;
    // With cyclic set, the table is read by window mod 6. Without it, windows 6 and on all read
    // the seventh entry, so level 1 falls silent after six windows.
    bool cyclic;       // windows repeat every six; else the seventh entry serves every later window
    int32_t guns[7][2];  // gun numbers, 0 for none
};
constexpr MultiplaneWings MultiplaneWingVolleys[5] = {
    {0, 0, 0.0, false, {}},
    {30, 180, 2.0, false, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {0, 0}}},
    {30, 210, 2.2, false, {{1, 2}, {3, 6}, {4, 5}, {1, 6}, {2, 5}, {3, 4}, {1, 2}}},
    {30, 210, 2.2, false, {{1, 4}, {2, 3}, {4, 3}, {2, 4}, {1, 3}, {3, 4}, {1, 4}}},
    {24, 210, 2.4, true, {{1, 4}, {2, 3}, {4, 3}, {2, 4}, {1, 3}, {3, 4}, {0, 0}}},
};

void MoveMultiplane(EnemyRecord& unit) {
    const int32_t pattern = unit.pattern;
    if (unit.age == 0) {
        if (pattern == 0) {
            SetVelocity(unit, 0.0, 1.5);
        } else if (pattern == 1) {
            SetVelocity(unit, -1.5, 1.2);
        } else if (pattern == 2) {
            SetVelocity(unit, 1.5, 1.2);
        }
        // work0 is the first kept aim of FireMultiplaneWings; it starts at zero.
        unit.work0 = 0;
    }
    // From y 8, vy eases by 0.05 a frame down to 0.2 and vx eases to 0. After age 209 the
    // Multiplane speeds back up until vy reaches 2, which is also when both gun groups stop
    // firing.
    if (unit.y >= 8) {
        unit.vy = unit.vy > 0.2 ? unit.vy - 0.05 : 0.2;
        if (pattern == 1) {
            unit.vx = unit.vx < 0 ? unit.vx + 0.05 : 0.0;
        } else if (pattern == 2) {
            unit.vx = unit.vx > 0 ? unit.vx - 0.05 : 0.0;
        }
    }
    if (unit.age > 209 && unit.vy < 2) {
        unit.vy += 0.1;
    }
}

void FireMultiplaneWings(EnemyRecord& unit, int32_t sinceEntry) {
    // Indexed by level, which UpdateMultiplane has already limited to 1 to 4.
    const MultiplaneWings& wings = MultiplaneWingVolleys[unit.level];
    if (unit.age >= wings.lastAge) {
        return;
    }
    const int32_t beat = sinceEntry % wings.window;
    if (beat != 0 && beat != 6 && beat != 12) {
        return;
    }
    int32_t window = sinceEntry / wings.window;
    // Level 2 at sinceEntry 72: window 2, beat 12, so guns 4 and 5 fire at their kept aims. Level
    // 4 at 150: window 6 wraps to 0, beat 6.
    window = wings.cyclic ? window % 6 : (window < 6 ? window : 6);
    int32_t* keptAims[2] = {&unit.work0, &unit.work1};
    for (int32_t g = 0; g < 2; ++g) {
        const int32_t gun = wings.guns[window][g];
        if (gun == 0) {
            continue;
        }
        // The aim fixed at beat 0 is stored in work0 or work1, one per gun place, and the shots at
        // beats 6 and 12 reuse it; they do not re-aim.
        if (beat == 0) {
            *keptAims[g] = FireAimedFromMuzzle(unit, MultiplaneGuns[gun], wings.speed, 18);
        } else {
            FireFromMuzzle(unit, MultiplaneGuns[gun], wings.speed, *keptAims[g], 18);
        }
    }
}

// The rear guns fan out backwards: each gun fires every angle of the fan.
struct RearFan {
    int32_t first;
    int32_t count;  // angles first, first + 16, ...
    double speed;
    int32_t graphic;
};
constexpr RearFan RearFanLevel3 = {0, 9, 2.4, 2};
constexpr RearFan RearFanLevel4Wide = {0, 9, 1.6, 4};
constexpr RearFan RearFanLevel4Between = {8, 8, 1.6, 4};

void FireMultiplaneRear(const EnemyRecord& unit, int32_t sinceEntry) {
    if (unit.age >= 210) {
        return;
    }
    const RearFan* fan = nullptr;
    // Level 3 fires one fan every 42 frames, at step 18. Level 4 fires four wide fans at phases 0,
    // 4, 8 and 12, then four narrower ones at phases 24 to 36. The angles of the narrower fan, 8
    // to 120, fall halfway between those of the wide fan, 0 to 128.
    if (unit.level == 3 && sinceEntry % 42 == 18) {
        fan = &RearFanLevel3;
    } else if (unit.level == 4 && sinceEntry % 4 == 0) {
        const int32_t phase = sinceEntry % 48;
        if (phase <= 12) {
            fan = &RearFanLevel4Wide;
        } else if (phase >= 24 && phase <= 36) {
            fan = &RearFanLevel4Between;
        }
    }
    if (fan == nullptr) {
        return;
    }
    for (const Muzzle gun : MultiplaneRearGuns) {
        FireFan(unit, gun, fan->count, fan->first, 16, fan->speed, fan->graphic);
    }
}

// ---- MultiplaneSecondForm --------------------------------------------------------------------

constexpr Muzzle WreckNose = {0, 24};
constexpr Muzzle WreckWingGuns[2] = {{-32, 22}, {32, 22}};
constexpr Muzzle WreckWingBoxes[2] = {{-22, 8}, {22, 8}};

void FireWreck(const EnemyRecord& unit) {
    const int32_t level = unit.level;
    // The shot speed is read from auxB, which UpdateMultiplaneSecondForm raises. Level 2 and up
    // fire first at age 28 at 1.1, then at 32 and 36 at 1.18; after that each volley is faster.
    const int32_t firstAge = level == 1 ? 30 : 28;
    if (level < 1 || level > 4 || unit.age < firstAge || unit.age % 4 != 0) {
        return;
    }
    const double speed = unit.auxB;
    const int32_t noseAim = AimFrom(unit, WreckNose);
    if (level == 4) {
        // Level 4 fires three aimed spreads of five, 15 shots in a volley.
        FireSpread(unit, WreckNose, noseAim, {0, 12, -12, 24, -24}, speed, 7);
        for (const Muzzle gun : WreckWingGuns) {
            FireSpread(unit, gun, AimFrom(unit, gun), {0, 12, -12, 24, -24}, speed, 7);
        }
        return;
    }
    FireFromMuzzle(unit, WreckNose, speed, noseAim, 7);
    if (level == 1) {
        return;
    }
    // FireAimedFromMuzzle's return is the angle it used; level 3 adds a second shot from each wing
    // gun 4 steps off that angle.
    const int32_t leftAim = FireAimedFromMuzzle(unit, WreckWingGuns[0], speed, 7);
    const int32_t rightAim = FireAimedFromMuzzle(unit, WreckWingGuns[1], speed, 7);
    if (level == 3) {
        FireFromMuzzle(unit, WreckWingGuns[0], speed, leftAim + 4, 7);
        FireFromMuzzle(unit, WreckWingGuns[1], speed, rightAim - 4, 7);
    }
}

}  // namespace

void UpdateRaster(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    MoveRaster(unit);
    FireRaster(unit);
}

// It fires the same at every level, 0 included.
void UpdateFreightEdda(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (unit.age == 0 && unit.pattern == 0) {
        SetVelocity(unit, 0.0, 2.4);
    }
    if (unit.firstVisibleAge == -1) {
        return;
    }
    // Once on screen, vy falls by 0.1 a frame, from 2.4 for pattern 0, and settles at 0.5.
    unit.vy = unit.vy >= 0.6 ? unit.vy - 0.1 : 0.5;
    unit.work0 = (unit.work0 + 1) % 120;
    // The aim is taken once, at counter 18; the volleys at 30 and 42 reuse it, and the side guns
    // fire 21 steps either side of it.
    if (unit.work0 == 18) {
        unit.work1 = AimFrom(unit, FreightEddaNose);
    }
    if (unit.work0 == 18 || unit.work0 == 30 || unit.work0 == 42) {
        FireFromMuzzle(unit, FreightEddaNose, 2.0, unit.work1, 9);
        FireFromMuzzle(unit, {-17, 18}, 2.0, unit.work1 + 21, 9);
        FireFromMuzzle(unit, {17, 18}, 2.0, unit.work1 - 21, 9);
    }
}

void UpdateMultiplane(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    MoveMultiplane(unit);
    if (unit.level < 1 || unit.level > 4 || unit.firstVisibleAge == -1) {
        return;
    }
    // sinceEntry is 0 on the first visible frame, so each gun schedule starts on a beat 0 there.
    const int32_t sinceEntry = unit.age - unit.firstVisibleAge;
    FireMultiplaneWings(unit, sinceEntry);
    FireMultiplaneRear(unit, sinceEntry);
}

void UpdateMultiplaneSecondForm(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    // The hold: the wreck hangs burning before it falls.
    if (unit.age <= 36) {
        unit.rasTimer = 125;
        SetVelocity(unit, 0.0, 0.0);
        // hp and rasTimer are rewritten every frame of the hold, so damage taken before age 37
        // does not stay.
        unit.hp = 95;
        // Reset to 1.1 each hold frame. From age 29 the increase below also runs, so ages 29 to 36
        // end at 1.18. Growth then goes on at 0.08 a frame until auxB reaches 5.
        unit.auxB = 1.1;
    }
    // The wreck falls once the hold ends, gaining 0.1 a frame until vy passes 2.5.
    if (unit.age > 36 && unit.vy <= 2.5) {
        unit.vy += 0.1;
    }
    if (unit.age > 28 && unit.auxB < 5) {
        unit.auxB += 0.08;
    }
    // The two wing boxes at x ±22 take hits through DamageSideBoxes with a size of 13 by 8 and a
    // laser value of 2100, in the same argument order as the FermOrca pods.
    DamageSideBoxes(unit, WreckWingBoxes, 13, 8, 2100);
    FireWreck(unit);
}
