// The stage start: the reset of the play state, each stage's set-up row, and the DEMO PLAY
// replay files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/save_record.h"
#include "core/shared_state.h"
#include "engine/background.h"
#include "engine/enemies.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/headless.h"
#include "stages/stage_dispatcher.h"
#include "stages/stage_start.h"
#include "tests/harness/harness.h"

namespace fs = std::filesystem;

namespace {

// Fixture for StartStage. SetUp moves the working directory into a replays folder with a demo
// subfolder, then resets every global that StartStage reads: demo flag, chosen ship, carried
// score, dictionary marks, replay buffer and ship. TearDown moves back to the starting directory.
// Replay files stay in that folder between tests, so any test that reads one writes it first.
class StageStartTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // A folder of our own with a real demo/ folder, so that no test writes beside the built game.
        home = fs::current_path();
        folder = home / "replays";
        // Creates both replays and replays/demo. WriteReplay opens "demo/stageN.dat" by relative
        // path, so the directory change after this is what puts the files here.
        fs::create_directories(folder / "demo");
        fs::current_path(folder);
        DemoPlayback = 0;
        ChosenShip = ShipTypeA;
        CarriedScore = 0;
        // A demo-play start sets session flag 6 only while this saved entry is 0, as
        // TheFirstDemoPlayShowsTheDummySystemOnce shows. Clearing it gives each test a first
        // showing.
        SaveData.dictionarySeen[6] = 0;
        for (int32_t& flag : DictionarySessionFlags) flag = 0;
        // Zeroed so a test can tell bytes loaded from a replay from leftovers. For example,
        // ReplayBuffer[ReplayInputBytes] reads 1 only after a B-TYPE replay has been read.
        for (uint8_t& b : ReplayBuffer) b = 0;
        PlayerShip = {};
    }
    void TearDown() override {
        // Restored first, so the harness and later tests run from the starting directory again.
        fs::current_path(home);
        DemoPlayback = 0;
        ChosenShip = ShipTypeA;
    }

    // StartStage reads the stage from CurrentStage, so this helper sets it first.
    static void Start(int32_t stage) {
        CurrentStage = stage;
        StartStage();
    }

    // A replay of `size` bytes: input byte i is i mod 128, then the ship type where it fits.
    static void WriteReplay(int32_t stage, int32_t size, int32_t ship) {
        // Zero-filled, so bytes past the input area and the ship value stay 0, as in the "one byte
        // long" case.
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        // Fills only the first min(size, ReplayInputBytes) bytes. For example, byte 200 holds 200
        // mod 128 = 72.
        for (int32_t i = 0; i < size && i < ReplayInputBytes; ++i) bytes[i] = static_cast<uint8_t>(i % 128);
        // The ship is stored little-endian in up to four bytes, and only the bytes that fall
        // inside `size` are written. Ship 256 gives 0, 1, 0, 0 and ship -1 gives four 0xFF bytes.
        for (int32_t k = 0; k < 4 && ReplayInputBytes + k < size; ++k) {
            bytes[ReplayInputBytes + k] = static_cast<uint8_t>(static_cast<uint32_t>(ship) >> (8 * k));
        }
        // "wb" truncates, so each call replaces the stage's earlier replay instead of appending to
        // it.
        const std::string name = "demo/stage" + std::to_string(stage) + ".dat";
        FILE* file = std::fopen(name.c_str(), "wb");
        // ASSERT in a void helper ends only this helper, not the calling test.
        ASSERT_NE(file, nullptr);
        // With size 0 nothing is written, but the file still exists. The "empty" case is therefore
        // a present, zero-byte file, unlike stage 7, for which no file is ever written.
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    // Counts "play" calls for song `id` in the headless music record. The record keeps growing
    // until HeadlessClearRecords.
    static int32_t SongsPlayed(int32_t id) {
        int32_t n = 0;
        for (const HeadlessMusicCall& call : HeadlessMusicCalls()) n += call.op == "play" && call.a == id ? 1 : 0;
        return n;
    }

    fs::path home;
    fs::path folder;
};

TEST_F(StageStartTest, MissionThreeForcesBTypeWithTwoLivesAndThreeBombsAndShowsTheRootBlocks) {
    ChosenShip = ShipTypeA;
    Start(3);
    EXPECT_EQ(PlayerShip.type, ShipTypeB);
    EXPECT_EQ(ChosenShip, ShipTypeA) << "the choice itself is kept";
    EXPECT_EQ(PlayerShip.lives, 2);
    EXPECT_EQ(PlayerShip.bombs, 3);
    // Session flag 53 is the mark that the table of the next test calls rootBlocksShown.
    EXPECT_EQ(DictionarySessionFlags[53], 1);
    EXPECT_EQ(BackgroundLayout, 4);
    EXPECT_EQ(VerticalScrollSpeed, 3.0);
    EXPECT_EQ(HorizontalScrollSpeed, 0.0);
    // Exactly one start of song 4, made by this StartStage.
    EXPECT_EQ(SongsPlayed(4), 1);
}

