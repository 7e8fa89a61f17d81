// The pause menu in its three kinds: pause, continue prompt and MESSAGE WAIT pause.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/buttons.h"
#include "core/sound_table.h"
#include "engine/pause_menu.h"
#include "platform/headless.h"
#include "tests/harness/harness.h"

namespace {

// Each test starts with the sounds loaded, a freshly reset menu, no button held and empty records,
// and releases the menu's pictures afterwards.
class PauseMenuTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        LoadSounds();
        InitPauseMenu();
        // Every held-frame counter goes to zero, so no press left over from an earlier test
        // reaches UpdatePauseMenu.
        for (int32_t& frames : HeldFrames) frames = 0;
        // The sound and draw records start empty, so each test compares only the calls it caused.
        HeadlessClearRecords();
    }
    void TearDown() override {
        ReleasePauseMenuPictures();
    }
};

// One frame: the held-frame counters of PAUSE, Up and Down, and what the menu answers.
struct Step {
    // A counter of 1 is a fresh press. As the held scenarios show, 2 or more counts as a button
    // held from earlier frames and is ignored.
    int32_t pause, up, down;
    // The menu answers 0 when it resumes or stays closed, 1 while it is open, and 2 once quit is
    // chosen. A quit menu keeps answering 2 on later frames.
    int32_t result;
    int32_t cursor;
};

struct Scenario {
    const char* name;
    int32_t openedAs;  // -1: closed at the start
    std::vector<Step> steps;
};

TEST_F(PauseMenuTest, ScenariosOfThePauseThePromptAndTheMessageWait) {
    // The cursor column shows that Up and Down each just flip the cursor between its two items, 0
    // and 1.
    const Scenario scenarios[] = {
        {"PAUSE opens, PAUSE again resumes", -1, {{1, 0, 0, 1, 0}, {0, 0, 0, 1, 0}, {1, 0, 0, 0, 0}}},
        {"Down then PAUSE quits", -1, {{1, 0, 0, 1, 0}, {0, 0, 1, 1, 1}, {1, 0, 0, 2, 1}, {1, 0, 0, 2, 1}}},
        {"Up flips the cursor too, and back", -1, {{1, 0, 0, 1, 0}, {0, 1, 0, 1, 1}, {0, 0, 1, 1, 0}, {1, 0, 0, 0, 0}}},
        {"Up and Down together flip once", -1, {{1, 0, 0, 1, 0}, {0, 1, 1, 1, 1}}},
        {"A held PAUSE never closes it", -1, {{1, 0, 0, 1, 0}, {2, 0, 0, 1, 0}, {3, 0, 0, 1, 0}, {0, 0, 0, 1, 0},
                                              {1, 0, 0, 0, 0}}},
        {"A held direction moves once", -1, {{1, 0, 0, 1, 0}, {0, 0, 1, 1, 1}, {0, 0, 2, 1, 1}, {0, 0, 13, 1, 1}}},
        {"The prompt's cursor starts on continue", PauseKindContinue, {{1, 0, 0, 0, 0}}},
        {"Giving up in the prompt", PauseKindContinue, {{0, 0, 1, 1, 1}, {1, 0, 0, 2, 1}}},
        {"MESSAGE WAIT: the cursor cannot move", PauseKindMessageWait, {{0, 1, 0, 1, 0}, {0, 0, 1, 1, 0},
                                                                      {1, 0, 1, 0, 0}}},
        {"Closed without PAUSE", -1, {{0, 1, 0, 0, 0}, {2, 0, 0, 0, 0}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        // The menu is reset for every scenario because its state carries over; the quit scenario,
        // for one, leaves it answering 2.
        InitPauseMenu();
        // Opened this way, the first step is already inside the menu, so a PAUSE press there
        // chooses an item rather than opening the menu.
        if (s.openedAs >= 0) OpenPauseMenu(s.openedAs);
        for (size_t i = 0; i < s.steps.size(); ++i) {
            const Step& step = s.steps[i];
            HeldFrames[ButtonPause] = step.pause;
            HeldFrames[ButtonUp] = step.up;
            HeldFrames[ButtonDown] = step.down;
            EXPECT_EQ(UpdatePauseMenu(), step.result) << "frame " << i;
            EXPECT_EQ(PauseMenu.cursor, step.cursor) << "frame " << i;
        }
        // Whatever kind a scenario opened, a closed menu is back to the plain pause kind.
        if (PauseMenu.state == PauseClosed) {
            EXPECT_EQ(PauseMenu.kind, PauseKindPause);
        }
    }
}

TEST_F(PauseMenuTest, EachChoicePlaysItsSound) {
    const auto sounds = [] {
        std::vector<std::string> files;
        for (const HeadlessSoundCall& call : HeadlessSoundCalls()) files.push_back(call.file);
        return files;
    };
    // The sequence is open, Down, Up, resume, reopen, Down, quit. Opening and resuming play
    // kachi42, each cursor move plays kachi05, and quitting plays gun08.
    HeldFrames[ButtonPause] = 1;
    UpdatePauseMenu();
    HeldFrames[ButtonPause] = 0;
    HeldFrames[ButtonDown] = 1;
    UpdatePauseMenu();
    HeldFrames[ButtonDown] = 0;
    HeldFrames[ButtonUp] = 1;
    UpdatePauseMenu();
    HeldFrames[ButtonUp] = 0;
    HeldFrames[ButtonPause] = 1;
    UpdatePauseMenu();
    // HeldFrames still reads 1, so the second call sees a fresh press again and reopens the menu,
    // playing kachi42 once more.
    UpdatePauseMenu();
    HeldFrames[ButtonPause] = 0;
    HeldFrames[ButtonDown] = 1;
    UpdatePauseMenu();
    HeldFrames[ButtonDown] = 0;
    HeldFrames[ButtonPause] = 1;
    UpdatePauseMenu();
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/kachi42.wav", "sound/kachi05.wav", "sound/kachi05.wav",
                                                  "sound/kachi42.wav", "sound/kachi42.wav", "sound/kachi05.wav",
                                                  "sound/gun08.wav"}));
}

