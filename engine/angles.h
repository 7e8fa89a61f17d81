// Directions in 256 steps a turn: 0 right, 64 down, 128 left, 192 up; growing clockwise on screen.
#pragma once
#include <cstdint>

constexpr int32_t AngleSteps = 256;
constexpr int32_t TangentThresholdCount = 64;

// Boundaries between neighbouring steps of one quarter turn, compared against |dy / dx|.
extern const double TangentThresholds[TangentThresholdCount];

// Any angle into 0..255 (a negative one counts from the other end: -3 is 253).
constexpr int32_t ReduceAngle(int32_t angle) {
    return ((angle % AngleSteps) + AngleSteps) % AngleSteps;
}

// The step of the direction from a point along (dx, dy), 0..255, without an arc tangent.
int32_t AngleFromVector(double dx, double dy);

// Rotations of pictures in radians, with pi as 3.141592654 (not full precision) like the tables.
constexpr double QuarterTurn = 1.570796327;
constexpr double HalfTurn = 3.141592654;
constexpr double ThreeQuarterTurn = 4.712388981;

// cos and sin of k x pi / 128 for k = 0..255, with pi as HalfTurn.
void FillAngleTables(double cosTable[AngleSteps], double sinTable[AngleSteps]);
