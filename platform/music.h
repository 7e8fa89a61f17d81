// The MIDI song player: one song at a time, registered under numeric ids.
#pragma once
#include <cstdint>

int32_t GGS4OpenDevice(int32_t deviceId, void* windowHandle);
// Registers `file` as song `id`. With the device open the file is read and checked at once and
// played later from those bytes, so a song changed on disk afterwards plays as it was checked; a
// song that fails the check stays silent.
int32_t GGS4AddListFromFileA(const char* file, int32_t option, int32_t id);
// Starts song `id` in place of whatever plays; it loops until stopped or replaced.
// fadeInMs > 0 fades the song in over that many milliseconds.
int32_t GGS4Play(int32_t option, int32_t id, int32_t seek, int32_t fadeInMs, int32_t keyShift);
// 0 stops at once; a positive value fades out over that many milliseconds.
int32_t GGS4Stop(int32_t fadeOutMs);
int32_t GGS4CloseDevice();
