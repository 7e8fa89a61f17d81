// The game window: its size, mode, title, icon and renderer.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/screen.h"
#include "platform/sdl_internal.h"
#include "platform/text.h"
#include "platform/window.h"
#include "assets/manifest.h"

static std::string WindowTitle = "";
static bool WindowIconWanted = false;

static void ApplyIcon() {
    if (!Platform.window || !WindowIconWanted) return;
    // A missing icon file leaves the desktop's default icon.
    SDL_Surface* icon = IMG_Load(PictureEntry(PictureIcon).file);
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

// Whether the renderer is OpenGL drawn by the processor (Mesa's llvmpipe or softpipe on a machine
// without a GPU). Scaling the frame up through such a GL costs several times what SDL's own
// software renderer spends on it.
static bool DrawnByProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0) return false;
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(GlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* rasteriser : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (SDL_strstr(name, rasteriser)) return true;
    return false;
}

// The window's renderer only shows the finished frame: SDL's accelerated one where a GPU draws it,
// else SDL's software one, unless the player named a driver in SDL_RENDER_DRIVER.
static SDL_Renderer* CreateRenderer(SDL_Window* window) {
    const Uint32 software = SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE;
    const Uint32 tries[] = {
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE,
        software,
    };
    for (Uint32 flags : tries) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
        if (!renderer) continue;
        if (flags == software || SDL_GetHint(SDL_HINT_RENDER_DRIVER) || !DrawnByProcessor(renderer)) return renderer;
        // A window holds one renderer at a time.
        SDL_DestroyRenderer(renderer);
        renderer = SDL_CreateRenderer(window, -1, software);
        return renderer ? renderer : SDL_CreateRenderer(window, -1, flags);
    }
    return nullptr;
}

bool OpenGameWindow() {
    int32_t scale = StartingScale();
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (!Platform.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    Platform.window = SDL_CreateWindow(WindowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       ScreenWidth * scale, ScreenHeight * scale, flags);
    if (!Platform.window) {
        ReportPlatformProblem("no window, the game cannot start", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(Platform.window, ScreenWidth / 2, ScreenHeight / 2);
    Platform.windowRenderer = CreateRenderer(Platform.window);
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