TEST_F(PauseMenuTest, TheMessageWaitPauseNeverReplacesAnOpenMenu) {
    OpenPauseMenu(PauseKindContinue);
    // Asked for while the prompt is open, the MESSAGE WAIT pause leaves the kind and state as they
    // were.
    OpenMessageWaitPause();
    EXPECT_EQ(PauseMenu.kind, PauseKindContinue);
    EXPECT_EQ(PauseMenu.state, PauseOpen);
    InitPauseMenu();
    // The cursor is left at 1 on the closed menu to show that opening the MESSAGE WAIT pause puts
    // it back to 0.
    PauseMenu.cursor = 1;
    OpenMessageWaitPause();
    EXPECT_EQ(PauseMenu.kind, PauseKindMessageWait);
    EXPECT_EQ(PauseMenu.state, PauseOpen);
    EXPECT_EQ(PauseMenu.cursor, 0);
}

TEST_F(PauseMenuTest, ThePauseDimsTheFieldAndShowsTheCursorItemOpaque) {
    // A closed menu draws nothing at all.
    DrawPauseMenu();
    EXPECT_TRUE(HeadlessDrawCalls().empty());
    OpenPauseMenu(PauseKindPause);
    PauseMenu.cursor = 1;
    DrawPauseMenu();
    const std::vector<HeadlessDrawCall>& calls = HeadlessDrawCalls();
    // The draw calls are 195 half-blended tiles, then the caption, resume and quit. The last
    // tile's x of 400 is 16 + 12 * 32.
    ASSERT_EQ(calls.size(), 13u * 15u + 3u);
    for (size_t i = 0; i < 13u * 15u; ++i) {
        EXPECT_EQ(calls[i].handle, Pause2Picture);
        EXPECT_EQ(calls[i].blendMode, 1);
        EXPECT_EQ(calls[i].blendValue, 128);
    }
    EXPECT_EQ(calls[0].x, 16);
    EXPECT_EQ(calls[13 * 15 - 1].x, 400);
    EXPECT_EQ(calls[13 * 15 - 1].y, 464);
    const HeadlessDrawCall& caption = calls[195];
    const HeadlessDrawCall& resume = calls[196];
    const HeadlessDrawCall& quit = calls[197];
    EXPECT_EQ(caption.handle, Pause1Pictures[2]);
    EXPECT_EQ(caption.x, 368);
    EXPECT_EQ(caption.y, 464);
    EXPECT_EQ(resume.handle, Pause1Pictures[0]);
    // The item under the cursor is drawn opaque with blend mode 0 and the other at half strength,
    // so with cursor 1 it is quit that is opaque.
    EXPECT_EQ(resume.blendMode, 1);
    EXPECT_EQ(resume.blendValue, 128);
    EXPECT_EQ(quit.handle, Pause1Pictures[1]);
    EXPECT_EQ(quit.blendMode, 0);
    EXPECT_EQ(quit.y, 256);
}

TEST_F(PauseMenuTest, ThePromptAndTheMessageWaitShowTheirOwnCaptions) {
    OpenPauseMenu(PauseKindContinue);
    DrawPauseMenu();
    const std::vector<HeadlessDrawCall>& prompt = HeadlessDrawCalls();
    // The prompt draws the same 195 tiles, then its caption and two items.
    ASSERT_EQ(prompt.size(), 198u);
    EXPECT_EQ(prompt[195].handle, Pause1Pictures[4]);
    EXPECT_EQ(prompt[195].y, 160);
    // The prompt's cursor starts at 0, so its first item, Pause1Pictures[3], is the opaque one.
    EXPECT_EQ(prompt[196].handle, Pause1Pictures[3]);
    EXPECT_EQ(prompt[196].blendMode, 0);
    // The MESSAGE WAIT caption blinks half a second on, half a second off; the hint stays.
    OpenPauseMenu(PauseKindMessageWait);
    for (int32_t blink : {0, 29, 30, 59}) {
        HeadlessClearRecords();
        PauseMenu.blink = blink;
        DrawPauseMenu();
        const std::vector<HeadlessDrawCall>& calls = HeadlessDrawCalls();
        // For blink 0 to 29 the caption is drawn as call 195. From 30 to 59 it is skipped, giving
        // one call fewer, while the hint stays the last call.
        ASSERT_EQ(calls.size(), blink < 30 ? 197u : 196u) << blink;
        EXPECT_EQ(calls.back().handle, Pause1Pictures[6]);
        EXPECT_EQ(calls.back().x, 328);
        if (blink < 30) {
            EXPECT_EQ(calls[195].handle, Pause1Pictures[5]);
        }
    }
}

}  // namespace
