// The game's sequencer: it plays a song's events into a synthesizer at their times, looping for
// ever. Before each 64-frame block of sound (the synthesizer's own) it hands over only the events
// due in it, and never more in one block than the synthesizer's event queue takes: so a song's cost
// follows its sound, whatever its tempos, and a flood of events is slowed rather than lost (a lost
// note-off would leave a note sounding for ever).
//
// An event sounds from the first block that starts a whole block after its time: the songs were
// made and balanced on FluidSynth's own player, which takes its events so, and they keep its timing
// to the block. The turn of a pass is timed as an event at the song's end: the events at the end
// go first, then the controllers, programs and effects are set as at a reset, then the new pass's
// first events follow, each as late as any other.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/song_score.h"

// A song as the player holds it once it is read and checked, shared by the thread that plays it.
using SharedSongScore = std::shared_ptr<const SongScore>;

// The synthesizer renders in blocks of this many frames and takes new events only between them.
constexpr int32_t SynthBlockFrames = 64;
// A song whose events fall this far behind their time is no longer the song.
constexpr int32_t LongestEventLagMs = 250;

// Where the sequencer's events go: the synthesizer, or a test's record of them.
struct SongSink {
    void* to;
    // One event; for a system exclusive, `exclusive` holds its bytes between F0 and F7.
    void (*hand)(void* to, const SongScoreEvent& event, const uint8_t* exclusive);
    // A new pass begins: every controller, program and effect as after a reset, notes ringing on.
    void (*passTurns)(void* to);
    // The voices sounding, by channel.
    void (*countVoices)(void* to, int32_t byChannel[16]);
};

struct SongSequencer {
    int32_t rate = 44100;
    int32_t queueRoom = 0;  // what one block may put into the synthesizer's event queue
    SharedSongScore song;   // null in silence
    std::vector<uint64_t> eventFrames;  // each of its events' frame in the pass, at this rate
    uint64_t passFrames = 0;  // one pass of the song
    uint64_t played = 0;      // frames played since the song started
    uint64_t passStart = 0;   // the frame the pass being played started at
    size_t next = 0;          // the pass's next event
    int32_t voicesOn[16] = {};  // voices sounding by channel, while a block's events are handed over
};

// Starts `song` from its beginning in place of whatever played; `queueRoom` is what the
// synthesizer's event queue takes in one block.
void SequencerStart(SongSequencer& sequencer, SharedSongScore song, int32_t rate, int32_t queueRoom);
void SequencerStop(SongSequencer& sequencer);
// Hands over the events due before the next block, as far as the queue takes them; false when the
// song has fallen too far behind its time.
bool SequencerFeed(SongSequencer& sequencer, const SongSink& sink);
// The frames, in whole blocks, at most `most`, that can be rendered at one go before the sequencer
// has more to hand over.
int32_t SequencerFramesAtOnce(const SongSequencer& sequencer, int32_t most);
// `frames` more have been rendered.
void SequencerAdvance(SongSequencer& sequencer, int32_t frames);
