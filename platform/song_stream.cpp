/*
 * Carries rendered song sound from the thread that synthesizes it to the mixer, through a ring of
 * fixed-size blocks, each tagged with the session of the song it belongs to. SongRingRender fills
 * the block at `written` and publishes it. SongRingMix, under heardLock, adds the heard session's
 * blocks into the mixer's 16-bit frames and moves `read` on. SongRingPlay, SongRingStop and
 * SongRingFadeOut change what is heard under the same lock: a replaced or stopped song is kept as
 * `cut` and ramped down at the next mix, and blocks of older sessions are passed over.
 * SongRingHasRoom bounds how far the writer runs ahead.
 */
#include "platform/song_stream.h"

#include <algorithm>
#include <cmath>

namespace {

// At least one frame, so a fade's step never divides by zero; 10 ms at 44100 gives 441.
int32_t FramesOf(const SongRing& ring, int32_t ms) { return std::max(1, int32_t(int64_t(ms) * ring.rate / 1000)); }

// The song heard ramps down over its next few milliseconds; the caller holds heardLock.
void CutHeardSong(SongRing& ring) {
    SongHeard& heard = ring.heard;
    if (!heard.session) return;
    heard.cut = heard.session;
    // The ramp starts at the gain heard now and reaches silence after the ramp's frames: gain 0.5
    // over 441 frames steps by -0.5/441.
    heard.cutFade = SongFade{heard.fade.gain, -heard.fade.gain / float(FramesOf(ring, SongCutRampMs))};
    heard.session = 0;
}

// `mixed` plus `sample` (full scale at 1.0), rounded to the nearest step and held within 16 bits.
int16_t AddSample(int16_t mixed, float sample) {
    const float sum = std::clamp(float(mixed) + sample * 32768.0f, -32768.0f, 32767.0f);
    // Rounds half away from zero: -3.4 becomes -3.9, which the conversion truncates to -3.
    return int16_t(sum < 0 ? sum - 0.5f : sum + 0.5f);
}

// Unfaded samples are already whole steps, so they are only held within 16 bits.
int16_t AddSample(int16_t mixed, int32_t sample) { return int16_t(std::clamp(int32_t(mixed) + sample, -32768, 32767)); }

// Adds one stereo frame to the mixer's frame at `to` (mono takes the mean of the two).
template <typename Sample>
void AddFrame(int16_t* to, int32_t channels, Sample left, Sample right) {
    if (channels == 1) {
        // With integer samples the mean truncates toward zero: (3 + -4) / 2 is 0.
        to[0] = AddSample(to[0], (left + right) / 2);
    } else {
        to[0] = AddSample(to[0], left);
        to[1] = AddSample(to[1], right);
    }
}

// Plays the frames of `session` from the ring into `out`, faded, until `frames` are played, the
// ring holds no more of it, or a fade that ends the song reaches silence; blocks of older sessions
// are passed over. Returns the frames played.
int32_t PlayFromRing(SongRing& ring, uint32_t session, int16_t* out, int32_t frames, SongFade& fade, bool endsAtSilence) {
    int32_t played = 0;
    uint32_t read = ring.read.load(std::memory_order_relaxed);
    const uint32_t written = ring.written.load(std::memory_order_acquire);
    // `read` and `written` count blocks without bound and index the ring modulo its size;
    // comparing them for inequality still works once they wrap.
    while (played < frames && read != written) {
        const SongBlock& block = ring.blocks[read % SongRingBlocks];
        // A part-read block of an older session is dropped with its offset, so the next block
        // starts at its first frame.
        if (block.session < session) {
            ++read;
            ring.readOffset = 0;
            continue;
        }
        // A newer session's block waits until that session is played.
        if (block.session != session) break;
        // At full level and with no fade the song's samples are added as they are.
        if (fade.gain >= 1.0f && fade.step == 0.0f) {
            const int32_t run = std::min(frames - played, SongBlockFrames - ring.readOffset);
            const int16_t* frame = block.stereo + 2 * ring.readOffset;
            for (int32_t i = 0; i < run; ++i, frame += 2)
                AddFrame(out + size_t(played + i) * size_t(ring.channels), ring.channels, int32_t(frame[0]), int32_t(frame[1]));
            played += run;
            ring.readOffset += run;
        }
        while (played < frames && ring.readOffset < SongBlockFrames) {
            const int16_t* frame = block.stereo + 2 * ring.readOffset;
            AddFrame(out + size_t(played) * size_t(ring.channels), ring.channels, frame[0] / 32768.0f * fade.gain,
                     frame[1] / 32768.0f * fade.gain);
            ++played;
            ++ring.readOffset;
            fade.gain = std::clamp(fade.gain + fade.step, 0.0f, 1.0f);
            // A finished fade-in clears its step, so later frames take the path above.
            if (fade.gain >= 1.0f && fade.step > 0) fade.step = 0;
            if (endsAtSilence && fade.gain <= 0.0f) break;
        }
        // A block is left only when all its frames are played; a part-played one keeps
        // `readOffset` for the next mix.
        if (ring.readOffset == SongBlockFrames) {
            ++read;
            ring.readOffset = 0;
        }
        if (endsAtSilence && fade.gain <= 0.0f) break;
    }
    ring.read.store(read, std::memory_order_release);
    return played;
}

// Passes over every block up to and including `session`'s.
void PassOver(SongRing& ring, uint32_t session) {
    uint32_t read = ring.read.load(std::memory_order_relaxed);
    const uint32_t written = ring.written.load(std::memory_order_acquire);
    while (read != written && ring.blocks[read % SongRingBlocks].session <= session) {
        ++read;
        ring.readOffset = 0;
    }
    ring.read.store(read, std::memory_order_release);
}


}  // namespace

