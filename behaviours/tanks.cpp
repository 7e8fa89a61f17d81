// Tanks and ground vehicles: Tank and its wreck, Tank35, ArkCommand, and the ArkSoldier carrier
// with its two turrets. They drive on the ground and ride its scroll.
#include "behaviours/behaviours.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "engine/enemy_bullets.h"

namespace {

// A tank's drive: patterns 0..7 pick one of eight directions, 8 parks it; others keep the spawn
// velocity.
void StartTankDrive(EnemyRecord& unit, double speed) {
    if (unit.pattern >= 0 && unit.pattern <= 7) {
        SetVelocityAlong(unit, speed, 32 * unit.pattern);
    } else if (unit.pattern == 8) {
        SetVelocity(unit, 0.0, 0.0);
    }
}

// The turret turns on (x, y - 2); its barrel is 8 units long.
int32_t TurretTowardPlayer(const EnemyRecord& unit) {
    return TurretDirection(AimFrom(unit.x, unit.y - 2));
}

int32_t BarrelDx(int32_t direction) {
    return static_cast<int32_t>(8 * EnemyCos[32 * direction]);
}

int32_t BarrelDy(int32_t direction) {
    return static_cast<int32_t>(8 * EnemySin[32 * direction]);
}

int32_t AimFromBarrelTip(const EnemyRecord& unit, int32_t direction) {
    return AimFrom(unit.x + BarrelDx(direction), unit.y - 2 + BarrelDy(direction));
}

// Where the tank's shots start: the barrel tip, counted from the truncated position.
FieldPoint WholeBarrelTip(const EnemyRecord& unit, int32_t direction) {
    return Along({WholeX(unit), WholeY(unit) - 2}, 8, 32 * direction);
}

// ---- Tank ------------------------------------------------------------------------------------

struct TankVolley {
    int32_t lead;  // the clock is (age - firstVisibleAge + lead) mod period
    int32_t period;
    int32_t yLimit;
    int32_t count;
    double speeds[4];  // several speeds on one angle make a short line
};
constexpr TankVolley TankVolleys[5] = {
    {0, 0, 0, 0, {}},
    {32, 90, 180, 1, {1.5}},
    {0, 90, 180, 2, {1.5, 1.7}},
    {0, 72, 200, 3, {2.1, 2.2, 2.3}},
    {0, 72, 200, 4, {2.3, 2.4, 2.5, 2.6}},
};

// ---- Tank35 ----------------------------------------------------------------------------------

struct Tank35Volley {
    int32_t lead;  // re-aim and line when (age - firstVisibleAge + lead) mod period = 0
    int32_t period;
    int32_t yLimit;
    int32_t count;
    int32_t offsets[3];  // where along the aim the bullets of the line start, from the tip
    double speed;
    int32_t repeatLead;  // the line again at the kept aim; -1 for none
};
constexpr Tank35Volley Tank35Volleys[5] = {
    {0, 0, 0, 0, {}, 0.0, -1},
    {54, 90, 180, 2, {4, -8}, 2.0, -1},
    {0, 90, 180, 3, {10, -2, -14}, 2.0, -1},
    {0, 72, 200, 2, {4, -8}, 2.3, 24},
    {0, 72, 200, 3, {10, -2, -14}, 2.3, 18},
};

void FireTank35Line(const EnemyRecord& unit, const Tank35Volley& volley) {
    const FieldPoint tip = WholeBarrelTip(unit, unit.work1);
    const int32_t aim = ReduceAngle(unit.work0);
    for (int32_t i = 0; i < volley.count; ++i) {
        const FieldPoint start = Along(tip, volley.offsets[i], aim);
        SpawnBullet(start.x, start.y, volley.speed, aim, 14, Straight);
    }
}

// ---- ArkCommand ------------------------------------------------------------------------------

// Guns on the hull: the four of the main set, then the two rear guns.
constexpr Muzzle ArkCommandGuns[6] = {{-11, -8}, {11, -8}, {-35, 11}, {35, 11}, {-35, -15}, {35, -15}};
constexpr Muzzle ArkCommandCentre = {0, 0};

bool InBurstOfThree(int32_t h) {
    const int32_t m = h % 20;
    return m == 0 || m == 4 || m == 8;
}

// Slow drifting shots: 0.5, 0.6 or 0.7 by the frame, shifted per gun.
double SlowSpeed(int32_t age, int32_t shift) {
    return 0.5 + 0.1 * ((age + shift) % 3);
}

void FireArkCommandGuns(const EnemyRecord& unit, int32_t first, int32_t count, double speed) {
    for (int32_t g = first; g < first + count; ++g) {
        FireFromMuzzle(unit, ArkCommandGuns[g], speed, unit.work1, 2);
    }
}

// Levels 3 and 4: a quick stream from the centre, four shots every twelve frames.
void FireArkCommandSnipes(const EnemyRecord& unit, int32_t h, double slow, double fast) {
    if (h < 31 || h > 89) {
        return;
    }
    const int32_t beat = h % 12;
    if (beat % 3 != 0) {
        return;
    }
    const int32_t aim = AimFrom(unit.x, unit.y);
    const int32_t nudges[4] = {0, 1, 0, -1};
    FireFromMuzzle(unit, ArkCommandCentre, beat % 6 == 0 ? slow : fast, aim + nudges[beat / 3], 1);
}

// Levels 3 and 4: the rear guns sweep slow shots apart (level 4 adds the two front guns
// sweeping the other way), in bursts of four frames out of sixteen.
void FireArkCommandSweep(const EnemyRecord& unit, int32_t h, int32_t start, bool frontGuns) {
    if (h < start || h > start + 63 || h % 2 != 0 || h % 16 > 7) {
        return;
    }
    const int32_t age = unit.age;
    FireFromMuzzle(unit, ArkCommandGuns[4], SlowSpeed(age, 0), (start - h) / 2 + 24, 2);
    FireFromMuzzle(unit, ArkCommandGuns[5], SlowSpeed(age, 1), (h - start) / 2 + 104, 2);
    if (frontGuns) {
        FireFromMuzzle(unit, ArkCommandGuns[0], SlowSpeed(age, 1), 164 - h, 2);
        FireFromMuzzle(unit, ArkCommandGuns[1], SlowSpeed(age, 2), h - 36, 2);
    }
}

// Player more than 64 away across or 56 along the field.
bool PlayerOutsideArkCommand(const EnemyRecord& unit) {
    const double dx = EnemyPlayerX - unit.x;
    const double dy = EnemyPlayerY - unit.y;
    return dx > 64 || dx < -64 || dy > 56 || dy < -56;
}

void FireArkCommand(EnemyRecord& unit, int32_t h) {
    const int32_t level = unit.level;
    if (level < 1 || level > 4 || unit.y >= (level <= 2 ? 180 : 200)) {
        return;
    }
    const bool aimNow = (level == 1 && h % 90 == 0) || (level == 2 && h % 120 == 0) ||
                        (level >= 3 && h == 0);
    if (aimNow) {
        unit.work1 = AimFrom(unit.x, unit.y);
    }
    if (!PlayerOutsideArkCommand(unit)) {
        return;
    }
    if (level == 1) {
        if (h % 90 == 0) {
            FireArkCommandGuns(unit, 0, 4, 1.9);
        } else if (h % 90 == 18) {
            FireFromMuzzle(unit, ArkCommandCentre, 2.6, unit.work1, 1);
            FireArkCommandGuns(unit, 4, 2, 2.8);
        }
    } else if (level == 2) {
        if (InBurstOfThree(h) && h % 120 <= 79) {
            FireArkCommandGuns(unit, 0, 4, 2.1);
        }
    } else if (level == 3) {
        if (InBurstOfThree(h) && h < 80) {
            FireArkCommandGuns(unit, 0, 4, 2.1);
        }
        FireArkCommandSnipes(unit, h, 3.4, 3.5);
        FireArkCommandSweep(unit, h, 120, false);
    } else {
        if (InBurstOfThree(h) && h <= 79) {
            FireArkCommandGuns(unit, 0, 6, 2.1);
        }
        FireArkCommandSnipes(unit, h, 3.6, 3.7);
        FireArkCommandSweep(unit, h, 100, true);
    }
}

// ---- ArkSoldier and its turrets --------------------------------------------------------------

// Rolls in, stops once past the stop line, waits 29 frames, backs up at 0.5 for 170 frames
// and stops. One phase step a frame.
void DriveArkSoldier(EnemyRecord& unit, double stopLine) {
    if (unit.work0 == 0) {
        if (unit.y > stopLine) {
            unit.work0 = 1;
            unit.vy = 0.0;
        }
    } else if (unit.work0 <= 29) {
        unit.work0 += 1;
    } else if (unit.work0 == 30) {
        unit.vy = -0.5;
        unit.work0 = 31;
    } else if (unit.work0 <= 200) {
        unit.work0 += 1;
    } else {
        unit.vy = 0.0;
    }
}

void StartArkSoldierDrive(EnemyRecord& unit) {
    SetVelocity(unit, 0.0, 1.2);
    unit.work0 = 0;
}

constexpr VolleyShot ArkSoldierBaseVolley[12] = {
    {2.6, 0, 1},   {2.18, 0, 2},  {3.01, 0, 2},  {2.41, -4, 2}, {2.41, 4, 2}, {2.82, -3, 2},
    {2.82, 3, 2},  {2.63, -6, 2}, {2.63, 6, 2},  {0.9, 0, 4},   {1.4, -4, 4}, {1.8, 3, 4},
};
constexpr Muzzle ArkSoldierGun = {0, -16};

void FireArkSoldier(EnemyRecord& unit) {
    const int32_t level = unit.level;
    if (level < 2 || level > 4 || unit.y <= 16 || unit.y >= 180 ||
        PlayerNearInclusive(unit, 56)) {
        return;
    }
    const bool volleyNow = level == 4 ? unit.age % 72 == 0 : unit.age % 90 == 70;
    if (!volleyNow) {
        return;
    }
    unit.work1 = AimFrom(unit, ArkSoldierGun);
    const int32_t aim = unit.work1;
    FireVolley(unit, ArkSoldierGun, aim, ArkSoldierBaseVolley, 12);
    if (level == 2) {
        return;
    }
    // Side fans: the further out, the fewer and faster the bullets.
    for (int32_t i = level == 3 ? 3 : 0; i <= 7; ++i) {
        const int32_t offset = 8 * i + 12;
        for (const int32_t side : {offset, -offset}) {
            for (int32_t j = i / 2; j <= 3; ++j) {
                FireFromMuzzle(unit, ArkSoldierGun, 0.8 + 0.4 * j, aim + side, 3);
            }
        }
    }
}

bool ArkSoldierHasTurret(int32_t slot) {
    for (const EnemyRecord& other : EnemyPool) {
        if (other.active == 1 && other.type == ArkSoldierTurret && other.pattern == slot) {
            return true;
        }
    }
    return false;
}

constexpr Muzzle TurretMuzzles[8] = {
    {9, -1}, {6, 4}, {0, 6}, {-6, 4}, {-9, -1}, {-6, -6}, {0, -9}, {6, -6},
};

}  // namespace

