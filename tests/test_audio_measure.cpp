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

}  // namespace
