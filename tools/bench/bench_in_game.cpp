// One in-game update (and one whole frame, update and drawing) with the ship firing.
#include <benchmark/benchmark.h>

#include "core/buttons.h"
#include "core/shared_state.h"
#include "core/wipes.h"
#include "engine/hud.h"
#include "engine/player_ship.h"
#include "platform/headless.h"
#include "screens/glyph_text.h"
#include "screens/in_game.h"
#include "tools/bench/bench_setup.h"

namespace {

// The first mission past its wipe-in, the platform headless and the pictures loaded once. The
// ship keeps its barrier up, so that it flies and fires through the whole run of the benchmark.
void StartFiringStage(bool laser) {
    static bool picturesLoaded = false;
    if (!picturesLoaded) {
        StartBenchPlatform();
        LoadWipePictures();
        LoadNumberPictures();
        LoadGlyphFont();
        picturesLoaded = true;
    }
    CurrentStage = 1;
    ChosenShip = 0;
    DemoPlayback = 0;
    InGameSetup();
    for (int32_t& frames : HeldFrames) frames = 0;
    while (PlayState == PlayWipeIn) InGameFrame();
    PlayerShip.invincible = 1 << 30;
    HeldFrames[ButtonShot] = 1;
    HeldFrames[laser ? ButtonLaser : ButtonLeft] = 1;
}

void BM_InGameUpdateFiring(benchmark::State& state) {
    StartFiringStage(state.range(0) == 1);
    for (auto _ : state) {
        RunGameUpdate();
        HeadlessClearRecords();
    }
    InGameTeardown();
}
BENCHMARK(BM_InGameUpdateFiring)->Arg(0)->Arg(1)->ArgName("laser");

void BM_InGameFrameFiring(benchmark::State& state) {
    StartFiringStage(false);
    for (auto _ : state) {
        InGameFrame();
        HeadlessClearRecords();
    }
    InGameTeardown();
}
BENCHMARK(BM_InGameFrameFiring);

// Mission 1's DEMO PLAY from its first frame to its end, as the replay tests and the runner's
// --no-draw play it: every frame's logic, no drawing.
void BM_ReplayMissionLogicOnly(benchmark::State& state) {
    StartFiringStage(false);
    InGameTeardown();
    HeadlessSkipDrawing(true);
    int32_t frames = 0;
    for (auto _ : state) {
        CurrentStage = 1;
        DemoPlayback = 1;
        InGameSetup();
        frames = 0;
        while (InGameFrame() == InGameStay) ++frames;
        InGameTeardown();
        HeadlessClearRecords();
    }
    DemoPlayback = 0;
    HeadlessSkipDrawing(false);
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ReplayMissionLogicOnly)->Unit(benchmark::kMillisecond);

}  // namespace

