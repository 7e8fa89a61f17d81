/*
 * Runs the mission select one frame at a time. MissionSelectSetup loads the pictures, converts the
 * texts once and copies the bests and MESSAGE WAIT from SaveData. Each MissionSelectFrame then
 * advances the wipe-in, runs the list, sub-menu or briefing handler, updates the mission 24 lock
 * and the ship lock, and draws everything. On the last frame of a wipe-out it returns 1 to start
 * CurrentStage or 2 to go back to the menu. The handlers pass control to one another only through
 * MissionSelectState and SubMenuStep. A briefing opened from the sub-menu is drawn over the
 * still-open sub-menu.
 */
#include "screens/mission_select.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "core/buttons.h"
#include "core/pictures.h"
#include "core/shared_state.h"
#include "core/songs.h"
#include "core/sound_table.h"
#include "core/wipes.h"
#include "engine/hud.h"
#include "engine/player_ship.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "screens/briefings.h"
#include "screens/glyph_text.h"
#include "stages/stage_start.h"

int32_t MissionSelectState = 0;
int32_t MissionSelectLevel = 0;
int32_t MissionSelectRow = 0;
int32_t SubMenuStep = 0;
int32_t Mission24Unlocked = 0;
// Any negative entry counts as not cleared: such a mission gets no clear mark, shows dashes
// instead of a best, and does not count toward opening mission 24.
int32_t MissionBestsCopy[MissionCount];
// Flipped alongside SaveData.messageWait rather than reread from it, so the display follows the
// toggles from the value read at setup.
int32_t MessageWaitCopy = 0;
int32_t MissionSelectBlink = 0;
int32_t ShipLock = 0;

int32_t BriefingFaces[21];
int32_t MissionSelectTiles[24];
int32_t ShipTypeIcons[4];
int32_t MissionSelectPicture = -1;

