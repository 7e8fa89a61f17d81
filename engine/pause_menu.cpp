/*
 * Keeps one shared PauseMenu record for the pause, continue and MESSAGE WAIT menus. The open
 * functions set it, UpdatePauseMenu moves it on from button presses each frame, and DrawPauseMenu
 * reads it to draw. InitPauseMenu must run before the first update or draw, since it loads the
 * tile handles the drawing uses; ReleasePauseMenuPictures frees them. The caller goes by the
 * update's 0, 1 or 2 to keep the field frozen or leave the stage.
 */
#include "engine/pause_menu.h"

#include "core/buttons.h"
#include "core/pictures.h"
#include "core/sound_table.h"
#include "platform/graphics.h"

PauseMenuRecord PauseMenu = {};
int32_t Pause1Pictures[Pause1PictureCount];
int32_t Pause2Picture = -1;

namespace {

// Indexes into Pause1Pictures, in the order the PicturePause1 tiles are loaded.
enum Pause1Tile : int32_t {
    TileResume = 0,
    TileQuit = 1,
    TilePauseCaption = 2,
    TileContinue = 3,
    TileContinueCaption = 4,
    TileMessageWaitCaption = 5,
    TileMessageWaitHint = 6,
};

// The MESSAGE WAIT caption shows while blink is below 30, so it is on for half of each 60-frame
// cycle.
constexpr int32_t BlinkFrames = 60;
constexpr int32_t DimAlpha = 128;
constexpr int32_t FaintItemAlpha = 128;

void DrawAt(int32_t handle, int32_t x, int32_t y) { GraphicsDrawScaledRotated(x, y, 2.0, 0.0, handle, 1, 0); }

// The item under the cursor opaque, the other faint.
void DrawItems(int32_t firstTile) {
    // Only the first item changes with the kind; the second is always the quit tile.
    const int32_t tiles[2] = {firstTile, TileQuit};
    const int32_t ys[2] = {224, 256};
    for (int32_t i = 0; i < 2; ++i) {
        if (i == PauseMenu.cursor) {
            GraphicsSetBlendMode(0, 0);
        } else {
            GraphicsSetBlendMode(1, FaintItemAlpha);
        }
        DrawAt(Pause1Pictures[tiles[i]], 208, ys[i]);
    }
    // Back to opaque so later drawing is not left faint.
    GraphicsSetBlendMode(0, 0);
}

}  // namespace

void InitPauseMenu() {
    LoadPictureTiles(PicturePause1, Pause1Pictures);
    Pause2Picture = LoadPicture(PicturePause2);
    PauseMenu.cursor = 0;
    PauseMenu.state = PauseClosed;
    PauseMenu.kind = PauseKindPause;
}

void ReleasePauseMenuPictures() {
    for (int32_t handle : Pause1Pictures) GraphicsDeleteHandle(handle, 0);
    GraphicsDeleteHandle(Pause2Picture, 0);
}

void OpenPauseMenu(int32_t kind) {
    PauseMenu.cursor = 0;
    PauseMenu.state = PauseOpen;
    PauseMenu.kind = kind;
}

void OpenMessageWaitPause() {
    if (PauseMenu.state == PauseClosed) OpenPauseMenu(PauseKindMessageWait);
}

int32_t UpdatePauseMenu() {
    // Blink keeps counting while the menu is closed too.
    PauseMenu.blink = (PauseMenu.blink + 1) % BlinkFrames;
    // One branch per state at entry: the press that opens the menu cannot also close it.
    if (PauseMenu.state == PauseClosed) {
        if (ButtonPressed(ButtonPause)) {
            PauseMenu.state = PauseOpen;
            PauseMenu.cursor = 0;
            PlaySoundEntry(SoundChoose);
        }
    } else if (PauseMenu.state == PauseOpen) {
        // MESSAGE WAIT has no items to choose, so its cursor stays 0 and a pause press closes it.
        // Otherwise up or down flips the cursor: 0 becomes 1, 1 becomes 0.
        if (PauseMenu.kind != PauseKindMessageWait && (ButtonPressed(ButtonUp) || ButtonPressed(ButtonDown))) {
            PauseMenu.cursor = 1 - PauseMenu.cursor;
            PlaySoundEntry(SoundCursor);
        }
        if (ButtonPressed(ButtonPause)) {
            if (PauseMenu.cursor == 0) {
                PauseMenu.state = PauseClosed;
                PlaySoundEntry(SoundChoose);
            } else {
                PauseMenu.state = PauseQuitChosen;
                PlaySoundEntry(SoundDecide);
            }
        }
    }
    // Closing resets the kind, so the next pause opened by the pause button is the ordinary pause.
    // PauseQuitChosen has no branch above, so it stays and returns 2 until something reopens or
    // resets the menu.
    if (PauseMenu.state == PauseClosed) {
        PauseMenu.kind = PauseKindPause;
        return 0;
    }
    return PauseMenu.state == PauseOpen ? 1 : 2;
}

void DrawPauseMenu() {
    if (PauseMenu.state == PauseClosed) return;
    // Dim the 416-pixel field, leaving the HUD bright.
    GraphicsSetBlendMode(1, DimAlpha);
    // 13 columns and 15 rows of the dimming tile, 32 pixels apart.
    for (int32_t x = 16; x <= 400; x += 32) {
        for (int32_t y = 16; y <= 464; y += 32) DrawAt(Pause2Picture, x, y);
    }
    GraphicsSetBlendMode(0, 0);
    switch (PauseMenu.kind) {
        case PauseKindPause:
            DrawAt(Pause1Pictures[TilePauseCaption], 368, 464);
            DrawItems(TileResume);
            break;
        case PauseKindContinue:
            DrawAt(Pause1Pictures[TileContinueCaption], 208, 160);
            DrawItems(TileContinue);
            break;
        case PauseKindMessageWait:
            if (PauseMenu.blink < 30) DrawAt(Pause1Pictures[TileMessageWaitCaption], 208, 240);
            DrawAt(Pause1Pictures[TileMessageWaitHint], 328, 464);
            break;
        default:
            break;
    }
}
