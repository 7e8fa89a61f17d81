// A row of pixels blended or added into the back buffer several at a time, written once over a set
// of vector operations (Ops): each channel in a 16-bit lane, Ops::width pixels a step. Each file
// that includes this gets its own copy, built for its own instruction set.
#pragma once
#include <cstdint>

struct BlitMods {
    uint32_t alpha, red, green, blue;
    bool colour;  // brightness below full on some channel
};

namespace {

// x / 255 rounded down is ((x + 1) + ((x + 1) >> 8)) >> 8 for every product of two bytes.
template <typename Ops>
inline typename Ops::Vec Div255(typename Ops::Vec x) {
    const typename Ops::Vec y = Ops::Add16(x, Ops::Splat16(1));
    return Ops::Shr8(Ops::Add16(y, Ops::Shr8(y)));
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

// Blends (or adds) as many whole steps of the row as fit; returns how many pixels it did.
template <typename Ops, bool Add>
inline int32_t BlendWide(uint32_t* to, const uint32_t* from, int32_t count, const BlitMods& mods) {
    using Vec = typename Ops::Vec;
    const Vec zero = Ops::Zero();
    const Vec full = Ops::Splat16(255);
    const Vec alphaLanes = Ops::Lanes(-1, 0, 0, 0);
    const Vec alphaBytes = Ops::Splat32(int32_t(0xFF000000u));
    const Vec modLanes = Ops::Lanes(int16_t(mods.alpha), int16_t(mods.red), int16_t(mods.green), int16_t(mods.blue));
    const bool modulate = mods.colour || mods.alpha != 255;
    int32_t i = 0;
    for (; i + Ops::width <= count; i += Ops::width) {
        const Vec s = Ops::Get(from + i);
        const Vec sourceAlpha = Ops::And(s, alphaBytes);
        // Clear pixels leave the back buffer as it is.
        if (Ops::AllEqual32(sourceAlpha, zero)) continue;
        const Vec d = Ops::Get(to + i);
        if (!modulate && Ops::AllEqual32(sourceAlpha, alphaBytes)) {
            // Solid pixels at full strength: a plain copy, or a plain sum.
            Ops::Put(to + i, Add ? Ops::AddSaturated(d, Ops::AndNot(alphaBytes, s)) : s);
            continue;
        }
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

}  // namespace