namespace {

// A 1-based mission number, as in the list captions.
constexpr int32_t LockedMission = 24;
// Mission 24 opens once seven of the eight ADVANCED missions hold a best; it cannot hold one
// itself before it opens, so the seven others must be cleared.
constexpr int32_t UnlockClears = 7;
// MissionSelectBlink wraps at 64. The arrows show during 16 of every 32 frames. The background
// drift s = blink / 2 runs 0..31, which is one 64-pixel pattern step, so the wrap from 63 to 0
// does not show.
constexpr int32_t BlinkPeriod = 64;

struct MissionInfo {
    const char* title;
    const char* condition;  // UTF-8, shown in the sub-menu
};
constexpr const char* ReachTheEnd = "ステージの最後まで行く";
// Indexed by mission - 1. The title fills the list caption and the sub-menu heading; the condition
// is converted to CP932 and shown under the heading.
constexpr MissionInfo Missions[MissionCount] = {
    {"WELCOME TO STG WORLD!", ReachTheEnd},
    {"USE TYPE A", ReachTheEnd},
    {"USE TYPE B", ReachTheEnd},
    {"BULLET ATTACK", ReachTheEnd},
    {"LITTLE BY LITTLE MOVE", ReachTheEnd},
    {"WAY ATTACK", ReachTheEnd},
    {"USE BOMB", ReachTheEnd},
    {"LEVEL NOVICE ALL", ReachTheEnd},
    {"USE TYPE A EX", ReachTheEnd},
    {"USE TYPE B EX", ReachTheEnd},
    {"CUTBACK", ReachTheEnd},
    {"RAPID ATTACK", "全ての敵を100%で倒し最後まで行く"},
    {"BULLET VARIATION", ReachTheEnd},
    {"ERASE BULLET", ReachTheEnd},
    {"VS BOSS", "タイラントゼロを撃破する"},
    {"LEVEL MIDDLE ALL", "道中を突破しタイラントゼロを撃破する"},
    {"SEAL BULLET", ReachTheEnd},
    {"SCROLL OUT", ReachTheEnd},
    {"LEAD & SLOW LOAD ENEMIES", ReachTheEnd},
    {"AURA ATTACK", "オーラ撃ちを使い105000点以上稼ぐ"},
    {"QUICK LOAD EXTRA ENEMIES", "早回しを行い60000点以上稼いでクリアする"},
    {"GET EXTEND ITEM", "エクステンドアイテムを入手する"},
    {"IRREGULAR BULLET", ReachTheEnd},
    {"VS KAKKA", "道中を突破しカッカゴッデスを撃破する"},
};
constexpr const char* LevelNames[MissionLevelCount] = {"NOVICE", "MIDDLE", "ADVANCED"};

// The help line under the list: by row with the sub-menu closed, by entry with it open.
struct HelpLine {
    int32_t key;
    const char* text;
};
// Only these four rows carry help. Mission rows find no line, so FindHelp returns null and no help
// is drawn for them.
constexpr HelpLine RowHelpUtf8[] = {
    {RowLevel, "←→でレベルを選択します"},
    {RowIntroduction, "レベル毎の説明を受けられます"},
    {RowMessageWait, "通信時にポーズ設定です"},
    {RowReturn, "メニューに戻ります"},
};
constexpr HelpLine SubMenuHelpUtf8[] = {
    {SubMenuStageStart, "ステージを開始します"},
    {SubMenuIntroduction, "ステージの説明を受けられます"},
    {SubMenuDemoPlay, "ステージのお手本プレイを見ます"},
    {SubMenuReturn, "ステージセレクトに戻ります"},
};
constexpr const char* ConditionHeadingUtf8 = "<ステージクリア条件>";

// The game's texts in CP932, converted once.
std::string ConditionCp932[MissionCount];
std::string RowHelpCp932[std::size(RowHelpUtf8)];
std::string SubMenuHelpCp932[std::size(SubMenuHelpUtf8)];
std::string ConditionHeadingCp932;

// The sub-menu entries and the cursor bar under each: fill tiles from x 144 to the last fill,
// then the right cap.
struct SubMenuEntry {
    const char* caption;
    int32_t lastFill;
    int32_t rightCap;
    int32_t y;
};
// Indexed by SubMenuStep - SubMenuStageStart. Example: STAGE INTRODUCTION has its left cap at 112,
// seven fills from 144 to 336, and its right cap at 368.
constexpr SubMenuEntry SubMenuEntries[4] = {
    {"STAGE START", 240, 256, 240},
    {"STAGE INTRODUCTION", 336, 368, 272},
    {"DEMO PLAY", 208, 224, 304},
    {"RETURN", 144, 176, 336},
};
// The window's tile rows while it opens (steps 1 to 3) and closes (8 to 10), and while open.
struct WindowRows {
    int32_t top, bottom;
};
// Indexed by SubMenuStep 0..10. At step 0 top lies below bottom, so DrawSubMenu draws nothing.
// Each opening or closing step moves both edges by 32, between the pair 224/256 and the full
// window 128..352.
constexpr WindowRows SubMenuWindowRows[11] = {
    {0, -1}, {224, 256}, {192, 288}, {160, 320}, {128, 352}, {128, 352},
    {128, 352}, {128, 352}, {160, 320}, {192, 288}, {224, 256},
};

// The heading is converted last, so a non-empty heading means every table and the briefing texts
// were already converted on an earlier visit.
void PrepareTexts() {
    if (!ConditionHeadingCp932.empty()) return;
    for (int32_t m = 0; m < MissionCount; ++m) ConditionCp932[m] = Cp932FromUtf8(Missions[m].condition);
    for (size_t i = 0; i < std::size(RowHelpUtf8); ++i) RowHelpCp932[i] = Cp932FromUtf8(RowHelpUtf8[i].text);
    for (size_t i = 0; i < std::size(SubMenuHelpUtf8); ++i) {
        SubMenuHelpCp932[i] = Cp932FromUtf8(SubMenuHelpUtf8[i].text);
    }
    ConditionHeadingCp932 = Cp932FromUtf8(ConditionHeadingUtf8);
    PrepareBriefingTexts();
}

// Meaningful only on rows 3 to 10. Every caller here reaches it with the row on a mission.
int32_t CurrentMission() { return MissionOfRow(MissionSelectLevel, MissionSelectRow); }

int32_t CurrentBriefing() { return BriefingEntryOf(MissionSelectLevel, MissionSelectRow, Mission24Unlocked); }

// Mission 24 while it is locked plays its lock briefing instead of opening the sub-menu.
bool RowLocked() { return CurrentBriefing() == BriefingLocked; }

void StartBriefing() {
    BriefingPage = 0;
    MissionSelectState = SelectBriefing;
}

// Adding MissionLevelCount keeps the sum non-negative for a step of -1. From NOVICE, (0 - 1 + 3) %
// 3 = 2, which is ADVANCED.
void SwitchLevel(int32_t step) {
    MissionSelectLevel = (MissionSelectLevel + step + MissionLevelCount) % MissionLevelCount;
}

// Left and Right choose the ship on every row but the level row, unless the row's mission flies a
// fixed ship.
void SwitchShip(int32_t ship) {
    // Does nothing, not even the sound, on a fixed-ship row or when that ship is already chosen.
    // RememberedShip is set too, so setup restores the choice on the next visit.
    if (ShipLock != 0 || RememberedShip == ship) return;
    RememberedShip = ship;
    ChosenShip = ship;
    PlaySoundEntry(SoundCursor);
}

void ToggleMessageWait() {
    SaveData.messageWait = static_cast<uint8_t>((SaveData.messageWait + 1) % 2);
    // A failed write leaves the option switched in memory; the next write of the record keeps it.
    WriteSaveRecord();
    // The copy is flipped on its own, the same way as the saved byte.
    MessageWaitCopy = (MessageWaitCopy + 1) % 2;
}

// DECIDE on the level row steps forward, like Right. On a mission row it resets BriefingPage and
// either plays the lock briefing, when mission 24 is still locked, or opens the sub-menu from step
// 0 so the window animates open.
void DecideOnRow() {
    switch (MissionSelectRow) {
        case RowLevel:
            PlaySoundEntry(SoundChoose);
            SwitchLevel(1);
            break;
        case RowIntroduction:
            PlaySoundEntry(SoundChoose);
            StartBriefing();
            break;
        case RowMessageWait:
            PlaySoundEntry(SoundChoose);
            ToggleMessageWait();
            break;
        case RowReturn:
            PlaySoundEntry(SoundDecide);
            MissionSelectState = SelectLeaving;
            break;
        default:
            PlaySoundEntry(SoundChoose);
            BriefingPage = 0;
            if (RowLocked()) {
                MissionSelectState = SelectBriefing;
            } else {
                SubMenuStep = 0;
                MissionSelectState = SelectSubMenu;
            }
            break;
    }
}

// Left and Right switch the level on the level row and the ship on the others.
void StepSideways(int32_t levelStep, int32_t ship) {
    if (MissionSelectRow == RowLevel) {
        SwitchLevel(levelStep);
        PlaySoundEntry(SoundCursor);
    } else {
        SwitchShip(ship);
    }
}

// At most one input acts per frame, in the order tested. Left and Right need a fresh press; Up and
// Down also repeat. Rows wrap, so Up on the level row lands on RETURN.
void UpdateList() {
    if (ButtonPressed(ButtonLeft)) {
        StepSideways(-1, ShipTypeA);
    } else if (ButtonPressed(ButtonRight)) {
        StepSideways(1, ShipTypeB);
    } else if (ButtonPressed(ButtonCancel)) {
        PlaySoundEntry(SoundRefuse);
        MissionSelectState = SelectLeaving;
    } else if (ButtonPressed(ButtonDecide)) {
        DecideOnRow();
    } else if (ButtonRepeat(ButtonDown)) {
        MissionSelectRow = (MissionSelectRow + 1) % MissionSelectRowCount;
        PlaySoundEntry(SoundCursor);
    } else if (ButtonRepeat(ButtonUp)) {
        MissionSelectRow = (MissionSelectRow + MissionSelectRowCount - 1) % MissionSelectRowCount;
        PlaySoundEntry(SoundCursor);
    }
}

// Entries 4 to 7 are open to the cursor; the other steps open or close the window.
bool SubMenuOpen() { return SubMenuStep >= SubMenuStageStart && SubMenuStep <= SubMenuReturn; }

// The mission number 1..24 becomes CurrentStage. MissionSelectFrame returns 1 once the wipe-out
// from SelectStarting ends.
void StartMission() {
    PlaySoundEntry(SoundDecide);
    CurrentStage = CurrentMission();
    MissionSelectState = SelectStarting;
}

void DecideOnSubMenu() {
    switch (SubMenuStep) {
        case SubMenuStageStart: StartMission(); break;
        case SubMenuIntroduction:
            PlaySoundEntry(SoundChoose);
            StartBriefing();
            break;
        case SubMenuDemoPlay:
            // A missing or damaged replay would fly the mission on garbage input: refuse it.
            if (!ReplayFileValid(CurrentMission())) {
                PlaySoundEntry(SoundRefuse);
                break;
            }
            // Setup clears DemoPlayback again on the next visit, so it stays 1 only for this
            // start.
            DemoPlayback = 1;
            StartMission();
            break;
        // RETURN: the window closes over steps 8 to 10.
        default:
            PlaySoundEntry(SoundChoose);
            SubMenuStep = SubMenuClosing;
            break;
    }
}

// Outside the open steps the window moves one step a frame and reads no input. Steps 0 to 3 open
// it, and reaching 4 puts the cursor on STAGE START. Steps 8 and 9 close it; at 10 it resets to 0
// and hands control back to the list.
void UpdateSubMenu() {
    if (!SubMenuOpen()) {
        if (SubMenuStep == SubMenuClosed) {
            SubMenuStep = 0;
            MissionSelectState = SelectList;
        } else {
            ++SubMenuStep;
        }
        return;
    }
    if (ButtonPressed(ButtonCancel)) {
        PlaySoundEntry(SoundRefuse);
        SubMenuStep = SubMenuClosing;
    } else if (ButtonPressed(ButtonDecide)) {
        DecideOnSubMenu();
    } else if (ButtonRepeat(ButtonDown)) {
        // Down and Up wrap within the four open entries and never reach the animation steps.
        SubMenuStep = SubMenuStep == SubMenuReturn ? SubMenuStageStart : SubMenuStep + 1;
        PlaySoundEntry(SoundCursor);
    } else if (ButtonRepeat(ButtonUp)) {
        SubMenuStep = SubMenuStep == SubMenuStageStart ? SubMenuReturn : SubMenuStep - 1;
        PlaySoundEntry(SoundCursor);
    }
}

// Once UpdateBriefing reports the last page done, control goes back to the place the briefing was
// opened from.
void UpdateBriefingState() {
    const int32_t entry = CurrentBriefing();
    if (!UpdateBriefing(BriefingOf(MissionSelectLevel, entry).pageCount)) return;
    // A mission's briefing was opened from the sub-menu, which is still open behind it.
    const bool fromSubMenu = entry != BriefingIntroduction && entry != BriefingLocked;
    MissionSelectState = fromSubMenu ? SelectSubMenu : SelectList;
}

// Runs every frame but counts only on the ADVANCED level while mission 24 is still locked. Bests
// on missions 17 to 23 make seven and open mission 24. The count happens before drawing, so the
// first frame after setup already shows the right caption. Once set, the flag holds until setup
// clears it.
void UpdateMission24Lock() {
    if (MissionSelectLevel != LevelAdvanced || Mission24Unlocked != 0) return;
    int32_t cleared = 0;
    for (int32_t m = LevelAdvanced * MissionsPerLevel; m < MissionCount; ++m) {
        if (MissionBestsCopy[m] >= 0) ++cleared;
    }
    if (cleared >= UnlockClears) Mission24Unlocked = 1;
}

// Fills start 32 pixels right of the left cap and continue while x <= lastFill. With left 80 and
// lastFill 368 that gives nine fills from 112 to 368, then the right cap at 400.
void DrawCursorBar(int32_t left, int32_t lastFill, int32_t right, int32_t y) {
    DrawSelectTile(TileCursorLeft, left, y);
    for (int32_t x = left + 32; x <= lastFill; x += 32) DrawSelectTile(TileCursorFill, x, y);
    DrawSelectTile(TileCursorRight, right, y);
}

// Fills the screen with window tiles, lays the level's drifting pattern over them, then draws the
// screen picture on top.
void DrawBackground() {
    for (int32_t y = 16; y <= 464; y += 32) {
        for (int32_t x = 16; x <= 624; x += 32) DrawSelectTile(TileWindowFill, x, y);
    }
    // A 64-pixel pattern that drifts down and right a pixel a frame.
    const int32_t s = MissionSelectBlink / 2;
    // Each level has its own three tiles: 13..15 for NOVICE, 16..18 for MIDDLE and 19..21 for
    // ADVANCED.
    const int32_t first = TileBackground + 3 * MissionSelectLevel;
    for (int32_t a = 0; a <= 320; a += 32) {
        for (int32_t b = 0; b <= 256; b += 32) {
            DrawSelectTile(first, (a + s) * 2 - 48, (b + s) * 2 - 16);
            DrawSelectTile(first + 1, (a + s) * 2 - 16, (b + s) * 2 - 48);
            DrawSelectTile(first + 2, (a + s) * 2 - 16, (b + s) * 2 - 16);
        }
    }
    GraphicsDrawScaledRotated(320, 240, 2.0, 0.0, MissionSelectPicture, 1, 0);
}

// The side arrows show only where the ship can be switched: not on the level row, not on a
// fixed-ship row, and only during the first 16 frames of every 32.
void DrawShip() {
    const bool blinkOn = MissionSelectBlink % 32 < 16;
    if (ShipLock == 0 && blinkOn && MissionSelectRow > RowLevel) {
        DrawSelectTile(TileShipArrowLeft, 496, 112);
        DrawSelectTile(TileShipArrowRight, 624, 112);
    }
    // The two icons take tiles 0 and 3 for A-TYPE and tiles 2 and 1 for B-TYPE, so the pair
    // follows the displayed ship, which is the fixed one on a locked row.
    const bool typeA = DisplayedShip() == ShipTypeA;
    GraphicsDrawScaledRotated(528, 112, 2.0, 0.0, ShipTypeIcons[typeA ? 0 : 2], 1, 0);
    GraphicsDrawScaledRotated(592, 112, 2.0, 0.0, ShipTypeIcons[typeA ? 3 : 1], 1, 0);
}

void DrawMissionList() {
    // 48 bytes hold the longest caption, "24  QUICK LOAD EXTRA ENEMIES", 28 characters; snprintf
    // cuts anything longer.
    char caption[48];
    for (int32_t k = 0; k < MissionsPerLevel; ++k) {
        const int32_t mission = MissionSelectLevel * MissionsPerLevel + k + 1;
        if (mission == LockedMission && Mission24Unlocked == 0) {
            std::snprintf(caption, sizeof caption, "%d  ?????", mission);
        } else {
            std::snprintf(caption, sizeof caption, "%d  %s", mission, Missions[mission - 1].title);
        }
        // Numbers end in the same column whether they have one digit or two.
        DrawGlyphText(caption, mission < 10 ? 44 : 36, 88 + 16 * k);
        if (MissionBestsCopy[mission - 1] >= 0) DrawSelectTile(TileClearMark, 560, 176 + 32 * k);
    }
    DrawGlyphText(LevelNames[MissionSelectLevel], 100, 24);
    // "ON" exactly when the talk window will pause, whatever a damaged record holds.
    DrawGlyphText(MessageWaitCopy == 1 ? "ON" : "OFF", 132, 56);
}

// Three bar layouts: rows 0 to 2 at y 48 + 32 x row; mission rows at 80 + 32 x row, so row 3 lands
// on 176, the first clear mark's row; RETURN at 448. On a mission row the best shows at the top,
// or six dashes when there is none.
void DrawListCursor() {
    const int32_t row = MissionSelectRow;
    if (row <= RowMessageWait) {
        if (row == RowLevel && MissionSelectBlink % 32 < 16) {
            DrawSelectTile(TileLevelArrowLeft, 80, 48);
            DrawSelectTile(TileLevelArrowRight, 400, 48);
        }
        DrawCursorBar(80, 368, 400, 48 + 32 * row);
    } else if (row <= RowLastMission) {
        DrawCursorBar(80, 528, 560, 80 + 32 * row);
        const int32_t best = MissionBestsCopy[CurrentMission() - 1];
        if (best >= 0) {
            DrawNumber(300, 24, best);
        } else {
            DrawDashes(300, 24, 6);
        }
    } else {
        DrawCursorBar(64, 160, 192, 448);
    }
}

// Linear lookup, with texts parallel to table. Returns null when no entry has the key.
const std::string* FindHelp(const HelpLine* table, const std::string* texts, size_t count, int32_t key) {
    for (size_t i = 0; i < count; ++i) {
        if (table[i].key == key) return &texts[i];
    }
    return nullptr;
}

void DrawHelpLine() {
    const std::string* help = nullptr;
    if (SubMenuOpen()) {
        help = FindHelp(SubMenuHelpUtf8, SubMenuHelpCp932, std::size(SubMenuHelpUtf8), SubMenuStep);
    } else {
        help = FindHelp(RowHelpUtf8, RowHelpCp932, std::size(RowHelpUtf8), MissionSelectRow);
    }
    if (help) TextDraw(256, 452, help->c_str(), GraphicsMakeColor(255, 255, 255), 0);
}

// Draws the window at the current step. The captions, the cursor bar, the clear condition and the
// numbered title appear only at the open steps 4 to 7, and SubMenuStep - 4 picks the entry under
// the cursor.
void DrawSubMenu() {
    const WindowRows rows = SubMenuWindowRows[SubMenuStep];
    if (rows.top > rows.bottom) return;
    DrawSelectWindow(80, 560, rows.top, rows.bottom);
    if (!SubMenuOpen()) return;
    for (int32_t i = 0; i < 4; ++i) DrawGlyphText(SubMenuEntries[i].caption, 52, 120 + 16 * i);
    const SubMenuEntry& under = SubMenuEntries[SubMenuStep - SubMenuStageStart];
    DrawCursorBar(112, under.lastFill, under.rightCap, under.y);
    const uint32_t green = GraphicsMakeColor(164, 226, 108);
    const int32_t mission = CurrentMission();
    TextDraw(80, 164, ConditionHeadingCp932.c_str(), green, 0);
    TextDraw(80, 196, ConditionCp932[mission - 1].c_str(), green, 0);
    char title[48];
    std::snprintf(title, sizeof title, "%d.%s", mission, Missions[mission - 1].title);
    DrawGlyphText(title, 52, 72);
}

// The draw order is the layering: later parts cover earlier ones, and the wipe-in covers all of
// them.
void DrawMissionSelect() {
    DrawBackground();
    DrawShip();
    DrawMissionList();
    DrawListCursor();
    DrawHelpLine();
    // A mission's briefing runs with the sub-menu still open above it.
    DrawSubMenu();
    if (MissionSelectState == SelectBriefing) DrawBriefing(MissionSelectLevel, CurrentBriefing());
    if (MissionSelectState == SelectWipeIn) DrawWipeIn();
}

}  // namespace

