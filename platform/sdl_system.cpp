// Start-up, shutdown and the message pump over SDL.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "platform/screen.h"
#include "platform/sdl_internal.h"
#include "platform/system.h"

PlatformCore Platform;

void ReportPlatformProblem(const char* what, const char* detail) {
    std::fprintf(stderr, "trenova: %s (%s)\n", what, detail);
}

namespace {

// The folder a file of the game lies in ("picture" for "picture/bit.png"), when it does not exist.
std::string MissingFolderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos || slash == 0) return std::string();
    const std::string folder = file.substr(0, slash);
    struct stat about {};
    return stat(folder.c_str(), &about) == 0 ? std::string() : folder;
}

}  // namespace

void ReportFileProblem(const std::string& file, const char* why, const char* kind) {
    // Songs load on the player's own thread.
    static std::mutex lock;
    static std::set<std::string> reported;
    static bool startedElsewhere = false;
    std::lock_guard<std::mutex> guard(lock);
    if (!reported.insert(file + '\0' + kind).second) return;
    // Started from a folder that is not the game's, every picture, sound and song would be named
    // one by one for the same cause; the cause is named once instead, and the game goes on as it
    // does without them.
    const std::string folder = MissingFolderOf(file);
    if (!folder.empty()) {
        if (startedElsewhere) return;
        startedElsewhere = true;
        std::error_code error;
        const std::string here = std::filesystem::current_path(error).string();
        std::fprintf(stderr,
                     "trenova: no %s folder in %s, where the game runs (start it with tools/play.sh or from its "
                     "folder); it goes on without the files it cannot find\n",
                     folder.c_str(), here.c_str());
        return;
    }
    std::fprintf(stderr, "trenova: %s: %s\n", file.c_str(), why);
}

void SystemSetLogOutput(int32_t) {
    // The platform writes no log file; its few problems go to stderr.
}

void SystemSetRunInBackground(int32_t) {
    // SDL keeps the loop running while the window is inactive, so there is nothing to switch.
}

void ChangeWindowMode(int32_t windowed) { Platform.windowed = windowed != 0; }

static void OpenAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportPlatformProblem("no sound device, the game plays silently", SDL_GetError());
        return;
    }
    // 1024 frames (23 ms) keep effects prompt; songs are rendered ahead on a thread of their own and only
    // copied in.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        ReportPlatformProblem("no sound device, the game plays silently", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Platform.audioOpen = true;
    SoundStartMix();
}

// Without WAYLAND_DISPLAY there is no Wayland desktop to find, yet SDL's look for one makes the
// Wayland library print a line of its own when XDG_RUNTIME_DIR is unset, ahead of the game's own
// word on what went wrong. So SDL tries its other drivers, in its own order, unless the player
// named them in SDL_VIDEODRIVER.
static void LeaveOutWaylandWithoutItsDesktop() {
    if (SDL_getenv("SDL_VIDEODRIVER") || SDL_getenv("WAYLAND_DISPLAY")) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || SDL_strcmp(name, "wayland") == 0) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// Why no desktop opened, said with the X display it was looked for on: a mistyped DISPLAY or an X
// server that has gone away is what the player can put right. A driver named in SDL_VIDEODRIVER
// other than X11's looked for no X display, and then the line keeps to SDL's word.
static void ReportNoDisplay(const char* why) {
    const char* drivers = SDL_getenv("SDL_VIDEODRIVER");
    const char* display = SDL_getenv("DISPLAY");
    std::string detail = why;
    if (display && (!drivers || SDL_strcasestr(drivers, "x11")))
        detail += std::string(": cannot open the X display at DISPLAY=") + display;
    ReportPlatformProblem("no display, the game cannot start", detail.c_str());
}

// The desktop, the window, its renderer and the back buffer; false, said in one line on stderr,
// when the game cannot be shown.
static bool StartDesktop() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // SDL's software renderer shows its frame through the desktop's shared memory rather than
    // through an OpenGL texture, which without a GPU costs the processor far more.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    LeaveOutWaylandWithoutItsDesktop();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        ReportNoDisplay(SDL_GetError());
        return false;
    }
    // Without a desktop SDL falls back to drawing off screen, where nobody could see or close the
    // game; that counts as no display unless asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
        ReportNoDisplay("no desktop to open the window on");
        SDL_Quit();
        return false;
    }
    if (!OpenGameWindow()) {
        SDL_Quit();
        return false;
    }
    if (!OpenBackBuffer()) {
        ReportPlatformProblem("no back buffer, the game cannot start", SDL_GetError());
        CloseGameWindow();
        SDL_Quit();
        return false;
    }
    return true;
}

// The game goes on through its start-up and ends at its first present when the start failed, as
// it would with any kit; the failure is kept for the process's exit status.
static bool StartFailed = false;

bool SystemStartFailed() { return StartFailed; }

int32_t SystemInit() {
    if (Platform.initialised) return 0;
    if (Platform.headless) {
        // Nothing of the desktop is touched: the back buffer is all there is, and sound and
        // music calls are only recorded.
        if (SDL_Init(SDL_INIT_EVENTS) != 0) return -1;
        if (!OpenBackBuffer()) return -1;
    } else {
        StartFailed = !StartDesktop();
        if (StartFailed) return -1;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0)
            ReportPlatformProblem("no joypads, keyboard only", SDL_GetError());
        OpenAudio();
    }
    IMG_Init(IMG_INIT_PNG);
    Platform.closed = false;
    TextStart();
    InputStart();
    Platform.initialised = true;
    return 0;
}

int32_t SystemProcessMessages() {
    if (!Platform.initialised) return 0;
    if (Platform.headless) return HeadlessCloseRequested ? -1 : 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) Platform.closed = true;
        InputHandleEvent(event);
    }
    return Platform.closed ? -1 : 0;
}

int32_t SystemEnd() {
    if (!Platform.initialised) return 0;
    MusicDropAll();
    SoundDropAll();
    GraphicsDropAll();
    TextDropCache();
    InputStop();
    if (Platform.headless) {
        // Fonts stay open for the next start: tests start and stop the game many times.
        CloseBackBuffer();
        Platform.initialised = false;
        return 0;
    }
    TextStop();
    if (Platform.audioOpen) {
        Mix_CloseAudio();
        Mix_Quit();
        Platform.audioOpen = false;
    }
    CloseBackBuffer();
    CloseGameWindow();
    IMG_Quit();
    SDL_Quit();
    Platform.initialised = false;
    return 0;
}
