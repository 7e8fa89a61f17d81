#include "core/buttons.h"

#include <algorithm>
#include <climits>
#include <string>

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

// One half of the configuration, the keys or the pad bits, under repair.
struct ConfigTable {
    int32_t* fields;
    const int32_t* defaults;
    // What the fields held before the repair (config.dat's own values): a direction that no
    // longer holds it was put back by the repair.
    const int32_t* before;
    // A value no press gives (the pad's "no button" bit), which several fields may hold without
    // sharing anything.
    int32_t none;
};

bool Meet(const ConfigTable& table, int32_t a, int32_t b) {
    return table.fields[a] == table.fields[b] && table.fields[a] != table.none;
}

// Two buttons on one key or pad button where the options screen would have kept them apart: only
// damage writes that. ESCAPE shares with no other button (choosing one would quit): the pad's
// goes back to no button.
void SeparateSharedButtons(const ConfigTable& table) {
    for (const ButtonGroup& group : DistinctGroups) SeparateGroup(table.fields, table.defaults, group);
    for (int32_t b = ButtonDecide; b < ButtonEscape; b++) {
        if (Meet(table, ButtonEscape, b)) table.fields[ButtonEscape] = table.defaults[ButtonEscape];
    }
}

// Two directions on one key: one of them would be dead.
bool DirectionsShare(const ConfigTable& table) {
    for (int32_t a = ButtonUp; a <= ButtonLeft; a++) {
        for (int32_t b = a + 1; b <= ButtonLeft; b++) {
            if (Meet(table, a, b)) return true;
        }
    }
    return false;
}

// A direction on the key a button holds by default (and holds still) goes back to its own default,
// which no default button shares.
bool SendBackDirectionsOnDefaultButtons(const ConfigTable& table) {
    bool sent = false;
    for (int32_t direction = ButtonUp; direction <= ButtonLeft; direction++) {
        for (int32_t b = ButtonDecide; b <= ButtonEscape; b++) {
            if (!Meet(table, direction, b) || table.fields[b] != table.defaults[b]) continue;
            table.fields[direction] = table.defaults[direction];
            sent = true;
            break;
        }
    }
    return sent;
}

// A button on the key a direction went back to takes its default.
bool SendBackButtonsOnReturnedDirections(const ConfigTable& table) {
    bool sent = false;
    for (int32_t direction = ButtonUp; direction <= ButtonLeft; direction++) {
        if (table.fields[direction] == table.before[direction]) continue;
        for (int32_t b = ButtonDecide; b <= ButtonEscape; b++) {
            if (!Meet(table, direction, b)) continue;
            table.fields[b] = table.defaults[b];
            sent = true;
        }
    }
    return sent;
}

// A button on a direction's key: every step would also shoot or choose.
bool ButtonOnADirection(const ConfigTable& table) {
    for (int32_t direction = ButtonUp; direction <= ButtonLeft; direction++) {
        for (int32_t b = ButtonDecide; b <= ButtonEscape; b++) {
            if (Meet(table, direction, b)) return true;
        }
    }
    return false;
}

// The buttons from DECIDE to `lastButton` take their defaults.
void RestoreButtons(int32_t* fields, const int32_t* defaults, int32_t lastButton) {
    std::copy(defaults + ButtonDecide, defaults + lastButton + 1, fields + ButtonDecide);
}

// No two directions, no direction and button, no two of SHOT, LASER, BOMB and PAUSE, not DECIDE
// and CANCEL, and no button and ESCAPE share a key (or pad bit). Where they do, entries go back to
// their defaults, by the first of these rules that applies, again and again until nothing is
// shared:
// 1. two buttons the options screen would have swapped take their defaults (their whole group, if
//    a default meets another of it); the pad's ESCAPE on another's button goes back to no button;
// 2. two directions on one key: all four go back to their defaults, the arrows (the directions
//    are one layout, and which of the two was meant cannot be told);
// 3. a direction on the key a button holds by default (Up on Z) was set there by hand: that
//    direction alone goes back, the other directions and the player's buttons staying;
// 4. a button on the default a direction went back to (by a rule here, or as the file's value was
//    unusable) sat on a free key until then: that button alone goes back, the player's other
//    buttons staying;
// 5. a button on a direction's key as config.dat has it is the buttons' fault (a config.dat from a
//    build whose key mode took the steering key held): every button goes back, the directions
//    staying.
// A rule that applies puts at least one field that is not at its default back to it and none
// leaves its default, so the repair ends, at the latest at the whole of the defaults, which share
// nothing.
void KeepEntriesApart(const ConfigTable& table) {
    for (;;) {
        SeparateSharedButtons(table);
        if (DirectionsShare(table)) {
            std::copy(table.defaults + ButtonUp, table.defaults + ButtonLeft + 1, table.fields + ButtonUp);
        } else if (!SendBackDirectionsOnDefaultButtons(table) && !SendBackButtonsOnReturnedDirections(table)) {
            if (!ButtonOnADirection(table)) return;
            RestoreButtons(table.fields, table.defaults, ButtonEscape);
        }
    }
}

