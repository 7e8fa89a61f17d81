// The SUB GAME flown through the game's own scenes with one fixed input, traced like a DEMO PLAY.
// Two routes:
// - both loops: the main menu's SUB GAME, the player select's A-TYPE, stages 25 to 27, the
//   ending's invitation, stages 28 to 30 and the second loop's ending. Break Draft, which the
//   held SHOT never brings down, escapes.
// - Break Draft down: the player select's B-TYPE, stages 25 and 26, and stage 27 to its clear; while
//   Break Draft is in the field the ship holds LASER and keeps just below it, within its aura, and
//   destroys it, so the waves that come only after its fall are flown.
// In the stages the ship holds SHOT (but for that fight) and is kept untouchable (as the runner's
// --invincible keeps it), so that it clears every stage with its lives; on every other screen a
// key is pressed afresh every other frame (the cursor brought to its item, then DECIDE). The
// bosses and stage rows only the SUB GAME uses (Proto Beat, the second loop's levels, the waves
// after Break Draft's fall) are thus held to checked-in traces as the replays hold the missions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/replay/replay_check.h"

enum SubGameRoute : int32_t {
    RouteBothLoops,
    RouteBreakDraftDown,
};

// A boss that left the field during the flight.
struct SubGameBossEnd {
    int32_t stage, boss;
    int32_t tick;    // the first script tick to run after it left
    bool destroyed;  // its hp ran out (else it escaped)
};

// A unit a script run placed into the field.
struct SubGamePlacement {
    int32_t stage, tick, type;
};

// What one flight of the SUB GAME saw. The trace holds the state hash after every 60th frame of
// the scene loop from the start (frame 0) and after the last: the frame in which the second loop's
// ending began, or the frame in which stage 27 cleared.
struct SubGamePlay {
    ReplayPlay play;                   // its trace, and where it parted from an expected one
    int32_t frames = 0;                // frames of the scene loop run
    std::vector<int32_t> stages;       // the stages flown, in order
    std::vector<int32_t> stageStarts;  // the frame in which each began
    std::vector<int32_t> stageEndTicks;  // the tick whose script run ended each, -1 none
    std::vector<SubGameBossEnd> bossEnds;
    std::vector<SubGamePlacement> placements;
    bool reachedEnd = false;           // the route's end came
    int32_t livesAtEnd = -1;
};

// Starts the game in the working folder (a folder of its own, with the pictures, sounds and songs
// or without), flies the route and shuts the game down. With `expected`, stops at the first checked
// frame whose hash parts from it.
SubGamePlay PlaySubGame(SubGameRoute route, const ReplayTrace* expected = nullptr);

// The stage being flown, or last flown, at `frame` of the flight (0 before the first).
int32_t StageAtFrame(const SubGamePlay& flight, int32_t frame);

// The route's trace file, beside the replays.
std::string SubGameTraceFileName(SubGameRoute route);
