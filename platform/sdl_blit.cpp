// The headless back buffer's own copy of a picture, for the draws that are neither turned nor
// scaled other than by the exact doubling: a crowded field (explosions over explosions, a boss's
// flash over the whole screen) spends most of its frame blending these, and SDL's generic software
// blit works through them a pixel at a time with its blend state rebuilt at every draw. The
// arithmetic is SDL's own (modulate the colour, then the alpha, premultiply, blend), so a frame
// looks the same either way.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/sdl_blit_rows.h"
#include "platform/sdl_internal.h"

#if defined(__x86_64__)
int32_t RowAvx2(RowKind kind, uint32_t* to, const uint32_t* from, int32_t count, const BlitMods& mods);
#endif

namespace {

inline uint32_t Scale255(uint32_t value, uint32_t factor) { return value * factor / 255; }

using Mods = BlitMods;

#if defined(__x86_64__)
const bool HasAvx2 = __builtin_cpu_supports("avx2");
#endif

inline void Modulate(uint32_t& r, uint32_t& g, uint32_t& b, const Mods& mods) {
    if (!mods.colour) return;
    r = Scale255(r, mods.red);
    g = Scale255(g, mods.green);
    b = Scale255(b, mods.blue);
}

void CopyRow(uint32_t* to, const uint32_t* from, int32_t count, const Mods& mods) {
    if (!mods.colour) {
        std::memcpy(to, from, size_t(count) * 4);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t s = from[i];
        uint32_t r = s >> 16 & 255, g = s >> 8 & 255, b = s & 255;
        Modulate(r, g, b, mods);
        to[i] = (s & 0xFF000000u) | r << 16 | g << 8 | b;
    }
}


#if defined(__SSE2__)
struct Sse2Ops {
    using Vec = __m128i;
    static constexpr int32_t width = 4;
    static Vec Zero() { return _mm_setzero_si128(); }
    static Vec Splat16(int16_t v) { return _mm_set1_epi16(v); }
    static Vec Splat32(int32_t v) { return _mm_set1_epi32(v); }
    static Vec Lanes(int16_t a, int16_t r, int16_t g, int16_t b) { return _mm_set_epi16(a, r, g, b, a, r, g, b); }
    static Vec Get(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const Vec*>(p)); }
    static void Put(uint32_t* p, Vec v) { _mm_storeu_si128(reinterpret_cast<Vec*>(p), v); }
    static Vec Add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
    static Vec Sub16(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
    static Vec Mul16(Vec a, Vec b) { return _mm_mullo_epi16(a, b); }
    static Vec Shr7(Vec a) { return _mm_srli_epi16(a, 7); }
    static Vec MulHigh16(Vec a, Vec b) { return _mm_mulhi_epu16(a, b); }
    static Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
    static Vec AndNot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
    static Vec Low(Vec a) { return _mm_unpacklo_epi8(a, Zero()); }
    static Vec High(Vec a) { return _mm_unpackhi_epi8(a, Zero()); }
    static Vec Pack(Vec lo, Vec hi) { return _mm_packus_epi16(lo, hi); }
    static Vec AddSaturated(Vec a, Vec b) { return _mm_adds_epu8(a, b); }
    static Vec SpreadAlpha(Vec a) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    }
};
#endif

// Whole steps of the row through the widest vector code the processor has; the caller does the
// rest one pixel at a time.
int32_t VectorPart([[maybe_unused]] RowKind kind, [[maybe_unused]] uint32_t* to, [[maybe_unused]] const uint32_t* from,
                   [[maybe_unused]] int32_t count, [[maybe_unused]] const Mods& mods) {
    int32_t done = 0;
#if defined(__x86_64__)
    if (HasAvx2) done = RowAvx2(kind, to, from, count, mods);
#endif
#if defined(__SSE2__)
    done += RowWide<Sse2Ops>(kind, to + done, from + done, count - done, mods);
#endif
    return done;
}

