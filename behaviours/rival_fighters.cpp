// The rival prototypes that mirror the player's ships: PeaceMaker (the rival A-TYPE, forward
// volleys) and PeaceBringer (the rival B-TYPE, aimed streams). Each comes in from a side, brakes,
// and at age 42 launches two options that ride beside it and fire in step with it. Every shot is
// graphic 17, flying straight; each series of volleys flies faster volley by volley (auxB).
#include <initializer_list>

#include "behaviours/behaviours.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "engine/enemy_bullets.h"

namespace {

constexpr int32_t RivalGraphic = 17;
constexpr int32_t OptionsLaunchAt = 42;
constexpr int32_t RivalLeavesAt = 480;
// An option's pattern: its master's slot, plus this for the right-hand option.
constexpr int32_t RightOptionPattern = 100;
// Options take over their place beside the master from this age.
constexpr int32_t OptionRidesFrom = 18;

// The entry of both masters: vx in units of the entry side s (-1 from the right, +1 from the left).
struct SpeedStep {
    int32_t age;
    int32_t vx;  // times s
};
constexpr SpeedStep RivalEntry[5] = {{0, 4}, {10, 3}, {20, 2}, {28, 1}, {34, 0}};
// PeaceMaker's sways across the field while it fires.
constexpr SpeedStep MakerSways[12] = {
    {120, 3}, {150, 2}, {160, 1}, {170, 0}, {240, -3}, {270, -2},
    {280, -1}, {290, 0}, {360, 3}, {390, 2}, {400, 1}, {410, 0},
};

struct RivalShot {
    Muzzle gun;
    int32_t angle;
};
// PeaceMaker's volley straight down, and the four angled shots of levels 3 and 4.
constexpr RivalShot MakerVolley[5] = {{{0, 16}, 64}, {{-8, 8}, 64}, {{8, 8}, 64}, {{-16, 0}, 64}, {{16, 0}, 64}};
constexpr RivalShot MakerSpread[4] = {{{-8, 8}, 54}, {{8, 8}, 74}, {{-16, 0}, 54}, {{16, 0}, 74}};
constexpr RivalShot MakerOptionVolley[3] = {{{0, 0}, 64}, {{-12, 0}, 64}, {{12, 0}, 64}};
// The angled pair of levels 3 and 4, by side: the left option leans one way, the right the other.
constexpr RivalShot MakerOptionSpread[2][2] = {
    {{{0, 0}, 74}, {{-12, 0}, 74}},
    {{{0, 0}, 54}, {{12, 0}, 54}},
};

// The two option types, each tied to its master's type.
struct OptionKind {
    int32_t masterType;
    double entrySpeed;  // sideways at age 0
    int32_t rideDx;     // beside the master
};
constexpr OptionKind MakerOption = {PeaceMaker, 4.0, 40};
constexpr OptionKind BringerOption = {PeaceBringer, 3.0, 32};

// -1 for pattern 0 (from the right, moving left), +1 for pattern 1.
int32_t EntrySide(const EnemyRecord& unit) {
    return unit.pattern == 1 ? 1 : -1;
}

bool Levelled(const EnemyRecord& unit) {
    return unit.level >= 1 && unit.level <= 4;
}

void ApplySpeedSteps(EnemyRecord& unit, const SpeedStep* steps, int32_t count) {
    const int32_t s = EntrySide(unit);
    for (int32_t i = 0; i < count; ++i) {
        if (unit.age == steps[i].age) {
            unit.vx = steps[i].vx * s;
        }
    }
}

// The entry and, at 42, the launch of the left option (the master's slot as its pattern) and the
// right one (slot + 100). A full pool leaves it with one or none.
void EnterAndLaunch(EnemyRecord& unit, int32_t slot, int32_t optionType) {
    if (unit.age == 0) {
        unit.vy = 0;
    }
    ApplySpeedSteps(unit, RivalEntry, 5);
    if (unit.age == OptionsLaunchAt) {
        const int32_t x = static_cast<int32_t>(unit.x);
        const int32_t y = static_cast<int32_t>(unit.y);
        SpawnEnemy(optionType, unit.level, slot, x, y);
        SpawnEnemy(optionType, unit.level, slot + RightOptionPattern, x, y);
    }
}

void FireShots(const EnemyRecord& unit, const RivalShot* list, int32_t count, double speed) {
    for (int32_t i = 0; i < count; ++i) {
        FireFromMuzzle(unit, list[i].gun, speed, list[i].angle, RivalGraphic);
    }
}

// One volley of a rising series: at the series' speed, which then steps up.
double NextVolleySpeed(EnemyRecord& unit, double base, double step) {
    const double speed = unit.auxB + base;
    unit.auxB += step;
    return speed;
}

// The PeaceMaker series: from the master's age t (the option's age + 42), ten volleys in the second
// half of each 120 frames.
bool MakerVolleyDue(int32_t t) {
    return t % 6 == 0 && t % 120 >= 60;
}

// The option's side: 0 left, 1 right.
int32_t OptionSide(const EnemyRecord& option) {
    return option.pattern / RightOptionPattern;
}

// An option's frame before it fires: it ends without score when its master is gone (the slot freed
// or refilled by another unit), eases out sideways, then rides beside the master. False when it
// has ended: then it neither rides nor fires.
bool RideWithMaster(EnemyRecord& option, const OptionKind& kind) {
    const int32_t masterSlot = option.pattern % RightOptionPattern;
    if (MasterGone(masterSlot, kind.masterType)) {
        EndWithoutScore(option);
        return false;
    }
    const int32_t side = OptionSide(option);
    const double outward = side == 0 ? -1.0 : 1.0;
    if (option.age == 0) {
        SetVelocity(option, outward * kind.entrySpeed, 1.0);
    }
    if (option.age == 6 || option.age == 12) {
        SetVelocity(option, option.vx * 0.5, option.vy * 0.5);
    }
    if (option.age >= OptionRidesFrom) {
        const EnemyRecord& master = EnemyPool[masterSlot];
        option.x = master.x + outward * kind.rideDx;
        option.y = master.y + 10;
    }
    return true;
}

// Shots at `heading` from points 8 units off the centre, at base + each turn.
void FireOffCentre(const EnemyRecord& unit, int32_t base, std::initializer_list<int32_t> turns, int32_t heading,
                   double speed) {
    for (const int32_t turn : turns) {
        const FieldPoint from = AlongFromExact(unit, 8, base + turn);
        SpawnBullet(from.x, from.y, speed, heading, RivalGraphic, Straight);
    }
}

// PeaceBringer's streams: a centre line and two lines 8 units either side of it, at `heading`.
void FireParallel(const EnemyRecord& unit, int32_t heading, double speed) {
    SpawnBullet(WholeX(unit), WholeY(unit), speed, heading, RivalGraphic, Straight);
    FireOffCentre(unit, heading, {64, 192}, heading, speed);
}

}  // namespace

