// The name entry: the stage label and place of the new row, the grid input and its priorities,
// typing, deleting and finishing, the row's insertion into the ranking and save.dat, and a lost
// SUB GAME run through the scene loop into the ranking.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/scene_loop.h"
#include "core/data_file.h"
#include "core/buttons.h"
#include "core/save_record.h"
#include "core/shared_state.h"
#include "core/songs.h"
#include "core/wipes.h"
#include "engine/score.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "screens/in_game.h"
#include "screens/main_menu.h"
#include "screens/name_entry.h"
#include "screens/ranking_view.h"
#include "screens/screen_pictures.h"
#include "tests/harness/harness.h"
#include "tests/ranking_checks.h"
#include "tests/scene_loop_fixture.h"
#include "tests/screen_checks.h"

namespace {

// Each test starts from a name entry opened for 125000 points lost on stage 26 with ship 1, still
// in its wipe-in; tests that need other values call Open again, which resets the whole record
// through NameEntrySetup.
class NameEntry : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        LoadSaveRecord();  // the fresh ranking: 1000000, 300000, 270000, ... 60000
        Open(125000, 26, 0, 1);
    }
    // The pictures are deleted here as well as by NameEntryTeardown, because most tests never
    // reach the teardown and would otherwise leave the nine pictures loaded for the next test.
    void TearDown() override {
        DeleteScreenPictures(NameEntryTiles);
        DeleteScreenPictures(NameEntryStockIcons);
        ScreenTest::TearDown();
    }
    // Score, CurrentStage, SubGameCleared and ChosenShip are set before NameEntrySetup because
    // setup derives the score, ship, stage label and place from them; the records are cleared
    // first so that checks made straight after Open see only setup's own loads and music calls.
    void Open(int32_t score, int32_t stage, uint8_t cleared, int32_t ship) {
        Score = score;
        CurrentStage = stage;
        SubGameCleared = cleared;
        ChosenShip = ship;
        HeadlessClearRecords();
        NameEntrySetup();
    }
    // The records and the screen are cleared on every call, so draw and sound counts always refer
    // to this one frame. The result is NameEntryFrame's return, which stays 0 until the wipe-out
    // has ended.
    int32_t Frame() {
        HeadlessClearRecords();
        ScreenClear();
        return NameEntryFrame();
    }
    // The wipe-in up to its last frame, then that frame with nothing held: entering.
    void RunWipeIn() {
        // Every wipe frame must return 0: a nonzero result there would mean the screen ended
        // before the player could type.
        for (int32_t frame = 1; frame <= WipeFrames; ++frame) ASSERT_EQ(Frame(), 0);
        ASSERT_EQ(NameEntryState.state, NameEntryEntering);
    }
    // One frame with these buttons freshly pressed, then all released.
    int32_t Tap(const std::vector<int32_t>& buttons) {
        // A held count of 1 marks a fresh press; ReleaseAll afterwards keeps the next Frame from
        // seeing the buttons as held for a second frame.
        for (int32_t b : buttons) HeldFrames[b] = 1;
        const int32_t result = Frame();
        ReleaseAll();
        return result;
    }
    // Moves the cursor onto a character of the grid and takes it.
    void Type(char c) {
        // The grid is read row by row, NameEntryColumns to a row. With the 12 columns the grid
        // test shows, 'R' is index 17, which gives row 17 / 12 = 1 and column 17 % 12 = 5. The
        // character must be one of the grid's.
        const int32_t index = static_cast<int32_t>(std::strchr(NameEntryAlphabet, c) - NameEntryAlphabet);
        NameEntryState.row = index / NameEntryColumns;
        NameEntryState.column = index % NameEntryColumns;
        Tap({ButtonDecide});
    }
    // All five bytes are read, so a comparison also sees the '_' cursor mark and the zeros after
    // it, where a C-string comparison would stop at the first zero.
    std::string Name() const { return std::string(NameEntryState.name, 5); }
};

