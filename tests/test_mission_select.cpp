// The mission select: set-up, the list's cursor, level and ship, the fixed-ship rows, MESSAGE
// WAIT, the mission 24 lock, the sub-menu, STAGE START and DEMO PLAY, leaving, and its layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/songs.h"
#include "engine/player_ship.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "stages/stage_start.h"
#include "tests/mission_select_fixture.h"

namespace fs = std::filesystem;

namespace {

using MissionSelect = MissionSelectTest;

// Alphabet tiles counted below: the question mark stands in a locked mission's title, and two F
// glyphs on the row at y 112 read OFF.
constexpr int32_t GlyphQuestion = 41;
constexpr int32_t GlyphF = 5;

TEST_F(MissionSelect, SetupCopiesTheSaveAndStartsItsSong) {
    // Torn down and set up again with every variable dirty, to see what the set-up copies, resets
    // and keeps.
    MissionSelectTeardown();
    SaveData.missionBest[4] = 1200;
    SaveData.messageWait = 1;
    RememberedShip = 1;
    ChosenShip = 0;
    DemoPlayback = 1;
    MissionSelectLevel = 2;
    MissionSelectRow = 7;
    SubMenuStep = 6;
    BriefingPage = 9;
    Mission24Unlocked = 1;
    HeadlessClearRecords();
    MissionSelectSetup();

    // The save's bests are copied: index 4 keeps its 1200 and index 5 keeps the save's −1.
    EXPECT_EQ(MissionBestsCopy[4], 1200);
    EXPECT_EQ(MissionBestsCopy[5], -1);
    EXPECT_EQ(MessageWaitCopy, 1);
    // The ship in play is taken from the remembered ship, and a demo flag left on is cleared.
    EXPECT_EQ(ChosenShip, 1);
    EXPECT_EQ(DemoPlayback, 0);
    EXPECT_EQ(MissionSelectState, SelectWipeIn);
    EXPECT_EQ(SubMenuStep, 0);
    EXPECT_EQ(BriefingPage, 0);
    EXPECT_EQ(Mission24Unlocked, 0);
    EXPECT_EQ(MissionSelectBlink, 0);
    EXPECT_EQ(MissionSelectLevel, 2) << "the level of the last visit stays";
    EXPECT_EQ(MissionSelectRow, 7) << "the row of the last visit stays";

    // Exactly one music call, which plays the mission select song.
    ASSERT_EQ(HeadlessMusicCalls().size(), 1u);
    EXPECT_EQ(HeadlessMusicCalls()[0].op, "play");
    EXPECT_EQ(HeadlessMusicCalls()[0].a, SongMissionSelect);

    struct Load {
        const char* file;
        int32_t count, columns, rows, size;
    };
    // Tile sheets with their count, columns, rows and square tile size; stageselect.png is loaded
    // whole with a count of 0, so only its load is checked.
    const Load loads[] = {
        {"picture/faceb.png", 21, 7, 3, 128},
        {"picture/stageselecttile.png", 24, 8, 3, 16},
        {"picture/simtype.png", 4, 4, 1, 32},
        {"picture/stageselect.png", 0, 0, 0, 0},
    };
    for (const Load& load : loads) {
        const auto& done = HeadlessImageLoads();
        auto found = std::find_if(done.begin(), done.end(),
                                  [&](const HeadlessImageLoad& l) { return l.file == load.file; });
        ASSERT_NE(found, done.end()) << load.file;
        EXPECT_TRUE(found->loaded) << load.file;
        EXPECT_EQ(found->count, load.count) << load.file;
        if (load.count > 0) {
            EXPECT_EQ(found->columns, load.columns) << load.file;
            EXPECT_EQ(found->rows, load.rows) << load.file;
            EXPECT_EQ(found->tileW, load.size) << load.file;
        }
    }
}

TEST_F(MissionSelect, NoInputUntilTheWipeInsLastFrame) {
    // Down is held as a fresh press from the first frame; 15 wipe pieces are drawn each frame
    // while the cursor stays on row 0.
    HeldFrames[ButtonDown] = 1;
    for (int32_t frame = 1; frame < WipeFrames; ++frame) {
        ASSERT_EQ(Frame(), 0);
        EXPECT_EQ(MissionSelectRow, 0);
        EXPECT_EQ(CountDraws("picture/fadein.png", -1), 15);
    }
    ASSERT_EQ(Frame(), 0);
    EXPECT_EQ(MissionSelectState, SelectList);
    EXPECT_EQ(MissionSelectRow, 1) << "the list reads input in the wipe-in's last frame";
    EXPECT_EQ(CountDraws("picture/fadein.png", -1), 0);
}

TEST_F(MissionSelect, CursorWrapsAndRepeatsEveryTwelveFrames) {
    RunWipeIn();
    struct Case {
        int32_t row, down, up;
        int32_t expected;
    };
    // Rows wrap between 0 and 11. A held count of 1 moves, 2 and 12 do not, 13 and 25 do; when
    // both are fresh Down wins, and from row 10 with both at 13 the cursor goes down to 11.
    const Case cases[] = {
        {0, 0, 1, 11}, {11, 1, 0, 0}, {5, 1, 0, 6},  {5, 0, 1, 4},  {5, 2, 0, 5},
        {5, 12, 0, 5}, {5, 13, 0, 6}, {5, 0, 25, 4}, {5, 1, 1, 6},  {10, 13, 13, 11},
    };
    for (const Case& c : cases) {
        MissionSelectRow = c.row;
        HeldFrames[ButtonDown] = c.down;
        HeldFrames[ButtonUp] = c.up;
        ASSERT_EQ(Frame(), 0);
        EXPECT_EQ(MissionSelectRow, c.expected) << "from " << c.row << " down " << c.down << " up " << c.up;
        EXPECT_EQ(SoundsPlayed("sound/kachi05.wav"), c.expected != c.row ? 1 : 0);
    }
}

TEST_F(MissionSelect, LeftAndRightSwitchTheLevelOnRowZeroAndTheShipElsewhere) {
    RunWipeIn();
    struct Case {
        int32_t level, row, ship;
        int32_t button;
        int32_t level2, ship2;
        bool sound;
    };
    // Each case gives level, row, ship, button, the expected level and ship, and whether the
    // cursor sound plays. Row 0 cycles the level through 0–2 with a wrap; other rows switch
    // between ship 0 and 1 without wrapping, so Right on ship 1 or Left on ship 0 does nothing and
    // plays no sound.
    const Case cases[] = {
        {0, 0, 0, ButtonLeft, 2, 0, true},   {2, 0, 0, ButtonRight, 0, 0, true},
        {1, 0, 1, ButtonRight, 2, 1, true},  {0, 1, 0, ButtonRight, 0, 1, true},
        {0, 2, 1, ButtonLeft, 0, 0, true},   {0, 11, 0, ButtonRight, 0, 1, true},
        {0, 3, 1, ButtonRight, 0, 1, false}, {0, 3, 0, ButtonLeft, 0, 0, false},
        {2, 6, 0, ButtonRight, 2, 1, true},
    };
    for (const Case& c : cases) {
        PutCursor(c.level, c.row);
        RememberedShip = c.ship;
        ChosenShip = c.ship;
        ASSERT_EQ(Press(c.button), 0);
        SCOPED_TRACE(testing::Message() << "level " << c.level << " row " << c.row << " button " << c.button);
        EXPECT_EQ(MissionSelectLevel, c.level2);
        EXPECT_EQ(RememberedShip, c.ship2);
        // The remembered ship and the ship in play change together.
        EXPECT_EQ(ChosenShip, c.ship2);
        EXPECT_EQ(SoundsPlayed("sound/kachi05.wav"), c.sound ? 1 : 0);
    }
}

TEST_F(MissionSelect, FixedShipRowsShowTheirShipAndRefuseTheSwitch) {
    RunWipeIn();
    struct Case {
        int32_t level, row;
        int32_t lock, shown;
    };
    // Missions 2 and 9 fly A-TYPE, 3 and 10 B-TYPE; the remembered ship is B-TYPE.
    const Case cases[] = {
        {0, 4, 1, ShipTypeA}, {0, 5, 2, ShipTypeB}, {1, 3, 1, ShipTypeA}, {1, 4, 2, ShipTypeB},
        {0, 3, 0, ShipTypeB}, {0, 6, 0, ShipTypeB}, {1, 5, 0, ShipTypeB}, {2, 4, 0, ShipTypeB},
        {2, 5, 0, ShipTypeB}, {0, 0, 0, ShipTypeB}, {0, 2, 0, ShipTypeB}, {0, 11, 0, ShipTypeB},
    };
    // The stage start cases map rows to missions as 8 × level + row − 2, so level 1 row 4 is
    // mission 10; lock 1 fixes A-TYPE and lock 2 fixes B-TYPE, and the fixed ship is shown
    // although the remembered ship is B-TYPE.
    for (const Case& c : cases) {
        RememberedShip = ShipTypeB;
        ChosenShip = ShipTypeB;
        PutCursor(c.level, c.row);
        SCOPED_TRACE(testing::Message() << "level " << c.level << " row " << c.row);
        EXPECT_EQ(ShipLock, c.lock);
        // ShipLock follows the cursor's row, and ShipLockOfRow gives the same lock for any level
        // and row.
        EXPECT_EQ(ShipLockOfRow(c.level, c.row), c.lock);
        EXPECT_EQ(DisplayedShip(), c.shown);
        // The lit icon is the ship on display.
        EXPECT_EQ(CountDraws("picture/simtype.png", c.shown == ShipTypeA ? 0 : 1), 1);
        EXPECT_EQ(CountDraws("picture/simtype.png", c.shown == ShipTypeA ? 3 : 2), 1);
        if (c.lock != 0) {
            // On a fixed row, Left keeps the remembered ship, plays no sound, and no left arrow is
            // drawn.
            ASSERT_EQ(Press(ButtonLeft), 0);
            EXPECT_EQ(RememberedShip, ShipTypeB) << "a fixed ship cannot be switched";
            EXPECT_EQ(SoundsPlayed("sound/kachi05.wav"), 0);
            EXPECT_EQ(CountDraws("picture/stageselecttile.png", TileShipArrowLeft), 0);
        }
    }
    // Leaving a fixed row brings the remembered ship back on display.
    PutCursor(0, 4);
    ASSERT_EQ(DisplayedShip(), ShipTypeA);
    // Row 6 at level 0 is free, so the remembered B-TYPE is shown again.
    PutCursor(0, 6);
    EXPECT_EQ(DisplayedShip(), ShipTypeB);
}

TEST_F(MissionSelect, Mission24OpensWithSevenOfTheAdvancedMissionsCleared) {
    struct Case {
        std::vector<int32_t> cleared;
        int32_t unlocked;
    };
    // A mission counts as cleared when its best is not −1 (0 here). Seven cleared among 17–24 open
    // mission 24, and the last case opens it with 24 itself among the seven; six cleared,
    // whichever six, keep it shut, as do all of 1–16.
    const Case cases[] = {
        {{17, 18, 19, 20, 21, 22, 23}, 1},
        {{17, 18, 19, 20, 21, 22}, 0},
        {{18, 19, 20, 21, 22, 23}, 0},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 0},
        {{17, 18, 19, 20, 21, 22, 24}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cleared.size() << " cleared, unlocked " << c.unlocked);
        for (int32_t& best : SaveData.missionBest) best = -1;
        for (int32_t mission : c.cleared) SaveData.missionBest[mission - 1] = 0;
        MissionSelectLevel = 2;
        MissionSelectRow = RowLastMission;
        // Re-entering runs the set-up, where the count is taken.
        Reenter();
        EXPECT_EQ(Mission24Unlocked, c.unlocked);
        ASSERT_EQ(Frame(), 0);
        // A locked mission 24 shows five question marks in place of its title.
        EXPECT_EQ(CountDraws("picture/alphabet.png", GlyphQuestion), c.unlocked ? 0 : 5) << "24  ?????";

        // DECIDE on the row plays the decide sound either way; when unlocked, it opens the
        // sub-menu.
        ASSERT_EQ(Press(ButtonDecide), 0);
        EXPECT_EQ(SoundsPlayed("sound/kachi42.wav"), 1);
        if (c.unlocked) {
            EXPECT_EQ(MissionSelectState, SelectSubMenu);
            continue;
        }
        // The lock briefing: three pages, then back to the list without a sub-menu.
        EXPECT_EQ(MissionSelectState, SelectBriefing);
        EXPECT_EQ(SubMenuStep, 0);
        // Each page is waited for until BriefingPage reaches it, and DECIDE then turns it.
        for (int32_t page = 0; page < 3; ++page) {
            while (BriefingPage < BriefingFirstPage + page) ASSERT_EQ(Frame(), 0);
            ASSERT_EQ(Press(ButtonDecide), 0);
        }
        while (MissionSelectState == SelectBriefing) ASSERT_EQ(Frame(), 0);
        EXPECT_EQ(MissionSelectState, SelectList);
        // The briefing returns to the list without the sub-menu ever opening.
        EXPECT_EQ(SubMenuStep, 0);
    }
    // The count runs while the list shows ADVANCED: from the frame the level is switched to it.
    for (int32_t mission = 17; mission <= 23; ++mission) SaveData.missionBest[mission - 1] = 100;
    // At level 1 with the cursor on row 0 the set-up does not open mission 24; Right moves to
    // level 2, and that same frame counts the bests.
    MissionSelectLevel = 1;
    MissionSelectRow = RowLevel;
    Reenter();
    EXPECT_EQ(Mission24Unlocked, 0);
    ASSERT_EQ(Press(ButtonRight), 0);
    EXPECT_EQ(MissionSelectLevel, 2);
    EXPECT_EQ(Mission24Unlocked, 1);
}

