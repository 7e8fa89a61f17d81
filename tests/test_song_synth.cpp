// The song synthesizer and its sequencer, driven directly: every song starts on a clean
// synthesizer whatever the last one left in it, a song that drives the synthesizer out of bounds is
// caught before it is heard, a flood of events is slowed rather than lost, and a song loops at its
// own length with its controllers set afresh.
#include <gtest/gtest.h>

#include <fluidsynth.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl_internal.h"
#include "platform/song_synth.h"
#include "tests/audio_test_files.h"

namespace {

constexpr int32_t Rate = 44100;
constexpr int32_t BlockFrames = 256;

// A song built event by event, its times in microseconds (a division of 1).
struct ScoreBuilder {
    std::shared_ptr<SongScore> score = std::make_shared<SongScore>();

    ScoreBuilder() { score->division = 1; }
    ScoreBuilder& At(uint64_t microseconds, uint8_t status, uint8_t data1, uint8_t data2 = 0) {
        score->events.push_back({microseconds, status, data1, data2, 0, 0});
        return *this;
    }
    // A SoundFont NRPN on `channel`: generator `generator` moved by `amount` of its units.
    ScoreBuilder& Nrpn(uint64_t microseconds, uint8_t channel, uint8_t generator, int32_t amount) {
        const int32_t value = 8192 + amount;
        return At(microseconds, uint8_t(0xB0 | channel), 99, 120)
            .At(microseconds, uint8_t(0xB0 | channel), 98, generator)
            .At(microseconds, uint8_t(0xB0 | channel), 6, uint8_t(value >> 7 & 0x7F))
            .At(microseconds, uint8_t(0xB0 | channel), 38, uint8_t(value & 0x7F));
    }
    std::shared_ptr<const SongScore> Lasting(uint64_t microseconds) {
        score->length = microseconds;
        return score;
    }
};

std::shared_ptr<const SongScore> GameSong(const char* file) {
    auto score = std::make_shared<SongScore>();
    EXPECT_TRUE(MidiSongFilePlayable(GamePath(file).c_str(), score.get())) << file;
    return score;
}

struct Rendered {
    std::vector<float> left, right;
    bool outOfBounds = false;
    bool behind = false;
};

Rendered Render(SongSynth* synth, int32_t frames) {
    Rendered out;
    out.left.resize(size_t(frames));
    out.right.resize(size_t(frames));
    for (int32_t at = 0; at < frames; at += BlockFrames) {
        const SongRendered rendered = SongSynthRender(synth, &out.left[size_t(at)], &out.right[size_t(at)], std::min(BlockFrames, frames - at));
        out.outOfBounds = out.outOfBounds || rendered == SongRendered::OutOfBounds;
        out.behind = out.behind || rendered == SongRendered::Behind;
    }
    return out;
}

double Energy(const Rendered& sound, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < std::min(to, sound.left.size()); ++i) sum += double(sound.left[i]) * sound.left[i] + double(sound.right[i]) * sound.right[i];
    return sum;
}

bool AllFinite(const Rendered& sound) {
    for (size_t i = 0; i < sound.left.size(); ++i)
        if (!std::isfinite(sound.left[i]) || !std::isfinite(sound.right[i])) return false;
    return true;
}

// What the synthesizer complains of while a test runs.
int32_t Complaints = 0;
void CountComplaint(int, const char*, void*) { ++Complaints; }

class SongSynthTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!SongSoundFontPresent()) GTEST_SKIP() << "no soundfont";
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN}) fluid_set_log_function(level, CountComplaint, nullptr);
        Complaints = 0;
        synth = SongSynthOpen(Rate);
        ASSERT_NE(synth, nullptr);
    }
    void TearDown() override { SongSynthClose(synth); }

    // The first second of `song` as a synthesizer just made plays it.
    Rendered Fresh(const std::shared_ptr<const SongScore>& song) {
        SongSynth* fresh = SongSynthOpen(Rate);
        EXPECT_NE(fresh, nullptr);
        SongSynthStart(fresh, song);
        Rendered sound = Render(fresh, Rate);
        SongSynthClose(fresh);
        return sound;
    }

    // `next` played after `last` has played for `lastMs`, against `next` on a fresh synthesizer:
    // each tenth of a second of the first second must be the fresh one's, to within a whisper.
    void ExpectPlaysAsOnAFreshSynthesizer(const std::shared_ptr<const SongScore>& next, const Rendered& fresh) {
        SongSynthStart(synth, next);
        const Rendered after = Render(synth, Rate);
        ASSERT_TRUE(AllFinite(after));
        for (size_t tenth = 0; tenth < 10; ++tenth) {
            const size_t from = tenth * Rate / 10, to = from + Rate / 10;
            const double db = 10 * std::log10(Energy(after, from, to) / Energy(fresh, from, to));
            EXPECT_LE(std::fabs(db), 0.5) << "tenth " << tenth;
        }
    }

    SongSynth* synth = nullptr;
};

