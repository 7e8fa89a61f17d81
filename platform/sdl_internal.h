// What the platform's own files share over SDL. Game code never includes this.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/sdl_blit.h"

struct PlatformCore {
    bool headless = false;
    bool initialised = false;
    bool audioOpen = false;  // SDL_mixer holds an audio device
    bool fontsReady = false; // SDL_ttf started
    bool windowed = true;    // the choice ChangeWindowMode recorded
    bool closed = false;     // the window was closed
    bool skipDrawing = false;  // headless only: draws do nothing (HeadlessSkipDrawing)
    // Every frame, in a window or headless, is drawn into the 640 x 480 back buffer by the game's
    // own blit and SDL's software renderer, so a window shows exactly what a screenshot holds.
    SDL_Surface* backBuffer = nullptr;
    SDL_Renderer* renderer = nullptr;  // SDL's software renderer drawing into the back buffer
    // A real window only shows the finished back buffer: one upload and one scaled copy a frame.
    SDL_Window* window = nullptr;
    SDL_Renderer* windowRenderer = nullptr;
    SDL_Texture* windowFrame = nullptr;  // the back buffer's copy on the window's renderer
    SDL_Texture* sharpFrame = nullptr;   // that copy blown up for smooth fractional scaling
    int64_t presentedFrames = 0;
};
extern PlatformCore Platform;

// Mixing of later draws, pictures and text alike.
struct DrawState {
    int32_t blendMode = 0;
    int32_t blendValue = 255;
    int32_t red = 255, green = 255, blue = 255;
};
extern DrawState CurrentDraw;
// Sets the texture's blend mode, alpha and colour from CurrentDraw.
void ApplyDrawState(SDL_Texture* texture, bool transparent);

// The back buffer and the software renderer that draws into it (sdl_screen.cpp).
bool OpenBackBuffer();
void CloseBackBuffer();

// Window and its renderer (sdl_window.cpp).
bool OpenGameWindow();
void CloseGameWindow();

// Per-area start, stop and event hooks, called by SystemInit, SystemEnd, HeadlessReset and the pump.
void GraphicsDropAll();
void TextStart();
void TextDropCache();
void TextResetSettings();
void TextStop();
void TextEndFrame();
// With the sound device open: the mixed output, effects and song together, passes the limiter on
// its way to the device from the first sound to the last (see mix_limiter.h).
void SoundStartMix();
void SoundDropAll();
void MusicDropAll();
// For the tests: the song thread stays off its work for `ms` once, as a busy machine can keep it;
// and every block it renders costs it `nsPerBlock` more processor time, as a slow one would.
void MusicHoldSongThread(int32_t ms);
void MusicBurdenSongThread(int64_t nsPerBlock);
// For the tests: the song playing drives the synthesizer out of bounds at its next block, leaving it
// some three times as loud for whatever it plays next, as a hostile song could.
void MusicSpoilSongThread();
// For the tests: how far ahead of the mixer the song thread has rendered, in milliseconds; and
// whether it has begun the hold last asked for.
int32_t MusicSongAheadMs();
bool MusicSongThreadHolding();
void InputStart();
void InputStop();
void InputHandleEvent(const SDL_Event& event);
void InputResetHeadless();
void ClockResetHeadless();
void RandomReset();

// Headless virtual clock, keys and pad (sdl_headless.cpp).
extern int32_t HeadlessTimeMs;
extern uint8_t HeadlessKeys[256];
struct HeadlessPadState {
    bool connected = false;
    uint32_t bits = 0;
    int32_t analogX = 0, analogY = 0;
    int32_t pov0 = -1;
};
extern HeadlessPadState HeadlessPad;
extern bool HeadlessCloseRequested;

// Records kept in headless mode.
extern std::vector<HeadlessDrawCall> HeadlessDrawLog;
extern std::vector<HeadlessTextCall> HeadlessTextLog;
extern std::vector<HeadlessSoundCall> HeadlessSoundLog;
extern std::vector<HeadlessMusicCall> HeadlessMusicLog;
extern std::vector<HeadlessImageLoad> HeadlessImageLog;

// One line on stderr for a part of the platform that could not start: what it means for the
// player, then the cause.
void ReportPlatformProblem(const char* what, const char* detail);
// One line on stderr naming a picture, sound or song that failed to load, the first time only:
// the game goes on without it, and the player should know why something is missing. A song can
// fail in several ways as it plays (the synthesizer's complaints, running out of bounds, falling
// behind): each `kind` of trouble is named once for each file, so that the music never stops
// without a word of why.
void ReportFileProblem(const std::string& file, const char* why, const char* kind = "");

struct SongScore;
// Whether the song player can play a Standard MIDI File as a looping song at the pace of its sound:
// a file a strict reader reads (no SMPTE time, every chunk within the file, every track ending),
// with notes, tempos it can count, a pass long enough, never too many events at once and no
// SoundFont NRPN (sdl_midi_check.cpp). With `score`, it holds the song's events to play.
bool MidiSongRead(const uint8_t* bytes, size_t size, SongScore* score);
bool MidiSongPlayable(const uint8_t* bytes, size_t size);
// Reads `path`, a regular file only, and checks it; with `score`, it holds the song as checked.
bool MidiSongFilePlayable(const char* path, SongScore* score = nullptr);

// The stretches of every row; empty for a picture wider than a stretch's end can say.
PixelRuns FindPixelRuns(const SDL_Surface* argb);

// Whether the back buffer's blit takes its AVX2 rows: true where the processor has them. Tests
// turn it off to check the SSE2 rows too.
extern bool BlitWithAvx2;

// A picture's pixels in the back buffer's format, with their stretches, for the back buffer's blit.
struct BlitPicture {
    std::shared_ptr<SDL_Surface> pixels;
    PixelRuns runs;
};
// Null when there are no pixels.
std::shared_ptr<const BlitPicture> MakeBlitPicture(std::shared_ptr<SDL_Surface> argb);

// Copies the rectangle `from` of a picture to `target` (`scale` times its size, 1 or 2) in the
// back buffer with SDL's blend arithmetic, after whatever SDL still has queued
// (sdl_blit.cpp). False when the draw is not one it takes, for SDL to draw instead.
bool BlitToBackBuffer(const BlitPicture& picture, const SDL_Rect& from, const SDL_Rect& target, int32_t scale,
                      SDL_BlendMode mode, uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue);
