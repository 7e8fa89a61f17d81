// A row of pixels blended or added into the back buffer several at a time, written once over a set
// of vector operations (Ops): each channel in a 16-bit lane, Ops::width pixels a step. Each file
// that includes this gets its own copy, built for its own instruction set.
#pragma once
#include <cstdint>

struct BlitMods {
    uint32_t alpha, red, green, blue;
    bool colour;  // brightness below full on some channel
};

// What a row's pixels hold, as far as the arithmetic cares: anything (`mixed`), or only solid
// pixels, which all take the draw's own alpha once modulated.
enum class RowKind { blend, add, solidBlend, solidAdd };

namespace {

// x / 255 rounded down is (x * 0x8081) >> 23 for every 16-bit x.
template <typename Ops>
inline typename Ops::Vec Div255(typename Ops::Vec x) {
    return Ops::Shr7(Ops::MulHigh16(x, Ops::Splat16(int16_t(0x8081))));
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

// Blends (or adds) as many whole steps of the row as fit; returns how many pixels it did. No
// branch on the pixels: the arithmetic leaves the back buffer as it is under a clear pixel and
// copies a solid one, and the caller sends long clear or solid stretches elsewhere.
template <typename Ops, bool Add>
inline int32_t MixedWide(uint32_t* to, const uint32_t* from, int32_t count, const BlitMods& mods) {
    using Vec = typename Ops::Vec;
    const Vec full = Ops::Splat16(255);
    const Vec alphaLanes = Ops::Lanes(-1, 0, 0, 0);
    const Vec alphaBytes = Ops::Splat32(int32_t(0xFF000000u));
    const Vec modLanes = Ops::Lanes(int16_t(mods.alpha), int16_t(mods.red), int16_t(mods.green), int16_t(mods.blue));
    const bool modulate = mods.colour || mods.alpha != 255;
    int32_t i = 0;
    for (; i + Ops::width <= count; i += Ops::width) {
        const Vec s = Ops::Get(from + i);
        const Vec d = Ops::Get(to + i);
        Vec alphaLo, alphaHi;
        const Vec lo = Premultiplied<Ops>(Ops::Low(s), modulate, modLanes, alphaLanes, alphaLo);
        const Vec hi = Premultiplied<Ops>(Ops::High(s), modulate, modLanes, alphaLanes, alphaHi);
        if constexpr (Add) {
            // The colour adds up to white; the back buffer keeps its alpha.
            Ops::Put(to + i, Ops::AddSaturated(d, Ops::AndNot(alphaBytes, Ops::Pack(lo, hi))));
        } else {
            const Vec outLo = Ops::Add16(lo, Div255<Ops>(Ops::Mul16(Ops::Low(d), Ops::Sub16(full, alphaLo))));
            const Vec outHi = Ops::Add16(hi, Div255<Ops>(Ops::Mul16(Ops::High(d), Ops::Sub16(full, alphaHi))));
            Ops::Put(to + i, Ops::Pack(outLo, outHi));
        }
    }
    return i;
}

// The same for solid pixels only: their modulated alpha is the draw's alpha in every pixel, which
// saves spreading it, and their premultiplied alpha lane is that alpha as it stands.
template <typename Ops, bool Add>
inline int32_t SolidWide(uint32_t* to, const uint32_t* from, int32_t count, const BlitMods& mods) {
    using Vec = typename Ops::Vec;
    const Vec alphaBytes = Ops::Splat32(int32_t(0xFF000000u));
    const Vec colourLanes = Ops::Lanes(255, int16_t(mods.red), int16_t(mods.green), int16_t(mods.blue));
    const Vec alpha = Ops::Splat16(int16_t(mods.alpha));
    const Vec keep = Ops::Splat16(int16_t(255 - mods.alpha));
    int32_t i = 0;
    for (; i + Ops::width <= count; i += Ops::width) {
        const Vec s = Ops::Get(from + i);
        Vec lo = Ops::Low(s), hi = Ops::High(s);
        if (mods.colour) {
            lo = Div255<Ops>(Ops::Mul16(lo, colourLanes));
            hi = Div255<Ops>(Ops::Mul16(hi, colourLanes));
        }
        lo = Div255<Ops>(Ops::Mul16(lo, alpha));
        hi = Div255<Ops>(Ops::Mul16(hi, alpha));
        const Vec d = Ops::Get(to + i);
        if constexpr (Add) {
            Ops::Put(to + i, Ops::AddSaturated(d, Ops::AndNot(alphaBytes, Ops::Pack(lo, hi))));
        } else {
            const Vec outLo = Ops::Add16(lo, Div255<Ops>(Ops::Mul16(Ops::Low(d), keep)));
            const Vec outHi = Ops::Add16(hi, Div255<Ops>(Ops::Mul16(Ops::High(d), keep)));
            Ops::Put(to + i, Ops::Pack(outLo, outHi));
        }
    }
    return i;
}

template <typename Ops>
inline int32_t RowWide(RowKind kind, uint32_t* to, const uint32_t* from, int32_t count, const BlitMods& mods) {
    switch (kind) {
        case RowKind::blend:
            return MixedWide<Ops, false>(to, from, count, mods);
        case RowKind::add:
            return MixedWide<Ops, true>(to, from, count, mods);
        case RowKind::solidBlend:
            return SolidWide<Ops, false>(to, from, count, mods);
        default:
            return SolidWide<Ops, true>(to, from, count, mods);
    }
}

}  // namespace
