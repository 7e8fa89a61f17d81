// The SUB GAME flown through the game's own scenes with one fixed input, traced like a DEMO PLAY:
// the main menu's SUB GAME, the player select's A-TYPE, stages 25 to 27, the ending's invitation,
// stages 28 to 30 and the second loop's ending. In the stages the ship holds SHOT and is kept
// untouchable (as the runner's --invincible keeps it), so that it clears every stage with its
// lives and carries on into the second loop; on every other screen DECIDE is pressed afresh every
// other frame. The bosses and stage rows only the SUB GAME uses (Proto Beat, the second loop's
// levels) are thus held to a checked-in trace as the replays hold the missions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/replay/replay_check.h"

// What one flight of the SUB GAME saw. The trace holds the state hash after every 60th frame of
// the scene loop from the start (frame 0) and after the last, the frame in which the second
// loop's ending began.
struct SubGamePlay {
    ReplayPlay play;                 // its trace, and where it parted from an expected one
    int32_t frames = 0;              // frames of the scene loop run
    std::vector<int32_t> stages;     // the stages flown, in order
    std::vector<int32_t> stageStarts;  // the frame in which each began
    bool reachedEnding = false;      // the second loop's ending came
    int32_t livesAtEnd = -1;
};

// Starts the game in the working folder (a folder of its own, with the pictures, sounds and songs
// or without), flies the SUB GAME and shuts the game down. With `expected`, stops at the first
// checked frame whose hash parts from it.
SubGamePlay PlaySubGame(const ReplayTrace* expected = nullptr);

// The stage being flown, or last flown, at `frame` of the flight (0 before the first).
int32_t StageAtFrame(const SubGamePlay& flight, int32_t frame);

// The trace's file, beside the replays.
std::string SubGameTraceFileName();
