// Measuring the game's sounds and songs as a player hears them: levels, where the energy sits in the
// spectrum, how fast a sound rises, and how loud a song plays.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

// A RIFF WAVE file as read back: 16-bit PCM samples, interleaved when there is more than one channel.
struct WavFile {
    bool valid = false;
    uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};
WavFile DecodeWav(const std::vector<uint8_t>& bytes);
// The first channel, scaled to -1..1.
std::vector<double> WavFirstChannel(const WavFile& wav);

// The bands a sound's energy is shared into. Laptop speakers give next to nothing below about 100 Hz, so
// what a sound holds between 100 Hz and 2 kHz is what carries on them.
struct AudioBand {
    const char* name;
    double low, high;  // Hz
};
constexpr int32_t AudioBandCount = 5;
constexpr AudioBand AudioBands[AudioBandCount] = {
    {"<60", 0.0, 60.0},
    {"60-100", 60.0, 100.0},
    {"100-2k", 100.0, 2000.0},
    {"2k-6k", 2000.0, 6000.0},
    {">6k", 6000.0, 1e9},
};
enum AudioBandIndex : int32_t { BandSub, BandLow, BandBody, BandPresence, BandAir };

double ToDecibels(double level);  // 20 log10, -200 for silence

struct SoundFigures {
    double seconds = 0.0;
    double peakDb = -200.0;  // dBFS
    double rmsDb = -200.0;   // dBFS over the whole sound
    double onsetMs = 0.0;    // time until the sound first reaches 97 % of its peak
    std::array<double, AudioBandCount> bandShare{};  // fractions of the energy, summing to 1
};
// samples in -1..1, one channel.
SoundFigures MeasureSound(const std::vector<double>& samples, double rate);
// Seconds until |sample| first reaches `fraction` of the peak.
double OnsetSeconds(const std::vector<double>& samples, double rate, double fraction);
std::array<double, AudioBandCount> BandShares(const std::vector<double>& samples, double rate);

// Integrated loudness in LUFS (ITU-R BS.1770: K-weighted, 400 ms blocks, absolute and relative gates) of
// interleaved samples in -1..1.
double IntegratedLoudness(const std::vector<float>& interleaved, int32_t channels, double rate);
// The same over the first `seconds` only (all of it when shorter): what a player hears as a screen starts its song.
double OpeningLoudness(const std::vector<float>& interleaved, int32_t channels, double rate, double seconds);
