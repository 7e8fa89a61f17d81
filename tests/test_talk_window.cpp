// The talk window: a message's phases and sounds, replacing a message, the MESSAGE WAIT pause,
// and what is drawn in each phase, for the DEMO PLAY icon and for the noise overlay.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/save_record.h"
#include "core/shared_state.h"
#include "core/sound_table.h"
#include "engine/pause_menu.h"
#include "platform/headless.h"
#include "platform/text.h"
#include "stages/operator_messages.h"
#include "stages/talk_window.h"
#include "tests/harness/harness.h"

namespace {

// Each test starts at stage 5, outside a DEMO PLAY, with MESSAGE WAIT off and the pause menu
// closed, so only what a test sets itself can open the pause or change what is drawn.
class TalkWindowTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // Sounds are loaded before the messages are set up, and the records are cleared last so
        // nothing the setup played or drew is counted by a test.
        LoadSounds();
        InitOperatorMessages();
        CurrentStage = 5;
        DemoPlayback = 0;
        SaveData.messageWait = 0;
        PauseMenu = {};
        HeadlessClearRecords();
    }
    void TearDown() override {
        // The globals SetUp sets are put back here as well, since tests change MESSAGE WAIT,
        // DemoPlayback and the pause menu, and these outlive the test.
        ReleaseOperatorMessagePictures();
        SaveData.messageWait = 0;
        DemoPlayback = 0;
        PauseMenu = {};
    }

    // The face tile a draw call used, or -1 for another picture.
    static int32_t FaceTileOf(const HeadlessDrawCall& call) {
        // -1 marks draws of other pictures, such as talk.png or hint.png, so no check against a
        // face tile can match them.
        return call.file == "picture/face.png" ? call.tile : -1;
    }

    static std::vector<HeadlessDrawCall> DrawOnce() {
        // Clearing first keeps only this frame's draws; the text calls of the same draw stay
        // readable through HeadlessTextCalls until the next clear.
        HeadlessClearRecords();
        DrawMessageWindow();
        return HeadlessDrawCalls();
    }

    static std::vector<std::string> SoundFilesPlayed() {
        std::vector<std::string> files;
        for (const HeadlessSoundCall& call : HeadlessSoundCalls()) files.push_back(call.file);
        return files;
    }
};

// endTime is the message's duration plus 48 frames, so 60 + 48 = 108 frames are shown: 12 with the
// call icon (face tile 0 or 1), 60 with text, and the other 36 are the opening and closing of the
// panel.
TEST_F(TalkWindowTest, ASixtyFrameMessageLastsOneHundredAndEightFrames) {
    ASSERT_EQ(MessageDurations[284], 60);
    StartOperatorMessage(284);
    int32_t shown = 0;
    int32_t textFrames = 0;
    int32_t callFrames = 0;
    // The cap of 1000 stops the loop if the window never closes; the break keeps the update that
    // closes it from being counted as a shown frame.
    while (MessageWindow.active == 1 && shown < 1000) {
        UpdateMessageWindow();
        if (MessageWindow.active != 1) break;
        ++shown;
        HeadlessClearRecords();
        DrawMessageWindow();
        if (!HeadlessTextCalls().empty()) ++textFrames;
        for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
            if (FaceTileOf(call) == 0 || FaceTileOf(call) == 1) {
                ++callFrames;
                break;
            }
        }
    }
    EXPECT_EQ(shown, 108);
    EXPECT_EQ(textFrames, 60);
    EXPECT_EQ(callFrames, 12);
}

TEST_F(TalkWindowTest, TheCallSoundsAtTheStartAndTheBeepTwelveFramesBeforeTheEnd) {
    StartOperatorMessage(4);
    // The first update after the start plays both call sounds together.
    UpdateMessageWindow();
    EXPECT_EQ(SoundFilesPlayed(), (std::vector<std::string>{"sound/biri01.wav", "sound/cursor26.wav"}));
    HeadlessClearRecords();
    int32_t beepAt = -1;
    while (MessageWindow.active == 1) {
        UpdateMessageWindow();
        // The timer is read after the update that played the first sound; the beep is the only
        // sound until the end, so beepAt is that frame.
        if (!HeadlessSoundCalls().empty() && beepAt < 0) beepAt = MessageWindow.timer;
    }
    EXPECT_EQ(SoundFilesPlayed(), (std::vector<std::string>{"sound/pi32.wav"}));
    // Message 4 has endTime 240 + 48 = 288, so the beep comes at timer 276.
    EXPECT_EQ(beepAt, 240 + 48 - 12);
    // Its own entry, not the menu's refusal beep.
    EXPECT_EQ(HeadlessSoundCalls()[0].handle, SoundTable[SoundTalkClose]);
}

