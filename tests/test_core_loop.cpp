// The scene loop: start-up, ESCAPE, the transition table, the SUB GAME's progression and pacing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/buttons.h"
#include "core/save_record.h"
#include "app/scene_loop.h"
#include "core/shared_state.h"
#include "core/songs.h"
#include "core/sound_table.h"
#include "engine/effects.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "screens/in_game.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "screens/main_menu.h"
#include "tests/harness/harness.h"

namespace {

// Key code that the headless input uses for ESCAPE. Start-up's key config maps ButtonEscape to
// this same value, as the start-up test checks.
constexpr int32_t EscKey = 1;

// A scene frame that returns the code the test gives it once, then stays.
int32_t ScriptedCode = 0;
// Counts every call, so a test can tell whether GameRunFrame reached the scene's frame at all or
// ended before it.
int32_t ScriptedCalls = 0;
// Clearing ScriptedCode after the read means a later frame returns 0 unless the test sets a new
// code through RunFrame.
int32_t ScriptedFrame() {
    ScriptedCalls++;
    int32_t code = ScriptedCode;
    ScriptedCode = 0;
    return code;
}

// GraphicsGetSize returns 0 only for a handle that still exists. The tests use this to see whether
// a scene change deleted a picture.
bool PictureAlive(int32_t handle) {
    int32_t width = 0, height = 0;
    return GraphicsGetSize(handle, &width, &height) == 0;
}

// Lists the working folder's entries by name. An equal list before and after a frame shows that no
// file was added or removed.
std::vector<std::string> FilesInFolder() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
    return names;
}

// Every scene's frame function is swapped for ScriptedFrame, so a transition depends only on the
// code the test passes in. The loop itself, the pacing and the loads and saves around transitions
// still run for real.
class CoreLoop : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // The real frames are kept in savedFrames so TearDown can put them back. Otherwise later
        // tests in the same process would keep running ScriptedFrame.
        for (int32_t scene = 0; scene < SceneCount; scene++) {
            savedFrames[scene] = SceneFrames[scene];
            SceneFrames[scene] = ScriptedFrame;
        }
        ScriptedCode = 0;
        ScriptedCalls = 0;
        // GameStart runs after the swap and leaves CurrentSceneId on the main menu. If it fails,
        // the ASSERT aborts the test before any frame runs.
        ASSERT_TRUE(GameStart());
    }
    void TearDown() override {
        // The restore loop after the shutdown mirrors the save in SetUp, scene by scene.
        GameShutdown();
        for (int32_t scene = 0; scene < SceneCount; scene++) SceneFrames[scene] = savedFrames[scene];
    }

    // Runs one frame of `scene` whose frame function returns `code`.
    bool RunFrame(int32_t scene, int32_t code) {
        // Setting the scene id directly lets a test start a frame from any scene without walking
        // the transitions that lead there. A false return means the loop should end.
        CurrentSceneId = scene;
        ScriptedCode = code;
        return GameRunFrame();
    }

    // One entry per scene, filled in SetUp and read back in TearDown.
    SceneFrameFunction savedFrames[SceneCount];
};

// The whole program, headless: the main menu runs until ESCAPE is held.
class CoreWinMain : public HarnessTest {};

// The call number on which the menu frame presses ESCAPE.
int32_t FramesBeforeEscape = 0;
// Holds ESCAPE from the Nth call on and always returns 0, so the menu never leaves. With N = 5,
// calls 1 to 5 run; the sixth frame sees ESCAPE before calling the scene, so both counters stop at
// 5.
int32_t MenuFrameThatPressesEscape() {
    ScriptedCalls++;
    EXPECT_EQ(CurrentSceneId, SceneMainMenu);
    if (ScriptedCalls == FramesBeforeEscape) HeadlessSetKey(EscKey, true);
    return 0;
}

