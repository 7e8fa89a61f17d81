// The millisecond clock and waiting, real or virtual.
#include <SDL.h>

#include <algorithm>

#include "platform/clock.h"
#include "platform/sdl_internal.h"

int32_t TimeNowMs() {
    if (Platform.headless) return HeadlessTimeMs & 0x7fffffff;
    return int32_t(SDL_GetTicks64() & 0x7fffffff);
}

int32_t TimeWaitMs(int32_t ms) {
    if (ms <= 0) return 0;
    if (Platform.headless) {
        HeadlessAdvanceTimeMs(ms);
        return 0;
    }
    // Sleeps in short naps while the window's events keep coming in, then sleeps out the rest.
    Uint64 end = SDL_GetTicks64() + Uint64(ms);
    for (;;) {
        Uint64 now = SDL_GetTicks64();
        if (now >= end) return 0;
        Uint64 left = end - now;
        if (left > 4) {
            if (Platform.initialised) SDL_PumpEvents();
            SDL_Delay(Uint32(std::min<Uint64>(left - 4, 2)));
        } else {
            SDL_Delay(Uint32(left));
        }
    }
}
