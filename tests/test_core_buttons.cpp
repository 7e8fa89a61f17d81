// Held-frame counting, the stick and hat, the pad's ESCAPE and config.dat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/buttons.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "tests/harness/harness.h"

namespace {

constexpr int32_t DefaultKeys[InputButtonCount] = {200, 205, 208, 203, 44, 45, 45, 44, 46, 42, 1};
constexpr int32_t DefaultPadBits[InputButtonCount] = {3, 2, 0, 1, 4, 5, 5, 7, 4, 9, 31};

std::vector<uint8_t> Int32Bytes(const std::vector<int32_t>& values) {
    std::vector<uint8_t> bytes;
    for (int32_t value : values) {
        uint32_t bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(bits >> shift));
    }
    return bytes;
}

using FieldValues = std::vector<std::pair<int32_t, int32_t>>;

// The 22 fields of a config.dat, keys then pad bits: the defaults with these (field index, value)
// over them.
std::vector<int32_t> ConfigWith(const FieldValues& fields) {
    std::vector<int32_t> values(DefaultKeys, DefaultKeys + InputButtonCount);
    values.insert(values.end(), DefaultPadBits, DefaultPadBits + InputButtonCount);
    for (const auto& [field, value] : fields) values[field] = value;
    return values;
}

void ExpectKeyConfig(const std::vector<int32_t>& expected) {
    for (int32_t b = 0; b < InputButtonCount; b++) {
        EXPECT_EQ(KeyConfig.keys[b], expected[b]) << "key of button " << b;
        EXPECT_EQ(KeyConfig.padBits[b], expected[InputButtonCount + b]) << "pad bit of button " << b;
    }
}

class CoreInput : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        LoadKeyConfig();
        PadEscapeDisabled = 0;
        for (int32_t& held : HeldFrames) held = 0;
    }

    // The buttons held after one ReadInput with only this pad state.
    std::vector<int32_t> HeldWithPad(uint32_t bits, int32_t x, int32_t y, int32_t hat) {
        HeadlessSetPad(true, bits, x, y, hat);
        ReadInput();
        std::vector<int32_t> held;
        for (int32_t b = 0; b < InputButtonCount; b++) {
            if (HeldFrames[b] >= 1) held.push_back(b);
        }
        return held;
    }
};

TEST_F(CoreInput, HeldFramesCountUpAndMenusRepeatEveryTwelve) {
    HeadlessSetKey(DefaultKeys[ButtonDecide], true);
    std::vector<int32_t> repeats;
    for (int32_t frame = 1; frame <= 30; frame++) {
        ReadInput();
        ASSERT_EQ(HeldFrames[ButtonDecide], frame);
        // Z is also the LASER key: both count together.
        ASSERT_EQ(HeldFrames[ButtonLaser], frame);
        if (ButtonRepeat(ButtonDecide)) repeats.push_back(frame);
        EXPECT_EQ(ButtonPressed(ButtonDecide), frame == 1);
    }
    EXPECT_EQ(repeats, (std::vector<int32_t>{1, 13, 25}));
    EXPECT_EQ(HeldFrames[ButtonCancel], 0);
    HeadlessSetKey(DefaultKeys[ButtonDecide], false);
    ReadInput();
    EXPECT_EQ(HeldFrames[ButtonDecide], 0);
    EXPECT_FALSE(ButtonHeld(ButtonDecide));
}

TEST_F(CoreInput, StickCountsFromThreeHundred) {
    struct Case {
        int32_t x, y;
        std::vector<int32_t> held;
    };
    const Case cases[] = {
        {0, -300, {ButtonUp}},
        {0, -299, {}},
        {0, 300, {ButtonDown}},
        {0, 299, {}},
        {300, 0, {ButtonRight}},
        {-300, 0, {ButtonLeft}},
        {-1000, 1000, {ButtonDown, ButtonLeft}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeldWithPad(0, c.x, c.y, -1), c.held) << "stick " << c.x << ", " << c.y;
    }
}

TEST_F(CoreInput, HatDiagonalsCountForBothDirections) {
    struct Case {
        int32_t hat;
        std::vector<int32_t> held;
    };
    const Case cases[] = {
        {-1, {}},
        {0, {ButtonUp}},
        {4500, {ButtonUp, ButtonRight}},
        {9000, {ButtonRight}},
        {13500, {ButtonRight, ButtonDown}},
        {18000, {ButtonDown}},
        {22500, {ButtonDown, ButtonLeft}},
        {27000, {ButtonLeft}},
        {31500, {ButtonUp, ButtonLeft}},
        {2250, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeldWithPad(0, 0, 0, c.hat), c.held) << "hat " << c.hat;
    }
}

