// The dictionary: the grid and its moves, locked and open cells, the entry view, and the
// contents of the entries (numbers, names, descriptions, statistics and pictures).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/save_record.h"
#include "core/wipes.h"
#include "platform/headless.h"
#include "platform/text.h"
#include "screens/dictionary.h"
#include "screens/dictionary_entries.h"
#include "screens/dictionary_texts.h"
#include "tests/harness/harness.h"
#include "tests/screen_checks.h"

namespace {

const HeadlessTextCall* FindText(const std::string& utf8) {
    const std::string cp932 = Cp932FromUtf8(utf8.c_str());
    for (const HeadlessTextCall& call : HeadlessTextCalls()) {
        if (call.cp932 == cp932) return &call;
    }
    return nullptr;
}

// The description lines drawn in this frame: white text from x 32.
std::vector<std::string> DescriptionLines() {
    std::vector<std::string> lines;
    for (const HeadlessTextCall& call : HeadlessTextCalls()) {
        if (call.x == DictionaryLineLeft && call.y >= 296) lines.push_back(Utf8FromCp932(call.cp932.c_str()));
    }
    return lines;
}

bool GlyphDrawnAt(int32_t glyph, int32_t x, int32_t y) {
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
        if (call.file == "picture/alphabet.png" && call.tile == glyph && call.x == x && call.y == y) return true;
    }
    return false;
}

int32_t EntryPictureDraws() {
    int32_t draws = 0;
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
        if (call.file != "picture/dictionarytile.png" && call.file != "picture/alphabet.png") draws++;
    }
    return draws;
}

class Dictionary : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        HarnessSetGameFont();
        LoadSaveRecord();  // a fresh save: no file in the test's folder
        DictionarySetup();
    }
    void TearDown() override {
        DictionaryTeardown();
        ScreenTest::TearDown();
    }

    // One frame with the listed buttons at the given held count and the others released.
    int32_t Frame(std::initializer_list<int32_t> held = {}, int32_t count = 1) {
        std::fill(std::begin(HeldFrames), std::end(HeldFrames), 0);
        for (int32_t b : held) HeldFrames[b] = count;
        return DictionaryFrame();
    }
    void PassWipeIn() {
        for (int32_t f = 0; f < WipeFrames; f++) ASSERT_EQ(Frame(), 0);
        ASSERT_EQ(DictionaryState.state, DictionaryGrid);
    }
    void Select(int32_t page, int32_t row, int32_t column) {
        DictionaryState.page = page;
        DictionaryState.row = row;
        DictionaryState.column = column;
    }
    // Opens the entry under the cursor and records the first frame of its view.
    void OpenEntry(int32_t entry) {
        SaveData.dictionarySeen[entry] = 1;
        Select(entry / 24, entry % 24 / 6, entry % 6);
        Frame({ButtonDecide});
        ASSERT_EQ(DictionaryState.state, DictionaryOpening) << entry;
        for (int32_t f = 0; f < 5; f++) Frame();
        HeadlessClearRecords();
        Frame();
        ASSERT_EQ(DictionaryState.state, DictionaryEntryView);
    }
};

TEST_F(Dictionary, SetupStartsSongEightOnTheFirstPageAndTeardownStopsIt) {
    const auto& music = HeadlessMusicCalls();
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music.back().op, "play");
    EXPECT_EQ(music.back().a, 8);
    EXPECT_EQ(DictionaryState.page, 0);
    EXPECT_EQ(DictionaryState.entry, 0);
    DictionaryTeardown();
    EXPECT_EQ(HeadlessMusicCalls().back().op, "stop");
    EXPECT_EQ(LoadedPictures(std::vector<int32_t>(std::begin(DictionaryTiles), std::end(DictionaryTiles))), 0);
    DictionarySetup();
    EXPECT_EQ(LoadedPictures(std::vector<int32_t>(std::begin(DictionaryTiles), std::end(DictionaryTiles))),
              DictionaryTileCount);
}

TEST_F(Dictionary, NoInputIsReadInTheFrameTheWipeInEnds) {
    for (int32_t f = 1; f < WipeFrames; f++) Frame();
    Frame({ButtonCancel});
    EXPECT_EQ(DictionaryState.state, DictionaryGrid);
    Frame({ButtonCancel});
    EXPECT_EQ(DictionaryState.state, DictionaryWipeOut);
}

