// The play state of a stage: every record that a frame of play changes, listed once. One reset
// starts a stage from it, and one hash lets tests and tools check that two runs of the same input
// agree frame by frame (replays, tests, the runner).
#pragma once
#include <cstdint>

// Every record back to its start value, as a stage starts: only the ship's type and stock carry
// over from the stage before, and the enemies learn the CurrentStage.
void ResetPlayState();

// Every field of every record (a free slot of a pool only as free) and the random generator.
uint64_t GameStateHash();
