/*
 * Runs the SUB GAME name entry. NameEntrySetup takes the score, ship and stage from the shared
 * state, turns the stage into a ranking label and finds the place the score will take. Each
 * NameEntryFrame plays the wipe-in, reads one cursor action, draws the grid and the neighbouring
 * ranking rows, and returns 1 on the last frame of the wipe-out. The name is built in
 * NameEntryState with a cursor mark after the typed letters. NameEntryTeardown then writes the new
 * row into the ranking in SaveData and saves the record.
 */
#include "screens/name_entry.h"

#include <cstring>

#include "core/buttons.h"
#include "core/pictures.h"
#include "core/save_record.h"
#include "core/shared_state.h"
#include "core/songs.h"
#include "core/sound_table.h"
#include "core/wipes.h"
#include "engine/score.h"
#include "platform/graphics.h"
#include "screens/glyph_text.h"
#include "screens/screen_pictures.h"

NameEntryRecord NameEntryState = {};
// 48 characters plus the terminator, in the order of grid rows 0 to 3 without their spaces, so
// index column + columns x row picks the letter under the cursor.
const char NameEntryAlphabet[49] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789&%+-!?^@[].:";
int32_t NameEntryTiles[RankingTileCount];
int32_t NameEntryStockIcons[RankingStockIconCount];

