// The briefings: every text fits, the quoted lines, the page counts, the opening and closing,
// page turns, CANCEL, and the line-by-line reveal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text.h"
#include "tests/mission_select_fixture.h"

namespace {

// The inclusive range of face indices a speaker's pages may use; LevelSpeakers is indexed by
// level, so the commander's pages checked below must use faces 7 to 13.
struct Speaker {
    int32_t firstFace, lastFace;
};
// The NOVICE instructor, the MIDDLE instructor and the commander.
constexpr Speaker LevelSpeakers[3] = {{0, 5}, {14, 18}, {7, 13}};

int32_t MaskFrames(int32_t width) { return std::min(width / 32 + 2, BriefingLineFrames); }

class Briefings : public MissionSelectTest {
protected:
    void SetUp() override {
        MissionSelectTest::SetUp();
        HarnessSetGameFont();
    }

    // Opens the briefing of a list row (the sub-menu's STAGE INTRODUCTION on a mission row) and
    // runs up to the frame before its first page.
    void OpenBriefing(int32_t level, int32_t row) {
        // The screen is re-entered on the chosen level and row, so each call starts from the list
        // rather than from the state a previous case left.
        MissionSelectLevel = level;
        MissionSelectRow = row;
        Reenter();
        // A mission row goes through the sub-menu, and Down moves from its first item to STAGE
        // INTRODUCTION. The introduction row skips this, and so does the last ADVANCED row while
        // mission 24 is locked, where DECIDE on the list row itself opens the locked briefing.
        if (row >= RowFirstMission && !(level == 2 && row == RowLastMission && Mission24Unlocked == 0)) {
            OpenSubMenu();
            ASSERT_EQ(Press(ButtonDown), 0);
        }
        ASSERT_EQ(Press(ButtonDecide), 0);
        ASSERT_EQ(MissionSelectState, SelectBriefing);
        ASSERT_EQ(BriefingPage, 0);
        // Two frames of opening run before the caller's next Frame shows the first page.
        // BriefingPage reads 2 after them, not BriefingFirstPage.
        ASSERT_EQ(Frame(), 0);
        ASSERT_EQ(Frame(), 0);
        ASSERT_EQ(BriefingPage, 2);
    }
    // The window-fill tiles that hide unread text on the row of line k (the window's own fill
    // stands at x 16 + 32 n, the mask at x 32 n).
    static int32_t MaskTiles(int32_t line) {
        int32_t count = 0;
        for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
            if (call.file == "picture/stageselecttile.png" && call.tile == TileWindowFill && call.x % 32 == 0 &&
                call.y == 352 + 32 * line) {
                ++count;
            }
        }
        return count;
    }
    // Sums the mask tiles of every line, so a result of 0 means the whole page is open in the last
    // drawn frame.
    static int32_t AllMaskTiles() {
        int32_t count = 0;
        for (int32_t line = 0; line < BriefingLinesPerPage; ++line) count += MaskTiles(line);
        return count;
    }
    // Frames from the first drawing of the page on screen until every line is open.
    int32_t FramesUntilRevealed() {
        int32_t frames = 0;
        // The mask is checked before each frame, so a page that is already open counts 0. The
        // limit of 100 ends the loop if the mask never clears.
        while (AllMaskTiles() > 0 && frames < 100) {
            EXPECT_EQ(Frame(), 0);
            ++frames;
        }
        return frames;
    }
};