TEST_F(NameEntry, SetupLoadsItsPicturesStartsSongElevenAndClearsTheWholeName) {
    ExpectImageLoads({{"picture/rankingtile.png", 6, 6, 1, 16, 16}, {"picture/stock.png", 3, 3, 1, 16, 16}});
    ASSERT_EQ(HeadlessMusicCalls().size(), 1u);
    EXPECT_EQ(HeadlessMusicCalls()[0].op, "play");
    EXPECT_EQ(HeadlessMusicCalls()[0].a, SongNameEntry);
    EXPECT_EQ(NameEntryState.state, NameEntryWipeIn);
    EXPECT_EQ(NameEntryState.row, 0);
    EXPECT_EQ(NameEntryState.column, 0);
    EXPECT_EQ(NameEntryState.length, 0);
    EXPECT_EQ(NameEntryState.blink, 0);
    // A fresh name holds only the cursor mark at its first byte, with zeros behind it.
    EXPECT_EQ(Name(), std::string("_\0\0\0\0", 5));
    EXPECT_EQ(NameEntryState.score, 125000);
    EXPECT_EQ(NameEntryState.ship, 1);
    EXPECT_EQ(NameEntryState.stageLabel, 1);
    // With the fresh ranking, 125000 has seven rows above it, so the new row takes place 7.
    EXPECT_EQ(NameEntryState.place, 7);
}

// The cleared flag only changes the label on stages 27 and 30, where it gives "ALL" and "all"; on
// 25 and 26 a cleared run keeps its stage number.
TEST_F(NameEntry, TheStageLabelComesFromTheStageAndTheEnding) {
    struct Case {
        int32_t stage;
        uint8_t cleared;
        const char* label;
    };
    const Case cases[] = {
        {25, 0, " 1"}, {26, 0, " 2"}, {27, 0, " 3"}, {27, 1, "ALL"}, {28, 0, "2-1"},
        {29, 0, "2-2"}, {30, 0, "2-3"}, {30, 1, "all"}, {25, 1, " 1"}, {26, 1, " 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << " cleared " << int(c.cleared));
        EXPECT_STREQ(RankingStageLabels[NameEntryStageLabel(c.stage, c.cleared)], c.label);
    }
}

TEST_F(NameEntry, ThePlaceCountsOnlyTheRowsAbove) {
    struct Case {
        int32_t score, place;
    };
    // An equal score is shown above the row it equals.
    const Case cases[] = {{2000000, 0}, {1000000, 0}, {999999, 1}, {300000, 1}, {270001, 2}, {60001, 9}, {60000, 9}};
    // Ties count as below the new row: 1000000 gets place 0, and 60000, equal to the last row,
    // still gets place 9, although InsertRankingRow later leaves such a score out.
    for (const Case& c : cases) EXPECT_EQ(RankingPlaceOf(c.score), c.place) << c.score;
}

TEST_F(NameEntry, OfTheInputsThatFireTheLastInOrderWins) {
    struct Case {
        std::vector<int32_t> pressed;
        int32_t row, column, length;
        const char* sound;
    };
    // From row 1, column 5 ("R"), one character typed.
    const Case cases[] = {
        {{ButtonUp}, 0, 5, 1, "sound/kachi05.wav"},
        {{ButtonUp, ButtonDown}, 2, 5, 1, "sound/kachi05.wav"},
        // DECIDE wins over Up and Down, and loses to Left and Right.
        {{ButtonUp, ButtonDecide}, 1, 5, 2, "sound/kachi42.wav"},
        {{ButtonDown, ButtonDecide}, 1, 5, 2, "sound/kachi42.wav"},
        {{ButtonRight, ButtonDecide}, 1, 6, 1, "sound/kachi05.wav"},
        {{ButtonLeft, ButtonDecide}, 1, 4, 1, "sound/kachi05.wav"},
        {{ButtonCancel, ButtonDecide}, 1, 5, 0, "sound/pi32.wav"},
        {{ButtonRight, ButtonCancel}, 1, 6, 1, "sound/kachi05.wav"},
        {{ButtonLeft, ButtonRight}, 1, 4, 1, "sound/kachi05.wav"},
        {{ButtonLeft, ButtonRight, ButtonUp, ButtonDown, ButtonDecide, ButtonCancel}, 1, 4, 1, "sound/kachi05.wav"},
        {{ButtonShot, ButtonPause}, 1, 5, 1, nullptr},
    };
    // From the cases, when several inputs fire together the last in the order Up, Down, Decide,
    // Cancel, Right, Left is the one that acts. All six together therefore give Left, column 4,
    // and Shot and Pause act on nothing and stay silent.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // Each case reopens the entry and runs the wipe-in, so no case carries state into the
        // next. Typing 'A' gives Cancel a character to delete, and the cursor is then put on "R".
        Open(125000, 26, 0, 0);
        ReleaseAll();
        RunWipeIn();
        Type('A');
        NameEntryState.row = 1;
        NameEntryState.column = 5;
        Tap(c.pressed);
        EXPECT_EQ(NameEntryState.row, c.row);
        EXPECT_EQ(NameEntryState.column, c.column);
        EXPECT_EQ(NameEntryState.length, c.length);
        // Exactly one sound, or none, shows that only the winning input played anything.
        EXPECT_EQ(HeadlessSoundCalls().size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(SoundsPlayed(c.sound), 1);
        }
    }
}