TEST_F(CoreInput, PadButtonsFollowTheirBits) {
    // Button 1 (bit 4) is DECIDE and BOMB by default, button 6 (bit 9) PAUSE.
    EXPECT_EQ(HeldWithPad(1u << 4, 0, 0, -1), (std::vector<int32_t>{ButtonDecide, ButtonBomb}));
    EXPECT_EQ(HeldWithPad(1u << 9, 0, 0, -1), (std::vector<int32_t>{ButtonPause}));
    // Bit 31 never comes from a pad, so ESCAPE has no pad button by default; bit 0 is the stick down.
    EXPECT_EQ(HeldWithPad(1u << 0, 0, 0, -1), (std::vector<int32_t>{ButtonDown}));
}

TEST_F(CoreInput, PadEscapeIsIgnoredWhileDisabledButTheKeyIsNot) {
    KeyConfig.padBits[ButtonEscape] = 10;
    PadEscapeDisabled = 1;
    EXPECT_EQ(HeldWithPad(1u << 10, 0, 0, -1), std::vector<int32_t>{});
    HeadlessSetKey(DefaultKeys[ButtonEscape], true);
    ReadInput();
    EXPECT_EQ(HeldFrames[ButtonEscape], 1);
    HeadlessSetKey(DefaultKeys[ButtonEscape], false);
    PadEscapeDisabled = 0;
    EXPECT_EQ(HeldWithPad(1u << 10, 0, 0, -1), std::vector<int32_t>{ButtonEscape});
}

TEST_F(CoreInput, MissingConfigGivesDefaultsAndCreatesNoFile) {
    LoadKeyConfig();
    for (int32_t b = 0; b < InputButtonCount; b++) {
        EXPECT_EQ(KeyConfig.keys[b], DefaultKeys[b]) << b;
        EXPECT_EQ(KeyConfig.padBits[b], DefaultPadBits[b]) << b;
    }
    EXPECT_FALSE(std::filesystem::exists("config.dat"));
}

TEST_F(CoreInput, FullConfigIsReadFieldByField) {
    // Q, W, E, ... ] on the first ten buttons, Esc on ESCAPE.
    std::vector<int32_t> values;
    for (int32_t i = 0; i < 22; i++) values.push_back(i < 10 ? 16 + i : i == 10 ? 1 : i - 11 + 12);
    HarnessWriteFile("config.dat", Int32Bytes(values));
    LoadKeyConfig();
    for (int32_t b = 0; b < InputButtonCount; b++) {
        EXPECT_EQ(KeyConfig.keys[b], b == ButtonEscape ? 1 : 16 + b);
        EXPECT_EQ(KeyConfig.padBits[b], 12 + b);
    }
}

TEST_F(CoreInput, ShortConfigKeepsDefaultsBeyondItsEnd) {
    // Five whole fields and half of the sixth.
    std::vector<uint8_t> bytes = Int32Bytes({30, 31, 32, 33, 34, 0x7F7F7F7F});
    bytes.resize(22);
    HarnessWriteFile("config.dat", bytes);
    LoadKeyConfig();
    for (int32_t b = 0; b < 5; b++) EXPECT_EQ(KeyConfig.keys[b], 30 + b);
    for (int32_t b = 5; b < InputButtonCount; b++) EXPECT_EQ(KeyConfig.keys[b], DefaultKeys[b]) << b;
    for (int32_t b = 0; b < InputButtonCount; b++) EXPECT_EQ(KeyConfig.padBits[b], DefaultPadBits[b]) << b;
    // The stick held down is Down, not ESCAPE.
    EXPECT_EQ(HeldWithPad(1u << 0, 0, 0, -1), std::vector<int32_t>{ButtonDown});
}

