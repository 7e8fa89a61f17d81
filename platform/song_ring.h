// The ring that carries a song from the song thread to the mixer: the song thread renders blocks of
// the song ahead into it, and the mixer's callback only copies them out, faded as the game asks. A
// new song or a stop cuts in within a block, fades run frame by frame, and a song cut off ramps
// down over a few milliseconds instead of ending in a click; so does a song the song thread lets go,
// over the last milliseconds it rendered, and a song the song thread has fallen behind, until it
// catches up and the song fades in again.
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
// A song cut off without a fade ramps down over this long.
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

// What the mixer plays.
struct SongHeard {
    uint32_t session = 0;  // the song heard, 0 for none
    uint32_t latest = 0;   // the newest session asked for: the blocks of every older one are passed over
    SongFade fade;
    bool fadingOut = false;
    bool letGo = false;    // the song thread renders no more of it: it fades out over its last frames
    int16_t last[2] = {};  // its last frame played, as rendered
    bool sounded = false;  // a frame of it has been played
    bool dry = false;      // the ring ran out of it: its last frame fades out by dryFade, and it fades in
    SongFade dryFade;      // again when the song thread catches up
    uint32_t cut = 0;      // a song cut off, ramping down over its next frames
    SongFade cutFade;
    int16_t cutLast[2] = {};
};

struct SongRing {
    int32_t rate = 44100;
    int32_t channels = 2;  // of the mixer's output
    SongBlock blocks[SongRingBlocks];
    std::atomic<uint32_t> written{0};  // blocks the song thread has rendered
    std::atomic<uint32_t> read{0};     // blocks the mixer is done with
    int32_t readOffset = 0;            // frames of the block at `read` already played (mixer only)
    // `heard` is the mixer's, and the main thread's under heardLock, which the mixer holds only
    // while it copies.
    std::mutex heardLock;
    SongHeard heard;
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
// ring.channels), as much as the ring holds; a ring run dry leaves the rest as it was.
void SongRingMix(SongRing& ring, int16_t* out, int32_t frames);

// The song thread. Whether the ring has room for another block of the session whose first block
// went in at `sessionFirst`.
bool SongRingHasRoom(const SongRing& ring, uint32_t sessionFirst);
// Renders one block of the synthesizer's song for `session` into the ring; says how it went. A
// block out of bounds is not put into the ring.
SongRendered SongRingRender(SongRing& ring, SongSynth* synth, uint32_t session);
// The song thread renders no more of `session`: the mixer fades it out over the last few
// milliseconds of what it holds of it, as a stop would.
void SongRingLetGo(SongRing& ring, uint32_t session);