// Row 3 is a level's first mission. Example: level 2, row 10 gives 2 x 8 + 10 - 2 = 24.
int32_t MissionOfRow(int32_t level, int32_t row) { return level * MissionsPerLevel + row - 2; }

// Rows outside 3..10 never lock the ship.
int32_t ShipLockOfRow(int32_t level, int32_t row) {
    if (row < RowFirstMission || row > RowLastMission) return 0;
    switch (MissionOfRow(level, row)) {
        case 2:
        case 9: return 1;
        case 3:
        case 10: return 2;
        default: return 0;
    }
}

int32_t DisplayedShip() {
    if (ShipLock == 1) return ShipTypeA;
    if (ShipLock == 2) return ShipTypeB;
    return RememberedShip;
}

void DrawSelectTile(int32_t tile, int32_t x, int32_t y) {
    GraphicsDrawScaledRotated(x, y, 2.0, 0.0, MissionSelectTiles[tile], 1, 0);
}

// Edges are drawn after the fills so they cover them. The top and bottom tiles go last and cover
// the side tiles at the corners.
void DrawSelectWindow(int32_t xFirst, int32_t xLast, int32_t yFirst, int32_t yLast) {
    for (int32_t y = yFirst; y <= yLast; y += 32) {
        for (int32_t x = xFirst; x <= xLast; x += 32) DrawSelectTile(TileWindowFill, x, y);
        DrawSelectTile(TileWindowLeft, xFirst, y);
        DrawSelectTile(TileWindowRight, xLast, y);
    }
    for (int32_t x = xFirst; x <= xLast; x += 32) {
        DrawSelectTile(TileWindowTop, x, yFirst);
        DrawSelectTile(TileWindowBottom, x, yLast);
    }
}