TEST_F(Dictionary, TheGridMovesWrapAcrossPagesAndThroughTheReturnRow) {
    PassWipeIn();
    struct Case {
        int32_t page, row, column;
        int32_t button;
        int32_t wantPage, wantRow, wantColumn;
    };
    const Case cases[] = {
        {2, 0, 5, ButtonRight, 0, 0, 0}, {0, 0, 0, ButtonLeft, 2, 0, 5}, {1, 2, 5, ButtonRight, 2, 2, 0},
        {0, 0, 3, ButtonUp, 0, 4, 3},    {0, 4, 3, ButtonDown, 0, 0, 3}, {0, 3, 2, ButtonDown, 0, 4, 2},
        {1, 4, 2, ButtonRight, 1, 4, 2}, {1, 4, 2, ButtonLeft, 1, 4, 2},
    };
    for (const Case& c : cases) {
        Select(c.page, c.row, c.column);
        Frame({c.button});
        EXPECT_EQ(DictionaryState.page, c.wantPage) << c.page << c.row << c.column << " " << c.button;
        EXPECT_EQ(DictionaryState.row, c.wantRow) << c.page << c.row << c.column << " " << c.button;
        EXPECT_EQ(DictionaryState.column, c.wantColumn) << c.page << c.row << c.column << " " << c.button;
    }
}

TEST_F(Dictionary, OfTheActionsInOneFrameTheLaterWinsAndDirectionsRepeatOnTheirBeat) {
    PassWipeIn();
    Select(0, 1, 2);
    Frame({ButtonLeft, ButtonDown});
    EXPECT_EQ(DictionaryState.column, 1);
    EXPECT_EQ(DictionaryState.row, 1);
    Frame({ButtonRight, ButtonDown});
    EXPECT_EQ(DictionaryState.column, 2);
    // DECIDE with a direction on its 12-frame beat: the direction.
    std::fill(std::begin(HeldFrames), std::end(HeldFrames), 0);
    HeldFrames[ButtonDecide] = 1;
    HeldFrames[ButtonDown] = 13;
    DictionaryFrame();
    EXPECT_EQ(DictionaryState.row, 2);
    EXPECT_EQ(DictionaryState.state, DictionaryGrid);
    // Off the beat the direction is silent and nothing moves.
    Frame({ButtonDown}, 2);
    EXPECT_EQ(DictionaryState.row, 2);
    // CANCEL beats DECIDE.
    Frame({ButtonDecide, ButtonCancel});
    EXPECT_EQ(DictionaryState.state, DictionaryWipeOut);
}

TEST_F(Dictionary, AFreshSaveOpensTheStaffAndTheShipsAndLocksTheRest) {
    PassWipeIn();
    HeadlessClearRecords();
    Frame();
    // Page 1 holds entries 0 to 23: 0 to 3, 15 and 16 open, the other 18 locked.
    EXPECT_EQ(CountDraws("picture/dictionarydata.png", 78), 18);
    for (int32_t entry : {0, 1, 2, 3, 15, 16}) EXPECT_EQ(CountDraws("picture/dictionarydata.png", entry), 1) << entry;
    EXPECT_EQ(CountDraws("picture/dictionarydata.png", 4), 0);
    // The cell of column c and row r stands at (80 + 96c, 112 + 96r).
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
        if (call.file != "picture/dictionarydata.png" || call.tile == 78) continue;
        if (call.tile == 0 || call.tile == 15 || call.tile == 16) {
            EXPECT_EQ(call.x, 80 + 96 * (call.tile % 6)) << call.tile;
            EXPECT_EQ(call.y, 112 + 96 * (call.tile / 6)) << call.tile;
        }
    }
    // The locked cells blink between their two phases.
    while (DictionaryState.blink % 12 <= 5) Frame();
    HeadlessClearRecords();
    Frame();
    EXPECT_EQ(CountDraws("picture/dictionarydata.png", 77), 18);
    EXPECT_EQ(CountDraws("picture/dictionarydata.png", 76), 0);
}

