// What the songs cost: the song thread's render of one mixer buffer (1,024 frames, 23 ms at
// 44100 Hz) for each of the game's songs, and the mixer's own share of a callback while a song
// plays: the copy out of the ring and the limiter on the mixed output.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/songs.h"
#include "platform/mix_levels.h"
#include "platform/mix_limiter.h"
#include "platform/sdl_internal.h"
#include "platform/song_ring.h"
#include "platform/song_synth.h"

namespace {

constexpr int32_t Rate = 44100;
constexpr int32_t BufferFrames = 1024;  // the mixer's buffer, as the game opens the sound device

// One synthesizer for every benchmark, as the game has one.
SongSynth* Synth() {
    static SongSynth* synth = SongSynthOpen(Rate);
    return synth;
}

// Song `id` (1 to 14) started from its beginning, as the song check let it through; false when it
// cannot be.
bool StartSong(int32_t id) {
    const std::string file = (std::filesystem::path(TRENOVA_GAME_DIR) / SongFiles[id - 1]).string();
    auto score = std::make_shared<SongScore>();
    if (!Synth() || !MidiSongFilePlayable(file.c_str(), score.get())) return false;
    SongSynthStart(Synth(), score);
    return true;
}

// The song thread's work for one buffer of song `id`: four blocks rendered into the ring, which
// the mixer then empties. The song plays on from one iteration to the next, through its loop.
void BM_SongThreadBuffer(benchmark::State& state) {
    const int32_t id = int32_t(state.range(0));
    if (!StartSong(id)) {
        state.SkipWithError("no soundfont or song");
        return;
    }
    auto ring = std::make_unique<SongRing>();
    SongRingPlay(*ring, 1, true, 0);
    std::vector<int16_t> out(BufferFrames * 2);
    for (auto _ : state) {
        for (int32_t block = 0; block < BufferFrames / SongBlockFrames; ++block) SongRingRender(*ring, Synth(), 1);
        state.PauseTiming();
        SongRingMix(*ring, out.data(), BufferFrames);
        state.ResumeTiming();
    }
    state.SetLabel(SongFiles[id - 1]);
    SongSynthStop(Synth());
}
BENCHMARK(BM_SongThreadBuffer)->DenseRange(1, SongCount)->Unit(benchmark::kMicrosecond);

// The mixer's share of one callback while the mission select's song plays: its buffer taken out
// of a ring the song thread keeps filled, and (with "limiter" 1) the limiter over the mixed output.
void BM_MixerCallbackWithSong(benchmark::State& state) {
    if (!StartSong(1)) {
        state.SkipWithError("no soundfont or song");
        return;
    }
    auto ring = std::make_unique<SongRing>();
    SongRingPlay(*ring, 1, true, 0);
    auto limiter = std::make_unique<MixLimiter>();
    MixLimiterReset(*limiter, MixMakeUpDb, MixCeilingDb, MixReleaseMs, Rate);
    std::vector<int16_t> out(BufferFrames * 2);
    for (auto _ : state) {
        state.PauseTiming();
        while (SongRingHasRoom(*ring, 0)) SongRingRender(*ring, Synth(), 1);
        std::fill(out.begin(), out.end(), int16_t(0));
        state.ResumeTiming();
        SongRingMix(*ring, out.data(), BufferFrames);
        if (state.range(0)) MixLimiterRun(*limiter, out.data(), BufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
    SongSynthStop(Synth());
}
BENCHMARK(BM_MixerCallbackWithSong)->Arg(0)->Arg(1)->ArgName("limiter")->Unit(benchmark::kMicrosecond);

}  // namespace