TEST_F(MissionSelect, MessageWaitSwitchWritesSaveDatAtOnce) {
    RunWipeIn();
    PutCursor(0, RowMessageWait);
    // No save file exists until the switch is used.
    ASSERT_FALSE(fs::exists("save.dat"));
    // Each DECIDE flips the switch, starting from off: 1, then 0, then 1.
    for (int32_t expected : {1, 0, 1}) {
        ASSERT_EQ(Press(ButtonDecide), 0);
        EXPECT_EQ(SoundsPlayed("sound/kachi42.wav"), 1);
        EXPECT_EQ(SaveData.messageWait, expected);
        EXPECT_EQ(MessageWaitCopy, expected);
        // The switch writes the whole record to save.dat in the same frame: SaveRecordSize bytes,
        // with the switch at byte 269 and the first four bytes reading −1.
        const std::vector<uint8_t> bytes = HarnessReadFile("save.dat");
        ASSERT_EQ(bytes.size(), static_cast<size_t>(SaveRecordSize));
        EXPECT_EQ(bytes[269], expected) << "the MESSAGE WAIT byte";
        EXPECT_EQ(GetInt32(bytes.data()), -1) << "the rest of the record goes with it";
        ASSERT_EQ(Frame(), 0);
        EXPECT_EQ(CountDrawsAt("picture/alphabet.png", GlyphF, 112), expected ? 0 : 2) << "\"ON\" or \"OFF\"";
    }
}

