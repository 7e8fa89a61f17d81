// The 640 x 480 back buffer.
#pragma once
#include <cstdint>

constexpr int32_t ScreenWidth = 640;
constexpr int32_t ScreenHeight = 480;

int32_t ScreenSetDrawTarget(int32_t target);
// Clears the back buffer to black. Non-zero on failure.
int32_t ScreenClear();
// Shows the back buffer, waiting for the vertical blank where the driver offers it. Non-zero on failure.
int32_t ScreenPresent();