// Message 4 is 50 updates in when 14 starts; every field is set at once and the timer goes back to
// -1, so the next update brings it to 0 and plays the call again.
TEST_F(TalkWindowTest, ANewMessageReplacesTheOneOnScreenAtOnce) {
    StartOperatorMessage(4);
    for (int32_t i = 0; i < 50; ++i) UpdateMessageWindow();
    HeadlessClearRecords();
    StartOperatorMessage(14);
    EXPECT_EQ(MessageWindow.message, 14);
    EXPECT_EQ(MessageWindow.face, 12);
    EXPECT_EQ(MessageWindow.endTime, 180 + 48);
    EXPECT_EQ(MessageWindow.timer, -1);
    UpdateMessageWindow();
    EXPECT_EQ(MessageWindow.timer, 0);
    EXPECT_EQ(SoundFilesPlayed().size(), 2u) << "the new call sounds in the same update";
}

// Of the stages, only 1, 5 and 23 pause, and then only with MESSAGE WAIT on and no DEMO PLAY. The
// timer is -1 after the start and 36 after 37 updates, so the check at timer MessageWaitTime
// implies that value is 36.
TEST_F(TalkWindowTest, MessageWaitPausesOnlyTheMissionsOneToTwentyThreeOutsideADemoPlay) {
    struct Case {
        int32_t stage, messageWait, demo;
        bool pauses;
    };
    for (const Case c : {Case{1, 1, 0, true}, Case{5, 1, 0, true}, Case{23, 1, 0, true}, Case{24, 1, 0, false},
                         Case{25, 1, 0, false}, Case{30, 1, 0, false}, Case{5, 0, 0, false},
                         Case{5, 1, 1, false}}) {
        SCOPED_TRACE(c.stage);
        CurrentStage = c.stage;
        SaveData.messageWait = static_cast<uint8_t>(c.messageWait);
        DemoPlayback = c.demo;
        // The menu is closed again for each case, so a pause opened by the case before cannot
        // carry over.
        PauseMenu = {};
        StartOperatorMessage(5);
        for (int32_t frame = 0; frame < 36; ++frame) UpdateMessageWindow();
        EXPECT_EQ(PauseMenu.state, PauseClosed) << "not before the 36th update after the start";
        UpdateMessageWindow();
        EXPECT_EQ(MessageWindow.timer, MessageWaitTime);
        EXPECT_EQ(PauseMenu.state, c.pauses ? PauseOpen : PauseClosed);
        if (c.pauses) {
            EXPECT_EQ(PauseMenu.kind, PauseKindMessageWait);
            EXPECT_EQ(PauseMenu.cursor, 0);
        }
    }
}

TEST_F(TalkWindowTest, MessageWaitNeverReplacesAMenuAlreadyOpen) {
    SaveData.messageWait = 1;
    OpenPauseMenu(PauseKindContinue);
    PauseMenu.cursor = 1;
    StartOperatorMessage(5);
    // MessageWaitTime + 1 updates take the timer up to MessageWaitTime, the point where the pause
    // would open.
    for (int32_t frame = 0; frame <= MessageWaitTime; ++frame) UpdateMessageWindow();
    EXPECT_EQ(PauseMenu.kind, PauseKindContinue);
    EXPECT_EQ(PauseMenu.cursor, 1);
}

TEST_F(TalkWindowTest, EachPhaseDrawsItsPictures) {
    StartOperatorMessage(5);  // hint 0
    // The call icon changes every two frames.
    std::vector<int32_t> icons;
    // The call phase is the first 12 frames; the icon is the only draw there, at (560, 400), and
    // its tile alternates between 0 and 1 every two frames.
    for (int32_t t = 0; t < 12; ++t) {
        UpdateMessageWindow();
        const std::vector<HeadlessDrawCall> calls = DrawOnce();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].x, 560);
        EXPECT_EQ(calls[0].y, 400);
        icons.push_back(FaceTileOf(calls[0]));
    }
    EXPECT_EQ(icons, (std::vector<int32_t>{0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1}));
    // Opening: the panel and the face fade in, the bars slide apart and fade out.
    UpdateMessageWindow();
    UpdateMessageWindow();
    std::vector<HeadlessDrawCall> calls = DrawOnce();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].file, "picture/talk.png");
    EXPECT_EQ(calls[0].blendValue, (13 - 12) * 21);
    EXPECT_EQ(FaceTileOf(calls[1]), 13);
    EXPECT_EQ(FaceTileOf(calls[2]), 2);
    EXPECT_EQ(calls[2].blendValue, 507 - 21 * 13);
    EXPECT_EQ(calls[2].y, (211 - 13) * 2);
    EXPECT_EQ(calls[3].y, 2 * 13 + 376);
    EXPECT_TRUE(HeadlessTextCalls().empty());
    // Text: the lines in white from (428, 176), 24 pixels apart, and the hint above.
    while (MessageWindow.timer < 30) UpdateMessageWindow();
    calls = DrawOnce();
    const std::vector<HeadlessTextCall>& texts = HeadlessTextCalls();
    ASSERT_EQ(texts.size(), 6u);
    for (int32_t line = 0; line < 6; ++line) {
        EXPECT_EQ(texts[line].x, TalkTextX);
        EXPECT_EQ(texts[line].y, 176 + 24 * line);
        EXPECT_EQ(texts[line].cp932, MessageLines[5][line]);
        EXPECT_EQ(texts[line].colour & 0xFFFFFFu, 0xFFFFFFu);
    }
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].file, "picture/hint.png");
    EXPECT_EQ(calls[2].tile, 0);
    EXPECT_EQ(calls[2].x, 528);
    EXPECT_EQ(calls[2].y, 80);
    // Closing: no text, no hint; opaque at r = 18, transparent from r = 5.
    while (MessageWindow.endTime - MessageWindow.timer > 18) UpdateMessageWindow();
    calls = DrawOnce();
    EXPECT_TRUE(HeadlessTextCalls().empty());
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].blendValue, 255);
    EXPECT_EQ(calls[2].y, (194 - 18) * 2);
    EXPECT_EQ(calls[3].y, 2 * 18 + 410);
    while (MessageWindow.endTime - MessageWindow.timer > 5) UpdateMessageWindow();
    calls = DrawOnce();
    EXPECT_EQ(calls[0].blendValue, 0);
}

