// The ending: the three texts and their lines, the flags of its set-up, pages typed and turned,
// the marker, its results, and the SUB GAME's way through it in the scene loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/scene_loop.h"
#include "core/buttons.h"
#include "core/save_record.h"
#include "core/shared_state.h"
#include "core/wipes.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "screens/ending_screen.h"
#include "screens/in_game.h"
#include "screens/main_menu.h"
#include "screens/name_entry.h"
#include "screens/result_screen.h"
#include "tests/harness/harness.h"
#include "tests/scene_loop_fixture.h"
#include "tests/screen_checks.h"

namespace {

// Where each text leaves a line empty (0-based), and its pages.
struct TextShape {
    // The text's id, in the form EndingTextLine and EndingPageCount take it.
    int32_t text;
    // Three lines per page, so pages × 3 lines are filled.
    int32_t pages;
    std::vector<int32_t> emptyLines;
};
const TextShape Shapes[] = {
    {EndingTextSecondLoop, 5, {11}},
    {EndingTextInvitation, 3, {2}},
    {EndingTextPlain, 5, {5, 11}},
};

// Each test starts from a set-up ending at stage 27 with three lives and no continue, which
// selects the invitation text. The game font is set before the set-up so that line widths are
// measured as they are drawn.
class Ending : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        HarnessSetGameFont();
        Open(27, 3, 0);
    }
    void TearDown() override {
        // Releases the ending's pictures before the base teardown runs.
        EndingScreenTeardown();
        ScreenTest::TearDown();
    }
    // Writes the values the set-up reads and zeroes the three flags, so each test sees exactly
    // what the set-up raises. It also releases the buttons and clears the records, so the records
    // then hold only this set-up's loads.
    void Open(int32_t stage, int32_t lives, int32_t continued) {
        CurrentStage = stage;
        PlayerShip.lives = lives;
        Continued = continued;
        SubGameCleared = 0;
        SecondLoopCleared = 0;
        SecondLoopInvited = 0;
        ReleaseAll();
        HeadlessClearRecords();
        EndingScreenSetup();
    }
    // Clears the records and the screen first, so the text and draw records describe this frame
    // only.
    int32_t Frame() {
        HeadlessClearRecords();
        ScreenClear();
        return EndingScreenFrame();
    }
    // DECIDE is held for this one frame only, so each call is a fresh press.
    int32_t Tap() {
        HeldFrames[ButtonDecide] = 1;
        const int32_t result = Frame();
        HeldFrames[ButtonDecide] = 0;
        return result;
    }
    // Every wipe frame returns 0, and the wipe leaves the screen on its pages.
    void RunWipeIn() {
        for (int32_t frame = 1; frame <= WipeFrames; ++frame) ASSERT_EQ(Frame(), 0);
        ASSERT_EQ(EndingState, EndingPages);
    }
    // The marker is tile 22 of the stage-select tiles, drawn once while it shows.
    bool MarkerDrawn() { return CountDraws("picture/stageselecttile.png", 22) == 1; }
    // Page p's lines are EndingLines[3p] to EndingLines[3p + 2].
    int32_t PageLength() { return TypedLinesLength(&EndingLines[3 * EndingPage]); }
    // Presses DECIDE through every page, two presses a page; returns the result and counts pages.
    int32_t PressThrough(int32_t& pages) {
        pages = 0;
        // Each press is followed by a plain frame. A press counts as a page when it turns the page
        // or starts the wipe-out, as the last page's second press does. After the presses, up to
        // 100 frames wait for the screen's non-zero result, and 0 means none came. The 40 presses
        // cap a run that never ends.
        for (int32_t press = 0; press < 40; ++press) {
            if (EndingState == EndingWipeOut) break;
            const int32_t page = EndingPage;
            Tap();
            if (EndingPage != page || EndingState == EndingWipeOut) ++pages;
            Frame();
        }
        for (int32_t frame = 0; frame < 100; ++frame) {
            const int32_t result = Frame();
            if (result != 0) return result;
        }
        return 0;
    }
};

