// The DEMO PLAY replays delivered in demo/: each is played through the game's own DEMO PLAY path
// (StartStage loads the file, the ship reads it frame by frame) and must fly its mission to the
// clear tick without losing a ship; a replay plays the same way every time, frame by frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/shared_state.h"
#include "screens/in_game.h"
#include "engine/player_ship.h"
#include "stages/play_state.h"
#include "platform/screen.h"
#include "stages/stage_dispatcher.h"
#include "stages/stage_start.h"
#include "tests/harness/harness.h"
#include "tests/screen_checks.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t MissionCount = 24;

// The tick at which each mission's script clears; 0 where no timeline exists yet. A replay
// recorded for a new timeline needs its tick here.
constexpr int32_t ClearTicks[MissionCount + 1] = {0, 128, 142, 162, 100, 63, 141, 94, 130};

fs::path SourceReplay(int32_t stage) {
    return fs::path(TRENOVA_SOURCE_DIR) / "demo" / ("stage" + std::to_string(stage) + ".dat");
}

std::vector<int32_t> MissionsWithReplays() {
    std::vector<int32_t> missions;
    for (int32_t stage = 1; stage <= MissionCount; ++stage) {
        if (fs::exists(SourceReplay(stage))) missions.push_back(stage);
    }
    return missions;
}

// What one play of a replay saw.
struct Play {
    int32_t result = InGameStay;
    int32_t updateFrames = 0;   // ReplayCursor at the end: update frames run
    int32_t leftPlayAt = -1;    // the update frame in which the stage left play
    int32_t deaths = 0;         // ships destroyed
    int32_t shipType = -1;
    int32_t livesAtStart = -1;
    int32_t livesAtEnd = -1;
    std::vector<uint64_t> hashes;  // GameStateHash after each update frame
};

class DemoReplayTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The operator's lines in the screenshot are drawn with the game's font.
        HarnessSetGameFont();
        CarriedScore = 0;
        // The working folder's demo/ is this test's own: the replays come from the source tree.
        std::error_code error;
        fs::remove("demo", error);
        fs::create_directory("demo", error);
    }
    void TearDown() override {
        ScreenTest::TearDown();
        DemoPlayback = 0;
    }

    static void Deliver(int32_t stage, const std::vector<uint8_t>& bytes) {
        HarnessWriteFile("demo/stage" + std::to_string(stage) + ".dat", bytes);
    }

    // Starts the stage as the mission select starts a DEMO PLAY and runs the in-game frame until
    // it hands back its result. `shotFrame`: the first update frame from which a frame showing
    // the "DEMO PLAY" caption is saved as a screenshot.
    static Play PlayReplay(int32_t stage, int32_t shotFrame = -1) {
        DemoPlayback = 1;
        CurrentStage = stage;
        InGameSetup();
        Play play;
        play.shipType = PlayerShip.type;
        play.livesAtStart = PlayerShip.lives;
        bool down = false;
        bool shot = false;
        for (int32_t frame = 0; frame < ReplayInputBytes + 100 && play.result == InGameStay; ++frame) {
            ScreenClear();
            const int32_t before = ReplayCursor;
            play.result = InGameFrame();
            if (ReplayCursor != before) play.hashes.push_back(GameStateHash());
            if (PlayerShip.deathTimer > 0 && !down) ++play.deaths;
            down = PlayerShip.deathTimer > 0;
            if (play.leftPlayAt < 0 && PlayState != PlayWipeIn && PlayState != PlayPlaying) play.leftPlayAt = before;
            if (!shot && shotFrame >= 0 && before >= shotFrame && DemoCaptionCounter < 60) {
                HarnessScreenshot("demo_play_mission" + std::to_string(stage));
                shot = true;
            }
        }
        play.updateFrames = ReplayCursor;
        play.livesAtEnd = PlayerShip.lives;
        InGameTeardown();
        DemoPlayback = 0;
        return play;
    }
};