TEST_F(MissionSelect, ADamagedMessageWaitByteReadsOffUntilSwitched) {
    // The talk window pauses only on 1; the list says so.
    SaveData.messageWait = 2;
    // A value of 2 displays as OFF, and DECIDE turns it to 1, just as it does from 0.
    Reenter();
    PutCursor(0, RowMessageWait);
    EXPECT_EQ(CountDrawsAt("picture/alphabet.png", GlyphF, 112), 2) << "\"OFF\"";
    ASSERT_EQ(Press(ButtonDecide), 0);
    EXPECT_EQ(SaveData.messageWait, 1);
    ASSERT_EQ(Frame(), 0);
    EXPECT_EQ(CountDrawsAt("picture/alphabet.png", GlyphF, 112), 0) << "\"ON\"";
}

TEST_F(MissionSelect, MessageWaitSwitchesInMemoryWhenSaveDatCannotBeWritten) {
    RunWipeIn();
    PutCursor(0, RowMessageWait);
    // A directory in place of save.dat makes the write fail; the switch still changes in memory,
    // and the directory is left as it was.
    fs::create_directory("save.dat");
    ASSERT_EQ(Press(ButtonDecide), 0);
    EXPECT_EQ(SaveData.messageWait, 1);
    EXPECT_EQ(MessageWaitCopy, 1);
    EXPECT_TRUE(fs::is_directory("save.dat"));
}

