// A front-end screen on its own, and what its frames left in the headless records: sounds,
// draws and pictures.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/buttons.h"
#include "core/save_record.h"
#include "core/sound_table.h"
#include "core/wipes.h"
#include "engine/hud.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "screens/glyph_text.h"
#include "tests/harness/harness.h"

// The headless platform with the sounds and the pictures every screen shares, the erase
// defaults in the save record (no mission cleared), no wipe running and nothing held.
class ScreenTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        LoadSounds();
        LoadWipePictures();
        LoadNumberPictures();
        LoadGlyphFont();
        EraseSaveRecord();
        ReleaseAll();
        WipeInTimer = 0;
        WipeOutTimer = 0;
    }
    void TearDown() override {
        ReleaseGlyphFont();
        ReleaseAll();
    }
    static void ReleaseAll() { std::fill(std::begin(HeldFrames), std::end(HeldFrames), 0); }
};

inline int32_t SoundsPlayed(const std::string& file) {
    const auto& calls = HeadlessSoundCalls();
    return static_cast<int32_t>(
        std::count_if(calls.begin(), calls.end(), [&](const HeadlessSoundCall& call) { return call.file == file; }));
}

inline int32_t CountDraws(const std::string& file, int32_t tile) {
    const auto& calls = HeadlessDrawCalls();
    return static_cast<int32_t>(std::count_if(calls.begin(), calls.end(), [&](const HeadlessDrawCall& call) {
        return call.file == file && call.tile == tile;
    }));
}

inline int32_t CountDrawsAt(const std::string& file, int32_t tile, int32_t y) {
    const auto& calls = HeadlessDrawCalls();
    return static_cast<int32_t>(std::count_if(calls.begin(), calls.end(), [&](const HeadlessDrawCall& call) {
        return call.file == file && call.tile == tile && call.y == y;
    }));
}

// How many of the handles stand for a loaded picture.
inline int32_t LoadedPictures(const std::vector<int32_t>& handles) {
    int32_t loaded = 0;
    for (int32_t handle : handles) {
        int32_t width = 0;
        int32_t height = 0;
        GraphicsGetSize(handle, &width, &height);
        if (width > 0) ++loaded;
    }
    return loaded;
}

// A picture a set-up loads: its file and cut (count 0 for a whole picture).
struct ExpectedLoad {
    const char* file;
    int32_t count, columns, rows, tileW, tileH;
};
// The pictures loaded since the records were last cleared are these, in this order, each found.
inline void ExpectImageLoads(std::initializer_list<ExpectedLoad> loads) {
    const std::vector<HeadlessImageLoad>& done = HeadlessImageLoads();
    ASSERT_EQ(done.size(), loads.size());
    size_t i = 0;
    for (const ExpectedLoad& load : loads) {
        const HeadlessImageLoad& made = done[i++];
        EXPECT_EQ(made.file, load.file);
        EXPECT_TRUE(made.loaded) << made.file;
        EXPECT_EQ(made.count, load.count) << made.file;
        EXPECT_EQ(made.columns, load.columns) << made.file;
        EXPECT_EQ(made.rows, load.rows) << made.file;
        EXPECT_EQ(made.tileW, load.tileW) << made.file;
        EXPECT_EQ(made.tileH, load.tileH) << made.file;
    }
}
