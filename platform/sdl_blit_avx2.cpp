// The back buffer's rows blend eight pixels at a time, for processors with AVX2 (this file alone
// is built for them; sdl_blit.cpp calls it only where the processor has it).
#if defined(__x86_64__)
#include <immintrin.h>

#include "platform/sdl_blit_rows.h"

namespace {

struct Avx2Ops {
    using Vec = __m256i;
    static constexpr int32_t width = 8;
    static Vec Zero() { return _mm256_setzero_si256(); }
    static Vec Splat16(int16_t v) { return _mm256_set1_epi16(v); }
    static Vec Splat32(int32_t v) { return _mm256_set1_epi32(v); }
    static Vec Lanes(int16_t a, int16_t r, int16_t g, int16_t b) {
        return _mm256_set_epi16(a, r, g, b, a, r, g, b, a, r, g, b, a, r, g, b);
    }
    static Vec Get(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const Vec*>(p)); }
    static Vec GetDoubled(const uint32_t* p) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(four), _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));
    }
    static void Put(uint32_t* p, Vec v) { _mm256_storeu_si256(reinterpret_cast<Vec*>(p), v); }
    static Vec Add16(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
    static Vec Sub16(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
    static Vec Mul16(Vec a, Vec b) { return _mm256_mullo_epi16(a, b); }
    static Vec Shr7(Vec a) { return _mm256_srli_epi16(a, 7); }
    static Vec MulHigh16(Vec a, Vec b) { return _mm256_mulhi_epu16(a, b); }
    static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
    static Vec AndNot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
    // Unpacking and packing both work within each 128-bit half, so pixels come back in place.
    static Vec Low(Vec a) { return _mm256_unpacklo_epi8(a, Zero()); }
    static Vec High(Vec a) { return _mm256_unpackhi_epi8(a, Zero()); }
    static Vec Pack(Vec lo, Vec hi) { return _mm256_packus_epi16(lo, hi); }
    static Vec AddSaturated(Vec a, Vec b) { return _mm256_adds_epu8(a, b); }
    static Vec SpreadAlpha(Vec a) {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    }
};

}  // namespace

void DrawJobAvx2(const BlitJob& job) { DrawJob<Avx2Ops>(job); }
#endif
