// The glyph text: the caption map, the fixed 16-pixel pitch, SHIFT and the key names.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "screens/glyph_text.h"
#include "tests/harness/harness.h"

namespace {

// One recorded draw reduced to its tile index and screen position; the defaulted equality lets
// EXPECT_EQ compare whole vectors of them.
struct PlacedGlyph {
    int32_t glyph;
    int32_t x, y;
    bool operator==(const PlacedGlyph&) const = default;
};

// Google Test calls this overload to print a mismatched glyph as {tile, x, y} instead of raw
// bytes.
void PrintTo(const PlacedGlyph& g, std::ostream* os) { *os << "{" << g.glyph << ", " << g.x << ", " << g.y << "}"; }

// Turns every draw recorded since the last clear into a PlacedGlyph, in draw order. Each call must
// come from the alphabet picture at scale 2 with no rotation. A failed check is reported but the
// glyph is still collected, so the list comparison shows the rest.
std::vector<PlacedGlyph> DrawnGlyphs() {
    std::vector<PlacedGlyph> glyphs;
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
        EXPECT_EQ(call.file, "picture/alphabet.png");
        EXPECT_EQ(call.scale, 2.0);
        EXPECT_EQ(call.angle, 0.0);
        glyphs.push_back({call.tile, call.x, call.y});
    }
    return glyphs;
}

class GlyphText : public HarnessTest {
protected:
    // The font is loaded before the records are cleared, so its image load is not in the record.
    // FontIsLoadedOnceAndKept depends on this when it counts loads.
    void SetUp() override {
        HarnessTest::SetUp();
        LoadGlyphFont();
        HeadlessClearRecords();
    }
    void TearDown() override { ReleaseGlyphFont(); }
};

// Positions are doubled on screen and each glyph moves the pen 16 pixels. For example, "VER2.1.0"
// at (256, 208) puts 'V' at (512, 416) and 'E' at 512 + 16 = 528.
TEST_F(GlyphText, StringsBecomeGlyphsOnASixteenPixelPitch) {
    struct Case {
        const char* text;
        int32_t x, y;
        std::vector<PlacedGlyph> glyphs;
    };
    const Case cases[] = {
        {"VER2.1.0", 256, 208,
         {{21, 512, 416}, {4, 528, 416}, {17, 544, 416}, {28, 560, 416},
          {50, 576, 416}, {27, 592, 416}, {50, 608, 416}, {26, 624, 416}}},
        {"all", 10, 20, {{53, 20, 40}, {54, 36, 40}, {54, 52, 40}}},
        {"ALL", 10, 20, {{0, 20, 40}, {11, 36, 40}, {11, 52, 40}}},
        // Unmapped bytes, also bytes above 127 from a damaged ranking name, leave no gap.
        {"AbC", 0, 0, {{0, 0, 0}, {2, 16, 0}}},
        {"1/2", 5, 5, {{27, 10, 10}, {28, 26, 10}}},
        {"\x82\xA0Z\xFF", 0, 8, {{25, 0, 16}}},
        // A space is a blank glyph and moves the pen.
        {"24  ?????", 0, 0,
         {{28, 0, 0}, {30, 16, 0}, {59, 32, 0}, {59, 48, 0},
          {41, 64, 0}, {41, 80, 0}, {41, 96, 0}, {41, 112, 0}, {41, 128, 0}}},
        {"&%+-!^@[:]._|", 0, 0,
         {{36, 0, 0}, {37, 16, 0}, {38, 32, 0}, {39, 48, 0}, {40, 64, 0}, {42, 80, 0}, {44, 96, 0},
          {45, 112, 0}, {47, 128, 0}, {48, 144, 0}, {50, 160, 0}, {55, 176, 0}, {56, 192, 0}}},
        {"", 100, 100, {}},
    };
    // Records are cleared for each case, so only that case's glyphs are compared.
    for (const Case& c : cases) {
        HeadlessClearRecords();
        DrawGlyphText(c.text, c.x, c.y);
        EXPECT_EQ(DrawnGlyphs(), c.glyphs) << '"' << c.text << '"';
    }
}