TEST_F(Dictionary, ALockedCellRefusesAndAnOpenOneOpensAndClosesInSixFramesEach) {
    PassWipeIn();
    Select(0, 0, 4);
    HeadlessClearRecords();
    Frame({ButtonDecide});
    EXPECT_EQ(SoundsPlayed("sound/pi32.wav"), 1);
    EXPECT_EQ(DictionaryState.state, DictionaryGrid);

    Select(0, 0, 0);
    Frame({ButtonDecide});
    int32_t frames = 0;
    while (DictionaryState.state != DictionaryEntryView && frames < 20) {
        Frame();
        frames++;
    }
    EXPECT_EQ(frames, 6);
    // Directions do nothing in the entry view.
    Frame({ButtonRight});
    EXPECT_EQ(DictionaryState.state, DictionaryEntryView);
    EXPECT_EQ(DictionaryState.column, 0);
    Frame({ButtonCancel});
    frames = 0;
    while (DictionaryState.state != DictionaryGrid && frames < 20) {
        Frame();
        frames++;
    }
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(DictionaryState.entry, 0);
}

TEST_F(Dictionary, TheReturnMenuRowHoldsNoEntryAndNothingReadsOne) {
    PassWipeIn();
    // On page 3 the grid's formula would give 72 to 77 there, past the 72 flags.
    Select(2, ReturnMenuRow, 5);
    HeadlessClearRecords();
    Frame();
    EXPECT_EQ(DictionaryState.entry, NoDictionaryEntry);
    EXPECT_FALSE(DictionaryEntryUnlocked(NoDictionaryEntry));
    for (int32_t entry : {72, 77, -1}) EXPECT_FALSE(DictionaryEntryUnlocked(entry)) << entry;
    EXPECT_FALSE(GlyphDrawnAt(50, 72, 48));  // no "NO." line
    HeadlessClearRecords();
    DrawDictionaryName();
    DrawDictionaryPicture();
    DrawDictionaryText();
    EXPECT_TRUE(HeadlessDrawCalls().empty());
    EXPECT_TRUE(HeadlessTextCalls().empty());
    Frame({ButtonDecide});
    EXPECT_EQ(DictionaryState.state, DictionaryWipeOut);
    int32_t result = 0;
    for (int32_t f = 1; f < WipeFrames; f++) result = Frame();
    EXPECT_EQ(result, 1);
}

TEST_F(Dictionary, TheNumberLineShowsOneOrTwoDigitsAndALockedEntryOnlyQuestionMarks) {
    PassWipeIn();
    struct Case {
        int32_t entry;
        int32_t tens;  // -1 none
        int32_t units;
        bool unlocked;
        const char* name;
    };
    const Case cases[] = {
        {7, -1, 7, false, nullptr},
        {65, 6, 5, true, "ダークビールス：ミコネコ"},
        {0, -1, 0, true, "パイロット訓練生"},
        {16, 1, 6, true, "B-TYPE"},
        {68, 6, 8, true, nullptr},
    };
    for (const Case& c : cases) {
        SaveData.dictionarySeen[c.entry] = c.unlocked ? 1 : 0;
        Select(c.entry / 24, c.entry % 24 / 6, c.entry % 6);
        HeadlessClearRecords();
        Frame();
        EXPECT_TRUE(GlyphDrawnAt(50, 72, 48)) << c.entry;  // the "." of "NO." at (20 + 16, 24)
        if (c.tens >= 0) {
            EXPECT_TRUE(GlyphDrawnAt(26 + c.tens, 88, 48)) << c.entry;
        }
        EXPECT_TRUE(GlyphDrawnAt(26 + c.units, 104, 48)) << c.entry;
        EXPECT_EQ(GlyphDrawnAt(41, 136, 48), !c.unlocked) << c.entry;  // the first "?"
        int32_t names = 0;
        for (const HeadlessTextCall& call : HeadlessTextCalls()) names += call.x == 128 && call.y == 36;
        EXPECT_EQ(names, c.name != nullptr ? 1 : 0) << c.entry;
        if (c.name != nullptr) {
            EXPECT_NE(FindText(c.name), nullptr) << c.entry;
        }
    }
}

