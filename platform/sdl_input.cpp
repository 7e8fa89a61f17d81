// Keyboard by DirectInput scan code, and joypads through SDL's game controller and joystick APIs.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/input.h"
#include "platform/sdl_internal.h"

namespace {

// Two SDL keys may share one code, as backslash and the non-US hash key both give 0x2B.
struct KeyMapping {
    SDL_Scancode sdl;
    uint8_t scanCode;  // the DirectInput code, which config.dat stores
};

// Every key that has a DirectInput code, by its place on the keyboard.
constexpr KeyMapping KeyTable[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},       {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},            {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},            {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},            {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},            {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},            {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},       {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},          {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},            {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},            {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},            {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},            {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},            {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},        {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},            {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},            {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},            {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},            {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},        {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},            {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},            {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},            {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},            {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},       {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},       {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},         {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},     {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},           {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},           {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},           {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},           {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},          {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},   {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},         {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},     {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},         {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},      {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},         {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},         {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},          {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},          {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70}, {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79}, {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D}, {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_KP_ENTER, 0x9C},     {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_KP_COMMA, 0xB3},     {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},  {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},        {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},           {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},         {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},          {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},     {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},       {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},         {SDL_SCANCODE_APPLICATION, 0xDD},
};

// On a Japanese layout DirectInput names the punctuation keys by what they type: ^ @ : have
// codes of their own, and [ ] ; sit on other keys than on a US keyboard.
struct LayoutKey {
    // The keycode a key types under the current layout, and the DirectInput code it then reports.
    SDL_Keycode typed;
    uint8_t scanCode;
};
constexpr LayoutKey JapaneseLayoutKeys[] = {
    {SDLK_CARET, 0x90},       {SDLK_AT, 0x91},           {SDLK_COLON, 0x92},
    {SDLK_LEFTBRACKET, 0x1A}, {SDLK_RIGHTBRACKET, 0x1B}, {SDLK_SEMICOLON, 0x27},
};

// DirectInput code for each SDL scancode, used only by ReadKeys outside headless mode; 0 for keys
// absent from KeyTable.
uint8_t ScanCodeOf[SDL_NUM_SCANCODES];

// Whether some key of KeyTable types this keycode under the layout in use.
bool LayoutTypes(SDL_Keycode key) {
    for (const KeyMapping& mapping : KeyTable)
        if (SDL_GetKeyFromScancode(mapping.sdl) == key) return true;
    return false;
}

void BuildKeyMap() {
    // Cleared first so that a rebuild after a layout change drops earlier Japanese remappings.
    std::memset(ScanCodeOf, 0, sizeof ScanCodeOf);
    for (const KeyMapping& mapping : KeyTable) ScanCodeOf[mapping.sdl] = mapping.scanCode;
    // Headless runs stop at the plain table, so the host's keyboard layout has no effect on them.
    if (Platform.headless) return;
    // The layout counts as Japanese only when keys typing ^, @ and : are all present.
    bool japanese = LayoutTypes(SDLK_CARET) && LayoutTypes(SDLK_AT) && LayoutTypes(SDLK_COLON);
    if (!japanese) return;
    for (const KeyMapping& mapping : KeyTable) {
        // Codes from 0x70 up keep their table values; only lower codes are remapped, e.g.
        // whichever key types @ then reports 0x91 instead of its own code.
        if (mapping.scanCode >= 0x70) continue;
        SDL_Keycode typed = SDL_GetKeyFromScancode(mapping.sdl);
        for (const LayoutKey& key : JapaneseLayoutKeys)
            if (key.typed == typed) ScanCodeOf[mapping.sdl] = key.scanCode;
    }
}

// keys must hold 256 bytes.
void ReadKeys(uint8_t* keys) {
    if (Platform.headless) {
        std::memcpy(keys, HeadlessKeys, 256);
        return;
    }
    std::memset(keys, 0, 256);
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    // Only keys listed in KeyTable are reported; the count check guards a keyboard state array
    // shorter than the scancode.
    for (const KeyMapping& mapping : KeyTable)
        if (mapping.sdl < count && state[mapping.sdl]) keys[ScanCodeOf[mapping.sdl]] = 1;
}

// Joypads in the order they were connected; pad 1 is the first still connected.
struct PadDevice {
    // The instance id, matched against removal events.
    SDL_JoystickID id;
    SDL_GameController* controller;  // when SDL knows a mapping for the pad
    // Set for every listed pad; for a mapped pad it is the controller's own joystick and is not
    // closed separately.
    SDL_Joystick* joystick;
};
// Pad numbers follow this order, so removing a pad moves every later pad down one number.
std::vector<PadDevice> Pads;

