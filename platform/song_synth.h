// The synthesizer that turns the game's songs into sound: FluidSynth with a General MIDI soundfont,
// one instance for the whole game, playing one song at a time in a loop. It renders only when asked,
// on whatever thread asks, so the music player can keep it off the mixer's path and the benchmarks
// can time it alone.
#pragma once
#include <cstdint>
#include <vector>

struct SongSynth;

// The soundfonts the synthesizer takes, the first that loads.
extern const char* const SongSoundFonts[2];
// Whether one of SongSoundFonts is there to load.
bool SongSoundFontPresent();
// A synthesizer at `rate` frames a second with the first soundfont that loads, its gain set for
// the game's mix (mix_levels.h); null when none loads. Loading the soundfont takes some tens of
// milliseconds.
SongSynth* SongSynthOpen(int32_t rate);
void SongSynthClose(SongSynth* synth);
// Starts `song` (a Standard MIDI File that passed the song check) from its beginning in place of
// whatever played, looping for ever; false when the synthesizer will not take it. The bytes are
// copied.
bool SongSynthStart(SongSynth* synth, const std::vector<uint8_t>& song);
// Silence: the song is let go and every voice, controller and effect is reset.
void SongSynthStop(SongSynth* synth);
// The next `frames` frames of the song (silence when none plays), full scale at 1.0.
void SongSynthRender(SongSynth* synth, float* left, float* right, int32_t frames);
