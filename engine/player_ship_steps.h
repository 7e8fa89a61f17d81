// The steps of the ship update that deal with bombs, invincibility, the item, collision and death.
#pragma once
#include <cstdint>

// BOMB held (not only a fresh press) with a bomb in stock and no bomb running.
void LaunchBomb(bool bombHeld);
// Counts the invincibility down and lets the enemies fire again 120 frames after a respawn.
void CountDownInvincibility();
void RunBombTimer();
// While destroyed: counts down to the respawn; returns 1 when no life is left.
int32_t RunDeathTimer();
// While alive.
void PickUpItem();
void TestCollision();
