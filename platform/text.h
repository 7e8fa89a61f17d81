// The one default font and CP932 text.
#pragma once
#include <cstdint>
#include <string>

int32_t FontSetSize(int32_t size);
// The face name in CP932 bytes ("ＭＳ Ｐゴシック" resolves to an installed Japanese gothic).
int32_t FontSetFace(const char* cp932Face, int32_t thickness);
// 2 anti-aliased, 0 plain.
int32_t FontSetType(int32_t type);
// Draws CP932 text, top-left at screen pixel (x, y).
int32_t TextDraw(int32_t x, int32_t y, const char* cp932Text, uint32_t colour, int32_t edgeColour);
// Width in pixels of the first `byteLength` bytes of a CP932 text.
int32_t TextWidth(const char* cp932Text, int32_t byteLength, int32_t unused);

// UTF-8 (the source files) to CP932 (the game's texts) and back. An unconvertible
// character becomes '?'.
std::string Cp932FromUtf8(const char* utf8);
std::string Utf8FromCp932(const char* cp932, int32_t byteLength = -1);
