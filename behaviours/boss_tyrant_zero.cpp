// Tyrant Zero. Until its behaviour is written, the boss stands in the field, open to damage.
#include "behaviours/behaviours.h"
#include "behaviours/bosses.h"
#include "engine/bosses.h"

void UpdateTyrantZero() {
    if (BossBody.age == 0) {
        BossBody.x = 120;
        BossBody.y = 60;
        BossBody.halfWidth = 38;
        BossBody.halfHeight = 32;
        BossBody.firstVisibleAge = 0;
    }
}

void UpdateTyrantZeroArm(int32_t) {}
void UpdateTyrantZeroBlock(int32_t) {}
