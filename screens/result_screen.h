// The result screen after a cleared stage: the lives and bombs left turned into points, the
// mission best and "NEW RECORD!".
#pragma once
#include <cstdint>

enum ResultStateId : int32_t {
    ResultFirstFrame = 0,
    ResultFrameBuildUp = 1,  // missions
    ResultStageClear = 2,    // SUB GAME stages
    ResultPanelSlide = 3,
    ResultTallying = 4,
    ResultWaiting = 5,
    ResultLeaving = 6,
};

struct ResultTallyRecord {
    int32_t state;
    int32_t timer;
    int32_t score;  // the score being tallied
    int32_t bombs;  // bombs still to tally
    int32_t lives;  // lives still to tally
    int32_t ship;   // selects the life icon
    // 1 once the tally has paid for that extend (or play had given it before the tally).
    int32_t firstPassed;
    int32_t secondPassed;
    int32_t newRecord;
};
extern ResultTallyRecord ResultTally;

constexpr int32_t ResultTileCount = 25;
extern int32_t ResultTiles[ResultTileCount];
extern int32_t ResultStockIcons[3];
extern int32_t ClearPictures[3];
extern int32_t StageClearPicture;

void ResultScreenSetup();
// 0 stay; 1 back to the mission select (stages 1 to 24); 2 on to the next SUB GAME stage or the
// ending (stages 25 to 30).
int32_t ResultScreenFrame();
// Deletes the pictures, writes save.dat and stops the song.
void ResultScreenTeardown();
