#include "platform/song_ring.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int32_t FramesOf(const SongRing& ring, int32_t ms) { return std::max(1, int32_t(int64_t(ms) * ring.rate / 1000)); }

// How far a song's flow moves in a frame: from full to silence, or back, over SongCutRampMs.
float FlowStep(const SongRing& ring) { return 1.0f / float(FramesOf(ring, SongCutRampMs)); }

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

// The frames for which a fade stays at full gain.
int32_t FramesAtFull(const SongFade& fade) { return fade.gain < 1.0f ? 0 : fade.step == 0.0f ? INT32_MAX : fade.delay; }

// One frame of a song: its two gains move, and it says whether the song has ended, its level or
// its flow at silence.
bool StepHeard(SongRing& ring, SongHeard& heard) {
    StepFade(heard.level);
    StepFade(heard.flow);
    const bool fadedOut = heard.fadingOut && heard.level.gain <= 0.0f;
    if (!fadedOut && !(heard.ending && heard.flow.gain <= 0.0f)) return false;
    if (fadedOut) ring.fadedOut.store(heard.session, std::memory_order_release);
    heard.session = 0;
    return true;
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

// The frames of `session` the ring holds in the block at its read point; `from` points at the
// first of them. Blocks of older sessions are passed over on the way.
int32_t RingRun(SongRing& ring, uint32_t session, const int16_t*& from) {
    PassOver(ring, session - 1);
    const uint32_t read = ring.read.load(std::memory_order_relaxed);
    if (read == ring.written.load(std::memory_order_acquire)) return 0;
    const SongBlock& block = ring.blocks[read % SongRingBlocks];
    if (block.session != session) return 0;
    from = block.stereo + 2 * ring.readOffset;
    return SongBlockFrames - ring.readOffset;
}

// The mixer is done with `frames` more of the block at the read point.
void RingTake(SongRing& ring, int32_t frames) {
    ring.readOffset += frames;
    if (ring.readOffset < SongBlockFrames) return;
    ring.readOffset = 0;
    ring.read.store(ring.read.load(std::memory_order_relaxed) + 1, std::memory_order_release);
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

// Plays `frames` frames of the song from `from` into `out`, until it ends; returns the frames
// played.
int32_t PlayFrames(SongRing& ring, SongHeard& heard, int16_t* out, const int16_t* from, int32_t frames) {
    heard.sounded = true;
    int32_t played = 0;
    // At full level and flow the song's samples are added as they are.
    const int32_t full = std::min({frames, FramesAtFull(heard.level), FramesAtFull(heard.flow)});
    for (; played < full; ++played) {
        const int16_t* frame = from + 2 * played;
        AddFrame(out + size_t(played) * size_t(ring.channels), ring.channels, int32_t(frame[0]), int32_t(frame[1]));
    }
    if (heard.level.step != 0.0f) heard.level.delay -= full;
    if (heard.flow.step != 0.0f) heard.flow.delay -= full;
    bool ended = false;
    for (; played < frames && !ended; ++played) {
        const int16_t* frame = from + 2 * played;
        const float gain = heard.level.gain * heard.flow.gain;
        AddFrame(out + size_t(played) * size_t(ring.channels), ring.channels, frame[0] / 32768.0f * gain, frame[1] / 32768.0f * gain);
        ended = StepHeard(ring, heard);
    }
    if (played > 0) std::copy(from + 2 * (played - 1), from + 2 * played, heard.last);
    return played;
}

// Plays the song's last frame on while its flow falls, then silence, until `frames` are played,
// the song ends, or its flow has just reached silence (the ring may hold it again by then).
int32_t PlayLastFrame(SongRing& ring, SongHeard& heard, int16_t* out, int32_t frames) {
    const bool falling = heard.flow.gain > 0.0f;
    int32_t played = 0;
    while (played < frames) {
        const float gain = heard.level.gain * heard.flow.gain;
        if (gain > 0.0f)
            AddFrame(out + size_t(played) * size_t(ring.channels), ring.channels, heard.last[0] / 32768.0f * gain,
                     heard.last[1] / 32768.0f * gain);
        ++played;
        if (StepHeard(ring, heard) || (falling && heard.flow.gain <= 0.0f)) break;
    }
    return played;
}

// Mixes the song into `out` until `frames` are played or it ends. A song that has not yet sounded
// waits for its first frame, its level with it.
void MixHeard(SongRing& ring, SongHeard& heard, int16_t* out, int32_t frames) {
    int32_t done = 0;
    while (done < frames && heard.session) {
        int16_t* to = out + size_t(done) * size_t(ring.channels);
        const int16_t* from = nullptr;
        int32_t run = 0;
        if (!heard.dry) {
            run = RingRun(ring, heard.session, from);
        } else if (!heard.ending && heard.flow.gain <= 0.0f) {
            run = RingRun(ring, heard.session, from);
            // The song thread caught up: the song comes back from silence.
            if (run > 0) {
                heard.dry = false;
                heard.flow = SongFade{0.0f, FlowStep(ring)};
            }
        }
        if (run > 0) {
            const int32_t played = PlayFrames(ring, heard, to, from, std::min(run, frames - done));
            RingTake(ring, played);
            done += played;
            continue;
        }
        if (!heard.sounded) {
            // Let go before a frame of it was rendered, it never sounds.
            if (heard.ending) heard.session = 0;
            return;
        }
        if (!heard.dry) {
            // The ring holds no more of it: the last frame fades out from where the flow stands.
            heard.dry = true;
            heard.flow.step = -FlowStep(ring);
            heard.flow.delay = 0;
        }
        done += PlayLastFrame(ring, heard, to, frames - done);
    }
}

// A song the song thread let go ends over the last frames the ring holds of it, its flow reaching
// silence with the last of them; one that ran dry goes on falling from where it stands.
void EndLetGoSong(SongRing& ring) {
    SongHeard& heard = ring.heard;
    heard.ending = true;
    if (heard.dry) return;
    const int32_t toSilence = int32_t(std::ceil(heard.flow.gain / FlowStep(ring)));
    heard.flow.step = -FlowStep(ring);
    heard.flow.delay = std::max(0, FramesHeldOf(ring, heard.session) - toSilence);
}

// The song heard ends over its flow's ramp, from the next frame on; the caller holds heardLock. A
// song not yet sounded has nothing to end.
void CutHeardSong(SongRing& ring) {
    SongHeard& heard = ring.heard;
    if (heard.session && heard.sounded) {
        ring.cut = heard;
        ring.cut.ending = true;
        if (!ring.cut.dry) ring.cut.flow = SongFade{heard.flow.gain, -FlowStep(ring)};
    }
    heard = SongHeard{};
}

}  // namespace

void SongRingMix(SongRing& ring, int16_t* out, int32_t frames) {
    std::lock_guard<std::mutex> guard(ring.heardLock);
    if (ring.cut.session) MixHeard(ring, ring.cut, out, frames);
    SongHeard& heard = ring.heard;
    if (heard.session && !heard.ending && ring.letGo.load(std::memory_order_acquire) == heard.session) EndLetGoSong(ring);
    // The song cut off comes first in the ring: the next one waits until it has ended.
    if (ring.cut.session) return;
    if (heard.session) MixHeard(ring, heard, out, frames);
    if (!heard.session) PassOver(ring, ring.latest);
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
    ring.latest = session;
    if (!audible) return;
    ring.heard.session = session;
    if (fadeInMs > 0) ring.heard.level = SongFade{0.0f, 1.0f / float(FramesOf(ring, fadeInMs))};
}

void SongRingStop(SongRing& ring, uint32_t session) {
    std::lock_guard<std::mutex> guard(ring.heardLock);
    CutHeardSong(ring);
    ring.latest = session;
}

void SongRingFadeOut(SongRing& ring, int32_t fadeOutMs) {
    std::lock_guard<std::mutex> guard(ring.heardLock);
    SongHeard& heard = ring.heard;
    if (heard.session && !heard.fadingOut) {
        heard.fadingOut = true;
        heard.level = SongFade{heard.level.gain, -heard.level.gain / float(FramesOf(ring, fadeOutMs))};
    }
}

void SongRingLetGo(SongRing& ring, uint32_t session) { ring.letGo.store(session, std::memory_order_release); }

bool SongRingHasRoom(const SongRing& ring, uint32_t sessionFirst) {
    const uint32_t read = ring.read.load(std::memory_order_acquire);
    const uint32_t written = ring.written.load(std::memory_order_relaxed);
    const uint32_t from = int32_t(sessionFirst - read) > 0 ? sessionFirst : read;
    return written - from < SongBlocksAhead && written - read < SongRingBlocks;
}