// Moving up from row 0 wraps to the end row, and moving left from column 0 wraps to column 11. Two
// lefts from column 0 reach column 10; on the end row Right leaves that column unchanged but still
// plays the move sound, and Down carries column 10 back to row 0.
TEST_F(NameEntry, TheCursorWrapsAndKeepsItsColumnOnTheEndRow) {
    RunWipeIn();
    Tap({ButtonUp});
    EXPECT_EQ(NameEntryState.row, NameEntryEndRow);
    Tap({ButtonDown});
    EXPECT_EQ(NameEntryState.row, 0);
    Tap({ButtonLeft});
    EXPECT_EQ(NameEntryState.column, 11);
    Tap({ButtonRight});
    EXPECT_EQ(NameEntryState.column, 0);
    Tap({ButtonLeft});
    Tap({ButtonLeft});
    Tap({ButtonUp});
    ASSERT_EQ(NameEntryState.row, NameEntryEndRow);
    Tap({ButtonRight});
    EXPECT_EQ(NameEntryState.column, 10) << "the end row keeps the column";
    EXPECT_EQ(SoundsPlayed("sound/kachi05.wav"), 1) << "the move still sounds";
    Tap({ButtonDown});
    EXPECT_EQ(NameEntryState.row, 0);
    EXPECT_EQ(NameEntryState.column, 10);
}

// Deleting fires while Cancel is held for 1, 13 and 25 frames, so the indexes 0, 12 and 24 each
// drop the length by one. After the last character is gone, the name is back to the bare cursor
// mark.
TEST_F(NameEntry, MovesAndDeletesRepeatEveryTwelveFramesDecideDoesNot) {
    RunWipeIn();
    Type('A');
    Type('B');
    Type('C');
    ASSERT_EQ(Name(), std::string("ABC\0\0", 5));
    std::vector<int32_t> lengths;
    for (int32_t held = 1; held <= 25; ++held) {
        HeldFrames[ButtonCancel] = held;
        Frame();
        lengths.push_back(NameEntryState.length);
    }
    ReleaseAll();
    EXPECT_EQ(lengths[0], 2);
    EXPECT_EQ(lengths[11], 2);
    EXPECT_EQ(lengths[12], 1);
    EXPECT_EQ(lengths[24], 0);
    EXPECT_EQ(Name(), std::string("_\0\0\0\0", 5));
    // CANCEL with nothing typed is silent.
    Tap({ButtonCancel});
    // Frame cleared the records before this tap, so an empty list means the Cancel itself made no
    // sound.
    EXPECT_TRUE(HeadlessSoundCalls().empty());
    EXPECT_EQ(NameEntryState.length, 0);

    NameEntryState.row = 0;
    NameEntryState.column = 0;
    std::vector<int32_t> columns;
    // Right and Decide are held together. On the first frame Right wins, so nothing is typed, and
    // Decide never fires on later frames; the length stays 0 while Right repeats on its 13th
    // frame.
    for (int32_t held = 1; held <= 13; ++held) {
        HeldFrames[ButtonRight] = held;
        HeldFrames[ButtonDecide] = held;
        Frame();
        columns.push_back(NameEntryState.column);
    }
    ReleaseAll();
    EXPECT_EQ(columns[0], 1);
    EXPECT_EQ(columns[11], 1);
    EXPECT_EQ(columns[12], 2) << "Right held moves again on its 13th frame";
    EXPECT_EQ(NameEntryState.length, 0) << "DECIDE held never fires again";
}

