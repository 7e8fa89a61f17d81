// The names and descriptions of the dictionary's entries, in the voice of the simulator's
// records, as UTF-8.
#pragma once
#include <cstdint>

constexpr int32_t DictionaryLinesMax = 5;
// A description line may reach from x 32 to the right-hand frame of the text panel.
constexpr int32_t DictionaryLineLeft = 32;
constexpr int32_t DictionaryLineRight = 600;

struct DictionaryTextRow {
    const char* name;                       // nullptr: no name
    const char* lines[DictionaryLinesMax];  // nullptr after the last line
};

// Entries 0 to 16 (characters and ships), 17 to 55 (enemies), 56 to 65 (bosses).
constexpr int32_t DictionaryPeopleCount = 17;
constexpr int32_t DictionaryEnemyCount = 39;
constexpr int32_t DictionaryBossCount = 10;
extern const DictionaryTextRow DictionaryPeopleTexts[DictionaryPeopleCount];
extern const DictionaryTextRow DictionaryEnemyTexts[DictionaryEnemyCount];
extern const DictionaryTextRow DictionaryBossTexts[DictionaryBossCount];

// The row of an entry; the empty cells 66 to 71 (and anything outside 0 to 71) have an empty one.
const DictionaryTextRow& DictionaryTextOf(int32_t entry);
