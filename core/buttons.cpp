#include "core/buttons.h"

#include <algorithm>
#include <climits>

#include "core/data_file.h"
#include "platform/input.h"

int32_t HeldFrames[InputButtonCount];
KeyConfigRecord KeyConfig;
int32_t PadBits[32];
int32_t AnalogX;
int32_t AnalogY;
int32_t PadEscapeDisabled;

namespace {

constexpr const char* KeyConfigPath = "config.dat";

// The keys and pad bits a fresh installation plays with, by InputButton.
constexpr KeyConfigRecord DefaultKeyConfig = {
    //    Up   Right Down Left DECIDE CANCEL SHOT LASER BOMB PAUSE ESCAPE
    {200, 205, 208, 203, 44, 45, 45, 44, 46, 42, 1},
    {3, 2, 0, 1, 4, 5, 5, 7, 4, 9, 31},
};

// The stick and the first hat also steer: the stick from 300 of 1000 on, the hat with its
// diagonals counting for both of their directions.
struct DirectionSource {
    int32_t* axis;
    int32_t sign;  // -1: held at -300 or below; +1: held at 300 or above
    int32_t hat[3];
};
constexpr int32_t StickThreshold = 300;
const DirectionSource DirectionSources[4] = {
    {&AnalogY, -1, {31500, 0, 4500}},      // Up
    {&AnalogX, +1, {4500, 9000, 13500}},   // Right
    {&AnalogY, +1, {13500, 18000, 22500}}, // Down
    {&AnalogX, -1, {22500, 27000, 31500}}, // Left
};

// A source outside the key and bit ranges is simply never pressed.
bool KeySourceDown(int32_t scanCode) {
    return scanCode >= 0 && scanCode <= 255 && InputKeyDown(scanCode) != 0;
}
bool PadSourceDown(int32_t bit) { return bit >= 0 && bit <= 31 && PadBits[bit] == 1; }

bool DirectionSourceDown(const DirectionSource& source, int32_t hat) {
    if (*source.axis * source.sign >= StickThreshold) return true;
    for (int32_t value : source.hat) {
        if (hat == value) return true;
    }
    return false;
}

// Esc is ESCAPE's key alone: the options screen never moves ESCAPE off it nor puts another
// button on it, so any other value there is damage (a button on Esc could only be pressed by
// quitting).
constexpr int32_t EscKey = 1;
// Scan code 0 is no key.
constexpr int32_t NoKey = 0;
// Bit 31 is the pad's "no button" for ESCAPE.
constexpr int32_t NoPadButtonBit = 31;

// The values a field of config.dat may hold. Scan code 0 is no key, and a code that no key of
// the keyboard gives could never be pressed. Pad bits 0 to 3 are the stick's directions, which
// only the direction fields may use: a button there would fire with the stick (ESCAPE on the
// stick's down would quit at the first touch).
bool KeyFieldValid(int32_t button, int32_t value) {
    if (button == ButtonEscape) return value == EscKey;
    return value >= 1 && value <= 255 && value != EscKey && InputScanCodeHasKey(value);
}
bool PadFieldValid(int32_t button, int32_t value) {
    int32_t lowest = button <= ButtonLeft ? 0 : FirstPadButtonBit;
    return value >= lowest && value <= 31;
}

// The buttons the options screen keeps on different keys and pad buttons, swapping them when one
// takes the other's: SHOT, LASER, BOMB and PAUSE; DECIDE and CANCEL. (A game button may share
// its key with a menu button: the defaults do.)
struct ButtonGroup {
    int32_t first;
    int32_t last;
};
constexpr ButtonGroup DistinctGroups[] = {{ButtonShot, ButtonPause}, {ButtonDecide, ButtonCancel}};

bool SharesWithinGroup(const int32_t* fields, const ButtonGroup& group, int32_t button) {
    for (int32_t other = group.first; other <= group.last; other++) {
        if (other != button && fields[other] == fields[button]) return true;
    }
    return false;
}

// Buttons of a group found on one key (or pad button) take their defaults; should a default then
// meet another button of the group, the whole group takes its defaults, which are all different.
void SeparateGroup(int32_t* fields, const int32_t* defaults, const ButtonGroup& group) {
    bool shared[InputButtonCount] = {};
    for (int32_t b = group.first; b <= group.last; b++) shared[b] = SharesWithinGroup(fields, group, b);
    for (int32_t b = group.first; b <= group.last; b++) {
        if (shared[b]) fields[b] = defaults[b];
    }
    for (int32_t b = group.first; b <= group.last; b++) {
        if (!SharesWithinGroup(fields, group, b)) continue;
        for (int32_t reset = group.first; reset <= group.last; reset++) fields[reset] = defaults[reset];
        return;
    }
}

// Two buttons on one key or pad button where the options screen would have kept them apart: only
// damage writes that. The pad's ESCAPE shares no button with the others (else choosing one
// would quit): it goes back to no button.
void SeparateSharedButtons(KeyConfigRecord& config) {
    for (const ButtonGroup& group : DistinctGroups) {
        SeparateGroup(config.keys, DefaultKeyConfig.keys, group);
        SeparateGroup(config.padBits, DefaultKeyConfig.padBits, group);
    }
    int32_t& escape = config.padBits[ButtonEscape];
    for (int32_t b = ButtonDecide; b <= ButtonPause; b++) {
        if (escape != NoPadButtonBit && config.padBits[b] == escape) escape = DefaultKeyConfig.padBits[ButtonEscape];
    }
}

// Whether a direction holds the key (or pad bit) of another field from `first` to `last`. `none`
// is a value no press gives (the pad's "no button" bit), which several fields may hold without
// sharing anything.
bool DirectionMeets(const int32_t* fields, int32_t first, int32_t last, int32_t none) {
    for (int32_t direction = ButtonUp; direction <= ButtonLeft; direction++) {
        for (int32_t other = first; other <= last; other++) {
            if (other != direction && fields[other] == fields[direction] && fields[other] != none) return true;
        }
    }
    return false;
}
// Two directions on one key: one of them would be dead.
bool DirectionsShare(const int32_t* fields, int32_t none) { return DirectionMeets(fields, ButtonUp, ButtonLeft, none); }
// A button on a direction's key: every step would also shoot or choose.
bool ButtonOnADirection(const int32_t* fields, int32_t none) {
    return DirectionMeets(fields, ButtonDecide, ButtonEscape, none);
}
// Every direction on the key (or pad bit) of a button takes its own default; with `atDefault`, only
// a direction on the key a button holds by default and holds still.
void SendBackDirectionsOnButtons(int32_t* fields, const int32_t* defaults, int32_t none, bool atDefault) {
    for (int32_t direction = ButtonUp; direction <= ButtonLeft; direction++) {
        for (int32_t b = ButtonDecide; b <= ButtonEscape; b++) {
            if (fields[b] == fields[direction] && fields[b] != none && (!atDefault || fields[b] == defaults[b])) {
                fields[direction] = defaults[direction];
                break;
            }
        }
    }
}

void RestoreDirections(int32_t* fields, const int32_t* defaults) {
    std::copy(defaults + ButtonUp, defaults + ButtonLeft + 1, fields + ButtonUp);
}

// The buttons DEFAULT puts back: the six keys of DECIDE to PAUSE (ESCAPE's key never leaves Esc),
// or the pad bits of DECIDE to ESCAPE.
void RestoreButtons(int32_t* fields, const int32_t* defaults, int32_t lastButton) {
    std::copy(defaults + ButtonDecide, defaults + lastButton + 1, fields + ButtonDecide);
}

// The options screen never writes the directions, so a hand-set W, A, S, D is the player's own and
// stays. Two directions on one key take the directions' defaults. A direction on the key that a
// button holds by default was set there by hand: that direction alone takes its default, and the
// good ones and the player's buttons stay. A button on a direction's key otherwise is the buttons'
// fault (a config.dat from a build whose key mode took the steering key held), so the buttons take
// theirs. A direction that still meets a button, now at its default, then takes its own default
// too (no default button is on a direction's default); should a direction sent back meet another
// direction, all four take theirs.
void KeepDirectionsApart(int32_t* fields, const int32_t* defaults, int32_t lastButton, int32_t none) {
    if (DirectionsShare(fields, none)) RestoreDirections(fields, defaults);
    SendBackDirectionsOnButtons(fields, defaults, none, true);
    if (DirectionsShare(fields, none)) RestoreDirections(fields, defaults);
    if (!ButtonOnADirection(fields, none)) return;
    RestoreButtons(fields, defaults, lastButton);
    SendBackDirectionsOnButtons(fields, defaults, none, false);
    if (DirectionsShare(fields, none)) RestoreDirections(fields, defaults);
}

void KeepDirectionsApart(KeyConfigRecord& config) {
    KeepDirectionsApart(config.keys, DefaultKeyConfig.keys, ButtonPause, NoKey);
    KeepDirectionsApart(config.padBits, DefaultKeyConfig.padBits, ButtonEscape, NoPadButtonBit);
}

}  // namespace

