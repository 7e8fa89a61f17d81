// The back buffer's own copy of a picture, for the draws that are neither turned nor
// scaled other than by the exact doubling: a crowded field (explosions over explosions, a boss's
// flash over the whole screen) spends most of its frame blending these, and SDL's generic software
// blit works through them a pixel at a time with its blend state rebuilt at every draw. The
// arithmetic is SDL's own (modulate the colour, then the alpha, premultiply, blend), so a frame
// looks the same either way. A picture drawn at twice its size is read at its own size, each pixel
// twice over, which keeps a crowded frame's reading of pictures to a quarter.
#include <SDL.h>

#include <algorithm>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/sdl_blit_rows.h"
#include "platform/sdl_internal.h"

#if defined(__x86_64__)
void DrawJobAvx2(const BlitJob& job);

bool BlitWithAvx2 = __builtin_cpu_supports("avx2");
#else
bool BlitWithAvx2 = false;
#endif

namespace {

#if defined(__SSE2__)
struct Sse2Ops {
    using Vec = __m128i;
    static constexpr int32_t width = 4;
    static Vec Zero() { return _mm_setzero_si128(); }
    static Vec Splat16(int16_t v) { return _mm_set1_epi16(v); }
    static Vec Splat32(int32_t v) { return _mm_set1_epi32(v); }
    static Vec Lanes(int16_t a, int16_t r, int16_t g, int16_t b) { return _mm_set_epi16(a, r, g, b, a, r, g, b); }
    static Vec Get(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const Vec*>(p)); }
    static Vec GetDoubled(const uint32_t* p) {
        const Vec two = _mm_loadl_epi64(reinterpret_cast<const Vec*>(p));
        return _mm_unpacklo_epi32(two, two);
    }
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

std::shared_ptr<const BlitPicture> MakeBlitPicture(std::shared_ptr<SDL_Surface> argb) {
    if (!argb) return nullptr;
    auto picture = std::make_shared<BlitPicture>();
    picture->runs = FindPixelRuns(argb.get());
    picture->pixels = std::move(argb);
    return picture;
}

bool BlitToBackBuffer(const BlitPicture& picture, const SDL_Rect& from, const SDL_Rect& target, int32_t scale,
                      SDL_BlendMode mode, uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
#if defined(__SSE2__)
    SDL_Surface* back = Platform.backBuffer;
    const SDL_Surface* pixels = picture.pixels.get();
    if (!back || !pixels || pixels->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        back->format->format != SDL_PIXELFORMAT_ARGB8888 || (scale != 1 && scale != 2) ||
        target.w != from.w * scale || target.h != from.h * scale) {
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
    BlitJob job;
    job.to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(back->pixels) + ptrdiff_t(top) * back->pitch) + left;
    job.toPitch = back->pitch / 4;
    job.from = static_cast<const uint32_t*>(pixels->pixels);
    job.fromPitch = pixels->pitch / 4;
    job.runs = picture.runs.rowStart.empty() ? nullptr : &picture.runs;
    job.x = from.x * scale + (left - target.x);
    job.row = from.y * scale + (top - target.y);
    job.count = right - left;
    job.rows = bottom - top;
    job.scale = scale;
    job.kind = mode == SDL_BLENDMODE_NONE ? RowKind::copy : mode == SDL_BLENDMODE_BLEND ? RowKind::blend : RowKind::add;
    job.mods = BlitMods{alpha, red, green, blue, red != 255 || green != 255 || blue != 255};
#if defined(__x86_64__)
    if (BlitWithAvx2) {
        DrawJobAvx2(job);
        return true;
    }
#endif
    DrawJob<Sse2Ops>(job);
    return true;
#else
    (void)picture, (void)from, (void)target, (void)scale, (void)mode, (void)alpha, (void)red, (void)green, (void)blue;
    return false;
#endif
}
