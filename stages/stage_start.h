// Stage start: the play state for the stage in CurrentStage, and the DEMO PLAY replay files.
#pragma once
#include <cstdint>

#include "stages/stage_dispatcher.h"

constexpr int32_t ShipChosen = -1;   // the ship of the mission select, or of the replay
constexpr int32_t StockCarried = -1;  // lives or bombs as the previous SUB GAME stage left them
constexpr int32_t NoDictionaryMark = -1;

// One row per stage: what the stage starts with.
struct MissionSetupRow {
    int32_t ship;    // ShipChosen, or a forced ShipTypeA / ShipTypeB
    int32_t lives;   // ships in stock besides the one flying, or StockCarried
    int32_t bombs;   // or StockCarried
    int32_t extendFirst;
    int32_t extendSecond;
    double verticalScroll;
    int32_t layout;
    int32_t song;
    int32_t dictionaryMark;  // an entry the stage shows at once, or NoDictionaryMark
};
// By CurrentStage. Row 0 serves any other stage number, which has no script and ends at once.
extern const MissionSetupRow MissionSetup[LastStage + 1];

// Resets the dispatcher, the ship, the item, the enemies and the ground, loads the replay in a
// DEMO PLAY, then applies the stage's row: ship, lives, bombs, starting score, extends, scroll,
// layout and song.
void StartStage();

// Whether "demo/stage<stage>.dat" is a replay the game can fly: exactly 18008 bytes with a ship
// type of 0 or 1. The mission select starts a DEMO PLAY only when this holds.
bool ReplayFileValid(int32_t stage);