void LoadKeyConfig() {
    // A damaged or hand-edited file must never leave a button dead nor lock the player out (Esc
    // quits, DECIDE works from the keyboard): every field starts at its default, only whole
    // fields holding what the options screen could have written are taken from the file, and
    // buttons it would have kept apart are parted again.
    KeyConfig = DefaultKeyConfig;
    uint8_t bytes[KeyConfigFileSize];
    int32_t size = ReadDataFile(KeyConfigPath, bytes, KeyConfigFileSize);
    for (int32_t field = 0; (field + 1) * 4 <= size; field++) {
        int32_t value = GetInt32(bytes + field * 4);
        if (field < InputButtonCount) {
            if (KeyFieldValid(field, value)) KeyConfig.keys[field] = value;
        } else {
            int32_t button = field - InputButtonCount;
            if (PadFieldValid(button, value)) KeyConfig.padBits[button] = value;
        }
    }
    SeparateSharedButtons(KeyConfig);
    KeepDirectionsApart(KeyConfig);
}

bool SaveKeyConfig() {
    uint8_t bytes[KeyConfigFileSize];
    for (int32_t b = 0; b < InputButtonCount; b++) {
        PutInt32(bytes + b * 4, KeyConfig.keys[b]);
        PutInt32(bytes + (InputButtonCount + b) * 4, KeyConfig.padBits[b]);
    }
    return ReplaceDataFile(KeyConfigPath, bytes, KeyConfigFileSize);
}