// Pad bit 31 is never set: ESCAPE's "no button", which the others may hold too without sharing.
void KeepEntriesApart(KeyConfigRecord& config, const KeyConfigRecord& before) {
    KeepEntriesApart({config.keys, DefaultKeyConfig.keys, before.keys, NoKey});
    KeepEntriesApart({config.padBits, DefaultKeyConfig.padBits, before.padBits, NoPadButtonBit});
}

// The names of the buttons in the line that tells what the repair put back.
constexpr const char* ButtonNames[InputButtonCount] = {"Up",     "Right", "Down",  "Left", "DECIDE", "CANCEL",
                                                       "SHOT",   "LASER", "BOMB",  "PAUSE", "ESCAPE"};

// Appends "the key of Left to its arrow" or "the keys of SHOT, BOMB to their defaults" for the
// fields from `first` to `last` that `config` no longer holds as `before` had them.
void DescribePutBack(std::string& said, const int32_t* fields, const int32_t* before, int32_t first, int32_t last,
                     const char* one, const char* many, const char* toOne, const char* toMany) {
    std::string names;
    int32_t count = 0;
    for (int32_t b = first; b <= last; b++) {
        if (fields[b] == before[b]) continue;
        names += (count++ == 0 ? "" : ", ") + std::string(ButtonNames[b]);
    }
    if (count == 0) return;
    said += std::string(said.empty() ? "" : "; ") + "the " + (count == 1 ? one : many) + " of " + names + " to " +
            (count == 1 ? toOne : toMany);
}

// The player learns on stderr, in one line, every field of config.dat the game does not play with
// as the file has it: a clash repaired, or a value the options screen never writes.
void ReportPutBack(const KeyConfigRecord& config, const KeyConfigRecord& before) {
    std::string said;
    DescribePutBack(said, config.keys, before.keys, ButtonUp, ButtonLeft, "key", "keys", "its arrow", "their arrows");
    DescribePutBack(said, config.keys, before.keys, ButtonDecide, ButtonEscape, "key", "keys", "its default",
                    "their defaults");
    DescribePutBack(said, config.padBits, before.padBits, ButtonUp, ButtonLeft, "pad button", "pad buttons",
                    "its stick direction", "their stick directions");
    DescribePutBack(said, config.padBits, before.padBits, ButtonDecide, ButtonEscape, "pad button", "pad buttons",
                    "its default", "their defaults");
    if (!said.empty()) ReportDataFileProblem(KeyConfigPath, "clashing or unusable entries put back: " + said);
}

}  // namespace

void LoadKeyConfig() {
    // A damaged or hand-edited file must never leave a button dead nor lock the player out (Esc
    // quits, DECIDE works from the keyboard): every field starts at its default, only whole
    // fields holding what the options screen could have written are taken from the file, entries
    // that must differ are parted again, and whatever was put back is named on stderr.
    KeyConfig = DefaultKeyConfig;
    KeyConfigRecord before = DefaultKeyConfig;
    uint8_t bytes[KeyConfigFileSize];
    int32_t size = ReadDataFile(KeyConfigPath, bytes, KeyConfigFileSize);
    for (int32_t field = 0; (field + 1) * 4 <= size; field++) {
        int32_t value = GetInt32(bytes + field * 4);
        if (field < InputButtonCount) {
            before.keys[field] = value;
            if (KeyFieldValid(field, value)) KeyConfig.keys[field] = value;
        } else {
            int32_t button = field - InputButtonCount;
            before.padBits[button] = value;
            if (PadFieldValid(button, value)) KeyConfig.padBits[button] = value;
        }
    }
    KeepEntriesApart(KeyConfig, before);
    ReportPutBack(KeyConfig, before);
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
    const KeyConfigRecord before = KeyConfig;
    KeepEntriesApart(KeyConfig, before);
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