TEST_F(Dictionary, EntryZeroOpensWithItsNameAndFourLines) {
    PassWipeIn();
    OpenEntry(0);
    const HeadlessTextCall* name = FindText("パイロット訓練生");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 128);
    EXPECT_EQ(name->y, 36);
    const std::vector<std::string> lines = DescriptionLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "フクロ共和国空軍の第140期パイロット訓練生。");
    EXPECT_EQ(lines[2], "「トレノヴァ」で訓練を行うことになる。");
    EXPECT_NE(FindText(lines[1]), nullptr);
    EXPECT_EQ(FindText(lines[1])->y, 328);
    // The portrait of the trainee at the panel's centre.
    EXPECT_EQ(CountDrawsAt("picture/face.png", 42, 176), 1);
}

TEST_F(Dictionary, EntriesWithoutTextOpenToTheirNameOnly) {
    PassWipeIn();
    for (int32_t entry : {62, 65}) {
        OpenEntry(entry);
        EXPECT_EQ(EntryPictureDraws(), 0) << entry;
        EXPECT_TRUE(DescriptionLines().empty()) << entry;
        EXPECT_NE(FindText(DictionaryTextOf(entry).name), nullptr) << entry;
        Frame({ButtonDecide});
        for (int32_t f = 0; f < 6; f++) Frame();
        ASSERT_EQ(DictionaryState.state, DictionaryGrid);
    }
}

TEST_F(Dictionary, StatisticsBlocksComeFromTheUnitsTheyName) {
    PassWipeIn();
    struct Line {
        const char* text;
        int32_t x, y;
    };
    struct Case {
        int32_t entry;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {17, {{"HP:6", 424, 72}, {"素点:160", 424, 96}, {"RAS:210/150", 424, 120}}},
        {53, {{"HP:65000", 424, 72}, {"素点:3000", 424, 96}, {"RAS:0/1", 424, 120}}},
        {64, {{"HP:30000", 424, 72}, {"素点:100000", 424, 96}, {"RAS:9600/2400", 424, 120}}},
        {56, {{"HP:4800", 432, 72}, {"素点:10000", 432, 96}, {"RAS:1620/600", 432, 120}}},
        {39,
         {{"砲台", 424, 72}, {"HP:6", 440, 96}, {"素点:120", 440, 120}, {"RAS:250/180", 440, 144},
          {"本体", 424, 168}, {"素点:80", 440, 216}, {"RAS:90/60", 440, 240}}},
        {40, {{"素点:100", 440, 216}}},
        {26, {{"半壊時", 424, 168}, {"HP:95", 440, 192}, {"素点:2100", 440, 216}, {"RAS:150/90", 440, 240}}},
        {36, {{"HP:600", 440, 192}, {"RAS:360/180", 440, 240}}},
        {57, {{"HP:8400", 432, 96}, {"左右パーツ", 424, 168}, {"HP:2400", 432, 192}}},
        {59, {{"HP:14400", 424, 96}, {"砲弾", 424, 168}, {"HP:80", 440, 192}}},
        {63, {{"フェミンビット", 424, 168}, {"HP:40", 440, 192}}},
    };
    for (const Case& c : cases) {
        OpenEntry(c.entry);
        for (const Line& line : c.lines) {
            const HeadlessTextCall* call = FindText(line.text);
            ASSERT_NE(call, nullptr) << c.entry << " " << line.text;
            EXPECT_EQ(call->x, line.x) << c.entry << " " << line.text;
            EXPECT_EQ(call->y, line.y) << c.entry << " " << line.text;
        }
        Frame({ButtonCancel});
        for (int32_t f = 0; f < 6; f++) Frame();
    }
    // Characters, ships and the two name-only entries have no statistics.
    DictionaryStatBlock blocks[DictionaryStatBlocksMax];
    for (int32_t entry : {0, 13, 16, 62, 65, 70}) EXPECT_EQ(DictionaryStatBlocks(entry, blocks), 0) << entry;
    for (int32_t entry = 17; entry <= 64; entry++) {
        if (entry != 62) {
            EXPECT_GE(DictionaryStatBlocks(entry, blocks), 1) << entry;
        }
    }
}