void UpdatePeaceMaker(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    const int32_t age = unit.age;
    EnterAndLaunch(unit, slot, PeaceMakerOption);
    ApplySpeedSteps(unit, MakerSways, 12);
    // It leaves downward, moving on the way it came in.
    if (age == RivalLeavesAt) {
        SetVelocity(unit, 3.0 * EntrySide(unit), 3.0);
    }
    if (!Levelled(unit)) {
        return;
    }
    if (age == 60 || age == 180 || age == 300 || age == 420) {
        unit.auxB = 0;
    }
    if (MakerVolleyDue(age)) {
        const double speed = NextVolleySpeed(unit, 1.2, 0.4);
        FireShots(unit, MakerVolley, 5, speed);
        if (unit.level >= 3) {
            FireShots(unit, MakerSpread, 4, speed);
        }
    }
}

void UpdatePeaceMakerOption(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (!RideWithMaster(unit, MakerOption) || !Levelled(unit)) {
        return;
    }
    const int32_t age = unit.age;
    if (age == 18 || age == 138 || age == 258 || age == 378) {
        unit.auxB = 0;
    }
    if (MakerVolleyDue(age + OptionsLaunchAt)) {
        const double speed = NextVolleySpeed(unit, 1.2, 0.4);
        FireShots(unit, MakerOptionVolley, 3, speed);
        if (unit.level >= 3) {
            FireShots(unit, MakerOptionSpread[OptionSide(unit) == 0 ? 0 : 1], 2, speed);
        }
    }
}

void UpdatePeaceBringer(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    const int32_t age = unit.age;
    EnterAndLaunch(unit, slot, PeaceBringerOption);
    const bool weaving = age >= 60 && age < RivalLeavesAt;
    // A figure of eight over the field.
    if (weaving) {
        const double across = 1.5 * EnemySin[ReduceAngle(2 * ((age - 60) % 128))];
        unit.vx = unit.pattern == 0 ? -across : across;
        unit.vy = -1.5 * EnemyCos[ReduceAngle(4 * age + 16)];
    }
    // It leaves downward, back toward the side it came from.
    if (age == RivalLeavesAt) {
        SetVelocity(unit, -3.0 * EntrySide(unit), 3.0);
    }
    if (!Levelled(unit) || !weaving) {
        return;
    }
    const int32_t c = (age - 60) % 48;
    if (c == 0) {
        unit.auxB = 0;
    }
    if (c % 6 != 0 || c > 29) {
        return;
    }
    const int32_t a = AimFrom(unit.x, unit.y);
    const double speed = NextVolleySpeed(unit, 2.0, 0.5);
    FireParallel(unit, a, speed);
    if (unit.level >= 3) {
        FireOffCentre(unit, a, {52, 244}, a + 20, speed);
        FireOffCentre(unit, a, {12, 204}, a - 20, speed);
    }
}

void UpdatePeaceBringerOption(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (!RideWithMaster(unit, BringerOption) || !Levelled(unit)) {
        return;
    }
    const int32_t b = unit.age - OptionRidesFrom;
    if (b < 0 || b > 419) {
        return;
    }
    if (b % 48 == 0) {
        unit.auxB = 0;
    }
    if (b % 6 != 0 || b % 48 > 29) {
        return;
    }
    // Aimed from the master, leaning in toward it.
    const EnemyRecord& master = EnemyPool[unit.pattern % RightOptionPattern];
    const int32_t f = AimFrom(master.x, master.y);
    const int32_t v = OptionSide(unit) == 0 ? f + 20 : f - 20;
    const double speed = NextVolleySpeed(unit, 2.0, 0.5);
    FireParallel(unit, v, speed);
    if (unit.level >= 3) {
        FireOffCentre(unit, f, {32, 224}, f, speed);
    }
}
