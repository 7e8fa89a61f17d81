// The boss behaviours, chosen by the boss number in UpdateBoss; each works on BossBody and
// BossParts directly, once per frame while BossActive is 1, before the boss moves.
#pragma once
#include <cstdint>

void UpdateTyrantZero();
void UpdateOctroopers();
void UpdateFatalFemine();
void UpdateKakkaGoddess();
void UpdateSurprise();
void UpdateReileta();
void UpdateBreakDraft();
void UpdateProtoBeat();

// Fatal Femine's guns repeat the body's velocity four frames late: the oldest entry is the
// guns' next velocity, the body's current one enters at the back.
constexpr int32_t FatalFemineHistoryLength = 4;
struct FatalFemineHistory {
    double vx[FatalFemineHistoryLength];
    double vy[FatalFemineHistoryLength];
};
extern FatalFemineHistory FatalFeminePositionHistory;