void UpdateTank(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (unit.age == 0) {
        StartTankDrive(unit, 1.0);
    }
    const int32_t direction = TurretTowardPlayer(unit);
    unit.work1 = direction;
    unit.work0 = AimFromBarrelTip(unit, direction);
    // The wreck only drives on.
    if (unit.firstVisibleAge == -1 || unit.type != Tank || PlayerNearStrict(unit, 64)) {
        return;
    }
    if (unit.level < 1 || unit.level > 4) {
        return;
    }
    const TankVolley& volley = TankVolleys[unit.level];
    const int32_t c = unit.age - unit.firstVisibleAge + volley.lead;
    if (c % volley.period != 0 || unit.y >= volley.yLimit) {
        return;
    }
    const FieldPoint tip = WholeBarrelTip(unit, direction);
    for (int32_t i = 0; i < volley.count; ++i) {
        SpawnBullet(tip.x, tip.y, volley.speeds[i], unit.work0, 9, Straight);
    }
}

void UpdateTank35(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (unit.age == 0) {
        StartTankDrive(unit, 0.7);
        unit.work1 = TurretTowardPlayer(unit);
    }
    if (unit.firstVisibleAge == -1 || unit.type != Tank35 || unit.level < 1 || unit.level > 4) {
        return;
    }
    const Tank35Volley& volley = Tank35Volleys[unit.level];
    if (unit.y >= volley.yLimit) {
        return;
    }
    const int32_t l = unit.age - unit.firstVisibleAge;
    const bool reaim = (l + volley.lead) % volley.period == 0;
    const bool repeat = volley.repeatLead >= 0 && (l + volley.repeatLead) % volley.period == 0;
    // The turret follows the player even while the player is too close to be shot at.
    if (reaim) {
        unit.work1 = TurretTowardPlayer(unit);
        unit.work0 = AimFromBarrelTip(unit, unit.work1);
    }
    if ((reaim || repeat) && !PlayerNearStrict(unit, 64)) {
        FireTank35Line(unit, volley);
    }
}

