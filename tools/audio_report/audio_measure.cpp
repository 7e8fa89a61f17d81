/*
 * Turns decoded WAV bytes and rendered float buffers into the figures the report prints. Mono
 * sounds in -1..1 go through level, onset, sliding-window energy and FFT band-share measures.
 * Interleaved buffers go through a K-weighted pipeline in 100 ms steps, which the gated integrated
 * loudness and the ungated loudest-stretch loudness both use. A 4x interpolating search finds the
 * true peak. The helpers in the anonymous namespaces hold no state, except that each Biquad
 * carries its own delay values, so a fresh pair is built for every channel.
 */
#include "tools/audio_report/audio_measure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Reads `bytes` bytes starting at `at` as an unsigned little-endian integer, shifting in from the
// highest-addressed byte down; e.g. bytes 0x10 0x27 give 0x2710 = 10000. Callers keep at + bytes
// within b.
uint32_t Little(const std::vector<uint8_t>& b, size_t at, int32_t bytes) {
    uint32_t value = 0;
    for (int32_t i = bytes - 1; i >= 0; i -= 1) value = (value << 8) | b[at + size_t(i)];
    return value;
}

// In-place radix-2 transform; size a power of two.
void Transform(std::vector<std::complex<double>>& x) {
    // First reorders the elements into bit-reversed index order. j is kept as the bit reversal of
    // i by adding one from the top bit down, carrying through set bits; e.g. with n = 8, i = 1
    // gives j = 4 and i = 3 gives j = 6. Swapping only when i < j swaps each pair once.
    size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; i += 1) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    // Then combines butterflies of length 2, 4, ..., n. Within each block the twiddle w starts at
    // 1 and is multiplied by e^(-2πi/length) for each k, so this is the negative-exponent
    // transform, left unnormalized.
    for (size_t length = 2; length <= n; length <<= 1) {
        std::complex<double> step = std::polar(1.0, -2.0 * Pi / double(length));
        for (size_t start = 0; start < n; start += length) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < length / 2; k += 1) {
                std::complex<double> even = x[start + k];
                std::complex<double> odd = x[start + k + length / 2] * w;
                x[start + k] = even + odd;
                x[start + k + length / 2] = even - odd;
                w *= step;
            }
        }
    }
}

// Second-order IIR section in transposed direct form II. z1 and z2 carry the delayed state between
// calls, so one instance must be fed one channel's samples in order. The denominator is taken as
// normalized to a0 = 1, with a1 and a2 entering with a minus sign.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;
    double Step(double in) {
        double out = b0 * in + z1;
        z1 = b1 * in - a1 * out + z2;
        z2 = b2 * in - a2 * out;
        return out;
    }
};

