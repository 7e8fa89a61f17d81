// The ranking view: its ten rows, the stage labels and ship icons, the border lines, leaving on a
// fresh DECIDE or CANCEL, and its way from the main menu and back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/scene_loop.h"
#include "core/buttons.h"
#include "core/save_record.h"
#include "core/shared_state.h"
#include "core/wipes.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "screens/main_menu.h"
#include "screens/ranking_view.h"
#include "tests/harness/harness.h"
#include "tests/ranking_checks.h"
#include "tests/scene_loop_fixture.h"
#include "tests/screen_checks.h"

namespace {

// Runs the ranking view frame by frame and checks, through the headless platform's records, the
// pictures it loads and deletes, the ten rows drawn from a fresh save record, the travelling gap
// in its border lines, and the DECIDE or CANCEL that starts its wipe-out. SetUp loads the save
// record with no save.dat present, so the default ranking shows, then calls RankingViewSetup;
// TearDown calls RankingViewTeardown. Frame clears the records and the back buffer before each
// RankingViewFrame, so each check sees only that frame's draws and sounds. A second fixture
// reaches the view from the main menu through the real scene loop and comes back.
class RankingView : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        LoadSaveRecord();  // no save.dat in the test's folder: the fresh ranking
        HeadlessClearRecords();
        RankingViewSetup();
    }
    void TearDown() override {
        RankingViewTeardown();
        ScreenTest::TearDown();
    }
    // Returns RankingViewFrame's result: 0 while the view runs, and 1 on the frame its wipe-out
    // ends.
    int32_t Frame() {
        HeadlessClearRecords();
        ScreenClear();
        return RankingViewFrame();
    }
    // Leaves the view one frame short of the end of the wipe-in, so the next Frame is the
    // wipe-in's last.
    void RunWipeInButLast() {
        for (int32_t frame = 1; frame < WipeFrames; ++frame) ASSERT_EQ(Frame(), 0);
        ASSERT_EQ(RankingViewState.state, RankingViewWipeIn);
    }
};

TEST_F(RankingView, SetupLoadsItsPicturesAndStopsTheSong) {
    // Two pictures are loaded: the ranking tiles and the stock icons, in 16 by 16 cells.
    ExpectImageLoads({{"picture/rankingtile.png", 6, 6, 1, 16, 16}, {"picture/stock.png", 3, 3, 1, 16, 16}});
    EXPECT_EQ(RankingViewState.state, RankingViewWipeIn);
    EXPECT_EQ(RankingViewState.blink, 0);
    ASSERT_EQ(HeadlessMusicCalls().size(), 1u);
    EXPECT_EQ(HeadlessMusicCalls()[0].op, "stop");
    // Setup stops the music with an argument of 0 and makes no other music call.
    EXPECT_EQ(HeadlessMusicCalls()[0].a, 0);
}

TEST_F(RankingView, TheFreshRankingRowByRow) {
    RunWipeInButLast();
    Frame();
    // Screen coordinates are twice the layout's, so the title's row at 48 and x 104 stand for 24
    // and 52.
    EXPECT_EQ(GlyphsOnRow(48).text, "SUB GAME RANKING");
    EXPECT_EQ(GlyphsOnRow(48).firstX, 104);
    struct Row {
        const char* glyphs;  // place, name, stage label
        const char* score;
        int32_t icon;
    };
    // Each row's glyph text joins the place, the name and the stage label. Only first place shows
    // the label "2-1"; the rest show a single digit.
    const Row rows[RankingRows] = {
        {"1.QUO2-1", "1000000", 1}, {"2.ZEB 3", "300000", 2}, {"3.VOX 3", "270000", 1},
        {"4.JUN 3", "240000", 1},   {"5.PIM 2", "210000", 2}, {"6.LUT 2", "180000", 1},
        {"7.FAW 2", "150000", 2},   {"8.NIB 1", "120000", 1}, {"9.TEW 1", "90000", 2},
        {"10.RQ7 1", "60000", 2},
    };
    for (int32_t k = 0; k < RankingRows; ++k) {
        SCOPED_TRACE(k);
        // The rows start at screen y 112 and step down 32: row k at 2 × (56 + 16k).
        const int32_t y = 2 * (56 + 16 * k);
        const GlyphRow glyphs = GlyphsOnRow(y);
        EXPECT_EQ(glyphs.text, rows[k].glyphs);
        // The places 1 to 9 start at x 120, and "10." starts one glyph earlier at 104.
        EXPECT_EQ(glyphs.firstX, k < 9 ? 120 : 104);
        // The name is the three characters after the place, so "1." is skipped by 2 and "10." by
        // 3.
        const std::string name = std::string(rows[k].glyphs).substr(k < 9 ? 2 : 3, 3);
        EXPECT_EQ(GlyphsOnRow(y, 152, 200).text, name) << "name at x 76";
        EXPECT_EQ(GlyphsOnRow(y, 392).firstX, 392) << "stage label at x 196";
        EXPECT_EQ(NumberOnRow(y), std::make_pair(std::string(rows[k].score), 344));
        EXPECT_EQ(CountDrawsAt("picture/stock.png", rows[k].icon, y), 1);
    }
    // Every icon is drawn in one column, at x 480.
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
        if (call.file == "picture/stock.png") {
            EXPECT_EQ(call.x, 480);
        }
    }
}

