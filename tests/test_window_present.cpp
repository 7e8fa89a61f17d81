// The window shows exactly the frame that headless runs and screenshots see: every pixel of a
// frame presented in a real window (SDL's dummy video driver and software renderer, read back from
// the window's renderer) is the headless frame's pixel, scaled by a whole number and letterboxed
// in black; a window too small for twice the picture shows it smoothly scaled, its aspect kept.
// The choice of the window's renderer is put to every kind of machine.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/connect_layers.h"
#include "app/scene_loop.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/window.h"
#include "platform/window_renderer.h"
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

// The game started headless in a fresh folder, for the frames to hold the window against; its
// window comes later on SDL's dummy desktop, with the renderer the game chooses: the desktop has
// no OpenGL, so on any machine that is SDL's software renderer, which reads back what it shows.
void StartHeadlessBeforeTheWindow() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_RENDER_DRIVER");
    ConnectLayers();
    ASSERT_FALSE(HarnessEnterTempFolder().empty());
    HeadlessEnable(true);
    ASSERT_TRUE(GameStart());
}

TEST(WindowPresent, WindowShowsTheHeadlessFrameScaledAndLetterboxed) {
    // The main menu in the middle of its wipe, then shown whole, then a frame of every draw.
    ASSERT_NO_FATAL_FAILURE(StartHeadlessBeforeTheWindow());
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

// One channel of 0xAARRGGBB.
int32_t Channel(uint32_t pixel, int32_t shift) { return int32_t((pixel >> shift) & 0xff); }

// The frame as a window shows it when twice its size does not fit and the whole number that does
// would leave much of the window bare: enlarged `blowUp` times pixel for pixel, then scaled
// smoothly (bilinear, pixel centres aligned) to width x height.
std::vector<uint32_t> ScaleSmoothly(const Frame& frame, int32_t blowUp, int32_t width, int32_t height) {
    const int32_t bigW = ScreenWidth * blowUp, bigH = ScreenHeight * blowUp;
    auto big = [&](int32_t x, int32_t y) {
        return frame[size_t(y / blowUp) * ScreenWidth + size_t(x / blowUp)];
    };
    std::vector<uint32_t> scaled(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        const double sy = std::fmax(0.0, (y + 0.5) * bigH / height - 0.5);
        const int32_t y0 = std::min(int32_t(sy), bigH - 1), y1 = std::min(y0 + 1, bigH - 1);
        const double fy = sy - y0;
        for (int32_t x = 0; x < width; ++x) {
            const double sx = std::fmax(0.0, (x + 0.5) * bigW / width - 0.5);
            const int32_t x0 = std::min(int32_t(sx), bigW - 1), x1 = std::min(x0 + 1, bigW - 1);
            const double fx = sx - x0;
            uint32_t pixel = 0xff000000u;
            for (int32_t shift : {16, 8, 0}) {
                const double top = Channel(big(x0, y0), shift) * (1 - fx) + Channel(big(x1, y0), shift) * fx;
                const double bottom = Channel(big(x0, y1), shift) * (1 - fx) + Channel(big(x1, y1), shift) * fx;
                pixel |= uint32_t(std::lround(top * (1 - fy) + bottom * fy)) << shift;
            }
            scaled[size_t(y) * size_t(width) + size_t(x)] = pixel;
        }
    }
    return scaled;
}

// The window against the frame scaled smoothly into the rectangle at (left, top), black around
// it. SDL's smooth scaling works in fixed point, so a shown pixel may be a level or two from the
// exact blend (a few in ten thousand a little more); a pixel that took its nearest source pixel
// instead is far off on every edge.
void ExpectShowsSmoothly(const Shown& shown, const Frame& frame, int32_t blowUp, int32_t left, int32_t top,
                         int32_t width, int32_t height, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(shown.pixels.empty());
    const std::vector<uint32_t> want = ScaleSmoothly(frame, blowUp, width, height);
    int64_t barsLit = 0, off = 0, offFar = 0;
    for (int32_t y = 0; y < shown.height; ++y) {
        for (int32_t x = 0; x < shown.width; ++x) {
            const uint32_t got = shown.pixels[size_t(y) * size_t(shown.width) + size_t(x)];
            const bool inside = x >= left && y >= top && x < left + width && y < top + height;
            if (!inside) {
                barsLit += got != 0xff000000u;
                continue;
            }
            const uint32_t wanted = want[size_t(y - top) * size_t(width) + size_t(x - left)];
            int32_t worst = 0;
            for (int32_t shift : {16, 8, 0})
                worst = std::max(worst, std::abs(Channel(got, shift) - Channel(wanted, shift)));
            off += worst > 4;
            offFar += worst > 24;
        }
    }
    EXPECT_EQ(barsLit, 0);
    const int64_t area = int64_t(width) * height;
    EXPECT_LT(off, area / 10000) << "pixels more than 4 levels from the smooth blend";
    EXPECT_EQ(offFar, 0) << "pixels more than 24 levels from the smooth blend";
}

TEST(WindowPresent, WindowTooSmallForTwiceShowsThePictureSmoothlyScaledInItsAspect) {
    ASSERT_NO_FATAL_FAILURE(StartHeadlessBeforeTheWindow());
    ASSERT_EQ(HarnessRunFrames(50), 50);
    DrawMixedFrame();
    const Frame mixed = HeadlessFrame();
    GameShutdown();
    HeadlessEnable(false);

    ASSERT_TRUE(GameStart());
    ASSERT_NE(WindowGetHandle(), nullptr);
    ASSERT_EQ(HarnessRunFrames(50), 50);
    // One and a half times the picture: the whole number 1 would leave a third of the window bare,
    // so the picture is blown up twice and smoothly brought down, with bars on the long side.
    struct Case {
        int32_t windowW, windowH;
        int32_t left, top, width, height;
        const char* what;
    };
    constexpr Case cases[] = {
        {1000, 720, 20, 0, 960, 720, "a wide window: bars left and right"},
        {960, 800, 0, 40, 960, 720, "a tall window: bars above and below"},
        {832, 624, 0, 0, 832, 624, "1.3 times, filling the window"},
    };
    for (const Case& c : cases) {
        SDL_SetWindowSize(static_cast<SDL_Window*>(WindowGetHandle()), c.windowW, c.windowH);
        ASSERT_EQ(HarnessRunFrames(1), 1);
        DrawMixedFrame();
        ASSERT_EQ(ScreenPresent(), 0);
        const Shown shown = ReadWindow();
        ASSERT_EQ(shown.width, c.windowW);
        ASSERT_EQ(shown.height, c.windowH);
        ExpectShowsSmoothly(shown, mixed, 2, c.left, c.top, c.width, c.height, c.what);
    }
    GameShutdown();
}

// The window's renderer by what the machine offers: the choice before any renderer is opened and,
// where the accelerated one was opened to ask, the choice after.
TEST(WindowRendererChoice, FollowsWhatDrawsTheWindow) {
    struct Case {
        bool driverNamed;
        GraphicsDevice device;
        DesktopRendering desktop;
        const char* openedRenderer;
        const char* glRenderer;
        WindowRenderer want;
        const char* what;
    };
    using D = GraphicsDevice;
    using X = DesktopRendering;
    using R = WindowRenderer;
    const Case cases[] = {
        {false, D::Absent, X::Unknown, nullptr, nullptr, R::Software, "no GPU device: OpenGL is never opened"},
        {false, D::Absent, X::Direct, nullptr, nullptr, R::Software, "no GPU device under any desktop"},
        {false, D::Present, X::Direct, nullptr, nullptr, R::TryAccelerated, "a GPU: OpenGL is opened and asked"},
        {false, D::Present, X::Unknown, nullptr, nullptr, R::TryAccelerated, "a GPU under Wayland"},
        {false, D::Present, X::Indirect, nullptr, nullptr, R::Software, "a GPU under Xvfb, Xvnc or a remote X"},
        {false, D::Unknown, X::Unknown, nullptr, nullptr, R::TryAccelerated, "a system that cannot tell"},
        {false, D::Unknown, X::Indirect, nullptr, nullptr, R::Software, "a system that cannot tell, under Xvfb"},
        {true, D::Absent, X::Indirect, nullptr, nullptr, R::Named, "SDL_RENDER_DRIVER without a GPU"},
        {true, D::Present, X::Direct, nullptr, nullptr, R::Named, "SDL_RENDER_DRIVER with a GPU"},
        {false, D::Present, X::Direct, "opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)",
         R::Accelerated, "a GPU whose Mesa driver was built with LLVM"},
        {false, D::Present, X::Direct, "opengl", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", R::Accelerated,
         "NVIDIA's driver"},
        {false, D::Present, X::Direct, "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", R::Accelerated,
         "an Intel GPU"},
        {false, D::Present, X::Direct, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", R::Software,
         "a render node whose OpenGL is llvmpipe"},
        {false, D::Unknown, X::Unknown, "opengl", "softpipe", R::Software, "softpipe"},
        {false, D::Present, X::Unknown, "opengles2", "llvmpipe (LLVM 15.0.6, 128 bits)", R::Software,
         "OpenGL ES on llvmpipe"},
        {false, D::Present, X::Direct, "opengl", "Software Rasterizer", R::Software, "Mesa's old software rasteriser"},
        {false, D::Present, X::Direct, "opengl", nullptr, R::Accelerated, "OpenGL that gives no renderer name"},
        {false, D::Unknown, X::Unknown, "direct3d11", nullptr, R::Accelerated, "an accelerated renderer not OpenGL"},
        {false, D::Unknown, X::Unknown, "software", nullptr, R::Software, "SDL could only give its software one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowRendererFacts facts;
        facts.driverNamed = c.driverNamed;
        facts.device = c.device;
        facts.desktop = c.desktop;
        facts.openedRenderer = c.openedRenderer;
        facts.glRenderer = c.glRenderer;
        EXPECT_EQ(ChooseWindowRenderer(facts), c.want);
    }
}

#ifdef __linux__
// A device folder laid out as a machine's /dev, with the GPU devices it shows.
TEST(WindowRendererChoice, AGpuIsFoundByItsDeviceBeforeOpenGlIsLoaded) {
    struct Case {
        std::vector<const char*> files;  // under the device folder; a name ending in / is a folder
        GraphicsDevice want;
        const char* what;
    };
    using D = GraphicsDevice;
    const Case cases[] = {
        {{}, D::Absent, "no /dev/dri at all: a container or a server"},
        {{"dri/"}, D::Absent, "an empty /dev/dri"},
        {{"dri/card0", "dri/by-path/"}, D::Absent, "a plain frame buffer's card without a render node"},
        {{"dri/card0", "dri/renderD128"}, D::Present, "a GPU's render node"},
        {{"dri/card1", "dri/renderD129"}, D::Present, "a second GPU's node"},
        {{"nvidiactl", "nvidia0"}, D::Present, "NVIDIA's driver without its DRM module"},
        {{"dxg"}, D::Present, "the host's GPU under WSL"},
        {{"dri/renderD128"}, D::Present, "a render node alone: a GPU that drives no display"},
    };
    const std::filesystem::path root = std::filesystem::path(HarnessEnterTempFolder()) / "devices";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        for (const std::string file : c.files) {
            if (file.back() == '/') {
                std::filesystem::create_directories(root / file);
            } else {
                std::filesystem::create_directories((root / file).parent_path());
                std::ofstream(root / file).put('\0');
            }
        }
        EXPECT_EQ(FindGraphicsDevice(root.c_str()), c.want);
    }
}
#endif

}  // namespace
