// Name entry for the SUB GAME ranking: up to three characters picked on a 12 x 4 grid while the
// screen shows where the new row will stand; leaving it puts the row into the ranking.
#pragma once
#include <cstdint>

#include "screens/ranking_rows.h"

enum NameEntryStateId : int32_t {
    NameEntryWipeIn = 0,
    NameEntryEntering = 1,
    NameEntryWipeOut = 2,
    NameEntryDone = 3,
};

constexpr int32_t NameEntryEndRow = 4;
constexpr int32_t NameEntryColumns = 12;
constexpr int32_t NameEntryMaxLength = 3;

struct NameEntryRecord {
    int32_t state;
    int32_t row;     // 0 to 4; 4 is the end row
    int32_t column;  // 0 to 11
    int8_t length;   // characters typed, 0 to 3
    // The name, NUL-terminated; while fewer than three are typed, the cursor mark "_" follows them.
    char name[5];
    int32_t score;
    int32_t stageLabel;  // index into RankingStageLabels
    int32_t ship;
    int32_t place;  // 0-based row at which the new row is shown
    int32_t blink;  // 0 to 59
};
extern NameEntryRecord NameEntryState;

// The grid's characters, row by row.
extern const char NameEntryAlphabet[49];

extern int32_t NameEntryTiles[RankingTileCount];
extern int32_t NameEntryStockIcons[RankingStockIconCount];

// The label a run ending in `stage` records: " 1" to " 3", "2-1" to "2-3", or "ALL" and "all"
// for a run that reached the ending of its loop.
int32_t NameEntryStageLabel(int32_t stage, uint8_t subGameCleared);
// The rows of the ranking with a score strictly above `score`.
int32_t RankingPlaceOf(int32_t score);

void NameEntrySetup();
// 1 when the screen is finished (after its wipe-out), else 0.
int32_t NameEntryFrame();
// Puts the entered row into the ranking below every row of its score or more; the lowest row
// leaves the table. A score that beats no row changes nothing.
void InsertRankingRow();
// Inserts the row, writes save.dat and deletes the pictures.
void NameEntryTeardown();
