/*
 * Types out TypedLineCount lines a byte budget at a time without splitting a CP932 double-byte
 * character. WholeCharacterBytes finds the longest whole-character prefix within a budget, and
 * DrawTypedLines spends one running budget across the lines in order.
 */
#include "screens/typed_text.h"

#include "platform/graphics.h"
#include "platform/text.h"

namespace {

constexpr int32_t TypedLineHeight = 32;

// The CP932 lead-byte ranges; a lead byte and the byte after it form one character.
bool LeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc); }

}  // namespace

int32_t WholeCharacterBytes(const std::string& line, int32_t budget) {
    const int32_t size = static_cast<int32_t>(line.size());
    int32_t shown = 0;
    while (shown < size) {
        const int32_t next = shown + (LeadByte(static_cast<uint8_t>(line[shown])) ? 2 : 1);
        // With budget 3 on lead, trail, lead, trail, this returns 2. A lead byte that is the last
        // byte of the line is never shown.
        if (next > budget || next > size) break;
        shown = next;
    }
    return shown;
}

int32_t TypedLinesLength(const std::string* lines) {
    int32_t total = 0;
    for (int32_t i = 0; i < TypedLineCount; ++i) total += static_cast<int32_t>(lines[i].size());
    return total;
}

void DrawTypedLines(const std::string* lines, int32_t typed, int32_t x, int32_t top) {
    const uint32_t white = GraphicsMakeColor(255, 255, 255);
    int32_t before = 0;
    for (int32_t i = 0; i < TypedLineCount; ++i) {
        // The first line shows from the first byte; a later one once the typing has gone past
        // the lines above it.
        if (i > 0 && typed <= before) return;
        // Whatever typing remains after the lines above becomes this line's budget. For example,
        // typed 30 with a 24-byte first line leaves 6 bytes for the second.
        const int32_t shownBytes = WholeCharacterBytes(lines[i], typed - before);
        const std::string shown = lines[i].substr(0, static_cast<size_t>(shownBytes));
        if (!shown.empty()) TextDraw(x, top + TypedLineHeight * i, shown.c_str(), white, 0);
        before += static_cast<int32_t>(lines[i].size());
    }
}
