// The result screen: the tally and its extends, the mission best and "NEW RECORD!", its states
// and timings, the SUB GAME's way on, the teardown, and a whole mission through the scene loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/buttons.h"
#include "core/save_record.h"
#include "app/scene_loop.h"
#include "core/shared_state.h"
#include "core/songs.h"
#include "core/sound_table.h"
#include "core/wipes.h"
#include "engine/hud.h"
#include "screens/in_game.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "screens/glyph_text.h"
#include "screens/main_menu.h"
#include "screens/mission_select.h"
#include "screens/result_screen.h"
#include "tests/harness/harness.h"
#include "tests/screen_checks.h"

namespace fs = std::filesystem;

namespace {

// Drives the result screen frame by frame from a prepared stage clear and checks its states and
// their lengths, the tally, the mission best with its blinking NEW RECORD!, the icons, the
// wipe-out, and the teardown that stops the song, deletes the pictures and writes save.dat. The
// tally pays bombs and lives into the score through AddScore, which can grant extends. Open copies
// a Clear into the shared globals that ResultScreenSetup reads, so every field of the Clear is in
// place before setup. Frame clears the records and the back buffer, so sound and draw counts cover
// one frame; RunToTally and RunTally step through the states, and Press holds DECIDE freshly for
// one frame. A second fixture swaps the in-game frame for a stub and runs a whole mission through
// the scene loop. Unreachable lies far above every score used here, so an extend set to it is
// never crossed.
constexpr int32_t Unreachable = 999999;
// The alphabet.png glyph counted to tell whether NEW RECORD! is on screen in a frame.
constexpr int32_t GlyphN = 13;

// What a cleared stage leaves for the result screen.
struct Clear {
    int32_t stage;
    int32_t score, bombs, lives;
    ExtendThresholdsRecord thresholds;
};

class ResultScreen : public ScreenTest {
protected:
    void TearDown() override {
        ResultScreenTeardown();
        ScreenTest::TearDown();
    }