TEST_F(Briefings, EveryLineFitsItsBytesAndTheWindow) {
    int32_t pages = 0;
    for (int32_t level = 0; level < 3; ++level) {
        for (int32_t entry = 0; entry < BriefingEntriesPerLevel; ++entry) {
            const BriefingText& text = BriefingOf(level, entry);
            // The text's own pageCount must agree with BriefingPageCounts, which the other tests
            // use to know how many DECIDE presses close a briefing.
            ASSERT_EQ(text.pageCount, BriefingPageCounts[level][entry]);
            for (int32_t page = 0; page < text.pageCount; ++page, ++pages) {
                SCOPED_TRACE(testing::Message() << "level " << level << " entry " << entry << " page " << page);
                const int32_t face = text.pages[page].face;
                EXPECT_GE(face, LevelSpeakers[level].firstFace);
                EXPECT_LE(face, LevelSpeakers[level].lastFace);
                int32_t used = 0;
                for (int32_t line = 0; line < BriefingLinesPerPage; ++line) {
                    const std::string& cp932 = BriefingLine(level, entry, page, line);
                    // Converting the stored CP932 line back to UTF-8 must give the page's text, so
                    // nothing is lost in the conversion.
                    EXPECT_EQ(Utf8FromCp932(cp932.c_str()), text.pages[page].lines[line]) << "converts both ways";
                    EXPECT_LE(static_cast<int32_t>(cp932.size()), BriefingLineMaxBytes) << text.pages[page].lines[line];
                    const int32_t width = TextWidth(cp932.c_str(), static_cast<int32_t>(cp932.size()), 0);
                    EXPECT_LE(width, BriefingLineMaxWidth) << text.pages[page].lines[line];
                    // Empty lines are allowed and are measured as width 0. Any line that has bytes
                    // must draw something.
                    if (!cp932.empty()) {
                        ++used;
                        EXPECT_GT(width, 0) << text.pages[page].lines[line];
                    }
                }
                EXPECT_GE(used, 1) << "a page says something";
            }
        }
    }
    // The total across all three levels and every entry, so a briefing gaining or losing a page
    // fails here even when both tables agree.
    EXPECT_EQ(pages, 191);
}

TEST_F(Briefings, QuotedLinesStandAsWritten) {
    EXPECT_EQ(BriefingLine(0, BriefingIntroduction, 0, 0), Cp932FromUtf8("弾幕トレノヴァへようこそ！"));

    const char* const lock[4] = {"まだこのステージは選べないぞ", "このステージをプレイするには",
                                 "レベルADVANCEDの他のステージを", "全てクリアする必要がある"};
    for (int32_t line = 0; line < 4; ++line) {
        EXPECT_EQ(BriefingLine(2, BriefingLocked, 0, line), Cp932FromUtf8(lock[line]));
    }
    const BriefingText& locked = BriefingOf(2, BriefingLocked);
    // All three faces fall in the commander's range of 7 to 13 used by LevelSpeakers for level 2.
    EXPECT_EQ(locked.pages[0].face, 11);
    EXPECT_EQ(locked.pages[1].face, 9);
    EXPECT_EQ(locked.pages[2].face, 7);

    // Mission 23's last page: two lines of 24 ideographic spaces hold the last line back.
    const BriefingText& mission23 = BriefingOf(2, 7);
    const int32_t last = mission23.pageCount - 1;
    EXPECT_EQ(BriefingLine(2, 7, last, 0), Cp932FromUtf8("……最後以外は、な"));
    std::string blanks;
    for (int32_t i = 0; i < 24; ++i) blanks += "\x81\x40";
    EXPECT_EQ(BriefingLine(2, 7, last, 1), blanks);
    EXPECT_EQ(BriefingLine(2, 7, last, 2), blanks);
    EXPECT_EQ(BriefingLine(2, 7, last, 3), Cp932FromUtf8("クリア、期待しているぞ"));

    // The ADVANCED introduction opens with one short line.
    EXPECT_FALSE(BriefingLine(2, BriefingIntroduction, 0, 0).empty());
    for (int32_t line = 1; line < 4; ++line) EXPECT_TRUE(BriefingLine(2, BriefingIntroduction, 0, line).empty());
}