TEST_F(MissionSelect, SubMenuOpensAndClosesInThreeFrames) {
    RunWipeIn();
    // Row 5 is a mission row, so DECIDE opens the sub-menu at step 0.
    PutCursor(0, 5);
    ASSERT_EQ(Press(ButtonDecide), 0);
    EXPECT_EQ(MissionSelectState, SelectSubMenu);
    EXPECT_EQ(SubMenuStep, 0);
    // CANCEL is held as a fresh press during the opening; steps 1 to SubMenuStageStart come one
    // per frame and take no input.
    HeldFrames[ButtonCancel] = 1;
    for (int32_t step = 1; step <= SubMenuStageStart; ++step) {
        ASSERT_EQ(Frame(), 0);
        EXPECT_EQ(SubMenuStep, step) << "no input while the window opens";
    }
    // The rows of the window at each step, from the top edge to the bottom edge.
    ASSERT_EQ(Press(ButtonCancel), 0);
    // CANCEL on the open window starts the closing with the cancel sound; the open window's top
    // edge is at y 160 and its bottom edge at y 320, each 16 tiles wide.
    EXPECT_EQ(SubMenuStep, SubMenuClosing);
    EXPECT_EQ(SoundsPlayed("sound/pi32.wav"), 1);
    EXPECT_EQ(CountDrawsAt("picture/stageselecttile.png", TileWindowTop, 160), 16);
    EXPECT_EQ(CountDrawsAt("picture/stageselecttile.png", TileWindowBottom, 320), 16);
    // Closing steps run from 9 to SubMenuClosed, one per frame, still in the sub-menu; by the last
    // step the top edge has moved to y 224.
    for (int32_t step = 9; step <= SubMenuClosed; ++step) {
        ASSERT_EQ(Frame(), 0);
        EXPECT_EQ(SubMenuStep, step);
        EXPECT_EQ(MissionSelectState, SelectSubMenu);
    }
    EXPECT_EQ(CountDrawsAt("picture/stageselecttile.png", TileWindowTop, 224), 16);
    // One more frame brings the list back, with no window drawn.
    ASSERT_EQ(Frame(), 0);
    EXPECT_EQ(MissionSelectState, SelectList);
    EXPECT_EQ(SubMenuStep, 0);
    EXPECT_EQ(CountDraws("picture/stageselecttile.png", TileWindowTop), 0);
}