    void Open(const Clear& clear, int32_t ship = ShipTypeA) {
        CurrentStage = clear.stage;
        Score = clear.score;
        PlayerShip.bombs = clear.bombs;
        PlayerShip.lives = clear.lives;
        PlayerShip.type = ship;
        ExtendThresholds = clear.thresholds;
        ResultScreenSetup();
    }
    // One frame on a cleared back buffer, as the scene loop runs it.
    int32_t Frame() {
        HeadlessClearRecords();
        ScreenClear();
        return ResultScreenFrame();
    }
    // DECIDE is released straight after, so the following frame does not see it held.
    int32_t Press() {
        HeldFrames[ButtonDecide] = 1;
        const int32_t result = Frame();
        HeldFrames[ButtonDecide] = 0;
        return result;
    }
    // Runs the first frame, the frame build-up or the stage-clear flight and the panel's slide,
    // up to the first frame of the tally.
    void RunToTally() {
        // The 1000-frame cap makes a stuck state fail instead of hang.
        for (int32_t frame = 0; frame < 1000 && ResultTally.state != ResultTallying; ++frame) ASSERT_EQ(Frame(), 0);
        ASSERT_EQ(ResultTally.state, ResultTallying);
    }
    // The tally step by step; returns the frames it took.
    int32_t RunTally() {
        // Counts the frames until the state leaves ResultTallying, capped at 10000.
        int32_t frames = 0;
        while (ResultTally.state == ResultTallying && frames < 10000) {
            EXPECT_EQ(Frame(), 0);
            ++frames;
        }
        return frames;
    }
};

struct TallyCase {
    const char* what;
    Clear clear;
    int32_t skipAfterSteps;  // DECIDE after this many steps
    int32_t total;           // the score after the tally
    int32_t livesGiven;      // extra lives AddScore gave during the tally
};

// Bombs pay 1000 and lives 5000. For "bombs and lives", 10000 + 3 × 1000 + 2 × 5000 = 23000. For
// "both SUB GAME extends", the bombs reach 302000 and give a life, 4 lives reach 322000 and give
// another, and that life ends at 327000.
const TallyCase TallyCases[] = {
    {"bombs and lives", {3, 10000, 3, 2, {Unreachable, 0, Unreachable, 0}}, 0, 23000, 0},
    {"nothing left", {5, 700, 0, 0, {Unreachable, 0, Unreachable, 0}}, 0, 700, 0},
    {"a bomb crosses the extend", {21, 59500, 1, 0, {60000, 0, Unreachable, 0}}, 0, 65500, 1},
    {"both SUB GAME extends", {25, 295000, 7, 3, {300000, 0, 310000, 0}}, 0, 327000, 2},
    {"both extends, skipped late", {26, 295000, 7, 3, {300000, 0, 310000, 0}}, 6, 327000, 2},
    {"already at the threshold", {24, 160000, 1, 1, {160000, 1, Unreachable, 0}}, 0, 166000, 0},
    {"after a continue", {2, 58000, 0, 1, {60000, 1, Unreachable, 0}}, 0, 63000, 0},
    {"skipped after the first step", {20, 100000, 2, 1, {105000, 0, Unreachable, 0}}, 1, 112000, 1},
};

TEST_F(ResultScreen, TallyTotalsAreTheSameStepByStepOrSkipped) {
    for (const TallyCase& c : TallyCases) {
        SCOPED_TRACE(c.what);
        // Step by step.
        Open(c.clear);
        RunToTally();
        RunTally();
        EXPECT_EQ(ResultTally.state, ResultWaiting);
        EXPECT_EQ(ResultTally.score, c.total);
        EXPECT_EQ(Score, c.total) << "every point went through AddScore";
        // The tally spends its own counts of bombs and lives, so PlayerShip only gains the lives
        // the extends gave.
        EXPECT_EQ(PlayerShip.lives, c.clear.lives + c.livesGiven) << "the tally works on copies";
        EXPECT_EQ(PlayerShip.bombs, c.clear.bombs);
        EXPECT_EQ(ResultTally.lives, 0);
        EXPECT_EQ(ResultTally.bombs, 0);
        const ResultTallyRecord stepped = ResultTally;
        ResultScreenTeardown();

        // Skipped with DECIDE.
        Open(c.clear);
        RunToTally();
        for (int32_t step = 0; step < c.skipAfterSteps; ++step) {
            // Each step takes 24 frames, so this stops skipAfterSteps steps into the tally.
            for (int32_t frame = 0; frame < 24; ++frame) ASSERT_EQ(Frame(), 0);
        }
        ASSERT_EQ(ResultTally.state, ResultTallying);
        ASSERT_EQ(Press(), 0);
        // The skip pays the rest at once, with no coin sound.
        EXPECT_EQ(SoundsPlayed("sound/coin07.wav"), 0) << "the rest is paid without the coins";
        EXPECT_EQ(ResultTally.state, ResultWaiting);
        EXPECT_EQ(ResultTally.timer, 0);
        EXPECT_EQ(ResultTally.score, stepped.score);
        EXPECT_EQ(Score, stepped.score);
        EXPECT_EQ(PlayerShip.lives, c.clear.lives + c.livesGiven);
        EXPECT_EQ(ResultTally.firstPassed, stepped.firstPassed);
        EXPECT_EQ(ResultTally.secondPassed, stepped.secondPassed);
        ResultScreenTeardown();
    }
}

TEST_F(ResultScreen, BombsGoFirstOneStepEvery24Frames) {
    // 500 below the extend: the bomb reaches it, the life it gives is tallied too.
    Open({21, 59500, 1, 0, {60000, 0, Unreachable, 0}});
    RunToTally();
    // Frames 1 to 23 of a step change nothing; the 24th pays one bomb.
    for (int32_t frame = 1; frame < 24; ++frame) {
        ASSERT_EQ(Frame(), 0);
        EXPECT_EQ(ResultTally.score, 59500) << frame;
    }
    ASSERT_EQ(Frame(), 0);
    EXPECT_EQ(ResultTally.score, 60500);
    EXPECT_EQ(ResultTally.bombs, 0);
    // The extend life is added to the tally's own count, so it is paid in a later step.
    EXPECT_EQ(ResultTally.lives, 1) << "the extend AddScore gave";
    EXPECT_EQ(SoundsPlayed("sound/coin07.wav"), 1);
    EXPECT_EQ(SoundsPlayed("sound/power32.wav"), 1);
    EXPECT_EQ(PlayerShip.lives, 1);
    for (int32_t frame = 1; frame < 24; ++frame) ASSERT_EQ(Frame(), 0);
    ASSERT_EQ(Frame(), 0);
    EXPECT_EQ(ResultTally.score, 65500);
    EXPECT_EQ(ResultTally.lives, 0);
    // Frame clears the records, so a count of 0 here means no extend sound in this frame.
    EXPECT_EQ(SoundsPlayed("sound/power32.wav"), 0);
    // After the last life, one more 24-frame step finds nothing and moves to the wait.
    EXPECT_EQ(RunTally(), 24) << "the next step finds nothing left";
    EXPECT_EQ(ResultTally.timer, 1) << "the wait has already counted the frame";
}

TEST_F(ResultScreen, AContinuedRunIsNotPaidForAnExtendItNeverGot) {
    // The extend was given before the continue; the new score crosses the threshold again.
    Open({1, 58000, 0, 1, {60000, 1, Unreachable, 0}});
    RunToTally();
    RunTally();
    EXPECT_EQ(ResultTally.score, 63000);
    EXPECT_EQ(PlayerShip.lives, 1);
    // The passed flag stays 1, so crossing 60000 again grants nothing.
    EXPECT_EQ(ResultTally.firstPassed, 1);
}

TEST_F(ResultScreen, AnEmptyTallyEndsAfter24FramesWithoutASound) {
    Open({8, 4321, 0, 0, {Unreachable, 0, Unreachable, 0}});
    RunToTally();
    int32_t coins = 0;
    int32_t frames = 0;
    while (ResultTally.state == ResultTallying) {
        ASSERT_EQ(Frame(), 0);
        coins += SoundsPlayed("sound/coin07.wav");
        ++frames;
    }
    // An empty tally still spends one full 24-frame step before moving on.
    EXPECT_EQ(frames, 24);
    EXPECT_EQ(coins, 0);
    EXPECT_EQ(ResultTally.score, 4321);
}

TEST_F(ResultScreen, TheBestRecordsOnlyWhenBetter) {
    struct Case {
        int32_t best, score;
        int32_t newBest, newRecord;
    };
    // A best of -1 means no record yet, so even a score of 0 sets one. An equal or lower score
    // keeps the old best.
    const Case cases[] = {{-1, 0, 0, 1}, {5000, 5000, 5000, 0}, {5000, 4999, 5000, 0}, {5000, 6000, 6000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "best " << c.best << " score " << c.score);
        // Stage 7 keeps its best at index 6.
        SaveData.missionBest[6] = c.best;
        Open({7, c.score, 0, 0, {Unreachable, 0, Unreachable, 0}});
        RunToTally();
        RunTally();
        EXPECT_EQ(SaveData.missionBest[6], c.newBest);
        EXPECT_EQ(ResultTally.newRecord, c.newRecord);
        // "NEW RECORD!" blinks: 30 frames on, 30 off.
        int32_t shown = 0;
        for (int32_t frame = 0; frame < 60; ++frame) {
            ASSERT_EQ(Frame(), 0);
            shown += CountDraws("picture/alphabet.png", GlyphN) > 0 ? 1 : 0;
        }
        // Only a new record blinks, for 30 frames of each 60.
        EXPECT_EQ(shown, c.newRecord ? 30 : 0);
        ResultScreenTeardown();
        // The teardown writes the record.
        const std::vector<uint8_t> bytes = HarnessReadFile("save.dat");
        ASSERT_EQ(bytes.size(), static_cast<size_t>(SaveRecordSize));
        // The mission bests are read as 4-byte values from the start of save.dat, so mission 6
        // sits at offset 24.
        EXPECT_EQ(GetInt32(bytes.data() + 4 * 6), c.newBest);
    }
}

TEST_F(ResultScreen, StatesAndTheirLengthsForAMission) {
    Open({9, 100, 0, 0, {Unreachable, 0, Unreachable, 0}});
    HeadlessClearRecords();
    ASSERT_EQ(Frame(), 0);
    // The first frame draws nothing but starts the mission's song.
    EXPECT_TRUE(HeadlessDrawCalls().empty()) << "the first frame draws nothing";
    EXPECT_EQ(ResultTally.state, ResultFrameBuildUp);
    ASSERT_EQ(HeadlessMusicCalls().size(), 1u);
    EXPECT_EQ(HeadlessMusicCalls()[0].a, SongResultMission);
    // After the first frame the build-up lasts 60 frames and the panel slide 65.
    for (int32_t frame = 0; frame < 60; ++frame) {
        EXPECT_EQ(ResultTally.state, ResultFrameBuildUp) << frame;
        ASSERT_EQ(Frame(), 0);
        // The two border rows grow a tile a frame.
        if (frame < 20) {
            EXPECT_EQ(CountDraws("picture/result.png", 4), frame + 1);
        }
    }
    EXPECT_EQ(ResultTally.state, ResultPanelSlide);
    EXPECT_EQ(CountDraws("picture/clear.png", 1), 1) << "the MIDDLE medal";
    for (int32_t frame = 0; frame < 65; ++frame) {
        EXPECT_EQ(ResultTally.state, ResultPanelSlide) << frame;
        ASSERT_EQ(Frame(), 0);
    }
    EXPECT_EQ(ResultTally.state, ResultTallying);

    // DECIDE moves the build-up and the slide on at once.
    ResultScreenTeardown();
    Open({9, 100, 0, 0, {Unreachable, 0, Unreachable, 0}});
    ASSERT_EQ(Frame(), 0);
    // The first press ends the build-up, and the slide starts at timer 0; a second press ends the
    // slide.
    ASSERT_EQ(Press(), 0);
    EXPECT_EQ(ResultTally.state, ResultPanelSlide);
    EXPECT_EQ(ResultTally.timer, 0);
    ASSERT_EQ(Press(), 0);
    EXPECT_EQ(ResultTally.state, ResultTallying);
}

TEST_F(ResultScreen, DecideLeavesAfterTheWipeOut) {
    struct Case {
        int32_t stage, result, song;
        const char* picture;
    };
    // Stage 12 is a mission and returns 1. Stages 25, 29 and 30 are SUB GAME stages that return 2
    // and load a stage-clear picture.
    const Case cases[] = {{12, 1, SongResultMission, nullptr},
                          {25, 2, SongResultSubGame, "picture/stageClear1.png"},
                          {29, 2, SongResultSubGame, "picture/stageClear2.png"},
                          {30, 2, SongResultSubGame, "picture/stageClear3.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        HeadlessClearRecords();
        Open({c.stage, 5000, 0, 0, {Unreachable, 0, Unreachable, 0}});
        const auto& loads = HeadlessImageLoads();
        const bool stageClear = std::any_of(loads.begin(), loads.end(), [&](const HeadlessImageLoad& load) {
            return c.picture && load.file == c.picture;
        });
        EXPECT_EQ(stageClear, c.picture != nullptr);
        ASSERT_EQ(Frame(), 0);
        EXPECT_EQ(HeadlessMusicCalls()[0].a, c.song);
        // Stages above 24 fly the stage-clear picture for 160 frames and go from there straight to
        // the panel slide.
        if (c.stage > 24) {
            // The stage-clear picture flies for 160 frames.
            for (int32_t frame = 0; frame < 160; ++frame) {
                ASSERT_EQ(Frame(), 0);
                // A screenshot is taken at frames 20, 60, 100 and 140 of the flight.
                if (frame % 40 == 20) HarnessScreenshot("result_stage_clear_" + std::to_string(c.stage) + "_" +
                                                        std::to_string(frame));
            }
            EXPECT_EQ(ResultTally.state, ResultPanelSlide);
        }
        RunToTally();
        RunTally();
        ASSERT_EQ(Frame(), 0);
        HarnessScreenshot("result_stage_" + std::to_string(c.stage));
        EXPECT_EQ(ResultTally.newRecord, c.stage == 12 ? 1 : 0) << "only missions keep a best";
        ASSERT_EQ(Press(), 0);
        // The press after the tally plays gun08 and starts leaving.
        EXPECT_EQ(SoundsPlayed("sound/gun08.wav"), 1);
        EXPECT_EQ(ResultTally.state, ResultLeaving);
        // The wipe-out draws the fadeout picture 15 times a frame, and its last frame returns the
        // screen's result.
        for (int32_t frame = 1; frame < WipeFrames; ++frame) {
            ASSERT_EQ(Frame(), 0);
            EXPECT_EQ(CountDraws("picture/fadeout.png", -1), 15);
        }
        EXPECT_EQ(Frame(), c.result);
        EXPECT_EQ(WipeOutTimer, 0);
        ResultScreenTeardown();
    }
    // Only stage 12 wrote a best, at index 11; the SUB GAME stages left every other best at -1.
    EXPECT_EQ(SaveData.missionBest[11], 5000);
    for (int32_t mission = 0; mission < MissionCount; ++mission) {
        if (mission != 11) {
            EXPECT_EQ(SaveData.missionBest[mission], -1) << mission;
        }
    }
}

TEST_F(ResultScreen, AtMostFiveLifeAndSevenBombIcons) {
    struct Case {
        int32_t lives, bombs, ship;
        int32_t lifeIcons, bombIcons;
    };
    // Lives are shown as at most 5 icons and bombs as at most 7. Type A's lives use stock tile 1,
    // type B's tile 2, and bombs tile 0.
    const Case cases[] = {{9, 9, ShipTypeB, 5, 7}, {2, 3, ShipTypeA, 2, 3}, {0, 0, ShipTypeA, 0, 0}};
    for (const Case& c : cases) {
        Open({3, 0, c.bombs, c.lives, {Unreachable, 0, Unreachable, 0}}, c.ship);
        RunToTally();
        const int32_t lifeTile = c.ship == ShipTypeA ? 1 : 2;
        EXPECT_EQ(CountDraws("picture/stock.png", lifeTile), c.lifeIcons);
        EXPECT_EQ(CountDraws("picture/stock.png", 0), c.bombIcons);
        // The other ship's life tile is never drawn.
        EXPECT_EQ(CountDraws("picture/stock.png", 3 - lifeTile), 0);
        ResultScreenTeardown();
    }
}

TEST_F(ResultScreen, TeardownDeletesItsPicturesAndStopsTheSong) {
    Open({26, 0, 0, 0, {Unreachable, 0, Unreachable, 0}});
    std::vector<int32_t> handles(std::begin(ResultTiles), std::end(ResultTiles));
    handles.insert(handles.end(), std::begin(ResultStockIcons), std::end(ResultStockIcons));
    handles.insert(handles.end(), std::begin(ClearPictures), std::end(ClearPictures));
    handles.push_back(StageClearPicture);
    // Stage 26 loads 32 pictures, its stage-clear picture among them.
    ASSERT_EQ(LoadedPictures(handles), 32);
    HeadlessClearRecords();
    ResultScreenTeardown();
    EXPECT_EQ(LoadedPictures(handles), 0);
    ASSERT_EQ(HeadlessMusicCalls().size(), 1u);
    EXPECT_EQ(HeadlessMusicCalls()[0].op, "stop");
    // The teardown writes save.dat even when there is no new best.
    EXPECT_TRUE(fs::exists("save.dat"));
}

// The whole road through the scene loop: menu, mission select, a cleared mission 1, the result
// screen, and back to the mission select with the best in save.dat. The stage itself is a
// scripted frame that clears at once with 12340 points.
class MissionRoundTrip : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        MainMenuCursor = 0;
        MissionSelectLevel = 0;
        MissionSelectRow = 0;
        // The stub replaces the in-game frame for this fixture; TearDown restores InGameFrame so
        // later tests get the real stage.
        SceneFrames[SceneInGame] = ScriptedStage;
        ASSERT_TRUE(GameStart());
    }
    void TearDown() override {
        SceneFrames[SceneInGame] = InGameFrame;
        ReleaseGlyphFont();
        GameShutdown();
    }
    // Sets the score and reports the stage cleared on its first frame.
    static int32_t ScriptedStage() {
        Score = 12340;
        return InGameCleared;
    }
    // Runs frames with `key` pressed in the first, until the scene is `scene`.
    void RunUntil(int32_t scene, int32_t key = 0) {
        // The key is held only for the first frame, so it counts as a single fresh press.
        if (key != 0) HeadlessSetKey(key, true);
        // The 2000-frame cap turns a scene that never arrives into a failure.
        for (int32_t frame = 0; frame < 2000 && CurrentSceneId != scene; ++frame) {
            ASSERT_TRUE(GameRunFrame());
            if (key != 0) HeadlessSetKey(key, false);
        }
        ASSERT_EQ(CurrentSceneId, scene);
    }
    // Lets the current screen settle for a number of frames with nothing held.
    void Wait(int32_t frames) {
        for (int32_t frame = 0; frame < frames; ++frame) ASSERT_TRUE(GameRunFrame());
    }
};