TEST_F(Dictionary, EveryDescriptionHasItsLineCountAndEachLineFitsThePanel) {
    for (int32_t entry = 0; entry < DictionaryEntryCount; entry++) {
        const DictionaryTextRow& row = DictionaryTextOf(entry);
        int32_t lines = 0;
        while (lines < DictionaryLinesMax && row.lines[lines] != nullptr) lines++;
        int32_t want = 5;
        if (entry == 0 || entry == 13 || entry == 14) want = 4;
        if (entry == 62 || entry >= 65) want = 0;
        EXPECT_EQ(lines, want) << entry;
        EXPECT_EQ(row.name != nullptr, entry <= 65) << entry;
        for (int32_t i = 0; i < lines; i++) {
            const std::string text = Cp932FromUtf8(row.lines[i]);
            EXPECT_LE(text.size(), 52u) << entry << " " << row.lines[i];
            EXPECT_EQ(text.find('?'), std::string::npos) << entry << " " << row.lines[i];
            const int32_t width = TextWidth(text.c_str(), static_cast<int32_t>(text.size()), 0);
            EXPECT_LE(DictionaryLineLeft + width, DictionaryLineRight) << entry << " " << row.lines[i];
        }
    }
    // The damaged record reads as a terminal that cannot open it.
    EXPECT_STREQ(DictionaryTextOf(13).lines[1], "----ERROR----");
    EXPECT_STREQ(DictionaryTextOf(53).lines[3], "少ないのでどこで登場するか覚えよう。倒せないが");
    EXPECT_STREQ(DictionaryTextOf(53).lines[4], "オーラ撃ちすることで得点は得られる。");
}

// Words of armour in a description are held against the hit points its statistics show. A unit
// called armoured, hard or of high endurance has more HP than every unit of its page that its text
// names ("mk-タンクを改良した" holds mk-タンク35式 against mk-タンク) and more than the page's
// weakest; one called frail has no more than the weakest.
TEST(DictionaryTexts, WordsOfArmourMatchTheHitPointsOnThePage) {
    const char* const tough[] = {"装甲", "硬い", "頑丈", "重装", "耐久力が高"};
    const char* const frail[] = {"耐久力は低", "耐久力が低", "もろい"};
    const auto says = [](const std::string& text, const auto& words) {
        return std::any_of(std::begin(words), std::end(words),
                           [&](const char* word) { return text.find(word) != std::string::npos; });
    };
    const auto hpOf = [](int32_t entry) {
        DictionaryStatBlock blocks[DictionaryStatBlocksMax];
        return DictionaryStatBlocks(entry, blocks) > 0 ? blocks[0].worth.hp : -1;
    };
    int32_t toughEntries = 0, frailEntries = 0, comparisons = 0;
    for (int32_t entry = 0; entry < DictionaryEntryCount; entry++) {
        const int32_t hp = hpOf(entry);
        if (hp < 0) continue;
        const DictionaryTextRow& row = DictionaryTextOf(entry);
        std::string text;
        for (int32_t i = 0; i < DictionaryLinesMax && row.lines[i] != nullptr; i++) text += row.lines[i];
        int32_t weakest = hp;
        std::vector<int32_t> named;
        for (int32_t other = entry / 24 * 24; other < entry / 24 * 24 + 24; other++) {
            if (hpOf(other) < 0) continue;
            weakest = std::min(weakest, hpOf(other));
            if (other != entry && text.find(DictionaryTextOf(other).name) != std::string::npos) named.push_back(other);
        }
        if (says(text, tough)) {
            toughEntries++;
            EXPECT_GT(hp, weakest) << entry << " " << row.name << ": " << text;
            for (const int32_t other : named) {
                comparisons++;
                EXPECT_GT(hp, hpOf(other)) << entry << " " << row.name << " against " << DictionaryTextOf(other).name;
            }
        }
        if (says(text, frail)) {
            frailEntries++;
            EXPECT_EQ(hp, weakest) << entry << " " << row.name << ": " << text;
        }
    }
    EXPECT_GE(toughEntries, 5);
    EXPECT_GE(frailEntries, 2);
    EXPECT_GE(comparisons, 1) << "グロゥンシード against フラフシード";
}

