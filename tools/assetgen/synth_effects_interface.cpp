// Menu clicks and beeps, pick-ups, the operator's call, the warning and the tally.
#include <cmath>

#include "tools/assetgen/synth_dsp.h"
#include "tools/assetgen/synth_effects.h"

namespace {

// Cursor move: a short tick, heard dozens of times a minute, yet as clear as the clicks that confirm and
// cancel: its tone rings a little longer than the snap that starts it.
void RenderKachi05(std::vector<double>& out, double rate) {
    NoiseSource noise{5};
    Svf click;
    Oscillator tone, overtone;
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        double tick = SvfStep(click, NoiseStep(noise), 3800.0, 2.0, rate).band * Decay(t, 0.0025);
        out[i] = 0.5 * tick + 0.7 * OscillatorStep(tone, Wave::Sine, 2100.0, rate) * AttackDecay(t, 0.0005, 0.016) +
                 0.25 * OscillatorStep(overtone, Wave::Sine, 3150.0, rate) * AttackDecay(t, 0.0005, 0.008);
    }
}

// Choose or confirm: a two-part click, lower and rounder than the cursor's, the second part a step higher.
void RenderKachi42(std::vector<double>& out, double rate) {
    NoiseSource noise{42};
    Svf click;
    Oscillator first, second;
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        double transient = SvfStep(click, NoiseStep(noise), 2600.0, 1.5, rate).band *
                           (Decay(t, 0.003) + 0.7 * Decay(t - 0.028, 0.003));
        double lowPitch = Sweep(t, 1500.0, 1350.0, 0.02);
        double low = OscillatorStep(first, Wave::Sine, lowPitch, rate) * AttackDecay(t, 0.0008, 0.014);
        double high = OscillatorStep(second, Wave::Triangle, 1900.0, rate) * AttackDecay(t - 0.028, 0.0008, 0.016);
        double body = low + 0.8 * high;
        out[i] = 0.5 * transient + 0.6 * body;
    }
}

// Refuse or cancel: a blunt square beep that sags a little, clearly "no".
void RenderPi32(std::vector<double>& out, double rate) {
    Oscillator osc;
    OnePole soften;
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        double frequency = Sweep(t, 820.0, 700.0, 0.12);
        double tone = LowPassStep(soften, OscillatorStep(osc, Wave::Square, frequency, rate), 2400.0, rate);
        out[i] = tone * Gate(t, 0.0, 0.12, 0.006);
    }
}

// Decide: a crisp mechanical lock-in, a snap over a short upward chirp and a soft thump.
void RenderGun08(std::vector<double>& out, double rate) {
    NoiseSource noise{8};
    Svf snapFilter;
    Oscillator chirp, thump;
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        double snap = SvfStep(snapFilter, NoiseStep(noise), 3000.0, 0.9, rate).high *
                      (Decay(t, 0.006) + 0.6 * Decay(t - 0.045, 0.008));
        double rise = OscillatorStep(chirp, Wave::Triangle, Sweep(t, 700.0, 1800.0, 0.06), rate) *
                      AttackDecay(t, 0.002, 0.05);
        double low = OscillatorStep(thump, Wave::Sine, Sweep(t, 220.0, 70.0, 0.08), rate) * AttackDecay(t, 0.001, 0.05);
        out[i] = 0.55 * snap + 0.5 * rise + 0.7 * low;
    }
}

// Extra life: a rising arpeggio of bells that leaves a shimmering tail.
void RenderPower32(std::vector<double>& out, double rate) {
    static constexpr double Notes[7] = {784.0, 988.0, 1175.0, 1568.0, 1976.0, 2349.0, 3136.0};
    for (int32_t n = 0; n < 7; n += 1) {
        AddBell(out, rate, 0.055 * n, Notes[n], 0.28, 0.55);
        AddBeep(out, rate, 0.055 * n, 0.05, Notes[n], Wave::Square, 0.12);
    }
    NoiseSource sparkle{32};
    for (int32_t k = 0; k < 14; k += 1) {
        double when = 0.3 + 0.5 * NoiseUnit(sparkle);
        double pitch = 3000.0 + 2500.0 * NoiseUnit(sparkle);
        AddBell(out, rate, when, pitch, 0.06, 0.12);
    }
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        out[i] *= 1.0 - 0.25 * (0.5 + 0.5 * std::sin(2.0 * SynthPi * 14.0 * t)) * std::min(1.0, t / 0.4);
    }
}

// Bomb stock: a warbling upward sweep with a sparkle at the top.
void RenderPower22(std::vector<double>& out, double rate) {
    Oscillator main, octave, vibrato;
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        double wobble = 1.0 + 0.03 * OscillatorStep(vibrato, Wave::Sine, 28.0, rate);
        double frequency = Sweep(t, 420.0, 1700.0, 0.32) * wobble;
        double envelope = Gate(t, 0.0, 0.5, 0.01) * (t < 0.32 ? 1.0 : Decay(t - 0.32, 0.08));
        out[i] = envelope * (0.6 * OscillatorStep(main, Wave::Triangle, frequency, rate) +
                             0.2 * OscillatorStep(octave, Wave::Square, frequency * 2.0, rate));
    }
    AddBell(out, rate, 0.3, 2637.0, 0.12, 0.35);
    AddBell(out, rate, 0.36, 3520.0, 0.1, 0.25);
}