TEST_F(SongSynthTest, EverySongStartsOnACleanSynthesizerWhateverTheLastLeft) {
    const std::shared_ptr<const SongScore> next = GameSong("music/event20_v20.mid");
    const Rendered fresh = Fresh(next);
    ASSERT_GT(Energy(fresh, 0, fresh.left.size()), 1.0) << "the song sounds";
    // Songs that leave sound behind them in a synthesizer that only resets its controllers.
    ScoreBuilder release, pedal, drums, reverb, detuned;
    // Every voice's release stretched to its longest (some 100 s), notes struck and let go.
    release.Nrpn(0, 0, 38, 8191).At(0, 0xC0, 19);
    for (uint8_t key = 40; key < 80; ++key) release.At(key * 1000u, 0x90, key, 110).At(200000 + key * 1000u, 0x80, key);
    // The sustain pedal held over an organ chord that is let go.
    pedal.At(0, 0xC0, 19).At(0, 0xB0, 64, 127);
    for (uint8_t key = 48; key < 72; key += 3) pedal.At(0, 0x90, key, 100).At(100000, 0x80, key);
    // A flood of drums: 64 strokes every 10.4 ms.
    for (uint32_t stretch = 0; stretch < 80; ++stretch)
        for (uint8_t i = 0; i < 64; ++i) drums.At(stretch * 10400u, 0x99, uint8_t(35 + i % 47), 127);
    // A chord drenched in reverb and chorus.
    reverb.At(0, 0xB0, 91, 127).At(0, 0xB0, 93, 127).At(0, 0xC0, 48);
    for (uint8_t key = 60; key < 72; key += 4) reverb.At(0, 0x90, key, 127).At(500000, 0x80, key);
    // Every channel tuned far off and bent.
    for (uint8_t channel = 0; channel < 16; ++channel)
        detuned.At(0, uint8_t(0xB0 | channel), 101, 0).At(0, uint8_t(0xB0 | channel), 100, 2).At(0, uint8_t(0xB0 | channel), 6, 0)
            .At(0, uint8_t(0xE0 | channel), 0, 0).At(0, uint8_t(0x90 | channel), 60, 100);
    const struct Case {
        const char* what;
        std::shared_ptr<const SongScore> last;
    } cases[] = {
        {"a song with the longest release", release.Lasting(2'000'000)},
        {"a chord held by the pedal", pedal.Lasting(2'000'000)},
        {"a drum flood", drums.Lasting(2'000'000)},
        {"a chord in reverb and chorus", reverb.Lasting(2'000'000)},
        {"every channel detuned and bent", detuned.Lasting(2'000'000)},
    };
    // A second of silence first: the comparison itself holds on a synthesizer that has run.
    Render(synth, Rate);
    ExpectPlaysAsOnAFreshSynthesizer(next, fresh);
    SongSynthStop(synth);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SongSynthStart(synth, c.last);
        const Rendered last = Render(synth, Rate * 3 / 4);
        ASSERT_GT(Energy(last, last.left.size() - Rate / 10, last.left.size()), 1e-3) << "it sounds when it is replaced";
        SongSynthStop(synth);
        Render(synth, BlockFrames);
        EXPECT_EQ(SongSynthVoices(synth), 0);
        ExpectPlaysAsOnAFreshSynthesizer(next, fresh);
        SongSynthStop(synth);
    }
}

// A filter whose resonance is raised to its top while its cutoff sweeps rings out to infinity;
// the synthesizer's output then is no number, and its reverb keeps it so. The block that shows
// it is silence, and the synthesizer made afresh plays the next song as a new one would.
TEST_F(SongSynthTest, ASongThatDrivesTheSynthesizerOutOfBoundsIsCaughtAndLeavesNothing) {
    const std::shared_ptr<const SongScore> next = GameSong("music/event20_v20.mid");
    const Rendered fresh = Fresh(next);
    for (uint8_t channels : {1, 16}) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        ScoreBuilder ringing;
        for (uint8_t channel = 0; channel < channels; ++channel) {
            ringing.Nrpn(0, channel, 9, 960).At(0, uint8_t(0xC0 | channel), 80).At(0, uint8_t(0x90 | channel), 48, 127);
            for (uint32_t step = 0; step < 200; ++step)
                ringing.Nrpn(step * 10000u, channel, 8, step % 2 ? 6000 : -4000);
        }
        SongSynthStart(synth, ringing.Lasting(2'000'000));
        const Rendered played = Render(synth, Rate * 2);
        EXPECT_TRUE(played.outOfBounds);
        EXPECT_TRUE(AllFinite(played));
        ASSERT_TRUE(SongSynthLoad(synth));
        ExpectPlaysAsOnAFreshSynthesizer(next, fresh);
        SongSynthStop(synth);
    }
}

