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
void MixOn(SongRing& ring, std::vector<int16_t>& out, int32_t frames = Rate / 4, int32_t bufferFrames = MixerFrames) {
    for (int32_t done = 0; done < frames; done += bufferFrames) {
        std::vector<int16_t> buffer(size_t(bufferFrames) * 2, 0);
        SongRingMix(ring, buffer.data(), bufferFrames);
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

// The song's level where the mixer has played `frame` frames since its first: what the game asked
// for, on the mixer's clock, whether or not the ring held the song meanwhile.
struct LevelOverTime {
    const char* what;
    int32_t fadeInMs;   // at the play
    int32_t fadeOutMs;  // asked for at frame FadeOutAt, 0 for none
    double At(int64_t frame) const {
        // A fade-out starts from where the fade-in stands.
        const int64_t fadingIn = fadeOutMs > 0 ? std::min(frame, FadeOutAt) : frame;
        double level = fadeInMs > 0 ? std::min(1.0, double(fadingIn) / (double(Rate) * fadeInMs / 1000)) : 1.0;
        if (fadeOutMs > 0 && frame > FadeOutAt) level *= std::max(0.0, 1.0 - double(frame - FadeOutAt) / (double(Rate) * fadeOutMs / 1000));
        return level;
    }
    static constexpr int64_t FadeOutAt = 1000;
};

// The loudest left sample of the 100 frames (a period of the tone) from `frame`.
int32_t PeakAt(const std::vector<int16_t>& out, int64_t frame) {
    int32_t peak = 0;
    for (int64_t i = frame; i < frame + 100 && i < int64_t(out.size() / 2); ++i) peak = std::max(peak, std::abs(int32_t(out[size_t(2 * i)])));
    return peak;
}

// Whatever the song is doing when the ring runs dry (playing, fading out, fading in), it fades to
// silence from its last frame, and when the song thread catches up it fades in from silence to the
// level the song has reached meanwhile by the game's clock; for any size of the mixer's buffers,
// wherever in a buffer the ring runs dry and however soon the song thread is back.
TEST(SongRing, ASongThatRunsDryComesBackFromSilenceToWhereItsLevelNowStands) {
    const LevelOverTime levels[] = {
        {"playing", 0, 0},
        {"fading out over 3 s", 0, 3000},
        {"fading in over 1 s", 1000, 0},
        {"fading in over 50 ms, then out over 3 s", 50, 3000},
    };
    constexpr int32_t Held = 16 * SongBlockFrames;  // what the ring holds when the song thread stops
    for (const LevelOverTime& level : levels) {
        for (const int32_t buffer : {441, 1000, 1024}) {
            // The ring runs dry early in a buffer, or just before its end.
            for (const int32_t dryAt : {30, buffer - 100}) {
                for (const int32_t backAfter : {0, 40}) {  // buffers of silence before the song thread is back
                    SCOPED_TRACE(std::string(level.what) + ", buffers of " + std::to_string(buffer) + ", dry at " +
                                 std::to_string(dryAt) + ", back after " + std::to_string(backAfter) + " buffers");
                    auto ring = std::make_unique<SongRing>();
                    ring->rate = Rate;
                    SongRingPlay(*ring, 1, true, level.fadeInMs);
                    AddTone(*ring, Held);
                    std::vector<int16_t> out;
                    const int32_t fadeOutAt = int32_t(LevelOverTime::FadeOutAt);
                    MixOn(*ring, out, fadeOutAt, fadeOutAt);
                    if (level.fadeOutMs) SongRingFadeOut(*ring, level.fadeOutMs);
                    // The first buffer, so that the ring runs dry `dryAt` frames into a buffer.
                    const int32_t first = (Held - fadeOutAt - dryAt) % buffer;
                    MixOn(*ring, out, first, first);
                    MixOn(*ring, out, Held - fadeOutAt - first + backAfter * buffer, buffer);
                    const int64_t back = int64_t(out.size() / 2);
                    AddTone(*ring, 64 * SongBlockFrames);
                    MixOn(*ring, out, Rate / 4, buffer);

                    EXPECT_LE(LargestStep(out, 1), MostStep);
                    // It fell silent: two frames of exact silence in a row, which the tone never has.
                    int64_t silentAt = -1;
                    for (int64_t frame = Held; frame + 1 < back + Ramp + 1 && silentAt < 0; ++frame)
                        if (out[size_t(2 * frame)] == 0 && out[size_t(2 * frame + 2)] == 0) silentAt = frame;
                    EXPECT_GE(silentAt, 0) << "the song never fell silent";
                    EXPECT_LE(silentAt, Held + Ramp) << "frames of the song after it ran dry";
                    for (int64_t frame = Held + Ramp + 1; frame < back; ++frame) ASSERT_EQ(out[size_t(2 * frame)], 0) << "frame " << frame;
                    // Back at the song's level as it stands now.
                    for (const int64_t frame : {back + 3 * Ramp, back + Rate / 5}) {
                        const double expected = 20000 * level.At(frame + 50);
                        EXPECT_NEAR(PeakAt(out, frame), expected, 0.02 * 20000 + 2) << "the level at frame " << frame;
                    }
                }
            }
        }
    }
}

// A song fading out that the ring runs dry of ends where its fade reaches silence, as it would have
// had the ring held it: the song thread, caught up, plays no more of it.
TEST(SongRing, ASongThatFadesOutWhileDryEndsThere) {
    for (const int32_t buffer : {441, 1024}) {
        SCOPED_TRACE("buffers of " + std::to_string(buffer));
        auto ring = std::make_unique<SongRing>();
        ring->rate = Rate;
        SongRingPlay(*ring, 1, true, 0);
        AddTone(*ring, 8 * SongBlockFrames);
        std::vector<int16_t> out(size_t(buffer) * 2, 0);
        SongRingMix(*ring, out.data(), buffer);
        SongRingFadeOut(*ring, 200);
        // The song thread is away for half a second: the fade ends meanwhile.
        MixOn(*ring, out, Rate / 2, buffer);
        EXPECT_EQ(ring->fadedOut.load(), 1u);
        const size_t back = out.size() / 2;
        AddTone(*ring, 8 * SongBlockFrames);
        MixOn(*ring, out, Rate / 10, buffer);
        EXPECT_LE(LargestStep(out, 1), MostStep);
        for (size_t frame = back; frame < out.size() / 2; ++frame) ASSERT_EQ(out[2 * frame], 0) << "frame " << frame;
    }
}

}  // namespace