TEST_F(StageStartTest, EachStageStartsWithItsRow) {
    struct Case {
        int32_t stage, chosen, ship, lives, bombs, extend1, extend2;
        double scroll;
        int32_t layout, song, rootBlocksShown;
    };
    // Rows where `chosen` and `ship` differ are stages that force a type. Stage 2 turns a B choice
    // into A, stage 9 does the same, and stage 10 turns an A choice into B. Stages 20, 21, 24 and
    // 25 replace the 999999 extend thresholds with their own.
    const Case cases[] = {
        {1, ShipTypeB, ShipTypeB, 2, 3, 999999, 999999, 1.0, 0, 4, 0},
        {2, ShipTypeB, ShipTypeA, 2, 3, 999999, 999999, 3.0, 4, 4, 1},
        {4, ShipTypeB, ShipTypeB, 0, 0, 999999, 999999, 1.0, 0, 4, 0},
        {7, ShipTypeA, ShipTypeA, 0, 1, 999999, 999999, 2.0, 4, 4, 0},
        {8, ShipTypeA, ShipTypeA, 0, 0, 999999, 999999, 1.0, 0, 4, 1},
        {9, ShipTypeB, ShipTypeA, 0, 1, 999999, 999999, 2.0, 1, 6, 0},
        {10, ShipTypeA, ShipTypeB, 0, 1, 999999, 999999, 2.0, 1, 6, 0},
        {15, ShipTypeA, ShipTypeA, 0, 1, 999999, 999999, 1.0, 5, 6, 0},
        {20, ShipTypeA, ShipTypeA, 0, 0, 105000, 999999, 1.0, 2, 7, 0},
        {21, ShipTypeA, ShipTypeA, 0, 0, 60000, 999999, 1.0, 2, 7, 0},
        {22, ShipTypeB, ShipTypeB, 1, 1, 999999, 999999, 1.0, 2, 7, 0},
        {24, ShipTypeA, ShipTypeA, 0, 1, 160000, 999999, 1.0, 2, 7, 0},
        {25, ShipTypeB, ShipTypeB, 2, 3, 300000, 1000000, 3.0, 4, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // Cleared each case because the music record and the flags pile up. Without this, stage 2
        // would count song 4 twice, once from stage 1's start.
        for (int32_t& flag : DictionarySessionFlags) flag = 0;
        HeadlessClearRecords();
        ChosenShip = c.chosen;
        Start(c.stage);
        EXPECT_EQ(PlayerShip.type, c.ship);
        EXPECT_EQ(PlayerShip.lives, c.lives);
        EXPECT_EQ(PlayerShip.bombs, c.bombs);
        EXPECT_EQ(ExtendThresholds.first, c.extend1);
        EXPECT_EQ(ExtendThresholds.second, c.extend2);
        EXPECT_EQ(VerticalScrollSpeed, c.scroll);
        EXPECT_EQ(BackgroundLayout, c.layout);
        EXPECT_EQ(SongsPlayed(c.song), 1);
        EXPECT_EQ(DictionarySessionFlags[53], c.rootBlocksShown);
    }
}

TEST_F(StageStartTest, TheSecondSubGameStageCarriesStockAndScoreAndKeepsAGivenExtend) {
    // Stock is set before the start and is expected to survive it, so stage 26 must not reset
    // lives or bombs.
    PlayerShip.lives = 4;
    PlayerShip.bombs = 1;
    // Carried into Score. 350000 marks the first extend as given but not the second.
    CarriedScore = 350000;
    ChosenShip = ShipTypeB;
    Start(26);
    EXPECT_EQ(PlayerShip.lives, 4);
    EXPECT_EQ(PlayerShip.bombs, 1);
    EXPECT_EQ(PlayerShip.type, ShipTypeB);
    EXPECT_EQ(Score, 350000);
    EXPECT_EQ(ExtendThresholds.firstGiven, 1);
    EXPECT_EQ(ExtendThresholds.secondGiven, 0);
    EXPECT_EQ(BackgroundLayout, 1);
    EXPECT_EQ(SongsPlayed(13), 1);
    // A score of exactly a threshold counts it as given.
    CarriedScore = 1000000;
    // Lives and bombs left over from the stage 26 start are still in place here; only the carried
    // score changed.
    Start(30);
    EXPECT_EQ(ExtendThresholds.firstGiven, 1);
    EXPECT_EQ(ExtendThresholds.secondGiven, 1);
}

TEST_F(StageStartTest, EveryStageStartsFromACleanDispatcherItemEnemiesAndGround) {
    // Every value below is set away from its start value, so one Start(5) must reset each of them.
    StageClock = {12, 17, 1};
    StageOutcome = StageCleared;
    ScriptBossAlive = 1;
    ConditionBroken = 1;
    ScriptBranch = 2;
    ExtendItemTaken = 1;
    PowerUpItem.kind = ItemExtend;
    PowerUpItem.frame = 20;
    BackgroundOverlay = 1;
    ScrollPhaseX = 7.5;
    ScrollPhaseY = 3.0;
    HorizontalScrollSpeed = 1.0;
    // A live Satellite shows that the start empties the enemy pool.
    SpawnEnemy(Satellite, 0, 0, 120, -70);
    Start(5);
    EXPECT_EQ(StageClock.tick, 0);
    EXPECT_EQ(StageClock.frameInTick, 0);
    EXPECT_EQ(StageClock.stopped, 0);
    EXPECT_EQ(StageOutcome, StageRunning);
    EXPECT_EQ(ScriptBossAlive, 0);
    EXPECT_EQ(ConditionBroken, 0);
    EXPECT_EQ(ScriptBranch, 0);
    EXPECT_EQ(ExtendItemTaken, 0);
    EXPECT_EQ(PowerUpItem.kind, ItemNone);
    EXPECT_EQ(PowerUpItem.frame, 0);
    EXPECT_EQ(BackgroundOverlay, 0);
    EXPECT_EQ(ScrollPhaseX, 0.0);
    EXPECT_EQ(ScrollPhaseY, 0.0);
    EXPECT_EQ(HorizontalScrollSpeed, 0.0);
    EXPECT_EQ(IsEnemyTypeAlive(Satellite), 0);
    EXPECT_EQ(PlayerShip.control, 1);
    EXPECT_EQ(PlayerShip.x, ShipStartX);
}

TEST_F(StageStartTest, ADemoPlayFliesTheReplaysShipAndKeepsTheChoice) {
    WriteReplay(5, ReplayFileBytes, ShipTypeB);
    DemoPlayback = 1;
    ChosenShip = ShipTypeA;
    // A non-zero cursor checks that the start rewinds replay reading to 0.
    ReplayCursor = 77;
    Start(5);
    EXPECT_EQ(PlayerShip.type, ShipTypeB);
    EXPECT_EQ(ChosenShip, ShipTypeA);
    EXPECT_EQ(ReplayCursor, 0);
    EXPECT_EQ(ReplayBuffer[0], 0);
    // Byte 200 holds 72, as WriteReplay placed it, which shows the file was read into the buffer.
    EXPECT_EQ(ReplayBuffer[200], 200 % 128);
    // The low byte of the ship value: 1 for the B-TYPE written above.
    EXPECT_EQ(ReplayBuffer[ReplayInputBytes], 1);
    // Mission 2 forces its own ship whatever the replay says.
    WriteReplay(2, ReplayFileBytes, ShipTypeB);
    Start(2);
    EXPECT_EQ(PlayerShip.type, ShipTypeA);
}

TEST_F(StageStartTest, TheFirstDemoPlayShowsTheDummySystemOnce) {
    WriteReplay(4, ReplayFileBytes, ShipTypeA);
    DemoPlayback = 1;
    Start(4);
    EXPECT_EQ(DictionarySessionFlags[6], 1);
    // Reset by hand, so the second start's flag reflects only its own doing.
    DictionarySessionFlags[6] = 0;
    SaveData.dictionarySeen[6] = 1;
    Start(4);
    EXPECT_EQ(DictionarySessionFlags[6], 0);
    // A stage flown by the player marks nothing.
    DemoPlayback = 0;
    SaveData.dictionarySeen[6] = 0;
    Start(4);
    EXPECT_EQ(DictionarySessionFlags[6], 0);
}

TEST_F(StageStartTest, OnlyAWholeReplayWithAKnownShipIsAccepted) {
    struct Case {
        const char* what;
        int32_t size, ship;
        bool valid;
    };
    const Case cases[] = {
        {"whole, A-TYPE", ReplayFileBytes, ShipTypeA, true},
        {"whole, B-TYPE", ReplayFileBytes, ShipTypeB, true},
        {"one byte short", ReplayFileBytes - 1, ShipTypeA, false},
        {"one byte long", ReplayFileBytes + 1, ShipTypeA, false},
        {"input only", ReplayInputBytes, ShipTypeA, false},
        {"empty", 0, ShipTypeA, false},
        {"ship 2", ReplayFileBytes, 2, false},
        {"ship -1", ReplayFileBytes, -1, false},
        {"ship 256", ReplayFileBytes, 256, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites demo/stage6.dat.
        WriteReplay(6, c.size, c.ship);
        EXPECT_EQ(ReplayFileValid(6), c.valid);
    }
    // No test here writes a stage 7 replay.
    EXPECT_FALSE(ReplayFileValid(7)) << "no file";
}

TEST_F(StageStartTest, ABadReplayNeverDisturbsTheReplayHeldBefore) {
    WriteReplay(8, ReplayFileBytes, ShipTypeB);
    DemoPlayback = 1;
    Start(8);
    ASSERT_EQ(PlayerShip.type, ShipTypeB);
    // 100 bytes short, so it is refused. The buffer still holds the earlier B-TYPE ship byte, and
    // the ship stays B.
    WriteReplay(8, ReplayFileBytes - 100, ShipTypeA);
    Start(8);
    EXPECT_EQ(ReplayBuffer[ReplayInputBytes], 1);
    EXPECT_EQ(PlayerShip.type, ShipTypeB);
    // The right length but an unknown ship 7, refused in the same way.
    WriteReplay(8, ReplayFileBytes, 7);
    Start(8);
    EXPECT_EQ(PlayerShip.type, ShipTypeB);
}

}  // namespace