// Raw key codes given to HeadlessSetKey.
constexpr int32_t KeyDecide = 44;
constexpr int32_t KeyDown = 208;

TEST_F(MissionRoundTrip, AClearedMissionRecordsItsBestAndComesBack) {
    Wait(WipeFrames);
    RunUntil(SceneMissionSelect, KeyDecide);
    Wait(WipeFrames);
    // Each DOWN is held for a frame and released for a frame, so every press is fresh and moves
    // the row once.
    for (int32_t row = 0; row < RowFirstMission; ++row) {
        HeadlessSetKey(KeyDown, true);
        Wait(1);
        HeadlessSetKey(KeyDown, false);
        Wait(1);
    }
    ASSERT_EQ(MissionSelectRow, RowFirstMission);
    HeadlessSetKey(KeyDecide, true);
    Wait(1);
    HeadlessSetKey(KeyDecide, false);
    // Five frames after DECIDE on a mission row, the sub-menu has reached its stage start.
    Wait(5);
    ASSERT_EQ(SubMenuStep, SubMenuStageStart);
    RunUntil(SceneResultScreen, KeyDecide);
    EXPECT_EQ(CurrentStage, 1);
    // Mission 1 starts with 2 lives and 3 bombs: 12340 + 10000 + 3000.
    while (ResultTally.state != ResultWaiting) {
        HeadlessSetKey(KeyDecide, true);
        Wait(1);
        HeadlessSetKey(KeyDecide, false);
        Wait(1);
    }
    EXPECT_EQ(ResultTally.score, 25340);
    RunUntil(SceneMissionSelect, KeyDecide);
    EXPECT_EQ(MissionSelectRow, RowFirstMission) << "back on the mission's row";
    // The mission select keeps its own copy of the bests, and mission 1's best sits at index 0.
    EXPECT_EQ(MissionBestsCopy[0], 25340);
    const std::vector<uint8_t> bytes = HarnessReadFile("save.dat");
    ASSERT_EQ(bytes.size(), static_cast<size_t>(SaveRecordSize));
    // Mission 1's best is the first value in save.dat.
    EXPECT_EQ(GetInt32(bytes.data()), 25340);
}