TEST_F(TalkWindowTest, AMessageWithoutAHintDrawsNone) {
    // Message 4 has no hint, so even in its text phase hint.png is never drawn.
    StartOperatorMessage(4);
    while (MessageWindow.timer < 30) UpdateMessageWindow();
    for (const HeadlessDrawCall& call : DrawOnce()) EXPECT_NE(call.file, "picture/hint.png");
}

TEST_F(TalkWindowTest, TheDemoPlayIconShowsOnlyWhileNoMessageRuns) {
    DemoPlayback = 1;
    MessageWindow.active = 0;
    // Blink 3 draws tile 44 at alpha 180 under tile 43, and blink 4 draws tile 45 first; once a
    // message runs, tile 43 is no longer drawn.
    MessageWindow.blink = 3;
    std::vector<HeadlessDrawCall> calls = DrawOnce();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(FaceTileOf(calls[0]), 44);
    EXPECT_EQ(calls[0].blendValue, 180);
    EXPECT_EQ(FaceTileOf(calls[1]), 43);
    EXPECT_EQ(calls[1].blendMode, 0);
    MessageWindow.blink = 4;
    EXPECT_EQ(FaceTileOf(DrawOnce()[0]), 45);
    StartOperatorMessage(4);
    UpdateMessageWindow();
    for (const HeadlessDrawCall& call : DrawOnce()) EXPECT_NE(FaceTileOf(call), 43);
}

TEST_F(TalkWindowTest, TheNoiseCoversTheFieldTranslucentOrOpaque) {
    MessageWindow.active = 0;
    // Each level draws a 5 by 5 grid of tile 44, 96 pixels apart: x from -16 to 368 and y from 48
    // to 432. Level 1 blends with mode 1 and level 2 with mode 0; level 0 draws nothing.
    for (int32_t level : {1, 2}) {
        SCOPED_TRACE(level);
        NoiseOverlay = level;
        const std::vector<HeadlessDrawCall> calls = DrawOnce();
        ASSERT_EQ(calls.size(), 25u);
        for (const HeadlessDrawCall& call : calls) {
            EXPECT_EQ(FaceTileOf(call), 44);
            EXPECT_EQ(call.blendMode, level == 1 ? 1 : 0);
            EXPECT_TRUE(call.x >= -16 && call.x <= 368 && (call.x + 16) % 96 == 0);
            EXPECT_TRUE(call.y >= 48 && call.y <= 432 && (call.y - 48) % 96 == 0);
        }
    }
    NoiseOverlay = 0;
    EXPECT_TRUE(DrawOnce().empty());
}

TEST_F(TalkWindowTest, TheBlinkRunsEveryUpdateAndAStageStartClosesTheWindow) {
    // Two updates take the blink from 6 to 0, so it wraps instead of growing.
    MessageWindow.blink = 6;
    UpdateMessageWindow();
    UpdateMessageWindow();
    EXPECT_EQ(MessageWindow.blink, 0);
    StartOperatorMessage(4);
    NoiseOverlay = 2;
    // Release then Init, in the same order as TearDown and SetUp, stands for a stage start: it
    // ends the running message and clears the blink and the noise.
    ReleaseOperatorMessagePictures();
    InitOperatorMessages();
    EXPECT_EQ(MessageWindow.active, 0);
    EXPECT_EQ(MessageWindow.blink, 0);
    EXPECT_EQ(NoiseOverlay, 0);
}

}  // namespace
