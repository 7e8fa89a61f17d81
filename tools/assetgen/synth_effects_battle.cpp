// The ship's weapons, explosions in their three weights, and the bosses' attacks.
#include <cmath>

#include "tools/assetgen/synth_dsp.h"
#include "tools/assetgen/synth_effects.h"

namespace {

// Explosion weights: small enemies, mid-size enemies and the bomb, large craft and boss phases, boss deaths.
//                                       secs | noise: from  to  sweep tau | roar: from to  tau level |
//                                       thump: from to tau level | crack rumble
constexpr ExplosionShape SmallBlast  = {0.32, 5200, 700, 0.18, 0.06, 1200, 500, 0.07, 1.2, 190, 95, 0.04, 0.4, 0.5, 0.0};
constexpr ExplosionShape BombBlast   = {0.42, 4000, 600, 0.25, 0.09, 900, 320, 0.1, 1.4, 150, 75, 0.07, 0.5, 0.6, 0.1};
constexpr ExplosionShape MediumBlast = {0.75, 3200, 500, 0.4, 0.16, 800, 260, 0.18, 1.6, 130, 65, 0.11, 0.5, 0.6, 0.25};
constexpr ExplosionShape LargeBlast  = {1.35, 2600, 420, 0.8, 0.32, 650, 200, 0.35, 1.8, 110, 55, 0.22, 0.55, 0.7, 0.5};
constexpr ExplosionShape HugeBlast   = {2.1, 2800, 380, 1.3, 0.55, 600, 170, 0.6, 2.0, 100, 50, 0.4, 0.6, 0.8, 0.6};

// The ship's shot: a tiny "pew", light enough to repeat eight times a second.
void RenderShot(std::vector<double>& out, double rate) {
    Oscillator osc;
    OnePole soften;
    NoiseSource noise{600};
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        double tone = OscillatorStep(osc, Wave::Square, Sweep(t, 1500.0, 480.0, 0.05), rate);
        double body = LowPassStep(soften, tone, 3800.0, rate) * AttackDecay(t, 0.001, 0.018);
        out[i] = 0.8 * body + 0.25 * NoiseStep(noise) * Decay(t, 0.003);
    }
}

// The laser: a buzzing beam with a whine on top, restarted every 21 frames while it fires.
void RenderLaser(std::vector<double>& out, double rate) {
    Oscillator sawA, sawB, whine, wobble;
    Svf tone;
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        double buzz = OscillatorStep(sawA, Wave::Saw, 220.0, rate) + OscillatorStep(sawB, Wave::Saw, 224.5, rate);
        double cutoff = Sweep(t, 3400.0, 1400.0, 0.3);
        double beam = SvfStep(tone, buzz, cutoff, 3.0, rate).low;
        double vibrato = 1.0 + 0.02 * OscillatorStep(wobble, Wave::Sine, 17.0, rate);
        double high = OscillatorStep(whine, Wave::Sine, 1760.0 * vibrato, rate);
        out[i] = Gate(t, 0.0, 0.34, 0.012) * (0.6 * beam + 0.25 * high * Decay(t, 0.12));
    }
}

// A bomb goes off: the blast strikes the moment the button is pressed, then a rush of air rises and falls
// under it and its echo rolls over the field.
void RenderBombStart(std::vector<double>& out, double rate) {
    NoiseSource noise{801};
    Svf rush;
    Oscillator fall;
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        double cutoff = t < 0.2 ? Sweep(t, 600.0, 5000.0, 0.2) : Sweep(t - 0.2, 5000.0, 300.0, 0.6);
        double air = SvfStep(rush, NoiseStep(noise), cutoff, 1.5, rate).low * Gate(t, 0.0, 0.9, 0.12);
        double tone = OscillatorStep(fall, Wave::Triangle, Sweep(t, 1400.0, 90.0, 0.6), rate) *
                      AttackDecay(t, 0.004, 0.25);
        out[i] = 0.5 * air + 0.35 * tone;
    }
    AddExplosion(out, rate, 0.0, MediumBlast, 0.9, 802);
    AddEcho(out, rate, 0.19, 0.42, 4);
    Saturate(out, 2.2);
}

// The lighter blasts are driven a little too, so their short roar keeps its punch at their modest peaks.
void AddLightBlast(std::vector<double>& out, double rate, const ExplosionShape& shape, uint32_t seed) {
    AddExplosion(out, rate, 0.0, shape, 1.0, seed);
    Saturate(out, 1.3);
}

void RenderBombBlast(std::vector<double>& out, double rate) { AddLightBlast(out, rate, BombBlast, 32); }
void RenderSmallBlast(std::vector<double>& out, double rate) { AddLightBlast(out, rate, SmallBlast, 13); }
void RenderMediumBlast(std::vector<double>& out, double rate) { AddLightBlast(out, rate, MediumBlast, 14); }

void RenderLargeBlast(std::vector<double>& out, double rate) {
    AddExplosion(out, rate, 0.0, LargeBlast, 1.0, 15);
    Saturate(out, 1.8);
}

