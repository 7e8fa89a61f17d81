// Octroopers: a kite weapon towed by a tank. The whole boss is one timeline on the tank's age:
// the tank drives in from the left and parks, the kite flies its figures and fires while the
// tank fires its own patterns, at 1416 both turn away unhittable, and at 1710 the boss is gone.
#include "behaviours/boss_common.h"
#include "behaviours/bosses.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "engine/bosses.h"
#include "engine/enemy_bullets.h"
#include "engine/field.h"
#include "platform/random.h"

namespace {

EnemyRecord& Tank() { return BossBody; }
EnemyRecord& Kite() { return BossParts[0]; }

// The kite's pose, read by the drawing.
enum KitePose : int32_t {
    KiteLevel = 0,
    KiteFlying = 1,
    KitePullingUp = 2,  // drawn raised by the kite's auxB
    KiteLeanRight = 3,
    KiteLeanLeft = 4,
};

constexpr Muzzle TankGun = {13, -14};
constexpr Muzzle K1 = {-20, 16};
constexpr Muzzle K2 = {20, 16};
constexpr Muzzle K3 = {-34, 4};
constexpr Muzzle K4 = {34, 4};

// ---- Movement ------------------------------------------------------------------------------

// The tow: tank and kite drive in together and both have come 240 when the tank parks at
// (192, 88) at age 69.
struct TowSpeed {
    int32_t age;
    double vx;
};
constexpr TowSpeed TowSpeeds[] = {{0, 4}, {50, 3}, {57, 2}, {64, 1}, {69, 0}};

constexpr BossEvent TankEvents[] = {
    VariantMessageAt(0, 1, 277),
    OpenGateAt(111),
    VariantMessageAt(586, 1, 278),
    MessageAt(1416, 298),
    ShutGateAt(1416),
    VelocityAt(1450, 0.5, 0),
    VelocityAt(1470, 0.5, 0.5),
    EscapeAt(1710),
};

// The kite's own timeline: its poses, and its moves (a glide of 24 frames, halved twice, arrives
// exactly 24 on).
struct KitePoseAt {
    int32_t age;
    int32_t pose;
};
constexpr KitePoseAt KitePoses[] = {
    {0, KiteLeanRight},
    {81, KiteFlying},     {111, KiteLevel},
    {552, KiteFlying},    {586, KiteLevel},
    {870, KiteLevel},
    {896, KitePullingUp}, {926, KiteFlying},   {1046, KiteLevel},
    {1064, KiteLeanLeft}, {1098, KiteLevel},
    {1416, KiteLeanLeft}, {1450, KiteLeanRight},
};
constexpr BossEvent KiteEvents[] = {
    GlideToAt(81, 120, 32, 24),  ScaleVelocityAt(101, 0.5),  ScaleVelocityAt(107, 0.5),
    StopAt(111),
    GlideToAt(552, 120, 32, 24), ScaleVelocityAt(570, 0.5),  ScaleVelocityAt(578, 0.5),
    StopAt(586),
    StopAt(870),
    VyAt(926, 0.4),
    StopAt(1046),
    GlideToAt(1064, 40, 56, 24), ScaleVelocityAt(1082, 0.5), ScaleVelocityAt(1090, 0.5),
    StopAt(1098),
    StopAt(1406),
    GlideToAt(1416, 144, 70, 24), ScaleVelocityAt(1434, 0.5), ScaleVelocityAt(1442, 0.5),
    VxAt(1450, 0.5),
    VelocityAt(1470, 0.5, 0.5),
};

// The swoops of ages 120 to 551, one every 120 frames: the kite pulls up, then dives at the
// player's column or, right above the player, swerves 90 away towards the middle, alternating
// between the heights 64 and 32.
void SwoopKite(int32_t c) {
    EnemyRecord& kite = Kite();
    if (c == 0) {
        kite.work0 = KitePullingUp;
        kite.auxB = 0;
    }
    if (c <= 23) {
        kite.auxB += 0.5;
    }
    if (c == 24) {
        kite.work0 = KiteFlying;
    } else if (c == 72) {
        const double height = kite.y <= 40 ? 64 : 32;
        kite.vy = (height - kite.y) / 24;
        if (EnemyPlayerX - kite.x > 24 || EnemyPlayerX - kite.x < -24) {
            kite.vx = (EnemyPlayerX - kite.x) / 24;
            kite.work0 = kite.vx > 0 ? KiteLeanRight : KiteLeanLeft;
        } else if (kite.x < 120) {
            kite.vx = 3.75;
            kite.work0 = KiteLeanRight;
        } else {
            kite.vx = -3.75;
            kite.work0 = KiteLeanLeft;
        }
    } else if (c == 90 || c == 98) {
        kite.vx *= 0.5;
        kite.vy *= 0.5;
    } else if (c == 106) {
        kite.vx = 0;
        kite.vy = 0;
    } else if (c == 112) {
        kite.work0 = KiteLevel;
    }
}

void MoveOctroopers(int32_t a) {
    EnemyRecord& kite = Kite();
    for (const TowSpeed& tow : TowSpeeds) {
        if (tow.age == a) {
            Tank().vx = tow.vx;
            kite.vx = tow.vx;
        }
    }
    for (const KitePoseAt& pose : KitePoses) {
        if (pose.age == a) {
            kite.work0 = pose.pose;
        }
    }
    RunPartEvents(kite, a, KiteEvents);
    if (a >= 120 && a <= 551) {
        SwoopKite(a % 120);
    }
    if (a >= 614 && a <= 869) {
        // One loop of an ellipse.
        kite.work0 = KiteFlying;
        kite.vx = EnemyCos[a - 614] * 1.7;
        kite.vy = EnemySin[a - 614] * 0.8;
    }
    if (a >= 896 && a <= 925) {
        // The pull-up starts from the kite's level.
        if (a == 896) {
            kite.auxB = 0;
        }
        kite.auxB += 0.4;
    }
    if (a >= 1106 && a <= 1405) {
        // A wave of 64 frames while drifting right.
        kite.vx = 0.65;
        kite.vy = -2 * EnemyCos[4 * ((a - 1106) % 64)];
    }
    if (a == 1416) {
        Tank().halfWidth = -16;
        Tank().halfHeight = -16;
        kite.halfWidth = -16;
        kite.halfHeight = -16;
    }
}

// ---- Tank fire -----------------------------------------------------------------------------

// A sweep from right through down to left, speeding up: w counts from the window's start.
void FireTankSweep(int32_t a) {
    const int32_t w = a < 360 ? a - 120 : a - 360;
    FireFromMuzzle(Tank(), TankGun, w / 30.0 + 0.5, Whole(1.5 * w), 1);
}

void FireTankAimed(int32_t) { FireAimedFromMuzzle(Tank(), TankGun, 2.2, 1); }

// An exhaust plume that drifts back while the tank drives in, from the unreseeded generator.
void FireTankPlume(int32_t) {
    const double vy = RandomUpTo(60) / 10.0 - 3;
    const FieldPoint muzzle = MuzzlePoint(Tank(), TankGun);
    SpawnBulletVelocity(muzzle.x, muzzle.y, 1, DriftRight, -1, vy);
}

// A two-armed spiral, six bullets a time.
void FireTankSpiral(int32_t a) {
    for (const int32_t angle : {2 * a, 2 * a + 128}) {
        for (const double speed : {2.0, 1.8, 1.6}) {
            FireFromMuzzle(Tank(), TankGun, speed, angle, 16);
        }
    }
}

constexpr FiringRow TankFireLevelsOneTwo[] = {
    {{120, 209, 6}, FireTankSweep},
    {{360, 449, 6}, FireTankSweep},
    {{1106, 1405, 20}, FireTankAimed},
};
constexpr FiringRow TankFireLevelsThreeFour[] = {
    {{0, 119, 1}, FireTankPlume},
    {{120, 899, 6}, FireTankSpiral},
    {{1106, 1405, 6}, FireTankAimed},
};

// ---- Kite fire -----------------------------------------------------------------------------

void FireKiteSwoop(int32_t a) {
    const EnemyRecord& kite = Kite();
    const int32_t c = a % 120;
    if (c == 24) {
        for (int32_t i = 0; i < 6; ++i) {
            const double speed = i * 0.5 + 0.8;
            FireFromMuzzle(kite, K1, speed, 64, 15);
            FireFromMuzzle(kite, K2, speed, 64, 15);
        }
    } else if (c == 48 || c == 60) {
        const int32_t spread = c == 48 ? 10 : 20;
        for (const double speed : {1.8, 2.2}) {
            FireFromMuzzle(kite, K3, speed, 64 + spread, 15);
            FireFromMuzzle(kite, K4, speed, 64 - spread, 15);
        }
    } else if (c >= 72 && c <= 95 && a % 4 == 0) {
        // During the dive, from the trailing wing and the inner gun of the leading one.
        const double speed = (c - 72) * 0.4 / 6 + 1.4;
        const bool leaningRight = kite.work0 == KiteLeanRight;
        const Muzzle first = leaningRight ? Muzzle{-29, 3} : K1;
        const Muzzle second = leaningRight ? K2 : Muzzle{29, 3};
        FireAimedFromMuzzle(kite, first, speed, 16);
        FireAimedFromMuzzle(kite, second, speed, 16);
    }
}

// 32 bullets spraying from the four muzzles, every 32 frames from 630.
struct SprayAngles {
    int32_t n, m;
};
constexpr SprayAngles KiteSpray[] = {{64, 64}, {43, 85}, {22, 106}, {1, 127}};
constexpr VolleyShot KiteSprayShots[] = {{2.1, 0, 2}, {1.9, 0, 4}};

void FireKiteSpray() {
    const EnemyRecord& kite = Kite();
    for (const SprayAngles& row : KiteSpray) {
        FireVolley(kite, K1, row.n - 64, KiteSprayShots, 2);
        FireVolley(kite, K2, row.m + 64, KiteSprayShots, 2);
        FireVolley(kite, K3, row.n, KiteSprayShots, 2);
        FireVolley(kite, K4, row.m, KiteSprayShots, 2);
    }
}

// The aims of ages 936 to 1026 are taken once, at 926, from each muzzle.
int32_t* const StoredKiteAims[4] = {&BossParts[0].work1, &BossParts[0].work2, &BossParts[1].work1,
                              &BossParts[1].work2};
constexpr Muzzle KiteMuzzles[4] = {K1, K2, K3, K4};

void StoreKiteAims(int32_t) {
    for (int32_t g = 0; g < 4; ++g) {
        *StoredKiteAims[g] = AimFrom(Kite(), KiteMuzzles[g]);
    }
}

constexpr int32_t InnerFan[] = {0, 10, 20, -10, -20};
constexpr int32_t OuterFan[] = {0, 20, 40, -20, -40};

void FireKiteStoredFans(int32_t) {
    for (int32_t g = 0; g < 4; ++g) {
        FireSpread(Kite(), KiteMuzzles[g], *StoredKiteAims[g], g < 2 ? InnerFan : OuterFan, 5, 2.5, 2);
    }
}

// The crossing streams of the wave, by a mod 96.
struct WaveVolley {
    int32_t m;
    int32_t angles[4];  // K1, K2, K3, K4
};
constexpr WaveVolley KiteWave[] = {
    {0, {64, 64, 64, 64}},  {48, {64, 64, 64, 64}}, {12, {80, 48, 48, 80}}, {36, {80, 48, 48, 80}},
    {24, {96, 32, 32, 96}}, {60, {48, 80, 80, 48}}, {84, {48, 80, 80, 48}}, {72, {32, 96, 96, 32}},
};

void FireKiteWave(int32_t a) {
    for (const WaveVolley& row : KiteWave) {
        if (row.m != a % 96) {
            continue;
        }
        for (int32_t g = 0; g < 4; ++g) {
            FireFromMuzzle(Kite(), KiteMuzzles[g], 1.2, row.angles[g], 16);
        }
    }
}

constexpr FiringRow KiteFire[] = {
    {{120, 551, 1}, FireKiteSwoop},
    {AtFrame(926), StoreKiteAims},
    {{926, 1033, 18}, FireKiteStoredFans},
    {{1106, 1405, 12}, FireKiteWave},
};

void FireOctroopers(int32_t a) {
    const int32_t level = Tank().level;
    if (LevelIn(level, 1, 2)) {
        RunFiringTable(a, TankFireLevelsOneTwo);
    } else if (LevelIn(level, 3, 4)) {
        RunFiringTable(a, TankFireLevelsThreeFour);
    }
    if (LevelIn(level, 1, 4)) {
        RunFiringTable(a, KiteFire);
        if (InWindow(a - 630, {0, 224, 32})) {
            FireKiteSpray();
        }
    }
}

}  // namespace

void UpdateOctroopers() {
    const int32_t a = BossBody.age;
    MoveOctroopers(a);
    if (RunBossEvents(a, TankEvents) == 0) {
        return;
    }
    FireOctroopers(a);
}
