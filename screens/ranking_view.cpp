#include "screens/ranking_view.h"

void RankingViewSetup() {}
int32_t RankingViewFrame() { return 1; }
void RankingViewTeardown() {}
