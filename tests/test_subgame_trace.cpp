// The SUB GAME flown with one fixed input through the game's own scenes, from the main menu through
// both loops to the second loop's ending (SHOT held, the ship untouchable), must keep to its
// checked-in trace of state hashes, so that what only the SUB GAME flies (its stage rows, the
// second loop's levels, Proto Beat) cannot change unseen. After an intended change of play,
// `trenova_pilot --subgame` writes demo/subgame.trace anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/harness.h"
#include "tools/replay/replay_check.h"
#include "tools/replay/subgame_trace.h"

namespace fs = std::filesystem;

namespace {

ReplayTrace ReadSubGameTrace() {
    const std::vector<uint8_t> bytes =
        HarnessReadFile(fs::path(TRENOVA_SOURCE_DIR) / "demo" / SubGameTraceFileName());
    ReplayTrace trace;
    EXPECT_TRUE(ParseTrace(std::string(bytes.begin(), bytes.end()), trace)) << SubGameTraceFileName();
    return trace;
}

class SubGameTrace : public HarnessTest {};

TEST_F(SubGameTrace, BothLoopsKeepToTheTraceUpToTheSecondLoopsEnding) {
    const ReplayTrace trace = ReadSubGameTrace();
    ASSERT_FALSE(trace.points.empty());
    const SubGamePlay flight = PlaySubGame(&trace);
    ASSERT_LT(flight.play.partedAt, 0) << "the SUB GAME, in stage " << StageAtFrame(flight, flight.play.partedAt)
                                       << ": " << DescribeParting(flight.play);
    EXPECT_EQ(flight.stages, (std::vector<int32_t>{25, 26, 27, 28, 29, 30}));
    EXPECT_TRUE(flight.reachedEnding);
    EXPECT_EQ(flight.play.trace.points.size(), trace.points.size());
    EXPECT_EQ(flight.frames - 1, trace.points.back().frame);
}

// A flight after a mission's DEMO PLAY in the same process (as the pilot writes the traces) keeps
// to the trace as well: it starts from the program's start, whatever was played before.
TEST_F(SubGameTrace, AFlightAfterAMissionsReplayKeepsToTheTraceAsWell) {
    const ReplayPlay replay = PlayReplay(5, 0);
    ASSERT_GT(replay.updateFrames, 0) << "mission 5's replay in the working folder's demo/";
    const ReplayTrace trace = ReadSubGameTrace();
    const SubGamePlay flight = PlaySubGame(&trace);
    EXPECT_LT(flight.play.partedAt, 0) << DescribeParting(flight.play);
    EXPECT_TRUE(flight.reachedEnding);
}

}  // namespace