void RestoreDefaultButtons() {
    RestoreButtons(KeyConfig.keys, DefaultKeyConfig.keys, ButtonPause);
    RestoreButtons(KeyConfig.padBits, DefaultKeyConfig.padBits, ButtonEscape);
    KeepDirectionsApart(KeyConfig);
}

void ReadInput() {
    uint32_t state = static_cast<uint32_t>(PadGetState(1));
    for (int32_t n = 0; n < 32; n++) PadBits[n] = static_cast<int32_t>((state >> n) & 1u);
    AnalogX = 0;
    AnalogY = 0;
    PadGetAnalog(&AnalogX, &AnalogY, 1);
    PadRawState raw = {{-1, -1, -1, -1}};
    PadGetRawState(1, &raw);
    int32_t hat = raw.pov[0];

    for (int32_t b = 0; b < InputButtonCount; b++) {
        bool held = KeySourceDown(KeyConfig.keys[b]);
        if (b != ButtonEscape || PadEscapeDisabled == 0) held = held || PadSourceDown(KeyConfig.padBits[b]);
        if (b <= ButtonLeft) held = held || DirectionSourceDown(DirectionSources[b], hat);
        if (!held) {
            HeldFrames[b] = 0;
        } else if (HeldFrames[b] < INT_MAX) {
            HeldFrames[b]++;
        }
    }
}
