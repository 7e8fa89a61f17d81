// The instructors' briefings on the mission select: a level's introduction, a mission's
// briefing and the lock briefing of mission 24, page by page with a large face and up to four
// lines revealed left to right.
#pragma once
#include <cstdint>
#include <string>

// 0 when a briefing starts; 1 and 2 the opening frames; 3 the first page, 4 the second and so on;
// 24 and 25 the closing frames; at 26 the briefing is over.
extern int32_t BriefingPage;
// Frames since the current page began, 19 for each of the four lines.
extern int32_t BriefingReveal;

constexpr int32_t BriefingFirstPage = 3;
constexpr int32_t BriefingClosing = 24;
constexpr int32_t BriefingOver = 26;
constexpr int32_t BriefingLinesPerPage = 4;
constexpr int32_t BriefingLineFrames = 19;
// A line is at most 54 bytes and must fit between the window's left end (x 20) and the right
// edge piece (x 608).
constexpr int32_t BriefingLineMaxBytes = 54;
constexpr int32_t BriefingLineX = 20;
constexpr int32_t BriefingLineMaxWidth = 608 - BriefingLineX;

// Per level: 0 the introduction, 1 to 8 the missions; ADVANCED also 9, mission 24's lock briefing.
constexpr int32_t BriefingEntriesPerLevel = 10;
constexpr int32_t BriefingIntroduction = 0;
constexpr int32_t BriefingLocked = 9;
// The pages of each briefing; 0 where a level has no such entry.
constexpr int32_t BriefingPageCounts[3][BriefingEntriesPerLevel] = {
    {7, 5, 6, 4, 4, 10, 7, 12, 3, 0},
    {6, 3, 3, 6, 11, 4, 9, 7, 2, 0},
    {6, 10, 8, 15, 16, 6, 9, 5, 4, 3},
};

// One page as written in the source (UTF-8): the face tile of PictureFaceb and four lines,
// the unused ones empty.
struct BriefingPageText {
    int32_t face;
    const char* lines[BriefingLinesPerPage];
};
struct BriefingText {
    const BriefingPageText* pages;
    int32_t pageCount;
};
template <int32_t N>
constexpr BriefingText MakeBriefing(const BriefingPageText (&pages)[N]) {
    return {pages, N};
}
// The texts of each level, by entry.
constexpr bool BriefingsMatchPageCounts(const BriefingText (&texts)[BriefingEntriesPerLevel], int32_t level) {
    for (int32_t entry = 0; entry < BriefingEntriesPerLevel; ++entry) {
        if (texts[entry].pageCount != BriefingPageCounts[level][entry]) return false;
    }
    return true;
}
extern const BriefingText NoviceBriefings[BriefingEntriesPerLevel];
extern const BriefingText MiddleBriefings[BriefingEntriesPerLevel];
extern const BriefingText AdvancedBriefings[BriefingEntriesPerLevel];

// The entry DECIDE opens on a list row: the introduction on row 1, the row's mission on rows 3 to
// 10, and the lock briefing on mission 24 while it is locked.
int32_t BriefingEntryOf(int32_t level, int32_t row, int32_t mission24Unlocked);
const BriefingText& BriefingOf(int32_t level, int32_t entry);

// Converts every line to the game's CP932 once.
void PrepareBriefingTexts();
// A line of a page in CP932 (after PrepareBriefingTexts).
const std::string& BriefingLine(int32_t level, int32_t entry, int32_t page, int32_t line);

// One frame of a running briefing's counters and input. Returns true on the frame it ends.
bool UpdateBriefing(int32_t pageCount);
// The window, face, lines and reveal mask of the briefing of `entry`, over the mission select.
void DrawBriefing(int32_t level, int32_t entry);