void UpdateArkCommand(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    const int32_t pattern = unit.pattern;
    if (unit.age == 0) {
        SetVelocity(unit, pattern == 1 ? -3.0 : (pattern == 2 ? 3.0 : 0.0), 0.0);
        unit.work0 = 0;
    }
    if (unit.age > 64) {
        if (pattern == 1) {
            unit.vx += 0.1;
        } else if (pattern == 2) {
            unit.vx -= 0.1;
        }
    }
    if (unit.age > 94) {
        unit.vx = 0.0;
    }
    // Its program runs only while it stands still: work0 counts those frames.
    if (unit.vx != 0.0 || unit.firstVisibleAge == -1) {
        return;
    }
    FireArkCommand(unit, unit.work0);
    unit.work0 += 1;
}

void UpdateArkSoldier(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (unit.age == 0) {
        StartArkSoldierDrive(unit);
        unit.auxB = 0.0;
    }
    DriveArkSoldier(unit, 48);
    // While its turrets stand, the carrier's own box is thin; once both are gone (or it rolls
    // low on the field) the whole hull can be hit.
    if (unit.auxB == 0.0 && !ArkSoldierHasTurret(slot)) {
        unit.auxB = 1.0;
        unit.halfWidth = 32;
        unit.halfHeight = 24;
    }
    if (unit.y > 200) {
        unit.halfWidth = 32;
        unit.halfHeight = 24;
    }
    FireArkSoldier(unit);
}

