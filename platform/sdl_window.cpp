// The game window: its size, mode, title, icon and renderer.
#include <SDL.h>

#include <string>

#include "platform/screen.h"
#include "platform/sdl_internal.h"
#include "platform/sdl_pictures.h"
#include "platform/text.h"
#include "platform/window.h"
#include "platform/window_renderer.h"
#include "assets/manifest.h"

static std::string WindowTitle = "";
static bool WindowIconWanted = false;

static void ApplyIcon() {
    if (!Platform.window || !WindowIconWanted) return;
    // A missing icon file leaves the desktop's default icon.
    SDL_Surface* icon = LoadPictureSurface(PictureEntry(PictureIcon).file);
    if (!icon) return;
    SDL_SetWindowIcon(Platform.window, icon);
    SDL_FreeSurface(icon);
}

void WindowSetTitle(const char* cp932Title) {
    WindowTitle = Utf8FromCp932(cp932Title ? cp932Title : "");
    if (Platform.window) SDL_SetWindowTitle(Platform.window, WindowTitle.c_str());
}

void WindowSetIcon(int32_t iconId) {
    // The game has a single icon, resource 103.
    WindowIconWanted = iconId == 103;
    ApplyIcon();
}

void* WindowGetHandle() { return Platform.window; }

std::string HeadlessWindowTitle() { return WindowTitle; }
bool HeadlessWindowedChosen() { return Platform.windowed; }

// Twice the size when the desktop has room for it (with space for the window's frame), else the
// plain 640 x 480.
static int32_t StartingScale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return usable.w >= ScreenWidth * 2 + 16 && usable.h >= ScreenHeight * 2 + 48 ? 2 : 1;
}

// The name OpenGL gives its renderer ("llvmpipe (LLVM 15.0.6, 256 bits)", "AMD Radeon ..."), or
// empty where the renderer is not OpenGL or gives none.
static std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) return "";
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(GlRenderer)) : nullptr;
    return name ? name : "";
}

// Asks the X server, on a connection of its own, whether it offers direct rendering. Xlib is
// already loaded by SDL's X11 driver, so this costs one round trip and loads nothing.
static DesktopRendering XServerRendering() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0) return DesktopRendering::Unknown;
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return DesktopRendering::Unknown;
    using OpenDisplay = void* (*)(const char*);
    using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
    using CloseDisplay = int (*)(void*);
    auto openDisplay = reinterpret_cast<OpenDisplay>(SDL_LoadFunction(xlib, "XOpenDisplay"));
    auto queryExtension = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
    auto closeDisplay = reinterpret_cast<CloseDisplay>(SDL_LoadFunction(xlib, "XCloseDisplay"));
    DesktopRendering rendering = DesktopRendering::Unknown;
    void* display = openDisplay && queryExtension && closeDisplay ? openDisplay(nullptr) : nullptr;
    if (display) {
        rendering = DesktopRendering::Indirect;
        for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
            int opcode = 0, event = 0, error = 0;
            if (queryExtension(display, extension, &opcode, &event, &error)) rendering = DesktopRendering::Direct;
        }
        closeDisplay(display);
    }
    SDL_UnloadObject(xlib);
    return rendering;
}

// Full screen is asked of the window manager, and SDL takes the display's size for the window's at
// once; with no window manager (a kiosk, a bare X session) nobody answers, and the desktop would
// keep the window at its windowed size while the picture is scaled for the whole display. So a
// full-screen window is made, without a frame, at the display's place and size from the start:
// it covers the display whether or not anyone answers.
static SDL_Window* CreatePlainWindow(int32_t scale) {
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth * scale, ScreenHeight * scale};
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (!Platform.windowed) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        SDL_Rect display;
        if (SDL_GetDisplayBounds(0, &display) == 0) place = display;
    }
    return SDL_CreateWindow(WindowTitle.c_str(), place.x, place.y, place.w, place.h, flags);
}

void (*AmendWindowRendererFacts)(WindowRendererFacts& facts) = nullptr;

constexpr Uint32 SoftwareFlags = SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE;

// SDL's accelerated renderer, in step with the display where it can be; with SDL_RENDER_DRIVER set
// this is the driver it names.
static SDL_Renderer* CreateAcceleratedRenderer(SDL_Window* window) {
    for (Uint32 flags : {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE,
                         SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE}) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags)) return renderer;
    }
    return nullptr;
}

