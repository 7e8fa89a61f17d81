// Headless mode, for tests and tools only: no window and no audio device, drawing into a
// 640 x 480 software surface, a virtual clock, injected keys and pad, recorded calls.
// The game itself never calls these.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Call before SystemInit. No window and no audio device are opened; fonts still render.
void HeadlessEnable(bool enabled);
bool HeadlessActive();

// The window title as UTF-8, and the window mode ChangeWindowMode chose (true windowed).
std::string HeadlessWindowTitle();
bool HeadlessWindowedChosen();

// The drawn frame (the back buffer as it is now).
bool HeadlessSaveScreenshot(const char* pngPath);
// 0xAARRGGBB of a back-buffer pixel; 0 outside the screen.
uint32_t HeadlessReadPixel(int32_t x, int32_t y);

// Virtual clock: TimeWaitMs advances it at once, it never runs by itself.
void HeadlessSetTimeMs(int32_t ms);
void HeadlessAdvanceTimeMs(int32_t ms);

// Injected input, held until changed.
void HeadlessSetKey(int32_t scanCode, bool down);
void HeadlessReleaseAllKeys();
void HeadlessSetPad(bool connected, uint32_t bits, int32_t analogX, int32_t analogY, int32_t pov0);
// While skipped, pictures, text and screen clears draw nothing and are not recorded; the back
// buffer keeps the last frame drawn. A tool that runs many frames draws only the ones it saves.
void HeadlessSkipDrawing(bool skip);
// From now on SystemProcessMessages reports the window closed, until HeadlessReset.
void HeadlessRequestClose();

// Recorded calls, oldest first, until cleared. Picture and text draws are those of the frame
// being drawn: ScreenClear starts them afresh, as it clears the back buffer.
struct HeadlessDrawCall {
    int32_t handle;
    int32_t x, y;
    double scale, angle;
    int32_t blendMode, blendValue;
    int32_t red, green, blue;
    std::string file;  // the picture the handle came from, empty for an invalid or deleted handle
    int32_t tile;      // its tile number, -1 for a whole picture
};
struct HeadlessTextCall {
    int32_t x, y;
    std::string cp932;
    uint32_t colour;
};
struct HeadlessSoundCall {
    int32_t handle;
    int32_t voice;     // -1 (and no file) for an invalid handle
    std::string file;
};
struct HeadlessMusicCall {
    std::string op;  // "open", "add", "play", "stop", "close"
    int32_t a, b;    // add: id, 0; play: id, fade-in ms; stop: fade-out ms, 0
    std::string file;
};
struct HeadlessImageLoad {
    std::string file;
    int32_t count, columns, rows, tileW, tileH;  // count 0 for a whole picture
    bool loaded;
    int32_t width, height;  // of the file, 0 when it did not load
};
const std::vector<HeadlessDrawCall>& HeadlessDrawCalls();
const std::vector<HeadlessTextCall>& HeadlessTextCalls();
const std::vector<HeadlessSoundCall>& HeadlessSoundCalls();
const std::vector<HeadlessMusicCall>& HeadlessMusicCalls();
const std::vector<HeadlessImageLoad>& HeadlessImageLoads();
void HeadlessClearRecords();
// Drops every handle, the records and injected input: a fresh platform for the next test.
void HeadlessReset();
