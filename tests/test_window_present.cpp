// The window shows exactly the frame that headless runs and screenshots see: every pixel of a
// frame presented in a real window (SDL's dummy video driver and software renderer, read back from
// the window's renderer) is the headless frame's pixel, scaled by a whole number and letterboxed
// in black; a window too small for twice the picture shows it smoothly scaled, its aspect kept.
// The choice of the window's renderer is put to every kind of machine, and the window takes it. The
// real game started full screen on a virtual X display without a window manager shows the whole
// picture, and started without a display says so in one line and exits with a failure status.
#include <SDL.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/connect_layers.h"
#include "app/scene_loop.h"
#include "core/save_record.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/window.h"
#include "platform/window_renderer.h"
#include "tests/harness/harness.h"

// Last: Xlib's names (None, Status, Bool) are macros.
#include <X11/Xlib.h>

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

// The pixels shown that differ from the frame enlarged `scale` times at (left, top), black around
// it; with `first`, where the first of them is and what it holds.
int64_t WrongPixels(const Shown& shown, const Frame& frame, int32_t scale, int32_t left, int32_t top,
                    std::string* first = nullptr) {
    int64_t wrong = 0;
    for (int32_t y = 0; y < shown.height; ++y) {
        for (int32_t x = 0; x < shown.width; ++x) {
            const int32_t fx = (x - left) / scale, fy = (y - top) / scale;
            const bool inside = x >= left && y >= top && fx < ScreenWidth && fy < ScreenHeight;
            const uint32_t want = inside ? frame[size_t(fy) * ScreenWidth + size_t(fx)] : 0xff000000u;
            const uint32_t got = shown.pixels[size_t(y) * size_t(shown.width) + size_t(x)];
            if (got == want) continue;
            if (wrong++ == 0 && first) {
                char said[96];
                std::snprintf(said, sizeof said, "(%d, %d): %08x for %08x", x, y, got, want);
                *first = said;
            }
        }
    }
    return wrong;
}