// The window's renderer only shows the finished frame: SDL's accelerated one where a GPU draws it,
// else SDL's software one, unless the player named a driver in SDL_RENDER_DRIVER. Where the
// machine or the desktop shows that only the processor could draw OpenGL, it is never opened.
// Where a GPU could draw it, the accelerated renderer is opened and asked; when that turns out to
// be the processor after all, it is let go: the window SDL remade for it goes with the renderer
// (SDL unloads the OpenGL library with the last window that used it), the desktop connection is
// made afresh, and a plain window of the same size and mode takes its place.
static bool CreateWindowAndRenderer(int32_t scale) {
    WindowRendererFacts facts;
    facts.driverNamed = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    facts.device = FindGraphicsDevice("/dev");
    if (facts.device != GraphicsDevice::Absent) facts.desktop = XServerRendering();
    if (AmendWindowRendererFacts) AmendWindowRendererFacts(facts);
    WindowRenderer choice = ChooseWindowRenderer(facts);
    Platform.window = CreatePlainWindow(scale);
    if (!Platform.window) return false;
    if (choice == WindowRenderer::TryAccelerated) {
        SDL_Renderer* renderer = CreateAcceleratedRenderer(Platform.window);
        SDL_RendererInfo info;
        if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
            const std::string glName = GlRendererName(renderer);
            facts.openedRenderer = info.name;
            facts.glRenderer = glName.empty() ? nullptr : glName.c_str();
            if (AmendWindowRendererFacts) AmendWindowRendererFacts(facts);
            choice = ChooseWindowRenderer(facts);
        } else {
            choice = WindowRenderer::Software;
        }
        if (choice == WindowRenderer::Accelerated) {
            Platform.windowRenderer = renderer;
            return true;
        }
        if (renderer) {
            SDL_DestroyRenderer(renderer);
            SDL_DestroyWindow(Platform.window);
            // The driver Mesa loaded for the desktop and its rasteriser's threads live as long as
            // the desktop connection; a fresh one lets them go.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            // While the rasteriser's threads wind down, the desktop may refuse the new connection
            // for a moment.
            bool reconnected = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            for (int32_t attempt = 1; attempt < 10 && !reconnected; ++attempt) {
                SDL_Delay(50);
                reconnected = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            }
            if (!reconnected) return false;
            Platform.window = CreatePlainWindow(scale);
            if (!Platform.window) return false;
        }
    }
    if (choice == WindowRenderer::Named) {
        Platform.windowRenderer = CreateAcceleratedRenderer(Platform.window);
        if (!Platform.windowRenderer) Platform.windowRenderer = SDL_CreateRenderer(Platform.window, -1, SoftwareFlags);
        return true;
    }
    // A desktop that cannot show a software frame still has the accelerated renderer.
    Platform.windowRenderer = SDL_CreateRenderer(Platform.window, -1, SoftwareFlags);
    if (!Platform.windowRenderer) Platform.windowRenderer = CreateAcceleratedRenderer(Platform.window);
    return true;
}

bool OpenGameWindow() {
    if (!CreateWindowAndRenderer(StartingScale())) {
        ReportPlatformProblem("no window, the game cannot start", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(Platform.window, ScreenWidth / 2, ScreenHeight / 2);
    // The back buffer is opaque, so its copy keeps no alpha and is copied over, never blended.
    if (Platform.windowRenderer)
        Platform.windowFrame = SDL_CreateTexture(Platform.windowRenderer, SDL_PIXELFORMAT_RGB888,
                                                 SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
    if (!Platform.windowFrame) {
        ReportPlatformProblem("no renderer, the game cannot start", SDL_GetError());
        CloseGameWindow();
        return false;
    }
    SDL_SetTextureBlendMode(Platform.windowFrame, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(Platform.windowFrame, SDL_ScaleModeNearest);
    if (!Platform.windowed) SDL_ShowCursor(SDL_DISABLE);
    ApplyIcon();
    return true;
}

void CloseGameWindow() {
    if (Platform.sharpFrame) SDL_DestroyTexture(Platform.sharpFrame);
    if (Platform.windowFrame) SDL_DestroyTexture(Platform.windowFrame);
    if (Platform.windowRenderer) SDL_DestroyRenderer(Platform.windowRenderer);
    if (Platform.window) SDL_DestroyWindow(Platform.window);
    Platform.sharpFrame = nullptr;
    Platform.windowFrame = nullptr;
    Platform.windowRenderer = nullptr;
    Platform.window = nullptr;
}
