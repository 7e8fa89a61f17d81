// One update of the whole enemy engine, and one drawing of it, under a crowded field: 42 enemies at level 4, a boss, 42
// effects and the given number of live bullets (256: the pool is full and every shot fired
// scans it in vain), with the ship's laser on and its shots flying. The field is restored
// before every update (outside the timing) so that each one sees the same crowd.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>

#include "core/shared_state.h"
#include "engine/bosses.h"
#include "engine/effects.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "tools/bench/bench_setup.h"

namespace {

struct Field {
    BulletSlot bullets[BulletSlotCount];
    uint64_t bulletSlotsTaken[BulletSlotWords];
    EnemyRecord enemies[EnemySlotCount];
    EnemyRecord body;
    EnemyRecord parts[BossPartCount];
    EffectSlot effects[EffectSlotCount];
    ShotSlot shots[ShotSlotCount];
    PlayerShipRecord ship;
    int32_t score;
};

void Save(Field& field) {
    std::copy(std::begin(BulletPool), std::end(BulletPool), field.bullets);
    std::copy(std::begin(BulletSlotsTaken), std::end(BulletSlotsTaken), field.bulletSlotsTaken);
    std::copy(std::begin(EnemyPool), std::end(EnemyPool), field.enemies);
    field.body = BossBody;
    std::copy(std::begin(BossParts), std::end(BossParts), field.parts);
    std::copy(std::begin(EffectPool), std::end(EffectPool), field.effects);
    std::copy(std::begin(ShotPool), std::end(ShotPool), field.shots);
    field.ship = PlayerShip;
    field.score = Score;
}

void Restore(const Field& field) {
    std::copy(std::begin(field.bullets), std::end(field.bullets), BulletPool);
    std::copy(std::begin(field.bulletSlotsTaken), std::end(field.bulletSlotsTaken), BulletSlotsTaken);
    std::copy(std::begin(field.enemies), std::end(field.enemies), EnemyPool);
    BossBody = field.body;
    std::copy(std::begin(field.parts), std::end(field.parts), BossParts);
    std::copy(std::begin(field.effects), std::end(field.effects), EffectPool);
    std::copy(std::begin(field.shots), std::end(field.shots), ShotPool);
    PlayerShip = field.ship;
    Score = field.score;
    BossActive = 1;
}

// Every enemy type with statistics, in turn, at level 4, in the field and firing.
void FillField(int32_t bullets) {
    StartBenchPlatform();
    CurrentStage = 25;
    DemoPlayback = 0;
    ExtendThresholds = {2000000000, 0, 2000000000, 0};
    ResetEnemies();
    InitEnemies();
    InitEffects();
    InitBullets();
    ResetPlayerShip();
    PlayerShip.laserSegments = 16;
    int32_t type = 1;
    for (int32_t slot = 0; slot < EnemySlotCount; ++slot) {
        while (!EnemyTypeStats[type].exists || type == ArkSoldier || type == MalfunctionNeutral || type == Dogaku) {
            type = type % (EnemyTypeCount - 1) + 1;
        }
        SpawnEnemy(type, 4, 0, 20 + (slot % 7) * 32, 20 + (slot / 7) * 30);
        EnemyPool[slot].age = 60;
        EnemyPool[slot].firstVisibleAge = 0;
        type = type % (EnemyTypeCount - 1) + 1;
    }
    SpawnBoss(Surprise, 4, 0);
    BossBody.y = 40;
    BossBody.firstVisibleAge = 0;
    constexpr int32_t Programs[] = {Straight, Homing, SlowThenFast, TurnClockwiseSlow, AccelerateLate,
                                    Fall28, StopSpinAim, PulseSpeed, WaveLaser, GroundLaser};
    for (int32_t i = 0; i < bullets; ++i) {
        SpawnBullet(24 + (i * 37) % 180, 20 + (i * 53) % 200, 0.5, i * 11, i % BulletGraphicCount,
                    Programs[i % 10]);
    }
    for (int32_t i = 0; i < EffectSlotCount; ++i) {
        SpawnExplosion(i % ExplosionKindCount, 80, 30 + (i * 29) % 180, 30 + (i * 41) % 180);
        EffectPool[i].timer = (i * 7) % 28;
    }
    for (int32_t i = 0; i < ShotSlotCount; ++i) {
        ShotPool[i] = ShotSlot{1, ShotInner, 40.0 + 7 * i, 60.0 + 5 * i, 0, -16};
    }
}

void BM_EngineUpdateFullField(benchmark::State& state) {
    FillField(static_cast<int32_t>(state.range(0)));
    Field field;
    Save(field);
    for (auto _ : state) {
        state.PauseTiming();
        Restore(field);
        HeadlessClearRecords();
        state.ResumeTiming();
        UpdateBullets();
        UpdateEnemies();
        UpdateBoss();
        UpdateEffects();
        benchmark::DoNotOptimize(Score);
    }
    state.counters["bullets"] = LiveBulletCount;
    state.counters["enemies"] = LiveEnemyCount;
    state.counters["effects"] = LiveEffectCount;
}
BENCHMARK(BM_EngineUpdateFullField)->Arg(256)->Arg(128)->ArgName("bullets");

// The same crowd drawn into the headless surface: the field's layers in the game's order.
void BM_DrawFullField(benchmark::State& state) {
    FillField(BulletSlotCount);
    UpdateBullets();
    UpdateEnemies();
    UpdateBoss();
    UpdateEffects();
    for (auto _ : state) {
        ScreenClear();
        DrawEnemiesGround();
        DrawBoss();
        DrawEnemiesAir();
        DrawEffects();
        DrawShots();
        DrawPlayerShip();
        DrawLaser();
        DrawBullets();
        HeadlessClearRecords();
    }
    state.counters["bullets"] = LiveBulletCount;
    state.counters["effects"] = LiveEffectCount;
}
BENCHMARK(BM_DrawFullField)->Unit(benchmark::kMillisecond);

}  // namespace