TEST_F(MissionSelect, SubMenuCursorWrapsAndReturnCloses) {
    RunWipeIn();
    PutCursor(1, 7);
    OpenSubMenu();
    struct Case {
        int32_t button, expected;
    };
    // From the entry the window opens on, Up wraps to 7, and Down runs 4, 5, 6, 7 and back to 4,
    // so the entries are steps 4 to 7; each move plays the cursor sound.
    const Case moves[] = {{ButtonUp, 7}, {ButtonDown, 4}, {ButtonDown, 5}, {ButtonDown, 6},
                          {ButtonDown, 7}, {ButtonDown, 4}, {ButtonUp, 7}};
    for (const Case& move : moves) {
        ASSERT_EQ(Press(move.button), 0);
        EXPECT_EQ(SubMenuStep, move.expected);
        EXPECT_EQ(SoundsPlayed("sound/kachi05.wav"), 1);
    }
    ASSERT_EQ(Frame(), 0);
    // On entry 7 the window shows these three texts, and DECIDE there closes the window.
    const std::string texts[] = {Cp932FromUtf8("<ステージクリア条件>"), Cp932FromUtf8("ステージの最後まで行く"),
                                 Cp932FromUtf8("ステージセレクトに戻ります")};
    for (const std::string& text : texts) {
        const auto& calls = HeadlessTextCalls();
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                                [&](const HeadlessTextCall& call) { return call.cp932 == text; }))
            << Utf8FromCp932(text.c_str());
    }
    ASSERT_EQ(Press(ButtonDecide), 0);
    EXPECT_EQ(SoundsPlayed("sound/kachi42.wav"), 1);
    EXPECT_EQ(SubMenuStep, SubMenuClosing);
}