void SongRingMix(SongRing& ring, int16_t* out, int32_t frames) {
    std::lock_guard<std::mutex> guard(ring.heardLock);
    SongHeard& heard = ring.heard;
    if (heard.cut) {
        // The cut sounds only within this call's frames, then is dropped.
        PlayFromRing(ring, heard.cut, out, frames, heard.cutFade, true);
        heard.cut = 0;
    }
    if (!heard.session) {
        // With nothing heard, the blocks up to the latest session are dropped, so the writer keeps
        // its room.
        PassOver(ring, heard.latest);
        return;
    }
    PlayFromRing(ring, heard.session, out, frames, heard.fade, heard.fadingOut);
    if (heard.fadingOut && heard.fade.gain <= 0.0f) {
        ring.fadedOut = heard.session;
        heard.session = 0;
        PassOver(ring, heard.latest);
    }
}

SongRendered SongRingRender(SongRing& ring, SongSynth* synth, uint32_t session) {
    float left[SongBlockFrames], right[SongBlockFrames];
    const SongRendered rendered = SongSynthRender(synth, left, right, SongBlockFrames);
    const uint32_t at = ring.written.load(std::memory_order_relaxed);
    SongBlock& block = ring.blocks[at % SongRingBlocks];
    block.session = session;
    for (int32_t i = 0; i < SongBlockFrames; ++i) {
        block.stereo[2 * i] = AddSample(0, left[i]);
        block.stereo[2 * i + 1] = AddSample(0, right[i]);
    }
    // The release store publishes the block's samples to the mixer's acquire load.
    ring.written.store(at + 1, std::memory_order_release);
    return rendered;
}


void SongRingPlay(SongRing& ring, uint32_t session, bool audible, int32_t fadeInMs) {
    std::lock_guard<std::mutex> guard(ring.heardLock);
    CutHeardSong(ring);
    SongHeard& now = ring.heard;
    now.latest = session;
    // An inaudible session still becomes the latest, so its blocks are passed over.
    now.session = audible ? session : 0;
    now.fade = fadeInMs > 0 ? SongFade{0.0f, 1.0f / float(FramesOf(ring, fadeInMs))} : SongFade{};
    now.fadingOut = false;
}

void SongRingStop(SongRing& ring, uint32_t session) {
    std::lock_guard<std::mutex> guard(ring.heardLock);
    CutHeardSong(ring);
    ring.heard.latest = session;
}

void SongRingFadeOut(SongRing& ring, int32_t fadeOutMs) {
    std::lock_guard<std::mutex> guard(ring.heardLock);
    SongHeard& now = ring.heard;
    if (now.session && !now.fadingOut) {
        now.fadingOut = true;
        // The step is taken from the gain now, so silence comes after `fadeOutMs` at any gain: 0.5
        // over 100 ms at 44100 steps by -0.5/4410.
        now.fade.step = -now.fade.gain / float(FramesOf(ring, fadeOutMs));
    }
}

bool SongRingHasRoom(const SongRing& ring, uint32_t sessionFirst) {
    const uint32_t read = ring.read.load(std::memory_order_acquire);
    const uint32_t written = ring.written.load(std::memory_order_relaxed);
    // The signed difference survives wrap-around: a session whose first block is still unread
    // counts from that block, otherwise from `read`.
    const uint32_t from = int32_t(sessionFirst - read) > 0 ? sessionFirst : read;
    // With read 10, sessionFirst 14 and written 20, the session is 6 blocks ahead.
    return written - from < SongBlocksAhead && written - read < SongRingBlocks;
}
