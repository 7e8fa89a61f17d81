#include <cstdint>

#include "app/scene_loop.h"
#include "core/shared_state.h"
#include "engine/effects.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "engine/player_ship.h"
#include "platform/clock.h"

namespace {

constexpr int32_t FrameMs = 16;
constexpr int32_t CrowdedFrameMs = 33;
// From this load on the in-game scene slows down instead of dropping frames.
constexpr int32_t CrowdedFrameLoad = 210;

bool PaceStarted = false;
int32_t LastPaceMs = 0;

// Milliseconds from `earlier` to `later` on the 31-bit clock. Across a wrap this is the true
// distance; a reading that went backwards comes out as a huge distance, so the frame never
// waits for it.
int32_t ClockDistance(int32_t earlier, int32_t later) {
    uint32_t distance = static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier);
    return static_cast<int32_t>(distance & 0x7FFFFFFFu);
}

}  // namespace

int32_t FrameLoad() { return LiveBulletCount + 3 * CountActiveShots() + 2 * (LiveEffectCount + LiveEnemyCount); }

int32_t FrameTimeMs(int32_t scene) {
    return scene == SceneInGame && FrameLoad() >= CrowdedFrameLoad ? CrowdedFrameMs : FrameMs;
}

void PaceFrame(int32_t scene) {
    if (!PaceStarted) {
        LastPaceMs = TimeNowMs();
        PaceStarted = true;
    }
    int32_t elapsed = ClockDistance(LastPaceMs, TimeNowMs());
    int32_t frameTime = FrameTimeMs(scene);
    if (frameTime - elapsed > 0) TimeWaitMs(frameTime - elapsed);
    LastPaceMs = TimeNowMs();
}