TEST_F(Briefings, OneDecidePerPageEndsEachBriefing) {
    struct Case {
        int32_t level, row, unlocked;
    };
    std::vector<Case> cases;
    for (int32_t level = 0; level < 3; ++level) {
        for (int32_t row = RowIntroduction; row <= RowLastMission; ++row) {
            // RowMessageWait is skipped because it opens no briefing; every other row from the
            // introduction to the last mission is tried on each level.
            if (row != RowMessageWait) cases.push_back({level, row, 0});
        }
    }
    // The last ADVANCED row is tried a second time with mission 24 open, where it leads to a
    // mission briefing rather than the locked one.
    cases.push_back({2, RowLastMission, 1});
    for (const Case& c : cases) {
        // Best results of 0 (cleared) or -1 (not cleared) for missions 17 to 23 are written before
        // OpenBriefing re-enters the screen, so the last ADVANCED row is locked or open as the
        // case asks.
        for (int32_t mission = 17; mission <= 23; ++mission) SaveData.missionBest[mission - 1] = c.unlocked ? 0 : -1;
        OpenBriefing(c.level, c.row);
        const int32_t entry = BriefingEntryOf(c.level, c.row, c.unlocked);
        const int32_t pages = BriefingPageCounts[c.level][entry];
        SCOPED_TRACE(testing::Message() << "level " << c.level << " row " << c.row << " pages " << pages);
        // This frame takes BriefingPage from the 2 left by OpenBriefing to the first page.
        ASSERT_EQ(Frame(), 0);
        for (int32_t page = 0; page < pages; ++page) {
            EXPECT_EQ(BriefingPage, BriefingFirstPage + page);
            ASSERT_EQ(Press(ButtonDecide), 0);
            // Each page turn plays the turn sound exactly once, including the DECIDE on the last
            // page that starts the closing.
            EXPECT_EQ(SoundsPlayed("sound/kachi05.wav"), 1);
        }
        // DECIDE on the last page starts the closing in the same frame.
        EXPECT_EQ(BriefingPage, BriefingClosing);
        ASSERT_EQ(Frame(), 0);
        EXPECT_EQ(BriefingPage, 25);
        EXPECT_EQ(MissionSelectState, SelectBriefing);
        ASSERT_EQ(Frame(), 0);
        // Two frames after the closing starts, the briefing is gone. A mission briefing returns to
        // its sub-menu; the introduction and the locked text return to the list.
        EXPECT_EQ(BriefingPage, 0);
        const bool mission = c.row != RowIntroduction && entry != BriefingLocked;
        EXPECT_EQ(MissionSelectState, mission ? SelectSubMenu : SelectList);
        if (mission) {
            EXPECT_EQ(SubMenuStep, SubMenuIntroduction);
        }
    }
}

TEST_F(Briefings, OpensOverTwoFramesAndShowsTheFirstPageOnTheThird) {
    MissionSelectRow = RowIntroduction;
    Reenter();
    ASSERT_EQ(Press(ButtonDecide), 0);
    EXPECT_EQ(SoundsPlayed("sound/kachi42.wav"), 1);
    EXPECT_EQ(CountDraws("picture/stageselecttile.png", TileWindowTop), 0) << "nothing of it on the DECIDE frame";
    struct Step {
        int32_t top, bottom, rows;
    };
    // The window grows from one row at y 400 to three rows at 368 to 432, then reaches its full
    // 336 to 464 on the third frame. Each edge is 20 tiles wide in every step.
    const Step opening[] = {{400, 400, 1}, {368, 432, 3}};
    for (const Step& step : opening) {
        ASSERT_EQ(Frame(), 0);
        EXPECT_EQ(CountDrawsAt("picture/stageselecttile.png", TileWindowTop, step.top), 20);
        EXPECT_EQ(CountDrawsAt("picture/stageselecttile.png", TileWindowBottom, step.bottom), 20);
        EXPECT_EQ(CountDraws("picture/stageselecttile.png", TileWindowLeft), step.rows);
        EXPECT_EQ(CountDraws("picture/faceb.png", 1), 0);
        // While the window is still opening, no face is drawn and no briefing line is written; at
        // most the help line is drawn.
        EXPECT_TRUE(HeadlessTextCalls().size() <= 1u) << "only the help line";
    }
    ASSERT_EQ(Frame(), 0);
    EXPECT_EQ(BriefingPage, BriefingFirstPage);
    EXPECT_EQ(CountDrawsAt("picture/stageselecttile.png", TileWindowTop, 336), 20);
    EXPECT_EQ(CountDrawsAt("picture/stageselecttile.png", TileWindowBottom, 464), 20);
    // The NOVICE introduction's first page, the instructor smiling.
    ASSERT_EQ(CountDraws("picture/faceb.png", 1), 1);
    const auto& calls = HeadlessDrawCalls();
    auto face = std::find_if(calls.begin(), calls.end(),
                             [](const HeadlessDrawCall& call) { return call.file == "picture/faceb.png"; });
    EXPECT_EQ(face->x, 496);
    EXPECT_EQ(face->y, 192);
    const auto& texts = HeadlessTextCalls();
    // The help line is the first text call, so the four lines are at indices 1 to 4, at y 340 + 32
    // k. For example, the fourth line is at y 436.
    ASSERT_EQ(texts.size(), 5u) << "the help line and four lines";
    for (int32_t line = 0; line < 4; ++line) {
        EXPECT_EQ(texts[1 + line].x, 20);
        EXPECT_EQ(texts[1 + line].y, 340 + 32 * line);
        EXPECT_EQ(texts[1 + line].cp932, BriefingLine(0, BriefingIntroduction, 0, line));
    }
}

