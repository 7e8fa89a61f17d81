// The synthesizer that turns the game's songs into sound: FluidSynth with a General MIDI soundfont,
// one instance for the whole game, playing one song at a time in a loop through the game's own
// sequencer (song_sequencer.h). It renders only when asked, on whatever thread asks, so the music
// player can keep it off the mixer's path and the benchmarks can time it alone.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/song_sequencer.h"

struct SongSynth;

// The soundfonts the synthesizer takes, the first that loads.
extern const char* const SongSoundFonts[2];
// Whether one of SongSoundFonts is there to load.
bool SongSoundFontPresent();
// A synthesizer at `rate` frames a second, its settings made but nothing loaded: FluidSynth's
// settings look at the system's sound drivers, SDL's among them, so the music player makes them on
// the main thread, never on the song thread. Null when FluidSynth will not start.
SongSynth* SongSynthCreate(int32_t rate);
// Makes the synthesizer and loads the first soundfont that loads, on one processor, its gain set
// for the game's mix (mix_levels.h); false when none loads. Some tens of milliseconds. Called again,
// it makes the synthesizer afresh, as after a song that drove it out of bounds.
bool SongSynthLoad(SongSynth* synth);
// SongSynthCreate and SongSynthLoad together; null when either fails.
SongSynth* SongSynthOpen(int32_t rate);
void SongSynthClose(SongSynth* synth);
// Starts `song` from its beginning in place of whatever played, looping for ever; false when the
// synthesizer is gone (see SongSynthStop).
bool SongSynthStart(SongSynth* synth, SharedSongScore song);
// Silence: the song is let go, every voice ends at once, and every controller, program and effect
// is reset, so that nothing of it reaches the next song: from here on the synthesizer renders
// digital silence until the next song's first note. A synthesizer that a song has left with a voice
// it will not end is made afresh.
// False when the synthesizer could not be made afresh and is gone: songs stay silent.
bool SongSynthStop(SongSynth* synth);

// A sample this far beyond full scale (+18 dB) is no song's: a filter or an effect has run away.
constexpr float SongRunawayLevel = 8.0f;
// Whether every sample is a number within SongRunawayLevel of silence.
bool SongSamplesInBounds(const float* samples, int32_t count);

enum class SongRendered {
    Sound,       // the song's next frames, or silence when none plays
    OutOfBounds, // the synthesizer's output was not a number or ran away: the frames are silence
    Behind,      // the song's events have fallen a quarter of a second behind its sound
};
// The next `frames` frames of the song (silence when none plays), full scale at 1.0.
SongRendered SongSynthRender(SongSynth* synth, float* left, float* right, int32_t frames);
// For the tests: the next block the synthesizer renders is no number, and its gain stays raised by
// 10 dB until it is made afresh.
void SongSynthSpoil(SongSynth* synth);
// Voices sounding, for the tests.
int32_t SongSynthVoices(const SongSynth* synth);
// Voices the synthesizer lists as playing, for the tests: one listed but no longer counted still
// takes a place of the next song's polyphony.
int32_t SongSynthListedVoices(SongSynth* synth);
