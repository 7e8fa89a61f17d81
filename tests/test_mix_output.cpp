// What the player hears from the game's own mix: the real platform in a child process, on SDL's disk audio
// driver, which writes the device's output to a file as a sound card would play it. A burst of the loudest
// blasts, each on all three of its voices in one frame (a bomb that takes out a wave at once), sums far past
// the ceiling in the mixer; the limiter on the mixed output holds it under.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/mix_levels.h"
#include "platform/sdl_internal.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "tests/audio_test_files.h"
#include "tools/assetgen/audio_wav.h"
#include "tools/audio_report/audio_measure.h"

namespace {

const char* const Blasts[] = {"sound/tm2_bom000.wav", "sound/bom06.wav",  "sound/bom33.wav",   "sound/crash26.wav",
                              "sound/bom00.wav",      "sound/bom32.wav",  "sound/mecha07.wav", "sound/eco01.wav"};
constexpr int32_t Voices = 3;  // as the game loads every effect

// In a child process, the real platform opens its sound device on SDL's disk driver (writing to `file`), loads
// the blasts as the game does, and once the device has written a moment of silence plays each of them on every
// voice in one go; it shuts down once the device has written 2.5 s more, by when they have died away. The
// child waits for what the device has written, not for the clock: a busy machine may run the device late.
// True when the child ended well; one that hangs is ended by its own alarm after `seconds`.
bool RecordBurst(const std::string& file, uint32_t seconds) {
    constexpr int64_t BytesPerSecond = 44100 * 2 * 2;
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        alarm(seconds);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        HarnessUseDiskAudio(file);
        if (!freopen("/dev/null", "w", stderr)) _exit(3);
        if (SystemInit() != 0 || !Platform.audioOpen) _exit(4);
        std::vector<int32_t> handles;
        for (const char* blast : Blasts) handles.push_back(SoundLoad(GamePath(blast).c_str(), Voices, -1));
        if (std::count(handles.begin(), handles.end(), -1) != 0) _exit(5);
        if (!HarnessWaitForFileBytes(file, BytesPerSecond * 3 / 10, deadline)) _exit(6);
        const int64_t burstAt = HarnessFileBytes(file);
        for (int32_t handle : handles) {
            for (int32_t voice = 0; voice < Voices; voice += 1) SoundPlay(handle, 1, 1);
        }
        if (!HarnessWaitForFileBytes(file, burstAt + BytesPerSecond * 5 / 2, deadline)) _exit(7);
        SystemEnd();
        _exit(0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(MixedOutput, HoldsABurstOfTheLoudestBlastsUnderTheCeiling) {
    const double ceiling = std::pow(10.0, MixCeilingDb / 20.0);
    // The burst as the mixer sums it, every voice starting on the same sample: without the limiter it would
    // pass the ceiling, and clip.
    std::vector<double> sum;
    for (const char* blast : Blasts) {
        WavFile wav = DecodeWav(ReadBytes(blast));
        ASSERT_TRUE(wav.valid) << blast;
        std::vector<double> samples = WavFirstChannel(wav);
        sum.resize(std::max(sum.size(), samples.size()), 0.0);
        for (size_t i = 0; i < samples.size(); i += 1) sum[i] += Voices * samples[i] * EffectMixVolume / 128.0;
    }
    ASSERT_GT(PeakLevel(sum), 1.0) << "a burst that never needs the limiter shows nothing";

    const std::string file = (std::filesystem::temp_directory_path() /
                              ("trenova-mix-output-" + std::to_string(getpid()) + ".raw")).string();
    ASSERT_TRUE(RecordBurst(file, 60)) << "the child could not open the disk audio device or play the blasts";
    const std::vector<int16_t> samples = HarnessReadSamples(file);
    std::remove(file.c_str());
    std::vector<float> stereo(samples.size() / 2 * 2);
    int32_t fullScale = 0;
    double peak = 0.0;
    for (size_t i = 0; i < stereo.size(); i += 1) {
        const int16_t s = samples[i];
        fullScale += s >= 32767 || s <= -32767;
        stereo[i] = float(s / 32768.0);
        peak = std::max(peak, std::fabs(double(stereo[i])));
    }
    ASSERT_GE(stereo.size(), size_t(2 * 2.0 * 44100)) << "the recording stops before the burst has died away";
    const double truePeak = TruePeakLevel(stereo, 2);
    std::printf("burst summed %.1f dBFS; heard: peak %.2f dBFS, true peak %.2f dBTP, %d samples at full scale\n",
                ToDecibels(PeakLevel(sum)), ToDecibels(peak), ToDecibels(truePeak), fullScale);
    EXPECT_GE(ToDecibels(peak), MixCeilingDb - 3.0) << "the burst was not heard";
    // Every sample under the ceiling, and the wave between them, as a converter draws it, under the -1 dBTP
    // that the ceiling leaves room for (the limiter reckons it by its own interpolation, which may differ from
    // this measure by a hundredth of a dB).
    EXPECT_LE(peak, ceiling);
    EXPECT_LE(ToDecibels(truePeak), -1.0);
    EXPECT_EQ(fullScale, 0);
}

}  // namespace
