// The window shows exactly the frame that headless runs and screenshots see: every pixel of a
// frame presented in a real window (SDL's dummy video driver and software renderer, read back from
// the window's renderer) is the headless frame's pixel, scaled by a whole number and letterboxed
// in black.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/connect_layers.h"
#include "app/scene_loop.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/window.h"
#include "tests/harness/harness.h"

namespace {

using Frame = std::vector<uint32_t>;  // ScreenWidth x ScreenHeight, 0xAARRGGBB

Frame HeadlessFrame() {
    Frame frame(size_t(ScreenWidth) * ScreenHeight);
    for (int32_t y = 0; y < ScreenHeight; ++y)
        for (int32_t x = 0; x < ScreenWidth; ++x) frame[size_t(y) * ScreenWidth + size_t(x)] = HeadlessReadPixel(x, y);
    return frame;
}

// A frame with every kind of draw over the game's own: pictures unturned at their size and at
// twice it, turned, scaled by one and a half, blended and added with brightness, and Japanese text.
void DrawMixedFrame() {
    ScreenClear();
    const int32_t menu = GraphicsLoadImage("picture/menutile.png", 0);
    const int32_t bullets = GraphicsLoadImage("picture/bullet.png", 0);
    GraphicsDrawScaledRotated(320, 240, 2.0, 0.0, menu, 1, 0);
    GraphicsDrawScaledRotated(100, 100, 1.0, 0.0, bullets, 1, 0);
    GraphicsDrawScaledRotated(400, 300, 1.0, 0.7, bullets, 1, 0);
    GraphicsDrawScaledRotated(200, 380, 1.5, 0.0, menu, 1, 1);
    GraphicsSetBlendMode(1, 140);
    GraphicsSetBrightness(255, 120, 60);
    GraphicsDrawScaledRotated(300, 200, 2.0, 0.0, bullets, 1, 0);
    GraphicsSetBlendMode(2, 200);
    GraphicsDrawScaledRotated(330, 260, 2.0, 2.1, bullets, 1, 0);
    GraphicsSetBlendMode(0, 255);
    GraphicsSetBrightness(255, 255, 255);
    TextDraw(40, 420, Cp932FromUtf8("弾幕トレノヴァ ADVANCED").c_str(), GraphicsMakeColor(255, 255, 160), 0);
}

struct Shown {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

Shown ReadWindow() {
    Shown shown;
    SDL_Renderer* renderer = SDL_GetRenderer(static_cast<SDL_Window*>(WindowGetHandle()));
    if (!renderer || SDL_GetRendererOutputSize(renderer, &shown.width, &shown.height) != 0) return shown;
    shown.pixels.resize(size_t(shown.width) * size_t(shown.height));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.pixels.data(), shown.width * 4) != 0)
        shown.pixels.clear();
    return shown;
}

int64_t LitPixels(const Frame& frame) {
    int64_t lit = 0;
    for (uint32_t pixel : frame) lit += (pixel & 0xffffff) != 0;
    return lit;
}

// Every window pixel against the frame enlarged `scale` times at (left, top), black around it.
void ExpectShows(const Shown& shown, const Frame& frame, int32_t scale, int32_t left, int32_t top,
                 const char* what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(shown.pixels.empty());
    int64_t wrong = 0;
    for (int32_t y = 0; y < shown.height; ++y) {
        for (int32_t x = 0; x < shown.width; ++x) {
            const int32_t fx = (x - left) / scale, fy = (y - top) / scale;
            const bool inside = x >= left && y >= top && fx < ScreenWidth && fy < ScreenHeight;
            const uint32_t want = inside ? frame[size_t(fy) * ScreenWidth + size_t(fx)] : 0xff000000u;
            const uint32_t got = shown.pixels[size_t(y) * size_t(shown.width) + size_t(x)];
            if (got != want && wrong++ == 0) ADD_FAILURE() << "first wrong pixel (" << x << ", " << y << "): "
                                                           << std::hex << got << " for " << want;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(WindowPresent, WindowShowsTheHeadlessFrameScaledAndLetterboxed) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    ConnectLayers();
    ASSERT_FALSE(HarnessEnterTempFolder().empty());

    // The main menu in the middle of its wipe, then shown whole, then a frame of every draw.
    HeadlessEnable(true);
    ASSERT_TRUE(GameStart());
    ASSERT_EQ(HarnessRunFrames(20), 20);
    const Frame wiping = HeadlessFrame();
    ASSERT_EQ(HarnessRunFrames(30), 30);
    const Frame menu = HeadlessFrame();
    DrawMixedFrame();
    const Frame mixed = HeadlessFrame();
    GameShutdown();
    HeadlessEnable(false);
    for (const Frame* frame : {&wiping, &menu, &mixed}) EXPECT_GT(LitPixels(*frame), 20000);
    EXPECT_NE(wiping, menu);

    ASSERT_TRUE(GameStart());
    ASSERT_NE(WindowGetHandle(), nullptr);
    ASSERT_EQ(HarnessRunFrames(20), 20);
    ExpectShows(ReadWindow(), wiping, 1, 0, 0, "the window at its plain size");
    // A window wider and taller than twice the screen shows it twice as large, in the middle.
    SDL_SetWindowSize(static_cast<SDL_Window*>(WindowGetHandle()), 1400, 1000);
    ASSERT_EQ(HarnessRunFrames(30), 30);
    const Shown big = ReadWindow();
    ASSERT_EQ(big.width, 1400);
    ASSERT_EQ(big.height, 1000);
    ExpectShows(big, menu, 2, 60, 20, "the window at twice the size, letterboxed");
    DrawMixedFrame();
    ASSERT_EQ(ScreenPresent(), 0);
    ExpectShows(ReadWindow(), mixed, 2, 60, 20, "every kind of draw");
    GameShutdown();
}

}  // namespace
