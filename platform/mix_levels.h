// The levels at which the game mixes its sound effects and its songs. The mixer sums its channels in 16 bits,
// so the channel volumes keep the loudest blasts a player can set off together, over the loudest moment of a
// song, under full scale; the make-up gain after the sum then brings the whole to the loudness a player
// expects, and the limiter turns down the few peaks that it lifts past the ceiling (see mix_limiter.h).
#pragma once
#include <cstdint>

// SDL_mixer volumes, 0 to 128: every effect channel, and the music (FluidSynth's gain is 1.2 x the
// volume / 128). The songs stand higher than the effects: an effect strikes for a fraction of a second over
// a song that plays on, so a song level with the effects' average would bury them, but the menus, where the
// song is all there is, must not sound far quieter than play.
constexpr int32_t EffectMixVolume = 37;
constexpr int32_t SongMixVolume = 44;
// The mixed output: raised by MixMakeUpDb, its true peak held under MixCeilingDb (dBFS), which leaves room
// for the limiter's own reckoning of the wave between samples under the -1 dBTP that a converter or an
// encoder wants; after a peak the gain comes back over some MixReleaseMs milliseconds.
constexpr double MixMakeUpDb = 0.0;
constexpr double MixCeilingDb = -1.5;
constexpr double MixReleaseMs = 100.0;