// Boss destroyed: the biggest blast, with two after-blasts as the wreck breaks up.
void RenderHugeBlast(std::vector<double>& out, double rate) {
    AddExplosion(out, rate, 0.0, HugeBlast, 1.0, 22);
    AddExplosion(out, rate, 0.28, MediumBlast, 0.45, 23);
    AddExplosion(out, rate, 0.62, MediumBlast, 0.35, 24);
    Saturate(out, 2.0);
}

// Metal crash that rides on the large blasts: ringing plates and falling debris.
void RenderCrash(std::vector<double>& out, double rate) {
    static constexpr double Partials[7] = {387.0, 563.0, 791.0, 1033.0, 1380.0, 1912.0, 2630.0};
    for (int32_t p = 0; p < 7; p += 1) AddBell(out, rate, 0.0, Partials[p], 0.25 + 0.05 * (p % 3), 0.22);
    NoiseSource noise{26};
    Svf hiss, debris;
    double rattle = 0.0;
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        double white = NoiseStep(noise);
        // Debris: short clatters, thinning out and quieter as the debris settles.
        if (NoiseUnit(noise) < 0.0009 * Decay(t, 0.3)) rattle = Decay(t, 0.35);
        rattle *= 0.9985;
        double clatter = SvfStep(debris, white, 3200.0, 4.0, rate).band * rattle;
        out[i] += 0.6 * SvfStep(hiss, white, 2000.0, 0.7, rate).high * AttackDecay(t, 0.002, 0.18) + 0.9 * clatter;
    }
}

// The player's ship destroyed: a collapsing electronic whine swallowed by a blast.
void RenderPlayerDown(std::vector<double>& out, double rate) {
    Oscillator saw, ring;
    OnePole soften;
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        double frequency = Sweep(t, 1100.0, 45.0, 0.9);
        // Ring modulation by a tone just off the half frequency makes the whine sound broken.
        double whine =
            OscillatorStep(saw, Wave::Saw, frequency, rate) * OscillatorStep(ring, Wave::Sine, frequency * 0.51, rate);
        out[i] = 0.5 * LowPassStep(soften, whine, 5000.0, rate) * AttackDecay(t, 0.005, 0.45);
    }
    AddExplosion(out, rate, 0.0, LargeBlast, 0.8, 707);
    // Driven harder than any other blast: losing the ship is the loudest moment of play.
    Saturate(out, 2.4);
}

// Water: three bubbles rising through the surface, and a small splash.
void RenderBubbles(std::vector<double>& out, double rate) {
    static constexpr double Starts[3] = {0.0, 0.09, 0.2};
    static constexpr double Pitches[3] = {520.0, 760.0, 430.0};
    for (int32_t b = 0; b < 3; b += 1) {
        Oscillator osc;
        size_t first = size_t(Starts[b] * rate);
        for (size_t i = first; i < out.size(); i += 1) {
            double t = double(i - first) / rate;
            // A bubble's pitch rises as it shrinks toward the surface.
            double frequency = Pitches[b] * (1.0 + 5.0 * t);
            out[i] += 0.6 * OscillatorStep(osc, Wave::Sine, frequency, rate) * AttackDecay(t, 0.003, 0.035);
        }
    }
    NoiseSource noise{206};
    Svf splash;
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        out[i] += 0.3 * SvfStep(splash, NoiseStep(noise), 1800.0, 1.0, rate).band * AttackDecay(t, 0.01, 0.08);
    }
}

// Acid rain: a sizzling hiss sprinkled with drops, the first drop landing as the rain starts.
void RenderAcidRain(std::vector<double>& out, double rate) {
    NoiseSource noise{231};
    Svf hiss, drop;
    double dropLevel = 1.0;
    double dropPitch = 4200.0;
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        double white = NoiseStep(noise);
        if (NoiseUnit(noise) < 0.0012) {
            dropLevel = 0.5 + 0.5 * NoiseUnit(noise);
            dropPitch = 2500.0 + 4000.0 * NoiseUnit(noise);
        }
        dropLevel *= 0.997;
        double sizzle = SvfStep(hiss, white, 5000.0, 0.7, rate).high * (0.6 + 0.4 * std::fabs(std::sin(t * 37.0)));
        double drops = SvfStep(drop, white, dropPitch, 8.0, rate).band * dropLevel;
        out[i] = Gate(t, 0.0, 1.2, 0.01) * (0.35 * sizzle + 0.9 * drops) * (t < 0.7 ? 1.0 : Decay(t - 0.7, 0.2));
    }
}

// A heavy thud: the boss's gun recoiling.
void RenderThud(std::vector<double>& out, double rate) {
    Oscillator body, octave;
    NoiseSource noise{2421};
    Svf knock;
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        // Pitched high enough for a small speaker to give the thud its weight; the octave makes it solid.
        double pitch = Sweep(t, 150.0, 70.0, 0.25);
        double low = (OscillatorStep(body, Wave::Sine, pitch, rate) +
                      0.6 * OscillatorStep(octave, Wave::Sine, 2.0 * pitch, rate)) *
                     AttackDecay(t, 0.002, 0.18);
        double hit = SvfStep(knock, NoiseStep(noise), 600.0, 1.2, rate).band * Decay(t, 0.05);
        out[i] = low + 1.6 * hit;
    }
    Saturate(out, 2.2);
}