TEST_F(CoreWinMain, StartsOnTheMainMenuAndEndsOnEscape) {
    SceneFrameFunction menuFrame = SceneFrames[SceneMainMenu];
    SceneFrames[SceneMainMenu] = MenuFrameThatPressesEscape;
    ScriptedCalls = 0;
    FramesBeforeEscape = 5;
    // WinMain is called with null arguments and must return 0 when ESCAPE ends the loop.
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    SceneFrames[SceneMainMenu] = menuFrame;
    EXPECT_EQ(ScriptedCalls, 5);
    EXPECT_EQ(FramesRun, 5);
    // Five paced frames of 16 ms.
    EXPECT_GE(TimeNowMs(), 5 * 16);
    // Start-up makes 15 music calls: the open and one add per song. That leaves one more, the
    // closing call made when WinMain shuts down, for 16 in all.
    const std::vector<HeadlessMusicCall>& calls = HeadlessMusicCalls();
    ASSERT_EQ(calls.size(), 16u);
    EXPECT_EQ(calls.front().op, "open");
    EXPECT_EQ(calls.back().op, "close");
}

// Start-up reads save.dat before it chooses the window mode, config.dat before the first frame,
// and loads what every screen shares in its order, the main menu last.
class CoreStartUp : public HarnessTest {
protected:
    // This shutdown covers a failed ASSERT that leaves an iteration before the loop's own
    // GameShutdown call.
    void TearDown() override { GameShutdown(); }
};

TEST_F(CoreStartUp, ReadsTheFilesAndLoadsWhatEveryScreenShares) {
    // Both modes are run because the windowed choice must follow the flag read from save.dat.
    for (bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "windowed");
        // Wiping the headless records means the image and music lists hold only this iteration's
        // start-up.
        HeadlessReset();
        SaveData = SaveRecord{};
        LoadSaveRecord();
        // The record is written with two markers: the full-screen flag and a tenth ranking score
        // of 4321.
        SaveData.fullScreen = fullScreen ? 1 : 0;
        SaveData.rankingScore[9] = 4321;
        ASSERT_TRUE(WriteSaveRecord());
        // The key config is loaded, changed only in the shot key, and saved.
        LoadKeyConfig();
        KeyConfig.keys[ButtonShot] = 57;
        ASSERT_TRUE(SaveKeyConfig());
        // Clearing both records in memory means the checks below pass only if GameStart read them
        // back from the files.
        SaveData = SaveRecord{};
        KeyConfig = KeyConfigRecord{};

        ASSERT_TRUE(GameStart());
        EXPECT_EQ(HeadlessWindowTitle(), "弾幕トレノヴァ");
        EXPECT_EQ(HeadlessWindowedChosen(), !fullScreen);
        EXPECT_EQ(SaveData.rankingScore[9], 4321);
        EXPECT_EQ(KeyConfig.keys[ButtonShot], 57);
        // ButtonEscape still holds 1 because only the shot key was changed before saving.
        EXPECT_EQ(KeyConfig.keys[ButtonEscape], 1);
        EXPECT_EQ(CurrentSceneId, SceneMainMenu);
        // Every sound table entry must hold a positive handle once start-up is done.
        for (int32_t entry = 0; entry < SoundEntryCount; entry++) EXPECT_GT(SoundTable[entry], 0) << entry;

        // The expected parameters of one picture load. The all-zero rows are plain pictures not
        // cut into tiles. Each count is columns times rows, for example 60 = 20 × 3 for
        // alphabet.png.
        struct Load {
            const char* file;
            int32_t count, columns, rows, tileW, tileH;
        };
        const Load loads[] = {
            {"picture/fadein.png", 0, 0, 0, 0, 0},       {"picture/fadeout.png", 0, 0, 0, 0, 0},
            {"picture/number.png", 12, 12, 1, 8, 16},    {"picture/menuicon.png", 15, 3, 5, 72, 24},
            {"picture/menutile.png", 6, 6, 1, 16, 16},   {"picture/menutype.png", 6, 3, 2, 128, 128},
            {"picture/alphabet.png", 60, 20, 3, 8, 16},
        };
        const std::vector<HeadlessImageLoad>& done = HeadlessImageLoads();
        // The loads are compared index by index, which checks their order as well as their
        // content.
        ASSERT_EQ(done.size(), std::size(loads));
        for (size_t i = 0; i < done.size(); i++) {
            EXPECT_EQ(done[i].file, loads[i].file);
            EXPECT_TRUE(done[i].loaded) << loads[i].file;
            EXPECT_EQ(done[i].count, loads[i].count) << loads[i].file;
            EXPECT_EQ(done[i].columns, loads[i].columns) << loads[i].file;
            EXPECT_EQ(done[i].rows, loads[i].rows) << loads[i].file;
            EXPECT_EQ(done[i].tileW, loads[i].tileW) << loads[i].file;
            EXPECT_EQ(done[i].tileH, loads[i].tileH) << loads[i].file;
        }
        // The songs come last, once the menu is ready; nothing plays yet.
        const std::vector<HeadlessMusicCall>& music = HeadlessMusicCalls();
        // The 15 calls are the open plus the fourteen song adds.
        ASSERT_EQ(music.size(), 15u);
        EXPECT_EQ(music.front().op, "open");
        GameShutdown();
    }
}

