// Break Draft. Until its behaviour is written, the boss stands in the field, open to damage.
#include "behaviours/bosses.h"
#include "engine/bosses.h"

void UpdateBreakDraft() {
    if (BossBody.age == 0) {
        BossBody.x = 120;
        BossBody.y = 60;
        BossBody.firstVisibleAge = 0;
    }
}