TEST_F(NameEntry, TypingThreeCharactersPutsTheCursorOnTheEndMark) {
    RunWipeIn();
    Type('Q');
    EXPECT_EQ(Name(), std::string("Q_\0\0\0", 5));
    Type('7');
    EXPECT_EQ(Name(), std::string("Q7_\0\0", 5));
    Frame();
    // Tile 4 is the cursor, drawn at x = 32 × column + 122 and y = 32 × row + 240.
    EXPECT_EQ(CountDrawsAt("picture/rankingtile.png", 4, 32 * NameEntryState.row + 240), 1);
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
        if (call.file == "picture/rankingtile.png" && call.tile == 4) {
            EXPECT_EQ(call.x, 32 * NameEntryState.column + 122);
        }
    }
    Type(':');
    // A third character fills the name, so no cursor mark follows it. The cursor jumps to the end
    // mark, and y 368 is 240 + 32 × 4, the end row.
    EXPECT_EQ(Name(), std::string("Q7:\0\0", 5));
    EXPECT_EQ(SoundsPlayed("sound/kachi42.wav"), 1);
    Frame();
    EXPECT_EQ(CountDrawsAt("picture/rankingtile.png", 4, 368), 1);
    // A further DECIDE anywhere finishes.
    NameEntryState.row = 0;
    // With the name full, Decide on any row finishes: it plays gun08 instead of the typing sound
    // and adds no character.
    Tap({ButtonDecide});
    EXPECT_EQ(NameEntryState.state, NameEntryWipeOut);
    EXPECT_EQ(SoundsPlayed("sound/gun08.wav"), 1);
    EXPECT_EQ(SoundsPlayed("sound/kachi42.wav"), 0);
    EXPECT_EQ(Name(), std::string("Q7:\0\0", 5));
    // The count starts at 1 and grows with each zero-returning frame, so it ends as the number of
    // Frame calls; adding the tap's frame should give WipeFrames. The cap of 100 stops the loop if
    // the screen never ends.
    int32_t frames = 1;
    while (Frame() == 0 && frames < 100) ++frames;
    EXPECT_EQ(frames + 1, WipeFrames);
    EXPECT_EQ(NameEntryState.state, NameEntryDone);
}

