// One small menu over the frozen field: the pause, the continue prompt and the MESSAGE WAIT pause.
#pragma once
#include <cstdint>

enum PauseMenuState : int32_t {
    PauseClosed = 0,
    PauseOpen = 1,
    PauseQuitChosen = 2,
};

enum PauseMenuKind : int32_t {
    PauseKindPause = 0,
    PauseKindContinue = 1,
    PauseKindMessageWait = 2,
};

struct PauseMenuRecord {
    int32_t state;   // a PauseMenuState
    int32_t kind;    // a PauseMenuKind
    int32_t cursor;  // 0 resume or continue, 1 quit or give up
    int32_t blink;   // 0..59
};
extern PauseMenuRecord PauseMenu;

// PicturePause1: 0 resume, 1 quit, 2 pause caption, 3 continue, 4 continue caption,
// 5 MESSAGE WAIT caption, 6 MESSAGE WAIT hint. PicturePause2: the dimming tile.
constexpr int32_t Pause1PictureCount = 7;
extern int32_t Pause1Pictures[Pause1PictureCount];
extern int32_t Pause2Picture;

// Loads the pictures and closes the menu.
void InitPauseMenu();
void ReleasePauseMenuPictures();

// Opens the menu as `kind` with the cursor on the first item.
void OpenPauseMenu(int32_t kind);
// The talk window's MESSAGE WAIT pause: opens only while the menu is closed, so it never
// replaces a continue prompt opened in the same update.
void OpenMessageWaitPause();

// Returns 0 closed, 1 open, 2 quit chosen.
int32_t UpdatePauseMenu();
// Draws nothing while the menu is closed.
void DrawPauseMenu();
