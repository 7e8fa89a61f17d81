// The contents of the dictionary's entries: the number and name line, the picture, the
// description and the statistics of enemies and bosses.
#pragma once
#include <cstdint>

#include "engine/enemies.h"

// The pictures of the entries: the dictionary loads its own copies and drops them on leaving.
void LoadDictionaryEntryPictures();
void ReleaseDictionaryEntryPictures();

// The three draws of the selected entry (DictionaryState.entry); each draws nothing for an
// entry outside 0 to 71.
void DrawDictionaryName();
void DrawDictionaryPicture();
void DrawDictionaryText();

// The statistics of an entry: up to two blocks, each a label and what the unit is worth.
constexpr int32_t DictionaryStatBlocksMax = 2;
struct DictionaryStatBlock {
    const char* label;  // UTF-8; nullptr for an entry of one block
    UnitWorth worth;
};
// The number of blocks (0 for a character, a ship or an entry without statistics).
int32_t DictionaryStatBlocks(int32_t entry, DictionaryStatBlock blocks[DictionaryStatBlocksMax]);
