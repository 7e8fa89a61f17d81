// Text typed out one byte a frame under a screen's picture: the player select's operator lines
// and the ending's pages, three lines each.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t TypedLineCount = 3;
// The typing stops counting here; every page is shorter.
constexpr int32_t TypedMaxBytes = 200;

// The bytes of a CP932 line that show when `budget` of its bytes are typed: the first byte of a
// double-byte character shows only once its second byte is typed too.
int32_t WholeCharacterBytes(const std::string& line, int32_t budget);
// The bytes of the three lines from `lines` on together: the typing has finished when it reaches this count.
int32_t TypedLinesLength(const std::string* lines);
// Draws the three lines from `lines` on in white at (x, top), (x, top + 32), (x, top + 64), `typed` bytes into
// them: a line starts only once the lines before it are whole.
void DrawTypedLines(const std::string* lines, int32_t typed, int32_t x, int32_t top);
