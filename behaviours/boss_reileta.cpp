// Reileta and Reileta Shell. Until its behaviour is written, the boss stands in the field, open to damage.
#include "behaviours/behaviours.h"
#include "behaviours/bosses.h"
#include "engine/bosses.h"

void UpdateReileta() {
    if (BossBody.age == 0) {
        BossBody.x = 120;
        BossBody.y = 90;
        BossBody.firstVisibleAge = 0;
    }
}

void UpdateReiletaShell(int32_t) {}
