// The SUB GAME ranking: its ten rows, until DECIDE or CANCEL.
#pragma once
#include <cstdint>

#include "screens/ranking_rows.h"

enum RankingViewStateId : int32_t {
    RankingViewWipeIn = 0,
    RankingViewShowing = 1,
    RankingViewWipeOut = 2,
    RankingViewDone = 3,
};

struct RankingViewRecord {
    int32_t state;
    int32_t blink;  // 0 to 59, the travelling gap of the border lines
};
extern RankingViewRecord RankingViewState;

extern int32_t RankingTiles[RankingTileCount];
extern int32_t RankingStockIcons[RankingStockIconCount];

// Loads the pictures, starts at the wipe-in and stops the song of the screen before.
void RankingViewSetup();
// 1 on the frame in which the wipe-out ends, else 0.
int32_t RankingViewFrame();
// Deletes the pictures.
void RankingViewTeardown();