class EachReplay : public DemoReplayTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(EachReplay, FliesItsMissionToTheClearTickWithoutLosingAShip) {
    const int32_t stage = GetParam();
    const std::vector<uint8_t> bytes = HarnessReadFile(SourceReplay(stage));
    ASSERT_EQ(bytes.size(), static_cast<size_t>(ReplayFileBytes));
    const int32_t fileShip = GetInt32(bytes.data() + ReplayInputBytes);
    ASSERT_TRUE(fileShip == ShipTypeA || fileShip == ShipTypeB) << fileShip;
    const int32_t clearTick = ClearTicks[stage];
    ASSERT_GT(clearTick, 0) << "mission " << stage << " has a replay but no clear tick in this test";
    Deliver(stage, bytes);
    ASSERT_TRUE(ReplayFileValid(stage));

    // The mission select's ship is the other one: the replay's own ship must fly.
    ChosenShip = 1 - fileShip;
    const Play play = PlayReplay(stage, stage == 1 ? 1500 : -1);
    const int32_t forced = MissionSetup[stage].ship;
    EXPECT_EQ(play.shipType, forced == ShipChosen ? fileShip : forced);
    EXPECT_EQ(ChosenShip, 1 - fileShip);

    // A DEMO PLAY ends as failed; it must be its clear, not a lost ship nor input run out.
    EXPECT_EQ(play.result, InGameFailed);
    EXPECT_EQ(play.deaths, 0);
    EXPECT_EQ(play.livesAtEnd, play.livesAtStart);
    EXPECT_EQ(play.leftPlayAt, FramesPerTick * clearTick) << "the clear tick runs in update frame 30 x tick";
    EXPECT_EQ(StageClock.tick, clearTick + 1);
    EXPECT_LT(play.updateFrames, ReplayInputBytes);
}

INSTANTIATE_TEST_SUITE_P(Missions, EachReplay, ::testing::ValuesIn(MissionsWithReplays()),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return "Mission" + std::to_string(info.param);
                         });

// The missions whose timelines this test knows are exactly those with a replay: the mission
// select offers DEMO PLAY for each of them and refuses it for the others.
TEST(DemoReplayFiles, EveryMissionWithATimelineHasAReplay) {
    for (int32_t stage = 1; stage <= MissionCount; ++stage) {
        EXPECT_EQ(fs::exists(SourceReplay(stage)), ClearTicks[stage] > 0) << "mission " << stage;
    }
}

// Starting from the same ship state, two plays of one replay agree in every update frame, and a
// single changed input byte changes the play from that frame on: the play follows the file.
TEST_F(DemoReplayTest, TwoPlaysOfOneReplayAgreeFrameByFrame) {
    // The shortest mission, with its three dense waves from update frame 660 on.
    constexpr int32_t Stage = 5;
    constexpr int32_t ChangedFrame = 700;
    const fs::path source = SourceReplay(Stage);
    if (!fs::exists(source)) GTEST_SKIP() << "no replay for mission " << Stage;
    std::vector<uint8_t> bytes = HarnessReadFile(source);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(ReplayFileBytes));
    Deliver(Stage, bytes);

    PlayerShip = PlayerShipRecord{};
    const Play first = PlayReplay(Stage);
    PlayerShip = PlayerShipRecord{};
    const Play second = PlayReplay(Stage);
    ASSERT_GT(first.hashes.size(), static_cast<size_t>(ChangedFrame));
    ASSERT_EQ(first.hashes.size(), second.hashes.size());
    for (size_t frame = 0; frame < first.hashes.size(); ++frame) {
        ASSERT_EQ(first.hashes[frame], second.hashes[frame]) << "the plays part in update frame " << frame;
    }

    bytes[ChangedFrame] = (bytes[ChangedFrame] & ReplayUp) != 0 ? ReplayDown : ReplayUp;
    Deliver(Stage, bytes);
    PlayerShip = PlayerShipRecord{};
    const Play changed = PlayReplay(Stage);
    ASSERT_GT(changed.hashes.size(), static_cast<size_t>(ChangedFrame));
    for (int32_t frame = 0; frame < ChangedFrame; ++frame) {
        ASSERT_EQ(changed.hashes[frame], first.hashes[frame]) << frame;
    }
    EXPECT_NE(changed.hashes[ChangedFrame], first.hashes[ChangedFrame]);
}

}  // namespace
