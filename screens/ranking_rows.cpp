/*
 * Holds the drawing pieces both ranking screens share. It provides label lookups that fall back on
 * input outside their tables, a name clipped to three characters, the tiled ground, border lines
 * with a travelling gap, and one ranking row, either given or read from SaveData. Callers pass
 * their own tile and icon handle arrays, and nothing here keeps state beyond the two label tables.
 */
#include "screens/ranking_rows.h"

#include <initializer_list>

#include "core/save_record.h"
#include "engine/hud.h"
#include "screens/glyph_text.h"
#include "screens/screen_pictures.h"

// Indexed by a row's stage value; each entry holds up to three characters and its terminator.
const char RankingStageLabels[RankingStageLabelCount][4] = {" 1", " 2", " 3", "ALL", "2-1", "2-2", "2-3", " EX", "all"};

namespace {

enum RankingTile : int32_t {
    TileOuterColumn = 1,
    TileRow = 2,
    TileInnerColumn = 3,
};
// The 20 by 15 cells of 32 pixels cover 640 by 480.
constexpr int32_t ScreenCellsAcross = 20;
constexpr int32_t ScreenCellsDown = 15;
constexpr int32_t ShipIconA = 1;
constexpr int32_t ShipTypes = 2;

// Cell 0 is centred at 16 and cell 19 at 624.
int32_t CellCentre(int32_t cell) { return 16 + 32 * cell; }

}  // namespace

const char* RankingPlaceLabel(int32_t place) {
    static constexpr const char* Labels[RankingPlaceCount + 1] = {"",    " 1.", " 2.", " 3.", " 4.", " 5.",
                                                                  " 6.", " 7.", " 8.", " 9.", "10."};
    // Place 0, a negative place and anything above 10 all read entry 0, the empty label.
    return Labels[place >= 1 && place <= RankingPlaceCount ? place : 0];
}

const char* RankingStageLabel(int32_t stage) {
    // A stage outside 0 to 8 falls back to entry 0.
    return RankingStageLabels[stage >= 0 && stage < RankingStageLabelCount ? stage : 0];
}

void CopyRankingName(char (&row)[4], const char* name) {
    int32_t i = 0;
    // Copies up to three bytes, stopping at the first zero, then pads with zeros so the row is
    // always terminated. For example, "AB" becomes A, B, 0, 0 and "ABCDE" becomes A, B, C, 0.
    for (; i < 3 && name[i] != '\0'; ++i) row[i] = name[i];
    for (; i < 4; ++i) row[i] = '\0';
}

void DrawRankingGround(const int32_t* tiles) {
    for (int32_t row = 0; row < ScreenCellsDown; ++row) {
        for (int32_t column = 0; column < ScreenCellsAcross; ++column) {
            DrawScreenPicture(tiles[RankingTileGround], CellCentre(column), CellCentre(row));
        }
    }
}

void DrawRankingBorders(const int32_t* tiles, int32_t blink, const int32_t* rowYs, int32_t rowCount) {
    // With blink 3, the inner columns skip cell 11 and the rows and outer columns skip cell 3. A
    // blink above 19 leaves the rows whole, and one above 14 leaves every column whole.
    for (int32_t x : {208, 368, 448}) {
        for (int32_t cell = 0; cell < ScreenCellsDown; ++cell) {
            // Counted 14 at the top down to 0 at the bottom.
            if (ScreenCellsDown - 1 - cell != blink) DrawScreenPicture(tiles[TileInnerColumn], x, CellCentre(cell));
        }
    }
    for (int32_t i = 0; i < rowCount; ++i) {
        for (int32_t cell = 0; cell < ScreenCellsAcross; ++cell) {
            if (cell != blink) DrawScreenPicture(tiles[TileRow], CellCentre(cell), rowYs[i]);
        }
    }
    for (int32_t x : {80, 512}) {
        for (int32_t cell = 0; cell < ScreenCellsDown; ++cell) {
            if (cell != blink) DrawScreenPicture(tiles[TileOuterColumn], x, CellCentre(cell));
        }
    }
}

void DrawRankingRow(int32_t y, const char* name, int32_t stage, int32_t ship, int32_t score, const int32_t* icons) {
    // A name from the file is at most three characters, whatever its bytes hold.
    char shown[4];
    CopyRankingName(shown, name);
    DrawGlyphText(shown, 76, y);
    DrawGlyphText(RankingStageLabel(stage), 196, y);
    // Ship 0 takes icon 1 and ship 1 icon 2, and any other value draws no icon. The y is doubled
    // because row positions are half-scale.
    if (ship >= 0 && ship < ShipTypes) DrawScreenPicture(icons[ShipIconA + ship], 480, 2 * y);
    DrawNumber(172, y, score);
}

void DrawSavedRankingRow(int32_t y, int32_t row, const int32_t* icons) {
    // Row indexes each ranking array of SaveData directly.
    DrawRankingRow(y, SaveData.rankingName[row], SaveData.rankingStage[row], SaveData.rankingShip[row],
                   SaveData.rankingScore[row], icons);
}
