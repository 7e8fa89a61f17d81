#include "stages/boss_warning.h"

#include "core/pictures.h"
#include "core/sound_table.h"
#include "platform/graphics.h"

BossWarningRecord BossWarning = {};
int32_t WarningPictures[WarningPictureCount];

namespace {

enum WarningTile : int32_t {
    TileFrameLine = 0,
    TileBand = 2,
    TileStripe = 3,
    TileScanLine = 4,
    TileBanner = 5,  // 5, 6 and 7, left to right
};

constexpr int32_t StripeCycle = 16;
constexpr int32_t SlideSegments = 12;
constexpr int32_t ScanCycle = 36;
constexpr int32_t AlphaStep = 8;
constexpr int32_t ScanEchoAlpha = 128;
// The beep sounds at these elapsed frames, every 36 frames while the scan line runs.
constexpr int32_t BeepFrames[] = {12, 48, 84, 120};

// The band's columns and rows, in screen pixels.
constexpr int32_t ColumnCount = 13;
constexpr int32_t FirstColumnX = 16;
constexpr int32_t ColumnStep = 32;
constexpr int32_t BandTop = 104;
constexpr int32_t BandBottom = 200;
constexpr int32_t BandRowStep = 16;
// The frame lines: two above the band's rows and two below, the lower of each pair from the right.
constexpr int32_t FrameLineYs[] = {104, 200, 118, 214};
constexpr int32_t RightColumnX = FirstColumnX + ColumnStep * (ColumnCount - 1);

void DrawTile(int32_t tile, int32_t x, int32_t y, double scale = 2.0) {
    GraphicsDrawScaledRotated(x, y, scale, 0.0, WarningPictures[tile], 1, 0);
}

void DrawBand() {
    GraphicsSetBlendMode(1, BossWarning.alpha);
    for (int32_t y = BandTop; y <= BandBottom; y += BandRowStep) {
        for (int32_t c = 0; c < ColumnCount; ++c) DrawTile(TileBand, FirstColumnX + ColumnStep * c, y);
    }
    // The banner: three sections at four times the usual size.
    for (int32_t section = 0; section < 3; ++section) DrawTile(TileBanner + section, 80 + 128 * section, 152, 8.0);
}

void DrawScanLine() {
    const int32_t y0 = BossWarning.letterFrame / 3 * 8;
    for (int32_t c = 0; c < ColumnCount; ++c) DrawTile(TileScanLine, FirstColumnX + ColumnStep * c, y0 + 112);
    GraphicsSetBlendMode(1, ScanEchoAlpha);
    for (int32_t c = 0; c < ColumnCount; ++c) {
        DrawTile(TileScanLine, FirstColumnX + ColumnStep * c, y0 + 104);
        DrawTile(TileScanLine, FirstColumnX + ColumnStep * c, y0 + 120);
    }
}

// The upper stripes run right, the lower ones left.
void DrawStripes() {
    GraphicsSetBlendMode(1, BossWarning.alpha);
    for (int32_t s = -16; s <= 208; s += 16) {
        DrawTile(TileStripe, (BossWarning.stripeOffset + s) * 2 + 16, BandTop);
        DrawTile(TileStripe, (s - BossWarning.stripeOffset) * 2 + 16, BandBottom);
    }
}

void DrawFrameLines() {
    for (int32_t y : FrameLineYs) {
        for (int32_t c = 0; c < ColumnCount; ++c) DrawTile(TileFrameLine, FirstColumnX + ColumnStep * c, y);
    }
}

// While the lines slide, the upper line of each pair grows from the left, the lower from the right.
void DrawSlidingFrameLines() {
    for (int32_t i = 0; i < BossWarning.stripeOffset; ++i) {
        DrawTile(TileFrameLine, FirstColumnX + ColumnStep * i, FrameLineYs[0]);
        DrawTile(TileFrameLine, FirstColumnX + ColumnStep * i, FrameLineYs[1]);
        DrawTile(TileFrameLine, RightColumnX - ColumnStep * i, FrameLineYs[2]);
        DrawTile(TileFrameLine, RightColumnX - ColumnStep * i, FrameLineYs[3]);
    }
}

}  // namespace

void InitBossWarning() {
    BossWarning.timer = 0;
    LoadPictureTiles(PictureWarning, WarningPictures);
}

void ReleaseWarningPictures() {
    for (int32_t handle : WarningPictures) GraphicsDeleteHandle(handle, 0);
}

void StartBossWarning() {
    BossWarning.timer = BossWarningFrames;
    BossWarning.stripeOffset = 0;
    BossWarning.letterFrame = 0;
    BossWarning.alpha = 0;
}

void UpdateBossWarning() {
    if (BossWarning.timer <= 0) return;
    BossWarningRecord& w = BossWarning;
    const int32_t e = BossWarningFrames - w.timer;
    if (e == 0) {
        // The first frame only starts the slide.
        w.stripeOffset = 1;
        w.timer -= 1;
        return;
    }
    if (e == 188) {
        // The band is gone: the frame lines slide back out from full length.
        w.stripeOffset = SlideSegments;
        w.timer -= 1;
        return;
    }
    if (e <= 11) {
        w.stripeOffset += 1;
    } else if (e <= 186) {
        w.stripeOffset = (w.stripeOffset + 1) % StripeCycle;
        if (e <= 42) w.alpha += AlphaStep;
        if (e >= 48 && e <= 155) w.letterFrame = (w.letterFrame + 1) % ScanCycle;
        if (e >= 156) w.alpha -= AlphaStep;
    } else {
        w.stripeOffset -= 1;
    }
    for (int32_t beep : BeepFrames) {
        if (e == beep) PlaySoundEntry(SoundWarning);
    }
    w.timer -= 1;
}

void DrawBossWarning() {
    if (BossWarning.timer <= 0) return;
    const int32_t d = BossWarningFrames - BossWarning.timer;
    if (d >= 12 && d <= 187) {
        DrawBand();
        if (d >= 48 && d <= 155) DrawScanLine();
        DrawStripes();
        GraphicsSetBlendMode(0, 0);
        DrawFrameLines();
    } else if (BossWarning.stripeOffset > 0) {
        DrawSlidingFrameLines();
    }
}
