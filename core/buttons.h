// The 11 logical buttons, their held-frame counters and the key configuration.
#pragma once
#include <cstdint>

enum InputButton : int32_t {
    ButtonUp = 0,
    ButtonRight = 1,
    ButtonDown = 2,
    ButtonLeft = 3,
    ButtonDecide = 4,
    ButtonCancel = 5,
    ButtonShot = 6,
    ButtonLaser = 7,
    ButtonBomb = 8,
    ButtonPause = 9,
    ButtonEscape = 10,
    InputButtonCount = 11,
};

struct KeyConfigRecord {
    int32_t keys[InputButtonCount];
    int32_t padBits[InputButtonCount];
};
constexpr int32_t KeyConfigFileSize = 88;
// Pad bits 0 to 3 are the stick's directions; the pad's buttons start at bit 4.
constexpr int32_t FirstPadButtonBit = 4;

extern int32_t HeldFrames[InputButtonCount];
extern KeyConfigRecord KeyConfig;
extern int32_t PadBits[32];
extern int32_t AnalogX;
extern int32_t AnalogY;
extern int32_t PadEscapeDisabled;

void LoadKeyConfig();
void ReadInput();
// Writes KeyConfig whole to config.dat (the options screen). false when it could not be written.
bool SaveKeyConfig();
// The options screen's DEFAULT: the six buttons' keys and the seven pad bits of the buttons and
// ESCAPE go back to their defaults; the directions and ESCAPE's key stay as they are, unless a
// default button lands on a direction's key (or pad bit), which then takes its default too, as
// when config.dat is read.
void RestoreDefaultButtons();

inline bool ButtonHeld(int32_t b) { return HeldFrames[b] >= 1; }
inline bool ButtonPressed(int32_t b) { return HeldFrames[b] == 1; }
inline bool ButtonRepeat(int32_t b) { return HeldFrames[b] % 12 == 1; }
