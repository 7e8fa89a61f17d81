// The DEMO PLAY replays delivered in demo/: each is played through the game's own DEMO PLAY path
// (StartStage loads the file, the ship reads it frame by frame), drawing only now and then, and
// must keep to its checked-in trace of state hashes all the way to its mission's clear, without
// losing a ship. After an intended change of play, `trenova_pilot --trace N` writes trace N anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/scene_loop.h"
#include "core/data_file.h"
#include "core/save_record.h"
#include "core/shared_state.h"
#include "engine/player_ship.h"
#include "platform/headless.h"
#include "screens/in_game.h"
#include "screens/mission_select.h"
#include "stages/stage_start.h"
#include "tests/harness/harness.h"
#include "tests/scene_loop_fixture.h"
#include "tests/screen_checks.h"
#include "tools/replay/replay_check.h"

namespace fs = std::filesystem;

namespace {

// One update frame in so many is drawn, so that the drawing runs over the whole mission and is seen
// to leave the play alone; a prime, so that the drawn frames fall on every phase of a tick.
constexpr int32_t DrawEvery = 97;

fs::path SourceFile(const std::string& name) { return fs::path(TRENOVA_SOURCE_DIR) / "demo" / name; }

std::vector<int32_t> MissionsWithReplays() {
    std::vector<int32_t> missions;
    for (int32_t stage = 1; stage <= MissionCount; ++stage) {
        if (fs::exists(SourceFile(ReplayFileName(stage)))) missions.push_back(stage);
    }
    return missions;
}

ReplayTrace ReadTrace(int32_t stage) {
    const std::vector<uint8_t> bytes = HarnessReadFile(SourceFile(TraceFileName(stage)));
    ReplayTrace trace;
    EXPECT_TRUE(ParseTrace(std::string(bytes.begin(), bytes.end()), trace)) << TraceFileName(stage);
    return trace;
}

class DemoReplayTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        HarnessSetGameFont();
        // The working folder's demo/ is this test's own: the replays come from the source tree.
        std::error_code error;
        fs::remove_all("demo", error);
        fs::create_directory("demo", error);
    }
    void TearDown() override {
        ScreenTest::TearDown();
        DemoPlayback = 0;
    }

    static void Deliver(int32_t stage, const std::vector<uint8_t>& bytes) {
        HarnessWriteFile("demo/" + ReplayFileName(stage), bytes);
    }
};

class EachReplay : public DemoReplayTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(EachReplay, KeepsToItsTraceUpToItsMissionsClearWithoutLosingAShip) {
    const int32_t stage = GetParam();
    const std::vector<uint8_t> bytes = HarnessReadFile(SourceFile(ReplayFileName(stage)));
    ASSERT_EQ(bytes.size(), static_cast<size_t>(ReplayFileBytes));
    const int32_t fileShip = GetInt32(bytes.data() + ReplayInputBytes);
    ASSERT_TRUE(fileShip == ShipTypeA || fileShip == ShipTypeB) << fileShip;
    const int32_t clearTick = TimelineClearTick(stage);
    ASSERT_GE(clearTick, 0) << "mission " << stage << " has a replay but its timeline never clears";
    const ReplayTrace trace = ReadTrace(stage);
    Deliver(stage, bytes);
    ASSERT_TRUE(ReplayFileValid(stage));

    // The mission select's ship is the other one: the replay's own ship must fly.
    ChosenShip = 1 - fileShip;
    const ReplayPlay play = PlayReplay(stage, DrawEvery, &trace);
    ASSERT_LT(play.partedAt, 0) << "mission " << stage << ": " << DescribeParting(play);
    const int32_t forced = MissionSetup[stage].ship;
    EXPECT_EQ(play.shipType, forced == ShipChosen ? fileShip : forced);
    EXPECT_EQ(ChosenShip, 1 - fileShip);
    EXPECT_GT(play.drawnFrames, play.updateFrames / DrawEvery - 1);

    // A DEMO PLAY ends as failed; it must be its clear, not a lost ship nor input run out.
    EXPECT_EQ(play.result, InGameFailed);
    EXPECT_EQ(play.endTick, clearTick);
    // Lives may only grow: missions 21, 22 and 24 give an extend on the way.
    EXPECT_EQ(play.deaths, 0);
    EXPECT_GE(play.livesAtEnd, play.livesAtStart);
    EXPECT_LT(play.updateFrames, ReplayInputBytes);
}

