// Headless mode: the back buffer as a surface, a virtual clock, injected input, recorded calls.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/headless.h"
#include "platform/sdl_internal.h"

// The virtual clock in milliseconds; the two setters keep it between 0 and 0x7fffffff.
int32_t HeadlessTimeMs = 0;
// Indexed by DirectInput scan code, 1 for held; ReadKeys copies all 256 bytes as they are while
// headless.
uint8_t HeadlessKeys[256];
// ReadPad offers this state as pad 1 only, and only while it says it is connected.
HeadlessPadState HeadlessPad;
bool HeadlessCloseRequested = false;

std::vector<HeadlessDrawCall> HeadlessDrawLog;
std::vector<HeadlessTextCall> HeadlessTextLog;
std::vector<HeadlessSoundCall> HeadlessSoundLog;
std::vector<HeadlessMusicCall> HeadlessMusicLog;
std::vector<HeadlessImageLoad> HeadlessImageLog;

// The choice holds only before the platform is initialised; later calls change nothing.
void HeadlessEnable(bool enabled) {
    if (Platform.initialised) return;
    Platform.headless = enabled;
}

bool HeadlessActive() { return Platform.headless; }

// Flushing first lets draws still queued in the renderer reach the back buffer before it is
// written out.
bool HeadlessSaveScreenshot(const char* pngPath) {
    if (!Platform.headless || !Platform.backBuffer || !pngPath) return false;
    if (Platform.renderer) SDL_RenderFlush(Platform.renderer);
    return IMG_SavePNG(Platform.backBuffer, pngPath) == 0;
}

uint32_t HeadlessReadPixel(int32_t x, int32_t y) {
    SDL_Surface* surface = Platform.backBuffer;
    if (!Platform.headless || !surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
    if (Platform.renderer) SDL_RenderFlush(Platform.renderer);
    uint32_t pixel;
    // Each pixel takes four bytes, so (x, y) starts y pitches plus 4x bytes into the surface.
    std::memcpy(&pixel, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    // The back buffer is opaque: what shows on a screen has no transparency.
    return pixel | 0xff000000u;
}

// The mask keeps the clock non-negative: -1 becomes 0x7fffffff.
void HeadlessSetTimeMs(int32_t ms) { HeadlessTimeMs = ms & 0x7fffffff; }

void HeadlessAdvanceTimeMs(int32_t ms) {
    // The sum is taken unsigned so that it wraps without overflow; 0x7fffffff plus 1 comes back to
    // 0.
    HeadlessTimeMs = int32_t((uint32_t(HeadlessTimeMs) + uint32_t(ms)) & 0x7fffffffu);
}

void HeadlessSetKey(int32_t scanCode, bool down) {
    if (scanCode < 0 || scanCode > 255) return;
    HeadlessKeys[scanCode] = down ? 1 : 0;
}

void HeadlessReleaseAllKeys() { std::memset(HeadlessKeys, 0, sizeof HeadlessKeys); }

void HeadlessSetPad(bool connected, uint32_t bits, int32_t analogX, int32_t analogY, int32_t pov0) {
    HeadlessPad = HeadlessPadState{connected, bits, analogX, analogY, pov0};
}

// Skipping is refused outside headless mode, and any call there turns it off.
void HeadlessSkipDrawing(bool skip) { Platform.skipDrawing = Platform.headless && skip; }

void HeadlessRequestClose() { HeadlessCloseRequested = true; }

const std::vector<HeadlessDrawCall>& HeadlessDrawCalls() { return HeadlessDrawLog; }
const std::vector<HeadlessTextCall>& HeadlessTextCalls() { return HeadlessTextLog; }
const std::vector<HeadlessSoundCall>& HeadlessSoundCalls() { return HeadlessSoundLog; }
const std::vector<HeadlessMusicCall>& HeadlessMusicCalls() { return HeadlessMusicLog; }
const std::vector<HeadlessImageLoad>& HeadlessImageLoads() { return HeadlessImageLog; }

void HeadlessClearRecords() {
    HeadlessDrawLog.clear();
    HeadlessTextLog.clear();
    HeadlessSoundLog.clear();
    HeadlessMusicLog.clear();
    HeadlessImageLog.clear();
}

// GraphicsDropAll empties picture slots but keeps them, so handles issued after a reset follow on
// from the earlier ones.
void HeadlessReset() {
    MusicDropAll();
    SoundDropAll();
    GraphicsDropAll();
    TextDropCache();
    TextResetSettings();
    CurrentDraw = DrawState{};
    RandomReset();
    HeadlessTimeMs = 0;
    HeadlessReleaseAllKeys();
    HeadlessPad = HeadlessPadState{};
    HeadlessCloseRequested = false;
    Platform.skipDrawing = false;
    HeadlessClearRecords();
    Platform.presentedFrames = 0;
    // The back buffer is cleared to opaque black so no earlier frame shows through.
    if (Platform.renderer) {
        SDL_SetRenderDrawColor(Platform.renderer, 0, 0, 0, 255);
        SDL_RenderClear(Platform.renderer);
    }
}