TEST_F(Dictionary, EveryDescribedEntryShowsAPictureOfItsOwn) {
    PassWipeIn();
    struct Piece {
        const char* file;
        int32_t tile;
        int32_t x, y;
    };
    struct Case {
        int32_t entry;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {1, {{"picture/faceb.png", 0, 224, 176}}},
        {13, {{"picture/face.png", 36, 224, 176}}},
        {15, {{"picture/menutype.png", 0, 224, 176}}},
        {18,
         {{"picture/enemys.png", 12, 80, 176}, {"picture/enemys.png", 14, 224, 176},
          {"picture/enemys.png", 16, 368, 176}}},
        {36, {{"picture/enemyl.png", 4, 224, 176}}},
        {52, {{"picture/enemyl.png", 6, 224, 176}, {"picture/enemyl.png", 7, 58, 176}, {"picture/enemyl.png", 7, 390, 176}}},
        {56, {{"picture/surprise.png", -1, 224, 176}, {"picture/enemys.png", 60, 272, 256}}},
        {57,
         {{"picture/xerant.png", -1, 224, 176}, {"picture/xparts.png", 0, 80, 176}, {"picture/xparts.png", 3, 288, 150}}},
        {64, {{"picture/kakka_main.png", -1, 224, 176}}},
    };
    for (const Case& c : cases) {
        OpenEntry(c.entry);
        for (const Piece& piece : c.pieces) {
            bool found = false;
            for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
                found = found || (call.file == piece.file && call.tile == piece.tile && call.x == piece.x &&
                                  call.y == piece.y && call.scale == 2.0);
            }
            EXPECT_TRUE(found) << c.entry << " " << piece.file << " " << piece.tile;
        }
        Frame({ButtonCancel});
        for (int32_t f = 0; f < 6; f++) Frame();
    }
    // Every entry with a description draws only pictures that loaded.
    for (int32_t entry = 0; entry <= 64; entry++) {
        if (entry == 62) continue;
        DictionaryState.entry = entry;
        HeadlessClearRecords();
        DrawDictionaryPicture();
        EXPECT_GE(HeadlessDrawCalls().size(), 1u) << entry;
        for (const HeadlessDrawCall& call : HeadlessDrawCalls()) EXPECT_FALSE(call.file.empty()) << entry;
    }
}


// On the grid, the screen frame's bottom border stops at the RETURN MENU bar: as the player sees
// them, the frame's pieces (and the highlight around the bar when it is selected) keep a pixel
// clear of "RETURN MENU" and of every other caption.
TEST_F(Dictionary, TheBottomBorderStopsAtTheReturnMenuBar) {
    PassWipeIn();
    ScreenSetDrawTarget(-2);
    for (int32_t row : {0, ReturnMenuRow}) {
        Select(0, row, 0);
        DictionaryState.blink = 40;
        const DictionaryStateRecord kept = DictionaryState;
        auto compose = [&] {
            DictionaryState = kept;
            Frame();
        };
        std::string where;
        EXPECT_EQ(ShownOverCaptions({&DictionaryTiles[1], &DictionaryTiles[2], &DictionaryTiles[3], &DictionaryTiles[4],
                                     &DictionaryTiles[5], &DictionaryTiles[6], &DictionaryTiles[10],
                                     &DictionaryTiles[11], &DictionaryTiles[12], &DictionaryTiles[13]},
                                    compose, &where),
                  0)
            << "row " << row << ", first at " << where;
    }
}

class DictionaryEntryView : public Dictionary {
protected:
    // The entry view of an entry as the game composes it, again and again.
    std::function<void()> Composer(int32_t entry) {
        OpenEntry(entry);
        const DictionaryStateRecord kept = DictionaryState;
        return [kept, this] {
            DictionaryState = kept;
            Frame();
        };
    }
    void Close() {
        Frame({ButtonCancel});
        for (int32_t f = 0; f < 6; f++) Frame();
    }
};