// Name entry needs a score strictly above the tenth one: 60001 qualifies, while 60000 and 59999 do
// not. The special ship never enters, even at 2000000. A negative tenth lets a score of 0 in.
TEST(CoreLoopRules, SubGameRunEndsInNameEntryOnlyAboveTheTenthScore) {
    struct Case {
        int32_t score, tenth;
        uint8_t special;
        bool nameEntry;
    };
    const Case cases[] = {
        {60001, 60000, 0, true},
        {60000, 60000, 0, false},
        {59999, 60000, 0, false},
        {2000000, 60000, 1, false},
        {0, -5, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SubGameRunEntersNameEntry(c.score, c.tenth, c.special), c.nameEntry)
            << c.score << " against " << c.tenth << ", special " << int(c.special);
    }
}

// The second loop needs ending code 1, at least two lives and no continue. Lives 1 or 0, a
// continue, or code 2 all refuse it.
TEST(CoreLoopRules, OnlyTheFirstEndingOffersTheSecondLoop) {
    struct Case {
        int32_t code, lives, continued;
        bool secondLoop;
    };
    const Case cases[] = {
        {1, 2, 0, true}, {1, 5, 0, true}, {1, 1, 0, false}, {1, 0, 0, false},
        {1, 3, 1, false}, {2, 2, 0, false}, {2, 4, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EndingStartsSecondLoop(c.code, c.lives, c.continued), c.secondLoop)
            << "code " << c.code << ", lives " << c.lives << ", continued " << c.continued;
    }
}

// After the open, call number id adds song id from SongFiles[id - 1]. The first and last file
// names are checked by value.
TEST_F(CoreLoop, StartUpOpensTheMidiDeviceAndRegistersTheFourteenSongs) {
    EXPECT_EQ(CurrentSceneId, SceneMainMenu);
    const std::vector<HeadlessMusicCall>& calls = HeadlessMusicCalls();
    ASSERT_EQ(calls.size(), 15u);
    EXPECT_EQ(calls[0].op, "open");
    for (int32_t id = 1; id <= SongCount; id++) {
        EXPECT_EQ(calls[id].op, "add");
        EXPECT_EQ(calls[id].a, id);
        EXPECT_EQ(calls[id].file, SongFiles[id - 1]);
    }
    EXPECT_STREQ(SongFiles[0], "music/event11_n31.mid");
    EXPECT_STREQ(SongFiles[13], "music/lightningdeity.mid");
}

