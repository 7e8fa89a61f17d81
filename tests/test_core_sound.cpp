// The sound-effect table and the song calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/songs.h"
#include "core/sound_table.h"
#include "platform/headless.h"
#include "tests/harness/harness.h"

namespace {

// The game's own sound files, from the built game folder.
class CoreSound : public HarnessTest {
protected:
    // Clearing the records after LoadSounds keeps whatever loading records out of the call lists
    // each test checks. In the other order, those calls would be counted too.
    void SetUp() override {
        HarnessTest::SetUp();
        LoadSounds();
        HeadlessClearRecords();
    }
};

// Each entry is checked against every earlier one, so no two entries share a handle. SoundRefuse
// and SoundTalkClose name the same file, yet they must still get handles of their own.
TEST_F(CoreSound, EveryEntryLoadsItsOwnHandle) {
    for (int32_t entry = 0; entry < SoundEntryCount; entry++) {
        EXPECT_GT(SoundTable[entry], 0) << entry;
        for (int32_t other = 0; other < entry; other++) EXPECT_NE(SoundTable[entry], SoundTable[other]);
    }
    EXPECT_STREQ(SoundFiles[SoundRefuse], "sound/pi32.wav");
    EXPECT_STREQ(SoundFiles[SoundTalkClose], "sound/pi32.wav");
    EXPECT_STREQ(SoundFiles[SoundFreeze], "sound/freeze04.wav");
}

// Four plays of one entry use three voices in turn: the first three calls go to three different
// voices, and the fourth goes back to the voice of the first.
TEST_F(CoreSound, TheFourthPlayRestartsTheFirstVoice) {
    for (int32_t i = 0; i < 4; i++) PlaySoundEntry(SoundExplosion2);
    const std::vector<HeadlessSoundCall>& calls = HeadlessSoundCalls();
    ASSERT_EQ(calls.size(), 4u);
    for (const HeadlessSoundCall& call : calls) {
        EXPECT_EQ(call.handle, SoundTable[SoundExplosion2]);
        EXPECT_EQ(call.file, "sound/bom06.wav");
    }
    EXPECT_NE(calls[0].voice, calls[1].voice);
    EXPECT_NE(calls[1].voice, calls[2].voice);
    EXPECT_NE(calls[0].voice, calls[2].voice);
    EXPECT_EQ(calls[3].voice, calls[0].voice);
}

// The talk beep and the menu beep share a file but not a handle, so each has its own set of
// voices. The three talk beeps here use only their own voices, and the second menu beep moves on
// from the first menu beep's voice.
TEST_F(CoreSound, TheTalkWindowsBeepNeverTakesAMenuBeepsVoice) {
    PlaySoundEntry(SoundRefuse);
    PlaySoundEntry(SoundTalkClose);
    PlaySoundEntry(SoundTalkClose);
    PlaySoundEntry(SoundTalkClose);
    PlaySoundEntry(SoundRefuse);
    const std::vector<HeadlessSoundCall>& calls = HeadlessSoundCalls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].file, calls[1].file);
    EXPECT_NE(calls[0].handle, calls[1].handle);
    // Three talk beeps later the menu beep goes on to its own second voice.
    EXPECT_EQ(calls[4].handle, calls[0].handle);
    EXPECT_NE(calls[4].voice, calls[0].voice);
}

// These are the values just below and just above the table's range of 0 to SoundEntryCount - 1.
TEST_F(CoreSound, EntriesOutsideTheTablePlayNothing) {
    PlaySoundEntry(-1);
    PlaySoundEntry(SoundEntryCount);
    EXPECT_TRUE(HeadlessSoundCalls().empty());
}

// A stop and a fade-out are both recorded as "stop", told apart by a: 0 for an immediate stop and
// 3000 for the fade. A play with no fade-in records b as 0.
TEST_F(CoreSound, SongCallsReachTheMidiPlayer) {
    PlaySong(SongFinalBoss);
    StopSong();
    FadeOutSong();
    const std::vector<HeadlessMusicCall>& calls = HeadlessMusicCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, "play");
    EXPECT_EQ(calls[0].a, SongFinalBoss);
    EXPECT_EQ(calls[0].b, 0);
    EXPECT_EQ(calls[1].op, "stop");
    EXPECT_EQ(calls[1].a, 0);
    EXPECT_EQ(calls[2].op, "stop");
    EXPECT_EQ(calls[2].a, 3000);
}

// The optional second argument of PlaySong is recorded as b.
TEST_F(CoreSound, SongFadeInReachesTheMidiPlayer) {
    PlaySong(SongFinalBoss, 2000);
    const std::vector<HeadlessMusicCall>& calls = HeadlessMusicCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, "play");
    EXPECT_EQ(calls[0].a, SongFinalBoss);
    EXPECT_EQ(calls[0].b, 2000);
}

}  // namespace