TEST_F(MissionSelect, StageStartReturnsTheRowsMissionWhenTheWipeOutEnds) {
    struct Case {
        int32_t level, row, mission;
    };
    // Each case gives level, row and the mission it starts; they fit mission = 8 × level + row −
    // 2, so level 2 row 8 is mission 22.
    const Case cases[] = {{0, 3, 1}, {0, 10, 8}, {1, 5, 11}, {2, 8, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        MissionSelectLevel = c.level;
        MissionSelectRow = c.row;
        Reenter();
        OpenSubMenu();
        ASSERT_EQ(Press(ButtonDecide), 0);
        EXPECT_EQ(SoundsPlayed("sound/gun08.wav"), 1);
        // The STAGE START choice sets CurrentStage at once and starts the wipe-out with the gun
        // sound.
        EXPECT_EQ(MissionSelectState, SelectStarting);
        EXPECT_EQ(CurrentStage, c.mission);
        // The frame of the choice is the wipe-out's first.
        for (int32_t frame = 2; frame < WipeFrames; ++frame) ASSERT_EQ(Frame(), 0);
        // CANCEL held in the last wipe-out frame is not read; the frame returns 1, and the level
        // and row are kept.
        HeldFrames[ButtonCancel] = 1;
        EXPECT_EQ(Frame(), 1);
        ReleaseAll();
        EXPECT_EQ(DemoPlayback, 0);
        EXPECT_EQ(MissionSelectLevel, c.level) << "a mission comes back to its level and row";
        EXPECT_EQ(MissionSelectRow, c.row);
        EXPECT_EQ(WipeOutTimer, 0);
    }
}

TEST_F(MissionSelect, DemoPlayStartsOnlyFromAUsableReplay) {
    // The test's own demo folder instead of the build's replays.
    fs::remove("demo");
    fs::create_directory("demo");
    struct Case {
        const char* what;
        int32_t size;  // -1 no file
        int32_t ship;
        bool starts;
    };
    // Only a file of exactly ReplayFileBytes (18008 here) that stores a ship of 0 or 1 at
    // ReplayInputBytes is usable; a missing, empty, short or long file, or any other ship value,
    // is refused.
    const Case cases[] = {
        {"missing", -1, 0, false}, {"empty", 0, 0, false},      {"one byte short", 18007, 0, false},
        {"one byte long", 18009, 0, false}, {"ship 2", 18008, 2, false}, {"ship -1", 18008, -1, false},
        {"A-TYPE", 18008, 0, true}, {"B-TYPE", 18008, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("demo/stage5.dat");
        if (c.size >= 0) {
            std::vector<uint8_t> bytes(static_cast<size_t>(c.size), 0);
            // The ship field is written only when the file reaches full length; shorter files stay
            // all zero.
            if (c.size >= ReplayFileBytes) PutInt32(bytes.data() + ReplayInputBytes, c.ship);
            HarnessWriteFile("demo/stage5.dat", bytes);
        }
        EXPECT_EQ(ReplayFileValid(5), c.starts);
        MissionSelectLevel = 0;
        // Level 0 row 7 is mission 5, whose replay is demo/stage5.dat.
        MissionSelectRow = 7;
        Reenter();
        OpenSubMenu();
        // Two Downs from the opening entry reach the DEMO PLAY entry.
        ASSERT_EQ(Press(ButtonDown), 0);
        ASSERT_EQ(Press(ButtonDown), 0);
        ASSERT_EQ(SubMenuStep, SubMenuDemoPlay);
        ASSERT_EQ(Press(ButtonDecide), 0);
        if (!c.starts) {
            // A refused replay plays the cancel sound and leaves the window on the same entry.
            EXPECT_EQ(SoundsPlayed("sound/pi32.wav"), 1);
            EXPECT_EQ(SoundsPlayed("sound/gun08.wav"), 0);
            EXPECT_EQ(MissionSelectState, SelectSubMenu) << "the mission select stays";
            EXPECT_EQ(SubMenuStep, SubMenuDemoPlay);
            EXPECT_EQ(DemoPlayback, 0);
            continue;
        }
        EXPECT_EQ(SoundsPlayed("sound/gun08.wav"), 1);
        EXPECT_EQ(MissionSelectState, SelectStarting);
        // The frame of the choice is the wipe-out's first.
        for (int32_t frame = 2; frame < WipeFrames; ++frame) ASSERT_EQ(Frame(), 0);
        // The last wipe-out frame returns 1, as STAGE START does; only DemoPlayback tells a demo
        // apart.
        EXPECT_EQ(Frame(), 1);
        EXPECT_EQ(CurrentStage, 5);
        EXPECT_EQ(DemoPlayback, 1);
    }
    // The next set-up clears it.
    Reenter();
    EXPECT_EQ(DemoPlayback, 0);
}

TEST_F(MissionSelect, CancelAndReturnLeaveForTheMenuAndForgetLevelAndRow) {
    struct Case {
        int32_t button, row;
        const char* sound;
    };
    // CANCEL leaves from any row of the list (row 6 here) with the cancel sound; DECIDE leaves
    // only on RowReturn, with the decide sound.
    const Case cases[] = {{ButtonCancel, 6, "sound/pi32.wav"}, {ButtonDecide, RowReturn, "sound/gun08.wav"}};
    for (const Case& c : cases) {
        MissionSelectLevel = 1;
        MissionSelectRow = c.row;
        Reenter();
        ASSERT_EQ(Press(c.button), 0);
        EXPECT_EQ(SoundsPlayed(c.sound), 1);
        EXPECT_EQ(MissionSelectState, SelectLeaving);
        EXPECT_EQ(CountDraws("picture/fadeout.png", -1), 15) << "the frame of the choice is the wipe-out's first";
        for (int32_t frame = 2; frame < WipeFrames; ++frame) {
            ASSERT_EQ(Frame(), 0);
            EXPECT_EQ(CountDraws("picture/fadeout.png", -1), 15);
        }
        // Leaving returns 2 and resets the level and row to 0, unlike a mission start.
        EXPECT_EQ(Frame(), 2);
        EXPECT_EQ(MissionSelectLevel, 0);
        EXPECT_EQ(MissionSelectRow, 0);
    }
}

TEST_F(MissionSelect, BestsClearMarksAndTitles) {
    // Mission 9 is cleared with a best of 0 and mission 11 with 56780, while mission 10 stays
    // never cleared.
    SaveData.missionBest[8] = 0;
    SaveData.missionBest[10] = 56780;
    MissionSelectLevel = 1;
    struct Case {
        int32_t row;
        int32_t dashes;      // six dashes for a mission never cleared
        int32_t lastDigit;   // the units digit drawn at (600, 48), -1 none
    };
    // At level 1, row 3 is mission 9, row 4 mission 10 and row 5 mission 11; row 2 is not a
    // mission, so no best is drawn for it. Both bests end in 0, the units digit drawn at (600,
    // 48).
    const Case cases[] = {{3, 0, 0}, {4, 6, -1}, {5, 0, 0}, {2, 0, -1}};
    for (const Case& c : cases) {
        MissionSelectRow = c.row;
        Reenter();
        ASSERT_EQ(Frame(), 0);
        SCOPED_TRACE(c.row);
        EXPECT_EQ(CountDraws("picture/number.png", NumberDash), c.dashes);
        int32_t units = -1;
        for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
            if (call.file == "picture/number.png" && call.tile != NumberDash && call.x == 600 && call.y == 48) {
                units = call.tile;
            }
        }
        EXPECT_EQ(units, c.lastDigit);
        // Clear marks on the rows of missions 9 and 11, the cursor bar on the row.
        EXPECT_EQ(CountDraws("picture/stageselecttile.png", TileClearMark), 2);
        EXPECT_EQ(CountDrawsAt("picture/stageselecttile.png", TileClearMark, 176), 1);
        EXPECT_EQ(CountDrawsAt("picture/stageselecttile.png", TileClearMark, 240), 1);
        // Rows up to RowMessageWait stand at 48 + 32 × row and later rows 32 lower, so row 3 is at
        // y 176 and row 5 at y 240, where the clear marks are counted.
        const int32_t barY = c.row <= RowMessageWait ? 48 + 32 * c.row : 80 + 32 * c.row;
        EXPECT_EQ(CountDrawsAt("picture/stageselecttile.png", TileCursorLeft, barY), 1);
    }
    // Mission titles: "9  USE TYPE A EX" starts at x 72 and "10  USE TYPE B EX" at x 72 too
    // (its number one glyph wider), and the level name.
    MissionSelectRow = 0;
    Reenter();
    ASSERT_EQ(Frame(), 0);
    const HeadlessDrawCall* first = nullptr;
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
        if (call.file == "picture/alphabet.png" && call.y == 176 && !first) first = &call;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 88);
    EXPECT_EQ(first->tile, 26 + 9);
}

