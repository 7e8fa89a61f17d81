// What the headless runner watches while the game runs, and the summary it prints when it stops.
#pragma once
#include <cstdint>

// Around every frame: notes the boss before it, and after it the operator message and song
// started in it and how a boss that left in it ended.
void RunnerWatchBefore();
void RunnerWatchAfter(int64_t frame);

// One line per fact, "name value", so that scripts can pick out what they need.
void PrintRunnerSummary();
