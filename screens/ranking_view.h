// The SUB GAME ranking.
#pragma once
#include <cstdint>

void RankingViewSetup();
int32_t RankingViewFrame();
void RankingViewTeardown();
