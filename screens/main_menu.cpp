#include "screens/main_menu.h"

#include <string>

#include "core/buttons.h"
#include "core/pictures.h"
#include "core/shared_state.h"
#include "core/sound_table.h"
#include "core/wipes.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "screens/glyph_text.h"

int32_t MainMenuState = 0;
int32_t MainMenuCursor = 0;
int32_t MainMenuScroll = 0;
int32_t MainMenuTitleTimer = 0;

int32_t MenuIcons[15];
int32_t MenuTiles[6];
int32_t ShipTypePictures[6];

namespace {

// The line under the menu telling what the item under the cursor leads to, by item.
constexpr const char* MainMenuHelpUtf8[MainMenuItemCount] = {
    "全24ステージのミッション選択形式モードです",
    "全3ステージを残機とボム数を引き継いで通すモードです",
    "SUB GAMEでのスコアランキングです",
    "ゲーム中に登場した人物、敵のデータを見ることができます",
    "キーやゲームの設定を変更できます",
    "ゲームを終了します",
};
std::string MainMenuHelp[MainMenuItemCount];

constexpr int32_t ScrollPeriod = 32;
constexpr int32_t TitlePeriod = 438;

struct FrameSpan {
    int32_t first, last;
};
// The title and the ships flicker in three short bursts of every title cycle.
constexpr FrameSpan TitleFlickers[] = {{240, 245}, {420, 425}, {432, 437}};

bool TitleFlickering(int32_t timer) {
    for (const FrameSpan& span : TitleFlickers) {
        if (timer >= span.first && timer <= span.last) return true;
    }
    return false;
}

void DrawPicture(int32_t handle, int32_t x, int32_t y, double scale = 2.0) {
    GraphicsDrawScaledRotated(x, y, scale, 0.0, handle, 1, 0);
}

void DeletePicture(int32_t& handle) {
    GraphicsDeleteHandle(handle, 0);
    handle = -1;
}

void ReadMenuInput() {
    if (ButtonPressed(ButtonDecide)) {
        PlaySoundEntry(SoundDecide);
        MainMenuState = 2 * MainMenuCursor + 2;
    } else if (ButtonRepeat(ButtonDown)) {
        MainMenuCursor = (MainMenuCursor + 1) % MainMenuItemCount;
        PlaySoundEntry(SoundCursor);
    } else if (ButtonRepeat(ButtonUp)) {
        MainMenuCursor = (MainMenuCursor + MainMenuItemCount - 1) % MainMenuItemCount;
        PlaySoundEntry(SoundCursor);
    }
}

void DrawMainMenu() {
    const int32_t s = MainMenuScroll;
    // The dark ground drifts down 2 pixels every second frame, the pattern 2 pixels every frame.
    for (int32_t r = 0; r <= 224; r += 16) {
        for (int32_t x = 16; x <= 624; x += 32) DrawPicture(MenuTiles[0], x, 2 * (r + s / 2) - 16);
    }
    for (int32_t x = 48; x <= 624; x += 64) {
        for (int32_t r = 0; r <= 224; r += 32) {
            DrawPicture(MenuTiles[2], x, 2 * (r + s) - 48);
            DrawPicture(MenuTiles[3], x - 32, 2 * (r + s) - 16);
            DrawPicture(MenuTiles[4], x, 2 * (r + s) - 16);
        }
    }

    const bool flicker = TitleFlickering(MainMenuTitleTimer);
    const int32_t title = flicker ? 9 : 6;
    DrawPicture(MenuIcons[title], 272, 48);
    DrawPicture(MenuIcons[title + 1], 416, 48);
    DrawPicture(MenuIcons[title + 2], 560, 48);
    DrawPicture(MenuIcons[flicker ? 14 : 13], 536, 128, 4.0);
    DrawPicture(ShipTypePictures[flicker ? 2 : 1], 320, 320);
    DrawPicture(ShipTypePictures[flicker ? 5 : 4], 496, 288);

    for (int32_t x = 16; x <= 624; x += 32) DrawPicture(MenuTiles[5], x, 464);

    // The items stand half faded; the one under the cursor at full strength.
    for (int32_t i = 0; i < MainMenuItemCount; ++i) {
        if (i == MainMenuCursor) {
            GraphicsSetBlendMode(0, 0);
        } else {
            GraphicsSetBlendMode(1, 128);
        }
        DrawPicture(MenuIcons[i], 128, 64 + 64 * i);
    }
    GraphicsSetBlendMode(0, 0);

    DrawGlyphText("VER2.1.0", 256, 208);
    TextDraw(8, 452, MainMenuHelp[MainMenuCursor].c_str(), GraphicsMakeColor(255, 255, 255), 0);

    if (MainMenuState == 0) DrawWipeIn();
}

}  // namespace

void MainMenuSetup() {
    LoadPictureTiles(PictureMenuicon, MenuIcons);
    LoadPictureTiles(PictureMenutile, MenuTiles);
    LoadPictureTiles(PictureMenutype, ShipTypePictures);
    LoadGlyphFont();
    if (MainMenuHelp[0].empty()) {
        for (int32_t i = 0; i < MainMenuItemCount; ++i) MainMenuHelp[i] = Cp932FromUtf8(MainMenuHelpUtf8[i]);
    }
    MainMenuState = 0;
    MainMenuScroll = 0;
    MainMenuTitleTimer = 0;
    // Every SUB GAME starts from A-TYPE without the special ship.
    ChosenShip = 0;
    SpecialShip = 0;
}

int32_t MainMenuFrame() {
    // The input is read in the very frame in which the wipe-in ends.
    if (MainMenuState == 0 && StepWipeIn()) MainMenuState = 1;
    if (MainMenuState == 1) ReadMenuInput();
    MainMenuScroll = (MainMenuScroll + 1) % ScrollPeriod;
    MainMenuTitleTimer = (MainMenuTitleTimer + 1) % TitlePeriod;

    DrawMainMenu();

    // The wipe-out goes over everything, and on its last frame the menu's result is given.
    if (MainMenuState >= 2 && MainMenuState % 2 == 0 && StepWipeOut()) ++MainMenuState;
    if (MainMenuState > 1 && MainMenuState % 2 == 1) return MainMenuState / 2;
    return 0;
}

void MainMenuTeardown() {
    for (int32_t& handle : MenuIcons) DeletePicture(handle);
    for (int32_t& handle : MenuTiles) DeletePicture(handle);
    for (int32_t& handle : ShipTypePictures) DeletePicture(handle);
}