// Builds the expected map for all 256 byte values. 'A' to 'Z' map to 0 to 25, and '0' to '9' map
// to 26 to 35, so '5' gives 31. Only the listed signs map to glyphs, including the lowercase 'a'
// and 'l'; every other byte gives -1.
TEST(GlyphMaps, CharToGlyphCoversOnlyTheCaptionCharacters) {
    const std::map<int32_t, int32_t> signs = {
        {'&', 36}, {'%', 37}, {'+', 38}, {'-', 39}, {'!', 40}, {'?', 41}, {'^', 42}, {'@', 44}, {'[', 45},
        {':', 47}, {']', 48}, {'.', 50}, {'a', 53}, {'l', 54}, {'_', 55}, {'|', 56}, {' ', 59},
    };
    for (int32_t byte = 0; byte < 256; ++byte) {
        int32_t expected = -1;
        if (byte >= 'A' && byte <= 'Z') expected = byte - 'A';
        if (byte >= '0' && byte <= '9') expected = 26 + byte - '0';
        if (signs.count(byte) != 0) expected = signs.at(byte);
        EXPECT_EQ(CharToGlyph(static_cast<uint8_t>(byte)), expected) << "byte " << byte;
    }
}

// Checks every code from -1 to 256, then the integer extremes. Only the codes in the table have a
// glyph; any other code, negative or huge, must give -1.
TEST(GlyphMaps, KeyCodeToGlyphOverEveryCodeAndBeyond) {
    const std::map<int32_t, int32_t> named = {
        {0x02, 27}, {0x03, 28}, {0x04, 29}, {0x05, 30}, {0x06, 31}, {0x07, 32}, {0x08, 33}, {0x09, 34},
        {0x0A, 35}, {0x0B, 26}, {0x0C, 39}, {0x10, 16}, {0x11, 22}, {0x12, 4},  {0x13, 17}, {0x14, 19},
        {0x15, 24}, {0x16, 20}, {0x17, 8},  {0x18, 14}, {0x19, 15}, {0x1A, 45}, {0x1B, 48}, {0x1E, 0},
        {0x1F, 18}, {0x20, 3},  {0x21, 5},  {0x22, 6},  {0x23, 7},  {0x24, 9},  {0x25, 10}, {0x26, 11},
        {0x27, 46}, {0x2A, 60}, {0x2B, 52}, {0x2C, 25}, {0x2D, 23}, {0x2E, 2},  {0x2F, 21}, {0x30, 1},
        {0x31, 13}, {0x32, 12}, {0x33, 49}, {0x34, 50}, {0x35, 51}, {0x7D, 43}, {0x90, 42}, {0x91, 44},
        {0x92, 47},
    };
    for (int32_t code = -1; code <= 256; ++code) {
        const int32_t expected = named.count(code) != 0 ? named.at(code) : -1;
        EXPECT_EQ(KeyCodeToGlyph(code), expected) << "scan code " << code;
    }
    // The right Shift, Enter, Space and the cursor keys cannot be named.
    for (int32_t code : {0x36, 0x1C, 0x39, 0xC8, 0xD0, 0xCB, 0xCD, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(KeyCodeToGlyph(code), -1) << "scan code " << code;
    }
}

// DrawGlyph(index, 100, 50) draws one tile at the doubled position (200, 100). Index 60 draws the
// five letters S, H, I, F, T instead, starting 32 pixels left at 168 and stepping 16. Indices
// outside 0 to 60 draw nothing.
TEST_F(GlyphText, DrawGlyphDrawsOneTileOrTheWordShift) {
    struct Case {
        int32_t index;
        std::vector<PlacedGlyph> glyphs;
    };
    const Case cases[] = {
        {0, {{0, 200, 100}}},
        {59, {{59, 200, 100}}},
        {60, {{18, 168, 100}, {7, 184, 100}, {8, 200, 100}, {5, 216, 100}, {19, 232, 100}}},
        {-1, {}},
        {61, {}},
        {INT32_MIN, {}},
    };
    for (const Case& c : cases) {
        HeadlessClearRecords();
        DrawGlyph(c.index, 100, 50);
        EXPECT_EQ(DrawnGlyphs(), c.glyphs) << "index " << c.index;
    }
}

// GlyphFont[0] holds the handle from the load in SetUp. Calling LoadGlyphFont again must keep that
// handle and record no new load of the alphabet picture.
TEST_F(GlyphText, FontIsLoadedOnceAndKept) {
    const int32_t first = GlyphFont[0];
    LoadGlyphFont();
    LoadGlyphFont();
    EXPECT_EQ(GlyphFont[0], first);
    int32_t loads = 0;
    for (const HeadlessImageLoad& load : HeadlessImageLoads()) loads += load.file == "picture/alphabet.png";
    EXPECT_EQ(loads, 0) << "the font loaded in SetUp must be reused";
}

}  // namespace