// Floods of events that would overflow the synthesizer's event queue, which then drops events (a
// lost note-off leaves a note sounding for ever) and complains of each. The sequencer never hands
// it more than it takes: it never complains. A flood it can work through plays on; one it cannot
// keep up with says that it has fallen behind.
TEST_F(SongSynthTest, AFloodIsSlowedNeverLostAndSaysWhenItFallsBehind) {
    // 64 notes struck over every channel and 63 controller resets, every 10.4 ms.
    ScoreBuilder spread;
    spread.At(0, 0xC0, 19);
    for (uint32_t stretch = 0; stretch < 300; ++stretch) {
        for (uint8_t i = 0; i < 64; ++i) spread.At(stretch * 10400u, uint8_t(0x90 | i % 16), uint8_t(36 + (i + stretch) % 48), 100);
        for (uint8_t i = 0; i < 63; ++i) spread.At(stretch * 10400u, uint8_t(0xB0 | i % 16), 121, 0);
    }
    // 128 organ keys held on one channel, two voices each, and 32 resets of that channel every
    // 10.4 ms, each reaching all 256 voices.
    ScoreBuilder organ;
    organ.At(0, 0xC0, 19);
    for (uint8_t key = 0; key < 128; ++key) organ.At(key * 100u, 0x90, key, 100);
    for (uint32_t stretch = 1; stretch < 300; ++stretch)
        for (uint8_t i = 0; i < 32; ++i) organ.At(stretch * 10400u, 0xB0, 121, 0);
    const struct Case {
        const char* what;
        std::shared_ptr<const SongScore> song;
        bool behind;
    } cases[] = {
        {"64 notes and 63 resets over every channel every 10.4 ms", spread.Lasting(3'200'000), false},
        {"32 resets of 256 organ voices every 10.4 ms", organ.Lasting(3'200'000), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Complaints = 0;
        SongSynthStart(synth, c.song);
        const Rendered played = Render(synth, Rate * 3);
        EXPECT_EQ(Complaints, 0);
        EXPECT_EQ(played.behind, c.behind);
        EXPECT_TRUE(AllFinite(played));
        EXPECT_GT(Energy(played, 0, played.left.size()), 1.0) << "it sounds";
        SongSynthStop(synth);
    }
}

// A song passes at its own length, not a frame more: a note struck at the start of a pass of
// half a second sounds every half second. Each pass starts with the controllers the song sets at
// its start, as after a reset: a song that turns itself down halfway opens every pass loud again.
TEST_F(SongSynthTest, ASongLoopsAtItsLengthWithItsControllersSetAfresh) {
    ScoreBuilder song;
    song.At(0, 0x90, 60, 100).At(250'000, 0xB0, 7, 10).At(300'000, 0x80, 60);
    SongSynthStart(synth, song.Lasting(500'000));
    const Rendered played = Render(synth, Rate * 5 / 2);
    const size_t pass = Rate / 2, tenth = Rate / 10;
    size_t firstOnset = 0;
    for (size_t at = 0; at < 5; ++at) {
        SCOPED_TRACE("pass " + std::to_string(at));
        const size_t start = at * pass;
        // The note sounds a few blocks after the pass's start (it is handed over a block after its
        // time, and the piano's attack takes some frames), and as far after it in every pass, to
        // within the block the pass's start falls in: the passes never drift.
        size_t onset = start > 1000 ? start - 1000 : 0;
        while (onset < start + 1000 && std::fabs(played.left[onset]) < 0.02f) ++onset;
        ASSERT_GE(onset, start);
        if (at == 0) firstOnset = onset;
        EXPECT_LE(onset - start, 320u);
        EXPECT_LE(std::max(onset - start, firstOnset) - std::min(onset - start, firstOnset), 64u);
        // Loud in its first tenth, far quieter in its fourth, after the volume went down.
        EXPECT_GT(Energy(played, start, start + tenth), 10 * Energy(played, start + 3 * tenth, start + 4 * tenth));
    }
}

}  // namespace