// The frame's rails and the panel's border as the player sees them, through the panel's glass,
// keep a pixel clear of every caption and number of the panel, "NEW RECORD!" included: the rails
// at x 176 cross "RESULT" and "NEW RECORD!" between their letters' columns.
TEST_F(ResultScreen, TheRailsKeepClearOfTheCaptions) {
    Open({5, 43210, 2, 3, {Unreachable, 0, Unreachable, 0}});
    RunToTally();
    // A press during the tally finishes it at once. With no earlier best, stage 5 sets a new
    // record, so NEW RECORD! is part of what is checked.
    ASSERT_EQ(Press(), 0);
    ASSERT_EQ(ResultTally.state, ResultWaiting);
    ASSERT_EQ(ResultTally.newRecord, 1);
    ScreenSetDrawTarget(-2);
    // ResultScreenFrame advances the screen's state, so compose restores the kept tally first, and
    // each call draws the same frame.
    const ResultTallyRecord kept = ResultTally;
    auto compose = [&] {
        ResultTally = kept;
        ResultScreenFrame();
    };
    std::string where;
    EXPECT_EQ(ShownOverCaptions({&ResultTiles[1], &ResultTiles[2], &ResultTiles[3], &ResultTiles[4]}, compose, &where), 0)
        << "first at " << where;
}

}  // namespace
