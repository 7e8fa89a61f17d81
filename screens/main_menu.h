// The main menu.
#pragma once
#include <cstdint>

constexpr int32_t MainMenuItemCount = 6;

// 0 wipe-in; 1 choosing; 2 + 2 x item the wipe-out towards that item; 3 + 2 x item it has ended.
extern int32_t MainMenuState;
// The item under the cursor, 0 to 5; kept for the whole run.
extern int32_t MainMenuCursor;
extern int32_t MainMenuScroll;
extern int32_t MainMenuTitleTimer;

extern int32_t MenuIcons[15];
extern int32_t MenuTiles[6];
extern int32_t ShipTypePictures[6];

void MainMenuSetup();
// 0 to stay, or the chosen item + 1 (1 to 6) on the frame in which the wipe-out ends.
int32_t MainMenuFrame();
// Deletes the menu's pictures; the glyph font stays.
void MainMenuTeardown();
