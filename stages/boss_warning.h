// The boss warning: a 200-frame cut-in across the upper part of the field.
#pragma once
#include <cstdint>

struct BossWarningRecord {
    int32_t timer;  // frames left, 200 at the start, 0 when no warning runs
    int32_t stripeOffset;
    int32_t letterFrame;
    int32_t alpha;
};
extern BossWarningRecord BossWarning;

// "picture/warning.png": 8 tiles of 16 x 8.
constexpr int32_t WarningPictureCount = 8;
extern int32_t WarningPictures[WarningPictureCount];

// No warning running, and the pictures loaded; at every stage start.
void InitBossWarning();
void ReleaseWarningPictures();
void UpdateBossWarning();
void DrawBossWarning();