// The two stages of the K-weighting curve, worked out for any sample rate from their analogue prototypes:
// a high shelf of about +4 dB above 1.7 kHz (the head's effect) and a high-pass near 38 Hz.
Biquad KShelf(double rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    // k = tan(π f0 / rate) is the bilinear prewarp, so the corner lands at f0 for any rate; e.g.
    // at 48000 Hz the tangent's argument is about 0.110.
    double k = std::tan(Pi * f0 / rate);
    // vh is the shelf's linear gain, about 1.585 for 4 dB.
    double vh = std::pow(10.0, gainDb / 20.0);
    double vb = std::pow(vh, 0.4996667741545416);
    // All five coefficients are divided by a0 so the denominator's leading term is 1, as
    // Biquad::Step assumes.
    double a0 = 1.0 + k / q + k * k;
    return Biquad{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad KHighPass(double rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    double k = std::tan(Pi * f0 / rate);
    double a0 = 1.0 + k / q + k * k;
    // The numerator 1, -2, 1 is (1 - z^-1)^2, two zeros at DC, so a constant input decays to zero
    // output.
    return Biquad{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// Block loudness in LUFS from a mean square. The floor of 1e-20 keeps log10 finite for silence,
// which then reads -200.691.
double BlockLoudness(double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-20)); }

}  // namespace

// Walks the RIFF chunks after the 12-byte header, each being an ID, a 4-byte little-endian size
// and a payload padded to even length. A truncated chunk stops the walk, and whatever was set so
// far is returned. valid only becomes true once a data chunk of 16-bit samples follows a fmt chunk
// with nonzero channels and rate; later data chunks append.
WavFile DecodeWav(const std::vector<uint8_t>& b) {
    WavFile wav;
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        return wav;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
        size_t size = Little(b, at + 4, 4);
        if (at + 8 + size > b.size()) return wav;
        // Fields sit at fixed offsets in the fmt payload: format tag at 0, channels at 2, rate at
        // 4 and bits per sample at 14. The byte rate and block align between them are skipped.
        if (id == "fmt " && size >= 16) {
            wav.format = Little(b, at + 8, 2);
            wav.channels = Little(b, at + 10, 2);
            wav.rate = Little(b, at + 12, 4);
            wav.bits = Little(b, at + 22, 2);
            haveFormat = true;
        } else if (id == "data" && haveFormat && wav.bits == 16) {
            // Each pair is cast to int16_t, so 0xFFFF becomes -1; an odd trailing byte is dropped.
            for (size_t i = 0; i + 1 < size; i += 2) wav.samples.push_back(int16_t(Little(b, at + 8 + i, 2)));
            wav.valid = wav.channels > 0 && wav.rate > 0;
        }
        // The pad byte after an odd-sized chunk is skipped; e.g. a 3-byte chunk at 12 moves the
        // walk to 12 + 8 + 3 + 1 = 24.
        at += 8 + size + (size & 1);
    }
    return wav;
}

std::vector<double> WavFirstChannel(const WavFile& wav) {
    std::vector<double> out;
    if (!wav.valid) return out;
    // Takes every channels-th sample from index 0, the first channel of each frame. The validity
    // check guarantees channels > 0, which the stride needs. Dividing by 32768 maps -32768 to
    // exactly -1 and 32767 to just under 1.
    for (size_t i = 0; i < wav.samples.size(); i += wav.channels) out.push_back(wav.samples[i] / 32768.0);
    return out;
}

// Zero and negative levels both give -200.
double ToDecibels(double level) { return level > 0.0 ? 20.0 * std::log10(level) : -200.0; }

// Finds the peak first, then the first index whose magnitude reaches fraction of it. For all-zero
// samples the peak is 0, so index 0 qualifies and the result is 0. The time is the sample's start;
// e.g. index 441 at 44100 Hz is 0.01 s.
double OnsetSeconds(const std::vector<double>& samples, double rate, double fraction) {
    double peak = 0.0;
    for (double s : samples) peak = std::max(peak, std::fabs(s));
    for (size_t i = 0; i < samples.size(); i += 1) {
        if (std::fabs(samples[i]) >= fraction * peak) return double(i) / rate;
    }
    return 0.0;
}

double SecondsToReach(const std::vector<double>& samples, double rate, double levelDb) {
    // Keeps a running sum of squares over the last window samples (1 ms, at least one). The target
    // turns dB power into energy over the window; e.g. -20 dBFS at 48000 Hz gives window 48 and
    // target 0.01 × 48 = 0.48. Before a full window has passed, the missing samples count as
    // silence. Returns the end of the crossing sample, hence i + 1.
    size_t window = std::max<size_t>(1, size_t(rate * 0.001));
    double target = std::pow(10.0, levelDb / 10.0) * double(window);  // energy over the window
    double energy = 0.0;
    for (size_t i = 0; i < samples.size(); i += 1) {
        energy += samples[i] * samples[i];
        if (i >= window) energy -= samples[i - window] * samples[i - window];
        if (energy >= target) return double(i + 1) / rate;
    }
    return -1.0;
}

double LoudestStretchDb(const std::vector<double>& samples, double rate, double seconds) {
    // Uses the same running window energy as SecondsToReach and keeps the largest. E.g. a 10 ms
    // click held at 0.5, measured over 50 ms: 0.25 × N / 5N = 0.05, RMS about 0.224, about -13
    // dBFS.
    size_t window = std::max<size_t>(1, size_t(rate * seconds));
    double energy = 0.0, loudest = 0.0;
    for (size_t i = 0; i < samples.size(); i += 1) {
        energy += samples[i] * samples[i];
        if (i >= window) energy -= samples[i - window] * samples[i - window];
        loudest = std::max(loudest, energy);
    }
    // A sound shorter than the stretch is heard with the silence after it.
    return ToDecibels(std::sqrt(loudest / double(window)));
}