INSTANTIATE_TEST_SUITE_P(Missions, EachReplay, ::testing::ValuesIn(MissionsWithReplays()),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return "Mission" + std::to_string(info.param);
                         });

// The in-game frame's result in the last frame the scene loop ran.
int32_t LastInGameResult = InGameStay;
int32_t RecordInGameFrame() {
    LastInGameResult = InGameFrame();
    return LastInGameResult;
}
int32_t RunLoopFrame() {
    LastInGameResult = InGameStay;
    EXPECT_TRUE(GameRunFrame());
    return LastInGameResult;
}

// The whole game, started headless, driven by keys through the scene loop: a DEMO PLAY chosen on
// the mission select after other play must fly as it was recorded, whatever that play left behind
// (the random generator, the ship's counters). By level, each first flying mission 22 for real.
class DemoPlayFromTheMissionSelect : public SceneLoopTest, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override {
        SceneLoopTest::SetUp();
        std::error_code error;
        fs::remove_all("demo", error);
        fs::create_directory("demo", error);
        for (int32_t stage : MissionsWithReplays()) {
            HarnessWriteFile("demo/" + ReplayFileName(stage), HarnessReadFile(SourceFile(ReplayFileName(stage))));
        }
        // Missions 17 to 23 cleared, so that mission 24 opens its sub-menu.
        for (int32_t mission = 17; mission <= 23; ++mission) SaveData.missionBest[mission - 1] = 0;
        originalInGameFrame = SceneFrames[SceneInGame];
        SceneFrames[SceneInGame] = RecordInGameFrame;
        HeadlessSkipDrawing(true);
    }
    void TearDown() override {
        HeadlessSkipDrawing(false);
        HeadlessReleaseAllKeys();
        SceneFrames[SceneInGame] = originalInGameFrame;
        SceneLoopTest::TearDown();
    }

    // Runs frames until `done` holds; false when it still does not after `limit` frames.
    template <typename Done>
    bool RunUntil(Done done, int32_t limit) {
        for (int32_t frame = 0; frame < limit && !done(); ++frame) {
            if (!GameRunFrame()) return false;
        }
        return done();
    }
    // A fresh press: one frame down, one up.
    void PressOnce(int32_t key) {
        Press(key);
        Wait(1);
    }
    // From the main menu or the mission select's list: the entry of the mission's sub-menu,
    // chosen as the player chooses it, up to the first frame of the in-game scene.
    void ChooseFromSubMenu(int32_t mission, int32_t entry) {
        ASSERT_TRUE(RunUntil([this] {
            if (CurrentSceneId == SceneMainMenu) Press(KeyDecide);
            return CurrentSceneId == SceneMissionSelect && MissionSelectState == SelectList;
        }, 400));
        MissionSelectLevel = (mission - 1) / MissionsPerLevel;
        MissionSelectRow = RowFirstMission + (mission - 1) % MissionsPerLevel;
        PressOnce(KeyDecide);
        ASSERT_TRUE(RunUntil([] { return SubMenuStep == SubMenuStageStart; }, 20)) << "mission " << mission;
        for (int32_t step = SubMenuStageStart; step < entry; ++step) PressOnce(KeyDown);
        ASSERT_EQ(SubMenuStep, entry);
        PressOnce(KeyDecide);
        ASSERT_TRUE(RunUntil([] { return CurrentSceneId == SceneInGame; }, 100)) << "mission " << mission;
    }
    // Mission 22 with SHOT held, to its end and back on the mission select.
    void FlyMission22() {
        ChooseFromSubMenu(22, SubMenuStageStart);
        HeadlessSetKey(KeyCancel, true);
        ASSERT_TRUE(RunUntil([] { return CurrentSceneId != SceneInGame; }, 20000));
        HeadlessSetKey(KeyCancel, false);
        ASSERT_TRUE(RunUntil([this] {
            if (CurrentSceneId == SceneResultScreen) PressOnce(KeyDecide);
            return CurrentSceneId == SceneMissionSelect;
        }, 2000));
    }

    SceneFrameFunction originalInGameFrame = nullptr;
};

