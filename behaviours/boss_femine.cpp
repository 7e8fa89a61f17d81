// Fatal Femine and Femine Bit. Until its behaviour is written, the boss stands in the field, open to damage.
#include "behaviours/behaviours.h"
#include "behaviours/bosses.h"
#include "engine/bosses.h"

void UpdateFatalFemine() {
    if (BossBody.age == 0) {
        BossBody.x = 120;
        BossBody.y = 150;
        BossBody.firstVisibleAge = 0;
    }
}

void UpdateFemineBit(int32_t) {}