// One source pixel modulated and premultiplied (r, g, b scaled by the modulated alpha a); false
// when it is clear.
bool Premultiply(uint32_t s, const Mods& mods, uint32_t& a, uint32_t& r, uint32_t& g, uint32_t& b) {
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

template <bool Add>
void MixPixel(uint32_t& to, uint32_t from, const Mods& mods) {
    uint32_t a, r, g, b;
    if (!Premultiply(from, mods, a, r, g, b)) return;
    const uint32_t d = to;
    if constexpr (Add) {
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

// The pixels [0, count) of one row; a solid row's pixels must all be solid.
template <bool Add>
void MixRow(uint32_t* to, const uint32_t* from, int32_t count, bool solid, const Mods& mods) {
    const RowKind kind = solid ? (Add ? RowKind::solidAdd : RowKind::solidBlend) : (Add ? RowKind::add : RowKind::blend);
    for (int32_t i = VectorPart(kind, to, from, count, mods); i < count; ++i) MixPixel<Add>(to[i], from[i], mods);
}

// The pixels [x, x + count) of a picture's row `from` into `to`, stretch by stretch.
template <bool Add>
void MixRowByRuns(uint32_t* to, const uint32_t* from, int32_t x, int32_t count, const PixelRun* run,
                  const PixelRun* last, const Mods& mods) {
    constexpr int32_t step = 8;  // the widest vector step
    const bool copySolid = !Add && !mods.colour && mods.alpha == 255;
    const int32_t start = x, stop = x + count;
    run = std::upper_bound(run, last, x, [](int32_t at, const PixelRun& r) { return at < r.end; });
    while (x < stop && run != last) {
        int32_t end = std::min<int32_t>(run->end, stop);
        if (run->kind == PixelKind::solid) {
            if (copySolid) {
                std::memcpy(to + (x - start), from + x, size_t(end - x) * 4);
            } else {
                MixRow<Add>(to + (x - start), from + x, end - x, true, mods);
            }
        } else if (run->kind == PixelKind::mixed) {
            // Whole steps may run on into the next stretch, which is longer than a step and which
            // the arithmetic leaves as it would be: clear pixels change nothing, solid ones blend
            // as they would on their own.
            end = x + std::min((end - x + step - 1) / step * step, stop - x);
            MixRow<Add>(to + (x - start), from + x, end - x, false, mods);
        }
        x = end;
        while (run != last && run->end <= x) ++run;
    }
}

}  // namespace

PixelRuns FindPixelRuns(const SDL_Surface* argb) {
    PixelRuns found;
    if (!argb || argb->format->format != SDL_PIXELFORMAT_ARGB8888 || argb->w > UINT16_MAX) return found;
    found.rowStart.reserve(size_t(argb->h) + 1);
    std::vector<PixelRun> row;
    for (int32_t y = 0; y < argb->h; ++y) {
        const auto* pixels =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + ptrdiff_t(y) * argb->pitch);
        row.clear();
        for (int32_t x = 0; x < argb->w; ++x) {
            const uint32_t alpha = pixels[x] >> 24;
            const PixelKind kind = alpha == 0 ? PixelKind::clear : alpha == 255 ? PixelKind::solid : PixelKind::mixed;
            if (!row.empty() && row.back().kind == kind) {
                row.back().end = uint16_t(x + 1);
            } else {
                row.push_back({uint16_t(x + 1), kind});
            }
        }
        found.rowStart.push_back(uint32_t(found.runs.size()));
        int32_t begin = 0;
        for (PixelRun run : row) {
            if (run.kind != PixelKind::mixed && run.end - begin < MinimumPlainRun) run.kind = PixelKind::mixed;
            begin = run.end;
            if (found.runs.size() > found.rowStart.back() && found.runs.back().kind == run.kind) {
                found.runs.back().end = run.end;
            } else {
                found.runs.push_back(run);
            }
        }
    }
    found.rowStart.push_back(uint32_t(found.runs.size()));
    return found;
}

bool BlitToBackBuffer(const BlitSource& source, const SDL_Rect& from, const SDL_Rect& target, SDL_BlendMode mode,
                      uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
    SDL_Surface* back = Platform.headlessSurface;
    const SDL_Surface* pixels = source.pixels;
    if (!back || !pixels || pixels->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        back->format->format != SDL_PIXELFORMAT_ARGB8888 || from.w != target.w || from.h != target.h) {
        return false;
    }
    if (mode != SDL_BLENDMODE_NONE && mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_ADD) return false;
    // Whatever SDL still holds queued must land first, so that the layers keep their order.
    SDL_RenderFlush(Platform.renderer);
    const int32_t left = std::max(target.x, 0);
    const int32_t top = std::max(target.y, 0);
    const int32_t right = std::min(target.x + target.w, back->w);
    const int32_t bottom = std::min(target.y + target.h, back->h);
    if (left >= right || top >= bottom) return true;
    const Mods mods{alpha, red, green, blue, red != 255 || green != 255 || blue != 255};
    const int32_t count = right - left;
    const int32_t sx = from.x + (left - target.x);
    const bool hasRuns = source.runs && source.runs->rowStart.size() == size_t(pixels->h) + 1;
    for (int32_t y = top; y < bottom; ++y) {
        const int32_t sy = from.y + (y - target.y);
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels->pixels) + ptrdiff_t(sy) * pixels->pitch);
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(back->pixels) + ptrdiff_t(y) * back->pitch) + left;
        if (mode == SDL_BLENDMODE_NONE) {
            CopyRow(to, row + sx, count, mods);
        } else if (!hasRuns) {
            if (mode == SDL_BLENDMODE_BLEND) {
                MixRow<false>(to, row + sx, count, false, mods);
            } else {
                MixRow<true>(to, row + sx, count, false, mods);
            }
        } else {
            const PixelRun* first = source.runs->runs.data() + source.runs->rowStart[size_t(sy)];
            const PixelRun* last = source.runs->runs.data() + source.runs->rowStart[size_t(sy) + 1];
            if (mode == SDL_BLENDMODE_BLEND) {
                MixRowByRuns<false>(to, row, sx, count, first, last, mods);
            } else {
                MixRowByRuns<true>(to, row, sx, count, first, last, mods);
            }
        }
    }
    return true;
}
