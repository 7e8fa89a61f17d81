// A fingerprint of everything a frame of play changes, so that two runs of the same input can be
// compared frame by frame (replays, tests, the runner).
#pragma once
#include <cstdint>

// Bullets, enemies, boss, effects, the ship and its shots, score, item, stage clock, ground
// and the random generator.
uint64_t GameStateHash();
