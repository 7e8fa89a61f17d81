// The field keeps exact positions; hit boxes, spawn points and pictures use whole units.
#pragma once
#include <cstdint>

// A field position in whole units, cut towards zero (-0.5 is 0, not -1).
constexpr int32_t Whole(double value) { return static_cast<int32_t>(value); }
