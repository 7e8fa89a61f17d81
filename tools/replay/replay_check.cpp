#include "tools/replay/replay_check.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "core/shared_state.h"
#include "engine/player_ship.h"
#include "engine/stage_clock.h"
#include "stages/play_state.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "screens/in_game.h"
#include "stages/script_engine.h"
#include "stages/stage_dispatcher.h"

namespace {

// Frames the in-game scene may still run after the recording: the wipe-out of a stage that ended
// on the last recorded frame.
constexpr int32_t FramesAfterRecording = 100;

bool InPlay() { return PlayState == PlayWipeIn || PlayState == PlayPlaying; }

bool IsRowHeader(int32_t kind) {
    return kind == StepAt || kind == StepWindow || kind == StepWindowAfterJump || kind == StepResume ||
           kind == StepLate;
}

// Whether a guard can hold in a DEMO PLAY of `stage` flown by the rules: the condition kept, the
// first branch taken. Guards on the field, the score or the item may hold at any tick.
bool GuardMayHold(const ScriptGuard& guard, int32_t stage) {
    switch (guard.kind) {
        case GuardStage: return guard.value == stage;
        case GuardNotDemo: return false;
        case GuardBroken: return false;
        case GuardBranch: return guard.value == 0;
        case GuardNotBranch: return guard.value != 0;
        default: return true;
    }
}

// One frame of the in-game scene as the scene loop runs it.
int32_t ClearAndRunInGameFrame() {
    ScreenClear();
    return InGameFrame();
}

}  // namespace

ReplayPlay FollowDemoPlay(int32_t (*runFrame)(), int32_t drawEvery, const ReplayTrace* expected) {
    ReplayPlay play;
    play.shipType = PlayerShip.type;
    play.livesAtStart = PlayerShip.lives;
    bool down = false;
    for (int32_t frame = 0; frame < ReplayInputBytes + FramesAfterRecording && play.result == InGameStay; ++frame) {
        const int32_t cursor = ReplayCursor;
        const int32_t tick = StageClock.tick;
        const bool scriptRuns = StageClock.frameInTick == 0;
        const bool drawn = drawEvery > 0 && frame % drawEvery == 0;
        HeadlessSkipDrawing(!drawn);
        play.result = runFrame();
        if (drawn) ++play.drawnFrames;
        if (ReplayCursor == cursor) continue;  // no update ran in this frame

        if (PlayerShip.deathTimer > 0 && !down) ++play.deaths;
        down = PlayerShip.deathTimer > 0;
        const bool leaving = play.leftPlayAt < 0 && !InPlay();
        if (leaving) {
            play.leftPlayAt = cursor;
            if (scriptRuns && StageOutcome != StageRunning) play.endTick = tick;
        }
        if (cursor % TraceEvery != 0 && !leaving) continue;
        play.trace.points.push_back({cursor, GameStateHash()});
        if (expected != nullptr && !CheckTracePoint(play, *expected, play.trace.points.size() - 1)) break;
    }
    if (expected != nullptr) CheckTraceEnd(play, *expected);
    HeadlessSkipDrawing(false);
    play.updateFrames = ReplayCursor;
    play.livesAtEnd = PlayerShip.lives;
    return play;
}

ReplayPlay PlayReplay(int32_t stage, int32_t drawEvery, const ReplayTrace* expected) {
    // As the scene loop starts the mission that the mission select's DEMO PLAY chose; the stage
    // start puts the game where a replay was recorded from, whatever was played before.
    DemoPlayback = 1;
    CurrentStage = stage;
    CarriedScore = 0;
    InGameSetup();
    ReplayPlay play = FollowDemoPlay(ClearAndRunInGameFrame, drawEvery, expected);
    InGameTeardown();
    DemoPlayback = 0;
    return play;
}

std::string DescribeParting(const ReplayPlay& play) {
    if (play.partedAt < 0) return {};
    char text[160];
    std::snprintf(text, sizeof text, "hashes part at update frame %d: the trace has %016" PRIx64 ", the play %016" PRIx64,
                  play.partedAt, play.expectedHash, play.actualHash);
    return text;
}

std::string FormatTrace(const ReplayTrace& trace) {
    std::string text;
    char line[48];
    for (const TracePoint& point : trace.points) {
        std::snprintf(line, sizeof line, "%d %016" PRIx64 "\n", point.frame, point.hash);
        text += line;
    }
    return text;
}

bool ParseTrace(const std::string& text, ReplayTrace& trace) {
    trace.points.clear();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        TracePoint point;
        char rest = 0;
        if (std::sscanf(line.c_str(), "%d %16" SCNx64 " %c", &point.frame, &point.hash, &rest) != 2) return false;
        if (!trace.points.empty() && point.frame <= trace.points.back().frame) return false;
        trace.points.push_back(point);
    }
    // Every point but the last falls on the step, from the first frame.
    if (trace.points.empty() || trace.points.front().frame != 0) return false;
    for (size_t i = 0; i + 1 < trace.points.size(); ++i) {
        if (trace.points[i].frame != static_cast<int32_t>(i) * TraceEvery) return false;
    }
    return true;
}

bool HasTimeline(int32_t stage) {
    return stage >= 1 && stage <= LastStage && StageScripts[stage] != nullptr;
}

int32_t TimelineClearTick(int32_t stage) {
    if (!HasTimeline(stage)) return -1;
    const StageScript& script = *StageScripts[stage];
    int32_t clearTick = -1;
    int32_t rowTick = -1;
    bool rowMayRun = false;
    for (int32_t i = 0; i < script.count; ++i) {
        const ScriptStep& step = script.steps[i];
        if (IsRowHeader(step.kind)) {
            // Only rows of one tick clear: a wider window or the resume has no tick of its own.
            const bool oneTick = step.kind != StepResume && step.from == step.to;
            rowTick = !oneTick ? -1 : step.kind == StepLate ? step.from + script.lateShift : step.from;
            rowMayRun = GuardMayHold(step.guard1, stage) && GuardMayHold(step.guard2, stage);
            continue;
        }
        if (step.kind == StepOutcome && step.value == StageCleared && rowMayRun && rowTick >= 0) {
            clearTick = clearTick < 0 ? rowTick : std::min(clearTick, rowTick);
        }
    }
    return clearTick;
}

std::string ReplayFileName(int32_t stage) { return "stage" + std::to_string(stage) + ".dat"; }
std::string TraceFileName(int32_t stage) { return "stage" + std::to_string(stage) + ".trace"; }

bool CheckTracePoint(ReplayPlay& play, const ReplayTrace& expected, size_t index) {
    const TracePoint& actual = play.trace.points.back();
    if (index < expected.points.size()) {
        const TracePoint& wanted = expected.points[index];
        if (wanted.frame == actual.frame && wanted.hash == actual.hash) return true;
        play.partedAt = std::min(wanted.frame, actual.frame);
        play.expectedHash = wanted.frame == actual.frame ? wanted.hash : 0;
    } else {
        play.partedAt = actual.frame;
        play.expectedHash = 0;
    }
    play.actualHash = actual.hash;
    return false;
}

void CheckTraceEnd(ReplayPlay& play, const ReplayTrace& expected) {
    if (play.partedAt >= 0 || play.trace.points.size() >= expected.points.size()) return;
    play.partedAt = expected.points[play.trace.points.size()].frame;
    play.expectedHash = expected.points[play.trace.points.size()].hash;
}