// A second added event for a device already listed is ignored.
void OpenPad(int deviceIndex) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const PadDevice& pad : Pads)
        if (pad.id == id) return;
    PadDevice pad{id, nullptr, nullptr};
    // A mapped pad is opened as a controller so its buttons have fixed names; otherwise it is read
    // as a raw joystick.
    if (SDL_IsGameController(deviceIndex)) pad.controller = SDL_GameControllerOpen(deviceIndex);
    if (pad.controller)
        pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
    else
        pad.joystick = SDL_JoystickOpen(deviceIndex);
    // A device that cannot be opened is left out of the list.
    if (!pad.joystick) return;
    // The id is taken again from the opened joystick, which removal events will carry.
    pad.id = SDL_JoystickInstanceID(pad.joystick);
    Pads.push_back(pad);
}

// Closes whichever of controller or joystick OpenPad opened.
void ClosePad(const PadDevice& pad) {
    if (pad.controller)
        SDL_GameControllerClose(pad.controller);
    else
        SDL_JoystickClose(pad.joystick);
}

// An id not in the list is ignored.
void RemovePad(SDL_JoystickID id) {
    auto found = std::find_if(Pads.begin(), Pads.end(), [id](const PadDevice& pad) { return pad.id == id; });
    if (found == Pads.end()) return;
    ClosePad(*found);
    Pads.erase(found);
}

// Sticks inside this much of 1000 read as centred; directions count from further out.
constexpr int32_t AnalogDeadZone = 200;
constexpr int32_t DirectionThreshold = 350;

// Maps an axis onto -1000 to 1000: 16384 gives 500, -32768 gives -1000 since division truncates,
// and 6000 gives 183, which the dead zone turns into 0.
int32_t AxisToThousand(Sint16 value) {
    int32_t scaled = int32_t(value) * 1000 / 32767;
    scaled = std::clamp(scaled, -1000, 1000);
    return std::abs(scaled) < AnalogDeadZone ? 0 : scaled;
}

// Hundredths of a degree clockwise from up; centred or any combination not listed, such as up with
// down, gives -1.
int32_t HatToPov(Uint8 hat) {
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;
    }
}

// Bits 0 to 3 hold down, left, right and up; buttons start at bit 4; x and y are in thousandths;
// pov -1 means centred.
struct PadReading {
    uint32_t bits = 0;
    int32_t x = 0, y = 0;
    int32_t pov = -1;
};

// Buttons 1 to 10 of a mapped pad, in the order a player expects from a PC pad; the triggers
// follow as buttons 11 and 12.
constexpr SDL_GameControllerButton ControllerButtons[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};

// Buttons A to the right stick take bits 4 to 13 and the triggers bits 14 and 15; a trigger counts
// as pressed past 16384, about half its travel.
Uint8 ReadController(SDL_GameController* controller, PadReading& reading) {
    reading.x = AxisToThousand(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
    reading.y = AxisToThousand(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    int32_t button = 0;
    for (SDL_GameControllerButton b : ControllerButtons) {
        if (SDL_GameControllerGetButton(controller, b)) reading.bits |= 1u << (4 + button);
        ++button;
    }
    for (SDL_GameControllerAxis trigger : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
        if (SDL_GameControllerGetAxis(controller, trigger) > 16384) reading.bits |= 1u << (4 + button);
        ++button;
    }
    // The cross is folded into a hat value so ReadPad treats mapped and raw pads alike.
    Uint8 hat = SDL_HAT_CENTERED;
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP)) hat |= SDL_HAT_UP;
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) hat |= SDL_HAT_DOWN;
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) hat |= SDL_HAT_LEFT;
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) hat |= SDL_HAT_RIGHT;
    return hat;
}

// Buttons 1 to 27 of a raw joystick take bits 4 to 30. Bit 31 stays clear whatever the device:
// config.dat parks ESCAPE's pad button there as "no button", so a 28th button must never quit.
constexpr int RawPadButtons = 27;

// A joystick with fewer than two axes leaves x and y at 0; only the first hat is read.
Uint8 ReadJoystick(SDL_Joystick* joystick, PadReading& reading) {
    if (SDL_JoystickNumAxes(joystick) >= 2) {
        reading.x = AxisToThousand(SDL_JoystickGetAxis(joystick, 0));
        reading.y = AxisToThousand(SDL_JoystickGetAxis(joystick, 1));
    }
    // Capping at 27 keeps button bits within 4 to 30.
    int buttons = std::min(SDL_JoystickNumButtons(joystick), RawPadButtons);
    for (int b = 0; b < buttons; ++b)
        if (SDL_JoystickGetButton(joystick, b)) reading.bits |= 1u << (4 + b);
    return SDL_JoystickNumHats(joystick) > 0 ? SDL_JoystickGetHat(joystick, 0) : Uint8(SDL_HAT_CENTERED);
}

