// The game's one mix of sound effects and songs, as the player hears it: the loudest blasts over the loudest
// song never clip, every effect sounds as soon as its cause, the menu clicks stand level with each other, and
// every song runs back into its start without a jump in level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/mix_levels.h"
#include "tests/audio_test_files.h"
#include "tools/assetgen/midi_writer.h"
#include "tools/audio_report/audio_measure.h"
#include "tools/audio_report/song_render.h"

namespace {

constexpr double Rate = 44100.0;
constexpr double Frame = 0.016;  // one frame of the game's loop

struct Effect {
    std::string file;
    std::vector<double> samples;
};

std::vector<Effect> LoadEffects() {
    std::vector<Effect> effects;
    for (const std::string& file : ManifestFiles(AssetKind::Sound)) {
        WavFile wav = DecodeWav(ReadBytes(file));
        EXPECT_TRUE(wav.valid) << file;
        EXPECT_EQ(wav.rate, uint32_t(Rate)) << file;
        if (wav.valid) effects.push_back(Effect{file, WavFirstChannel(wav)});
    }
    return effects;
}

const std::vector<double>& Samples(const std::vector<Effect>& effects, const std::string& file) {
    static const std::vector<double> none;
    for (const Effect& effect : effects) {
        if (effect.file == file) return effect.samples;
    }
    ADD_FAILURE() << "no " << file;
    return none;
}

TEST(GameMix, LoudestBlastsOverTheLoudestSongStayUnderFullScale) {
    // The worst a player can set off: three of the loudest effects one frame apart (a boss dying in a big
    // wave; one effect may come three times, its three voices), summed at the game's effect volume, with a
    // song at its highest peak at the game's music volume (every song's render is held under
    // SongPeakCeilingDb).
    std::vector<Effect> effects = LoadEffects();
    ASSERT_EQ(effects.size(), 26u);
    std::sort(effects.begin(), effects.end(),
              [](const Effect& a, const Effect& b) { return PeakLevel(a.samples) > PeakLevel(b.samples); });
    effects.resize(8);
    std::vector<std::vector<double>> loudest;
    for (const Effect& effect : effects) loudest.push_back(effect.samples);
    SoundOverlap overlap = LoudestOverlap(loudest, Rate, Frame, EffectMixVolume / 128.0, 3);
    double song = std::pow(10.0, SongPeakCeilingDb / 20.0) * SongMixVolume / 128.0;
    double total = overlap.peak + song;
    std::string names;
    for (size_t index : overlap.order) names += effects[index].file + " ";
    std::printf("loudest overlap: %s%.1f dBFS, with a song at its ceiling %.1f dBFS\n", names.c_str(),
                ToDecibels(overlap.peak), ToDecibels(total));
    EXPECT_LT(ToDecibels(total), -0.3) << names;
}

TEST(GameMix, EffectsAndSongsKeepOneBalance) {
    // The headroom is the same for both: an effect stands against a song as it did at full volume.
    EXPECT_EQ(EffectMixVolume, SongMixVolume);
    EXPECT_GT(EffectMixVolume, 16) << "so quiet that a player turns the speakers up into their hiss";
}

TEST(SoundEffects, SoundWithinMillisecondsOfTheirCause) {
    // Every effect is heard (-30 dBFS in its file) within 5 ms of the frame that plays it.
    std::vector<Effect> effects = LoadEffects();
    for (const Effect& effect : effects) {
        double heard = SecondsToReach(effect.samples, Rate, -30.0);
        EXPECT_GE(heard, 0.0) << effect.file;
        EXPECT_LE(heard, 0.005) << effect.file;
    }
    // The blasts and the bomb hit at once: within 12 dB of their peak inside 20 ms.
    const char* const impacts[] = {"sound/eco01.wav", "sound/bom32.wav",  "sound/tm2_bom000.wav", "sound/bom06.wav",
                                   "sound/bom33.wav", "sound/bom00.wav",  "sound/mecha07.wav",    "sound/don21.wav"};
    for (const char* file : impacts) {
        const std::vector<double>& samples = Samples(effects, file);
        double peakDb = ToDecibels(PeakLevel(samples));
        double struck = SecondsToReach(samples, Rate, peakDb - 12.0);
        EXPECT_GE(struck, 0.0) << file;
        EXPECT_LE(struck, 0.02) << file;
    }
}

TEST(SoundEffects, CursorTickStandsLevelWithConfirmAndCancel) {
    // The ear hears a click by its energy over some tens of milliseconds.
    std::vector<Effect> effects = LoadEffects();
    double tick = LoudestStretchDb(Samples(effects, "sound/kachi05.wav"), Rate, 0.05);
    double confirm = LoudestStretchDb(Samples(effects, "sound/kachi42.wav"), Rate, 0.05);
    double cancel = LoudestStretchDb(Samples(effects, "sound/pi32.wav"), Rate, 0.05);
    std::printf("cursor %.1f, confirm %.1f, cancel %.1f dBFS over 50 ms\n", tick, confirm, cancel);
    EXPECT_NEAR(tick, confirm, 4.0);
    EXPECT_NEAR(tick, cancel, 4.0);
}

class SongSeam : public ::testing::TestWithParam<std::string> {};

TEST_P(SongSeam, EndsNearTheLevelItStartsAt) {
    // The game loops every song from its end marker straight back to its start. The last bars are rendered
    // from four bars before the end (no note of the songs sounds longer than that), the opening from the start.
    std::string path = GamePath(GetParam());
    RenderedSong opening = RenderSong(path, GameSoundFont, 0.2);
    RenderedSong ending = RenderSongEnding(path, GameSoundFont, 16 * MidiTicksPerQuarter);
    ASSERT_TRUE(opening.ok) << opening.error;
    ASSERT_TRUE(ending.ok) << ending.error;
    ASSERT_GE(ending.stereo.size(), size_t(2 * Rate));
    double jump = SeamJumpDb(opening.stereo, ending.stereo, Rate, 0.1);
    std::printf("%s: %.1f dB across the loop\n", GetParam().c_str(), jump);
    EXPECT_LE(std::fabs(jump), 6.0);
}

INSTANTIATE_TEST_SUITE_P(EverySong, SongSeam, ::testing::ValuesIn(ManifestFiles(AssetKind::Song)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return FileTestName(info.param); });

}  // namespace
