// The rows of one draw into the back buffer, written once over a set of vector operations (Ops):
// each channel in a 16-bit lane, Ops::width pixels a step, and the rest one pixel at a time. Each
// file that includes this gets its own copy, built for its own instruction set.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/sdl_blit.h"

namespace {

inline uint32_t Scale255(uint32_t value, uint32_t factor) { return value * factor / 255; }

inline void Modulate(uint32_t& r, uint32_t& g, uint32_t& b, const BlitMods& mods) {
    if (!mods.colour) return;
    r = Scale255(r, mods.red);
    g = Scale255(g, mods.green);
    b = Scale255(b, mods.blue);
}

// One source pixel modulated and premultiplied (r, g, b scaled by the modulated alpha a); false
// when it is clear.
inline bool Premultiply(uint32_t s, const BlitMods& mods, uint32_t& a, uint32_t& r, uint32_t& g, uint32_t& b) {
    a = s >> 24;
    if (mods.alpha != 255) a = Scale255(a, mods.alpha);
    if (a == 0) return false;
    r = s >> 16 & 255;
    g = s >> 8 & 255;
    b = s & 255;
    Modulate(r, g, b, mods);
    r = Scale255(r, a);
    g = Scale255(g, a);
    b = Scale255(b, a);
    return true;
}

// One pixel (a solid stretch's arithmetic is the mixed one's).
template <RowKind Kind>
inline void DrawPixel(uint32_t& to, uint32_t s, const BlitMods& mods) {
    if constexpr (Kind == RowKind::copy) {
        uint32_t r = s >> 16 & 255, g = s >> 8 & 255, b = s & 255;
        Modulate(r, g, b, mods);
        to = (s & 0xFF000000u) | r << 16 | g << 8 | b;
    } else {
        uint32_t a, r, g, b;
        if (!Premultiply(s, mods, a, r, g, b)) return;
        const uint32_t d = to;
        if constexpr (Kind == RowKind::add || Kind == RowKind::solidAdd) {
            // The colour adds up to white; the back buffer keeps its alpha.
            const uint32_t dr = std::min<uint32_t>((d >> 16 & 255) + r, 255);
            const uint32_t dg = std::min<uint32_t>((d >> 8 & 255) + g, 255);
            const uint32_t db = std::min<uint32_t>((d & 255) + b, 255);
            to = (d & 0xFF000000u) | dr << 16 | dg << 8 | db;
        } else {
            const uint32_t keep = 255 - a;
            const uint32_t dr = r + Scale255(d >> 16 & 255, keep);
            const uint32_t dg = g + Scale255(d >> 8 & 255, keep);
            const uint32_t db = b + Scale255(d & 255, keep);
            const uint32_t da = a + Scale255(d >> 24, keep);
            to = da << 24 | dr << 16 | dg << 8 | db;
        }
    }
}

// x / 255 rounded down is (x * 0x8081) >> 23 for every 16-bit x.
template <typename Ops>
inline typename Ops::Vec Div255(typename Ops::Vec x) {
    return Ops::Shr7(Ops::MulHigh16(x, Ops::Splat16(int16_t(0x8081))));
}

// A step's source pixels: as they are, or each twice over for a picture drawn at twice its size
// (then `from` is the source pixel under the step's first pixel, which is the first of its pair).
template <typename Ops, bool Doubled>
inline typename Ops::Vec Source(const uint32_t* from, int32_t i) {
    if constexpr (Doubled) {
        return Ops::GetDoubled(from + i / 2);
    } else {
        return Ops::Get(from + i);
    }
}

// Pixels in 16-bit lanes, modulated and premultiplied; their alpha lanes hold the modulated
// alpha, which `alpha` also gets in every lane of its pixel.
template <typename Ops>
inline typename Ops::Vec Premultiplied(typename Ops::Vec s, bool modulate, typename Ops::Vec mods,
                                       typename Ops::Vec alphaLanes, typename Ops::Vec& alpha) {
    const typename Ops::Vec m = modulate ? Div255<Ops>(Ops::Mul16(s, mods)) : s;
    alpha = Ops::SpreadAlpha(m);
    const typename Ops::Vec p = Div255<Ops>(Ops::Mul16(m, alpha));
    return Ops::Or(Ops::AndNot(alphaLanes, p), Ops::And(alphaLanes, alpha));
}

// Premultiplied pixels (lo, hi) over the back buffer in `Rows` rows: added, or blended with each
// back buffer channel kept by (255 - alpha) / 255 (keepLo, keepHi).
template <typename Ops, int32_t Rows, bool Add>
inline void PutOver(uint32_t* to, ptrdiff_t pitch, typename Ops::Vec lo, typename Ops::Vec hi, typename Ops::Vec keepLo,
                    typename Ops::Vec keepHi) {
    using Vec = typename Ops::Vec;
    if constexpr (Add) {
        // The colour adds up to white; the back buffer keeps its alpha.
        const Vec add = Ops::AndNot(Ops::Splat32(int32_t(0xFF000000u)), Ops::Pack(lo, hi));
        for (int32_t r = 0; r < Rows; ++r) Ops::Put(to + r * pitch, Ops::AddSaturated(Ops::Get(to + r * pitch), add));
    } else {
        for (int32_t r = 0; r < Rows; ++r) {
            const Vec d = Ops::Get(to + r * pitch);
            const Vec outLo = Ops::Add16(lo, Div255<Ops>(Ops::Mul16(Ops::Low(d), keepLo)));
            const Vec outHi = Ops::Add16(hi, Div255<Ops>(Ops::Mul16(Ops::High(d), keepHi)));
            Ops::Put(to + r * pitch, Ops::Pack(outLo, outHi));
        }
    }
}

// Blends (or adds) as many whole steps of the row as fit; returns how many pixels it did. No
// branch on the pixels: the arithmetic leaves the back buffer as it is under a clear pixel and
// copies a solid one.
template <typename Ops, bool Doubled, int32_t Rows, bool Add>
inline int32_t MixedWide(uint32_t* to, ptrdiff_t pitch, const uint32_t* from, int32_t count, const BlitMods& mods) {
    using Vec = typename Ops::Vec;
    const Vec full = Ops::Splat16(255);
    const Vec alphaLanes = Ops::Lanes(-1, 0, 0, 0);
    const Vec modLanes = Ops::Lanes(int16_t(mods.alpha), int16_t(mods.red), int16_t(mods.green), int16_t(mods.blue));
    const bool modulate = mods.colour || mods.alpha != 255;
    int32_t i = 0;
    for (; i + Ops::width <= count; i += Ops::width) {
        const Vec s = Source<Ops, Doubled>(from, i);
        Vec alphaLo, alphaHi;
        const Vec lo = Premultiplied<Ops>(Ops::Low(s), modulate, modLanes, alphaLanes, alphaLo);
        const Vec hi = Premultiplied<Ops>(Ops::High(s), modulate, modLanes, alphaLanes, alphaHi);
        PutOver<Ops, Rows, Add>(to + i, pitch, lo, hi, Ops::Sub16(full, alphaLo), Ops::Sub16(full, alphaHi));
    }
    return i;
}

// The same for solid pixels only: their modulated alpha is the draw's alpha in every pixel, which
// saves spreading it, and their premultiplied alpha lane is that alpha as it stands.
template <typename Ops, bool Doubled, int32_t Rows, bool Add>
inline int32_t SolidWide(uint32_t* to, ptrdiff_t pitch, const uint32_t* from, int32_t count, const BlitMods& mods) {
    using Vec = typename Ops::Vec;
    const Vec colourLanes = Ops::Lanes(255, int16_t(mods.red), int16_t(mods.green), int16_t(mods.blue));
    const Vec alpha = Ops::Splat16(int16_t(mods.alpha));
    const Vec keep = Ops::Splat16(int16_t(255 - mods.alpha));
    int32_t i = 0;
    for (; i + Ops::width <= count; i += Ops::width) {
        const Vec s = Source<Ops, Doubled>(from, i);
        Vec lo = Ops::Low(s), hi = Ops::High(s);
        if (mods.colour) {
            lo = Div255<Ops>(Ops::Mul16(lo, colourLanes));
            hi = Div255<Ops>(Ops::Mul16(hi, colourLanes));
        }
        lo = Div255<Ops>(Ops::Mul16(lo, alpha));
        hi = Div255<Ops>(Ops::Mul16(hi, alpha));
        PutOver<Ops, Rows, Add>(to + i, pitch, lo, hi, keep, keep);
    }
    return i;
}

template <typename Ops, bool Doubled, int32_t Rows>
inline int32_t CopyWide(uint32_t* to, ptrdiff_t pitch, const uint32_t* from, int32_t count, const BlitMods& mods) {
    using Vec = typename Ops::Vec;
    const Vec colourLanes = Ops::Lanes(255, int16_t(mods.red), int16_t(mods.green), int16_t(mods.blue));
    int32_t i = 0;
    for (; i + Ops::width <= count; i += Ops::width) {
        const Vec s = Source<Ops, Doubled>(from, i);
        const Vec out = mods.colour ? Ops::Pack(Div255<Ops>(Ops::Mul16(Ops::Low(s), colourLanes)),
                                                Div255<Ops>(Ops::Mul16(Ops::High(s), colourLanes)))
                                    : s;
        for (int32_t r = 0; r < Rows; ++r) Ops::Put(to + r * pitch + i, out);
    }
    return i;
}

template <typename Ops, bool Doubled, int32_t Rows, RowKind Kind>
inline int32_t DrawWide(uint32_t* to, ptrdiff_t pitch, const uint32_t* from, int32_t count, const BlitMods& mods) {
    if constexpr (Kind == RowKind::copy) {
        return CopyWide<Ops, Doubled, Rows>(to, pitch, from, count, mods);
    } else if constexpr (Kind == RowKind::blend || Kind == RowKind::add) {
        return MixedWide<Ops, Doubled, Rows, Kind == RowKind::add>(to, pitch, from, count, mods);
    } else {
        return SolidWide<Ops, Doubled, Rows, Kind == RowKind::solidAdd>(to, pitch, from, count, mods);
    }
}

template <int32_t Rows, RowKind Kind>
inline void DrawPixels(uint32_t* to, ptrdiff_t pitch, uint32_t s, const BlitMods& mods) {
    for (int32_t r = 0; r < Rows; ++r) DrawPixel<Kind>(to[r * pitch], s, mods);
}

// The back buffer's pixels to[0, count) from the source columns x to x + count of `row`, in
// `Rows` back buffer rows `pitch` apart (a picture drawn at twice its size gives two rows the
// same source row, which is read and premultiplied once for both).
template <typename Ops, int32_t Scale, int32_t Rows, RowKind Kind>
inline void DrawSpan(uint32_t* to, ptrdiff_t pitch, const uint32_t* row, int32_t x, int32_t count,
                     const BlitMods& mods) {
    int32_t i = 0;
    // A doubled step starts on the first pixel of a pair.
    if (Scale == 2 && (x & 1) != 0 && count > 0) {
        DrawPixels<Rows, Kind>(to, pitch, row[x / 2], mods);
        i = 1;
    }
    i += DrawWide<Ops, Scale == 2, Rows, Kind>(to + i, pitch, row + (x + i) / Scale, count - i, mods);
    for (; i < count; ++i) DrawPixels<Rows, Kind>(to + i, pitch, row[(x + i) / Scale], mods);
}

// The same stretch by stretch: clear stretches are skipped, solid ones copied or faded, and only
// mixed ones blended. The mixed arithmetic is right for every pixel, so whatever is left of a solid
// stretch after its whole steps goes to it, and a mixed stretch may run on into the next stretch
// to end on a whole step: clear pixels change nothing, solid ones blend as they would on their own.
template <typename Ops, int32_t Scale, int32_t Rows, bool Add>
inline void DrawSpanByRuns(uint32_t* to, ptrdiff_t pitch, const uint32_t* row, int32_t x, int32_t count,
                           const PixelRun* run, const PixelRun* last, const BlitMods& mods) {
    constexpr int32_t step = Ops::width;
    constexpr RowKind mixed = Add ? RowKind::add : RowKind::blend;
    const bool plain = !mods.colour && mods.alpha == 255;
    const int32_t start = x, stop = x + count;
    run = std::upper_bound(run, last, x / Scale, [](int32_t at, const PixelRun& r) { return at < r.end; });
    while (x < stop && run != last) {
        int32_t end = std::min<int32_t>(run->end * Scale, stop);
        if (run->kind == PixelKind::clear) {
            x = end;
        } else if (run->kind == PixelKind::solid && (end - x >= step || end == stop)) {
            if (end != stop) end = x + (end - x) / step * step;
            if constexpr (Add) {
                DrawSpan<Ops, Scale, Rows, RowKind::solidAdd>(to + (x - start), pitch, row, x, end - x, mods);
            } else if (plain) {
                DrawSpan<Ops, Scale, Rows, RowKind::copy>(to + (x - start), pitch, row, x, end - x, mods);
            } else {
                DrawSpan<Ops, Scale, Rows, RowKind::solidBlend>(to + (x - start), pitch, row, x, end - x, mods);
            }
            x = end;
        } else {
            end = x + std::min((end - x + step - 1) / step * step, stop - x);
            DrawSpan<Ops, Scale, Rows, mixed>(to + (x - start), pitch, row, x, end - x, mods);
            x = end;
        }
        while (run != last && run->end * Scale <= x) ++run;
    }
}

// Back buffer rows [r, r + Rows) of the draw, which share one source row.
template <typename Ops, int32_t Scale, int32_t Rows, RowKind Kind>
inline void DrawRowsFrom(const BlitJob& job, int32_t r) {
    const int32_t sy = (job.row + r) / Scale;
    const uint32_t* row = job.from + ptrdiff_t(sy) * job.fromPitch;
    uint32_t* to = job.to + ptrdiff_t(r) * job.toPitch;
    if (Kind == RowKind::copy || !job.runs) {
        DrawSpan<Ops, Scale, Rows, Kind>(to, job.toPitch, row, job.x, job.count, job.mods);
    } else {
        const PixelRun* runs = job.runs->runs.data();
        DrawSpanByRuns<Ops, Scale, Rows, Kind == RowKind::add>(to, job.toPitch, row, job.x, job.count,
                                                               runs + job.runs->rowStart[size_t(sy)],
                                                               runs + job.runs->rowStart[size_t(sy) + 1], job.mods);
    }
}

template <typename Ops, int32_t Scale, RowKind Kind>
inline void DrawRows(const BlitJob& job) {
    int32_t r = 0;
    if constexpr (Scale == 2) {
        // Pairs of rows from one source row; a clipped draw may start or end on half a pair.
        if ((job.row & 1) != 0 && r < job.rows) DrawRowsFrom<Ops, Scale, 1, Kind>(job, r++);
        for (; r + 1 < job.rows; r += 2) DrawRowsFrom<Ops, Scale, 2, Kind>(job, r);
    }
    for (; r < job.rows; ++r) DrawRowsFrom<Ops, Scale, 1, Kind>(job, r);
}

template <typename Ops, int32_t Scale>
inline void DrawRowsAt(const BlitJob& job) {
    switch (job.kind) {
        case RowKind::copy:
            DrawRows<Ops, Scale, RowKind::copy>(job);
            break;
        case RowKind::blend:
            DrawRows<Ops, Scale, RowKind::blend>(job);
            break;
        default:
            DrawRows<Ops, Scale, RowKind::add>(job);
            break;
    }
}

// The whole draw.
template <typename Ops>
inline void DrawJob(const BlitJob& job) {
    if (job.scale == 2) {
        DrawRowsAt<Ops, 2>(job);
    } else {
        DrawRowsAt<Ops, 1>(job);
    }
}

}  // namespace