TEST_F(Briefings, CancelOnTheFirstPageClosesBackToTheSubMenu) {
    OpenBriefing(0, 7);
    ASSERT_EQ(Frame(), 0);
    ASSERT_EQ(BriefingPage, BriefingFirstPage);
    // DECIDE is marked as already held, so in the frame that presses CANCEL both buttons are down.
    HeldFrames[ButtonDecide] = 1;
    ASSERT_EQ(Press(ButtonCancel), 0);
    EXPECT_EQ(BriefingPage, BriefingClosing) << "CANCEL wins over DECIDE";
    EXPECT_EQ(SoundsPlayed("sound/pi32.wav"), 1);
    EXPECT_EQ(SoundsPlayed("sound/kachi05.wav"), 0);
    // The buttons are released before the closing frames run, so the held DECIDE cannot act again
    // on the sub-menu the briefing returns to.
    ReleaseAll();
    ASSERT_EQ(Frame(), 0);
    EXPECT_EQ(MissionSelectState, SelectBriefing);
    ASSERT_EQ(Frame(), 0);
    EXPECT_EQ(MissionSelectState, SelectSubMenu);
    EXPECT_EQ(SubMenuStep, SubMenuIntroduction);
}

TEST_F(Briefings, TheSubMenuStaysOpenAboveAMissionsBriefing) {
    OpenBriefing(1, 9);
    ASSERT_EQ(Frame(), 0);
    // The sub-menu window, 16 tiles wide at y 128, is still drawn in the same frame as the
    // briefing window, which is 20 tiles wide at y 336.
    EXPECT_EQ(CountDrawsAt("picture/stageselecttile.png", TileWindowTop, 128), 16);
    EXPECT_EQ(CountDrawsAt("picture/stageselecttile.png", TileWindowTop, 336), 20);
    const auto& texts = HeadlessTextCalls();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const HeadlessTextCall& call) {
        return call.cp932 == Cp932FromUtf8("タイラントゼロを撃破する");
    }));
}

TEST_F(Briefings, LinesOpenOneAfterAnother) {
    // The ADVANCED introduction's first page: one short line and three empty ones.
    OpenBriefing(2, RowIntroduction);
    ASSERT_EQ(Frame(), 0);
    const std::string& first = BriefingLine(2, BriefingIntroduction, 0, 0);
    const int32_t width = TextWidth(first.c_str(), static_cast<int32_t>(first.size()), 0);
    ASSERT_GT(width, 0);
    // Nothing is read yet: the first line is hidden from x 32, the others whole.
    EXPECT_EQ(MaskTiles(0), 19);
    for (int32_t line = 1; line < 4; ++line) EXPECT_EQ(MaskTiles(line), 19);
    // The short first line takes MaskFrames(width) frames and each empty line takes 2. For
    // example, a width of 200 gives 8 + 6 = 14 frames.
    EXPECT_EQ(FramesUntilRevealed(), MaskFrames(width) + 3 * 2);

    // A page turn starts the reveal again, mid-line or not.
    ASSERT_EQ(Press(ButtonDecide), 0);
    // DECIDE restarts the reveal at 1 in the frame that turns the page, and the next frame takes
    // it to 2.
    EXPECT_EQ(BriefingReveal, 1);
    ASSERT_EQ(Frame(), 0);
    EXPECT_EQ(BriefingReveal, 2);
    const BriefingText& text = BriefingOf(2, BriefingIntroduction);
    int32_t frames = 0;
    for (int32_t line = 0; line < 4; ++line) {
        const std::string& cp932 = BriefingLine(2, BriefingIntroduction, 1, line);
        frames += MaskFrames(TextWidth(cp932.c_str(), static_cast<int32_t>(cp932.size()), 0));
    }
    ASSERT_GE(text.pageCount, 2);
    // The turn frame and the frame after it have already used 2 of the page's total, so the
    // remaining count plus 2 must equal the sum of the four lines.
    EXPECT_EQ(FramesUntilRevealed() + 2, frames);
}

