// The ring that carries a song from the song thread to the mixer: the song thread renders blocks of
// the song ahead into it, and the mixer's callback only copies them out, at the level the game asks.
// A new song or a stop cuts in within a block, and fades run frame by frame.
//
// What the mixer plays of a song is its frame times two gains. Its level is the game's: a fade-in at
// the start, a fade-out asked for, moving on the mixer's clock from the song's first frame. Its flow
// is the ring's: 1 while the ring holds the song, and down to silence over a stop's few milliseconds
// wherever the song ends without a fade (cut off by a stop or the next song, let go by the song
// thread at the end of what it rendered) or the ring runs out of it (the song thread behind on a
// busy machine), playing its last frame on where the ring holds no more; a song that ran dry comes
// back from silence, its flow back up over the same few milliseconds, to the level it has reached
// meanwhile. So a song never starts or stops in a step, whatever the two are doing together.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/song_synth.h"

// The song thread renders in blocks of this many frames (5.8 ms at 44100 Hz) and keeps up to
// SongBlocksAhead of them (557 ms) ahead of the mixer, never fewer than some 370 ms, so that the song
// plays on while a busy machine keeps the thread off the processor for a quarter of a second; the
// ring holds more, so that a new song has room to start at once while the last one's blocks wait to
// be passed over.
constexpr int32_t SongBlockFrames = 256;
constexpr uint32_t SongBlocksAhead = 96;
constexpr uint32_t SongRingBlocks = 136;
// A song's flow goes from full to silence, or back, over this long.
constexpr int32_t SongCutRampMs = 5;

struct SongBlock {
    uint32_t session;  // every play and every immediate stop opens a session of its own
    int16_t stereo[SongBlockFrames * 2];
};

// A gain moving by `step` a frame, held between 0 and 1, once `delay` frames have played.
struct SongFade {
    float gain = 1.0f;
    float step = 0.0f;
    int32_t delay = 0;
};

// A song as the mixer plays it.
struct SongHeard {
    uint32_t session = 0;   // 0 for none
    SongFade level;         // the game's fades
    SongFade flow;          // the ring's
    bool fadingOut = false; // the level falls to silence, where the song ends
    bool ending = false;    // the ring will hold no more of it (cut off or let go): it ends where its flow reaches silence
    bool dry = false;       // the ring ran out of it: its last frame plays on while its flow falls
    bool sounded = false;   // a frame of it has been played: its level moves from then on
    int16_t last[2] = {};   // its last frame taken from the ring
};

struct SongRing {
    int32_t rate = 44100;
    int32_t channels = 2;  // of the mixer's output
    SongBlock blocks[SongRingBlocks];
    std::atomic<uint32_t> written{0};  // blocks the song thread has rendered
    std::atomic<uint32_t> read{0};     // blocks the mixer is done with
    int32_t readOffset = 0;            // frames of the block at `read` already played (mixer only)
    // `heard`, `cut` and `latest` are the mixer's, and the main thread's under heardLock, which the
    // mixer holds only while it copies.
    std::mutex heardLock;
    SongHeard heard;    // the song asked for
    SongHeard cut;      // the song it cut off, ending over its flow's ramp
    uint32_t latest = 0;  // the newest session asked for: the blocks of every older one are passed over
    // A song that faded out to silence, for the song thread to let go.
    std::atomic<uint32_t> fadedOut{0};
    // A session the song thread let go, its last block in the ring.
    std::atomic<uint32_t> letGo{0};
};

// The main thread. The mixer learns of a session before the song thread renders a block of it.
// Starts hearing `session` (a song that stays silent when not `audible`), the song heard before
// cut off; fadeInMs > 0 fades it in.
void SongRingPlay(SongRing& ring, uint32_t session, bool audible, int32_t fadeInMs);
// Cuts off the song heard; `session` opens the silence that follows.
void SongRingStop(SongRing& ring, uint32_t session);
// The song heard fades from where it stands to silence over fadeOutMs; one already fading goes on
// as it was.
void SongRingFadeOut(SongRing& ring, int32_t fadeOutMs);

// The mixer's callback: adds `frames` frames of the song heard to `out` (interleaved, of
// ring.channels).
void SongRingMix(SongRing& ring, int16_t* out, int32_t frames);

// The song thread. Whether the ring has room for another block of the session whose first block
// went in at `sessionFirst`.
bool SongRingHasRoom(const SongRing& ring, uint32_t sessionFirst);
// Renders one block of the synthesizer's song for `session` into the ring; says how it went. A
// block out of bounds is not put into the ring.
SongRendered SongRingRender(SongRing& ring, SongSynth* synth, uint32_t session);
// The song thread renders no more of `session`: the mixer ends it over the last few milliseconds
// of what it holds of it, as a stop would.
void SongRingLetGo(SongRing& ring, uint32_t session);
