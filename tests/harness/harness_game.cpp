// Frame stepping, kept apart so that tests of the platform alone do not need the game.
#include "app/scene_loop.h"
#include "tests/harness/harness.h"

int32_t HarnessRunFrames(int32_t frames) {
    int32_t run = 0;
    while (run < frames) {
        ++run;
        if (!GameRunFrame()) break;
    }
    return run;
}