// It fires at every level, 0 included.
void UpdateArkSoldierTurret(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (unit.age == 0) {
        StartArkSoldierDrive(unit);
    }
    DriveArkSoldier(unit, 50);
    if (MasterGone(unit.pattern) && unit.y < 240) {
        EndWithoutScore(unit);
    }
    const bool seen = unit.firstVisibleAge != -1;
    const int32_t c = seen ? (unit.age - unit.firstVisibleAge) % 60 : 0;
    if (!(unit.level == 4 && seen && c >= 24)) {
        unit.work1 = 2;
    }
    if (!seen || unit.y >= 180 || PlayerNearInclusive(unit, 56)) {
        return;
    }
    if (c % 6 == 0 && c <= 18) {
        FireFromMuzzle(unit, {0, 6}, unit.vy + 1.8, 64, 16);
    }
    if (unit.level != 4) {
        return;
    }
    if (c == 24) {
        unit.work1 = TurretDirection(AimFrom(unit.x, unit.y));
        unit.auxB = AimFrom(unit, TurretMuzzles[unit.work1]);
    }
    if (c == 24 || c == 30 || c == 36 || c == 42) {
        FireFromMuzzle(unit, TurretMuzzles[unit.work1], 1.8, static_cast<int32_t>(unit.auxB), 16);
    }
}
