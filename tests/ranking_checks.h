// Reading back what the ranking screens drew: glyph text and numbers on a screen row, and the
// border lines with their travelling gap.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless.h"

// The glyph text drawn on screen row y, left to right, as characters (a blank glyph reads " "),
// and where its first glyph stands.
struct GlyphRow {
    std::string text;
    int32_t firstX = -1;
};
inline GlyphRow GlyphsOnRow(int32_t y, int32_t fromX = 0, int32_t toX = 640) {
    std::vector<std::pair<int32_t, int32_t>> placed;
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
        if (call.file == "picture/alphabet.png" && call.y == y && call.x >= fromX && call.x < toX)
            placed.push_back({call.x, call.tile});
    }
    std::sort(placed.begin(), placed.end());
    GlyphRow row;
    if (!placed.empty()) row.firstX = placed.front().first;
    for (const auto& [x, tile] : placed) {
        if (tile < 26) {
            row.text += static_cast<char>('A' + tile);
        } else if (tile < 36) {
            row.text += static_cast<char>('0' + tile - 26);
        } else {
            // Glyphs 36 to 59; the yen sign reads "~", the two unused tiles "#".
            const char* signs = "&%+-!?^~@[;:],./\\al_|## ";
            row.text += signs[tile - 36];
        }
    }
    return row;
}

// The digits DrawNumber put on screen row y, left to right, and the x of the last one.
inline std::pair<std::string, int32_t> NumberOnRow(int32_t y) {
    std::vector<std::pair<int32_t, int32_t>> placed;
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
        if (call.file == "picture/number.png" && call.y == y) placed.push_back({call.x, call.tile});
    }
    std::sort(placed.begin(), placed.end());
    std::string digits;
    for (const auto& [x, tile] : placed) digits += static_cast<char>('0' + tile);
    return {digits, placed.empty() ? -1 : placed.back().first};
}

// The cells of "picture/rankingtile.png" tile `tile` drawn in the column at x `at`, or in the
// row at y `at`.
inline std::vector<int32_t> BorderCells(int32_t tile, int32_t at, bool column) {
    std::vector<int32_t> cells;
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
        if (call.file != "picture/rankingtile.png" || call.tile != tile) continue;
        if (column && call.x == at) cells.push_back((call.y - 16) / 32);
        if (!column && call.y == at) cells.push_back((call.x - 16) / 32);
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

// 0 to count - 1 without `missing`.
inline std::vector<int32_t> CellsWithout(int32_t count, int32_t missing) {
    std::vector<int32_t> cells;
    for (int32_t i = 0; i < count; ++i) {
        if (i != missing) cells.push_back(i);
    }
    return cells;
}
