// A small synthesiser toolkit for the sound effects: oscillators, noise, filters, envelopes, and a few
// building blocks (beeps, bell tones, explosions) that several effects share.
#pragma once
#include <cstdint>
#include <vector>

constexpr double SynthPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Square, Saw };

// Phase in cycles (0 to 1); square and saw are band-limited at their edges so high notes do not alias.
struct Oscillator {
    double phase = 0.0;
};
double OscillatorStep(Oscillator& osc, Wave wave, double frequency, double rate);

// Deterministic white noise in -1 to 1.
struct NoiseSource {
    uint32_t state = 0x12345678u;
};
double NoiseStep(NoiseSource& noise);
// Uniform in 0 to 1, from the same generator.
double NoiseUnit(NoiseSource& noise);

// State-variable filter: low-, band- and high-pass outputs of one cutoff and resonance (q 0.5 to 20).
struct Svf {
    double ic1 = 0.0, ic2 = 0.0;
};
struct SvfOutput {
    double low, band, high;
};
SvfOutput SvfStep(Svf& filter, double input, double cutoff, double q, double rate);

struct OnePole {
    double state = 0.0;
};
double LowPassStep(OnePole& filter, double input, double cutoff, double rate);
double HighPassStep(OnePole& filter, double input, double cutoff, double rate);

// Envelopes and sweeps over time t in seconds.
double Decay(double t, double tau);                       // exp(-t / tau) from t = 0, 0 before
double AttackDecay(double t, double attack, double tau);  // linear rise, then exponential fall
double Gate(double t, double start, double length, double edge);  // 1 inside, linear edges, 0 outside
double Sweep(double t, double from, double to, double time);      // exponential glide, held at `to` after

// Shared building blocks, added into out (sample rate `rate`) from `start` seconds on.
void AddBeep(std::vector<double>& out, double rate, double start, double length, double frequency, Wave wave,
             double level);
// A struck metal tone: the fundamental and two inharmonic partials that fade faster.
void AddBell(std::vector<double>& out, double rate, double start, double frequency, double tau, double level);

// An explosion is heard mostly through its midrange: small speakers give next to nothing below 100 Hz, so
// the blast's weight comes from a roar and a thump pitched where they can play them, and what lies under
// 60 Hz is filtered away rather than left to eat the headroom.
struct ExplosionShape {
    double seconds;          // how long it sounds
    double brightStart;      // low-pass cutoff of the noise at the blast (Hz)
    double brightEnd;        // ... and as it dies down
    double sweepTime;        // seconds from one cutoff to the other
    double noiseTau;         // decay of the noise body
    double roarStart;        // centre of the band of noise that roars in the midrange (Hz) ...
    double roarEnd;          // ... falling as the fireball cools
    double roarTau;
    double roarLevel;        // relative to the noise body
    double thumpStart;       // pitch of the thump at the blast (Hz); its octave sounds with it
    double thumpEnd;
    double thumpTau;
    double thumpLevel;
    double crackLevel;       // the bright crack of the first milliseconds
    double rumbleLevel;      // the low rumble that swells under the tail
};
void AddExplosion(std::vector<double>& out, double rate, double start, const ExplosionShape& shape, double level,
                  uint32_t seed);

// Mixes copies of the sound in, each `delay` seconds later and `feedback` times quieter.
void AddEcho(std::vector<double>& samples, double rate, double delay, double feedback, int32_t repeats);
// tanh saturation of the sound scaled to its peak, for weight without clipping.
void Saturate(std::vector<double>& samples, double drive);
// Removes any DC offset and shapes the first and last milliseconds so the sound starts and ends at rest.
void FinishSound(std::vector<double>& samples, double rate, double fadeInSeconds, double fadeOutSeconds);