// Each scene first runs one normal frame. Then ESCAPE and a dictionary flag are set together; the
// flag would give a stage exit something to save. The frame with code 3 must end the loop without
// calling the scene, changing it or writing a file.
TEST_F(CoreLoop, EscapeEndsTheLoopBeforeTheScenesFrameAndWritesNothing) {
    const std::vector<std::string> filesBefore = FilesInFolder();
    for (int32_t scene : {SceneMainMenu, SceneInGame}) {
        ASSERT_TRUE(RunFrame(scene, 0));
        EXPECT_EQ(ScriptedCalls, 1);
        HeadlessSetKey(EscKey, true);
        DictionarySessionFlags[20] = 1;
        EXPECT_FALSE(RunFrame(scene, 3));
        EXPECT_EQ(ScriptedCalls, 1);
        EXPECT_EQ(CurrentSceneId, scene);
        EXPECT_EQ(FilesInFolder(), filesBefore);
        HeadlessSetKey(EscKey, false);
        // The flag and the key are undone, and ReadInput runs, so the next scene starts with
        // ESCAPE no longer held.
        DictionarySessionFlags[20] = 0;
        ScriptedCalls = 0;
        ReadInput();
    }
}

TEST_F(CoreLoop, ClosingTheWindowEndsTheLoop) {
    // A pending close ends the loop before the scene's frame, so the call count stays 0.
    HeadlessRequestClose();
    EXPECT_FALSE(RunFrame(SceneMainMenu, 0));
    EXPECT_EQ(ScriptedCalls, 0);
}

TEST_F(CoreLoop, TheMainMenusExitItemEndsWithoutPacing) {
    int32_t before = TimeNowMs();
    // Code 6 from the menu ends the loop. An unchanged clock shows that this exit skips the pacing
    // wait.
    EXPECT_FALSE(RunFrame(SceneMainMenu, 6));
    EXPECT_EQ(TimeNowMs(), before);
}