TEST_F(Briefings, BlankLinesHoldTheLastLineBackForTwoSlots) {
    // Clearing missions 17 to 23 opens the last ADVANCED row, whose briefing is entry 7, mission
    // 23's text.
    for (int32_t mission = 17; mission <= 23; ++mission) SaveData.missionBest[mission - 1] = 0;
    OpenBriefing(2, 9);
    const int32_t pages = BriefingOf(2, 7).pageCount;
    ASSERT_EQ(Frame(), 0);
    // Starting from the first page, one DECIDE fewer than the page count reaches the last page
    // without starting the closing.
    for (int32_t page = 1; page < pages; ++page) ASSERT_EQ(Press(ButtonDecide), 0);
    ASSERT_EQ(BriefingPage, BriefingFirstPage + pages - 1);
    int32_t frames = 0;
    for (int32_t line = 0; line < 4; ++line) {
        const std::string& cp932 = BriefingLine(2, 7, pages - 1, line);
        const int32_t width = TextWidth(cp932.c_str(), static_cast<int32_t>(cp932.size()), 0);
        if (line == 1 || line == 2) {
            // The 24 ideographic spaces are wide enough to reach the BriefingLineFrames cap, so
            // each blank line takes one whole slot.
            EXPECT_EQ(MaskFrames(width), BriefingLineFrames) << "a full slot";
        }
        frames += MaskFrames(width);
    }
    // The DECIDE frame that turned to this page already counted one frame of the reveal, hence the
    // + 1.
    EXPECT_EQ(FramesUntilRevealed() + 1, frames);
    // The two blank lines alone take two full slots, so the last line cannot open sooner.
    EXPECT_GE(frames, 2 * BriefingLineFrames);
}


// On every page of every briefing, fully revealed, the next-page marker as the player sees it
// keeps a pixel clear of the fourth line's letters: the marker stands at (320, 464), under the
// fourth line's end wherever that line is long.
TEST_F(Briefings, TheNextPageMarkerKeepsClearOfTheFourthLine) {
    ScreenSetDrawTarget(-2);
    for (int32_t level = 0; level < 3; ++level) {
        for (int32_t entry = 0; entry < BriefingEntriesPerLevel; ++entry) {
            const int32_t pages = BriefingPageCounts[level][entry];
            for (int32_t page = 0; page < pages; ++page) {
                auto compose = [&] {
                    MissionSelectLevel = level;
                    // The state is set by hand rather than reached through input. The introduction
                    // uses row 1, and any other entry uses row min(entry, 8) + 2; for example,
                    // entry 3 gives row 5. Entry 8 also sets Mission24Unlocked.
                    MissionSelectRow = entry == BriefingIntroduction ? 1 : std::min(entry, 8) + 2;
                    Mission24Unlocked = entry == 8 ? 1 : 0;
                    SubMenuStep = entry == BriefingIntroduction || entry == BriefingLocked ? 0 : 5;
                    MissionSelectState = SelectBriefing;
                    BriefingPage = BriefingFirstPage + page;
                    // A reveal of four whole slots leaves every line open, as the player sees the
                    // page just before turning it.
                    BriefingReveal = 4 * BriefingLineFrames;
                    MissionSelectBlink = 0;
                    MissionSelectFrame();
                };
                std::vector<ScreenBox> fourth;
                ScreenClear();
                compose();
                const std::vector<HeadlessTextCall> texts = HeadlessTextCalls();
                for (const HeadlessTextCall& call : texts) {
                    // A fourth-line text call is one at the line x and y 436, which is 340 + 3 ×
                    // 32. Its ink box is kept for the overlap check.
                    if (call.x == BriefingLineX && call.y == 436) fourth.push_back(InkOfText(call));
                }
                // A page whose fourth line is empty has nothing the marker could touch.
                if (fourth.empty()) continue;
                // The compose step is run again to find which pixels tile 22, the marker, shows.
                // ShownIn must then find none of them within 1 pixel of the fourth line's ink.
                const std::vector<uint8_t> marker = ShownBy({&MissionSelectTiles[22]}, compose);
                std::string where;
                EXPECT_EQ(ShownIn(marker, fourth, 1, &where), 0)
                    << "level " << level << " entry " << entry << " page " << page << ", first at " << where;
            }
        }
    }
}

}  // namespace