TEST_F(CoreInput, FieldsOutOfRangeTakeTheirDefaultsOneByOne) {
    std::vector<int32_t> values = ConfigWith({});
    values[ButtonDecide] = 256 + 44;           // would read as Z if cut to a byte
    values[ButtonCancel] = -1;
    values[ButtonShot] = 0;                    // scan code 0 is no key
    values[ButtonLaser] = 16;                  // Q: in range, kept
    values[11 + ButtonDecide] = 32;
    values[11 + ButtonCancel] = -1;
    values[11 + ButtonShot] = 0;               // a button on the stick's down
    values[11 + ButtonLaser] = 3;              // a button on the stick's up
    values[11 + ButtonBomb] = 12;              // in range, kept
    values[11 + ButtonEscape] = 0x7FFFFFFF;
    values[11 + ButtonUp] = 0;                 // the directions may use the stick's bits
    values[11 + ButtonDown] = 3;
    HarnessWriteFile("config.dat", Int32Bytes(values));
    LoadKeyConfig();
    const int32_t expectKeys[InputButtonCount] = {200, 205, 208, 203, 44, 45, 45, 16, 46, 42, 1};
    const int32_t expectPad[InputButtonCount] = {0, 2, 3, 1, 4, 5, 5, 7, 12, 9, 31};
    for (int32_t b = 0; b < InputButtonCount; b++) {
        EXPECT_EQ(KeyConfig.keys[b], expectKeys[b]) << "key of button " << b;
        EXPECT_EQ(KeyConfig.padBits[b], expectPad[b]) << "pad bit of button " << b;
    }
}

TEST_F(CoreInput, ADamagedConfigLeavesEveryButtonWorkingAndEscQuits) {
    std::vector<uint8_t> random(KeyConfigFileSize);
    uint32_t seed = 12345;
    for (uint8_t& byte : random) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 16);
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"88 random bytes", random},
        {"all 0xFF", std::vector<uint8_t>(KeyConfigFileSize, 0xFF)},
        {"all zero", std::vector<uint8_t>(KeyConfigFileSize, 0)},
        {"INT_MIN", Int32Bytes(std::vector<int32_t>(22, INT32_MIN))},
        {"INT_MAX", Int32Bytes(std::vector<int32_t>(22, INT32_MAX))},
        {"4000 bytes of 0xFF", std::vector<uint8_t>(4000, 0xFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarnessWriteFile("config.dat", c.bytes);
        LoadKeyConfig();
        // Every keyboard button answers to its default key, alone.
        for (int32_t b = 0; b < InputButtonCount; b++) {
            for (int32_t& held : HeldFrames) held = 0;
            HeadlessReleaseAllKeys();
            HeadlessSetPad(false, 0, 0, 0, -1);
            HeadlessSetKey(KeyConfig.keys[b], true);
            ReadInput();
            EXPECT_GE(HeldFrames[b], 1) << "button " << b << " on key " << KeyConfig.keys[b];
        }
        for (int32_t& held : HeldFrames) held = 0;
        HeadlessReleaseAllKeys();
        HeadlessSetKey(DefaultKeys[ButtonEscape], true);
        ReadInput();
        EXPECT_EQ(HeldFrames[ButtonEscape], 1) << "Esc quits";
        HeadlessReleaseAllKeys();
        // The stick never presses a button.
        EXPECT_EQ(HeldWithPad(0xFu, 0, 0, -1).size(), 4u);
    }
}