TEST_F(MissionSelect, HelpLineByRowAndBySubMenuEntry) {
    RunWipeIn();
    struct Case {
        int32_t row;
        const char* text;  // nullptr: no help line
    };
    // Help lines by row, drawn at (256, 452); row 6, a mission row, has none.
    const Case cases[] = {
        {0, "←→でレベルを選択します"},
        {1, "レベル毎の説明を受けられます"},
        {2, "通信時にポーズ設定です"},
        {6, nullptr},
        {11, "メニューに戻ります"},
    };
    for (const Case& c : cases) {
        PutCursor(0, c.row);
        const auto& calls = HeadlessTextCalls();
        if (!c.text) {
            EXPECT_TRUE(calls.empty()) << c.row;
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << c.row;
        EXPECT_EQ(calls[0].x, 256);
        EXPECT_EQ(calls[0].y, 452);
        EXPECT_EQ(calls[0].cp932, Cp932FromUtf8(c.text));
    }
    // On the sub-menu's DEMO PLAY entry, the help line is that entry's own.
    PutCursor(0, 6);
    OpenSubMenu();
    ASSERT_EQ(Press(ButtonDown), 0);
    ASSERT_EQ(Press(ButtonDown), 0);
    ASSERT_EQ(Frame(), 0);
    ASSERT_FALSE(HeadlessTextCalls().empty());
    EXPECT_EQ(HeadlessTextCalls()[0].cp932, Cp932FromUtf8("ステージのお手本プレイを見ます"));
}

TEST_F(MissionSelect, TeardownDeletesItsPicturesAndStopsTheSong) {
    std::vector<int32_t> handles(std::begin(BriefingFaces), std::end(BriefingFaces));
    handles.insert(handles.end(), std::begin(MissionSelectTiles), std::end(MissionSelectTiles));
    handles.insert(handles.end(), std::begin(ShipTypeIcons), std::end(ShipTypeIcons));
    handles.push_back(MissionSelectPicture);
    // 21 faces, 24 tiles, 4 ship icons and the mission select picture make 50 loaded pictures.
    ASSERT_EQ(LoadedPictures(handles), 50);
    HeadlessClearRecords();
    MissionSelectTeardown();
    EXPECT_EQ(LoadedPictures(handles), 0);
    // The teardown stops the song with one music call.
    ASSERT_EQ(HeadlessMusicCalls().size(), 1u);
    EXPECT_EQ(HeadlessMusicCalls()[0].op, "stop");
    EXPECT_EQ(HeadlessMusicCalls()[0].a, 0);
    // Set up again so that the fixture has a scene to tear down.
    MissionSelectSetup();
}


// The cursor bar's edges and caps as the player sees them keep a pixel clear of the letters of
// the row they stand on: a two-digit mission number starts on the left cap's first column. (The
// bar's translucent fill tints the letters by design, far less than the threshold.)
TEST_F(MissionSelectTest, TheCursorBarKeepsClearOfItsRowsLetters) {
    RunWipeIn();
    ScreenSetDrawTarget(-2);
    for (int32_t level = 0; level < 3; ++level) {
        for (int32_t row = 0; row <= 11; ++row) {
            // compose puts the list in a fixed state, with the blink counter at 20, for each level
            // and row and draws one frame; ShownOverCaptions over the first three tiles must
            // return 0 for every row, and `where` names the first hit.
            auto compose = [&] {
                MissionSelectLevel = level;
                MissionSelectRow = row;
                MissionSelectState = SelectList;
                MissionSelectBlink = 20;
                MissionSelectFrame();
            };
            std::string where;
            EXPECT_EQ(ShownOverCaptions({&MissionSelectTiles[0], &MissionSelectTiles[1], &MissionSelectTiles[2]},
                                        compose, &where, 100),
                      0)
                << "level " << level << " row " << row << ", first at " << where;
        }
    }
}

}  // namespace
