// Octroopers. Until its behaviour is written, the boss stands in the field, open to damage.
#include "behaviours/bosses.h"
#include "engine/bosses.h"

void UpdateOctroopers() {
    if (BossBody.age == 0) {
        BossBody.x = 120;
        BossBody.y = 88;
        BossBody.firstVisibleAge = 0;
    }
}
