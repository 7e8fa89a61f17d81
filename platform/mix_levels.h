// The levels at which the game mixes its sound effects and its songs. The mixer sums its channels in 16 bits,
// so the channel volumes keep the loudest blasts a player can set off together, over the loudest moment of a
// song, under full scale; the make-up gain after the sum then brings a session to the loudness a player
// expects of a game (about -23 LUFS), and the limiter turns down the rare peak that it lifts past the ceiling
// (see mix_limiter.h).
#pragma once
#include <cstdint>

// SDL_mixer volumes, 0 to 128: every effect channel, and the music (FluidSynth's gain is 1.2 x the
// volume / 128). The songs stand higher than the effects: a blast strikes for a fraction of a second over a
// song that plays on, so it still stands over the song when it strikes, while the menus, where the song is
// all there is, sound nearly as loud as the busiest play.
constexpr int32_t EffectMixVolume = 28;
constexpr int32_t SongMixVolume = 72;
// The mixed output: raised by MixMakeUpDb, its true peak held under MixCeilingDb (dBFS), which leaves room
// for the limiter's own reckoning of the wave between samples under the -1 dBTP that a converter or an
// encoder wants; after a peak the gain comes back over some MixReleaseMs milliseconds.
constexpr double MixMakeUpDb = 1.5;
constexpr double MixCeilingDb = -1.5;
constexpr double MixReleaseMs = 100.0;
