// The dictionary of characters and enemies: a grid of 72 cells on three pages, each unlocked
// cell opening into its entry.
#pragma once
#include <cstdint>

enum DictionaryStateId : int32_t {
    DictionaryWipeIn = 0,
    DictionaryGrid = 1,
    DictionaryOpening = 2,   // 2 to 7
    DictionaryEntryView = 8,
    DictionaryClosing = 9,   // 9 to 14
    DictionaryWipeOut = 15,
};

constexpr int32_t DictionaryColumns = 6;
constexpr int32_t DictionaryRows = 4;
constexpr int32_t DictionaryPages = 3;
// The row below the grid that leads back to the menu.
constexpr int32_t ReturnMenuRow = DictionaryRows;
// The selected entry while the RETURN MENU row is selected: no entry at all.
constexpr int32_t NoDictionaryEntry = -1;

struct DictionaryStateRecord {
    int32_t state;
    int32_t row;     // 0..3 the grid, 4 RETURN MENU
    int32_t column;  // 0..5
    int32_t page;    // 0..2
    int32_t blink;   // 0..59
    int32_t entry;   // column + 6 x row + 24 x page, NoDictionaryEntry on the RETURN MENU row
};
extern DictionaryStateRecord DictionaryState;

// The pictures of the screen and of its entries.
constexpr int32_t DictionaryTileCount = 16;
constexpr int32_t DictionaryThumbnailCount = 80;
extern int32_t DictionaryTiles[DictionaryTileCount];
extern int32_t DictionaryThumbnails[DictionaryThumbnailCount];

// An entry of the grid (0 to 71) whose flag in the save record is set. Anything else, the
// RETURN MENU row included, is not.
bool DictionaryEntryUnlocked(int32_t entry);

void DictionarySetup();
// 1 once the wipe-out has ended, else 0.
int32_t DictionaryFrame();
void DictionaryTeardown();
