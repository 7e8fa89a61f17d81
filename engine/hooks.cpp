/*
 * Holds the engine's upward hook pointers, each null until something assigns it.
 */
#include "engine/hooks.h"

const EnemyBehaviour* EnemyBehaviourHook = nullptr;
void (*BossBehaviourHook)() = nullptr;
void (*OperatorMessageHook)(int32_t m) = nullptr;