namespace {

// Stages from 25 up are the SUB GAME, and their labels start at 0.
constexpr int32_t FirstSubGameStage = 25;
constexpr int32_t FirstSecondLoopLabel = 3;
constexpr int32_t LastFirstLoopLabel = 2;
constexpr int32_t FirstLoopAllLabel = 3;
constexpr int32_t LastSecondLoopLabel = 6;
constexpr int32_t SecondLoopAllLabel = 8;
constexpr int32_t BlinkPeriod = 60;
constexpr int32_t NameEntryRows = 5;
constexpr char CursorMark = '_';
constexpr int32_t TileCursor = 4;
constexpr int32_t BorderRows[] = {16, 80, 208, 400};

constexpr const char* GridRows[NameEntryRows] = {
    "A B C D E F G H I J K L", "M N O P Q R S T U V W X", "Y Z 0 1 2 3 4 5 6 7 8 9",
    "& % + - ! ? ^ @ [ ] . :", "                      |",
};

// A full name also counts as being on the end mark. DECIDE then ends the entry wherever the cursor
// is, and the cursor is drawn on the end mark.
bool OnEndMark() { return NameEntryState.row == NameEntryEndRow || NameEntryState.length == NameEntryMaxLength; }

// The action of this frame: of the inputs that fire, the last in the order Up, Down, DECIDE,
// CANCEL, Right, Left. DECIDE takes a fresh press; the others also repeat every 12 frames.
enum NameEntryAction : int32_t {
    ActionNone,
    ActionUp,
    ActionDown,
    ActionDecide,
    ActionCancel,
    ActionRight,
    ActionLeft,
};
NameEntryAction ActionOfFrame() {
    if (ButtonRepeat(ButtonLeft)) return ActionLeft;
    if (ButtonRepeat(ButtonRight)) return ActionRight;
    if (ButtonRepeat(ButtonCancel)) return ActionCancel;
    if (ButtonPressed(ButtonDecide)) return ActionDecide;
    if (ButtonRepeat(ButtonDown)) return ActionDown;
    if (ButtonRepeat(ButtonUp)) return ActionUp;
    return ActionNone;
}

// Adding NameEntryRows keeps the row non-negative, so Up from row 0 wraps to row 4.
void MoveCursor(int32_t rows, int32_t columns) {
    NameEntryRecord& entry = NameEntryState;
    entry.row = (entry.row + rows + NameEntryRows) % NameEntryRows;
    // On the end row the column is kept for the way back up.
    if (entry.row != NameEntryEndRow) entry.column = (entry.column + columns + NameEntryColumns) % NameEntryColumns;
    PlaySoundEntry(SoundCursor);
}

// Otherwise the letter under the cursor goes at name[length] and the mark moves one slot right,
// unless that letter fills the last slot. Example: "A_" with length 1 and the cursor on B becomes
// "AB_" with length 2.
void Decide() {
    NameEntryRecord& entry = NameEntryState;
    if (OnEndMark()) {
        PlaySoundEntry(SoundDecide);
        entry.state = NameEntryWipeOut;
        // The name is what was typed; the cursor mark goes.
        for (int32_t i = 0; i < NameEntryMaxLength; ++i) {
            if (entry.name[i] == CursorMark) entry.name[i] = '\0';
        }
        return;
    }
    PlaySoundEntry(SoundChoose);
    entry.name[entry.length] = NameEntryAlphabet[entry.column + NameEntryColumns * entry.row];
    if (entry.length < NameEntryMaxLength - 1) entry.name[entry.length + 1] = CursorMark;
    ++entry.length;
}

// The last letter becomes the mark and the old mark's slot is cleared, so "AB_" becomes "A_" with
// length 1. On an empty name nothing happens, not even the sound.
void Delete() {
    NameEntryRecord& entry = NameEntryState;
    if (entry.length == 0) return;
    PlaySoundEntry(SoundRefuse);
    entry.name[entry.length - 1] = CursorMark;
    entry.name[entry.length] = '\0';
    --entry.length;
}

void ReadNameEntryInput() {
    switch (ActionOfFrame()) {
        case ActionUp: MoveCursor(-1, 0); break;
        case ActionDown: MoveCursor(1, 0); break;
        case ActionLeft: MoveCursor(0, -1); break;
        case ActionRight: MoveCursor(0, 1); break;
        case ActionDecide: Decide(); break;
        case ActionCancel: Delete(); break;
        case ActionNone: break;
    }
}

void DrawPlace(int32_t place, int32_t y) { DrawGlyphText(RankingPlaceLabel(place), 52, y); }

// The new row between its neighbours: the row above it, the row as it is being typed, and the
// row it will push down.
void DrawNeighbourhood() {
    const NameEntryRecord& entry = NameEntryState;
    // place is zero-based. The new row shows place + 1, the saved row above it is row place - 1,
    // and the saved row now at index place is the one it would push down. First place has no row
    // above, and the last place has none below.
    const int32_t place = entry.place;
    if (place > 0) {
        DrawPlace(place, 56);
        DrawSavedRankingRow(56, place - 1, NameEntryStockIcons);
    }
    DrawPlace(place + 1, 72);
    DrawRankingRow(72, entry.name, entry.stageLabel, entry.ship, entry.score, NameEntryStockIcons);
    if (place < RankingRows - 1) {
        DrawPlace(place + 2, 88);
        DrawSavedRankingRow(88, place, NameEntryStockIcons);
    }
    // The neighbours stand behind a veil of the ground.
    GraphicsSetBlendMode(1, 128);
    for (int32_t x = 16; x <= 624; x += 32) {
        DrawScreenPicture(NameEntryTiles[RankingTileGround], x, 112);
        DrawScreenPicture(NameEntryTiles[RankingTileGround], x, 176);
    }
    GraphicsSetBlendMode(0, 0);
}

void DrawNameEntry() {
    const NameEntryRecord& entry = NameEntryState;
    DrawRankingGround(NameEntryTiles);
    DrawNeighbourhood();
    DrawRankingBorders(NameEntryTiles, entry.blink, BorderRows, 4);
    DrawGlyphText("NAME ENTRY", 52, 24);
    for (int32_t row = 0; row < NameEntryRows; ++row) DrawGlyphText(GridRows[row], 60, 120 + 16 * row);
    if (OnEndMark()) {
        DrawScreenPicture(NameEntryTiles[TileCursor], 474, 368);
    } else {
        // Row r's cursor at y 240 + 32r sits at twice the glyph y 120 + 16r of its grid line, and
        // the columns follow the same doubling.
        DrawScreenPicture(NameEntryTiles[TileCursor], 32 * entry.column + 122, 32 * entry.row + 240);
    }
    if (entry.state == NameEntryWipeIn) DrawWipeIn();
}

}  // namespace