TEST_F(NameEntry, FinishingOnTheEndRowKeepsWhatWasTyped) {
    struct Case {
        const char* typed;
        const char* name;
    };
    const Case cases[] = {{"", ""}, {"Z", "Z"}, {"Z9", "Z9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Open(125000, 26, 0, 0);
        ReleaseAll();
        RunWipeIn();
        for (const char* p = c.typed; *p; ++p) Type(*p);
        // Down from row 3 moves onto the end row, which the draw at y 368 confirms. Decide there
        // finishes without adding a character and removes the '_' mark, even when nothing was
        // typed.
        NameEntryState.row = 3;
        Tap({ButtonDown});
        Frame();
        EXPECT_EQ(CountDrawsAt("picture/rankingtile.png", 4, 368), 1);
        Tap({ButtonDecide});
        EXPECT_EQ(NameEntryState.state, NameEntryWipeOut);
        EXPECT_STREQ(NameEntryState.name, c.name);
        EXPECT_EQ(std::memchr(NameEntryState.name, '_', 5), nullptr);
    }
}

// The first teardown stores "ABC" at row 7. At 126000 the second entry also takes place 7 and
// pushes "ABC" down to row 8, which the last check shows.
TEST_F(NameEntry, ASecondEntryStartsFromAnEmptyName) {
    RunWipeIn();
    Type('A');
    Type('B');
    Type('C');
    Tap({ButtonDecide});
    ASSERT_EQ(NameEntryState.state, NameEntryWipeOut);
    NameEntryTeardown();
    EXPECT_STREQ(SaveData.rankingName[7], "ABC");

    // The next run's entry: one letter shows as "X_", nothing of "ABC" behind it.
    Open(126000, 25, 0, 0);
    ReleaseAll();
    RunWipeIn();
    // The name was reset on Open, so after one letter the cursor mark stands right behind it.
    Type('X');
    EXPECT_EQ(Name(), std::string("X_\0\0\0", 5));
    Frame();
    EXPECT_EQ(GlyphsOnRow(144, 152, 200).text, "X_");
    Type('Y');
    Type('Z');
    // The two cancels delete Z and Y, leaving "X" to be stored.
    Tap({ButtonCancel});
    Tap({ButtonCancel});
    NameEntryState.row = NameEntryEndRow;
    Tap({ButtonDecide});
    NameEntryTeardown();
    // All four bytes of the row: the letter and three zeros.
    EXPECT_EQ(std::string(SaveData.rankingName[7], 4), std::string("X\0\0\0", 4));
    EXPECT_EQ(std::string(SaveData.rankingName[8], 4), std::string("ABC\0", 4));
}

TEST_F(NameEntry, TheNewRowStandsBetweenItsNeighbours) {
    struct Case {
        int32_t score;
        const char* above;  // glyphs on the line above, "" for none
        const char* entered;
        const char* below;
    };
    const Case cases[] = {
        {125000, " 7.FAW 2", " 8._ 2", " 9.NIB 1"},
        {2000000, "", " 1._ 2", " 2.QUO2-1"},
        {1000000, "", " 1._ 2", " 2.QUO2-1"},
        {70000, " 9.TEW 1", "10._ 2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // The entered line always stands at y 144, with its neighbours 32 pixels above and below.
        // Place 0 has no line above it, and the old first row is shown renumbered " 2." below;
        // place 9 shows "10." with nothing below.
        Open(c.score, 26, 0, 1);
        ReleaseAll();
        RunWipeIn();
        Frame();
        EXPECT_EQ(GlyphsOnRow(112).text, c.above);
        EXPECT_EQ(GlyphsOnRow(144).text, c.entered);
        EXPECT_EQ(GlyphsOnRow(176).text, c.below);
        EXPECT_EQ(GlyphsOnRow(144).firstX, 104);
        // The score is compared as text together with the x position where it is drawn.
        EXPECT_EQ(NumberOnRow(144), std::make_pair(std::to_string(c.score), 344));
        EXPECT_EQ(CountDrawsAt("picture/stock.png", 2, 144), 1) << "the B-TYPE icon";
    }
    // The veil of ground tiles over the neighbours.
    int32_t veiled = 0;
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
        // Only the last case's frame is counted here, because Frame clears the records on every
        // call; blend mode 1 at value 128 is what marks a veil tile.
        if (call.file == "picture/rankingtile.png" && call.tile == 0 && call.blendMode == 1) {
            EXPECT_EQ(call.blendValue, 128);
            EXPECT_TRUE(call.y == 112 || call.y == 176) << call.y;
            ++veiled;
        }
    }
    EXPECT_EQ(veiled, 40);
}

TEST_F(NameEntry, TheGridTheTitleAndTheBorders) {
    RunWipeIn();
    while (NameEntryState.blink != 3) Frame();
    EXPECT_EQ(GlyphsOnRow(48).text, "NAME ENTRY");
    const char* rows[5] = {"A B C D E F G H I J K L", "M N O P Q R S T U V W X", "Y Z 0 1 2 3 4 5 6 7 8 9",
                           "& % + - ! ? ^ @ [ ] . :", "                      |"};
    for (int32_t r = 0; r < 5; ++r) {
        // Grid rows lie 32 pixels apart from y 240. The end row shows only the end mark, in the
        // last column.
        EXPECT_EQ(GlyphsOnRow(240 + 32 * r).text, rows[r]);
        EXPECT_EQ(GlyphsOnRow(240 + 32 * r).firstX, 120);
    }
    for (int32_t y : {16, 80, 208, 400}) EXPECT_EQ(BorderCells(2, y, false), CellsWithout(20, 3)) << y;
    EXPECT_EQ(BorderCells(3, 368, true), CellsWithout(15, 11));
    EXPECT_EQ(BorderCells(1, 512, true), CellsWithout(15, 3));
}

// The border lines as the player sees them keep a pixel clear of every letter of the grid, the
// title and the three ranking lines, whole (blink past every cell) and with a gap travelling.
TEST_F(NameEntry, TheBorderLinesKeepClearOfEveryLetter) {
    RunWipeIn();
    ScreenSetDrawTarget(-2);
    for (int32_t blink : {40, 5}) {
        NameEntryState.blink = blink;
        // The record is saved so that each call of compose redraws from the same state.
        // NameEntryFrame advances the blink, and the comparison composes the screen more than
        // once.
        const NameEntryRecord kept = NameEntryState;
        auto compose = [&] {
            NameEntryState = kept;
            NameEntryFrame();
        };
        std::string where;
        EXPECT_EQ(ShownOverCaptions({&NameEntryTiles[1], &NameEntryTiles[2], &NameEntryTiles[3]}, compose, &where), 0)
            << "blink " << blink << ", first at " << where;
    }
}

TEST_F(NameEntry, InsertionKeepsEqualScoresAboveAndDropsTheLastRow) {
    struct Case {
        int32_t score;
        int32_t at;
    };
    // Unlike the place shown on screen, insertion puts an equal score below the row it equals:
    // 1000000 goes to index 1. A score equal to the last row, 60000, is not inserted at all.
    const Case cases[] = {{2000000, 0}, {1000000, 1}, {300000, 2}, {125000, 7}, {60001, 9}, {60000, -1}, {1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        LoadSaveRecord();
        const SaveRecord before = SaveData;
        NameEntryState.score = c.score;
        NameEntryState.stageLabel = 3;
        NameEntryState.ship = 1;
        // "KEN\0" is five bytes with the literal's own terminator, which fills the whole name
        // field.
        std::memcpy(NameEntryState.name, "KEN\0", 5);
        InsertRankingRow();
        if (c.at < 0) {
            // The whole record is compared byte for byte, so an unplaced score must not even touch
            // the stage or ship fields.
            EXPECT_EQ(std::memcmp(&before, &SaveData, sizeof SaveData), 0) << "nothing beaten, nothing changed";
            continue;
        }
        // Rows above the new one stay as they were and rows below it shift down by one, so the old
        // last row is lost.
        for (int32_t row = 0; row < RankingRows; ++row) {
            SCOPED_TRACE(row);
            if (row < c.at) {
                EXPECT_EQ(SaveData.rankingScore[row], before.rankingScore[row]);
                EXPECT_STREQ(SaveData.rankingName[row], before.rankingName[row]);
            } else if (row == c.at) {
                EXPECT_EQ(SaveData.rankingScore[row], c.score);
                EXPECT_EQ(SaveData.rankingStage[row], 3);
                EXPECT_EQ(SaveData.rankingShip[row], 1);
                EXPECT_EQ(std::string(SaveData.rankingName[row], 4), std::string("KEN\0", 4));
            } else {
                EXPECT_EQ(SaveData.rankingScore[row], before.rankingScore[row - 1]);
                EXPECT_EQ(SaveData.rankingStage[row], before.rankingStage[row - 1]);
                EXPECT_EQ(SaveData.rankingShip[row], before.rankingShip[row - 1]);
                EXPECT_STREQ(SaveData.rankingName[row], before.rankingName[row - 1]);
            }
        }
    }
}

TEST_F(NameEntry, TeardownInsertsWritesTheRankingAndDeletesItsPictures) {
    std::vector<int32_t> handles(std::begin(NameEntryTiles), std::end(NameEntryTiles));
    handles.insert(handles.end(), std::begin(NameEntryStockIcons), std::end(NameEntryStockIcons));
    // The nine handles are the tiles and stock icons that setup loaded.
    EXPECT_EQ(LoadedPictures(handles), 9);
    RunWipeIn();
    Type('J');
    Type('O');
    NameEntryState.row = NameEntryEndRow;
    Tap({ButtonDecide});
    HeadlessClearRecords();
    NameEntryTeardown();
    EXPECT_EQ(LoadedPictures(handles), 0);
    // The records were cleared just before the teardown, so an empty list means the teardown
    // itself neither stopped nor changed the song.
    EXPECT_TRUE(HeadlessMusicCalls().empty()) << "the song plays on into the ranking view";
    const std::vector<uint8_t> bytes = HarnessReadFile("save.dat");
    ASSERT_EQ(bytes.size(), static_cast<size_t>(SaveRecordSize));
    // In save.dat each row has a 4-byte score at 96 + 4 × row, one byte at 136 + row and one at
    // 186 + row (the stage label and ship, both 1 here), and a 4-byte name at 146 + 4 × row. The
    // name takes four bytes where the entry's name field has five.
    EXPECT_EQ(GetInt32(&bytes[96 + 4 * 7]), 125000);
    EXPECT_EQ(bytes[136 + 7], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[146 + 4 * 7]), 4), std::string("JO\0\0", 4));
    EXPECT_EQ(bytes[186 + 7], 1);
    EXPECT_EQ(GetInt32(&bytes[96 + 4 * 8]), 120000) << "NIB moved down";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[146 + 4 * 9]), 4), std::string("TEW\0", 4));
}

