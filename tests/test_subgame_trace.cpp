// The SUB GAME flown with one fixed input through the game's own scenes must keep to its checked-in
// traces of state hashes, so that what only the SUB GAME flies (its stage rows, the second loop's
// levels, Proto Beat, the waves that come only once Break Draft has fallen) cannot change unseen.
// Two routes: A-TYPE from the main menu through both loops to the second loop's ending (SHOT held,
// the ship untouchable; Break Draft escapes), and B-TYPE to the end of stage 27 with Break Draft
// destroyed. After an intended change of play, `trenova_pilot --subgame` and `--break-draft` write
// demo/subgame.trace and demo/subgame_break_draft.trace anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/bosses.h"
#include "engine/enemies.h"
#include "tests/harness/harness.h"
#include "tools/replay/replay_check.h"
#include "tools/replay/subgame_trace.h"

namespace fs = std::filesystem;

namespace {

ReplayTrace ReadSubGameTrace(SubGameRoute route) {
    const std::string name = SubGameTraceFileName(route);
    const std::vector<uint8_t> bytes = HarnessReadFile(fs::path(TRENOVA_SOURCE_DIR) / "demo" / name);
    ReplayTrace trace;
    EXPECT_TRUE(ParseTrace(std::string(bytes.begin(), bytes.end()), trace)) << name;
    return trace;
}

// Flies the route against its trace and checks that it kept to it, to its last point.
SubGamePlay FlyAgainstTrace(SubGameRoute route) {
    const ReplayTrace trace = ReadSubGameTrace(route);
    EXPECT_FALSE(trace.points.empty());
    const SubGamePlay flight = PlaySubGame(route, &trace);
    if (flight.play.partedAt >= 0) {
        ADD_FAILURE() << SubGameTraceFileName(route) << ", in stage " << StageAtFrame(flight, flight.play.partedAt)
                      << ": " << DescribeParting(flight.play);
        return flight;
    }
    EXPECT_TRUE(flight.reachedEnd);
    if (!trace.points.empty()) {
        EXPECT_EQ(flight.play.trace.points.size(), trace.points.size());
        EXPECT_EQ(flight.frames - 1, trace.points.back().frame);
    }
    return flight;
}

// How the boss ended in the flight, or null when it never left the field.
const SubGameBossEnd* EndOf(const SubGamePlay& flight, int32_t boss) {
    const SubGameBossEnd* found = nullptr;
    for (const SubGameBossEnd& end : flight.bossEnds) {
        if (end.boss == boss) found = &end;
    }
    return found;
}

int32_t PlacedAt(const SubGamePlay& flight, int32_t stage, int32_t tick, int32_t type) {
    int32_t count = 0;
    for (const SubGamePlacement& p : flight.placements) count += p.stage == stage && p.tick == tick && p.type == type;
    return count;
}

class SubGameTrace : public HarnessTest {};

TEST_F(SubGameTrace, BothLoopsKeepToTheTraceUpToTheSecondLoopsEnding) {
    const SubGamePlay flight = FlyAgainstTrace(RouteBothLoops);
    if (HasFailure()) return;
    EXPECT_EQ(flight.stages, (std::vector<int32_t>{25, 26, 27, 28, 29, 30}));
    // The held SHOT never brings Break Draft down: this route flies none of the waves after its
    // fall, which the other route does.
    for (const SubGameBossEnd& end : flight.bossEnds) {
        if (end.boss != BreakDraft) continue;
        EXPECT_FALSE(end.destroyed) << "in stage " << end.stage;
    }
}

// Stage 27 with Break Draft destroyed: the ship keeps below it with the laser until it falls, and
// the stage then flies the six-tick cycle of HeavensRoads and Attackers and the two AlseaFocals
// that come only while it is down, up to tick 314 where the script gives the boss up, and goes on
// to its clear at tick 434.
TEST_F(SubGameTrace, BreakDraftDestroyedKeepsToTheTraceThroughItsWavesToTheStagesEnd) {
    const SubGamePlay flight = FlyAgainstTrace(RouteBreakDraftDown);
    if (HasFailure()) return;
    EXPECT_EQ(flight.stages, (std::vector<int32_t>{25, 26, 27}));
    ASSERT_FALSE(flight.stageEndTicks.empty());
    EXPECT_EQ(flight.stageEndTicks.back(), 434) << "stage 27 clears at its last tick";

    const SubGameBossEnd* fall = EndOf(flight, BreakDraft);
    ASSERT_NE(fall, nullptr) << "Break Draft never left the field";
    EXPECT_EQ(fall->stage, 27);
    EXPECT_TRUE(fall->destroyed) << "Break Draft escaped at tick " << fall->tick;
    // Early enough that every kind of wave of the window comes, both AlseaFocals too.
    ASSERT_LT(fall->tick, 300);

    constexpr int32_t GivenUp = 314;
    // By tick mod 6: the HeavensRoads and Attackers each run places.
    constexpr int32_t Roads[6] = {2, 2, 2, 1, 0, 0};
    constexpr int32_t Attackers[6] = {0, 0, 0, 0, 4, 0};
    for (int32_t tick = 249; tick <= GivenUp + 1; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        const bool down = tick >= fall->tick && tick <= GivenUp;
        EXPECT_EQ(PlacedAt(flight, 27, tick, HeavensRoad), down ? Roads[tick % 6] : 0);
        EXPECT_EQ(PlacedAt(flight, 27, tick, Attacker), down ? Attackers[tick % 6] : 0);
        EXPECT_EQ(PlacedAt(flight, 27, tick, AlseaFocal), down && (tick == 306 || tick == 310) ? 1 : 0);
    }
}

// A flight after a mission's DEMO PLAY in the same process (as the pilot writes the traces) keeps
// to the trace as well: it starts from the program's start, whatever was played before.
TEST_F(SubGameTrace, AFlightAfterAMissionsReplayKeepsToTheTraceAsWell) {
    const ReplayPlay replay = PlayReplay(5, 0);
    ASSERT_GT(replay.updateFrames, 0) << "mission 5's replay in the working folder's demo/";
    const ReplayTrace trace = ReadSubGameTrace(RouteBothLoops);
    const SubGamePlay flight = PlaySubGame(RouteBothLoops, &trace);
    EXPECT_LT(flight.play.partedAt, 0) << DescribeParting(flight.play);
    EXPECT_TRUE(flight.reachedEnd);
}

}  // namespace
