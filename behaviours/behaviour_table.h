// The behaviour of each enemy type, by EnemyType; entry 0 is empty and never called.
#pragma once
#include <cstdint>

#include "engine/enemies.h"

using EnemyBehaviour = void (*)(int32_t slot);
extern const EnemyBehaviour EnemyBehaviourTable[EnemyTypeCount];
