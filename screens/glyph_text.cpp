#include "screens/glyph_text.h"

#include <array>

#include "core/pictures.h"
#include "platform/graphics.h"

int32_t GlyphFont[GlyphTileCount];

namespace {

bool GlyphFontLoaded = false;

struct GlyphPair {
    int32_t code;
    int32_t glyph;
};

// The signs a caption may use; the yen sign, ";", ",", "/" and "\" have tiles but are reached
// only through key names.
constexpr GlyphPair SignGlyphs[] = {
    {'&', 36}, {'%', 37}, {'+', 38}, {'-', 39}, {'!', 40}, {'?', 41}, {'^', 42}, {'@', 44},
    {'[', 45}, {':', 47}, {']', 48}, {'.', 50}, {'a', 53}, {'l', 54}, {'_', 55}, {'|', 56},
    {' ', GlyphSpace},
};

// DirectInput scan codes of the keys that can be named. The right Shift, Enter, Space, the
// cursor keys, the function keys and the numeric pad have no glyph, so they cannot be configured.
constexpr GlyphPair ScanCodeGlyphs[] = {
    {0x02, 27}, {0x03, 28}, {0x04, 29}, {0x05, 30}, {0x06, 31},  // 1 to 5
    {0x07, 32}, {0x08, 33}, {0x09, 34}, {0x0A, 35}, {0x0B, 26},  // 6 to 9, 0
    {0x0C, 39},                                                    // -
    {0x10, 16}, {0x11, 22}, {0x12, 4}, {0x13, 17}, {0x14, 19},   // Q W E R T
    {0x15, 24}, {0x16, 20}, {0x17, 8}, {0x18, 14}, {0x19, 15},   // Y U I O P
    {0x1A, 45}, {0x1B, 48},                                        // [ ]
    {0x1E, 0},  {0x1F, 18}, {0x20, 3}, {0x21, 5}, {0x22, 6},     // A S D F G
    {0x23, 7},  {0x24, 9},  {0x25, 10}, {0x26, 11},               // H J K L
    {0x27, 46},                                                    // ;
    {0x2A, GlyphShift},                                            // left Shift
    {0x2B, 52},                                                    // backslash
    {0x2C, 25}, {0x2D, 23}, {0x2E, 2}, {0x2F, 21}, {0x30, 1},    // Z X C V B
    {0x31, 13}, {0x32, 12},                                        // N M
    {0x33, 49}, {0x34, 50}, {0x35, 51},                            // , . /
    {0x7D, 43},                                                    // yen (Japanese keyboard)
    {0x90, 42}, {0x91, 44}, {0x92, 47},                            // ^ @ : (Japanese keyboard)
};

using ByteGlyphTable = std::array<int8_t, 256>;

constexpr ByteGlyphTable MakeCharGlyphs() {
    ByteGlyphTable table{};
    table.fill(GlyphNone);
    for (const GlyphPair& sign : SignGlyphs) table[sign.code] = static_cast<int8_t>(sign.glyph);
    for (int32_t c = '0'; c <= '9'; ++c) table[c] = static_cast<int8_t>(c - 22);
    for (int32_t c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<int8_t>(c - 65);
    return table;
}

constexpr ByteGlyphTable MakeScanCodeGlyphs() {
    ByteGlyphTable table{};
    table.fill(GlyphNone);
    for (const GlyphPair& key : ScanCodeGlyphs) table[key.code] = static_cast<int8_t>(key.glyph);
    return table;
}

constexpr ByteGlyphTable CharGlyphs = MakeCharGlyphs();
constexpr ByteGlyphTable KeyGlyphs = MakeScanCodeGlyphs();

// SHIFT, five glyphs centred on the point.
constexpr int32_t ShiftGlyphs[5] = {18, 7, 8, 5, 19};

// A glyph is 8 x 16 drawn at scale 2: 16 screen pixels from one to the next.
constexpr int32_t GlyphPitch = 16;

void DrawGlyphTile(int32_t index, int32_t screenX, int32_t screenY) {
    GraphicsDrawScaledRotated(screenX, screenY, 2.0, 0.0, GlyphFont[index], 1, 0);
}

}  // namespace

void LoadGlyphFont() {
    if (GlyphFontLoaded) return;
    LoadPictureTiles(PictureAlphabet, GlyphFont);
    GlyphFontLoaded = true;
}

void ReleaseGlyphFont() {
    for (int32_t& handle : GlyphFont) {
        GraphicsDeleteHandle(handle, 0);
        handle = -1;
    }
    GlyphFontLoaded = false;
}

int32_t CharToGlyph(uint8_t byte) { return CharGlyphs[byte]; }

void DrawGlyphText(const char* text, int32_t x, int32_t y) {
    int32_t pen = 2 * x;
    for (const char* p = text; *p != '\0'; ++p) {
        const int32_t glyph = CharToGlyph(static_cast<uint8_t>(*p));
        if (glyph == GlyphNone) continue;
        DrawGlyphTile(glyph, pen, 2 * y);
        pen += GlyphPitch;
    }
}

void DrawGlyph(int32_t index, int32_t x, int32_t y) {
    if (index >= 0 && index < GlyphTileCount) {
        DrawGlyphTile(index, 2 * x, 2 * y);
    } else if (index == GlyphShift) {
        for (int32_t i = 0; i < 5; ++i) DrawGlyphTile(ShiftGlyphs[i], 2 * x + GlyphPitch * (i - 2), 2 * y);
    }
}

int32_t KeyCodeToGlyph(int32_t scanCode) {
    if (scanCode < 0 || scanCode > 255) return GlyphNone;
    return KeyGlyphs[scanCode];
}