// For each text, every line must convert to CP932 and back unchanged, fit EndingLineMaxBytes in
// CP932 and EndingLineMaxWidth in pixels, and be empty exactly at its listed lines. Lines past the
// last page must read as empty strings.
TEST_F(Ending, EveryLineFitsItsBytesAndTheTextBox) {
    for (const TextShape& shape : Shapes) {
        EXPECT_EQ(EndingPageCount(shape.text), shape.pages);
        for (int32_t line = 0; line < 3 * shape.pages; ++line) {
            SCOPED_TRACE(testing::Message() << "text " << shape.text << " line " << line + 1);
            const char* utf8 = EndingTextLine(shape.text, line);
            // Both limits apply to the CP932 form, the bytes the screen stores and draws.
            const std::string cp932 = Cp932FromUtf8(utf8);
            EXPECT_EQ(Utf8FromCp932(cp932.c_str()), utf8) << "converts both ways";
            EXPECT_LE(static_cast<int32_t>(cp932.size()), EndingLineMaxBytes) << utf8;
            const int32_t width = TextWidth(cp932.c_str(), static_cast<int32_t>(cp932.size()), 0);
            EXPECT_LE(width, EndingLineMaxWidth) << utf8;
            bool empty = false;
            for (int32_t e : shape.emptyLines) empty = empty || e == line;
            EXPECT_EQ(cp932.empty(), empty) << utf8;
        }
        // A three-page text leaves every line from 9 up to EndingTextLines empty.
        for (int32_t line = 3 * shape.pages; line < EndingTextLines; ++line) {
            EXPECT_STREQ(EndingTextLine(shape.text, line), "") << "a three-page text has no more lines";
        }
    }
}

// These lines are checked word for word, in their UTF-8 form.
TEST_F(Ending, QuotedLinesStandAsWritten) {
    struct Quote {
        int32_t text, line;
        const char* words;
    };
    const Quote quotes[] = {
        {EndingTextInvitation, 0, "おめでとうサブゲームクリア……"},
        {EndingTextInvitation, 1, "と言いたいところだが君にはもう少し訓練を続けてもらう"},
        {EndingTextPlain, 0, "おめでとうサブゲームクリアだ"},
        {EndingTextPlain, 7, "「ノーコンティニュー・サブゲームを残機2以上」"},
        {EndingTextPlain, 8, "でクリア出来るほどの腕前があれば私も満足できる"},
        {EndingTextPlain, 13, "「機体選択画面でシフトキー押しっぱなし」"},
        {EndingTextPlain, 14, "ランキングには載らぬがな……"},
        {EndingTextSecondLoop, 0, "素晴らしい……まさかここまで来ることができようとは"},
        {EndingTextSecondLoop, 1, "おめでとう君はサブゲームの二週目をクリアした"},
    };
    for (const Quote& q : quotes) EXPECT_STREQ(EndingTextLine(q.text, q.line), q.words);
}

// The set-up always raises SubGameCleared, and raises SecondLoopCleared at stage 30. At stage 27
// it invites with two or more lives and no continue; one life, none, or a continue gives the plain
// text. At stage 30 the second-loop text is chosen either way, while the invitation flag is 1 with
// three lives and 0 with none.
TEST_F(Ending, SetupRaisesTheFlagsAndChoosesTheText) {
    struct Case {
        int32_t stage, lives, continued;
        uint8_t secondLoopCleared, invited;
        int32_t text;
    };
    const Case cases[] = {
        {27, 3, 0, 0, 1, EndingTextInvitation}, {27, 2, 0, 0, 1, EndingTextInvitation},
        {27, 1, 0, 0, 0, EndingTextPlain},      {27, 3, 1, 0, 0, EndingTextPlain},
        {27, 0, 0, 0, 0, EndingTextPlain},      {30, 3, 0, 1, 1, EndingTextSecondLoop},
        {30, 0, 0, 1, 0, EndingTextSecondLoop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " lives " << c.lives << " continued " << c.continued);
        Open(c.stage, c.lives, c.continued);
        EXPECT_EQ(SubGameCleared, 1);
        EXPECT_EQ(SecondLoopCleared, c.secondLoopCleared);
        EXPECT_EQ(SecondLoopInvited, c.invited);
        EXPECT_EQ(EndingTextFor(c.stage, c.invited), c.text);
        const int32_t pages = EndingPageCount(c.text);
        for (int32_t line = 0; line < EndingLineCount; ++line) {
            // EndingLines holds the chosen text's lines in CP932, and is empty past its last page.
            const std::string expected = line < 3 * pages ? Cp932FromUtf8(EndingTextLine(c.text, line)) : "";
            EXPECT_EQ(EndingLines[line], expected) << line;
        }
        // The set-up leaves the screen wiping in on page 0, with nothing typed and the marker's
        // count at -1.
        EXPECT_EQ(EndingState, EndingWipeIn);
        EXPECT_EQ(EndingPage, 0);
        EXPECT_EQ(EndingTyped, 0);
        EXPECT_EQ(EndingBlink, -1);
    }
    // Open cleared the records, so these are the loads of the last set-up only: the stage-select
    // tiles, split as the numbers give, and the whole clear4 picture.
    ExpectImageLoads({{"picture/stageselecttile.png", 24, 8, 3, 16, 16}, {"picture/clear4.png", 0, 0, 0, 0, 0}});
    EXPECT_TRUE(HeadlessMusicCalls().empty()) << "the ending plays no song";
}