// In the entry view of every described entry, the picture, statistics and text panels each have
// their frame of tiles 10 to 13 (where a panel's text runs on to the screen frame, the screen
// frame closes that side), and as the player sees them the frames keep a pixel clear of the name,
// the description and the statistics.
TEST_F(DictionaryEntryView, FramesEveryPanelClearOfItsTexts) {
    PassWipeIn();
    ScreenSetDrawTarget(-2);
    // Bands the frames run along, each a line across its whole length: x0, x1, y0, y1, and
    // whether it runs across (a row) or down (a column).
    struct Band {
        const char* name;
        int32_t x0, x1, y0, y1;
        bool across;
    };
    const Band bands[] = {
        {"picture top", 32, 416, 64, 68, true},     {"picture bottom", 32, 416, 284, 288, true},
        {"picture left", 32, 36, 64, 288, false},   {"picture right", 412, 416, 64, 288, false},
        {"statistics top", 416, 608, 64, 68, true}, {"statistics bottom", 416, 608, 284, 288, true},
        {"statistics left", 416, 420, 64, 288, false}, {"text top", 32, 608, 288, 292, true},
    };
    for (int32_t entry = 0; entry <= 64; entry++) {
        if (entry == 62) continue;
        SCOPED_TRACE(::testing::Message() << "entry " << entry);
        const std::function<void()> compose = Composer(entry);
        const std::vector<ScreenBox> texts = CaptionInk(compose);
        const std::vector<uint8_t> frames = ShownBy(
            {&DictionaryTiles[10], &DictionaryTiles[11], &DictionaryTiles[12], &DictionaryTiles[13]}, compose);
        std::string where;
        EXPECT_EQ(ShownIn(frames, texts, 1, &where), 0) << "first at " << where;
        for (const Band& band : bands) {
            int32_t gaps = 0;
            for (int32_t a = band.across ? band.x0 : band.y0; a < (band.across ? band.x1 : band.y1); a++) {
                bool lit = false;
                for (int32_t b = band.across ? band.y0 : band.x0; b < (band.across ? band.y1 : band.x1); b++) {
                    lit = lit || frames[band.across ? b * 640 + a : a * 640 + b];
                }
                if (!lit) gaps++;
            }
            EXPECT_EQ(gaps, 0) << band.name;
        }
        Close();
    }
}

// The statistics are measured as the description lines are: each line's width from its place
// (TextWidth) ends at least 4 pixels before the first pixel the screen frame's right side shows on
// its rows, which closes the statistics panel ("RAS:3300/1200" of entry 57 ends at x 617).
TEST_F(DictionaryEntryView, StatisticsEndClearOfTheScreenFramesSide) {
    PassWipeIn();
    ScreenSetDrawTarget(-2);
    for (int32_t entry = 17; entry <= 64; entry++) {
        if (entry == 62) continue;
        SCOPED_TRACE(::testing::Message() << "entry " << entry);
        const std::function<void()> compose = Composer(entry);
        ScreenClear();
        compose();
        const std::vector<HeadlessTextCall> texts = HeadlessTextCalls();
        const std::vector<uint8_t> side = ShownBy({&DictionaryTiles[1]}, compose);
        for (const HeadlessTextCall& call : texts) {
            if (call.x < 416) continue;
            const int32_t end = call.x + TextWidth(call.cp932.c_str(), static_cast<int32_t>(call.cp932.size()), 0);
            int32_t first = 640;
            for (int32_t y = call.y; y < call.y + 24; y++) {
                for (int32_t x = 416; x < first; x++) {
                    if (side[y * 640 + x]) first = x;
                }
            }
            EXPECT_LE(end + 4, first) << Utf8FromCp932(call.cp932.c_str());
        }
        Close();
    }
}


// Drawn alone, each entry's picture lights nothing outside the picture panel's inside (x 34 to
// 414, y 66 to 286, within the bright line of its frame), but for the pictures larger than the panel: the
// ships (15, 16), LongLongAngela (37), the station (51),
// Dogaku with its pods at x 58 and 390 (52), Surprise with its escorts (56), the battleship (59),
// BreakDraft (60) and Kakka Goddess (64).
TEST_F(Dictionary, PicturesSmallerThanThePanelStandWithinIt) {
    ScreenSetDrawTarget(-2);
    const std::vector<int32_t> larger = {15, 16, 37, 51, 52, 56, 59, 60, 62, 64};
    for (int32_t entry = 0; entry <= 64; entry++) {
        if (std::find(larger.begin(), larger.end(), entry) != larger.end()) continue;
        DictionaryState.entry = entry;
        ScreenClear();
        DrawDictionaryPicture();
        int32_t outside = 0;
        for (int32_t y = 0; y < 480; y++) {
            for (int32_t x = 0; x < 640; x++) {
                const bool inside = x >= 34 && x < 414 && y >= 66 && y < 286;
                if (!inside && Brightest(HeadlessReadPixel(x, y)) > 48) outside++;
            }
        }
        EXPECT_EQ(outside, 0) << entry;
    }
}

}  // namespace