// The options screen never moves ESCAPE off Esc, never assigns a key that no key of the keyboard
// gives, and swaps two buttons rather than put them on one key: a config.dat holding any of that
// is damaged, and those buttons take their defaults. The directions are never written there: the
// player's own are kept. Two on one key (or pad bit) all take their defaults; a button on a
// direction's key as the file has it sends the buttons back to theirs; a direction on a default button's key goes back
// to its own default alone, and all four do only when it then meets another direction.
TEST_F(CoreInput, ValuesTheOptionsScreenNeverWritesTakeTheirDefaults) {
    struct Case {
        const char* what;
        FieldValues fields;  // (field index, value) over the defaults
        FieldValues expect;  // (field index, value) that differ from them
    };
    constexpr int32_t Pad = InputButtonCount;
    const Case cases[] = {
        {"ESCAPE on 2 (the 1 key)", {{ButtonEscape, 2}}, {}},
        {"ESCAPE on Z", {{ButtonEscape, 44}}, {}},
        {"ESCAPE on the up arrow", {{ButtonEscape, 200}}, {}},
        {"DECIDE on 0x6C, no key's code", {{ButtonDecide, 0x6C}}, {}},
        {"DECIDE on 0xAC, no key's code", {{ButtonDecide, 0xAC}}, {}},
        {"DECIDE on Esc", {{ButtonDecide, 1}}, {}},
        {"a direction on no key's code", {{ButtonLeft, 0x54}}, {}},
        {"DECIDE on C, alone", {{ButtonDecide, 46}}, {{ButtonDecide, 46}}},
        {"DECIDE and CANCEL both on X", {{ButtonDecide, 45}}, {}},
        {"DECIDE and CANCEL both on Q", {{ButtonDecide, 16}, {ButtonCancel, 16}}, {}},
        {"SHOT on LASER's Z", {{ButtonShot, 44}}, {}},
        {"SHOT and BOMB on Q", {{ButtonShot, 16}, {ButtonBomb, 16}, {ButtonLaser, 17}}, {{ButtonLaser, 17}}},
        // SHOT and LASER part to their defaults X and Z, where PAUSE and BOMB now are: the whole
        // group goes back.
        {"a tangle of the game buttons", {{ButtonShot, 16}, {ButtonLaser, 16}, {ButtonBomb, 45}, {ButtonPause, 44}}, {}},
        {"SHOT on DECIDE's key, as the defaults have it", {{ButtonShot, 44}, {ButtonLaser, 45}},
         {{ButtonShot, 44}, {ButtonLaser, 45}}},
        {"pad SHOT on LASER's button", {{Pad + ButtonShot, 7}}, {}},
        {"pad ESCAPE on DECIDE's button", {{Pad + ButtonEscape, 4}}, {}},
        {"pad ESCAPE on a button of its own", {{Pad + ButtonEscape, 12}}, {{Pad + ButtonEscape, 12}}},
        {"W, A, S, D", {{ButtonUp, 17}, {ButtonRight, 32}, {ButtonDown, 31}, {ButtonLeft, 30}},
         {{ButtonUp, 17}, {ButtonRight, 32}, {ButtonDown, 31}, {ButtonLeft, 30}}},
        {"Up on Down's arrow", {{ButtonUp, 208}}, {}},
        {"W, A, S, D with Up on SHOT's X", {{ButtonUp, 45}, {ButtonRight, 32}, {ButtonDown, 31}, {ButtonLeft, 30}},
         {{ButtonRight, 32}, {ButtonDown, 31}, {ButtonLeft, 30}}},
        {"W, A, S, D with Left on BOMB's C", {{ButtonUp, 17}, {ButtonRight, 32}, {ButtonDown, 31}, {ButtonLeft, 46}},
         {{ButtonUp, 17}, {ButtonRight, 32}, {ButtonDown, 31}}},
        {"Up on DECIDE's Z and Down on C, beside Right on D", {{ButtonUp, 44}, {ButtonRight, 32}, {ButtonDown, 46}},
         {{ButtonRight, 32}}},
        // Up goes back to the up arrow, where Down already is: all four go back.
        {"Up on DECIDE's Z, Down on the up arrow, Left on A", {{ButtonUp, 44}, {ButtonDown, 200}, {ButtonLeft, 30}}, {}},
        // SHOT on A sends the buttons back; Up then meets LASER's Z and goes back alone.
        {"Up on Z, Left on A, SHOT on A", {{ButtonUp, 44}, {ButtonLeft, 30}, {ButtonShot, 30}}, {{ButtonLeft, 30}}},
        // The direction was set on a default button's key by hand: it alone goes back, and the
        // player's own BOMB key stays.
        {"Up on DECIDE's Z beside BOMB on Q", {{ButtonUp, 44}, {ButtonBomb, 16}}, {{ButtonBomb, 16}}},
        {"pad Up on DECIDE's button beside pad BOMB on button 9", {{Pad + ButtonUp, 4}, {Pad + ButtonBomb, 12}}, {{Pad + ButtonBomb, 12}}},
        {"Up on CANCEL's Q, a menu key alone", {{ButtonCancel, 16}, {ButtonUp, 16}}, {{ButtonUp, 16}}},
        // What a key mode that took the A leaving it would have written: A on SHOT.
        {"W, A, S, D with SHOT on A", {{ButtonUp, 17}, {ButtonRight, 32}, {ButtonDown, 31}, {ButtonLeft, 30}, {ButtonShot, 30}},
         {{ButtonUp, 17}, {ButtonRight, 32}, {ButtonDown, 31}, {ButtonLeft, 30}}},
        // Every button goes back, Q on DECIDE with them; the directions stay.
        {"W, A, S, D with BOMB on D",
         {{ButtonUp, 17}, {ButtonRight, 32}, {ButtonDown, 31}, {ButtonLeft, 30}, {ButtonBomb, 32}, {ButtonDecide, 16}},
         {{ButtonUp, 17}, {ButtonRight, 32}, {ButtonDown, 31}, {ButtonLeft, 30}}},
        // The directions go back to the arrows first; SHOT's A then meets none of them.
        {"Up and Down both on W, SHOT on A", {{ButtonUp, 17}, {ButtonDown, 17}, {ButtonLeft, 30}, {ButtonShot, 30}},
         {{ButtonShot, 30}}},
        {"Right on no key's code beside W, S, A", {{ButtonUp, 17}, {ButtonRight, 0x54}, {ButtonDown, 31}, {ButtonLeft, 30}},
         {{ButtonUp, 17}, {ButtonDown, 31}, {ButtonLeft, 30}}},
        // An arrow only a hand-edit gives a button: the buttons move off the directions.
        {"SHOT on the up arrow", {{ButtonShot, 200}, {ButtonBomb, 16}}, {}},
        {"SHOT on the up arrow beside W, A, S, D",
         {{ButtonShot, 200}, {ButtonUp, 17}, {ButtonRight, 32}, {ButtonDown, 31}, {ButtonLeft, 30}},
         {{ButtonShot, 200}, {ButtonUp, 17}, {ButtonRight, 32}, {ButtonDown, 31}, {ButtonLeft, 30}}},
        {"pad Up on the stick's right", {{Pad + ButtonUp, 2}}, {}},
        {"pad Down on DECIDE's button", {{Pad + ButtonDown, 4}}, {}},
        {"pad Down on DECIDE's button beside Up and Right on buttons of their own",
         {{Pad + ButtonUp, 20}, {Pad + ButtonRight, 21}, {Pad + ButtonDown, 4}}, {{Pad + ButtonUp, 20}, {Pad + ButtonRight, 21}}},
        {"pad Down on DECIDE's button, Left on the stick's down", {{Pad + ButtonDown, 4}, {Pad + ButtonLeft, 0}, {Pad + ButtonUp, 20}}, {}},
        {"pad Left on ESCAPE's button", {{Pad + ButtonEscape, 12}, {Pad + ButtonLeft, 12}}, {{Pad + ButtonLeft, 12}}},
        {"pad Up on SHOT's button 17", {{Pad + ButtonUp, 20}, {Pad + ButtonShot, 20}, {Pad + ButtonPause, 21}},
         {{Pad + ButtonUp, 20}}},
        {"pad directions on buttons of their own", {{Pad + ButtonUp, 20}, {Pad + ButtonRight, 21}, {Pad + ButtonDown, 22}},
         {{Pad + ButtonUp, 20}, {Pad + ButtonRight, 21}, {Pad + ButtonDown, 22}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarnessWriteFile("config.dat", Int32Bytes(ConfigWith(c.fields)));
        LoadKeyConfig();
        ExpectKeyConfig(ConfigWith(c.expect));
    }
}

// The pairs of entries that must never share a key (or pad bit): two directions, a direction and
// a button, two of SHOT, LASER, BOMB and PAUSE, DECIDE and CANCEL, ESCAPE and any other button.
// Pad bit 31 is never set, so the entries holding it share no press. Empty when none do.
std::string SharedEntries(const int32_t* fields, bool pad) {
    const auto mustDiffer = [](int32_t a, int32_t b) {
        const bool game = a >= ButtonShot && a <= ButtonPause && b >= ButtonShot && b <= ButtonPause;
        const bool menu = a >= ButtonDecide && a <= ButtonCancel && b >= ButtonDecide && b <= ButtonCancel;
        return a <= ButtonLeft || game || menu || b == ButtonEscape;
    };
    std::string shared;
    for (int32_t a = 0; a < InputButtonCount; a++) {
        for (int32_t b = a + 1; b < InputButtonCount; b++) {
            if (fields[a] != fields[b] || (pad && fields[a] == 31) || !mustDiffer(a, b)) continue;
            shared += std::string(pad ? "pad " : "key ") + std::to_string(a) + " and " + std::to_string(b) + " on " +
                      std::to_string(fields[a]) + "; ";
        }
    }
    return shared;
}

// Loads config.dat and answers what the load said on stderr.
std::string LoadKeyConfigSaying() {
    ::testing::internal::CaptureStderr();
    LoadKeyConfig();
    return ::testing::internal::GetCapturedStderr();
}

constexpr int32_t KeyQ = 16, KeyW = 17, KeyA = 30, KeyS = 31, KeyD = 32, KeyZ = 44, KeyC = 46, KeyShift = 42;
constexpr int32_t ArrowUp = 200, ArrowRight = 205, ArrowDown = 208, ArrowLeft = 203;

// Hand-set directions that clash go back, and so does whatever a direction put back lands on,
// until no two entries that must differ share a key; the player's other keys stay. The load names
// on one line of stderr every field it did not take as the file has it.
TEST_F(CoreInput, ClashesInHandSetKeysAreRepairedToTheEndAndNamedInOneLine) {
    struct Case {
        const char* what;
        FieldValues fields;  // (field index, value) over the defaults
        FieldValues expect;  // (field index, value) that differ from them
        const char* said;  // what follows "clashing or unusable entries put back: ", or nothing
    };
    constexpr int32_t Pad = InputButtonCount;
    const FieldValues wsd = {{ButtonUp, KeyW}, {ButtonRight, KeyD}, {ButtonDown, KeyS}};
    const auto with = [](FieldValues fields, const FieldValues& more) {
        fields.insert(fields.end(), more.begin(), more.end());
        return fields;
    };
    const Case cases[] = {
        {"W, A, S, D with SHOT on Q", with(wsd, {{ButtonLeft, KeyA}, {ButtonShot, KeyQ}}),
         with(wsd, {{ButtonLeft, KeyA}, {ButtonShot, KeyQ}}), nullptr},
        // Left goes back to its arrow, where BOMB was set by hand: BOMB alone goes back to C, and
        // the player's SHOT on Q stays.
        {"the report: Left onto Z beside SHOT on Q and BOMB on the left arrow",
         with(wsd, {{ButtonLeft, KeyZ}, {ButtonShot, KeyQ}, {ButtonBomb, ArrowLeft}}), with(wsd, {{ButtonShot, KeyQ}}),
         "the key of Left to its arrow; the key of BOMB to its default"},
        {"Up and Down both on W", with(wsd, {{ButtonDown, KeyW}, {ButtonLeft, KeyA}}), {},
         "the keys of Up, Right, Down, Left to their arrows"},
        // All four go back; Left lands on BOMB's left arrow and BOMB goes back to C.
        {"Up and Down both on W, BOMB on the left arrow",
         with(wsd, {{ButtonDown, KeyW}, {ButtonLeft, KeyA}, {ButtonShot, KeyQ}, {ButtonBomb, ArrowLeft}}),
         {{ButtonShot, KeyQ}}, "the keys of Up, Right, Down, Left to their arrows; the key of BOMB to its default"},
        // Left goes back onto BOMB's arrow, BOMB back onto Down's C, Down back onto PAUSE's down
        // arrow, PAUSE back onto Up's left Shift, Up back to its arrow: every step is undone in turn.
        {"a chain of clashes",
         {{ButtonUp, KeyShift}, {ButtonRight, KeyD}, {ButtonDown, KeyC}, {ButtonLeft, KeyZ}, {ButtonShot, KeyQ},
          {ButtonBomb, ArrowLeft}, {ButtonPause, ArrowDown}},
         {{ButtonRight, KeyD}, {ButtonShot, KeyQ}},
         "the keys of Up, Down, Left to their arrows; the keys of BOMB, PAUSE to their defaults"},
        // A button the file itself puts on a direction's key: every button goes back.
        {"W, A, S, D with BOMB on D and DECIDE on Q",
         with(wsd, {{ButtonLeft, KeyA}, {ButtonBomb, KeyD}, {ButtonDecide, KeyQ}}), with(wsd, {{ButtonLeft, KeyA}}),
         "the keys of DECIDE, BOMB to their defaults"},
        {"ESCAPE on the 1 key", {{ButtonEscape, 2}}, {}, "the key of ESCAPE to its default"},
        {"pad Up and Down on button 17", {{Pad + ButtonUp, 20}, {Pad + ButtonDown, 20}, {Pad + ButtonLeft, 21}}, {},
         "the pad buttons of Up, Down, Left to their stick directions"},
        {"pad Up on SHOT's button 17 beside PAUSE on 18",
         {{Pad + ButtonUp, 20}, {Pad + ButtonShot, 20}, {Pad + ButtonPause, 21}}, {{Pad + ButtonUp, 20}},
         "the pad buttons of SHOT, PAUSE to their defaults"},
        {"Up on Z and pad ESCAPE on DECIDE's button", {{ButtonUp, KeyZ}, {Pad + ButtonEscape, 4}}, {},
         "the key of Up to its arrow; the pad button of ESCAPE to its default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarnessWriteFile("config.dat", Int32Bytes(ConfigWith(c.fields)));
        const std::string said = LoadKeyConfigSaying();
        ExpectKeyConfig(ConfigWith(c.expect));
        EXPECT_EQ(SharedEntries(KeyConfig.keys, false) + SharedEntries(KeyConfig.padBits, true), "");
        EXPECT_EQ(said, c.said ? std::string("trenova: config.dat: clashing or unusable entries put back: ") + c.said + "\n"
                               : std::string());
    }
    // A file that ends before the buttons keeps its directions and names nothing.
    HarnessWriteFile("config.dat", Int32Bytes({KeyW, KeyD, KeyS, KeyA}));
    EXPECT_EQ(LoadKeyConfigSaying(), "");
    EXPECT_EQ(KeyConfig.keys[ButtonLeft], KeyA);
}

// Whatever config.dat holds, the load ends with no two entries that must differ on one key, every
// field either as the file has it or at its default, and one line on stderr exactly when a field
// was put back; what it leaves is itself a config.dat that loads unchanged and silently.
TEST_F(CoreInput, AnyConfigEndsWithNothingSharedAndLoadsBackUnchanged) {
    // Values that meet one another often: the arrows, the defaults, W, A, S, D, Q, Esc, no key's
    // code; the stick's bits, the default buttons, two more and "no button".
    const int32_t keys[] = {ArrowUp, ArrowRight, ArrowDown, ArrowLeft, KeyZ, 45, KeyC, KeyShift, 1,
                            KeyW,    KeyA,       KeyS,      KeyD,      KeyQ, 0x54, 0};
    const int32_t padBits[] = {0, 1, 2, 3, 4, 5, 7, 9, 20, 21, 31, -1};
    std::mt19937 random(20240611);
    for (int32_t round = 0; round < 1000; round++) {
        std::vector<int32_t> values;
        // Most fields keep their default, so that the clashes are few and varied.
        for (int32_t b = 0; b < InputButtonCount; b++) {
            values.push_back(random() % 3 == 0 ? keys[random() % std::size(keys)] : DefaultKeys[b]);
        }
        for (int32_t b = 0; b < InputButtonCount; b++) {
            values.push_back(random() % 3 == 0 ? padBits[random() % std::size(padBits)] : DefaultPadBits[b]);
        }
        std::string file;
        for (int32_t value : values) file += std::to_string(value) + " ";
        SCOPED_TRACE("config.dat " + file);
        HarnessWriteFile("config.dat", Int32Bytes(values));
        const std::string said = LoadKeyConfigSaying();
        ASSERT_EQ(SharedEntries(KeyConfig.keys, false) + SharedEntries(KeyConfig.padBits, true), "");
        bool putBack = false;
        for (int32_t b = 0; b < InputButtonCount; b++) {
            for (const auto& [held, read, fallback] : {std::tuple{KeyConfig.keys[b], values[b], DefaultKeys[b]},
                                                       std::tuple{KeyConfig.padBits[b], values[InputButtonCount + b], DefaultPadBits[b]}}) {
                ASSERT_TRUE(held == read || held == fallback) << "button " << b << " on " << held;
                putBack = putBack || held != read;
            }
        }
        ASSERT_EQ(std::count(said.begin(), said.end(), '\n'), putBack ? 1 : 0) << said;
        std::vector<int32_t> repaired(KeyConfig.keys, KeyConfig.keys + InputButtonCount);
        repaired.insert(repaired.end(), KeyConfig.padBits, KeyConfig.padBits + InputButtonCount);
        HarnessWriteFile("config.dat", Int32Bytes(repaired));
        ASSERT_EQ(LoadKeyConfigSaying(), "");
        ExpectKeyConfig(repaired);
        ASSERT_FALSE(HasFailure()) << "the first config.dat that failed is above";
    }
}

// One flipped bit of the ESCAPE or DECIDE field, or of a direction's key or pad bit, wherever it
// falls: Esc still quits, DECIDE is still a key of the keyboard that chooses without quitting or
// cancelling, and each direction's key and pad bit move that direction and nothing else.
TEST_F(CoreInput, EverySingleBitFlipOfEscapeDecideOrADirectionLeavesEveryOneWorking) {
    constexpr int32_t Pad = InputButtonCount;
    const int32_t fields[] = {ButtonEscape,   ButtonDecide,    ButtonUp,       ButtonRight,   ButtonDown,
                              ButtonLeft,     Pad + ButtonUp,  Pad + ButtonRight, Pad + ButtonDown, Pad + ButtonLeft};
    // The buttons held after one ReadInput with only this key, or only this pad bit, down.
    auto heldBy = [&](int32_t key, int32_t padBit) {
        for (int32_t& held : HeldFrames) held = 0;
        HeadlessReleaseAllKeys();
        HeadlessSetPad(padBit >= 0, padBit >= 0 ? 1u << padBit : 0u, 0, 0, -1);
        if (key >= 0) HeadlessSetKey(key, true);
        ReadInput();
        HeadlessReleaseAllKeys();
        HeadlessSetPad(false, 0, 0, 0, -1);
        std::vector<int32_t> held;
        for (int32_t b = 0; b < InputButtonCount; b++) {
            if (HeldFrames[b] >= 1) held.push_back(b);
        }
        return held;
    };
    for (int32_t field : fields) {
        for (int32_t bit = 0; bit < 32; bit++) {
            SCOPED_TRACE("field " + std::to_string(field) + ", bit " + std::to_string(bit));
            std::vector<int32_t> values = ConfigWith({});
            values[field] = static_cast<int32_t>(static_cast<uint32_t>(values[field]) ^ (1u << bit));
            HarnessWriteFile("config.dat", Int32Bytes(values));
            LoadKeyConfig();

            EXPECT_EQ(heldBy(DefaultKeys[ButtonEscape], -1), std::vector<int32_t>{ButtonEscape}) << "Esc quits";

            const int32_t decide = KeyConfig.keys[ButtonDecide];
            EXPECT_TRUE(InputScanCodeHasKey(decide)) << "DECIDE on " << decide;
            const std::vector<int32_t> byDecide = heldBy(decide, -1);
            EXPECT_NE(std::find(byDecide.begin(), byDecide.end(), ButtonDecide), byDecide.end()) << "DECIDE on " << decide;
            for (int32_t other : {ButtonEscape, ButtonCancel}) {
                EXPECT_EQ(std::find(byDecide.begin(), byDecide.end(), other), byDecide.end())
                    << "DECIDE on " << decide << " also holds " << other;
            }

            for (int32_t direction = ButtonUp; direction <= ButtonLeft; direction++) {
                const int32_t key = KeyConfig.keys[direction];
                EXPECT_TRUE(InputScanCodeHasKey(key)) << "direction " << direction << " on " << key;
                EXPECT_EQ(heldBy(key, -1), std::vector<int32_t>{direction}) << "direction " << direction << " on " << key;
                const int32_t padBit = KeyConfig.padBits[direction];
                EXPECT_EQ(heldBy(-1, padBit), std::vector<int32_t>{direction})
                    << "direction " << direction << " on pad bit " << padBit;
            }
        }
    }
}

TEST_F(CoreInput, SavedConfigReadsBackAndLeavesNoTemporaryFile) {
    // Keys from F6 (0x40) on, Esc on ESCAPE.
    const auto key = [](int32_t b) { return b == ButtonEscape ? 1 : 0x40 + b; };
    for (int32_t b = 0; b < InputButtonCount; b++) {
        KeyConfig.keys[b] = key(b);
        KeyConfig.padBits[b] = 20 + b;
    }
    ASSERT_TRUE(SaveKeyConfig());
    std::vector<int32_t> values;
    for (int32_t b = 0; b < InputButtonCount; b++) values.push_back(key(b));
    for (int32_t b = 0; b < InputButtonCount; b++) values.push_back(20 + b);
    EXPECT_EQ(HarnessReadFile("config.dat"), Int32Bytes(values));
    EXPECT_FALSE(std::filesystem::exists("config.dat.tmp"));
    KeyConfig = KeyConfigRecord{};
    LoadKeyConfig();
    EXPECT_EQ(KeyConfig.keys[3], 0x43);
    EXPECT_EQ(KeyConfig.padBits[10], 30);
}

TEST_F(CoreInput, FailedConfigWriteKeepsTheOldFile) {
    std::vector<uint8_t> old = Int32Bytes({1, 2, 3});
    HarnessWriteFile("config.dat", old);
    // A folder in the temporary file's place makes the write fail.
    std::filesystem::create_directory("config.dat.tmp");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveKeyConfig());
    // The player learns why the keys were not kept: the file and the reason, once.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "trenova: config.dat: not written (config.dat.tmp: Is a directory)\n");
    EXPECT_EQ(HarnessReadFile("config.dat"), old);
}

}  // namespace