TEST_F(RankingView, EmptyNamesDrawNothingAndAStrangeStageReadsOne) {
    // Row 0 loses its name; rows 1 to 4 get stages 9, 255, 7 and 8.
    SaveData.rankingName[0][0] = '\0';
    SaveData.rankingStage[1] = 9;
    SaveData.rankingStage[2] = 255;
    SaveData.rankingStage[3] = 7;
    SaveData.rankingStage[4] = 8;
    // Four letters with no terminator: three of them show.
    std::memcpy(SaveData.rankingName[5], "WXYZ", 4);
    RunWipeInButLast();
    Frame();
    // With the name empty, first place reads as the place and the stage label run together.
    EXPECT_EQ(GlyphsOnRow(112).text, "1.2-1");
    EXPECT_EQ(GlyphsOnRow(112, 152, 200).text, "");
    // Stages 9 and 255 both read " 1", 7 reads " EX" and 8 reads "all".
    EXPECT_EQ(GlyphsOnRow(144, 392).text, " 1");
    EXPECT_EQ(GlyphsOnRow(176, 392).text, " 1");
    EXPECT_EQ(GlyphsOnRow(208, 392).text, " EX");
    EXPECT_EQ(GlyphsOnRow(240, 392).text, "all");
    // A name is drawn to at most three letters, so "WXYZ" with no terminator shows as "WXY".
    EXPECT_EQ(GlyphsOnRow(272, 152, 392).text, "WXY");
}