// In-game code 1 quits, 2 fails and 3 clears. A result screen's code 2 carries the score to the
// next stage, except stages 27 and 30, which go to the ending. An ending with code 1 and enough
// lives starts stage 28.
TEST_F(CoreLoop, TransitionTable) {
    struct Case {
        int32_t scene, stage, code;
        int32_t score, lives, continued;
        uint8_t special;
        int32_t next, nextStage, carried;  // carried -1: CarriedScore untouched
    };
    const int32_t tenth = 60000;
    const Case cases[] = {
        {SceneMainMenu, 0, 1, 0, 0, 0, 0, SceneMissionSelect, 0, -1},
        {SceneMainMenu, 0, 2, 0, 0, 0, 0, ScenePlayerSelect, 0, -1},
        {SceneMainMenu, 0, 3, 0, 0, 0, 0, SceneRankingView, 0, -1},
        {SceneMainMenu, 0, 4, 0, 0, 0, 0, SceneDictionary, 0, -1},
        {SceneMainMenu, 0, 5, 0, 0, 0, 0, SceneOptionsScreen, 0, -1},
        {SceneMainMenu, 0, 7, 0, 0, 0, 0, SceneMainMenu, 0, -1},
        {SceneMissionSelect, 12, 1, 0, 0, 0, 0, SceneInGame, 12, 0},
        {SceneMissionSelect, 12, 2, 0, 0, 0, 0, SceneMainMenu, 12, -1},
        {ScenePlayerSelect, 25, 1, 0, 0, 0, 0, SceneInGame, 25, 0},
        {ScenePlayerSelect, 25, 2, 0, 0, 0, 0, SceneMainMenu, 25, -1},
        {SceneRankingView, 0, 1, 0, 0, 0, 0, SceneMainMenu, 0, -1},
        {SceneDictionary, 0, 1, 0, 0, 0, 0, SceneMainMenu, 0, -1},
        {SceneOptionsScreen, 0, 1, 0, 0, 0, 0, SceneMainMenu, 0, -1},
        {SceneInGame, 5, 1, 9000, 0, 0, 0, SceneMissionSelect, 5, -1},
        {SceneInGame, 26, 1, 90000, 3, 0, 0, SceneMainMenu, 26, -1},
        {SceneInGame, 24, 2, 90000, 0, 0, 0, SceneMissionSelect, 24, -1},
        {SceneInGame, 25, 2, tenth + 1, 0, 0, 0, SceneNameEntry, 25, -1},
        {SceneInGame, 25, 2, tenth, 0, 0, 0, SceneRankingView, 25, -1},
        {SceneInGame, 29, 2, tenth + 1, 0, 0, 1, SceneRankingView, 29, -1},
        {SceneInGame, 5, 3, 9000, 2, 0, 0, SceneResultScreen, 5, -1},
        {SceneResultScreen, 5, 1, 9000, 2, 0, 0, SceneMissionSelect, 5, -1},
        {SceneResultScreen, 25, 2, 11111, 2, 0, 0, SceneInGame, 26, 11111},
        {SceneResultScreen, 26, 2, 22222, 2, 0, 0, SceneInGame, 27, 22222},
        {SceneResultScreen, 28, 2, 33333, 2, 0, 0, SceneInGame, 29, 33333},
        {SceneResultScreen, 29, 2, 44444, 2, 0, 0, SceneInGame, 30, 44444},
        {SceneResultScreen, 27, 2, 55555, 2, 0, 0, SceneEndingScreen, 27, -1},
        {SceneResultScreen, 30, 2, 66666, 2, 0, 0, SceneEndingScreen, 30, -1},
        {SceneNameEntry, 30, 1, 0, 0, 0, 0, SceneRankingView, 30, -1},
        {SceneEndingScreen, 27, 1, 77777, 2, 0, 0, SceneInGame, 28, 77777},
        {SceneEndingScreen, 27, 1, tenth + 1, 1, 0, 0, SceneNameEntry, 27, -1},
        {SceneEndingScreen, 27, 1, tenth, 4, 1, 0, SceneRankingView, 27, -1},
        {SceneEndingScreen, 30, 2, tenth + 1, 5, 0, 0, SceneNameEntry, 30, -1},
        {SceneEndingScreen, 30, 2, tenth + 1, 5, 0, 1, SceneRankingView, 30, -1},
    };
    for (const Case& c : cases) {
        // This is the tenth ranking score the name-entry rule compares against, set again for
        // every case.
        SaveData.rankingScore[RankingRows - 1] = tenth;
        CurrentStage = c.stage;
        // A value of -7 is one no transition writes, so any case that leaves CarriedScore alone
        // shows it still.
        CarriedScore = -7;
        Score = c.score;
        PlayerShip.lives = c.lives;
        Continued = c.continued;
        SpecialShip = c.special;
        // Both flags start at 1 so the check below can see which transitions clear them.
        SubGameCleared = 1;
        SecondLoopCleared = 1;
        // Setting up the menu first gives it pictures, so the frame can be checked for deleting
        // them.
        if (c.scene == SceneMainMenu) MainMenuSetup();
        // Any non-zero state works here: a fresh menu setup shows itself by putting the state back
        // to 0.
        MainMenuState = 5;
        // The old icon handle is kept to test its deletion after the frame.
        const int32_t menuIcon = MenuIcons[0];
        ASSERT_TRUE(RunFrame(c.scene, c.code));
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << ", stage " << c.stage << ", code " << c.code);
        EXPECT_EQ(CurrentSceneId, c.next);
        // Leaving the menu deletes its pictures first; every way back to it sets it up afresh.
        if (c.scene == SceneMainMenu) {
            // Only code 7, which stays on the menu, keeps the old icon.
            EXPECT_EQ(PictureAlive(menuIcon), c.next == SceneMainMenu);
        }
        if (c.next == SceneMainMenu && c.scene != SceneMainMenu) {
            EXPECT_EQ(MainMenuState, 0);
            EXPECT_TRUE(PictureAlive(MenuIcons[0]));
        }
        // Only these scenes use CurrentStage, so the stage is checked for them alone.
        if (c.next == SceneInGame || c.next == SceneResultScreen || c.next == SceneEndingScreen) {
            EXPECT_EQ(CurrentStage, c.nextStage);
        }
        EXPECT_EQ(CarriedScore, c.carried < 0 ? -7 : c.carried);
        // Leaving the ranking view and starting the second loop clear the ending's two flags.
        if (c.scene == SceneRankingView || c.scene == SceneEndingScreen) {
            // Leaving the ranking view always clears the flags. An ending clears them only when it
            // starts the second loop in game.
            bool cleared = c.scene == SceneRankingView || c.next == SceneInGame;
            EXPECT_EQ(SubGameCleared, cleared ? 0 : 1);
            EXPECT_EQ(SecondLoopCleared, cleared ? 0 : 1);
        }
    }
}

