#include "platform/song_ring.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t FramesOf(const SongRing& ring, int32_t ms) { return std::max(1, int32_t(int64_t(ms) * ring.rate / 1000)); }

// A stop's ramp: from `gain` down to silence over SongCutRampMs, once `delay` frames have played.
SongFade StopRamp(const SongRing& ring, float gain, int32_t delay = 0) {
    return SongFade{gain, -gain / float(FramesOf(ring, SongCutRampMs)), delay};
}

// The song heard ramps down over its next few milliseconds; the caller holds heardLock.
void CutHeardSong(SongRing& ring) {
    SongHeard& heard = ring.heard;
    if (!heard.session) return;
    heard.cut = heard.session;
    std::copy(heard.last, heard.last + 2, heard.cutLast);
    heard.cutFade = heard.dry ? heard.dryFade : StopRamp(ring, heard.fade.gain);
    heard.dry = false;
    heard.session = 0;
}

// `mixed` plus `sample` (full scale at 1.0), rounded to the nearest step and held within 16 bits.
int16_t AddSample(int16_t mixed, float sample) {
    const float sum = std::clamp(float(mixed) + sample * 32768.0f, -32768.0f, 32767.0f);
    return int16_t(sum < 0 ? sum - 0.5f : sum + 0.5f);
}

int16_t AddSample(int16_t mixed, int32_t sample) { return int16_t(std::clamp(int32_t(mixed) + sample, -32768, 32767)); }

// Adds one stereo frame to the mixer's frame at `to` (mono takes the mean of the two).
template <typename Sample>
void AddFrame(int16_t* to, int32_t channels, Sample left, Sample right) {
    if (channels == 1) {
        to[0] = AddSample(to[0], (left + right) / 2);
    } else {
        to[0] = AddSample(to[0], left);
        to[1] = AddSample(to[1], right);
    }
}

// One frame of a fade: its gain moves once its delay has played.
void StepFade(SongFade& fade) {
    if (fade.delay > 0) {
        --fade.delay;
        return;
    }
    fade.gain = std::clamp(fade.gain + fade.step, 0.0f, 1.0f);
    if (fade.gain >= 1.0f && fade.step > 0) fade.step = 0;
}

// Plays the frames of `session` from the ring into `out`, faded, until `frames` are played, the
// ring holds no more of it, or a fade that ends the song reaches silence; blocks of older sessions
// are passed over. Returns the frames played; `last`, when given, takes the last of them as
// rendered.
int32_t PlayFromRing(SongRing& ring, uint32_t session, int16_t* out, int32_t frames, SongFade& fade, bool endsAtSilence,
                     int16_t* last = nullptr) {
    int32_t played = 0;
    const int16_t* lastFrame = nullptr;
    uint32_t read = ring.read.load(std::memory_order_relaxed);
    const uint32_t written = ring.written.load(std::memory_order_acquire);
    while (played < frames && read != written) {
        const SongBlock& block = ring.blocks[read % SongRingBlocks];
        if (block.session < session) {
            ++read;
            ring.readOffset = 0;
            continue;
        }
        if (block.session != session) break;
        // At full level and with no fade the song's samples are added as they are.
        if (fade.gain >= 1.0f && fade.step == 0.0f) {
            const int32_t run = std::min(frames - played, SongBlockFrames - ring.readOffset);
            const int16_t* frame = block.stereo + 2 * ring.readOffset;
            for (int32_t i = 0; i < run; ++i, frame += 2)
                AddFrame(out + size_t(played + i) * size_t(ring.channels), ring.channels, int32_t(frame[0]), int32_t(frame[1]));
            if (run > 0) lastFrame = frame - 2;
            played += run;
            ring.readOffset += run;
        }
        while (played < frames && ring.readOffset < SongBlockFrames) {
            const int16_t* frame = block.stereo + 2 * ring.readOffset;
            AddFrame(out + size_t(played) * size_t(ring.channels), ring.channels, frame[0] / 32768.0f * fade.gain,
                     frame[1] / 32768.0f * fade.gain);
            lastFrame = frame;
            ++played;
            ++ring.readOffset;
            StepFade(fade);
            if (endsAtSilence && fade.gain <= 0.0f) break;
        }
        if (ring.readOffset == SongBlockFrames) {
            ++read;
            ring.readOffset = 0;
        }
        if (endsAtSilence && fade.gain <= 0.0f) break;
    }
    ring.read.store(read, std::memory_order_release);
    if (last && lastFrame) std::copy(lastFrame, lastFrame + 2, last);
    return played;
}

// The frames of `session` the ring still holds for the mixer.
int32_t FramesHeldOf(const SongRing& ring, uint32_t session) {
    int32_t held = 0;
    const uint32_t read = ring.read.load(std::memory_order_relaxed);
    const uint32_t written = ring.written.load(std::memory_order_acquire);
    for (uint32_t at = read; at != written; ++at)
        if (ring.blocks[at % SongRingBlocks].session == session) held += SongBlockFrames;
    if (read != written && ring.blocks[read % SongRingBlocks].session == session) held -= ring.readOffset;
    return held;
}

