// Measuring the game's sounds and songs as a player hears them: levels, where the energy sits in the
// spectrum, how fast a sound rises, and how loud a song plays.
#pragma once
#include <array>
#include <cstddef>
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
// Seconds from the start until the level over the last millisecond first reaches levelDb (dBFS); -1 when
// it never does. How soon a player hears a sound after its cause.
double SecondsToReach(const std::vector<double>& samples, double rate, double levelDb);
// The highest RMS level (dBFS) over any stretch of `seconds`: how loud a short sound strikes the ear, which
// sums a click's energy over some tens of milliseconds rather than hearing its peak.
double LoudestStretchDb(const std::vector<double>& samples, double rate, double seconds);
// The sounds started one after another, `spacing` seconds apart, each scaled by `gain`, summed as the mixer
// sums its channels (before it clips).
std::vector<double> MixOneAfterAnother(const std::vector<const std::vector<double>*>& sounds, double rate,
                                       double spacing, double gain);
double PeakLevel(const std::vector<double>& samples);  // largest |sample|
// Of every ordered choice of `count` of the sounds (one sound may come more than once: it has several
// voices), started `spacing` seconds apart at `gain`, the one whose sum peaks highest.
struct SoundOverlap {
    std::vector<size_t> order;  // indices into the sounds, in the order they start
    double peak = 0.0;          // largest |sample| of the sum
};
SoundOverlap LoudestOverlap(const std::vector<std::vector<double>>& sounds, double rate, double spacing, double gain,
                            int32_t count);

// RMS level (dBFS) of interleaved stereo frames [from, from + frames), clamped to what there is.
double StereoRmsDb(const std::vector<float>& interleaved, size_t fromFrame, size_t frames);
// The two channels averaged into one, for the band shares of a song.
std::vector<double> StereoToMono(const std::vector<float>& interleaved);
// How a looping song's level jumps where its end runs back into its start: the RMS level of the last `seconds`
// of `ending` (a render that stops at the song's end marker) less that of the first `seconds` of `opening`
// (a render from its start), in dB.
double SeamJumpDb(const std::vector<float>& opening, const std::vector<float>& ending, double rate, double seconds);

// Integrated loudness in LUFS (ITU-R BS.1770: K-weighted, 400 ms blocks, absolute and relative gates) of
// interleaved samples in -1..1.
double IntegratedLoudness(const std::vector<float>& interleaved, int32_t channels, double rate);
// The loudest stretch of `seconds` (a multiple of 100 ms; 3 s is the standard's short-term loudness, 400 ms its
// momentary loudness), in LUFS without gates: how loud the busiest moment strikes, where the integrated figure
// tells the whole. -200 when there is less than one stretch.
double LoudestLoudness(const std::vector<float>& interleaved, int32_t channels, double rate, double seconds);
// The true peak of interleaved samples: the largest |value| of the signal the samples stand for, found by
// interpolating four points to every sample (ITU-R BS.1770's 4x oversampling), as a converter or a lossy
// encoder reconstructs it; it stands above the largest sample where the wave turns between two samples.
double TruePeakLevel(const std::vector<float>& interleaved, int32_t channels);
// The same over the first `seconds` only (all of it when shorter): what a player hears as a screen starts its song.
double OpeningLoudness(const std::vector<float>& interleaved, int32_t channels, double rate, double seconds);