std::vector<double> MixOneAfterAnother(const std::vector<const std::vector<double>*>& sounds, double rate,
                                       double spacing, double gain) {
    std::vector<double> mix;
    for (size_t k = 0; k < sounds.size(); k += 1) {
        // Sound k starts at round(k × spacing × rate) samples; e.g. k = 2 with 0.05 s at 44100 Hz
        // starts at 4410. The mix grows to cover the latest end, and overlaps add without
        // limiting. The pointers are only read during the call.
        size_t offset = size_t(std::lround(double(k) * spacing * rate));
        if (mix.size() < offset + sounds[k]->size()) mix.resize(offset + sounds[k]->size(), 0.0);
        for (size_t i = 0; i < sounds[k]->size(); i += 1) mix[offset + i] += gain * (*sounds[k])[i];
    }
    return mix;
}

double PeakLevel(const std::vector<double>& samples) {
    double peak = 0.0;
    for (double s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

SoundOverlap LoudestOverlap(const std::vector<std::vector<double>>& sounds, double rate, double spacing, double gain,
                            int32_t count) {
    SoundOverlap loudest;
    // Tries every one of sounds.size()^count orders, mixes each, and keeps the first order with
    // the strictly highest peak, so ties keep the earlier one. The cost grows exponentially; e.g.
    // 6 sounds and count 3 give 216 mixes. If every mix is silent, order stays empty and peak 0.
    if (sounds.empty() || count <= 0) return loudest;
    std::vector<size_t> order(size_t(count), 0);
    for (;;) {
        std::vector<const std::vector<double>*> chosen;
        for (size_t index : order) chosen.push_back(&sounds[index]);
        double peak = PeakLevel(MixOneAfterAnother(chosen, rate, spacing, gain));
        if (peak > loudest.peak) loudest = SoundOverlap{order, peak};
        // The next choice, counting in base sounds.size().
        size_t digit = 0;
        while (digit < order.size() && ++order[digit] == sounds.size()) order[digit++] = 0;
        if (digit == order.size()) return loudest;
    }
}

std::array<double, AudioBandCount> BandShares(const std::vector<double>& samples, double rate) {
    std::array<double, AudioBandCount> shares{};
    if (samples.empty()) return shares;
    // Zero-pads to the next power of two for Transform, so bin k stands for k × rate / n Hz; e.g.
    // 30000 samples at 48000 Hz pad to 32768, about 1.46 Hz per bin.
    size_t n = 1;
    while (n < samples.size()) n <<= 1;
    std::vector<std::complex<double>> spectrum(n);
    for (size_t i = 0; i < samples.size(); i += 1) spectrum[i] = samples[i];
    Transform(spectrum);
    double total = 0.0;
    // Bins 1..n/2 are summed, leaving out DC and keeping Nyquist. Each bin's energy goes into
    // every band whose half-open [low, high) range holds its frequency. Silent input leaves all
    // shares zero.
    for (size_t k = 1; k <= n / 2; k += 1) {
        double frequency = double(k) * rate / double(n);
        double energy = std::norm(spectrum[k]);
        total += energy;
        for (int32_t b = 0; b < AudioBandCount; b += 1) {
            if (frequency >= AudioBands[b].low && frequency < AudioBands[b].high) shares[size_t(b)] += energy;
        }
    }
    if (total > 0.0) {
        for (double& share : shares) share /= total;
    }
    return shares;
}

SoundFigures MeasureSound(const std::vector<double>& samples, double rate) {
    SoundFigures figures;
    // Empty input keeps the defaults and avoids dividing by a zero count. Peak and mean square
    // come from one pass, and onset uses 97 % of the peak.
    if (samples.empty()) return figures;
    double peak = 0.0, sum = 0.0;
    for (double s : samples) {
        peak = std::max(peak, std::fabs(s));
        sum += s * s;
    }
    figures.seconds = double(samples.size()) / rate;
    figures.peakDb = ToDecibels(peak);
    figures.rmsDb = ToDecibels(std::sqrt(sum / double(samples.size())));
    figures.onsetMs = 1000.0 * OnsetSeconds(samples, rate, 0.97);
    figures.bandShare = BandShares(samples, rate);
    return figures;
}

double StereoRmsDb(const std::vector<float>& interleaved, size_t fromFrame, size_t frames) {
    // Frames are float pairs. The range is clamped to the buffer, and the mean square covers both
    // channels' samples together. A range starting at or past the end gives -200.
    size_t total = interleaved.size() / 2;
    size_t last = std::min(total, fromFrame + frames);
    double sum = 0.0;
    for (size_t i = 2 * fromFrame; i < 2 * last; i += 1) sum += double(interleaved[i]) * double(interleaved[i]);
    return last > fromFrame ? ToDecibels(std::sqrt(sum / double(2 * (last - fromFrame)))) : -200.0;
}

std::vector<double> StereoToMono(const std::vector<float>& interleaved) {
    std::vector<double> mono(interleaved.size() / 2);
    // Frame i's left and right average into mono[i]; an odd trailing float is ignored.
    for (size_t i = 0; i < mono.size(); i += 1) mono[i] = 0.5 * (double(interleaved[2 * i]) + interleaved[2 * i + 1]);
    return mono;
}

double SeamJumpDb(const std::vector<float>& opening, const std::vector<float>& ending, double rate, double seconds) {
    // The ending's window is its last `seconds` frames, or all of it when shorter; e.g. 0.1 s at
    // 44100 Hz compares the last 4410 frames with the first 4410. A positive result means the end
    // is louder than the start it loops into.
    size_t frames = size_t(seconds * rate);
    size_t endFrames = ending.size() / 2;
    double last = StereoRmsDb(ending, endFrames > frames ? endFrames - frames : size_t(0), frames);
    return last - StereoRmsDb(opening, 0, frames);
}

namespace {

// Mean square of the K-weighted signal in every 100 ms step, summed over the channels.
std::vector<double> LoudnessSteps(const std::vector<float>& interleaved, int32_t channels, double rate) {
    // Each channel runs through its own fresh shelf then high-pass pair, starting from zero state.
    // Channels are summed with equal weight. Each squared output, divided by the step length, adds
    // into its step; e.g. at 44100 Hz a step is 4410 frames. Only whole steps are kept, so a tail
    // under 100 ms is dropped.
    size_t frames = interleaved.size() / size_t(channels);
    size_t stepFrames = size_t(rate * 0.1);
    std::vector<double> steps(frames / stepFrames, 0.0);
    for (int32_t c = 0; c < channels; c += 1) {
        Biquad shelf = KShelf(rate), highPass = KHighPass(rate);
        for (size_t i = 0; i < steps.size() * stepFrames; i += 1) {
            double weighted = highPass.Step(shelf.Step(interleaved[i * size_t(channels) + size_t(c)]));
            steps[i / stepFrames] += weighted * weighted / double(stepFrames);
        }
    }
    return steps;
}

}  // namespace

double IntegratedLoudness(const std::vector<float>& interleaved, int32_t channels, double rate) {
    if (channels <= 0) return -200.0;
    std::vector<double> steps = LoudnessSteps(interleaved, channels, rate);
    // 400 ms blocks overlapping by three quarters.
    std::vector<double> blocks;
    // Block i averages steps i..i+3, so blocks start 100 ms apart. Fewer than four steps, under
    // 400 ms, leave no blocks.
    for (size_t i = 0; i + 4 <= steps.size(); i += 1) {
        blocks.push_back((steps[i] + steps[i + 1] + steps[i + 2] + steps[i + 3]) / 4.0);
    }
    // Averages the mean squares, not the dB values, of blocks whose loudness is strictly above the
    // gate; 0 when none pass.
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        int32_t count = 0;
        for (double block : blocks) {
            if (BlockLoudness(block) > gate) {
                sum += block;
                count += 1;
            }
        }
        return count > 0 ? sum / count : 0.0;
    };
    // The absolute gate at -70 drops silence; -200 when nothing passes. The relative gate sits 10
    // LU under the absolute-gated mean's loudness; e.g. a mean reading -20 LUFS sets it at -30.
    double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) return -200.0;
    double relative = gatedMean(BlockLoudness(absolute) - 10.0);
    return BlockLoudness(relative);
}

