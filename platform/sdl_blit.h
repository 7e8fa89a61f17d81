// What the back buffer's own blit of pictures shares between its parts: the stretches a
// picture's rows are made of, and one draw, clipped, as the row code takes it.
#pragma once
#include <cstdint>
#include <vector>

// Where each row of an ARGB picture is clear, solid or mixed, in stretches: a stretch is as long
// as the picture's own shapes (the inside of a hull, the dark around it), so the blit skips the
// clear ones, copies the solid ones and blends only the rest. A clear or solid stretch shorter
// than `MinimumPlainRun` counts as mixed, since blending it costs less than stopping for it.
enum class PixelKind : uint8_t { clear, solid, mixed };
struct PixelRun {
    uint16_t end;  // one past its last pixel
    PixelKind kind;
};
struct PixelRuns {
    std::vector<uint32_t> rowStart;  // row y's stretches are runs[rowStart[y]] to runs[rowStart[y + 1]]
    std::vector<PixelRun> runs;
};
constexpr int32_t MinimumPlainRun = 16;

struct BlitMods {
    uint32_t alpha, red, green, blue;
    bool colour;  // brightness below full on some channel
};

// What a stretch of a row holds, as far as the arithmetic cares: anything (blend, add), or only
// solid pixels, which all take the draw's own alpha once modulated. A copy takes anything as it
// is, its colour modulated. A draw as a whole is a copy, a blend or an add.
enum class RowKind { copy, blend, add, solidBlend, solidAdd };

// One draw, clipped to the back buffer: `rows` rows of `count` pixels from `to` on. Source
// columns and rows are counted at the draw's scale (1 or 2), so that target pixel (i, r) takes
// the source pixel of column (x + i) / scale in row (row + r) / scale.
struct BlitJob {
    uint32_t* to;
    int32_t toPitch;  // pixels from one back buffer row to the next
    const uint32_t* from;  // the picture's first row
    int32_t fromPitch;
    const PixelRuns* runs;  // null when the picture has none
    int32_t x, row;
    int32_t count, rows;
    int32_t scale;
    RowKind kind;
    BlitMods mods;
};