// Typing starts at 1 in the wipe-in's last frame. A press in mid-page plays no sound and sets the
// typed count to 200, past any page's length, so the page shows whole and the marker starts at
// once. The next press turns the page with kachi42, resets typing to 1 and sets the marker count
// back to -1.
TEST_F(Ending, DecideWhileTypingCompletesThePageSilentlyThenTurnsIt) {
    Open(27, 1, 0);
    RunWipeIn();
    EXPECT_EQ(EndingTyped, 1) << "typing starts with the wipe-in's last frame";
    for (int32_t frame = 0; frame < 5; ++frame) Frame();
    EXPECT_FALSE(MarkerDrawn());
    Tap();
    EXPECT_TRUE(HeadlessSoundCalls().empty());
    EXPECT_EQ(EndingTyped, 200);
    EXPECT_EQ(EndingBlink, 1);
    EXPECT_TRUE(MarkerDrawn()) << "the marker shows in the same frame";
    // The three lines are drawn at x 20 and at y 356, 388 and 420, 32 pixels apart.
    ASSERT_EQ(HeadlessTextCalls().size(), 3u);
    for (int32_t line = 0; line < 3; ++line) {
        EXPECT_EQ(HeadlessTextCalls()[line].cp932, EndingLines[line]);
        EXPECT_EQ(HeadlessTextCalls()[line].x, 20);
        EXPECT_EQ(HeadlessTextCalls()[line].y, 356 + 32 * line);
    }
    // 30 frames on, 30 off.
    std::vector<bool> shown;
    for (int32_t frame = 0; frame < 60; ++frame) {
        Frame();
        shown.push_back(MarkerDrawn());
    }
    // The marker count was 1 after the press and rises by one each frame, so frame f of the loop
    // holds count f + 2. The marker shows below 30, hides from 30 to 59, and shows again at 60.
    for (int32_t frame = 0; frame < 60; ++frame) EXPECT_EQ(shown[frame], frame + 2 < 30 || frame + 2 >= 60) << frame;

    Tap();
    EXPECT_EQ(SoundsPlayed("sound/kachi42.wav"), 1);
    EXPECT_EQ(EndingPage, 1);
    EXPECT_EQ(EndingTyped, 1);
    EXPECT_EQ(EndingBlink, -1);
    EXPECT_FALSE(MarkerDrawn());
    // One byte of the next page is typed: half of its first character, which does not show yet.
    EXPECT_TRUE(HeadlessTextCalls().empty());
    Frame();
    ASSERT_EQ(HeadlessTextCalls().size(), 1u);
    // These characters take two bytes in CP932, so the first one shows only once two bytes are
    // typed.
    EXPECT_EQ(HeadlessTextCalls()[0].cp932, EndingLines[3].substr(0, 2));
}

