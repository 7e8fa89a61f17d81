// The synthesizer that turns the game's songs into sound: FluidSynth with a General MIDI soundfont,
// one instance for the whole game, playing one song at a time in a loop through the game's own
// sequencer. It renders only when asked, on whatever thread asks, so the music player can keep it
// off the mixer's path and the benchmarks can time it alone.
//
// The sequencer hands the synthesizer, before each 64-frame block of sound (the synthesizer's
// own), only the events due in it, and never more in one block than the synthesizer's event
// queue takes: so a song's cost follows its sound, whatever its tempos, and a flood of events is
// slowed rather than lost (a lost note-off would leave a note sounding for ever).
#pragma once
#include <cstdint>
#include <memory>

#include "platform/song_score.h"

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
// Starts `song` from its beginning in place of whatever played, looping for ever.
void SongSynthStart(SongSynth* synth, std::shared_ptr<const SongScore> song);
// Silence: the song is let go, every voice ends at once, and every controller, program and effect
// is reset, so that nothing of it reaches the next song.
void SongSynthStop(SongSynth* synth);

enum class SongRendered {
    Sound,       // the song's next frames, or silence when none plays
    OutOfBounds, // the synthesizer's output was not a number or ran away: the frames are silence
    Behind,      // the song's events have fallen a quarter of a second behind its sound
};
// The next `frames` frames of the song (silence when none plays), full scale at 1.0.
SongRendered SongSynthRender(SongSynth* synth, float* left, float* right, int32_t frames);
// Voices sounding, for the tests.
int32_t SongSynthVoices(const SongSynth* synth);
