// The millisecond clock.
#pragma once
#include <cstdint>

// A 31-bit millisecond clock that wraps.
int32_t TimeNowMs();
// Waits at least `ms` milliseconds, handling window messages while more than 4 ms remain.
int32_t TimeWaitMs(int32_t ms);