// Typing finishes on its own when EndingTyped reaches the page length, counted over the page's
// three lines, with the empty third line adding nothing. The marker count moves from -1 to 0 in
// that frame, so a single press then turns the page.
TEST_F(Ending, APageIsCompleteWhenItsTypingReachesItsLength) {
    // The plain text's second page has an empty third line.
    Open(27, 1, 0);
    RunWipeIn();
    // The first press completes page 0, and the second, a frame later, turns to page 1.
    Tap();
    Frame();
    Tap();
    ASSERT_EQ(EndingPage, 1);
    ASSERT_TRUE(EndingLines[5].empty());
    const int32_t length = PageLength();
    // Until the last byte is typed, the marker count stays at -1.
    while (EndingTyped < length - 1) {
        Frame();
        EXPECT_EQ(EndingBlink, -1);
    }
    Frame();
    EXPECT_EQ(EndingTyped, length);
    EXPECT_EQ(EndingBlink, 0);
    EXPECT_TRUE(MarkerDrawn());
    Frame();
    EXPECT_EQ(EndingBlink, 1);
    // One press now turns the page.
    Tap();
    EXPECT_EQ(EndingPage, 2);
    EXPECT_EQ(SoundsPlayed("sound/kachi42.wav"), 1);
}

// The invitation runs 3 pages and the plain text 5, both giving result 1. The second-loop text
// runs 5 pages and gives 2; lives and continues do not change this.
TEST_F(Ending, EachTextRunsItsPagesAndGivesItsResult) {
    struct Case {
        int32_t stage, lives, continued;
        int32_t pages, result;
    };
    const Case cases[] = {{27, 3, 0, 3, 1}, {27, 3, 1, 5, 1}, {27, 1, 0, 5, 1}, {30, 3, 0, 5, 2}, {30, 1, 1, 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " lives " << c.lives << " continued " << c.continued);
        Open(c.stage, c.lives, c.continued);
        RunWipeIn();
        int32_t pages = 0;
        EXPECT_EQ(PressThrough(pages), c.result);
        EXPECT_EQ(pages, c.pages);
        // Once the result is given, the wipe-out timer is back at 0.
        EXPECT_EQ(WipeOutTimer, 0);
    }
}

// Only the clear4 picture is drawn under the wipes, both in the first wipe-in frame and during the
// wipe-out. The fixture's invitation has three pages, so six press-and-frame pairs, two per page,
// reach the wipe-out. PressThrough then finds the wipe-out at once, counts no page and returns
// result 1.
TEST_F(Ending, NoTextUnderTheWipes) {
    Frame();
    EXPECT_TRUE(HeadlessTextCalls().empty());
    EXPECT_EQ(CountDraws("picture/clear4.png", -1), 1);
    RunWipeIn();
    int32_t pages = 0;
    for (int32_t press = 0; press < 6; ++press) {
        Tap();
        Frame();
    }
    ASSERT_EQ(EndingState, EndingWipeOut);
    Frame();
    EXPECT_TRUE(HeadlessTextCalls().empty());
    EXPECT_FALSE(MarkerDrawn());
    EXPECT_EQ(CountDraws("picture/clear4.png", -1), 1);
    EXPECT_EQ(PressThrough(pages), 1);
}

// The 24 tiles and the clear4 picture make 25 loaded handles, and the teardown deletes all of
// them.
TEST_F(Ending, TeardownDeletesItsPictures) {
    std::vector<int32_t> handles(std::begin(EndingTiles), std::end(EndingTiles));
    handles.push_back(EndingPicture);
    EXPECT_EQ(LoadedPictures(handles), 25);
    EndingScreenTeardown();
    EXPECT_EQ(LoadedPictures(handles), 0);
}

