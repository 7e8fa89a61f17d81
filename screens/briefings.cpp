#include "screens/briefings.h"

#include "core/buttons.h"
#include "core/sound_table.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "screens/mission_select.h"

int32_t BriefingPage = 0;
int32_t BriefingReveal = 0;

namespace {

constexpr const BriefingText* LevelBriefings[MissionLevelCount] = {NoviceBriefings, MiddleBriefings,
                                                                  AdvancedBriefings};

constexpr int32_t CountBriefingPages() {
    int32_t pages = 0;
    for (const auto& level : BriefingPageCounts) {
        for (int32_t count : level) pages += count;
    }
    return pages;
}
// Every page of every briefing in CP932, in the order of the levels, entries and pages.
constexpr int32_t BriefingPageTotal = CountBriefingPages();
static_assert(BriefingPageTotal == 191);
std::string BriefingLinesCp932[BriefingPageTotal][BriefingLinesPerPage];
// Where each briefing's pages start in BriefingLinesCp932.
int32_t BriefingFirstLine[MissionLevelCount][BriefingEntriesPerLevel];
bool BriefingTextsReady = false;

bool OnPage() { return BriefingPage >= BriefingFirstPage && BriefingPage < BriefingClosing; }

// The window grows from one tile row to three and then five, and closes the same way.
void DrawBriefingWindow() {
    if (BriefingPage == 1 || BriefingPage == 25) {
        DrawSelectWindow(16, 624, 400, 400);
    } else if (BriefingPage == 2 || BriefingPage == BriefingClosing) {
        DrawSelectWindow(16, 624, 368, 432);
    } else if (OnPage()) {
        DrawSelectWindow(16, 624, 336, 464);
    }
}

// Window fill tiles hide what is not said yet: the line being read from 32 (r + 1) on, the lines
// after it whole. A line shorter than the reveal counts as read at once, so the next line starts
// on the following frame.
void DrawRevealMask(const std::string (&lines)[BriefingLinesPerPage]) {
    const int32_t k = BriefingReveal / BriefingLineFrames;
    if (k >= BriefingLinesPerPage) return;
    int32_t r = BriefingReveal - BriefingLineFrames * k;
    const std::string& line = lines[k];
    if (32 * r > TextWidth(line.c_str(), static_cast<int32_t>(line.size()), 0)) {
        BriefingReveal = BriefingLineFrames * k + BriefingLineFrames - 1;
        r = BriefingLineFrames - 1;
    }
    for (int32_t x = 32 * (r + 1); x <= 608; x += 32) DrawSelectTile(TileWindowFill, x, 352 + 32 * k);
    for (int32_t later = k + 1; later < BriefingLinesPerPage; ++later) {
        for (int32_t x = 32; x <= 608; x += 32) DrawSelectTile(TileWindowFill, x, 352 + 32 * later);
    }
}

}  // namespace

int32_t BriefingEntryOf(int32_t level, int32_t row, int32_t mission24Unlocked) {
    if (row == RowIntroduction) return BriefingIntroduction;
    if (level == LevelAdvanced && row == RowLastMission && mission24Unlocked == 0) return BriefingLocked;
    return row - RowFirstMission + 1;
}

const BriefingText& BriefingOf(int32_t level, int32_t entry) { return LevelBriefings[level][entry]; }

void PrepareBriefingTexts() {
    if (BriefingTextsReady) return;
    int32_t next = 0;
    for (int32_t level = 0; level < MissionLevelCount; ++level) {
        for (int32_t entry = 0; entry < BriefingEntriesPerLevel; ++entry) {
            const BriefingText& text = BriefingOf(level, entry);
            BriefingFirstLine[level][entry] = next;
            for (int32_t page = 0; page < text.pageCount; ++page, ++next) {
                for (int32_t line = 0; line < BriefingLinesPerPage; ++line) {
                    BriefingLinesCp932[next][line] = Cp932FromUtf8(text.pages[page].lines[line]);
                }
            }
        }
    }
    BriefingTextsReady = true;
}

const std::string& BriefingLine(int32_t level, int32_t entry, int32_t page, int32_t line) {
    return BriefingLinesCp932[BriefingFirstLine[level][entry] + page][line];
}

bool UpdateBriefing(int32_t pageCount) {
    if (!OnPage()) {
        ++BriefingPage;
        BriefingReveal = 0;
        if (BriefingPage < BriefingOver) return false;
        BriefingPage = 0;
        return true;
    }
    // DECIDE turns the page whether or not its lines are all out; CANCEL closes at once.
    if (ButtonPressed(ButtonCancel)) {
        BriefingPage = BriefingClosing;
        PlaySoundEntry(SoundRefuse);
    } else if (ButtonPressed(ButtonDecide)) {
        ++BriefingPage;
        BriefingReveal = 0;
        PlaySoundEntry(SoundCursor);
    }
    if (BriefingPage == BriefingFirstPage + pageCount) BriefingPage = BriefingClosing;
    ++BriefingReveal;
    return false;
}

void DrawBriefing(int32_t level, int32_t entry) {
    DrawBriefingWindow();
    if (!OnPage()) return;
    if (MissionSelectBlink % 32 < 16) DrawSelectTile(TileNextPage, 320, 464);
    const int32_t page = BriefingPage - BriefingFirstPage;
    const BriefingText& text = BriefingOf(level, entry);
    GraphicsDrawScaledRotated(496, 192, 2.0, 0.0, BriefingFaces[text.pages[page].face], 1, 0);
    const std::string(&lines)[BriefingLinesPerPage] = BriefingLinesCp932[BriefingFirstLine[level][entry] + page];
    const uint32_t white = GraphicsMakeColor(255, 255, 255);
    for (int32_t line = 0; line < BriefingLinesPerPage; ++line) {
        TextDraw(BriefingLineX, 340 + 32 * line, lines[line].c_str(), white, 0);
    }
    DrawRevealMask(lines);
}
