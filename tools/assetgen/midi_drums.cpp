/*
 * Holds the drum grooves as a table of styles, and turns a step character into a velocity that is
 * then balanced by drum key. Each style has a full groove of up to six lines, a light version of
 * up to four and a fill of up to six. Lines left out of a row keep their defaults, key 0 and null
 * steps. The rows sit in the order of DrumStyleId, whose last entry sizes the array. Four-beat
 * styles use sixteen steps a line and six-eight uses twelve, so one quarter beat is always four
 * characters. DrumMixVelocity takes a velocity such as DrumStepVelocity gives and reshapes it for
 * the kit's mix.
 */
#include "tools/assetgen/midi_drums.h"

#include <algorithm>

// Each groove reads like a drum chart: one line per instrument, beats at 0, 4, 8 and 12.
const DrumStyle DrumStyles[DrumStyleCount] = {
    {"soft",
     {{Kick, "x.......o.x....."}, {SideStick, "....x.......x..."}, {HatClosed, "o.o.x.o.o.o.x.o."},
      {Cabasa, "..o...o...o...o."}},
     {{Kick, "o..............."}, {HatClosed, "o...o...o...o..."}},
     {{Kick, "x.......o.x....."}, {SideStick, "....x.......x..."}, {HatClosed, "o.o.x.o........."},
      {TomHighMid, "........o.o....."}, {TomLow, "............o.x."}}},
    {"rock",
     {{Kick, "X.....x.X.x....."}, {Snare, "....X.......X..."}, {HatClosed, "x.x.x.x.x.x.x.x."}},
     {{Kick, "x.......x......."}, {HatClosed, "x.o.x.o.x.o.x.o."}},
     {{Kick, "X.....x.X......."}, {Snare, "....X...x.x.xxxX"}, {HatClosed, "x.x.x.x........."},
      {TomHigh, "..........xx...."}, {TomLow, "............xx.."}}},
    {"driving",
     {{Kick, "X..x..x.X.....x."}, {Snare, "....X..o....X..o"}, {HatClosed, "xoxoXoxoxoxoXoxo"},
      {HatOpen, "..............x."}},
     {{Kick, "x.......x......."}, {HatClosed, "x.o.x.o.x.o.x.o."}, {Snare, "....o.......o..."}},
     {{Kick, "X..x..x.X......."}, {Snare, "....X..o.xxxXxXX"}, {HatClosed, "xoxoXoxo........"},
      {TomHighMid, "........x.x....."}}},
    {"four on the floor",
     {{Kick, "X...X...X...X..."}, {Clap, "....x.......x..."}, {HatOpen, "..x...x...x...x."},
      {HatClosed, "o.o.o.o.o.o.o.o.", }, {Tambourine, "....o.......o..."}},
     {{Kick, "x...x...x...x..."}, {HatClosed, "..o...o...o...o."}},
     {{Kick, "X...X...X...X..."}, {Clap, "....x.......xxxx"}, {HatOpen, "..x...x...x....."},
      {Snare, "........o.o.x.xX"}}},
    {"breakbeat",
     {{Kick, "X.x.......x..x.."}, {Snare, "....X..o.o..X..o"}, {HatClosed, "x.x.x.xxx.x.x.x."},
      {HatOpen, "..............x."}},
     {{Kick, "x.........x....."}, {HatClosed, "x.x.x.x.x.x.x.x."}},
     {{Kick, "X.x.......x....."}, {Snare, "....X..o.oxxXxXX"}, {HatClosed, "x.x.x.xx........"},
      {TomLowMid, "..........x.x..."}}},
    {"metal",
     {{KickDeep, "XxxxXxxxXxxxXxxx"}, {Snare, "....X.......X..."}, {RideBell, "x.x.x.x.x.x.x.x."},
      {China, "..............x."}},
     {{KickDeep, "x.......x......."}, {Ride, "x.x.x.x.x.x.x.x."}},
     {{KickDeep, "XxxxXxxxXxxxXxxx"}, {Snare, "X.x.X.x.xxxx...."}, {TomHigh, "............xx.."},
      {TomFloorLow, "..............xX"}}},
    {"half time",
     {{Kick, "X.....x...x....."}, {Snare, "........X......."}, {HatClosed, "x.x.x.x.x.x.x.x."},
      {Ride, "x...x...x...x..."}},
     {{Kick, "x.........x....."}, {HatClosed, "x...x...x...x..."}},
     {{Kick, "X.....x...x....."}, {Snare, "........X.x.xxXX"}, {HatClosed, "x.x.x.x........."}}},
    {"taiko",
     {{KickDeep, "X..x..X.X.....x."}, {TomFloorLow, "X.......X..x...."}, {TomLow, "....x.......x.x."},
      {SideStick, "..x...x...x...x."}, {HatClosed, "x.x.x.x.x.x.x.x."}},
     {{TomFloorLow, "X.......x......."}, {SideStick, "....x.......x..."}},
     {{KickDeep, "X.......X......."}, {TomLow, "....x.x.x.x....."}, {TomFloorLow, "............xxXX"},
      {SideStick, "..x...x........."}}},
    {"six-eight",
     {{Kick, "x.........o."}, {SideStick, "......x....."}, {Ride, "x.o.o.x.o.o."}, {Cabasa, "o.o.o.o.o.o."}},
     {{Kick, "o..........."}, {Cabasa, "o.o.o.o.o.o."}},
     {{Kick, "x.........o."}, {SideStick, "......x....."}, {TomHighMid, "......o.o..."},
      {TomLow, "..........ox"}}},
    {"swing",
     {{Kick, "x.......o.x....."}, {Snare, "....o.......o..o"}, {Ride, "x...x.x.x...x.x."},
      {HatPedal, "....x.......x..."}},
     {{Ride, "x...x.x.x...x.x."}, {HatPedal, "....x.......x..."}},
     {{Kick, "x.......o......."}, {Snare, "....o...x.x.xxxx"}, {Ride, "x...x.x........."},
      {TomLow, "..............x."}}},
    {"fanfare roll",
     {{Snare, "oooooooooxxxxxXX"}, {Kick, "X..............."}},
     {{Snare, "oooooooooooooooo"}},
     {{Snare, "ooooxxxxxxxxXXXX"}, {Kick, "X.......X......."}, {TomFloorLow, "............x..X"}}},
    {"march",
     {{Snare, "X..xx.x.X..xx.x."}, {Kick, "X.......X......."}, {Crash2, "........x......."}},
     {{Snare, "x...o...x...o..."}, {Kick, "x.......x......."}},
     {{Snare, "X.x.X.x.xxxxXXXX"}, {Kick, "X...X...X...X..."}}},
    {"gallop",
     {{KickDeep, "X.xxX.xxX.xxX.xx"}, {Snare, "....X.......X..."}, {HatClosed, "x.x.x.x.x.x.x.x."},
      {Splash, "..............x."}},
     {{KickDeep, "X.......X......."}, {HatClosed, "x.x.x.x.x.x.x.x."}},
     {{KickDeep, "X.xxX.xxX......."}, {Snare, "....X...xxxxXXXX"}, {TomHigh, "........x.x....."},
      {TomFloorLow, "..........x.x..."}}},
    {"punk",
     {{Kick, "X...x...X...x..."}, {Snare, "..x...x...x...X."}, {Ride, "x.x.x.x.x.x.x.x."},
      {Crash2, "........x......."}},
     {{Kick, "x.......x......."}, {Ride, "x.x.x.x.x.x.x.x."}},
     {{Kick, "X...x...X...x..."}, {Snare, "..x...x.xxxxXxXX"}, {TomHighMid, "........x.x....."},
      {TomFloorLow, "............x.x."}}},
};

