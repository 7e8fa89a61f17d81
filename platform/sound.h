// WAV sound effects with several voices per handle.
#pragma once
#include <cstdint>

// The kit's own MIDI playback; the game keeps it off (0).
int32_t SoundSetMidiMode(int32_t mode);
// Loads a WAV with `voices` voices. Returns a handle, -1 when the file does not load.
int32_t SoundLoad(const char* file, int32_t voices, int32_t unused);
// Starts the handle's next voice in turn, restarting it if it still plays; returns at once.
int32_t SoundPlay(int32_t handle, int32_t playType, int32_t fromStart);
