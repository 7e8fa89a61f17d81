// A front-end screen on its own, and what its frames left in the headless records: sounds,
// draws and pictures.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
#include "platform/screen.h"
#include "platform/text.h"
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

// ---- What the player sees where --------------------------------------------------------------

// A screen rectangle: left and top included, right and bottom not.
struct ScreenBox {
    int32_t left, top, right, bottom;
};

inline ScreenBox Grown(ScreenBox b, int32_t by) { return {b.left - by, b.top - by, b.right + by, b.bottom + by}; }

inline int32_t Brightest(uint32_t pixel) {
    return std::max({int32_t((pixel >> 16) & 0xFF), int32_t((pixel >> 8) & 0xFF), int32_t(pixel & 0xFF)});
}

// The box of the pixels a recorded picture draw lights (some channel above 48), drawn again alone
// on a cleared screen with its blend and brightness; empty (left >= right) when it lights none.
// Clears the back buffer and the records.
inline ScreenBox InkOfDraw(const HeadlessDrawCall& call) {
    ScreenClear();
    GraphicsSetBlendMode(call.blendMode, call.blendValue);
    GraphicsSetBrightness(call.red, call.green, call.blue);
    GraphicsDrawScaledRotated(call.x, call.y, call.scale, call.angle, call.handle, 1, 0);
    GraphicsSetBlendMode(0, 0);
    GraphicsSetBrightness(255, 255, 255);
    int32_t w = 0, h = 0;
    GraphicsGetSize(call.handle, &w, &h);
    const int32_t reach = int32_t(std::max(w, h) * call.scale) + 2;
    ScreenBox ink{640, 480, 0, 0};
    for (int32_t y = std::max(0, call.y - reach); y < std::min(480, call.y + reach); ++y) {
        for (int32_t x = std::max(0, call.x - reach); x < std::min(640, call.x + reach); ++x) {
            if (Brightest(HeadlessReadPixel(x, y)) <= 48) continue;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
        }
    }
    return ink;
}

// The same for a recorded text draw.
inline ScreenBox InkOfText(const HeadlessTextCall& call) {
    ScreenClear();
    TextDraw(call.x, call.y, call.cp932.c_str(), call.colour, 0);
    ScreenBox ink{640, 480, 0, 0};
    for (int32_t y = std::max(0, call.y - 4); y < std::min(480, call.y + 40); ++y) {
        for (int32_t x = std::max(0, call.x - 4); x < 640; ++x) {
            if (Brightest(HeadlessReadPixel(x, y)) <= 48) continue;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
        }
    }
    return ink;
}

// Draws each caption of a frame as `compose` draws it (every glyph and every number picture, and
// every text line) again alone, and hands `each` its ink box while it stands alone on the screen.
template <typename Compose, typename Each>
void ForEachCaptionAlone(Compose compose, Each each) {
    ScreenClear();
    compose();
    const std::vector<HeadlessDrawCall> draws = HeadlessDrawCalls();
    const std::vector<HeadlessTextCall> texts = HeadlessTextCalls();
    for (const HeadlessDrawCall& call : draws) {
        if (call.file == "picture/alphabet.png" || call.file == "picture/number.png") each(InkOfDraw(call));
    }
    for (const HeadlessTextCall& call : texts) each(InkOfText(call));
}

// The ink boxes of the captions of a frame as `compose` draws it: every glyph and every number
// picture one by one, and every text line.
template <typename Compose>
std::vector<ScreenBox> CaptionInk(Compose compose) {
    std::vector<ScreenBox> boxes;
    ForEachCaptionAlone(compose, [&](const ScreenBox& box) { boxes.push_back(box); });
    return boxes;
}

// The pixels that differ by more than `least` in some channel between the frames that two
// compositions draw.
template <typename ComposeA, typename ComposeB>
std::vector<uint8_t> Differing(ComposeA composeA, ComposeB composeB, int32_t least) {
    std::vector<uint32_t> first(640 * 480);
    ScreenClear();
    composeA();
    for (int32_t i = 0; i < 640 * 480; ++i) first[i] = HeadlessReadPixel(i % 640, i / 640);
    ScreenClear();
    composeB();
    std::vector<uint8_t> differ(640 * 480, 0);
    for (int32_t i = 0; i < 640 * 480; ++i) {
        const uint32_t a = first[i], b = HeadlessReadPixel(i % 640, i / 640);
        for (int32_t shift : {0, 8, 16}) {
            if (std::abs(int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF)) > least) differ[i] = 1;
        }
    }
    return differ;
}