// Only the three chart marks sound. Any other character, '.' or '\0' included, falls to 0, so 0
// always means no hit.
int32_t DrumStepVelocity(char step) {
    switch (step) {
        case 'X': return 118;
        case 'x': return 92;
        case 'o': return 58;
        default: return 0;
    }
}

// Kicks keep three quarters of their velocity by integer division, and the time-keeping cymbals
// and shakers gain 24, capped at 127. Every other key passes through unchanged. An accented Kick
// gives 118 * 3 / 4 = 88, a ghosted HatClosed gives 58 + 24 = 82, and an accented HatOpen reaches
// 142 and is held at 127.
int32_t DrumMixVelocity(int32_t key, int32_t velocity) {
    // The soundfont's kicks boom far below what small speakers play and would bury the cymbals, which carry
    // the groove on them: the kicks sit back, the hats, rides and shakers forward.
    switch (key) {
        case KickDeep:
        // Multiplying before dividing keeps the precision: 'x' at 92 gives 276 / 4 = 69.
        case Kick: return velocity * 3 / 4;
        case HatClosed:
        case HatPedal:
        case HatOpen:
        case Ride:
        case RideBell:
        case Tambourine:
        case Cabasa:
        // The cap keeps a valid MIDI velocity. Of the chart marks only 'X' reaches it, while 'x'
        // becomes 116.
        case Maracas: return std::min(127, velocity + 24);
        // Snares, toms, claps, crashes and the rest keep their step velocity.
        default: return velocity;
    }
}