// Example: stage 28 gives 3, then 4 after the skip. Stage 30 gives 6, or 8 when the SUB GAME was
// cleared. Stage 27 gives 2, or 3 when cleared. Any label outside the table falls back to 0.
int32_t NameEntryStageLabel(int32_t stage, uint8_t subGameCleared) {
    int32_t label = stage - FirstSubGameStage;
    if (label >= FirstSecondLoopLabel) label += 1;
    if (subGameCleared != 0) {
        if (label == LastFirstLoopLabel) label = FirstLoopAllLabel;
        if (label == LastSecondLoopLabel) label = SecondLoopAllLabel;
    }
    return label >= 0 && label < RankingStageLabelCount ? label : 0;
}

// Counts only rows with a strictly higher score, so rows of an equal score do not lower the place;
// 0 is first.
int32_t RankingPlaceOf(int32_t score) {
    int32_t place = 0;
    for (int32_t row = 0; row < RankingRows; ++row) {
        if (SaveData.rankingScore[row] > score) ++place;
    }
    return place;
}

void NameEntrySetup() {
    LoadPictureTiles(PictureRankingtile, NameEntryTiles);
    LoadPictureTiles(PictureStock, NameEntryStockIcons);
    NameEntryRecord& entry = NameEntryState;
    entry.state = NameEntryWipeIn;
    entry.row = 0;
    entry.column = 0;
    entry.length = 0;
    entry.blink = 0;
    // All five bytes: nothing of the last entry may show behind the cursor mark.
    std::memset(entry.name, 0, sizeof entry.name);
    entry.name[0] = CursorMark;
    // Captured once here. Frame and teardown read only these copies.
    entry.score = Score;
    entry.ship = ChosenShip;
    entry.stageLabel = NameEntryStageLabel(CurrentStage, SubGameCleared);
    entry.place = RankingPlaceOf(entry.score);
    PlaySong(SongNameEntry);
}

// Returns 1 only on the frame the wipe-out ends. blink runs 0..59 in every state and drives the
// borders.
int32_t NameEntryFrame() {
    NameEntryRecord& entry = NameEntryState;
    if (entry.state == NameEntryWipeIn && StepWipeIn()) entry.state = NameEntryEntering;
    if (entry.state == NameEntryEntering) ReadNameEntryInput();
    entry.blink = (entry.blink + 1) % BlinkPeriod;

    DrawNameEntry();

    if (entry.state == NameEntryWipeOut && StepWipeOut()) {
        entry.state = NameEntryDone;
        return 1;
    }
    return 0;
}

// Finds the first row scoring below the new score, moves it and every row below it down one,
// dropping the last, and writes the new row there. When every row scores at least as much, nothing
// changes.
void InsertRankingRow() {
    const NameEntryRecord& entry = NameEntryState;
    int32_t at = 0;
    // Rows of an equal score keep their places above the new one.
    while (at < RankingRows && SaveData.rankingScore[at] >= entry.score) ++at;
    if (at == RankingRows) return;
    for (int32_t row = RankingRows - 1; row > at; --row) {
        SaveData.rankingScore[row] = SaveData.rankingScore[row - 1];
        SaveData.rankingStage[row] = SaveData.rankingStage[row - 1];
        SaveData.rankingShip[row] = SaveData.rankingShip[row - 1];
        CopyRankingName(SaveData.rankingName[row], SaveData.rankingName[row - 1]);
    }
    SaveData.rankingScore[at] = entry.score;
    SaveData.rankingStage[at] = static_cast<uint8_t>(entry.stageLabel);
    SaveData.rankingShip[at] = static_cast<uint8_t>(entry.ship);
    // All four bytes, the terminator included.
    CopyRankingName(SaveData.rankingName[at], entry.name);
}

void NameEntryTeardown() {
    // The insert comes before the write so the saved record holds the new row.
    InsertRankingRow();
    WriteSaveRecord();
    DeleteScreenPictures(NameEntryTiles);
    DeleteScreenPictures(NameEntryStockIcons);
}
