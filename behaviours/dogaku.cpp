// The Dogaku battery: a heavy ground battery with two pods that SpawnEnemy places beside it. The
// battery fires fans and launches slow orbs that stop and burst into a ring and a random fountain;
// the pods fire curling columns and aimed strings. Every lost pod costs the battery 850 hp.
#include "behaviours/behaviours.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "engine/enemy_bullets.h"
#include "platform/random.h"

namespace {

constexpr int32_t PodLossHp = 850;
// The battery's gun sits 44 units below its centre.
constexpr Muzzle DogakuGun = {0, 44};
constexpr int32_t DogakuCycle = 300;
constexpr int32_t DogakuFansAt = 30;
constexpr int32_t DogakuOrbAt = 150;

// One fan of the battery: directions f + first + 16 n, each at the three speeds.
struct DogakuFan {
    int32_t first;
    int32_t count;
    int32_t graphic;
    int32_t modifier;
};
constexpr DogakuFan DogakuFans[2] = {
    {-32, 5, 1, StopAimRelaunch},  // they stop, take a new aim and go again
    {-48, 7, 0, Straight},
};
constexpr double DogakuFanSpeeds[3] = {1.4, 2.1, 2.8};

// Pods whose battery is gone die when they stand above this line.
constexpr int32_t PodOrphanLine = 260;
constexpr int32_t PodColumnsAt = 30;
constexpr int32_t PodColumnCycle = 150;
constexpr int32_t PodStringCycle = 90;
constexpr Muzzle PodStringGun = {0, 7};

// The pods' strings of six aimed shots, 5 frames apart: the left pod (pattern 1) in the first half
// of its 90 frames, aiming from its gun; the right pod in the second half, aiming from its centre.
struct PodString {
    int32_t start;
    bool aimFromGun;
};
constexpr PodString LeftPodString = {0, true};
constexpr PodString RightPodString = {45, false};

constexpr int32_t OrbStopsAt = 24;
constexpr int32_t OrbBurstsAt = 30;
constexpr int32_t OrbFountainBullets = 40;

// The orb's flight: speed along its pattern angle by age.
struct OrbSpeed {
    int32_t age;
    double speed;
};
constexpr OrbSpeed OrbSpeeds[3] = {{0, 4.0}, {12, 2.0}, {18, 1.0}};

int32_t CountPods() {
    int32_t pods = 0;
    for (const EnemyRecord& unit : EnemyPool) {
        pods += unit.active == 1 && unit.type == DogakuPod ? 1 : 0;
    }
    return pods;
}

// Losing pods costs hp but never kills the battery. The pods are counted over the whole pool, so
// two batteries count each other's; and both pods lost in one frame cost nothing at all.
void CountLostPods(EnemyRecord& unit) {
    const int32_t pods = CountPods();
    bool lost = false;
    if (pods == 1 && unit.work1 == 0) {
        unit.work1 = 1;
        lost = true;
    } else if (pods == 0 && unit.work1 == 1) {
        unit.work1 = 2;
        lost = true;
    }
    if (lost) {
        unit.hp -= PodLossHp;
        if (unit.hp < 1) {
            unit.hp = 1;
        }
    }
}

void FireDogakuFans(EnemyRecord& unit) {
    const int32_t f = AimFrom(unit, DogakuGun);
    unit.work0 = f;
    const int32_t x = static_cast<int32_t>(unit.x);
    const int32_t y = static_cast<int32_t>(unit.y + DogakuGun.dy);
    for (const DogakuFan& fan : DogakuFans) {
        for (int32_t n = 0; n < fan.count; ++n) {
            for (const double speed : DogakuFanSpeeds) {
                SpawnBullet(x, y, speed, f + fan.first + 16 * n, fan.graphic, fan.modifier);
            }
        }
    }
}

void FirePodColumns(const EnemyRecord& unit) {
    const bool left = unit.pattern == 1;
    for (int32_t d = 0; d < 7; ++d) {
        const double speed = 2.1 + 0.18 * d;
        for (const int32_t dx : {-8, 8}) {
            FireFromMuzzle(unit, {dx, -6 - 4 * d}, speed, left ? 0 : 128, 7,
                           left ? TurnClockwiseSlow : TurnAnticlockwiseSlow);
        }
    }
}

void FirePodString(EnemyRecord& unit, const PodString& string) {
    const int32_t c = unit.age % PodStringCycle - string.start;
    if (c < 0 || c > 25 || c % 5 != 0) {
        return;
    }
    if (c == 0) {
        unit.work0 = string.aimFromGun ? AimFrom(unit, PodStringGun) : AimFrom(unit.x, unit.y);
    }
    FireFromMuzzle(unit, PodStringGun, 2.3, unit.work0, 9, DipAndRecover);
}

// The burst: a ring of nine at rest on the half circle behind the orb, speeding up into a fan of
// +-16 along its flight, then a fountain thrown upward that falls back at one of three speeds. The
// generator is seeded from the player's position, so a replay throws the same fountain.
void BurstOrb(const EnemyRecord& orb) {
    const int32_t p = orb.pattern;
    for (int32_t i = 0; i < 9; ++i) {
        const FieldPoint start = AlongFromExact(orb, 10, p + 16 * i + 192);
        SpawnBullet(start.x, start.y, 0, p + 4 * i - 16, 9, AccelerateEarly);
    }
    RandomSeed(EnemyPlayerY * 100 + EnemyPlayerX);
    for (int32_t n = 0; n < OrbFountainBullets; ++n) {
        const int32_t g = RandomUpTo(480);
        const int32_t a = RandomUpTo(255);
        const int32_t r = RandomUpTo(10);
        const int32_t l = RandomUpTo(100);
        const int32_t m = RandomUpTo(2);
        const FieldPoint from = AlongFromExact(orb, r, a);
        SpawnBulletVelocity(from.x, from.y, 6, Fall18 + m, 2.8 * g / 480 - 1.4, -3.1 - 2.5 * l / 100);
    }
}

}  // namespace

