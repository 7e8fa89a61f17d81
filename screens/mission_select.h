// The mission select: the 24 training missions by level, their bests, the ship, MESSAGE WAIT,
// the mission sub-menu and the briefings.
#pragma once
#include <cstdint>

#include "core/save_record.h"

enum MissionLevel : int32_t {
    LevelNovice = 0,
    LevelMiddle = 1,
    LevelAdvanced = 2,
    MissionLevelCount = 3,
};
constexpr int32_t MissionsPerLevel = 8;
constexpr int32_t MissionSelectRowCount = 12;

enum MissionSelectRowId : int32_t {
    RowLevel = 0,
    RowIntroduction = 1,
    RowMessageWait = 2,
    RowFirstMission = 3,
    RowLastMission = 10,
    RowReturn = 11,
};

enum MissionSelectStateId : int32_t {
    SelectWipeIn = 0,
    SelectList = 1,
    SelectSubMenu = 2,
    SelectBriefing = 3,
    SelectStarting = 4,
    SelectLeaving = 5,
};

// The sub-menu window: 0 closed, 1 to 3 opening, 4 to 7 open with the cursor on entry step - 4,
// 8 to 10 closing.
enum SubMenuStepId : int32_t {
    SubMenuStageStart = 4,
    SubMenuIntroduction = 5,
    SubMenuDemoPlay = 6,
    SubMenuReturn = 7,
    SubMenuClosing = 8,
    SubMenuClosed = 10,
};

extern int32_t MissionSelectState;
// 0 NOVICE, 1 MIDDLE, 2 ADVANCED; kept from visit to visit until the screen is left for the menu.
extern int32_t MissionSelectLevel;
extern int32_t MissionSelectRow;
extern int32_t SubMenuStep;
extern int32_t Mission24Unlocked;
extern int32_t MissionBestsCopy[MissionCount];
extern int32_t MessageWaitCopy;
// 0..63, for the blinking and the background's drift.
extern int32_t MissionSelectBlink;
// 0 the ship may be switched on this row; 1 A-TYPE only; 2 B-TYPE only.
extern int32_t ShipLock;

extern int32_t BriefingFaces[21];
extern int32_t MissionSelectTiles[24];
extern int32_t ShipTypeIcons[4];
extern int32_t MissionSelectPicture;

// Tiles of PictureStageselecttile.
enum MissionSelectTile : int32_t {
    TileCursorLeft = 0,
    TileCursorFill = 1,
    TileCursorRight = 2,
    TileLevelArrowLeft = 3,
    TileLevelArrowRight = 4,
    TileShipArrowLeft = 5,
    TileShipArrowRight = 6,
    TileWindowFill = 7,
    TileWindowLeft = 8,
    TileWindowRight = 9,
    TileWindowTop = 10,
    TileWindowBottom = 11,
    TileClearMark = 12,
    TileBackground = 13,
    TileNextPage = 22,
};

void MissionSelectSetup();
// 0 stay; 1 start the mission in CurrentStage (a DEMO PLAY when DemoPlayback is 1); 2 back to
// the main menu. The result comes on the frame in which the wipe-out ends.
int32_t MissionSelectFrame();
void MissionSelectTeardown();

// The mission on a list row of a level (rows 3 to 10), 1 to 24.
int32_t MissionOfRow(int32_t level, int32_t row);
// The ship lock of a list row: 1 on missions 2 and 9, 2 on missions 3 and 10, else 0.
int32_t ShipLockOfRow(int32_t level, int32_t row);
// The ship on display: the row's fixed ship, else the remembered one.
int32_t DisplayedShip();

// Draws the tile window of the mission select: fill tiles on every cell, edge tiles around.
// Columns and rows are tile centres in screen pixels, 32 apart.
void DrawSelectWindow(int32_t xFirst, int32_t xLast, int32_t yFirst, int32_t yLast);
void DrawSelectTile(int32_t tile, int32_t x, int32_t y);