// An absent pad returns false with the reading at its defaults: no bits, centred axes, pov -1.
bool ReadPad(int32_t pad, PadReading& reading) {
    reading = PadReading{};
    if (Platform.headless) {
        // Injected values are passed on as given; no direction bits are derived from them.
        if (pad != 1 || !HeadlessPad.connected) return false;
        reading.bits = HeadlessPad.bits;
        reading.x = HeadlessPad.analogX;
        reading.y = HeadlessPad.analogY;
        reading.pov = HeadlessPad.pov0;
        return true;
    }
    // Pads are numbered from 1.
    if (pad < 1 || pad > int32_t(Pads.size())) return false;
    const PadDevice& device = Pads[size_t(pad - 1)];
    Uint8 hat = device.controller ? ReadController(device.controller, reading) : ReadJoystick(device.joystick, reading);
    reading.pov = HatToPov(hat);
    // Directions come from the stick pushed well out or from the pad's cross.
    if (reading.y >= DirectionThreshold || (hat & SDL_HAT_DOWN)) reading.bits |= 1u << 0;
    if (reading.x <= -DirectionThreshold || (hat & SDL_HAT_LEFT)) reading.bits |= 1u << 1;
    if (reading.x >= DirectionThreshold || (hat & SDL_HAT_RIGHT)) reading.bits |= 1u << 2;
    if (reading.y <= -DirectionThreshold || (hat & SDL_HAT_UP)) reading.bits |= 1u << 3;
    return true;
}

}  // namespace

// Pads are not opened here; they arrive through device-added events.
void InputStart() { BuildKeyMap(); }

void InputStop() {
    for (const PadDevice& pad : Pads) ClosePad(pad);
    Pads.clear();
}

// A layout change rebuilds the key map so remapped codes follow it.
void InputHandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_JOYDEVICEADDED: OpenPad(event.jdevice.which); break;
    case SDL_JOYDEVICEREMOVED: RemovePad(event.jdevice.which); break;
    case SDL_KEYMAPCHANGED: BuildKeyMap(); break;
    default: break;
    }
}

// Codes outside 0 to 255 read as released; each call reads the whole keyboard.
int32_t InputKeyDown(int32_t scanCode) {
    if (scanCode < 0 || scanCode > 255) return 0;
    uint8_t keys[256];
    ReadKeys(keys);
    return keys[scanCode];
}

// keys256 must hold 256 bytes; null gives -1.
int32_t InputAllKeys(uint8_t* keys256) {
    if (!keys256) return -1;
    ReadKeys(keys256);
    return 0;
}

// An absent pad reads as no bits set.
int32_t PadGetState(int32_t pad) {
    PadReading reading;
    ReadPad(pad, reading);
    return int32_t(reading.bits);
}

// An absent pad still writes 0 to both axes and returns -1.
int32_t PadGetAnalog(int32_t* x, int32_t* y, int32_t pad) {
    PadReading reading;
    bool present = ReadPad(pad, reading);
    if (x) *x = reading.x;
    if (y) *y = reading.y;
    return present ? 0 : -1;
}

// Only the first pov is read; the other three always read -1.
int32_t PadGetRawState(int32_t pad, PadRawState* state) {
    PadReading reading;
    bool present = ReadPad(pad, reading);
    if (state) {
        state->pov[0] = reading.pov;
        for (int32_t i = 1; i < 4; ++i) state->pov[i] = -1;
    }
    return present ? 0 : -1;
}

// Headless mode offers at most the one injected pad.
int32_t PadCount() {
    if (Platform.headless) return HeadlessPad.connected ? 1 : 0;
    return int32_t(Pads.size());
}

// The Japanese codes 0x90 to 0x92 are absent from KeyTable, so they report no key.
bool InputScanCodeHasKey(int32_t scanCode) {
    for (const KeyMapping& mapping : KeyTable)
        if (mapping.scanCode == scanCode) return true;
    return false;
}

// The SDL scancode's DirectInput code, 0 for a key without one.
int32_t InputScanCodeFromSdl(int32_t sdlScancode) {
    // The first matching entry wins; the non-US hash key gives 0x2B.
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
    for (const KeyMapping& mapping : KeyTable)
        if (mapping.sdl == sdlScancode) return mapping.scanCode;
    return 0;
}

// With base 0, strtol takes "28", "0x1C" and "034" all as 28; a number outside 0 to 255 gives 0,
// and text such as "12abc" falls through to the name lookup.
int32_t InputScanCodeFromName(const char* name) {
    if (!name || !*name) return 0;
    char* end = nullptr;
    long number = std::strtol(name, &end, 0);
    if (*end == '\0') return number >= 0 && number <= 255 ? int32_t(number) : 0;
    struct ShortName {
        const char* name;
        const char* sdlName;
    };
    static constexpr ShortName ShortNames[] = {
        {"esc", "Escape"},       {"enter", "Return"},      {"lshift", "Left Shift"}, {"rshift", "Right Shift"},
        {"lctrl", "Left Ctrl"},  {"rctrl", "Right Ctrl"},  {"lalt", "Left Alt"},     {"ralt", "Right Alt"},
    };
    // Aliases match without regard to case and are replaced by the names SDL uses.
    for (const ShortName& alias : ShortNames)
        if (SDL_strcasecmp(name, alias.name) == 0) name = alias.sdlName;
    // An unknown name yields SDL_SCANCODE_UNKNOWN, which KeyTable does not list, so the result is
    // 0.
    return InputScanCodeFromSdl(SDL_GetScancodeFromName(name));
}