// A burst of energy: a spark as the attack fires, a rising roar that tears open into a falling chord.
void RenderBurst(std::vector<double>& out, double rate) {
    NoiseSource noise{2500};
    Svf roar;
    OnePole sparkFilter;
    Oscillator root, fifth, octave;
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        double cutoff = t < 0.18 ? Sweep(t, 500.0, 6000.0, 0.18) : Sweep(t - 0.18, 6000.0, 400.0, 0.7);
        double white = NoiseStep(noise);
        double air = SvfStep(roar, white, cutoff, 2.0, rate).low * AttackDecay(t, 0.15, 0.35);
        double spark = HighPassStep(sparkFilter, white, 1800.0, rate) * Decay(t, 0.02);
        double pitch = Sweep(t - 0.15, 440.0, 110.0, 0.7);
        double chord = OscillatorStep(root, Wave::Saw, pitch, rate);
        chord += OscillatorStep(fifth, Wave::Saw, pitch * 1.5, rate);
        chord += 0.6 * OscillatorStep(octave, Wave::Square, pitch * 2.0, rate);
        chord *= AttackDecay(t - 0.15, 0.01, 0.3);
        out[i] = 0.8 * air + 0.3 * chord + 0.35 * spark;
    }
    AddExplosion(out, rate, 0.15, MediumBlast, 0.6, 2501);
    Saturate(out, 1.8);
}

// Freeze: glass chimes crystallising one after another over crackling ice.
void RenderFreeze(std::vector<double>& out, double rate) {
    static constexpr double Chimes[6] = {2093.0, 2637.0, 3136.0, 3951.0, 4699.0, 5274.0};
    for (int32_t c = 0; c < 6; c += 1) {
        AddBell(out, rate, 0.04 * c, Chimes[c], 0.4, 0.25);
        AddBell(out, rate, 0.04 * c + 0.01, Chimes[c] * 1.007, 0.4, 0.15);
    }
    NoiseSource noise{404};
    Svf ice, sweep;
    double crackle = 0.0;
    for (size_t i = 0; i < out.size(); i += 1) {
        double t = double(i) / rate;
        double white = NoiseStep(noise);
        if (NoiseUnit(noise) < 0.002 * Decay(t, 0.5)) crackle = 1.0;
        crackle *= 0.996;
        double cracks = SvfStep(ice, white, 6000.0, 3.0, rate).band * crackle;
        double frost = SvfStep(sweep, white, Sweep(t, 9000.0, 2500.0, 0.8), 1.0, rate).high * AttackDecay(t, 0.05, 0.3);
        out[i] += 0.7 * cracks + 0.25 * frost;
    }
}

}  // namespace

const EffectRecipe BattleEffects[] = {
    {"tm2_shoot000", 44100, 0.06, -13.0, RenderShot, "the ship's shot: a tiny, light pew"},
    {"mecha30", 44100, 0.34, -10.0, RenderLaser, "the laser: a buzzing beam with a whine"},
    {"eco01", 44100, 1.6, -3.0, RenderBombStart, "a bomb launched: a rising rush, a deep blast and its echo"},
    {"bom32", 44100, 0.42, -6.0, RenderBombBlast, "the bomb's blasts: short, punchy explosions"},
    {"tm2_bom000", 44100, 0.32, -8.0, RenderSmallBlast, "small enemy destroyed: a light pop of an explosion"},
    {"bom06", 44100, 0.75, -4.5, RenderMediumBlast, "mid-size enemy destroyed: a fuller explosion"},
    {"bom33", 44100, 1.35, -3.0, RenderLargeBlast, "large craft or boss phase: a deep, heavy explosion"},
    {"crash26", 44100, 1.2, -5.0, RenderCrash, "wreck breaking up: ringing metal and falling debris"},
    {"bom00", 44100, 2.1, -2.5, RenderHugeBlast, "boss destroyed: the biggest blast with after-blasts"},
    {"mecha07", 44100, 1.35, -3.0, RenderPlayerDown, "the player's ship destroyed: a collapsing whine and a blast"},
    {"mizu06", 44100, 0.45, -5.0, RenderBubbles, "water: three rising bubbles and a splash"},
    {"rain01", 44100, 1.2, -6.0, RenderAcidRain, "acid rain: sizzling hiss and drops"},
    {"don21", 44100, 0.7, -3.0, RenderThud, "a boss gun's recoil: a heavy thud"},
    {"burst00", 44100, 1.1, -3.0, RenderBurst, "the last bosses: a burst of energy tearing into a falling chord"},
    {"freeze04", 44100, 1.2, -5.0, RenderFreeze, "the last bosses: glass chimes crystallising over crackling ice"},
};
const int32_t BattleEffectCount = int32_t(sizeof(BattleEffects) / sizeof(BattleEffects[0]));