// Every window pixel against the frame enlarged `scale` times at (left, top), black around it.
void ExpectShows(const Shown& shown, const Frame& frame, int32_t scale, int32_t left, int32_t top,
                 const char* what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(shown.pixels.empty());
    std::string first;
    EXPECT_EQ(WrongPixels(shown, frame, scale, left, top, &first), 0) << "first wrong pixel " << first;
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

// One pixel of the frame as a window shows it when twice its size does not fit and the whole
// number that does would leave much of the window bare: enlarged `blowUp` times pixel for pixel,
// then scaled smoothly (bilinear, pixel centres aligned) to width x height.
uint32_t SmoothPixel(const Frame& frame, int32_t blowUp, int32_t width, int32_t height, int32_t x, int32_t y) {
    const int32_t bigW = ScreenWidth * blowUp, bigH = ScreenHeight * blowUp;
    auto big = [&](int32_t bx, int32_t by) {
        return frame[size_t(by / blowUp) * ScreenWidth + size_t(bx / blowUp)];
    };
    const double sy = std::fmax(0.0, (y + 0.5) * bigH / height - 0.5);
    const int32_t y0 = std::min(int32_t(sy), bigH - 1), y1 = std::min(y0 + 1, bigH - 1);
    const double fy = sy - y0;
    const double sx = std::fmax(0.0, (x + 0.5) * bigW / width - 0.5);
    const int32_t x0 = std::min(int32_t(sx), bigW - 1), x1 = std::min(x0 + 1, bigW - 1);
    const double fx = sx - x0;
    uint32_t pixel = 0xff000000u;
    for (int32_t shift : {16, 8, 0}) {
        const double top = Channel(big(x0, y0), shift) * (1 - fx) + Channel(big(x1, y0), shift) * fx;
        const double bottom = Channel(big(x0, y1), shift) * (1 - fx) + Channel(big(x1, y1), shift) * fx;
        pixel |= uint32_t(std::lround(top * (1 - fy) + bottom * fy)) << shift;
    }
    return pixel;
}

std::vector<uint32_t> ScaleSmoothly(const Frame& frame, int32_t blowUp, int32_t width, int32_t height) {
    std::vector<uint32_t> scaled(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            scaled[size_t(y) * size_t(width) + size_t(x)] = SmoothPixel(frame, blowUp, width, height, x, y);
    return scaled;
}

// How far a window is from the frame scaled smoothly into the rectangle at (left, top), black
// around it: lit pixels in the bars, and pixels inside off the exact blend by more than 4 and by
// more than 24 levels. SDL's smooth scaling works in fixed point, so a shown pixel may be a level
// or two from the exact blend (a few in ten thousand a little more); a pixel that took its nearest
// source pixel instead is far off on every edge.
struct SmoothMiss {
    int64_t barsLit = 0, off = 0, offFar = 0, area = 0;
    bool Close() const { return barsLit == 0 && off < area / 10000 && offFar == 0; }
};

SmoothMiss MissSmoothly(const Shown& shown, const Frame& frame, int32_t blowUp, int32_t left, int32_t top,
                        int32_t width, int32_t height) {
    const std::vector<uint32_t> want = ScaleSmoothly(frame, blowUp, width, height);
    SmoothMiss miss;
    miss.area = int64_t(width) * height;
    for (int32_t y = 0; y < shown.height; ++y) {
        for (int32_t x = 0; x < shown.width; ++x) {
            const uint32_t got = shown.pixels[size_t(y) * size_t(shown.width) + size_t(x)];
            const bool inside = x >= left && y >= top && x < left + width && y < top + height;
            if (!inside) {
                miss.barsLit += got != 0xff000000u;
                continue;
            }
            const uint32_t wanted = want[size_t(y - top) * size_t(width) + size_t(x - left)];
            int32_t worst = 0;
            for (int32_t shift : {16, 8, 0})
                worst = std::max(worst, std::abs(Channel(got, shift) - Channel(wanted, shift)));
            miss.off += worst > 4;
            miss.offFar += worst > 24;
        }
    }
    return miss;
}

void ExpectShowsSmoothly(const Shown& shown, const Frame& frame, int32_t blowUp, int32_t left, int32_t top,
                         int32_t width, int32_t height, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(shown.pixels.empty());
    const SmoothMiss miss = MissSmoothly(shown, frame, blowUp, left, top, width, height);
    EXPECT_EQ(miss.barsLit, 0);
    EXPECT_LT(miss.off, miss.area / 10000) << "pixels more than 4 levels from the smooth blend";
    EXPECT_EQ(miss.offFar, 0) << "pixels more than 24 levels from the smooth blend";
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

// The real game and virtual X displays.

// A virtual X display (Xvfb) of the given size with no window manager, for as long as it lives.
class VirtualDisplay {
public:
    VirtualDisplay(int32_t width, int32_t height) {
        int ready[2];
        if (pipe(ready) != 0) return;
        std::fflush(nullptr);
        server_ = fork();
        if (server_ == 0) {
            close(ready[0]);
            if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
            const std::string fd = std::to_string(ready[1]);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", screen.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // Xvfb writes the number of the display it took once it takes clients; an Xvfb that could
        // not start closes the pipe unwritten.
        std::string number;
        char letter = 0;
        while (server_ > 0 && read(ready[0], &letter, 1) == 1 && letter != '\n') number += letter;
        close(ready[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (server_ <= 0) return;
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    // ":N"; empty when Xvfb did not start (tools/setup.sh installs it).
    const std::string& Name() const { return name_; }

private:
    pid_t server_ = -1;
    std::string name_;
};

// The whole X screen of `display` as 0xffRRGGBB pixels, read through Xlib as SDL's X11 driver
// loads it; nothing when it cannot be read.
Shown ReadXScreen(const std::string& display) {
    Shown shown;
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return shown;
    auto openDisplay = reinterpret_cast<Display* (*)(const char*)>(SDL_LoadFunction(xlib, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<int (*)(Display*)>(SDL_LoadFunction(xlib, "XCloseDisplay"));
    auto rootWindow = reinterpret_cast<Window (*)(Display*)>(SDL_LoadFunction(xlib, "XDefaultRootWindow"));
    auto defaultScreen = reinterpret_cast<int (*)(Display*)>(SDL_LoadFunction(xlib, "XDefaultScreen"));
    auto displayWidth = reinterpret_cast<int (*)(Display*, int)>(SDL_LoadFunction(xlib, "XDisplayWidth"));
    auto displayHeight = reinterpret_cast<int (*)(Display*, int)>(SDL_LoadFunction(xlib, "XDisplayHeight"));
    auto getImage = reinterpret_cast<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long,
                                                 int)>(SDL_LoadFunction(xlib, "XGetImage"));
    Display* x = openDisplay && closeDisplay && rootWindow && defaultScreen && displayWidth && displayHeight &&
                         getImage
                     ? openDisplay(display.c_str())
                     : nullptr;
    if (x) {
        const int screen = defaultScreen(x);
        const int width = displayWidth(x, screen), height = displayHeight(x, screen);
        XImage* image = getImage(x, rootWindow(x), 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (image && image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
            image->blue_mask == 0xff) {
            shown.width = width;
            shown.height = height;
            shown.pixels.resize(size_t(width) * size_t(height));
            for (int32_t y = 0; y < height; ++y) {
                const auto* row = reinterpret_cast<const uint8_t*>(image->data) + size_t(y) * size_t(image->bytes_per_line);
                for (int32_t at = 0; at < width; ++at) {
                    const uint8_t* p = row + size_t(at) * 4;
                    const uint32_t value = image->byte_order == LSBFirst
                                               ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                                               : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16;
                    shown.pixels[size_t(y) * size_t(width) + size_t(at)] = 0xff000000u | value;
                }
            }
        }
        if (image) image->f.destroy_image(image);
        closeDisplay(x);
    }
    SDL_UnloadObject(xlib);
    return shown;
}

const std::filesystem::path BuiltGame = std::filesystem::path(TRENOVA_GAME_DIR) / "trenova";

// The built game started in `folder` with its stderr in `said`, with SDL's dummy sound device and
// the environment changed as given (a null value unsets the variable); a game that hangs is ended
// by the alarm it inherits after three minutes.
pid_t StartGameProcess(const std::filesystem::path& folder, const std::filesystem::path& said,
                       const std::vector<std::pair<const char*, const char*>>& environment) {
    std::fflush(nullptr);
    const pid_t game = fork();
    if (game == 0) {
        if (chdir(folder.c_str()) != 0 || !freopen("/dev/null", "w", stdout) || !freopen(said.c_str(), "w", stderr))
            _exit(126);
        for (const char* name : {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_AUDIODRIVER"}) unsetenv(name);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& [name, value] : environment) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        alarm(180);
        execl(BuiltGame.c_str(), BuiltGame.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return game;
}

// The game's exit status once it ends within `seconds`; -1 for a game that was killed or ended
// by a signal.
int32_t ExitStatusWithin(pid_t game, int32_t seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(game, &status, WNOHANG) == game) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    return -1;
}

// The main menu once its wipe is over, as the game draws it headless: one frame for each step of
// its 32-frame scroll, before the title first flickers.
std::vector<Frame> MainMenuFrames() {
    std::vector<Frame> frames;
    StartHeadlessBeforeTheWindow();
    if (testing::Test::HasFatalFailure()) return frames;
    HarnessRunFrames(40);
    for (int32_t step = 0; step < 32 && HarnessRunFrames(1) == 1; ++step) frames.push_back(HeadlessFrame());
    GameShutdown();
    HeadlessEnable(false);
    return frames;
}

// The frame of `frames` closest to a window showing it smoothly scaled over width x height at
// (left, top), by a sample of its pixels.
const Frame* NearestSmoothly(const Shown& shown, const std::vector<Frame>& frames, int32_t blowUp, int32_t left,
                             int32_t top, int32_t width, int32_t height) {
    const Frame* nearest = nullptr;
    int64_t least = INT64_MAX;
    for (const Frame& frame : frames) {
        int64_t distance = 0;
        for (int32_t y = 3; y < height; y += 7) {
            for (int32_t x = 5; x < width; x += 7) {
                const uint32_t want = SmoothPixel(frame, blowUp, width, height, x, y);
                const uint32_t got = shown.pixels[size_t(y + top) * size_t(shown.width) + size_t(x + left)];
                for (int32_t shift : {16, 8, 0}) distance += std::abs(Channel(got, shift) - Channel(want, shift));
            }
        }
        if (distance < least) {
            least = distance;
            nearest = &frame;
        }
    }
    return nearest;
}

// Full screen covers the whole display and shows the whole picture in it, scaled by a whole
// number where that fills most of the display and smoothly otherwise, centred on black, whether
// or not a window manager answers the game's wish for full screen: here none does.
TEST(FullScreen, WithoutAWindowManagerTheWholePictureFillsTheDisplayLetterboxed) {
    const std::vector<Frame> menu = MainMenuFrames();
    ASSERT_EQ(menu.size(), 32u);
    const std::filesystem::path folder = HarnessEnterTempFolder();
    ASSERT_FALSE(folder.empty());
    EraseSaveRecord();
    SaveData.fullScreen = 1;
    ASSERT_TRUE(WriteSaveRecord());
    struct Case {
        int32_t displayW, displayH;
        int32_t scale;  // 0: smoothly, over width x height
        int32_t left, top, width, height;
        const char* what;
    };
    constexpr Case cases[] = {
        {1400, 1000, 2, 60, 20, 1280, 960, "twice the picture, bars on every side"},
        {1920, 1080, 2, 320, 60, 1280, 960, "a wide display: twice the picture, wide bars left and right"},
        {1024, 768, 0, 0, 0, 1024, 768, "1.6 times: smoothly over the whole display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualDisplay display(c.displayW, c.displayH);
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
        const std::filesystem::path said = folder / "game.err";
        const pid_t game = StartGameProcess(folder, said, {{"DISPLAY", display.Name().c_str()}});
        ASSERT_GT(game, 0);
        // The game is looked at until it shows the menu, past its start and its wipe, which two busy
        // processors stretch to some 20 s.
        bool shows = false;
        Shown last;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!shows && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            last = ReadXScreen(display.Name());
            if (last.width != c.displayW || last.height != c.displayH) continue;
            if (c.scale > 0) {
                for (const Frame& frame : menu)
                    shows = shows || WrongPixels(last, frame, c.scale, c.left, c.top) == 0;
            } else {
                const Frame* nearest = NearestSmoothly(last, menu, 2, c.left, c.top, c.width, c.height);
                shows = MissSmoothly(last, *nearest, 2, c.left, c.top, c.width, c.height).Close();
            }
        }
        if (!shows && !last.pixels.empty()) {
            // What the display showed last, against the menu frame nearest to it.
            const Frame* nearest = NearestSmoothly(last, menu, 1, c.left, c.top, c.width, c.height);
            if (c.scale > 0) {
                std::string first;
                ADD_FAILURE() << WrongPixels(last, *nearest, c.scale, c.left, c.top, &first)
                              << " pixels differ from the menu, the first " << first;
            } else {
                const SmoothMiss miss = MissSmoothly(last, *nearest, 2, c.left, c.top, c.width, c.height);
                ADD_FAILURE() << miss.barsLit << " lit in the bars, " << miss.off << " and " << miss.offFar
                              << " off the smooth blend by more than 4 and 24 levels";
            }
        }
        EXPECT_TRUE(shows) << "the display never showed the whole main menu";
        // Closed as a desktop closes it, the game ends as the player would end it, in silence.
        kill(game, SIGTERM);
        EXPECT_EQ(ExitStatusWithin(game, 60), 0);
        EXPECT_EQ(HarnessReadText(said), "");
    }
}

// A display number that no X server holds on this machine.
std::string DeadDisplay() {
    for (int32_t number = 4000; number < 5000; ++number) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        if (!std::filesystem::exists(socket) && !std::filesystem::exists(lock)) return ":" + std::to_string(number);
    }
    return "";
}

// A game that cannot be shown says why in one line of its own, and its exit status tells a
// launcher that it did not start; no other library's line comes before it, even where
// XDG_RUNTIME_DIR is unset and the Wayland library would complain of it.
TEST(GameStart, WithoutADisplayTheGameSaysSoInOneLineAndExitsWithAFailure) {
    const std::filesystem::path folder = HarnessEnterTempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string dead = DeadDisplay();
    ASSERT_FALSE(dead.empty());
    // The line names the X display it could not open, whole (the value is the last thing said);
    // where no X display was looked for, it names none.
    struct Case {
        std::vector<std::pair<const char*, const char*>> environment;
        std::string names;
        const char* what;
    };
    const std::string deadNamed = "DISPLAY=" + dead + ")\n";
    const Case cases[] = {
        {{{"DISPLAY", nullptr}}, "", "DISPLAY unset"},
        {{{"DISPLAY", dead.c_str()}}, deadNamed, "no X server at DISPLAY"},
        {{{"DISPLAY", "foo:bar"}}, "DISPLAY=foo:bar)\n", "a DISPLAY that is no display's name"},
        {{{"DISPLAY", dead.c_str()}, {"SDL_VIDEODRIVER", "x11"}}, deadNamed, "X11 asked for by name, no X server"},
        {{{"DISPLAY", dead.c_str()}, {"SDL_VIDEODRIVER", "nosuch"}}, "",
         "SDL_VIDEODRIVER naming a driver SDL does not have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<const char*, const char*>> environment = {{"WAYLAND_DISPLAY", nullptr},
                                                                        {"XDG_RUNTIME_DIR", nullptr}};
        environment.insert(environment.end(), c.environment.begin(), c.environment.end());
        const std::filesystem::path said = folder / "game.err";
        const pid_t game = StartGameProcess(folder, said, environment);
        ASSERT_GT(game, 0);
        EXPECT_EQ(ExitStatusWithin(game, 60), 1);
        const std::string text = HarnessReadText(said);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_EQ(text.rfind("trenova: no display, the game cannot start (", 0), 0u) << text;
        if (c.names.empty())
            EXPECT_EQ(text.find("DISPLAY"), std::string::npos) << text;
        else
            EXPECT_NE(text.find(c.names), std::string::npos) << text;
    }
}

// The facts of a machine with a GPU under an X server that offers direct rendering, whose OpenGL
// is what this machine's processor draws (Mesa's llvmpipe) or a GPU's.
void AGpuDrawnByTheProcessor(WindowRendererFacts& facts) {
    facts.device = GraphicsDevice::Present;
    facts.desktop = DesktopRendering::Direct;
}
void AGpuDrawingOpenGl(WindowRendererFacts& facts) {
    AGpuDrawnByTheProcessor(facts);
    if (facts.glRenderer) facts.glRenderer = "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)";
}

// The window takes the renderer chosen for it, on this machine's X server (no direct rendering)
// and on the facts of others, and shows the game through it.
TEST(WindowRendererChoice, TheWindowTakesTheRendererChosen) {
    VirtualDisplay display(1024, 768);
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    ConnectLayers();
    ASSERT_FALSE(HarnessEnterTempFolder().empty());
    HeadlessEnable(false);
    setenv("DISPLAY", display.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    struct Case {
        const char* renderDriver;
        void (*machine)(WindowRendererFacts&);
        const char* want;
        const char* what;
    };
    const Case cases[] = {
        {nullptr, nullptr, "software", "an X server without direct rendering: OpenGL is never opened"},
        {"opengl", nullptr, "opengl", "the player named OpenGL"},
        {nullptr, AGpuDrawingOpenGl, "opengl", "a GPU's OpenGL is kept"},
        {nullptr, AGpuDrawnByTheProcessor, "software", "OpenGL opened on a GPU's device but drawn by the processor"},
    };
    // Each start in a process of its own, as the game starts once: OpenGL once loaded stays
    // with the process.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path said = std::filesystem::current_path() / "child.txt";
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            if (c.renderDriver)
                setenv("SDL_RENDER_DRIVER", c.renderDriver, 1);
            else
                unsetenv("SDL_RENDER_DRIVER");
            AmendWindowRendererFacts = c.machine;
            std::string result = "no start";
            if (GameStart()) {
                SDL_Renderer* renderer = SDL_GetRenderer(static_cast<SDL_Window*>(WindowGetHandle()));
                SDL_RendererInfo info;
                result = renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "no renderer";
                // The frame goes up through it: the wipe's first frames are already lit.
                HarnessRunFrames(20);
                const Shown shown = ReadWindow();
                const auto lit = std::count_if(shown.pixels.begin(), shown.pixels.end(),
                                               [](uint32_t pixel) { return (pixel & 0xffffff) != 0; });
                result += lit > 20000 ? " shown" : " dark";
                GameShutdown();
            }
            HarnessWriteFile(said, std::vector<uint8_t>(result.begin(), result.end()));
            std::fflush(nullptr);
            _exit(0);
        }
        EXPECT_EQ(ExitStatusWithin(child, 60), 0);
        EXPECT_EQ(HarnessReadText(said), std::string(c.want) + " shown");
    }
}

}  // namespace