TEST_F(CoreLoop, TheStagesPicturesStayLoadedUnderTheResultScreenOnly) {
    CurrentStage = 5;
    ASSERT_TRUE(RunFrame(SceneMissionSelect, 1));
    // The stage's window picture is loaded on the way into the game and kept to track its
    // lifetime.
    int32_t window = WindowPicture;
    EXPECT_TRUE(PictureAlive(window));
    ASSERT_TRUE(RunFrame(SceneInGame, 3));
    EXPECT_EQ(CurrentSceneId, SceneResultScreen);
    EXPECT_TRUE(PictureAlive(window));
    // Code 1 from the result screen goes back to mission select and frees the picture.
    ASSERT_TRUE(RunFrame(SceneResultScreen, 1));
    EXPECT_FALSE(PictureAlive(window));

    // The next SUB GAME stage loads them afresh once the last ones are gone.
    CurrentStage = 25;
    ASSERT_TRUE(RunFrame(ScenePlayerSelect, 1));
    window = WindowPicture;
    ASSERT_TRUE(RunFrame(SceneInGame, 3));
    // Going on from stage 25 to 26 frees the old window and loads a new one under a new handle.
    ASSERT_TRUE(RunFrame(SceneResultScreen, 2));
    EXPECT_EQ(CurrentStage, 26);
    EXPECT_FALSE(PictureAlive(window));
    EXPECT_TRUE(PictureAlive(WindowPicture));

    // A quit or a failure releases them at once.
    for (int32_t code : {1, 2}) {
        CurrentStage = 7;
        ASSERT_TRUE(RunFrame(SceneMissionSelect, 1));
        window = WindowPicture;
        ASSERT_TRUE(RunFrame(SceneInGame, code));
        EXPECT_EQ(CurrentSceneId, SceneMissionSelect);
        EXPECT_FALSE(PictureAlive(window)) << "code " << code;
    }
}

TEST_F(CoreLoop, QuittingASubGameStageStopsTheSongButQuittingAMissionDoesNot) {
    for (int32_t stage : {7, 27}) {
        HeadlessClearRecords();
        CurrentStage = stage;
        ASSERT_TRUE(RunFrame(SceneInGame, 1));
        bool stopped = false;
        for (const HeadlessMusicCall& call : HeadlessMusicCalls()) {
            // A stop with argument 0 counts. It should appear only for a stage above 24, so 27
            // stops the song and 7 does not.
            if (call.op == "stop" && call.a == 0) stopped = true;
        }
        EXPECT_EQ(stopped, stage > 24) << "stage " << stage;
    }
}

TEST_F(CoreLoop, EveryWayOutOfAStageKeepsTheDictionaryEntriesMetInIt) {
    // The save record is loaded first, so the checks below start from what the file holds.
    LoadSaveRecord();
    for (int32_t code : {1, 2, 3}) {
        std::filesystem::remove("save.dat");
        // Codes 1, 2 and 3 use entries 17, 18 and 19, so each exit meets a different new entry.
        int32_t entry = 16 + code;
        DictionarySessionFlags[entry] = 1;
        CurrentStage = 3;
        ASSERT_TRUE(RunFrame(SceneInGame, code));
        EXPECT_EQ(SaveData.dictionarySeen[entry], 1) << "code " << code;
        EXPECT_EQ(DictionarySessionFlags[entry], 0);
        // Every exit copies the session flag into dictionarySeen, clears the flag and writes
        // save.dat again.
        EXPECT_TRUE(std::filesystem::exists("save.dat"));
    }
    // A stage that met nothing new writes nothing.
    std::filesystem::remove("save.dat");
    // Entry 17 was already saved in the first round, so it is nothing new and no file appears.
    DictionarySessionFlags[17] = 1;
    ASSERT_TRUE(RunFrame(SceneInGame, 2));
    EXPECT_FALSE(std::filesystem::exists("save.dat"));
}

