#include "screens/ranking_view.h"

#include "core/songs.h"

void RankingViewSetup() { StopSong(); }
int32_t RankingViewFrame() { return 1; }
void RankingViewTeardown() {}
