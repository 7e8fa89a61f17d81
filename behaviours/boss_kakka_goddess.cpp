// Kakka Goddess. Until its behaviour is written, the boss stands in the field, open to damage.
#include "behaviours/bosses.h"
#include "engine/bosses.h"

void UpdateKakkaGoddess() {
    if (BossBody.age == 0) {
        BossBody.x = 120;
        BossBody.y = 64;
        BossBody.halfWidth = 32;
        BossBody.halfHeight = 32;
        BossBody.firstVisibleAge = 0;
    }
}
