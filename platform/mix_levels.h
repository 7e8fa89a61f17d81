// The fixed levels at which the game mixes its sound effects and its songs. Both sit the same distance under
// full scale, so the effects keep their balance against the songs, and far enough under it that the
// loudest blasts a player can set off together, over the loudest moment of a song, never clip.
#pragma once
#include <cstdint>

// SDL_mixer volumes, 0 to 128: every effect channel, and the music (FluidSynth's gain is 1.2 x the
// volume / 128).
constexpr int32_t EffectMixVolume = 42;
constexpr int32_t SongMixVolume = 42;
