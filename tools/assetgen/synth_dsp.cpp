/*
 * Generates audio sample by sample. The step functions advance the caller's own state struct
 * (oscillator phase, noise state, filter integrators) by one sample, so each voice needs its own
 * struct and must be stepped once per sample, in order. The Add* builders loop over a sample range
 * derived from seconds by SampleAt, clip it to the buffer and mix into it. The remaining functions
 * then reshape the whole buffer.
 */
#include "tools/assetgen/synth_dsp.h"

#include <algorithm>
#include <cmath>

namespace {

// PolyBLEP: the residual that rounds a waveform's jump over one sample either side of it.
double PolyBlep(double phase, double increment) {
    // Just after a jump (x from 0 to 1) the residual runs from -1 up to 0.
    if (phase < increment) {
        double x = phase / increment;
        return x + x - x * x - 1.0;
    }
    // Just before the jump (x from -1 to 0) it runs from 0 up to 1, so the two halves meet a
    // one-unit step.
    if (phase > 1.0 - increment) {
        double x = (phase - 1.0) / increment;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// Truncates, and clamps negative times to sample 0: 0.002 s at 44100 Hz gives 88.
size_t SampleAt(double seconds, double rate) { return size_t(std::max(0.0, seconds * rate)); }

}  // namespace

double OscillatorStep(Oscillator& osc, Wave wave, double frequency, double rate) {
    // The cap at 0.5 cycles per sample is the Nyquist limit; a negative frequency clamps to 0 and
    // holds the phase.
    double increment = std::clamp(frequency / rate, 0.0, 0.5);
    double p = osc.phase;
    double value = 0.0;
    switch (wave) {
        case Wave::Sine: value = std::sin(2.0 * SynthPi * p); break;
        case Wave::Triangle: value = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p; break;
        // The square jumps up at phase 0 and down at 0.5, so the second residual is taken at the
        // phase shifted by half a cycle and subtracted.
        case Wave::Square: {
            value = p < 0.5 ? 1.0 : -1.0;
            value += PolyBlep(p, increment);
            double shifted = p + 0.5;
            if (shifted >= 1.0) shifted -= 1.0;
            value -= PolyBlep(shifted, increment);
            break;
        }
        // The saw falls at the wrap, hence the residual is subtracted.
        case Wave::Saw: value = 2.0 * p - 1.0 - PolyBlep(p, increment); break;
    }
    // The value returned belongs to the phase before this advance, so the first sample of a fresh
    // oscillator reads phase 0.
    osc.phase += increment;
    if (osc.phase >= 1.0) osc.phase -= 1.0;
    return value;
}

double NoiseStep(NoiseSource& noise) { return NoiseUnit(noise) * 2.0 - 1.0; }

double NoiseUnit(NoiseSource& noise) {
    noise.state ^= noise.state << 13;
    noise.state ^= noise.state >> 17;
    noise.state ^= noise.state << 5;
    // Dividing by 2^32 gives [0, 1), never 1.
    return double(noise.state) / 4294967296.0;
}

SvfOutput SvfStep(Svf& filter, double input, double cutoff, double q, double rate) {
    // The 0.45 * rate ceiling keeps the tangent well short of its pole at half the rate; the 10 Hz
    // floor keeps g above zero.
    double g = std::tan(SynthPi * std::clamp(cutoff, 10.0, rate * 0.45) / rate);
    double k = 1.0 / q;
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = input - filter.ic2;
    double v1 = a1 * filter.ic1 + a2 * v3;
    double v2 = filter.ic2 + a2 * filter.ic1 + a3 * v3;
    filter.ic1 = 2.0 * v1 - filter.ic1;
    filter.ic2 = 2.0 * v2 - filter.ic2;
    // High is whatever is left of the input after the band (scaled by 1/q) and the low are taken
    // out.
    return SvfOutput{v2, v1, input - k * v1 - v2};
}

double LowPassStep(OnePole& filter, double input, double cutoff, double rate) {
    // At 20 Hz and 44100 Hz, a is about 0.00285: the state moves that fraction of the way to the
    // input each sample.
    double a = 1.0 - std::exp(-2.0 * SynthPi * cutoff / rate);
    filter.state += a * (input - filter.state);
    return filter.state;
}

double HighPassStep(OnePole& filter, double input, double cutoff, double rate) {
    // Shares the low-pass state, so one OnePole must not be stepped by both functions for the same
    // sample.
    return input - LowPassStep(filter, input, cutoff, rate);
}

double Decay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

double AttackDecay(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    // Reaches exactly 1 at t = attack, where the exponential also starts at 1, so the curve has no
    // step.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

double Gate(double t, double start, double length, double edge) {
    double local = t - start;
    if (local < 0.0 || local > length) return 0.0;
    // The edges are linear ramps: with length 0.12 and edge 0.006, local 0.003 gives 0.5.
    return std::min({1.0, local / edge, (length - local) / edge});
}

double Sweep(double t, double from, double to, double time) {
    double x = std::clamp(t / time, 0.0, 1.0);
    // The glide is geometric: 1500 to 480 over 0.05 s is about 849 Hz at 0.025 s. Times before 0
    // hold `from`.
    return from * std::pow(to / from, x);
}

void AddBeep(std::vector<double>& out, double rate, double start, double length, double frequency, Wave wave,
             double level) {
    Oscillator osc;
    size_t first = SampleAt(start, rate);
    // If the beep would start past the end of the buffer, first exceeds last and nothing is added.
    size_t last = std::min(out.size(), SampleAt(start + length, rate));
    for (size_t i = first; i < last; i += 1) {
        double t = double(i - first) / rate;
        out[i] += level * Gate(t, 0.0, length, 0.004) * OscillatorStep(osc, wave, frequency, rate);
    }
}

void AddBell(std::vector<double>& out, double rate, double start, double frequency, double tau, double level) {
    static constexpr double Ratios[3] = {1.0, 2.76, 5.40};
    static constexpr double Levels[3] = {1.0, 0.45, 0.22};
    static constexpr double Taus[3] = {1.0, 0.45, 0.2};
    for (int32_t p = 0; p < 3; p += 1) {
        Oscillator osc;
        size_t first = SampleAt(start, rate);
        for (size_t i = first; i < out.size(); i += 1) {
            double t = double(i - first) / rate;
            double envelope = AttackDecay(t, 0.002, tau * Taus[p]);
            // The t > 0.01 guard keeps the zero envelope at t = 0 from ending the partial before
            // it sounds.
            if (envelope < 1e-5 && t > 0.01) break;
            out[i] += level * Levels[p] * envelope * OscillatorStep(osc, Wave::Sine, frequency * Ratios[p], rate);
        }
    }
}

void AddExplosion(std::vector<double>& out, double rate, double start, const ExplosionShape& shape, double level,
                  uint32_t seed) {
    NoiseSource noise{seed};
    Svf body, roar, rumble, floor;
    OnePole crackFilter;
    Oscillator thump, thumpOctave;
    size_t first = SampleAt(start, rate);
    size_t last = std::min(out.size(), SampleAt(start + shape.seconds, rate));
    for (size_t i = first; i < last; i += 1) {
        double t = double(i - first) / rate;
        double white = NoiseStep(noise);
        double cutoff = Sweep(t, shape.brightStart, shape.brightEnd, shape.sweepTime);
        double noisy = SvfStep(body, white, cutoff, 0.8, rate).low * AttackDecay(t, 0.002, shape.noiseTau);
        double roarPitch = Sweep(t, shape.roarStart, shape.roarEnd, shape.roarTau * 2.0);
        double roaring = SvfStep(roar, white, roarPitch, 1.4, rate).band * AttackDecay(t, 0.004, shape.roarTau) *
                         shape.roarLevel;
        double crack = HighPassStep(crackFilter, white, 2500.0, rate) * Decay(t, 0.012) * shape.crackLevel;
        double thumpPitch = Sweep(t, shape.thumpStart, shape.thumpEnd, shape.thumpTau * 2.0);
        double boom = (OscillatorStep(thump, Wave::Sine, thumpPitch, rate) +
                       0.7 * OscillatorStep(thumpOctave, Wave::Sine, 2.0 * thumpPitch, rate)) *
                      AttackDecay(t, 0.003, shape.thumpTau) * shape.thumpLevel;
        // The rumble swells a little after the blast and lingers: the air still moving.
        double swell = AttackDecay(t, shape.seconds * 0.15, shape.seconds * 0.35);
        double low = SvfStep(rumble, white, 180.0, 1.0, rate).band * swell * shape.rumbleLevel * 3.0;
        double fade = Gate(t, 0.0, shape.seconds, 0.02);
        // Every layer is mixed before this high-pass at 70 Hz, which takes out the weight below
        // it.
        double blast = SvfStep(floor, noisy + roaring + crack + boom + low, 70.0, 0.7, rate).high;
        out[i] += level * fade * blast;
    }
}

void AddEcho(std::vector<double>& samples, double rate, double delay, double feedback, int32_t repeats) {
    // Each repeat copies the dry sound, not earlier repeats, so the r-th copy has gain feedback^r:
    // 0.42, 0.176, and so on.
    std::vector<double> dry = samples;
    size_t offset = SampleAt(delay, rate);
    double gain = 1.0;
    for (int32_t r = 1; r <= repeats; r += 1) {
        gain *= feedback;
        // With a 0.19 s delay at 44100 Hz the offset is 8379 samples, so the third repeat starts
        // at 25137.
        size_t shift = offset * size_t(r);
        for (size_t i = shift; i < samples.size(); i += 1) samples[i] += gain * dry[i - shift];
    }
}

void Saturate(std::vector<double>& samples, double drive) {
    // Judged against the sound's own peak, so the drive means the same whatever the level it was built at.
    double peak = 0.0;
    for (double s : samples) peak = std::max(peak, std::fabs(s));
    if (peak <= 0.0) return;
    // The peak maps to tanh(drive) / tanh(drive) = 1, so the saturated sound always peaks at
    // exactly 1.
    for (double& s : samples) s = std::tanh(s / peak * drive) / std::tanh(drive);
}

void FinishSound(std::vector<double>& samples, double rate, double fadeInSeconds, double fadeOutSeconds) {
    OnePole dc;
    // DC is removed before the fades so both ends fade to true zero rather than to an offset.
    for (double& s : samples) s = HighPassStep(dc, s, 20.0, rate);
    size_t fadeIn = std::min(samples.size(), SampleAt(fadeInSeconds, rate));
    size_t fadeOut = std::min(samples.size(), SampleAt(fadeOutSeconds, rate));
    // A raised-cosine rise: no corner at either end of it for the ear to hear as a click.
    for (size_t i = 0; i < fadeIn; i += 1) samples[i] *= 0.5 - 0.5 * std::cos(SynthPi * double(i) / double(fadeIn));
    // Linear fall: the last sample (i = 0) is zeroed. On a short buffer this can overlap the rise,
    // and both gains then multiply.
    for (size_t i = 0; i < fadeOut; i += 1) samples[samples.size() - 1 - i] *= double(i) / double(fadeOut);
}
