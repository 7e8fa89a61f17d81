// The mission select on its own for each test, set up on NOVICE row 0 with the A-TYPE remembered;
// the held-frame counters are set by the test.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/shared_state.h"
#include "screens/briefings.h"
#include "screens/mission_select.h"
#include "tests/screen_checks.h"

class MissionSelectTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        MissionSelectLevel = 0;
        MissionSelectRow = 0;
        RememberedShip = 0;
        MissionSelectSetup();
    }
    void TearDown() override {
        MissionSelectTeardown();
        ScreenTest::TearDown();
    }

    // One frame, its draws, texts and sounds recorded alone.
    int32_t Frame() {
        HeadlessClearRecords();
        return MissionSelectFrame();
    }
    // The wipe-in, its last frame included, with nothing held.
    void RunWipeIn() {
        for (int32_t frame = 0; frame < WipeFrames; ++frame) ASSERT_EQ(Frame(), 0);
        ASSERT_EQ(MissionSelectState, SelectList);
    }
    // A fresh press of `button` in one frame.
    int32_t Press(int32_t button) {
        HeldFrames[button] = 1;
        const int32_t result = Frame();
        HeldFrames[button] = 0;
        return result;
    }
    // Sets the screen up again after changing the save record, up to the list.
    void Reenter() {
        MissionSelectTeardown();
        MissionSelectSetup();
        RunWipeIn();
    }
    // Moves the cursor to a row of a level without input.
    void PutCursor(int32_t level, int32_t row) {
        MissionSelectLevel = level;
        MissionSelectRow = row;
        ASSERT_EQ(Frame(), 0);
    }
    // Opens the sub-menu of the row under the cursor and waits until it takes input.
    void OpenSubMenu() {
        ASSERT_EQ(Press(ButtonDecide), 0);
        ASSERT_EQ(MissionSelectState, SelectSubMenu);
        while (SubMenuStep < SubMenuStageStart) ASSERT_EQ(Frame(), 0);
    }
};
