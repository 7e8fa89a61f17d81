// Plays a DEMO PLAY replay the way the mission select starts one and keeps a trace of the game's
// state hash, so that the replay tests and the pilot agree on what a replay does. A trace holds
// the hash after every 60th update frame and after the last one; a replay that parts from its
// checked-in trace is stopped at the first checked frame that differs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The update frames between two hashes of a trace.
constexpr int32_t TraceEvery = 60;

struct TracePoint {
    int32_t frame = 0;  // the update frame that read input byte `frame`
    uint64_t hash = 0;  // GameStateHash after it
};

struct ReplayTrace {
    std::vector<TracePoint> points;  // frames 0, 60, 120, ... and, last, the final update frame
};

// What one play of a replay saw.
struct ReplayPlay {
    int32_t result = 0;          // InGameFrame's result at the end (InGameStay when stopped early)
    int32_t updateFrames = 0;    // update frames run
    int32_t leftPlayAt = -1;     // the update frame in which the stage left play, -1 never
    int32_t endTick = -1;        // the script tick that ended the stage, -1 none
    int32_t deaths = 0;          // ships destroyed
    int32_t shipType = -1;
    int32_t livesAtStart = -1;
    int32_t livesAtEnd = -1;
    int32_t drawnFrames = 0;
    ReplayTrace trace;
    // Against an expected trace: the first checked frame whose hash differs, -1 when all agree.
    int32_t partedAt = -1;
    uint64_t expectedHash = 0;
    uint64_t actualHash = 0;
};

// Plays "demo/stage<stage>.dat" of the working folder as a DEMO PLAY of mission `stage`, started as
// the scene loop starts the mission select's DEMO PLAY (the stage start puts the game where a
// replay was recorded from), drawing one update frame in `drawEvery` (0: none). With `expected`,
// stops at the first checked frame whose hash parts from it, or at a frame the expected trace
// does not have.
ReplayPlay PlayReplay(int32_t stage, int32_t drawEvery, const ReplayTrace* expected = nullptr);

// Follows a DEMO PLAY whose stage has just been set up, calling `runFrame` once a frame (it runs
// one frame of the game and returns the in-game frame's result) until the in-game scene ends or
// the play parts from `expected`.
ReplayPlay FollowDemoPlay(int32_t (*runFrame)(), int32_t drawEvery, const ReplayTrace* expected);

// Compares the play's newest trace point with point `index` of the expected trace; false, with
// the parting frame and both hashes noted in the play, once they part.
bool CheckTracePoint(ReplayPlay& play, const ReplayTrace& expected, size_t index);
// A play that ended short of its trace parts where the trace goes on.
void CheckTraceEnd(ReplayPlay& play, const ReplayTrace& expected);

// "Hashes part at update frame F: expected ..., got ..." for a play that parted; empty otherwise.
std::string DescribeParting(const ReplayPlay& play);

// A trace as text, one "frame hash" line per point, the hash in 16 hex digits.
std::string FormatTrace(const ReplayTrace& trace);
// False for text that is not such a trace (frames must rise, the last may end off the step).
bool ParseTrace(const std::string& text, ReplayTrace& trace);

// The tick at which the timeline of mission `stage` clears a DEMO PLAY flown by the rules (the
// condition kept, the first branch taken), read from the script the dispatcher plays for it; -1
// when the stage has no timeline or no such clear.
int32_t TimelineClearTick(int32_t stage);

// Whether the dispatcher has a timeline for `stage`.
bool HasTimeline(int32_t stage);

// The replay and trace files of mission `stage` in `folder`.
std::string ReplayFileName(int32_t stage);
std::string TraceFileName(int32_t stage);