// Where the pictures held in `slots` show on a frame as `compose` draws it (and it must draw the
// same frame each time): the frame is composed as it is and again with those handles standing for
// nothing, and the pixels that differ by more than `least` in some channel are theirs, as the
// player sees them through and under everything else.
template <typename Compose>
std::vector<uint8_t> ShownBy(std::initializer_list<int32_t*> slots, Compose compose, int32_t least = 24) {
    std::vector<int32_t> kept;
    for (int32_t* slot : slots) kept.push_back(*slot);
    auto without = [&] {
        for (int32_t* slot : slots) *slot = -1;
        compose();
        size_t k = 0;
        for (int32_t* slot : slots) *slot = kept[k++];
    };
    return Differing(compose, without, least);
}

// How many shown pixels lie in the boxes (each grown by `margin`); the first one found is put in
// `where` as "x,y".
inline int32_t ShownIn(const std::vector<uint8_t>& shown, const std::vector<ScreenBox>& boxes, int32_t margin,
                       std::string* where = nullptr) {
    int32_t count = 0;
    for (const ScreenBox& box : boxes) {
        const ScreenBox b = Grown(box, margin);
        for (int32_t y = std::max(0, b.top); y < std::min(480, b.bottom); ++y) {
            for (int32_t x = std::max(0, b.left); x < std::min(640, b.right); ++x) {
                if (!shown[y * 640 + x]) continue;
                if (count == 0 && where != nullptr) *where = std::to_string(x) + "," + std::to_string(y);
                ++count;
            }
        }
    }
    return count;
}

// How many pixels the pictures in `slots` show within a pixel of the captions' ink on the frame
// `compose` draws (see ShownBy); the first one found is put in `where`.
template <typename Compose>
int32_t ShownOverCaptions(std::initializer_list<int32_t*> slots, Compose compose, std::string* where,
                          int32_t least = 24) {
    const std::vector<ScreenBox> captions = CaptionInk(compose);
    return ShownIn(ShownBy(slots, compose, least), captions, 1, where);
}

// ---- Whether a caption reads over what lies under it ---------------------------------------------

// The relative luminance of a pixel, 0 (black) to 1 (white), with sRGB's curve, as the WCAG
// contrast measure takes it.
inline double RelativeLuminance(uint32_t pixel) {
    auto linear = [](uint32_t channel) {
        const double c = double(channel & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(pixel >> 16) + 0.7152 * linear(pixel >> 8) + 0.0722 * linear(pixel);
}

// The contrast ratio of two luminances, 1 (none) to 21 (black on white).
inline double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// A caption's own ink, drawn alone on a cleared screen: its pixels (y x 640 + x, some channel
// above 48), their box, and the luminance of the dimmest of them.
struct CaptionShade {
    ScreenBox box;
    std::vector<int32_t> pixels;
    double dimmest;
};

// The ink drawn within the box `area` of a cleared screen.
inline CaptionShade ShadeIn(ScreenBox area) {
    CaptionShade shade{{640, 480, 0, 0}, {}, 1.0};
    for (int32_t y = std::max(0, area.top); y < std::min(480, area.bottom); ++y) {
        for (int32_t x = std::max(0, area.left); x < std::min(640, area.right); ++x) {
            const uint32_t pixel = HeadlessReadPixel(x, y);
            if (Brightest(pixel) <= 48) continue;
            shade.pixels.push_back(y * 640 + x);
            shade.dimmest = std::min(shade.dimmest, RelativeLuminance(pixel));
            shade.box = {std::min(shade.box.left, x), std::min(shade.box.top, y), std::max(shade.box.right, x + 1),
                         std::max(shade.box.bottom, y + 1)};
        }
    }
    return shade;
}

// The ink of each caption of a frame as `compose` draws it (every glyph and number picture, every
// text line), each drawn again alone. Clears the back buffer and the records.
template <typename Compose>
std::vector<CaptionShade> CaptionShades(Compose compose) {
    std::vector<CaptionShade> shades;
    ForEachCaptionAlone(compose, [&](const ScreenBox& box) { shades.push_back(ShadeIn(box)); });
    return shades;
}