double LoudestLoudness(const std::vector<float>& interleaved, int32_t channels, double rate, double seconds) {
    if (channels <= 0) return -200.0;
    std::vector<double> steps = LoudnessSteps(interleaved, channels, rate);
    // The window counts 100 ms steps, so seconds is rounded to tenths: 3 s is 30 steps. The
    // running sum is only read once it spans a full window.
    size_t window = std::max<size_t>(1, size_t(std::lround(seconds * 10.0)));
    if (steps.size() < window) return -200.0;
    double sum = 0.0, loudest = 0.0;
    for (size_t i = 0; i < steps.size(); i += 1) {
        sum += steps[i];
        if (i >= window) sum -= steps[i - window];
        if (i + 1 >= window) loudest = std::max(loudest, sum / double(window));
    }
    return loudest > 0.0 ? BlockLoudness(loudest) : -200.0;
}

double TruePeakLevel(const std::vector<float>& interleaved, int32_t channels) {
    // Taps are built once for the points p/4 after each sample, p = 1..3. Row 0 is never filled
    // because the samples themselves are checked directly. The result is linear, not dB, and 0
    // when there are no channels.
    if (channels <= 0) return 0.0;
    // A Blackman-windowed sinc over 2 x Reach samples for each of the three points between two samples: long
    // enough that a tone near the top of the band reads within a few hundredths of a decibel.
    constexpr int32_t Phases = 4, Reach = 32;
    double taps[Phases][2 * Reach];
    for (int32_t p = 1; p < Phases; p += 1) {
        for (int32_t t = 0; t < 2 * Reach; t += 1) {
            double x = double(t - Reach + 1) - double(p) / Phases;  // distance from the point, in samples
            double w = Pi * x / (Reach + 0.5);
            double window = 0.42 + 0.5 * std::cos(w) + 0.08 * std::cos(2.0 * w);
            // p is 1..3, so x is never a whole number and sin(πx)/(πx) never divides by zero.
            taps[p][t] = window * std::sin(Pi * x) / (Pi * x);
        }
    }
    size_t frames = interleaved.size() / size_t(channels);
    double peak = 0.0;
    for (int32_t c = 0; c < channels; c += 1) {
        // The channel with silence before and after, so that every point has its full reach of samples.
        std::vector<double> padded(frames + 2 * Reach, 0.0);
        for (size_t i = 0; i < frames; i += 1) padded[i + Reach] = interleaved[i * size_t(channels) + size_t(c)];
        for (size_t i = 0; i < frames; i += 1) {
            // Tap t thus meets original sample i + t - Reach + 1; e.g. with Reach 32, t = 31 is
            // sample i and t = 32 is sample i + 1. x is that sample's distance from the point i +
            // p/4.
            const double* around = &padded[i + 1];  // the sample Reach - 1 before sample i
            peak = std::max(peak, std::fabs(padded[i + Reach]));
            for (int32_t p = 1; p < Phases; p += 1) {
                double sum = 0.0;
                for (int32_t t = 0; t < 2 * Reach; t += 1) sum += taps[p][t] * around[t];
                peak = std::max(peak, std::fabs(sum));
            }
        }
    }
    return peak;
}

double OpeningLoudness(const std::vector<float>& interleaved, int32_t channels, double rate, double seconds) {
    // Clamps the first seconds × rate frames, times the channel count, to the buffer; e.g. 12 s of
    // stereo at 44100 Hz is 1058400 floats. A channel count of zero or below gives no samples, and
    // IntegratedLoudness then returns -200.
    size_t samples = std::min(interleaved.size(), size_t(seconds * rate) * size_t(std::max(channels, 0)));
    std::vector<float> opening(interleaved.begin(), interleaved.begin() + long(samples));
    return IntegratedLoudness(opening, channels, rate);
}
