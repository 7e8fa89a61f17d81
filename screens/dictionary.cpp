#include "screens/dictionary.h"

#include "core/buttons.h"
#include "core/pictures.h"
#include "core/save_record.h"
#include "core/songs.h"
#include "core/sound_table.h"
#include "core/wipes.h"
#include "platform/graphics.h"
#include "screens/dictionary_entries.h"
#include "screens/glyph_text.h"
#include "screens/screen_pictures.h"

DictionaryStateRecord DictionaryState;
int32_t DictionaryTiles[DictionaryTileCount];
int32_t DictionaryThumbnails[DictionaryThumbnailCount];

namespace {

// Tiles of DictionaryTiles.
constexpr int32_t TileFill = 0;
constexpr int32_t TileSide = 1;
constexpr int32_t TileBorder = 2;
constexpr int32_t TileCorner = 3;  // 3 to 6: top left, top right, bottom left, bottom right
constexpr int32_t TileBarLeft = 7;
constexpr int32_t TileBar = 8;
constexpr int32_t TileBarRight = 9;
constexpr int32_t TileCursorTop = 10;
constexpr int32_t TileCursorBottom = 11;
constexpr int32_t TileCursorLeft = 12;
constexpr int32_t TileCursorRight = 13;
constexpr int32_t TileArrowLeft = 14;
constexpr int32_t TileArrowRight = 15;

// Thumbnails of a locked cell: two phases and the lock drawn over them.
constexpr int32_t LockedPhaseA = 76;
constexpr int32_t LockedPhaseB = 77;
constexpr int32_t LockMark = 78;

constexpr int32_t OpeningLast = 7;
constexpr int32_t ClosingLast = 14;

void DrawTile(int32_t tile, int32_t x, int32_t y) { DrawScreenPicture(DictionaryTiles[tile], x, y); }

// ---- input --------------------------------------------------------------------------------------

enum Action : int32_t { ActNone, ActDecide, ActCancel, ActUp, ActDown, ActRight, ActLeft };

// One action a frame; of those that fire, the later in this order wins.
Action ReadAction() {
    Action action = ActNone;
    if (ButtonPressed(ButtonDecide)) action = ActDecide;
    if (ButtonPressed(ButtonCancel)) action = ActCancel;
    if (ButtonRepeat(ButtonUp)) action = ActUp;
    if (ButtonRepeat(ButtonDown)) action = ActDown;
    if (ButtonRepeat(ButtonRight)) action = ActRight;
    if (ButtonRepeat(ButtonLeft)) action = ActLeft;
    return action;
}

int32_t CellEntry(int32_t column, int32_t row, int32_t page) {
    return column + DictionaryColumns * row + DictionaryColumns * DictionaryRows * page;
}

// The grid's cells hold entries; the RETURN MENU row below them holds none.
int32_t SelectedEntry(const DictionaryStateRecord& s) {
    if (s.row == ReturnMenuRow) return NoDictionaryEntry;
    return CellEntry(s.column, s.row, s.page);
}

void GridInput() {
    DictionaryStateRecord& s = DictionaryState;
    switch (ReadAction()) {
        case ActUp:
            PlaySoundEntry(SoundCursor);
            s.row = (s.row + 4) % 5;
            break;
        case ActDown:
            PlaySoundEntry(SoundCursor);
            s.row = (s.row + 1) % 5;
            break;
        case ActRight:
            if (s.row == ReturnMenuRow) break;
            PlaySoundEntry(SoundCursor);
            s.column++;
            if (s.column == DictionaryColumns) {
                s.column = 0;
                s.page = (s.page + 1) % DictionaryPages;
            }
            break;
        case ActLeft:
            if (s.row == ReturnMenuRow) break;
            PlaySoundEntry(SoundCursor);
            s.column--;
            if (s.column < 0) {
                s.column = DictionaryColumns - 1;
                s.page = (s.page + 2) % DictionaryPages;
            }
            break;
        case ActDecide:
            if (s.row == ReturnMenuRow) {
                PlaySoundEntry(SoundDecide);
                s.state = DictionaryWipeOut;
            } else if (DictionaryEntryUnlocked(SelectedEntry(s))) {
                PlaySoundEntry(SoundChoose);
                s.state = DictionaryOpening;
            } else {
                PlaySoundEntry(SoundRefuse);
            }
            break;
        case ActCancel:
            PlaySoundEntry(SoundRefuse);
            s.state = DictionaryWipeOut;
            break;
        default:
            break;
    }
}

void EntryViewInput() {
    switch (ReadAction()) {
        case ActDecide:
            PlaySoundEntry(SoundChoose);
            DictionaryState.state = DictionaryClosing;
            break;
        case ActCancel:
            PlaySoundEntry(SoundRefuse);
            DictionaryState.state = DictionaryClosing;
            break;
        default:
            break;
    }
}

// ---- drawing ------------------------------------------------------------------------------------

// The frame around the screen; the sides leave a gap at mid-height for the page arrows.
void DrawScreenFrame() {
    DrawTile(TileCorner, 16, 16);
    DrawTile(TileCorner + 1, 624, 16);
    DrawTile(TileCorner + 2, 16, 464);
    DrawTile(TileCorner + 3, 624, 464);
    for (int32_t x = 48; x <= 592; x += 32) {
        DrawTile(TileBorder, x, 16);
        DrawTile(TileBorder, x, 464);
    }
    for (int32_t y = 48; y <= 432; y += 32) {
        if (y == 240) continue;
        DrawTile(TileSide, 16, y);
        DrawTile(TileSide, 624, y);
    }
}

void DrawReturnBar(bool selected) {
    DrawTile(TileBarLeft, 416, 464);
    for (int32_t x = 448; x <= 576; x += 32) DrawTile(TileBar, x, 464);
    DrawTile(TileBarRight, 608, 464);
    DrawGlyphText("RETURN MENU", 216, 232);
    if (!selected) return;
    // The highlight: the cell cursor's edges around the bar.
    for (int32_t x = 416; x <= 608; x += 32) {
        DrawTile(TileCursorTop, x, 464);
        DrawTile(TileCursorBottom, x, 464);
    }
    DrawTile(TileCursorLeft, 416, 464);
    DrawTile(TileCursorRight, 608, 464);
}

void DrawCells() {
    const DictionaryStateRecord& s = DictionaryState;
    for (int32_t row = 0; row < DictionaryRows; row++) {
        for (int32_t column = 0; column < DictionaryColumns; column++) {
            const int32_t entry = CellEntry(column, row, s.page);
            const int32_t x = 80 + 96 * column;
            const int32_t y = 112 + 96 * row;
            if (DictionaryEntryUnlocked(entry)) {
                DrawScreenPicture(DictionaryThumbnails[entry], x, y);
            } else {
                const int32_t phase = s.blink % 12 > 5 ? LockedPhaseB : LockedPhaseA;
                DrawScreenPicture(DictionaryThumbnails[phase], x, y);
                DrawScreenPicture(DictionaryThumbnails[LockMark], x, y);
            }
        }
    }
}

void DrawCursor() {
    const DictionaryStateRecord& s = DictionaryState;
    if (s.row == ReturnMenuRow) return;
    const int32_t left = 48 + 96 * s.column;
    const int32_t top = 80 + 96 * s.row;
    for (int32_t k = 0; k < 3; k++) {
        DrawTile(TileCursorTop, left + 32 * k, top);
        DrawTile(TileCursorBottom, left + 32 * k, top + 64);
        DrawTile(TileCursorLeft, left, top + 32 * k);
        DrawTile(TileCursorRight, left + 64, top + 32 * k);
    }
}

void DrawGrid() {
    const DictionaryStateRecord& s = DictionaryState;
    DrawScreenFrame();
    if (s.blink < 30) {
        DrawTile(TileArrowLeft, 16, 240);
        DrawTile(TileArrowRight, 624, 240);
    }
    DrawReturnBar(s.row == ReturnMenuRow);
    const char* const pages[DictionaryPages] = {"PAGE:1", "PAGE:2", "PAGE:3"};
    DrawGlyphText(pages[s.page], 260, 24);
    DrawCells();
    DrawCursor();
}

// The band of fill opening from the middle line (states 2 to 7) and closing back (9 to 14),
// between two border rows.
void DrawBand(int32_t state) {
    const int32_t top = state <= OpeningLast ? 272 - 32 * state : 32 * state - 240;
    const int32_t bottom = state <= OpeningLast ? 208 + 32 * state : 720 - 32 * state;
    for (int32_t x = 16; x <= 624; x += 32) {
        for (int32_t y = top + 32; y < bottom; y += 32) DrawTile(TileFill, x, y);
        DrawTile(TileBorder, x, top);
        DrawTile(TileBorder, x, bottom);
    }
}

// A panel of fill tiles between the given tile centres.
void DrawPanel(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (int32_t y = top; y <= bottom; y += 32) {
        for (int32_t x = left; x <= right; x += 32) DrawTile(TileFill, x, y);
    }
}

// The panel's frame, of the cursor's edge tiles.
void FramePanel(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (int32_t x = left; x <= right; x += 32) {
        DrawTile(TileCursorTop, x, top);
        DrawTile(TileCursorBottom, x, bottom);
    }
    for (int32_t y = top; y <= bottom; y += 32) {
        DrawTile(TileCursorLeft, left, y);
        DrawTile(TileCursorRight, right, y);
    }
}

// The picture goes under the panels around it: what of a large subject reaches past its own
// panel is covered by its neighbours and the screen frame. Each panel has its frame; where a
// panel's text runs on to the screen frame (the statistics to its right side, the description
// from its left side to its right and down to its bottom row), the screen frame closes it.
void DrawEntryView() {
    DrawPanel(48, 80, 400, 272);
    DrawDictionaryPicture();
    DrawPanel(432, 80, 592, 272);
    DrawPanel(48, 304, 592, 432);
    // The name line and the screen's edges stay clear: a picture larger than its panel ends at
    // the panel's top and left.
    GraphicsSetBrightness(0, 0, 0);
    for (int32_t x = 16; x <= 624; x += 32) DrawTile(TileFill, x, 48);
    for (int32_t y = 80; y <= 432; y += 32) DrawTile(TileFill, 16, y);
    GraphicsSetBrightness(255, 255, 255);
    FramePanel(48, 80, 400, 272);
    for (int32_t x = 432; x <= 592; x += 32) {
        DrawTile(TileCursorTop, x, 80);
        DrawTile(TileCursorBottom, x, 272);
    }
    for (int32_t y = 80; y <= 272; y += 32) DrawTile(TileCursorLeft, 432, y);
    for (int32_t x = 48; x <= 592; x += 32) DrawTile(TileCursorTop, x, 304);
    DrawScreenFrame();
    DrawDictionaryText();
}

void DrawDictionary() {
    const DictionaryStateRecord& s = DictionaryState;
    if (s.state == DictionaryEntryView) {
        DrawEntryView();
    } else {
        DrawGrid();
    }
    if (s.state >= DictionaryOpening && s.state <= ClosingLast && s.state != DictionaryEntryView) DrawBand(s.state);
    // The band's border row stands on the name line in its last opening and first closing step.
    if (s.state != OpeningLast && s.state != DictionaryClosing && s.row != ReturnMenuRow) DrawDictionaryName();
}

}  // namespace

