// The audio report's measurements, on signals whose figures are known.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "tools/audio_report/audio_measure.h"

namespace {

constexpr double Rate = 44100.0;
constexpr double Pi = 3.14159265358979323846;

std::vector<double> Sine(double frequency, double amplitude, double seconds) {
    std::vector<double> out(size_t(seconds * Rate));
    for (size_t i = 0; i < out.size(); i += 1) out[i] = amplitude * std::sin(2.0 * Pi * frequency * double(i) / Rate);
    return out;
}

std::vector<float> Stereo(const std::vector<double>& left, const std::vector<double>& right) {
    std::vector<float> out;
    for (size_t i = 0; i < left.size(); i += 1) {
        out.push_back(float(left[i]));
        out.push_back(float(right[i]));
    }
    return out;
}

TEST(AudioMeasure, PutsASineInItsBand) {
    struct Case {
        double frequency;
        AudioBandIndex band;
    };
    const Case cases[] = {{40.0, BandSub}, {80.0, BandLow}, {150.0, BandBody}, {1000.0, BandBody},
                          {3000.0, BandPresence}, {9000.0, BandAir}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        std::array<double, AudioBandCount> shares = BandShares(Sine(c.frequency, 0.5, 0.5), Rate);
        EXPECT_GT(shares[size_t(c.band)], 0.95);
        double total = 0.0;
        for (double share : shares) total += share;
        EXPECT_NEAR(total, 1.0, 1e-9);
    }
}

TEST(AudioMeasure, SharesTwoEqualSinesEvenly) {
    std::vector<double> low = Sine(40.0, 0.4, 1.0), body = Sine(500.0, 0.4, 1.0);
    for (size_t i = 0; i < low.size(); i += 1) low[i] += body[i];
    std::array<double, AudioBandCount> shares = BandShares(low, Rate);
    EXPECT_NEAR(shares[BandSub], 0.5, 0.02);
    EXPECT_NEAR(shares[BandBody], 0.5, 0.02);
}

TEST(AudioMeasure, OnsetIsWhenTheSoundFirstNearsItsPeak) {
    struct Case {
        double rampSeconds;  // a linear rise to full level, then held
    };
    const Case cases[] = {{0.0}, {0.0005}, {0.002}, {0.01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rampSeconds);
        std::vector<double> sound(size_t(0.05 * Rate), 0.8);
        size_t ramp = size_t(c.rampSeconds * Rate);
        for (size_t i = 0; i < ramp; i += 1) sound[i] = 0.8 * double(i) / double(ramp);
        // Reaching 97 % of the peak takes 97 % of the ramp, to the sample.
        EXPECT_NEAR(OnsetSeconds(sound, Rate, 0.97), 0.97 * c.rampSeconds, 1.5 / Rate);
    }
    EXPECT_EQ(OnsetSeconds({}, Rate, 0.97), 0.0);
}

TEST(AudioMeasure, MeasuresPeakAndRms) {
    SoundFigures figures = MeasureSound(Sine(1000.0, 0.5, 1.0), Rate);
    EXPECT_NEAR(figures.seconds, 1.0, 1e-9);
    EXPECT_NEAR(figures.peakDb, ToDecibels(0.5), 0.01);
    EXPECT_NEAR(figures.rmsDb, ToDecibels(0.5 / std::sqrt(2.0)), 0.01);
    EXPECT_EQ(ToDecibels(0.0), -200.0);
}

TEST(AudioMeasure, ReadsLoudnessAsTheBroadcastStandardDoes) {
    // A 1 kHz sine whose peak stands at -20 dBFS in both channels reads -20 LUFS; in one channel, 3 dB less.
    std::vector<double> tone = Sine(1000.0, 0.1, 10.0);
    std::vector<double> silence(tone.size(), 0.0);
    EXPECT_NEAR(IntegratedLoudness(Stereo(tone, tone), 2, Rate), -20.0, 0.1);
    EXPECT_NEAR(IntegratedLoudness(Stereo(tone, silence), 2, Rate), -23.0, 0.1);
    // The gates leave silence out: a tone and as long a silence read as the tone alone.
    std::vector<double> toneThenSilence = tone;
    toneThenSilence.insert(toneThenSilence.end(), silence.begin(), silence.end());
    EXPECT_NEAR(IntegratedLoudness(Stereo(toneThenSilence, toneThenSilence), 2, Rate), -20.0, 0.1);
    EXPECT_NEAR(OpeningLoudness(Stereo(toneThenSilence, toneThenSilence), 2, Rate, 5.0), -20.0, 0.1);
    EXPECT_EQ(IntegratedLoudness(Stereo(silence, silence), 2, Rate), -200.0);
}

TEST(AudioMeasure, FindsTheLoudestStretch) {
    // Two seconds of a tone that reads -20 LUFS, then silence: its loudest 400 ms is the tone's loudness, its
    // loudest 3 s holds a third of silence.
    std::vector<double> tone = Sine(1000.0, 0.1, 2.0), rest(size_t(4.0 * Rate), 0.0);
    tone.insert(tone.end(), rest.begin(), rest.end());
    std::vector<float> stereo = Stereo(tone, tone);
    EXPECT_NEAR(LoudestLoudness(stereo, 2, Rate, 0.4), -20.0, 0.1);
    EXPECT_NEAR(LoudestLoudness(stereo, 2, Rate, 3.0), -20.0 + 10.0 * std::log10(2.0 / 3.0), 0.1);
    EXPECT_EQ(LoudestLoudness(Stereo(Sine(1000.0, 0.1, 0.3), Sine(1000.0, 0.1, 0.3)), 2, Rate, 0.4), -200.0);
}

TEST(AudioMeasure, FindsTheTruePeakBetweenSamples) {
    struct Case {
        double frequency, phase;
        double samplePeak;  // what the largest sample shows of a wave whose crests stand at 0.5
    };
    const Case cases[] = {
        {1000.0, 0.0, 0.5},                          // sampled finely: the samples find the crest
        {Rate / 4.0, Pi / 4.0, 0.5 / std::sqrt(2.0)},  // every sample half way up a slope: 3 dB short
        {Rate / 6.0, 0.0, 0.5 * std::sqrt(3.0) / 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        std::vector<double> wave(size_t(0.5 * Rate)), silence(wave.size(), 0.0);
        for (size_t i = 0; i < wave.size(); i += 1) wave[i] = 0.5 * std::sin(2.0 * Pi * c.frequency * double(i) / Rate + c.phase);
        // Faded in and out over 10 ms: a wave cut off at full level overshoots its crests where it starts.
        size_t fade = size_t(0.01 * Rate);
        for (size_t i = 0; i < fade; i += 1) {
            double rise = 0.5 - 0.5 * std::cos(Pi * double(i) / double(fade));
            wave[i] *= rise;
            wave[wave.size() - 1 - i] *= rise;
        }
        EXPECT_NEAR(PeakLevel(wave), c.samplePeak, 0.01);
        // The true peak stands at the crests, within a few hundredths of a decibel, in either channel.
        EXPECT_NEAR(ToDecibels(TruePeakLevel(Stereo(wave, silence), 2)), ToDecibels(0.5), 0.05);
        EXPECT_NEAR(ToDecibels(TruePeakLevel(Stereo(silence, wave), 2)), ToDecibels(0.5), 0.05);
    }
    EXPECT_EQ(TruePeakLevel({}, 2), 0.0);
}

}  // namespace