void UpdateDogaku(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (unit.age == 0) {
        unit.work1 = 0;
        SetVelocity(unit, 0.0, 0.0);
    }
    CountLostPods(unit);
    if (unit.level < 1 || unit.level > 4) {
        return;
    }
    const int32_t phase = unit.age % DogakuCycle;
    if (phase == DogakuFansAt) {
        FireDogakuFans(unit);
    }
    if (phase == DogakuOrbAt) {
        const int32_t aim = AimFrom(unit, DogakuGun);
        SpawnEnemy(DogakuOrb, 1, aim, static_cast<int32_t>(unit.x), static_cast<int32_t>(unit.y) + DogakuGun.dy);
    }
}

void UpdateDogakuPod(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    if (unit.age == 0) {
        SetVelocity(unit, 0.0, 0.0);
    }
    // A pod whose battery is gone dies without score, unless it already stands low on the field.
    if (IsEnemyTypeAlive(Dogaku) != 1 && unit.y < PodOrphanLine) {
        EndWithoutScore(unit);
    }
    if (unit.level < 1 || unit.level > 4) {
        return;
    }
    if (unit.age % PodColumnCycle == PodColumnsAt) {
        FirePodColumns(unit);
    }
    FirePodString(unit, unit.pattern == 1 ? LeftPodString : RightPodString);
}

void UpdateDogakuOrb(int32_t slot) {
    EnemyRecord& orb = EnemyPool[slot];
    for (const OrbSpeed& step : OrbSpeeds) {
        if (orb.age == step.age) {
            SetVelocityAlong(orb, step.speed, orb.pattern);
        }
    }
    if (orb.age == OrbStopsAt) {
        SetVelocity(orb, 0.0, 0.0);
    }
    if (orb.age != OrbBurstsAt) {
        return;
    }
    // It ends itself; its death and explosion follow in the enemy update.
    orb.hp = 0;
    if (orb.level != 0) {
        BurstOrb(orb);
    }
}
