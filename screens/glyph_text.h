// The bitmap glyph font of the seven-bit captions: titles, the version text, ranking rows,
// the name-entry grid and the key names of the key configuration.
#pragma once
#include <cstdint>

// Tiles of PictureAlphabet; index 60 is the word SHIFT drawn from five of them.
constexpr int32_t GlyphTileCount = 60;
constexpr int32_t GlyphShift = 60;
constexpr int32_t GlyphSpace = 59;
constexpr int32_t GlyphNone = -1;

extern int32_t GlyphFont[GlyphTileCount];

// Loads the font on the first call of the run; later calls keep the loaded handles.
void LoadGlyphFont();
// Deletes the font's handles, so that the next LoadGlyphFont loads it afresh.
void ReleaseGlyphFont();

// The glyph of one byte of a caption, GlyphNone for a byte the font has no glyph for.
int32_t CharToGlyph(uint8_t byte);
// Draws a zero-terminated byte string from half-scale (x, y), 16 screen pixels a glyph;
// bytes without a glyph are skipped without moving the pen.
void DrawGlyphText(const char* text, int32_t x, int32_t y);
// Draws glyph 0..59, or the word SHIFT for 60, centred at half-scale (x, y); anything else draws nothing.
void DrawGlyph(int32_t index, int32_t x, int32_t y);
// The glyph naming a DirectInput keyboard scan code, GlyphNone for a key without one.
int32_t KeyCodeToGlyph(int32_t scanCode);