// The SUB GAME through the real scene loop with scripted stages that clear at once: the result
// screens, the ending, the second loop or the ranking.
class SubGameEndings : public SceneLoopTest {
protected:
    // The in-game scene is replaced before the base set-up and restored after the base teardown,
    // so the loop runs ClearingStage for every stage in between.
    void SetUp() override {
        SceneFrames[SceneInGame] = ClearingStage;
        SceneLoopTest::SetUp();
    }
    void TearDown() override {
        SceneLoopTest::TearDown();
        SceneFrames[SceneInGame] = InGameFrame;
    }
    // Static, because the scene table calls ClearingStage as a plain function; each test sets both
    // values first.
    static inline int32_t LivesLeft = 3;
    static inline int32_t ClearsUpTo = 30;
    // Each call sets the lives, empties the bombs and adds 20000 to the score. It then ends the
    // stage cleared up to ClearsUpTo and failed beyond it.
    static int32_t ClearingStage() {
        PlayerShip.lives = LivesLeft;
        PlayerShip.bombs = 0;
        // Small steps: no stage crosses an extend threshold, which would add lives.
        Score += 20000;
        return CurrentStage <= ClearsUpTo ? InGameCleared : InGameFailed;
    }
    // DECIDE every other frame until the scene is `scene`; the stages seen on the way.
    std::vector<int32_t> RunUntil(int32_t scene) {
        std::vector<int32_t> stages;
        // DECIDE is down on even frames and up on odd ones, so every press is a new one. A stage
        // is recorded whenever the in-game scene shows a number different from the last one
        // recorded. 20000 frames cap a run that never reaches the wanted scene.
        for (int32_t frame = 0; frame < 20000 && CurrentSceneId != scene; ++frame) {
            HeadlessSetKey(KeyDecide, frame % 2 == 0);
            EXPECT_TRUE(GameRunFrame());
            if (CurrentSceneId == SceneInGame && (stages.empty() || stages.back() != CurrentStage)) {
                stages.push_back(CurrentStage);
            }
        }
        // Releases the key so the next run starts with it up.
        HeadlessSetKey(KeyDecide, false);
        EXPECT_EQ(CurrentSceneId, scene);
        return stages;
    }
};

// With cursor 1 the run plays stages 25 to 27, and three lives earn the invitation. Stage 28 ends
// at the result screen with SubGameCleared lowered. Stages 29 and 30 reach the second-loop ending,
// and then name entry with the label "all".
TEST_F(SubGameEndings, TheInvitationLeadsIntoTheSecondLoopAndItsEndingIntoTheNameEntry) {
    LivesLeft = 3;
    ClearsUpTo = 30;
    MainMenuCursor = 1;
    EXPECT_EQ(RunUntil(SceneEndingScreen), (std::vector<int32_t>{25, 26, 27}));
    EXPECT_EQ(SecondLoopInvited, 1);
    Wait(WipeFrames + 60);
    HarnessScreenshot("ending_invitation");
    EXPECT_EQ(RunUntil(SceneResultScreen), (std::vector<int32_t>{28}));
    EXPECT_EQ(SubGameCleared, 0);
    // Stage 28's own 20000 was added after the carry.
    EXPECT_EQ(CarriedScore, Score - 20000) << "the score carried into the second loop";
    EXPECT_EQ(RunUntil(SceneEndingScreen), (std::vector<int32_t>{29, 30}));
    EXPECT_EQ(SecondLoopCleared, 1);
    EXPECT_EQ(EndingLines[0], Cp932FromUtf8("素晴らしい……まさかここまで来ることができようとは"));
    RunUntil(SceneNameEntry);
    EXPECT_STREQ(RankingStageLabels[NameEntryState.stageLabel], "all");
}

// With one life the plain text ends the run: no further stages, and name entry is labelled "ALL".
TEST_F(SubGameEndings, ThePlainEndingEndsTheRunAsAll) {
    LivesLeft = 1;
    ClearsUpTo = 30;
    MainMenuCursor = 1;
    RunUntil(SceneEndingScreen);
    EXPECT_EQ(SecondLoopInvited, 0);
    EXPECT_EQ(EndingLines[0], Cp932FromUtf8("おめでとうサブゲームクリアだ"));
    EXPECT_EQ(RunUntil(SceneNameEntry), std::vector<int32_t>{});
    EXPECT_STREQ(RankingStageLabels[NameEntryState.stageLabel], "ALL");
}

// Two lives still earn the invitation, but stage 29 fails past ClearsUpTo 28, so the ranking
// records "2-2".
TEST_F(SubGameEndings, ARunLostInTheSecondLoopRecordsItsStage) {
    LivesLeft = 2;
    ClearsUpTo = 28;
    MainMenuCursor = 1;
    RunUntil(SceneEndingScreen);
    EXPECT_EQ(RunUntil(SceneNameEntry), (std::vector<int32_t>{28, 29}));
    EXPECT_STREQ(RankingStageLabels[NameEntryState.stageLabel], "2-2");
}

}  // namespace
