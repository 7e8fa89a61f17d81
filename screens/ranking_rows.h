// What the name entry and the ranking view share: the stage labels, the look of a ranking row
// and the tiled ground with its border lines.
#pragma once
#include <cstdint>

constexpr int32_t RankingStageLabelCount = 9;
// " 1", " 2", " 3", "ALL", "2-1", "2-2", "2-3", " EX", "all".
extern const char RankingStageLabels[RankingStageLabelCount][4];
// The label of a stage byte; one outside the table reads " 1".
const char* RankingStageLabel(int32_t stage);

// Tiles of "picture/rankingtile.png" and "picture/stock.png" both screens draw.
constexpr int32_t RankingTileCount = 6;
constexpr int32_t RankingTileGround = 0;
constexpr int32_t RankingStockIconCount = 3;

constexpr int32_t RankingPlaceCount = 10;
// " 1." to " 9." and "10." for places 1 to 10; anything else reads "".
const char* RankingPlaceLabel(int32_t place);

// A ranking name as a row keeps it: at most three characters of `name`, zeros after them.
void CopyRankingName(char (&row)[4], const char* name);

// The ground tile on every 32-pixel cell of the screen.
void DrawRankingGround(const int32_t* tiles);
// The border lines with a gap that travels along them as `blink` counts up: columns at x 208,
// 368 and 448 (gap climbing), rows at the given screen y (gap running right), columns at x 80
// and 512 (gap falling).
void DrawRankingBorders(const int32_t* tiles, int32_t blink, const int32_t* rowYs, int32_t rowCount);
// A row at half-scale y: the name (at most three characters) at x 76, the stage label at x 196,
// the ship's icon at screen (480, 2y) and the score right-aligned on x 172.
void DrawRankingRow(int32_t y, const char* name, int32_t stage, int32_t ship, int32_t score, const int32_t* icons);
// Row `row` (0 to 9) of the saved ranking, drawn as DrawRankingRow draws a row.
void DrawSavedRankingRow(int32_t y, int32_t row, const int32_t* icons);
