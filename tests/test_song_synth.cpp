// The song synthesizer and its sequencer, driven directly: every song starts on a clean
// synthesizer whatever the last one left in it, a song that drives the synthesizer out of bounds is
// caught before it is heard, a flood of events is slowed rather than lost, and a song loops at its
// own length with its controllers set afresh.
#include <gtest/gtest.h>

#include <fluidsynth.h>

#include <time.h>

#include <cmath>
#include <limits>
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
    // A system exclusive, its bytes between F0 and F7.
    ScoreBuilder& Exclusive(uint64_t microseconds, const std::vector<uint8_t>& bytes) {
        score->events.push_back({microseconds, 0xF0, 0, 0, uint32_t(score->exclusives.size()), uint32_t(bytes.size())});
        score->exclusives.insert(score->exclusives.end(), bytes.begin(), bytes.end());
        return *this;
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

// Whether every frame of `sound` from `from` to `to` is digital silence in the game's 16-bit output.
bool Silent(const Rendered& sound, size_t from, size_t to) {
    for (size_t i = from; i < std::min(to, sound.left.size()); ++i)
        if (!(std::fabs(sound.left[i]) * 32768 < 0.5f && std::fabs(sound.right[i]) * 32768 < 0.5f)) return false;
    return true;
}

bool AllFinite(const Rendered& sound) {
    for (size_t i = 0; i < sound.left.size(); ++i)
        if (!std::isfinite(sound.left[i]) || !std::isfinite(sound.right[i])) return false;
    return true;
}

// The processor time this thread has taken, in milliseconds: what a busy machine does not change.
double ThreadProcessorMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

// What a stop must leave: no voice counted or listed, two seconds of digital silence within bounds,
// and still no voice after them.
void ExpectNothingLeftAfterAStop(SongSynth* synth) {
    EXPECT_EQ(SongSynthVoices(synth), 0) << "voices counted after the stop";
    EXPECT_EQ(SongSynthListedVoices(synth), 0) << "voices listed after the stop";
    const Rendered after = Render(synth, Rate * 2);
    EXPECT_FALSE(after.outOfBounds) << "after the stop";
    EXPECT_TRUE(Silent(after, 0, Rate * 2)) << "after the stop";
    EXPECT_EQ(SongSynthVoices(synth), 0) << "voices counted 2 s after the stop";
    EXPECT_EQ(SongSynthListedVoices(synth), 0) << "voices listed 2 s after the stop";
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

struct SongThatLeavesSound {
    const char* what;
    std::shared_ptr<const SongScore> song;
    int32_t playedMs;  // how long it plays before the stop
};

// Songs that leave voices or effects behind them in a synthesizer that does not end them with care.
std::vector<SongThatLeavesSound> SongsThatLeaveSound() {
    // Sixteen channels of a square lead in unison on one key, every level at its top.
    ScoreBuilder unison;
    for (uint8_t channel = 0; channel < 16; ++channel)
        unison.At(0, uint8_t(0xB0 | channel), 7, 127).At(0, uint8_t(0xB0 | channel), 11, 127).At(0, uint8_t(0xB0 | channel), 91, 127)
            .At(0, uint8_t(0xC0 | channel), 80).At(0, uint8_t(0x90 | channel), 60, 127);
    // A flood of drums: 64 strokes every 10.4 ms.
    ScoreBuilder drums;
    for (uint32_t stretch = 0; stretch < 80; ++stretch)
        for (uint8_t i = 0; i < 64; ++i) drums.At(stretch * 10400u, 0x99, uint8_t(35 + i % 47), 127);
    // Strings pressed key by key, over and over.
    ScoreBuilder pressure;
    for (uint8_t channel = 0; channel < 8; ++channel) pressure.At(0, uint8_t(0xC0 | channel), 48).At(0, uint8_t(0x90 | channel), uint8_t(48 + 3 * channel), 120);
    for (uint32_t stretch = 0; stretch < 150; ++stretch)
        for (uint8_t channel = 0; channel < 8; ++channel)
            pressure.At(stretch * 5000u, uint8_t(0xA0 | channel), uint8_t(48 + 3 * channel), uint8_t(stretch % 128));
    // Channel-mode messages and the sustain pedal thrown about among notes struck on every channel.
    ScoreBuilder modes;
    for (uint32_t stretch = 0; stretch < 200; ++stretch) {
        const uint32_t at = stretch * 10400u;
        for (uint8_t i = 0; i < 32; ++i) modes.At(at, uint8_t(0x90 | i % 16), uint8_t(40 + (i * 7 + stretch) % 40), 110);
        for (uint8_t channel = 0; channel < 16; ++channel) {
            const uint8_t mode = uint8_t(120 + (stretch + channel) % 8);
            modes.At(at, uint8_t(0xB0 | channel), 64, stretch % 2 ? 127 : 0).At(at, uint8_t(0xB0 | channel), mode, mode == 126 ? 1 : 0);
        }
    }
    // Every channel turned monophonic (omni off, then mono on), then struck with more notes than the
    // synthesizer has voices: four at once on each of the sixteen channels, five times over. A
    // second or so in, the synthesizer holds some forty voices that it counts and lists as playing
    // but never renders, and that no all-sounds-off, reset or stretch of silence ends: they would
    // take as many of the next song's voices, and only a synthesizer made afresh is rid of them.
    ScoreBuilder mono;
    mono.At(0, 0xB0, 124, 0).At(7000, 0xB0, 126, 0);
    uint32_t struck = 0;
    for (uint32_t stretch = 0; stretch < 5; ++stretch)
        for (uint8_t channel = 0; channel < 16; ++channel)
            for (uint8_t i = 0; i < 4; ++i, ++struck) mono.At(14000 + stretch * 7000u, uint8_t(0x90 | channel), uint8_t(30 + struck * 7 % 60), 100);
    return {
        {"sixteen square leads in unison at every top level", unison.Lasting(2'000'000), 750},
        {"a drum flood", drums.Lasting(2'000'000), 750},
        {"strings under polyphonic pressure", pressure.Lasting(2'000'000), 750},
        {"channel-mode messages and the pedal among notes", modes.Lasting(2'100'000), 750},
        {"more notes than voices on sixteen monophonic channels", mono.Lasting(2'049'000), 1500},
        {"the dictionary's song", GameSong("music/seablinker.mid"), 750},
    };
}

// Whatever a song leaves, a stop ends all of it: the synthesizer lists no voice and renders digital
// silence from then on, and the next song is digital silence until its first note, then sounds as
// on a fresh synthesizer.
TEST_F(SongSynthTest, AStopLeavesNotOneSampleOfTheSong) {
    // The next song's first note comes a fifth of a second in.
    ScoreBuilder late;
    late.At(0, 0xC0, 0).At(200'000, 0x90, 60, 100).At(900'000, 0x80, 60);
    const std::shared_ptr<const SongScore> next = late.Lasting(1'000'000);
    const Rendered fresh = Fresh(next);
    // The note is handed over at the first block a whole block after its time.
    const size_t firstNote = (size_t(Rate) / 5 + 64 + 63) / 64 * 64;
    ASSERT_TRUE(Silent(fresh, 0, firstNote));
    ASSERT_GT(Energy(fresh, firstNote, firstNote + 256), 0.0);
    // A stop that finds a voice it cannot end makes the synthesizer afresh, which costs a load: some
    // 25 ms in a plain build, four times that with the sanitizers' allocator.
    const double loadFrom = ThreadProcessorMs();
    ASSERT_TRUE(SongSynthLoad(synth));
    const double loadMs = ThreadProcessorMs() - loadFrom;
    for (const auto& [what, last, playedMs] : SongsThatLeaveSound()) {
        SCOPED_TRACE(what);
        SongSynthStart(synth, last);
        const Rendered played = Render(synth, Rate * playedMs / 1000);
        ASSERT_GT(Energy(played, played.left.size() - Rate / 10, played.left.size()), 1e-3) << "it sounds when it is stopped";
        // The stop costs the song thread a fraction of what it keeps ahead (some 370 ms at the least).
        const double from = ThreadProcessorMs();
        SongSynthStop(synth);
        EXPECT_LT(ThreadProcessorMs() - from, 100.0 + loadMs) << "ms of processor time to stop";
        ExpectNothingLeftAfterAStop(synth);
        SongSynthStart(synth, next);
        const Rendered after = Render(synth, Rate);
        EXPECT_TRUE(Silent(after, 0, firstNote)) << "before the next song's first note";
        for (size_t tenth = 2; tenth < 10; ++tenth) {
            const size_t from = tenth * Rate / 10, to = from + Rate / 10;
            EXPECT_LE(std::fabs(10 * std::log10(Energy(after, from, to) / Energy(fresh, from, to))), 0.5) << "tenth " << tenth;
        }
    }
}

// A filter whose resonance is raised to its top while its cutoff sweeps rings out to infinity;
// the synthesizer's output then is no number, and its reverb keeps it so, through a reset too. The
// block that shows it is silence, and the synthesizer made afresh plays the next song as a new one
// would: made afresh by the music player once it sees such a block, or by a stop, which finds the
// synthesizer not still after its reset.
TEST_F(SongSynthTest, ASongThatDrivesTheSynthesizerOutOfBoundsIsCaughtAndLeavesNothing) {
    const std::shared_ptr<const SongScore> next = GameSong("music/event20_v20.mid");
    const Rendered fresh = Fresh(next);
    const struct Case {
        uint8_t channels;
        bool byStop;  // made afresh by a stop, or by a load as the music player does
    } cases[] = {{1, false}, {16, false}, {1, true}, {16, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, made afresh by " + (c.byStop ? "a stop" : "a load"));
        ScoreBuilder ringing;
        for (uint8_t channel = 0; channel < c.channels; ++channel) {
            ringing.Nrpn(0, channel, 9, 960).At(0, uint8_t(0xC0 | channel), 80).At(0, uint8_t(0x90 | channel), 48, 127);
            for (uint32_t step = 0; step < 200; ++step)
                ringing.Nrpn(step * 10000u, channel, 8, step % 2 ? 6000 : -4000);
        }
        SongSynthStart(synth, ringing.Lasting(2'000'000));
        const Rendered played = Render(synth, Rate * 2);
        EXPECT_TRUE(played.outOfBounds);
        EXPECT_TRUE(AllFinite(played));
        if (c.byStop) {
            ASSERT_TRUE(SongSynthStop(synth));
            ExpectNothingLeftAfterAStop(synth);
        } else {
            ASSERT_TRUE(SongSynthLoad(synth));
        }
        ExpectPlaysAsOnAFreshSynthesizer(next, fresh);
        SongSynthStop(synth);
    }
}

// Output within +18 dB of full scale is a song's, however loud; beyond it, or no number at all, a
// filter or an effect has run away.
TEST(SongSynthBounds, TakesOnlyNumbersWithinEighteenDecibelsOfFullScale) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const struct Case {
        float sample;
        bool inBounds;
    } cases[] = {{0.0f, true}, {1.0f, true}, {-7.9f, true}, {8.0f, true}, {8.1f, false}, {-30.0f, false},
                 {1000.0f, false}, {1e12f, false}, {inf, false}, {-inf, false}, {nan, false}};
    for (const Case& c : cases) {
        // The odd sample in the middle of a quiet block.
        float block[64] = {};
        block[31] = c.sample;
        EXPECT_EQ(SongSamplesInBounds(block, 64), c.inBounds) << c.sample;
    }
}

// A General MIDI reset in a song reaches the synthesizer as one: a channel turned down to nothing
// sounds again after it.
TEST_F(SongSynthTest, AGeneralMidiResetInASongResetsTheSynthesizer) {
    ScoreBuilder song;
    song.At(0, 0xC0, 19).At(0, 0xB0, 7, 0).At(0, 0x90, 60, 100).At(250'000, 0x80, 60)
        .Exclusive(300'000, {0x7E, 0x7F, 0x09, 0x01}).At(400'000, 0x90, 64, 100).At(900'000, 0x80, 64);
    SongSynthStart(synth, song.Lasting(1'000'000));
    const Rendered played = Render(synth, Rate);
    EXPECT_TRUE(Silent(played, 0, Rate * 3 / 10)) << "turned down";
    EXPECT_GT(Energy(played, Rate / 2, Rate * 8 / 10), 1.0) << "after the reset";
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
    song.At(0, 0x90, 60, 100).At(250'000, 0xB0, 7, 10).At(300'000, 0x80, 60).At(500'000, 0x80, 61);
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
