/*
 * Turns a vector into one of 256 direction steps by binary search over rising tangent thresholds
 * instead of an arc tangent, and fills the cos and sin tables for those steps.
 */
#include "engine/angles.h"

#include <algorithm>
#include <cmath>

const double TangentThresholds[TangentThresholdCount] = {
    0.0128, 0.0368, 0.0614, 0.0861, 0.1109, 0.1358, 0.1609, 0.1869,
    0.2117, 0.2375, 0.2636, 0.29,   0.3168, 0.344,  0.3717, 0.3999,
    0.4286, 0.458,  0.488,  0.5188, 0.5504, 0.5828, 0.6162, 0.6506,
    0.6861, 0.7228, 0.7608, 0.8003, 0.8414, 0.8842, 0.9289, 0.9757,
    1.0248, 1.0765, 1.1309, 1.1884, 1.2494, 1.3143, 1.3835, 1.4575,
    1.5371, 1.6229, 1.7158, 1.8168, 1.9274, 2.0488, 2.1832, 2.3328,
    2.5005, 2.6902, 2.9067, 3.1566, 3.4484, 3.7941, 4.2108, 4.7236,
    5.371,  6.215,  7.3629, 9.0173, 11.612, 16.277, 27.15,  81.483,
};

int32_t AngleFromVector(double dx, double dy) {
    // Anything less than one unit to the side counts as straight up or down.
    if (static_cast<int32_t>(dx) == 0) {
        // A dy of exactly 0, with dx truncated to 0, also gives 192.
        return dy > 0 ? 64 : 192;
    }
    // The step is the first threshold the ratio stays under (the thresholds rise).
    const double ratio = std::fabs(dy / dx);
    // upper_bound counts the thresholds at or below the ratio. A ratio of 1.0 passes 32 of them
    // (0.9757 is the last), so it gives step 32, the diagonal, and any ratio above 81.483 gives
    // 64.
    const int32_t step = static_cast<int32_t>(
        std::upper_bound(TangentThresholds, TangentThresholds + TangentThresholdCount, ratio) - TangentThresholds);
    // A negative dx mirrors the step about 128, so a step of 10 becomes 138 above the axis or 118
    // below it.
    if (dx < 0) {
        return dy < 0 ? 128 + step : 128 - step;
    }
    // For step 0, 256 - step is 256, and ReduceAngle brings it back to 0.
    return dy < 0 ? ReduceAngle(256 - step) : step;
}

void FillAngleTables(double cosTable[AngleSteps], double sinTable[AngleSteps]) {
    for (int32_t k = 0; k < AngleSteps; ++k) {
        const double radians = k * HalfTurn / 128;
        cosTable[k] = std::cos(radians);
        sinTable[k] = std::sin(radians);
    }
}
