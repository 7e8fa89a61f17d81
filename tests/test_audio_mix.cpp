// The game's one mix of sound effects and songs, as the player hears it: the loudest blasts over the loudest
// song never clip, the blasts of play stand over its songs, the limiter on the mixed output holds its ceiling
// without colouring quiet material or delaying anything past its look-ahead, every effect sounds as soon as its
// cause, the menu clicks stand level with each other, and every song runs back into its start without a jump
// in level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/mix_levels.h"
#include "platform/mix_limiter.h"
#include "tests/audio_test_files.h"
#include "tools/assetgen/midi_writer.h"
#include "tools/audio_report/audio_measure.h"
#include "tools/audio_report/song_render.h"

namespace {

constexpr double Rate = 44100.0;
constexpr double Frame = 0.016;  // one frame of the game's loop
constexpr double Pi = 3.14159265358979323846;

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

// The mixer's 16-bit output of a signal in -1..1 on both channels, clipped as the mixer clips its sum.
std::vector<int16_t> MixerOutput(const std::vector<double>& mono) {
    std::vector<int16_t> stereo;
    for (double s : mono) {
        int16_t sample = int16_t(std::clamp(std::lround(s * 32768.0), -32768L, 32767L));
        stereo.push_back(sample);
        stereo.push_back(sample);
    }
    return stereo;
}

std::vector<float> Scaled(const std::vector<int16_t>& stereo) {
    std::vector<float> out;
    for (int16_t s : stereo) out.push_back(float(s / 32768.0));
    return out;
}

// The limiter as the game sets it up, over blocks of `block` frames as the mixer's thread hands them over.
std::vector<int16_t> Limited(std::vector<int16_t> stereo, double makeUpDb = MixMakeUpDb, int32_t block = 1024) {
    static MixLimiter limiter;
    MixLimiterReset(limiter, makeUpDb, MixCeilingDb, MixReleaseMs, Rate);
    int32_t frames = int32_t(stereo.size() / 2);
    for (int32_t at = 0; at < frames; at += block) MixLimiterRun(limiter, &stereo[size_t(2 * at)], std::min(block, frames - at));
    return stereo;
}

int32_t FullScaleSamples(const std::vector<int16_t>& stereo) {
    int32_t count = 0;
    for (int16_t s : stereo) count += s >= 32767 || s <= -32767;
    return count;
}

const double TruePeakCeiling = std::pow(10.0, -1.0 / 20.0);  // -1 dBTP, what a converter or an encoder wants

TEST(GameMix, LoudestBlastsOverTheLoudestSongStayUnderFullScale) {
    // The worst a player can set off: three of the loudest effects one frame apart (a boss dying in a big
    // wave; one effect may come three times, its three voices), summed at the game's effect volume, with a
    // song at its highest peak at the game's music volume (every song's render is held under
    // SongPeakCeilingDb). The mixer sums them in 16 bits, so they must stay under full scale there; the make-up
    // gain after the sum lifts them past the ceiling, where the limiter must hold them.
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

    // The same moment as a signal: the song stands in as a low tone at its ceiling whose crest meets the
    // overlap's highest peak with the same sign, so the two add up as they do at worst.
    std::vector<const std::vector<double>*> chosen;
    for (size_t index : overlap.order) chosen.push_back(&loudest[index]);
    std::vector<double> mix = MixOneAfterAnother(chosen, Rate, Frame, EffectMixVolume / 128.0);
    size_t crest = 0;
    for (size_t i = 0; i < mix.size(); i += 1) {
        if (std::fabs(mix[i]) > std::fabs(mix[crest])) crest = i;
    }
    const double tone = 110.0, sign = mix[crest] < 0.0 ? -1.0 : 1.0;
    for (size_t i = 0; i < mix.size(); i += 1) {
        mix[i] += sign * song * std::cos(2.0 * Pi * tone * (double(i) - double(crest)) / Rate);
    }
    std::vector<int16_t> summed = MixerOutput(mix);
    EXPECT_EQ(FullScaleSamples(summed), 0) << "the mixer's 16-bit sum clips before the limiter";
    std::vector<int16_t> heard = Limited(summed);
    double truePeak = TruePeakLevel(Scaled(heard), 2);
    std::printf("after the make-up gain of %.1f dB and the limiter: true peak %.2f dBTP\n", MixMakeUpDb,
                ToDecibels(truePeak));
    EXPECT_LE(truePeak, TruePeakCeiling) << names;
    EXPECT_EQ(FullScaleSamples(heard), 0) << names;
}

TEST(GameMix, EffectsAndSongsKeepOneBalance) {
    // The songs play louder than the effects, so that the menus, where a song is all there is, do not sound
    // far quieter than play; but in play the blasts still stand over the song. Each blast as loud as the report
    // reckons a moment (its loudest 400 ms at the game's effect volume, heard with the silence after it), their
    // mean energy over the loudest song of play (its integrated loudness over its first minute at the game's
    // music volume). The make-up gain and the limiter come after both, so they keep this balance.
    const char* const blasts[] = {"sound/tm2_bom000.wav", "sound/bom06.wav", "sound/bom33.wav",   "sound/crash26.wav",
                                  "sound/bom00.wav",      "sound/bom32.wav", "sound/mecha07.wav"};
    std::vector<Effect> effects = LoadEffects();
    double energy = 0.0;
    for (const char* file : blasts) {
        std::vector<double> heard = Samples(effects, file);
        heard.resize(std::max(heard.size(), size_t(0.4 * Rate)), 0.0);
        std::vector<float> stereo;
        for (double s : heard) stereo.insert(stereo.end(), 2, float(s * EffectMixVolume / 128.0));
        double loudness = LoudestLoudness(stereo, 2, Rate, 0.4);
        std::printf("%s: %.1f LUFS over its loudest 400 ms\n", file, loudness);
        energy += std::pow(10.0, loudness / 10.0) / double(std::size(blasts));
    }
    const char* const playSongs[] = {"music/trailblazer.mid", "music/teardrop.mid", "music/eastyle.mid",
                                     "music/sol_battle062.mid", "music/sol_battle053.mid"};
    double loudestSong = -200.0;
    for (const char* file : playSongs) {
        RenderedSong song = RenderSong(GamePath(file), GameSoundFont, 60.0);
        ASSERT_TRUE(song.ok) << song.error;
        for (float& s : song.stereo) s *= float(SongMixVolume / 128.0);
        double loudness = IntegratedLoudness(song.stereo, 2, Rate);
        std::printf("%s: %.1f LUFS\n", file, loudness);
        loudestSong = std::max(loudestSong, loudness);
    }
    double blastLoudness = 10.0 * std::log10(energy);
    std::printf("blasts %.1f LUFS, loudest song of play %.1f LUFS\n", blastLoudness, loudestSong);
    EXPECT_GT(blastLoudness, loudestSong) << "the songs of play would drown the blasts";
    EXPECT_GT(EffectMixVolume, 16) << "so quiet that a player turns the speakers up into their hiss";
}

// A reproducible noise in -1..1.
std::vector<double> Noise(size_t frames, double level, uint32_t seed) {
    std::vector<double> out(frames);
    for (double& s : out) {
        seed = seed * 1664525u + 1013904223u;
        s = level * (double(seed >> 8) / double(1u << 23) - 1.0);
    }
    return out;
}

std::vector<double> Tone(size_t frames, double frequency, double level, double phase = 0.0) {
    std::vector<double> out(frames);
    for (size_t i = 0; i < frames; i += 1) out[i] = level * std::sin(2.0 * Pi * frequency * double(i) / Rate + phase);
    return out;
}

std::vector<double> Then(std::vector<double> first, const std::vector<double>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<double> Silence(double seconds) { return std::vector<double>(size_t(seconds * Rate), 0.0); }

TEST(MixLimiter, HoldsLoudBurstsUnderItsCeiling) {
    struct Case {
        const char* name;
        std::vector<double> burst;
    };
    std::vector<double> square = Tone(size_t(0.3 * Rate), 1000.0, 1.0);
    for (double& s : square) s = s < 0.0 ? -1.0 : 1.0;
    const Case cases[] = {
        {"noise at full scale", Noise(size_t(0.3 * Rate), 1.0, 7)},
        // A quarter of the rate, sampled half way up its slopes: every sample at 0.99, the wave's crests 3 dB
        // higher, between the samples.
        {"tone turning between samples", Tone(size_t(0.3 * Rate), Rate / 4.0, 0.99 * std::sqrt(2.0), Pi / 4.0)},
        // Every sample under the ceiling (0.81 of full scale), only the crests between them over it: the
        // limiter must not take quiet samples for a quiet wave.
        {"tone over the ceiling only between samples", Tone(size_t(0.3 * Rate), Rate / 4.0, 1.15, Pi / 4.0)},
        {"square wave at full scale", square},
        {"single click", Then(std::vector<double>{1.0}, Silence(0.01))},
    };
    for (double makeUpDb : {0.0, MixMakeUpDb, 12.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " raised by " + std::to_string(makeUpDb) + " dB");
            std::vector<int16_t> heard = Limited(MixerOutput(Then(Then(Silence(0.2), c.burst), Silence(0.3))), makeUpDb);
            EXPECT_LE(TruePeakLevel(Scaled(heard), 2), TruePeakCeiling);
            EXPECT_EQ(FullScaleSamples(heard), 0);
        }
    }
}

TEST(MixLimiter, PassesQuietMaterialUnchanged) {
    // A tone and a hiss well under the ceiling: frame for frame what came in, LimiterLookAheadFrames later.
    std::vector<double> quiet = Tone(size_t(Rate), 440.0, 0.25);
    std::vector<double> hiss = Noise(quiet.size(), 0.05, 3);
    for (size_t i = 0; i < quiet.size(); i += 1) quiet[i] += hiss[i];
    std::vector<int16_t> in = MixerOutput(quiet);
    std::vector<int16_t> out = Limited(in, 0.0);
    int32_t differing = 0;
    for (size_t i = 2 * LimiterLookAheadFrames; i < in.size(); i += 1) differing += out[i] != in[i - 2 * LimiterLookAheadFrames];
    EXPECT_EQ(differing, 0);
    // Raised by a make-up gain that keeps it under the ceiling, it comes out raised by that gain alone.
    const double makeUp = 4.0, gain = std::pow(10.0, makeUp / 20.0);
    out = Limited(in, makeUp);
    int32_t off = 0;
    for (size_t i = 2 * LimiterLookAheadFrames; i < in.size(); i += 1)
        off += std::abs(out[i] - double(in[i - 2 * LimiterLookAheadFrames]) * gain) > 1.0;
    EXPECT_EQ(off, 0);
}

TEST(MixLimiter, GainComesBackAfterABurst) {
    // Half a second of noise at full scale, then a quiet tone: the gain falls during the burst and is back
    // within the release's reach, so that the tone after it is heard as loud as it came in.
    std::vector<int16_t> in = MixerOutput(Then(Noise(size_t(0.5 * Rate), 1.0, 11), Tone(size_t(1.5 * Rate), 440.0, 0.1)));
    MixLimiter limiter;
    MixLimiterReset(limiter, MixMakeUpDb, MixCeilingDb, MixReleaseMs, Rate);
    std::vector<int16_t> out = in;
    std::vector<float> gains;  // after every block of 441 frames, 10 ms
    for (size_t at = 0; at < out.size() / 2; at += 441) {
        MixLimiterRun(limiter, &out[2 * at], 441);
        gains.push_back(MixLimiterGain(limiter));
    }
    EXPECT_LT(gains[40], 0.8f) << "no gain reduction during the burst";
    // The release is MixReleaseMs long: five of it after the burst, the gain stands within 1 % of full.
    size_t back = 50 + size_t(5.0 * MixReleaseMs / 10.0) + 1;
    ASSERT_LT(back, gains.size());
    EXPECT_GE(gains[back], 0.99f);
    double makeUp = std::pow(10.0, MixMakeUpDb / 20.0);
    int32_t off = 0;
    for (size_t i = 2 * (size_t(1.5 * Rate) + LimiterLookAheadFrames); i < out.size(); i += 1)
        off += std::abs(out[i] - double(in[i - 2 * LimiterLookAheadFrames]) * makeUp) > 1.0;
    EXPECT_EQ(off, 0) << "the tone is still turned down a second after the burst";
}

TEST(MixLimiter, DelaysNothingPastItsLookAhead) {
    // Every effect must start within a few milliseconds of its cause.
    static_assert(LimiterLookAheadFrames / Rate <= 0.002);
    struct Case {
        const char* name;
        std::vector<double> sound;  // from silence
    };
    const Case cases[] = {
        {"a quiet click", Then(std::vector<double>{0.3}, Silence(0.05))},
        {"a quiet tone", Tone(size_t(0.05 * Rate), 300.0, 0.2, 1.0)},
        {"a blast at full scale", Noise(size_t(0.2 * Rate), 1.0, 5)},
    };
    const size_t cause = 5000;
    for (const Case& c : cases) {
        std::vector<int16_t> in = MixerOutput(Then(Then(Silence(cause / Rate), c.sound), Silence(0.1)));
        // The mixer's blocks differ in size from one device to another; the output must not.
        for (int32_t block : {1, 7, 1024}) {
            SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(block));
            std::vector<int16_t> out = Limited(in, MixMakeUpDb, block);
            size_t first = 0;
            while (first < out.size() / 2 && out[2 * first] == 0) first += 1;
            EXPECT_EQ(first, cause + LimiterLookAheadFrames);
            // Heard at once: the output's first millisecond carries the sound at no less than a quarter of
            // its level in (the limiter turns the blast down to its ceiling, no further).
            std::vector<double> start(c.sound.begin(), c.sound.begin() + 44);
            std::vector<float> heard(out.begin() + long(2 * first), out.begin() + long(2 * (first + 44)));
            double heardPeak = 0.0;
            for (float s : heard) heardPeak = std::max(heardPeak, std::fabs(double(s)) / 32768.0);
            EXPECT_GE(heardPeak, 0.25 * PeakLevel(start));
        }
    }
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
