// Keyboard by DirectInput scan code, and joypad 1.
#pragma once
#include <cstdint>

// 1 while the key with this DirectInput scan code is down; codes outside 0..255 are never down.
int32_t InputKeyDown(int32_t scanCode);
// Fills 256 bytes, 1 for every scan code that is down.
int32_t InputAllKeys(uint8_t* keys256);

// Pad state bits: 0 down, 1 left, 2 right, 3 up (stick or pad), 4 + k button k + 1.
int32_t PadGetState(int32_t pad);
// Stick -1000..1000, x right, y down, 0 inside the dead zone.
int32_t PadGetAnalog(int32_t* x, int32_t* y, int32_t pad);
struct PadRawState {
    int32_t pov[4];  // hundredths of a degree clockwise from up, -1 centred
};
int32_t PadGetRawState(int32_t pad, PadRawState* state);
int32_t PadCount();

// Whether some key of the keyboard gives this DirectInput scan code (a code no key gives can
// never be down).
bool InputScanCodeHasKey(int32_t scanCode);
// The DirectInput scan code of a key by its SDL scancode (its place on the keyboard); 0 when
// the key has none.
int32_t InputScanCodeFromSdl(int32_t sdlScancode);
// The DirectInput scan code of a key by name: "z", "lshift", "up", "esc", "enter", "space", any
// SDL key name ("Left Shift", "F1") or a number ("44"); 0 when unknown.
int32_t InputScanCodeFromName(const char* name);