struct Crowd {
    int32_t bullets, shots, effects, enemies;
};

// Writes the live counts directly; shots are the first `shots` slots marked active.
void SetCrowd(const Crowd& crowd) {
    LiveBulletCount = crowd.bullets;
    for (int32_t slot = 0; slot < ShotSlotCount; slot++) ShotPool[slot].active = slot < crowd.shots ? 1 : 0;
    LiveEffectCount = crowd.effects;
    LiveEnemyCount = crowd.enemies;
}

// Every case fits load = bullets + 3 × shots + 2 × (effects + enemies), for example 138 + 72 =
// 210. In game, a load of 210 or more gives 33 ms and 209 gives 16; the result screen stays at 16
// even at 210.
TEST_F(CoreLoop, CrowdedInGameFramesTakeThirtyThreeMilliseconds) {
    struct Case {
        int32_t scene;
        Crowd crowd;
        int32_t load, frameMs;
    };
    const Case cases[] = {
        {SceneInGame, {70, 24, 0, 0}, 142, 16},
        {SceneInGame, {140, 24, 0, 0}, 212, 33},
        {SceneInGame, {137, 24, 0, 0}, 209, 16},
        {SceneInGame, {138, 24, 0, 0}, 210, 33},
        {SceneInGame, {0, 0, 50, 55}, 210, 33},
        {SceneInGame, {1, 1, 51, 52}, 210, 33},
        {SceneResultScreen, {138, 24, 0, 0}, 210, 16},
    };
    for (const Case& c : cases) {
        SetCrowd(c.crowd);
        EXPECT_EQ(FrameLoad(), c.load);
        // The first call sets the start of the frame. The clock is read before 5 ms pass, so the
        // second call's wait brings the total to exactly one frame.
        PaceFrame(c.scene);
        int32_t start = TimeNowMs();
        HeadlessAdvanceTimeMs(5);
        PaceFrame(c.scene);
        EXPECT_EQ(TimeNowMs() - start, c.frameMs) << "load " << c.load;
        // A frame that took longer already waits no more.
        HeadlessAdvanceTimeMs(40);
        start = TimeNowMs();
        PaceFrame(c.scene);
        EXPECT_EQ(TimeNowMs(), start);
    }
    // The counts are cleared so later tests start with an empty crowd.
    SetCrowd({0, 0, 0, 0});
}

TEST_F(CoreLoop, PacingSurvivesTheClockWrappingOrGoingBack) {
    for (int32_t scene : {SceneMainMenu, SceneInGame}) {
        // 300 bullets put the in-game load over 210, so its frame is 33 ms; the menu's is 16 ms
        // regardless.
        SetCrowd({300, 0, 0, 0});
        int32_t frameMs = scene == SceneInGame ? 33 : 16;
        // The clock sits just below the 31-bit limit; the next reading, 98 ms later, is past a
        // whole frame.
        HeadlessSetTimeMs(0x7FFFFFFF - 100);
        PaceFrame(scene);
        HeadlessSetTimeMs(0x7FFFFFFF - 2);
        PaceFrame(scene);  // more than a frame has passed: no wait
        EXPECT_EQ(TimeNowMs(), 0x7FFFFFFF - 2);
        // Eight milliseconds later the 31-bit clock has wrapped to 5.
        HeadlessSetTimeMs(5);
        PaceFrame(scene);
        // Since the last frame, 8 ms have passed across the wrap, so the wait is the rest of the
        // frame: 16 − 8 ends at 13, and 33 − 8 at 30.
        EXPECT_EQ(TimeNowMs(), 5 + frameMs - 8);
        // A reading behind the last one never waits more than one frame.
        int32_t last = TimeNowMs();
        HeadlessSetTimeMs(last - 10);
        // The reading goes back 10 ms from the last one. The check allows any wait up to one
        // frame.
        PaceFrame(scene);
        EXPECT_LE(TimeNowMs() - (last - 10), frameMs);
    }
    // The crowd is emptied for any test that runs after this one.
    SetCrowd({0, 0, 0, 0});
}

}  // namespace
