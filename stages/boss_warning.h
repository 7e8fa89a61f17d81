// The boss warning: a 200-frame cut-in across the upper part of the field, a band of stripes that
// slides open, fades in with a large banner, runs a scan line while a beep sounds four times,
// fades out and slides closed. Drawn under the enemy bullets, so they fly over it.
#pragma once
#include <cstdint>

struct BossWarningRecord {
    int32_t timer;         // frames left, 200 at the start, 0 when no warning runs
    int32_t stripeOffset;  // 1..12 while the frame lines slide, 0..15 cycling while the band is up
    int32_t letterFrame;   // 0..35, the scan line's position
    int32_t alpha;         // the band's opacity, 0..248 in steps of 8
};
extern BossWarningRecord BossWarning;

constexpr int32_t BossWarningFrames = 200;

// PictureWarning: 8 tiles of 16 x 8: 0 the frame line, 2 the band's fill, 3 the stripe,
// 4 the scan line, 5 to 7 the three sections of the banner.
constexpr int32_t WarningPictureCount = 8;
extern int32_t WarningPictures[WarningPictureCount];

// No warning running, and the pictures loaded; at every stage start.
void InitBossWarning();
void ReleaseWarningPictures();
// Starts the cut-in from its first frame; a start while one runs restarts it.
void StartBossWarning();
void UpdateBossWarning();
void DrawBossWarning();
