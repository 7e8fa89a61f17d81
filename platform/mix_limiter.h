// The last stage of the game's mix: a make-up gain that brings the whole to the loudness a player expects of
// a game, and a look-ahead limiter that holds its true peak (the wave between the samples, as a converter
// draws it) under a ceiling, so that the rare moment when the loudest blasts meet the loudest bar of a song
// is turned down for a few milliseconds instead of clipping. A pure function on blocks of samples, so that
// the tests hear exactly what the mixer's thread does.
#pragma once
#include <cstdint>

// Every frame leaves the limiter this many frames after it came in (1.45 ms at 44100 Hz): long enough to
// turn the gain down smoothly before a peak, short enough that every effect still starts within a few
// milliseconds of its cause.
constexpr int32_t LimiterLookAheadFrames = 64;
// The points between two samples are found by interpolating from this many samples on either side.
constexpr int32_t LimiterReach = 24;
// The gain falls over this many frames before a peak, and stays down at least as long after it.
constexpr int32_t LimiterHoldFrames = LimiterLookAheadFrames - LimiterReach + 1;
constexpr int32_t LimiterRing = 128;  // a power of two past every delay above

struct MixLimiter {
    float makeUp = 1.0f;        // linear gain on the way in
    float ceiling = 1.0f;       // the true peak the output keeps under, linear (full scale 1)
    float release = 0.0f;       // share of the way back to gain 1 the gain takes every frame
    int32_t at = 0;             // frames taken in so far, modulo LimiterRing
    float stretchPeak = 0.0f;   // the wave's peak from the frame before the last need to the last need's frame
    float input[LimiterRing][2];   // the frames taken in, after the make-up gain
    float needed[LimiterRing];     // the gain each frame needs, once its neighbours are in
    float envelope[LimiterRing];   // the held and released gain
    double envelopeSum = 0.0;      // of the last LimiterHoldFrames envelope values
    // Most of the time nothing comes near the ceiling, and these counts let the limiter see it without
    // looking at every sample: frames loud enough that the wave around them could reach the ceiling
    // among the last 2 LimiterReach taken in, and frames that need their gain turned down among the
    // last LimiterHoldFrames needs.
    float loudLevel = 1.0f;
    int32_t loudFrames = 0;
    int32_t turnedDownFrames = 0;
};

// A limiter with no history: makeUpDb raises everything by that much, ceilingDb is the true peak it keeps
// under (dBFS), releaseMs how long the gain takes to come most of the way back after a peak.
void MixLimiterReset(MixLimiter& limiter, double makeUpDb, double ceilingDb, double releaseMs, double rate);
// Runs `frames` interleaved stereo frames of 16-bit samples through the limiter in place; what comes out is
// what went in LimiterLookAheadFrames frames before, raised by the make-up gain and turned down where a peak
// would pass the ceiling. Quiet material passes with the make-up gain alone.
void MixLimiterRun(MixLimiter& limiter, int16_t* stereo, int32_t frames);
// The gain the limiter gave the last frame out (1 when it left the frame as it was, besides the make-up
// gain).
float MixLimiterGain(const MixLimiter& limiter);
