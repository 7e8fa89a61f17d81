#include "stages/boss_warning.h"

#include "platform/graphics.h"

BossWarningRecord BossWarning = {};
int32_t WarningPictures[WarningPictureCount];

void InitBossWarning() {
    BossWarning.timer = 0;
    GraphicsLoadImageTiles("picture/warning.png", WarningPictureCount, 4, 2, 16, 8, WarningPictures, 0);
}

void ReleaseWarningPictures() {
    for (int32_t handle : WarningPictures) GraphicsDeleteHandle(handle, 0);
}

// The cut-in's animation comes with the stage scripts that start it; until then it only runs out.
void UpdateBossWarning() {
    if (BossWarning.timer > 0) BossWarning.timer -= 1;
}

void DrawBossWarning() {}
