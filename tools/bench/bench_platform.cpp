// Platform benchmarks: a drawn frame of 600 scaled sprites into the headless back buffer, and
// the start-up of window, audio, font and soundfont.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/music.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/window.h"

namespace fs = std::filesystem;

namespace {

fs::path BenchFolderPath() { return fs::temp_directory_path() / ("trenova-bench-" + std::to_string(getpid())); }

void RemoveBenchFolder() {
    std::error_code error;
    fs::remove_all(BenchFolderPath(), error);
}

// A folder of its own for the files the benchmarks write, removed at exit.
fs::path BenchFolder() {
    static fs::path folder = [] {
        fs::create_directories(BenchFolderPath());
        std::atexit(RemoveBenchFolder);
        return BenchFolderPath();
    }();
    return folder;
}

// A 16 x 16 glowing ball with a transparent surround, like a bullet.
std::string WriteSprite() {
    std::string file = (BenchFolder() / "sprite.png").string();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            double d = std::hypot(x - 7.5, y - 7.5) / 8.0;
            Uint8 alpha = d >= 1 ? 0 : Uint8(255 * (1 - d * d));
            Uint32 pixel = SDL_MapRGBA(surface->format, 255, Uint8(128 + 127 * (1 - d)), 64, alpha);
            std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4, &pixel, 4);
        }
    }
    IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    return file;
}

// One note on a piano, as a format 0 Standard MIDI File.
std::string WriteSong() {
    std::string file = (BenchFolder() / "song.mid").string();
    const unsigned char song[] = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
        'M', 'T', 'r', 'k', 0, 0, 0, 15,
        0x00, 0xC0, 0x00,            // piano
        0x00, 0x90, 60, 100,         // middle C on
        0x60, 0x80, 60, 0,           // off a beat later
        0x00, 0xFF, 0x2F, 0x00,      // end of track
    };
    FILE* out = std::fopen(file.c_str(), "wb");
    std::fwrite(song, 1, sizeof song, out);
    std::fclose(out);
    return file;
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The start-up the game goes through, measured in a fresh copy of this program (fonts, the
// soundfont and SDL are loaded once per process), with SDL's dummy drivers unless the environment
// picks real ones (e.g. under Xvfb). The copy runs only the probe, which prints
// "startup <window and audio> <font> <soundfont>" in milliseconds and exits.
constexpr const char* StartUpProbe = "TRENOVA_BENCH_STARTUP_PROBE";

void MeasureStartUp() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string song = WriteSong();
    std::string face = Cp932FromUtf8("ＭＳ Ｐゴシック");
    std::string sample = Cp932FromUtf8("弾幕トレノヴァ");
    auto start = std::chrono::steady_clock::now();
    SystemInit();
    double windowAndAudio = MsSince(start);

    auto fontStart = std::chrono::steady_clock::now();
    FontSetSize(24);
    FontSetFace(face.c_str(), -1);
    FontSetType(2);
    benchmark::DoNotOptimize(TextWidth(sample.c_str(), int32_t(sample.size()), 0));
    double font = MsSince(fontStart);

    auto songStart = std::chrono::steady_clock::now();
    GGS4OpenDevice(-1100, WindowGetHandle());
    GGS4AddListFromFileA(song.c_str(), 1, 1);
    GGS4Play(17, 1, 0, 0, 0);
    double soundFont = MsSince(songStart);

    SystemEnd();
    GGS4CloseDevice();
    std::printf("startup %f %f %f\n", windowAndAudio, font, soundFont);
    std::fflush(stdout);
}

[[maybe_unused]] const bool StartUpProbeRegistered =
    std::getenv(StartUpProbe) && benchmark::RegisterBenchmark("StartUpProbe", [](benchmark::State& state) {
        for (auto _ : state) {
        }
        MeasureStartUp();
        std::_Exit(0);
    })->Iterations(1);

void BM_StartUp(benchmark::State& state) {
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string command = std::string(StartUpProbe) + "=1 '" + self + "' --benchmark_filter=StartUpProbe 2>/dev/null";
    for (auto _ : state) {
        FILE* probe = popen(command.c_str(), "r");
        double windowAndAudio = 0, font = 0, soundFont = 0;
        int read = 0;
        char line[256];
        while (probe && read != 3 && std::fgets(line, sizeof line, probe))
            read = std::sscanf(line, "startup %lf %lf %lf", &windowAndAudio, &font, &soundFont);
        if (probe) pclose(probe);
        if (read != 3) {
            state.SkipWithError("the start-up probe did not report");
            break;
        }
        double total = windowAndAudio + font + soundFont;
        state.SetIterationTime(total / 1000.0);
        state.counters["window_audio_ms"] = windowAndAudio;
        state.counters["font_ms"] = font;
        state.counters["soundfont_ms"] = soundFont;
    }
}

void BM_DrawScaledSprites(benchmark::State& state) {
    HeadlessEnable(true);
    SystemInit();
    int32_t sprite = GraphicsLoadImage(WriteSprite().c_str(), 0);
    bool turned = state.range(0) != 0;
    constexpr int32_t Sprites = 600;
    for (auto _ : state) {
        ScreenClear();
        GraphicsSetBlendMode(1, 224);
        for (int32_t i = 0; i < Sprites; ++i) {
            int32_t x = (i * 37) % 640;
            int32_t y = (i * 53) % 480;
            GraphicsDrawScaledRotated(x, y, 1.5, turned ? i * 0.1 : 0.0, sprite, 1, 0);
        }
        GraphicsSetBlendMode(0, 255);
        ScreenPresent();
    }
    state.SetItemsProcessed(state.iterations() * Sprites);
    GraphicsDeleteHandle(sprite, 0);
}

}  // namespace

BENCHMARK(BM_StartUp)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawScaledSprites)->Arg(0)->Arg(1)->ArgName("turned")->Unit(benchmark::kMillisecond);