// Level and row are not reset here, so coming back from a mission returns to the same row; only
// leaving for the menu clears them.
void MissionSelectSetup() {
    LoadPictureTiles(PictureFaceb, BriefingFaces);
    LoadPictureTiles(PictureStageselecttile, MissionSelectTiles);
    LoadPictureTiles(PictureSimtype, ShipTypeIcons);
    MissionSelectPicture = LoadPicture(PictureStageselect);
    PrepareTexts();
    for (int32_t m = 0; m < MissionCount; ++m) MissionBestsCopy[m] = SaveData.missionBest[m];
    MessageWaitCopy = SaveData.messageWait;
    MissionSelectState = SelectWipeIn;
    SubMenuStep = 0;
    BriefingPage = 0;
    MissionSelectBlink = 0;
    Mission24Unlocked = 0;
    DemoPlayback = 0;
    ChosenShip = RememberedShip;
    PlaySong(SongMissionSelect);
}

int32_t MissionSelectFrame() {
    // The wipe-in's last frame already reads input.
    if (MissionSelectState == SelectWipeIn && StepWipeIn()) MissionSelectState = SelectList;
    switch (MissionSelectState) {
        case SelectList: UpdateList(); break;
        case SelectSubMenu: UpdateSubMenu(); break;
        case SelectBriefing: UpdateBriefingState(); break;
        default: break;
    }
    // The lock and ShipLock are computed after input, so this frame's drawing already shows the
    // new row's state.
    UpdateMission24Lock();
    ShipLock = ShipLockOfRow(MissionSelectLevel, MissionSelectRow);
    MissionSelectBlink = (MissionSelectBlink + 1) % BlinkPeriod;

    DrawMissionSelect();

    // No input is read in these states while the wipe-out runs. Only leaving for the menu resets
    // the level and the row.
    if (MissionSelectState == SelectStarting || MissionSelectState == SelectLeaving) {
        if (!StepWipeOut()) return 0;
        if (MissionSelectState == SelectStarting) return 1;
        MissionSelectLevel = 0;
        MissionSelectRow = 0;
        return 2;
    }
    return 0;
}

void MissionSelectTeardown() {
    for (int32_t handle : BriefingFaces) GraphicsDeleteHandle(handle, 0);
    for (int32_t handle : MissionSelectTiles) GraphicsDeleteHandle(handle, 0);
    for (int32_t handle : ShipTypeIcons) GraphicsDeleteHandle(handle, 0);
    GraphicsDeleteHandle(MissionSelectPicture, 0);
    StopSong();
}