// A SUB GAME run lost in stage 26 with 150500 points, through the real scene loop: the name
// entry, "ABC" typed, the ranking view with the new row, and save.dat read back after a restart.
// The stage is a scripted frame that fails at once.
class LostRunIntoTheRanking : public SceneLoopTest {
protected:
    // The scripted stage goes in before the loop is set up and the real InGameFrame comes back
    // after teardown, so no other test plays the scripted stage.
    void SetUp() override {
        SceneFrames[SceneInGame] = LostStage;
        SceneLoopTest::SetUp();
    }
    void TearDown() override {
        SceneLoopTest::TearDown();
        SceneFrames[SceneInGame] = InGameFrame;
    }
    // Stage 25 is cleared with 40000 points so that the run goes on to stage 26, where it fails
    // with 150500.
    static int32_t LostStage() {
        if (CurrentStage == 25) {
            Score = 40000;
            return InGameCleared;
        }
        Score = 150500;
        return InGameFailed;
    }
    void RunUntil(int32_t scene) {
        for (int32_t frame = 0; frame < 3000 && CurrentSceneId != scene; ++frame) {
            // Decide is held only on even frames, so each press is a fresh one that can move
            // through the menus. It is released at the end so that the name entry does not start
            // with it held.
            HeadlessSetKey(KeyDecide, frame % 2 == 0);
            ASSERT_TRUE(GameRunFrame());
        }
        HeadlessSetKey(KeyDecide, false);
        ASSERT_EQ(CurrentSceneId, scene);
    }
};

