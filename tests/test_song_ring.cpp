// The ring between the song thread and the mixer: a song the song thread lets go ends as a stop
// ends it, over a few milliseconds and never in a step, however much of it the ring still holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/song_ring.h"

namespace {

constexpr int32_t Rate = 44100;
constexpr int32_t MixerFrames = 1024;

// A loud 441 Hz tone, frame `frame` of it.
int16_t Tone(int64_t frame) { return int16_t(std::lround(20000 * std::sin(2 * M_PI * 441 * double(frame) / Rate))); }

// The song thread renders `frames` more of the tone (whole blocks) for session 1.
void AddTone(SongRing& ring, int32_t frames) {
    for (int32_t done = 0; done < frames; done += SongBlockFrames) {
        const uint32_t at = ring.written.load();
        SongBlock& into = ring.blocks[at % SongRingBlocks];
        into.session = 1;
        for (int32_t i = 0; i < SongBlockFrames; ++i) into.stereo[2 * i] = into.stereo[2 * i + 1] = Tone(int64_t(at) * SongBlockFrames + i);
        ring.written.store(at + 1);
    }
}

// A ring playing session 1, holding `frames` frames of the tone (whole blocks), of which the
// mixer has already played `played`.
std::unique_ptr<SongRing> RingWithTone(int32_t frames, int32_t played, std::vector<int16_t>& out) {
    auto ring = std::make_unique<SongRing>();
    ring->rate = Rate;
    ring->channels = 2;
    SongRingPlay(*ring, 1, true, 0);
    AddTone(*ring, frames);
    out.assign(size_t(played) * 2, 0);
    SongRingMix(*ring, out.data(), played);
    return ring;
}

// What the mixer plays of the ring for the next quarter second, a buffer at a time.
void MixOn(SongRing& ring, std::vector<int16_t>& out, int32_t frames = Rate / 4) {
    for (int32_t done = 0; done < frames; done += MixerFrames) {
        std::vector<int16_t> buffer(size_t(MixerFrames) * 2, 0);
        SongRingMix(ring, buffer.data(), MixerFrames);
        out.insert(out.end(), buffer.begin(), buffer.end());
    }
}

// The largest step between two frames of the left channel, from frame `from`.
int32_t LargestStep(const std::vector<int16_t>& out, size_t from) {
    int32_t step = 0;
    for (size_t i = std::max<size_t>(from, 1); i < out.size() / 2; ++i) step = std::max(step, std::abs(out[2 * i] - out[2 * i - 2]));
    return step;
}

// No step beyond the tone's own and a 5 ms ramp's from its top.
constexpr int32_t Ramp = Rate * SongCutRampMs / 1000;
const int32_t MostStep = int32_t(std::ceil(2 * M_PI * 441 / Rate * 20000)) + 20000 / Ramp + 1;

TEST(SongRing, ASongLetGoFadesOutAsAStopDoesHoweverMuchOfItIsLeft) {
    const int32_t ramp = Ramp;
    const struct Case {
        const char* what;
        int32_t frames, played;  // of the tone in the ring, and already played when it is let go
    } cases[] = {
        {"a ring holding 40 blocks", 40 * SongBlockFrames, MixerFrames},
        {"a ring holding less than the ramp", 5 * SongBlockFrames, 5 * SongBlockFrames - 100},
        {"a ring run dry", 4 * SongBlockFrames, 4 * SongBlockFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A stop at the same point, for the steps a stop's ramp takes.
        std::vector<int16_t> stopped;
        std::unique_ptr<SongRing> stopping = RingWithTone(c.frames, c.played - 1, stopped);
        SongRingStop(*stopping, 2);
        MixOn(*stopping, stopped);
        std::vector<int16_t> out;
        std::unique_ptr<SongRing> ring = RingWithTone(c.frames, c.played - 1, out);
        SongRingLetGo(*ring, 1);
        MixOn(*ring, out);
        EXPECT_LE(LargestStep(stopped, 1), MostStep);
        EXPECT_LE(LargestStep(out, 1), MostStep);
        // What the ring holds plays as it is until the last few milliseconds of it.
        const int32_t untouched = std::max(c.played - 1, c.frames - ramp);
        for (int32_t frame = 0; frame < untouched; ++frame) ASSERT_EQ(out[size_t(2 * frame)], Tone(frame)) << "frame " << frame;
        // Then it is silent for good, within a ramp of the end of what it held.
        const size_t silentFrom = size_t(std::max(c.frames, c.played - 1 + ramp)) + 1;
        for (size_t frame = silentFrom; frame < out.size() / 2; ++frame) ASSERT_EQ(out[2 * frame], 0) << "frame " << frame;
    }
}

// A busy machine can keep the song thread from its work until the ring runs out: the song then
// fades out from its last frame rather than stopping in a step, and fades in again when the song
// thread has caught up.
TEST(SongRing, ARingRunDryFadesOutAndTheSongFadesBackInWithoutAStep) {
    std::vector<int16_t> out;
    std::unique_ptr<SongRing> ring = RingWithTone(4 * SongBlockFrames, 4 * SongBlockFrames - 300, out);
    MixOn(*ring, out, 2 * MixerFrames);
    const size_t dryFrom = 4 * SongBlockFrames;
    for (size_t frame = dryFrom + Ramp + 1; frame < out.size() / 2; ++frame) ASSERT_EQ(out[2 * frame], 0) << "frame " << frame;
    // The song thread catches up.
    const size_t back = out.size() / 2;
    AddTone(*ring, 8 * SongBlockFrames);
    MixOn(*ring, out, MixerFrames);
    EXPECT_LE(LargestStep(out, 1), MostStep);
    EXPECT_LT(std::abs(out[2 * back]), 200) << "the song comes back from silence";
    EXPECT_GT(std::abs(out[2 * (back + Ramp + 20)]) + std::abs(out[2 * (back + Ramp + 40)]), 1000) << "and sounds again";
}

}  // namespace
