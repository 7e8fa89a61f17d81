// The behaviour of each enemy type, by EnemyType; entry 0 is empty and never called. The engine
// calls them through its hooks (engine/hooks.h).
#pragma once
#include <cstdint>

#include "engine/enemies.h"
#include "engine/hooks.h"

extern const EnemyBehaviour EnemyBehaviourTable[EnemyTypeCount];

// The behaviour of the boss in BossBody.type.
void RunBossBehaviour();