TEST_F(LostRunIntoTheRanking, ABCStandsOnTheSixthRowAndInSaveDat) {
    // Cursor 1 on the main menu picks the SUB GAME run this test follows.
    MainMenuCursor = 1;
    RunUntil(SceneNameEntry);
    EXPECT_EQ(NameEntryState.stageLabel, 1);
    EXPECT_EQ(NameEntryState.place, 6);
    Wait(WipeFrames + 1);
    // The cursor starts on 'A': Decide types it, Right moves to 'B', and so on. After 'C' the name
    // is full and the cursor is on the end mark, where the next Decide finishes.
    Press(KeyDecide);
    Press(KeyRight);
    Wait(1);
    Press(KeyDecide);
    Press(KeyRight);
    Wait(1);
    HarnessScreenshot("name_entry");
    Press(KeyDecide);
    EXPECT_STREQ(NameEntryState.name, "ABC");
    Wait(1);
    Press(KeyDecide);
    Wait(WipeFrames - 1);
    ASSERT_EQ(CurrentSceneId, SceneRankingView);
    Wait(WipeFrames + 1);
    // The ranking view draws at twice the scale of 56 + 16 × row. 150500 lands on row 6 as "7."
    // and pushes FAW down to "8.".
    EXPECT_EQ(GlyphsOnRow(2 * (56 + 16 * 6)).text, "7.ABC 2");
    EXPECT_EQ(NumberOnRow(2 * (56 + 16 * 6)).first, "150500");
    EXPECT_EQ(GlyphsOnRow(2 * (56 + 16 * 7)).text, "8.FAW 2");
    HarnessScreenshot("ranking_after_entry");

    GameShutdown();
    // Clearing SaveData before GameStart ensures that the values checked next can only come from
    // save.dat as written.
    SaveData = SaveRecord{};
    ASSERT_TRUE(GameStart());
    EXPECT_EQ(SaveData.rankingScore[6], 150500);
    EXPECT_STREQ(SaveData.rankingName[6], "ABC");
    EXPECT_EQ(SaveData.rankingStage[6], 1);
    EXPECT_EQ(SaveData.rankingShip[6], 0);
    // The old row 8, 90000, is now the last row, since the old last row was dropped.
    EXPECT_EQ(SaveData.rankingScore[9], 90000);
}

}  // namespace