// A song let go fades out over the last frames the ring holds of it, as a stop would; a fade
// already under way that ends within them goes on as it was, and so does one from a ring run dry.
// A song let go is never dry: the ring will hold no more of it.
void FadeOutLetGoSong(SongRing& ring) {
    SongHeard& heard = ring.heard;
    heard.letGo = true;
    heard.fadingOut = true;
    if (heard.dry) {
        heard.fade = heard.dryFade;
        heard.dry = false;
        return;
    }
    const int32_t held = FramesHeldOf(ring, heard.session), ramp = FramesOf(ring, SongCutRampMs);
    const SongFade& fade = heard.fade;
    const bool endsInTime = fade.step < 0 && fade.delay + fade.gain / -fade.step <= float(held);
    if (!endsInTime) heard.fade = StopRamp(ring, fade.gain, std::max(0, held - ramp));
}

// A song ending whose frames ran out before its fade did: its last frame, held, fades on to
// silence, so that the song never ends in a step.
int32_t PlayHeldFrame(const SongRing& ring, int16_t* out, int32_t frames, SongFade& fade, const int16_t* last) {
    fade.delay = 0;
    int32_t played = 0;
    for (; played < frames && fade.gain > 0.0f; ++played) {
        AddFrame(out + size_t(played) * size_t(ring.channels), ring.channels, last[0] / 32768.0f * fade.gain, last[1] / 32768.0f * fade.gain);
        StepFade(fade);
    }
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
        const int32_t played = PlayFromRing(ring, heard.cut, out, frames, heard.cutFade, true, heard.cutLast);
        if (played < frames) PlayHeldFrame(ring, out + size_t(played) * size_t(ring.channels), frames - played, heard.cutFade, heard.cutLast);
        heard.cut = 0;
    }
    if (!heard.session) {
        PassOver(ring, heard.latest);
        return;
    }
    if (!heard.letGo && ring.letGo.load(std::memory_order_acquire) == heard.session) FadeOutLetGoSong(ring);
    if (heard.dry && FramesHeldOf(ring, heard.session) > 0) {
        // The song thread caught up: the song fades in again from silence, as it fades in at a start.
        heard.dry = false;
        if (!heard.fadingOut) heard.fade = SongFade{0.0f, 1.0f / float(FramesOf(ring, SongCutRampMs))};
    }
    int32_t played = heard.dry ? 0 : PlayFromRing(ring, heard.session, out, frames, heard.fade, heard.fadingOut, heard.last);
    heard.sounded = heard.sounded || played > 0;
    if (played < frames && heard.sounded && !heard.letGo && !heard.dry && !(heard.fadingOut && heard.fade.gain <= 0.0f)) {
        // The ring ran out of the song, the song thread behind it on a busy machine: rather than
        // stop in a step, the last frame fades out as a stop's does.
        heard.dry = true;
        heard.dryFade = StopRamp(ring, heard.fade.gain);
    }
    if (played < frames && (heard.letGo || heard.dry))
        PlayHeldFrame(ring, out + size_t(played) * size_t(ring.channels), frames - played, heard.dry ? heard.dryFade : heard.fade,
                      heard.last);
    if (heard.fadingOut && heard.fade.gain <= 0.0f) {
        ring.fadedOut = heard.session;
        heard.session = 0;
        PassOver(ring, heard.latest);
    }
}

SongRendered SongRingRender(SongRing& ring, SongSynth* synth, uint32_t session) {
    float left[SongBlockFrames], right[SongBlockFrames];
    const SongRendered rendered = SongSynthRender(synth, left, right, SongBlockFrames);
    if (rendered == SongRendered::OutOfBounds) return rendered;
    const uint32_t at = ring.written.load(std::memory_order_relaxed);
    SongBlock& block = ring.blocks[at % SongRingBlocks];
    block.session = session;
    for (int32_t i = 0; i < SongBlockFrames; ++i) {
        block.stereo[2 * i] = AddSample(0, left[i]);
        block.stereo[2 * i + 1] = AddSample(0, right[i]);
    }
    ring.written.store(at + 1, std::memory_order_release);
    return rendered;
}

void SongRingPlay(SongRing& ring, uint32_t session, bool audible, int32_t fadeInMs) {
    std::lock_guard<std::mutex> guard(ring.heardLock);
    CutHeardSong(ring);
    SongHeard& now = ring.heard;
    now.latest = session;
    now.session = audible ? session : 0;
    now.fade = fadeInMs > 0 ? SongFade{0.0f, 1.0f / float(FramesOf(ring, fadeInMs))} : SongFade{};
    now.fadingOut = false;
    now.letGo = false;
    now.sounded = false;
    now.dry = false;
    now.last[0] = now.last[1] = 0;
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
        now.fade.step = -now.fade.gain / float(FramesOf(ring, fadeOutMs));
    }
}

void SongRingLetGo(SongRing& ring, uint32_t session) { ring.letGo.store(session, std::memory_order_release); }

bool SongRingHasRoom(const SongRing& ring, uint32_t sessionFirst) {
    const uint32_t read = ring.read.load(std::memory_order_acquire);
    const uint32_t written = ring.written.load(std::memory_order_relaxed);
    const uint32_t from = int32_t(sessionFirst - read) > 0 ? sessionFirst : read;
    return written - from < SongBlocksAhead && written - read < SongRingBlocks;
}