TEST_P(DemoPlayFromTheMissionSelect, EveryReplayOfTheLevelKeepsToItsTraceAfterOtherPlay) {
    const int32_t level = GetParam();
    FlyMission22();
    for (int32_t mission = level * MissionsPerLevel + 1; mission <= (level + 1) * MissionsPerLevel; ++mission) {
        if (!HasTimeline(mission)) continue;
        SCOPED_TRACE("mission " + std::to_string(mission));
        const ReplayTrace trace = ReadTrace(mission);
        ChooseFromSubMenu(mission, SubMenuDemoPlay);
        ASSERT_EQ(DemoPlayback, 1);
        ASSERT_EQ(CurrentStage, mission);
        const ReplayPlay play = FollowDemoPlay(RunLoopFrame, 0, &trace);
        HeadlessSkipDrawing(true);
        ASSERT_LT(play.partedAt, 0) << DescribeParting(play);
        EXPECT_EQ(play.result, InGameFailed);
        EXPECT_EQ(play.endTick, TimelineClearTick(mission));
        EXPECT_EQ(play.deaths, 0);
        // Back on the mission select, with the DEMO PLAY over.
        EXPECT_EQ(CurrentSceneId, SceneMissionSelect);
        EXPECT_EQ(DemoPlayback, 0);
    }
}

std::string LevelName(const ::testing::TestParamInfo<int32_t>& info) {
    constexpr const char* Names[] = {"Novice", "Middle", "Advanced"};
    return Names[info.param];
}
INSTANTIATE_TEST_SUITE_P(Levels, DemoPlayFromTheMissionSelect, ::testing::Values(0, 1, 2), LevelName);

// The mission select offers DEMO PLAY for every mission: each one the dispatcher has a timeline
// for has its replay and the replay's trace, and no other mission has either.
TEST(DemoReplayFiles, EveryMissionWithATimelineHasAReplayAndATrace) {
    for (int32_t stage = 1; stage <= MissionCount; ++stage) {
        EXPECT_EQ(fs::exists(SourceFile(ReplayFileName(stage))), HasTimeline(stage)) << "mission " << stage;
        EXPECT_EQ(fs::exists(SourceFile(TraceFileName(stage))), HasTimeline(stage)) << "mission " << stage;
    }
}

// One changed input byte: the play follows the file, and the test stops at the first checked frame
// at or after the change, naming it.
TEST_F(DemoReplayTest, AChangedInputByteFailsAtTheFirstCheckedFrameFromIt) {
    // The shortest mission, with its three dense waves from update frame 660 on.
    constexpr int32_t Stage = 5;
    if (!fs::exists(SourceFile(ReplayFileName(Stage)))) GTEST_SKIP() << "no replay for mission " << Stage;
    const std::vector<uint8_t> original = HarnessReadFile(SourceFile(ReplayFileName(Stage)));
    const ReplayTrace trace = ReadTrace(Stage);
    struct Change {
        int32_t frame;
        int32_t partsAt;
    };
    constexpr Change Changes[] = {{720, 720}, {730, 780}, {1, 60}};
    for (const Change& change : Changes) {
        std::vector<uint8_t> bytes = original;
        uint8_t& input = bytes[change.frame];
        input = (input & ReplayUp) != 0 ? ReplayDown : ReplayUp;
        Deliver(Stage, bytes);
        const ReplayPlay play = PlayReplay(Stage, 0, &trace);
        EXPECT_EQ(play.partedAt, change.partsAt) << "byte " << change.frame;
        EXPECT_EQ(play.updateFrames, change.partsAt + 1) << "the play stops where it parts";
        EXPECT_NE(DescribeParting(play).find("update frame " + std::to_string(change.partsAt)), std::string::npos)
            << DescribeParting(play);
    }
}

TEST(ReplayTraceText, ReadsWhatItWritesAndRefusesBrokenTraces) {
    const ReplayTrace trace{{{0, 0x0123456789abcdefull}, {60, 42}, {120, 7}, {151, 0xffffffffffffffffull}}};
    ReplayTrace read;
    ASSERT_TRUE(ParseTrace(FormatTrace(trace), read));
    ASSERT_EQ(read.points.size(), trace.points.size());
    for (size_t i = 0; i < trace.points.size(); ++i) {
        EXPECT_EQ(read.points[i].frame, trace.points[i].frame);
        EXPECT_EQ(read.points[i].hash, trace.points[i].hash);
    }
    const char* broken[] = {
        "",                                              // no point
        "0 0000000000000001\n59 0000000000000002\n120 0000000000000003\n",  // a hash off the step
        "60 0000000000000001\n",                         // not from the first frame
        "0 0000000000000001\n60 0000000000000002\n30 0000000000000003\n",  // frames going back
        "0 000000000000000g\n",                          // not a hash
        "0 0000000000000001 extra\n",                    // more than a point
    };
    for (const char* text : broken) {
        EXPECT_FALSE(ParseTrace(text, read)) << text;
    }
}

}  // namespace
