// The whole game started headless in a fresh folder, driven by keys frame by frame through the
// real scene loop.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "app/scene_loop.h"
#include "platform/headless.h"
#include "tests/harness/harness.h"

// Default keys by DirectInput scan code.
constexpr int32_t KeyDecide = 44;  // Z (also LASER)
constexpr int32_t KeyCancel = 45;  // X (also SHOT)
constexpr int32_t KeyPause = 42;   // left Shift
constexpr int32_t KeyUp = 200;
constexpr int32_t KeyDown = 208;
constexpr int32_t KeyLeft = 203;
constexpr int32_t KeyRight = 205;

class SceneLoopTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        ASSERT_TRUE(GameStart());
    }
    void TearDown() override { GameShutdown(); }
    // One frame with `key` down, released after it.
    void Press(int32_t key) {
        HeadlessSetKey(key, true);
        ASSERT_TRUE(GameRunFrame());
        HeadlessSetKey(key, false);
    }
    void Wait(int32_t frames) {
        for (int32_t frame = 0; frame < frames; ++frame) ASSERT_TRUE(GameRunFrame());
    }
};
