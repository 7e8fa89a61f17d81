// Options: keys, pad buttons, screen and text mode, erasing the save.
#pragma once
#include <cstdint>

enum OptionsMode : int32_t {
    OptionsWipeIn = 0,
    OptionsMenu = 1,
    OptionsKeyConfig = 2,
    OptionsPadConfig = 3,
    OptionsEraseConfirm = 4,
    OptionsEraseDone = 5,
    OptionsWipeOut = 6,
};

enum OptionsItem : int32_t {
    ItemKeyConfig = 0,
    ItemPadConfig = 1,
    ItemDefaults = 2,
    ItemScreenMode = 3,
    ItemTextMode = 4,
    ItemReturnToMenu = 5,
    ItemEraseSaveData = 6,
    OptionsItemCount = 7,
};

// Rows of the configuration table: the six keys and pad buttons, then ESCAPE (pad only).
constexpr int32_t KeyRowCount = 6;
constexpr int32_t PadRowCount = 7;
// The pad button ESCAPE moves to when another row takes its button: bit 31, never pressed.
constexpr int32_t SpareButton = 28;

struct OptionsStateRecord {
    int32_t mode;
    int32_t cursor;
    int32_t keyRow;
    int32_t padRow;
    int32_t eraseChoice;  // 0 NO, 1 YES
    int32_t boxFrame;
    int32_t blink;  // 0..119
    int32_t spin;   // 0..79
    int32_t workKeys[KeyRowCount];     // scan codes of SHOT, LASER, BOMB, PAUSE, DECIDE, CANCEL
    int32_t workButtons[PadRowCount];  // pad bit - 3 of the same and ESCAPE
};
extern OptionsStateRecord OptionsState;

constexpr int32_t OptionIconCount = 12;
constexpr int32_t OptionTileCount = 14;
extern int32_t OptionIcons[OptionIconCount];
extern int32_t OptionTiles[OptionTileCount];
extern int32_t OptionRing;

void OptionsScreenSetup();
// 1 once the wipe-out has ended, else 0.
int32_t OptionsScreenFrame();
void OptionsScreenTeardown();
