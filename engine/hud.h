// Numbers drawn from picture tiles (HUD, mission bests, tallies, ranking) and the stock icons.
#pragma once
#include <cstdint>

// PictureNumber: 0 to 9 the digits, 10 a dash, 11 the percent sign.
constexpr int32_t NumberTileCount = 12;
constexpr int32_t NumberDash = 10;
constexpr int32_t NumberPercent = 11;

extern int32_t NumberPictures[NumberTileCount];

// Loaded once at start-up; kept for the whole run.
void LoadNumberPictures();

// Positions are half-scale units: (x, y) is the screen pixel (2x, 2y).
// Right-aligned on 2x; values above 2000000000 read 2000000000, negative ones 0.
void DrawNumber(int32_t x, int32_t y, int32_t value);
// count dashes (1 to 6) growing left from 2x.
void DrawDashes(int32_t x, int32_t y, int32_t count);
// "n%" centred on 2x; 100 and above read a large "100%", negative values "0%".
void DrawPercent(int32_t x, int32_t y, int32_t value);
// The life and bomb icons of the in-game HUD: at most 5 lives and 7 bombs.
void DrawStock();
