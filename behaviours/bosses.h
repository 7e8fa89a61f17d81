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
