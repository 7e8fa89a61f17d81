// Drum grooves on the General MIDI drum channel, one row per style.
#pragma once
#include <cstdint>

// General MIDI drum keys used by the grooves.
enum DrumKey : int32_t {
    KickDeep = 35, Kick = 36, SideStick = 37, Snare = 38, Clap = 39, SnareBright = 40,
    TomFloorLow = 41, HatClosed = 42, TomFloorHigh = 43, HatPedal = 44, TomLow = 45, HatOpen = 46,
    TomLowMid = 47, TomHighMid = 48, Crash = 49, TomHigh = 50, Ride = 51, China = 52, RideBell = 53,
    Tambourine = 54, Splash = 55, Cowbell = 56, Crash2 = 57, Cabasa = 69, Maracas = 70, Claves = 75,
    WoodBlockHigh = 76, TriangleOpen = 81,
};

// One instrument's steps, a character a sixteenth: 'X' accent, 'x' normal, 'o' ghost, '.' silence.
// Shorter lines repeat to fill the bar.
struct DrumLine {
    int32_t key = 0;
    const char* steps = nullptr;
};

struct DrumStyle {
    const char* name;
    DrumLine groove[6];  // the full groove
    DrumLine light[4];   // the same feel, thinned for quiet sections
    DrumLine fill[6];    // the last bar of a section, leading into the next
};

enum DrumStyleId : int32_t {
    DrumsSoft, DrumsRock, DrumsDriving, DrumsFourFloor, DrumsBreakbeat, DrumsMetal, DrumsHalfTime,
    DrumsTaiko, DrumsSixEight, DrumsSwing, DrumsFanfareRoll, DrumsMarch, DrumsGallop, DrumsPunk,
    DrumStyleCount,
};

extern const DrumStyle DrumStyles[DrumStyleCount];

// Velocity of a step character; 0 for silence.
int32_t DrumStepVelocity(char step);
// The kit's balance: a step's velocity as the drum's place in the mix plays it.
int32_t DrumMixVelocity(int32_t key, int32_t velocity);