// The operator's call, first half: a burst of radio static with a mains buzz under it.
void RenderBiri01(std::vector<double>& out, double rate) {
    NoiseSource noise{101};
    Svf band;
    Oscillator buzz;
    double crackle = 0.0;
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        if (i % size_t(rate * 0.006) == 0) crackle = NoiseUnit(noise) < 0.55 ? 1.0 : 0.25;
        double hiss = SvfStep(band, NoiseStep(noise), 2200.0, 1.2, rate).band * crackle;
        double hum = OscillatorStep(buzz, Wave::Square, 150.0, rate) * (0.5 + 0.5 * std::sin(2.0 * SynthPi * 40.0 * t));
        out[i] = Gate(t, 0.0, 0.22, 0.005) * (0.8 * hiss + 0.22 * hum);
    }
}

// The operator's call, second half: three quick chirps, the channel opening.
void RenderCursor26(std::vector<double>& out, double rate) {
    static constexpr double Pitches[3] = {1568.0, 2093.0, 1568.0};
    for (int32_t k = 0; k < 3; k += 1) {
        AddBeep(out, rate, 0.06 * k, 0.04, Pitches[k], Wave::Triangle, 0.7);
        AddBeep(out, rate, 0.06 * k, 0.04, Pitches[k] * 2.0, Wave::Sine, 0.15);
    }
}

// Boss warning: a harsh two-tone klaxon pulsing fast; played four times, 36 frames apart.
void RenderMecha05(std::vector<double>& out, double rate) {
    Oscillator low, high, pulse;
    OnePole soften;
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        double frequency = t < 0.2 ? 660.0 : 990.0;
        double tone = OscillatorStep(low, Wave::Square, frequency, rate) +
                      0.6 * OscillatorStep(high, Wave::Saw, frequency * 1.414, rate);
        double tremolo = 0.75 + 0.25 * OscillatorStep(pulse, Wave::Square, 24.0, rate);
        out[i] = LowPassStep(soften, tone, 3500.0, rate) * tremolo * Gate(t, 0.0, 0.44, 0.008);
    }
}

// One step of the result tally: a bright two-note coin.
void RenderCoin07(std::vector<double>& out, double rate) {
    AddBeep(out, rate, 0.0, 0.06, 1976.0, Wave::Square, 0.3);
    AddBell(out, rate, 0.0, 1976.0, 0.05, 0.35);
    Oscillator osc;
    for (size_t i = size_t(0.06 * rate); i < out.size(); i += 1) {
        double t = double(i) / rate - 0.06;
        out[i] += 0.35 * OscillatorStep(osc, Wave::Square, 2637.0, rate) * AttackDecay(t, 0.001, 0.09);
    }
    AddBell(out, rate, 0.06, 2637.0, 0.14, 0.5);
}

// A plain electronic double beep: the mission's condition broken, or a boss readying an attack.
void RenderBeep14(std::vector<double>& out, double rate) {
    for (int32_t k = 0; k < 2; k += 1) {
        AddBeep(out, rate, 0.11 * k, 0.075, 1319.0, Wave::Sine, 0.7);
        AddBeep(out, rate, 0.11 * k, 0.075, 1319.0, Wave::Square, 0.12);
    }
}

}  // namespace

const EffectRecipe InterfaceEffects[] = {
    {"kachi05", 44100, 0.06, -6.0, RenderKachi05, "cursor move: a soft, short tick"},
    {"pi32", 44100, 0.13, -14.0, RenderPi32, "refuse, cancel and the talk window's close: a blunt sagging beep"},
    {"gun08", 44100, 0.22, -5.0, RenderGun08, "decide: a crisp mechanical lock-in"},
    {"kachi42", 44100, 0.08, -9.0, RenderKachi42, "choose or confirm, pause: a rounder two-part click"},
    {"power32", 44100, 1.3, -3.0, RenderPower32, "extra life: a rising arpeggio of bells with a shimmering tail"},
    {"power22", 44100, 0.6, -4.0, RenderPower22, "bomb item: a warbling upward sweep with a sparkle"},
    {"biri01", 44100, 0.24, -10.0, RenderBiri01, "operator's call: a burst of radio static"},
    {"cursor26", 44100, 0.2, -10.0, RenderCursor26, "operator's call: three quick chirps"},
    {"mecha05", 44100, 0.46, -8.0, RenderMecha05, "boss warning: a harsh pulsing two-tone klaxon"},
    {"coin07", 44100, 0.38, -7.0, RenderCoin07, "result tally: a bright two-note coin"},
    {"beep14", 44100, 0.2, -11.0, RenderBeep14, "condition broken or a boss attack: a plain double beep"},
};
const int32_t InterfaceEffectCount = int32_t(sizeof(InterfaceEffects) / sizeof(InterfaceEffects[0]));
