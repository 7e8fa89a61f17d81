// The calls the engine makes into the folders above it. The engine moves and hits every unit,
// but what a unit does is its behaviour's, and what the operators say is the stage's: those
// arrows point up, so they run through these pointers, set once by ConnectLayers (app/) before
// the first frame. Nothing else in the engine knows the folders above it.
#pragma once
#include <cstdint>

// Once per frame for each live enemy, before it moves, by its EnemyType (behaviours/).
using EnemyBehaviour = void (*)(int32_t slot);
extern const EnemyBehaviour* EnemyBehaviourHook;

// Once per frame while BossActive is 1, before the boss moves: the behaviour of the boss in
// BossBody.type (behaviours/).
extern void (*BossBehaviourHook)();

// A death that makes an operator speak (a boss's end, Tyrant Zero's lost arms) starts message m
// in the talk window (stages/).
extern void (*OperatorMessageHook)(int32_t m);