TEST_F(RankingView, LeavesOnlyOnAFreshDecideOrCancel) {
    struct Case {
        int32_t button;
        int32_t heldFrames;
        bool leaves;
    };
    // Only a count of 1 is a fresh press. Counts of 2 and 13 are held buttons, and SHOT and PAUSE
    // never leave.
    const Case cases[] = {
        {ButtonDecide, 1, true}, {ButtonCancel, 1, true}, {ButtonDecide, 2, false},
        {ButtonCancel, 13, false}, {ButtonShot, 1, false}, {ButtonPause, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // Each case sets the view up again, so a case that left does not carry its wipe-out state
        // into the next.
        RankingViewSetup();
        ReleaseAll();
        RunWipeInButLast();
        Frame();
        HeldFrames[c.button] = c.heldFrames;
        Frame();
        ReleaseAll();
        EXPECT_EQ(RankingViewState.state, c.leaves ? RankingViewWipeOut : RankingViewShowing);
        EXPECT_EQ(SoundsPlayed("sound/pi32.wav"), c.leaves ? 1 : 0);
        // Leaving plays the one sound pi32 and nothing else.
        EXPECT_EQ(HeadlessSoundCalls().size(), c.leaves ? 1u : 0u);
        // The wipe-out timer is a shared global that leaving started, so it is cleared before the
        // next case.
        WipeOutTimer = 0;
    }
}

TEST_F(RankingView, APressInTheWipeInsLastFrameLeavesAtOnceEarlierOnesAreIgnored) {
    // DECIDE stays at 1 for every wipe-in frame and still does nothing until the last one.
    HeldFrames[ButtonDecide] = 1;
    for (int32_t frame = 1; frame < WipeFrames; ++frame) {
        ASSERT_EQ(Frame(), 0);
        EXPECT_EQ(RankingViewState.state, RankingViewWipeIn) << frame;
        EXPECT_TRUE(HeadlessSoundCalls().empty());
    }
    HeldFrames[ButtonDecide] = 0;
    HeldFrames[ButtonCancel] = 1;
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(RankingViewState.state, RankingViewWipeOut);
    // The frame that leaves already counts the wipe-out's first frame.
    EXPECT_EQ(WipeOutTimer, 1) << "the wipe-out is drawn in the same frame";
    HeldFrames[ButtonCancel] = 0;
    // Frames 2 to WipeFrames - 1 return 0; the next returns 1 and ends the view in RankingViewDone
    // with the timer back at 0.
    for (int32_t frame = 2; frame < WipeFrames; ++frame) ASSERT_EQ(Frame(), 0);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(RankingViewState.state, RankingViewDone);
    EXPECT_EQ(WipeOutTimer, 0);
}

TEST_F(RankingView, TheBorderLinesCarryATravellingGap) {
    RunWipeInButLast();
    while (RankingViewState.blink != 5) Frame();
    // Blink 5: the inner columns miss their cell 5 from the bottom, the rows their sixth cell from
    // the left, the outer columns their sixth cell from the top.
    for (int32_t x : {208, 368, 448}) EXPECT_EQ(BorderCells(3, x, true), CellsWithout(15, 9)) << x;
    for (int32_t y : {16, 80, 432}) EXPECT_EQ(BorderCells(2, y, false), CellsWithout(20, 5)) << y;
    for (int32_t x : {80, 512}) EXPECT_EQ(BorderCells(1, x, true), CellsWithout(15, 5)) << x;
    // The ground covers 20 × 15 = 300 cells.
    EXPECT_EQ(CountDraws("picture/rankingtile.png", 0), 300) << "the ground on every cell";
    // Three rows of 20 cells, each missing one cell, give 3 × 19 = 57 draws.
    EXPECT_EQ(CountDraws("picture/rankingtile.png", 2), 57) << "no other rows";
    while (RankingViewState.blink != 17) Frame();
    // At blink 17 the 15-cell columns have no gap left to drop, while the 20-cell rows still miss
    // cell 17.
    for (int32_t x : {208, 80}) EXPECT_EQ(BorderCells(x == 80 ? 1 : 3, x, true), CellsWithout(15, -1));
    EXPECT_EQ(BorderCells(2, 80, false), CellsWithout(20, 17));
    while (RankingViewState.blink != 59) Frame();
    // After 59 the counter returns to 0, and the gap starts again at cell 0.
    EXPECT_EQ(BorderCells(2, 432, false), CellsWithout(20, -1));
    Frame();
    EXPECT_EQ(RankingViewState.blink, 0);
    EXPECT_EQ(BorderCells(2, 432, false), CellsWithout(20, 0));
}

TEST_F(RankingView, TeardownDeletesItsPictures) {
    std::vector<int32_t> handles(std::begin(RankingTiles), std::end(RankingTiles));
    handles.insert(handles.end(), std::begin(RankingStockIcons), std::end(RankingStockIcons));
    // The view holds 9 handles: 6 tiles and 3 stock icons.
    EXPECT_EQ(LoadedPictures(handles), 9);
    RankingViewTeardown();
    EXPECT_EQ(LoadedPictures(handles), 0);
}

// RANKING on the main menu of a fresh installation, through the real scene loop.
class RankingFromTheMenu : public SceneLoopTest {};


TEST_F(RankingFromTheMenu, ShowsTheDefaultRowsAndGoesBackToTheMenu) {
    // The menu cursor starts at 0, and two DOWN presses bring it to RANKING at index 2.
    MainMenuCursor = 0;
    Wait(WipeFrames);
    Press(KeyDown);
    Wait(1);
    Press(KeyDown);
    Press(KeyDecide);
    Wait(WipeFrames - 1);
    ASSERT_EQ(CurrentSceneId, SceneRankingView);
    Wait(WipeFrames + 5);
    EXPECT_EQ(GlyphsOnRow(112).text, "1.QUO2-1");
    EXPECT_EQ(NumberOnRow(112).first, "1000000");
    HarnessScreenshot("ranking_view");
    // Both flags are set before leaving to show that the way back to the menu clears them.
    SubGameCleared = 1;
    SecondLoopCleared = 1;
    Press(KeyCancel);
    Wait(WipeFrames - 1);
    EXPECT_EQ(CurrentSceneId, SceneMainMenu);
    EXPECT_EQ(MainMenuCursor, 2);
    EXPECT_EQ(SubGameCleared, 0);
    EXPECT_EQ(SecondLoopCleared, 0);
    // The ranking's pictures are deleted by the time the menu is back.
    EXPECT_EQ(LoadedPictures({RankingTiles[0], RankingStockIcons[1]}), 0);
}

// The border lines as the player sees them keep a pixel clear of every caption: the title, the
// places, names, stage labels and scores, whole and with a gap travelling.
TEST_F(RankingView, TheBorderLinesKeepClearOfEveryCaption) {
    // Runs the whole wipe-in, so the view is showing with its border lines.
    for (int32_t f = 0; f < WipeFrames; ++f) RankingViewFrame();
    ASSERT_EQ(RankingViewState.state, 1);
    ScreenSetDrawTarget(-2);
    // At blink 40 no line has a gap, since 40 is past both 15 and 20. At blink 7 the columns and
    // the rows all have one.
    for (int32_t blink : {40, 7}) {
        RankingViewState.blink = blink;
        // Each RankingViewFrame advances blink, so compose restores the kept state first, and
        // every call draws the same frame.
        const RankingViewRecord kept = RankingViewState;
        auto compose = [&] {
            RankingViewState = kept;
            RankingViewFrame();
        };
        std::string where;
        EXPECT_EQ(ShownOverCaptions({&RankingTiles[1], &RankingTiles[2], &RankingTiles[3]}, compose, &where), 0)
            << "blink " << blink << ", first at " << where;
    }
}

}  // namespace