bool DictionaryEntryUnlocked(int32_t entry) {
    if (entry < 0 || entry >= DictionaryEntryCount) return false;
    return SaveData.dictionarySeen[entry] == 1;
}

void DictionarySetup() {
    LoadPictureTiles(PictureDictionarytile, DictionaryTiles);
    LoadPictureTiles(PictureDictionarydata, DictionaryThumbnails);
    LoadDictionaryEntryPictures();
    DictionaryState = DictionaryStateRecord{};
    DictionaryState.entry = SelectedEntry(DictionaryState);
    PlaySong(SongDictionary);
}

int32_t DictionaryFrame() {
    DictionaryStateRecord& s = DictionaryState;
    if (s.state == DictionaryWipeIn) {
        // No input is read in the frame in which the wipe-in ends.
        if (StepWipeIn()) s.state = DictionaryGrid;
    } else if (s.state == DictionaryGrid) {
        GridInput();
    } else if (s.state == DictionaryEntryView) {
        EntryViewInput();
    } else if (s.state >= DictionaryOpening && s.state < DictionaryEntryView) {
        s.state++;
    } else if (s.state >= DictionaryClosing && s.state < ClosingLast) {
        s.state++;
    } else if (s.state == ClosingLast) {
        s.state = DictionaryGrid;
    }
    s.blink = (s.blink + 1) % 60;
    s.entry = SelectedEntry(s);

    DrawDictionary();
    if (s.state == DictionaryWipeIn) DrawWipeIn();
    if (s.state == DictionaryWipeOut && StepWipeOut()) return 1;
    return 0;
}

void DictionaryTeardown() {
    DeleteScreenPictures(DictionaryTiles);
    DeleteScreenPictures(DictionaryThumbnails);
    ReleaseDictionaryEntryPictures();
    StopSong();
}
