// The scrolling ground under the field: 24 tile layouts and a translucent overlay.
#pragma once
#include <cstdint>

struct GroundScrollRecord {
    // 0..23; any other value draws no ground.
    int32_t BackgroundLayout;
    // Field units per frame; ground enemies move with them too.
    double VerticalScrollSpeed;
    double HorizontalScrollSpeed;
    // Kept in 0..16 by AdvanceScrollPhases.
    double ScrollPhaseX;
    double ScrollPhaseY;
    // 1 lays the translucent layer over the ground.
    int32_t BackgroundOverlay;
};
extern GroundScrollRecord GroundScroll;
inline int32_t& BackgroundLayout = GroundScroll.BackgroundLayout;
inline double& VerticalScrollSpeed = GroundScroll.VerticalScrollSpeed;
inline double& HorizontalScrollSpeed = GroundScroll.HorizontalScrollSpeed;
inline double& ScrollPhaseX = GroundScroll.ScrollPhaseX;
inline double& ScrollPhaseY = GroundScroll.ScrollPhaseY;
inline int32_t& BackgroundOverlay = GroundScroll.BackgroundOverlay;
// The ViewX the ground is drawn with, copied by the in-game update.
extern int32_t BackgroundViewX;

// PictureScroll: 70 tiles of 16 x 16.
constexpr int32_t ScrollPictureCount = 70;
extern int32_t ScrollPictures[ScrollPictureCount];

void LoadScrollPictures();
void ReleaseScrollPictures();

// Adds the scroll speeds to the phases and wraps each phase into 0..16.
void AdvanceScrollPhases();
// The first drawing of every in-game frame.
void DrawBackground();
