// The options screen: its menu, the key and pad configuration, the screen and text modes and
// the erase, with what each writes to config.dat and save.dat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/data_file.h"
#include "core/buttons.h"
#include "core/save_record.h"
#include "app/scene_loop.h"
#include "core/shared_state.h"
#include "core/wipes.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "screens/main_menu.h"
#include "screens/options_screen.h"
#include "tests/harness/harness.h"
#include "tests/scene_loop_fixture.h"
#include "tests/screen_checks.h"

namespace {

constexpr int32_t KeyQ = 16;
constexpr int32_t KeyW = 17;
constexpr int32_t KeyTab = 15;
constexpr int32_t KeyZ = 44;
constexpr int32_t KeyX = 45;
constexpr int32_t KeyC = 46;
// W, A, S, D steering, as a player sets them by hand in config.dat.
constexpr int32_t KeyA = 30;
constexpr int32_t KeyS = 31;
constexpr int32_t KeyD = 32;

std::vector<uint8_t> Int32Bytes(const std::vector<int32_t>& values) {
    std::vector<uint8_t> bytes(values.size() * 4);
    for (size_t i = 0; i < values.size(); i++) PutInt32(bytes.data() + 4 * i, values[i]);
    return bytes;
}

int32_t FileInt32(const std::vector<uint8_t>& bytes, int32_t offset) {
    if (static_cast<int32_t>(bytes.size()) < offset + 4) return -999;
    return GetInt32(bytes.data() + offset);
}

// Every whole field of a file, in order.
std::vector<int32_t> FileInt32s(const std::vector<uint8_t>& bytes) {
    std::vector<int32_t> values;
    for (size_t offset = 0; offset + 4 <= bytes.size(); offset += 4) values.push_back(GetInt32(bytes.data() + offset));
    return values;
}

// Pixels of white text that are neither dark nor fully lit: only anti-aliased text has them.
int32_t GreyTextPixels() {
    ScreenClear();
    const std::string text = Cp932FromUtf8("弾幕トレノヴァ");
    TextDraw(0, 0, text.c_str(), 0xffffff, 0);
    int32_t grey = 0;
    for (int32_t y = 0; y < 32; y++) {
        for (int32_t x = 0; x < 200; x++) {
            const uint32_t red = (HeadlessReadPixel(x, y) >> 16) & 0xff;
            if (red > 0 && red < 255) grey++;
        }
    }
    return grey;
}

class Options : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        HarnessSetGameFont();
        LoadKeyConfig();
        PadEscapeDisabled = 0;
        OptionsScreenSetup();
    }
    void TearDown() override {
        OptionsScreenTeardown();
        HarnessReleaseAllKeys();
        ScreenTest::TearDown();
    }

    // One frame with the listed buttons freshly pressed and every other one released.
    int32_t Frame(std::initializer_list<int32_t> pressed = {}) {
        std::fill(std::begin(HeldFrames), std::end(HeldFrames), 0);
        for (int32_t b : pressed) HeldFrames[b] = 1;
        return OptionsScreenFrame();
    }
    void PassWipeIn() {
        for (int32_t f = 0; f < WipeFrames; f++) ASSERT_EQ(Frame(), 0);
        ASSERT_EQ(OptionsState.mode, OptionsMenu);
    }
    void ConnectPad(uint32_t bits = 0) { HeadlessSetPad(true, bits, 0, 0, -1); }
    void MoveCursorTo(int32_t item) {
        OptionsState.cursor = item;
        Frame();
    }
    // The screen set up afresh with a pad, in its pad configuration.
    void OpenPadMode() {
        ConnectPad();
        OptionsScreenSetup();
        PassWipeIn();
        MoveCursorTo(ItemPadConfig);
        Frame({ButtonRight});
        ASSERT_EQ(OptionsState.mode, OptionsPadConfig);
    }
    // The screen with a pad, past its wipe-in, drawing into the back buffer for reading back; and
    // its state in the menu or in the pad configuration on its ESCAPE row, whose row mark stands
    // among the dots.
    void OpenForArt() {
        ConnectPad();
        PassWipeIn();
        ScreenSetDrawTarget(-2);
    }
    static OptionsStateRecord ArtState(int32_t mode) {
        OptionsStateRecord kept = OptionsState;
        kept.mode = mode;
        kept.padRow = PadRowCount - 1;
        return kept;
    }
};

TEST_F(Options, SetupFillsTheWorkingCopiesFromTheKeyConfiguration) {
    const int32_t keys[KeyRowCount] = {45, 44, 46, 42, 44, 45};
    const int32_t buttons[PadRowCount] = {2, 4, 1, 6, 1, 2, 28};
    for (int32_t row = 0; row < PadRowCount; row++) {
        if (row < KeyRowCount) {
            EXPECT_EQ(OptionsState.workKeys[row], keys[row]) << row;
        }
        EXPECT_EQ(OptionsState.workButtons[row], buttons[row]) << row;
    }
    EXPECT_EQ(OptionsState.mode, OptionsWipeIn);
}

TEST_F(Options, TheCursorSkipsThePadRowBothWaysWhileNoPadIsConnected) {
    struct Case {
        bool pad;
        int32_t from;
        int32_t button;
        int32_t to;
    };
    const Case cases[] = {
        {false, 2, ButtonUp, 0}, {false, 0, ButtonDown, 2}, {false, 0, ButtonUp, 6}, {false, 6, ButtonDown, 0},
        {true, 2, ButtonUp, 1},  {true, 0, ButtonDown, 1},
    };
    for (const Case& c : cases) {
        HeadlessSetPad(c.pad, 0, 0, 0, -1);
        OptionsScreenSetup();
        PassWipeIn();
        OptionsState.cursor = c.from;
        Frame({c.button});
        EXPECT_EQ(OptionsState.cursor, c.to) << c.pad << " " << c.from;
    }
    // A held direction moves again on its 12-frame beat only.
    OptionsState.cursor = ItemKeyConfig;
    for (int32_t held = 2; held <= 13; held++) {
        std::fill(std::begin(HeldFrames), std::end(HeldFrames), 0);
        HeldFrames[ButtonDown] = held;
        OptionsScreenFrame();
    }
    EXPECT_EQ(OptionsState.cursor, ItemPadConfig);
}

TEST_F(Options, OfTheMenuActionsInOneFrameTheLaterWins) {
    PassWipeIn();
    // Right beats CANCEL, which beats DECIDE: on the key row, Right enters the key mode.
    Frame({ButtonDecide, ButtonCancel, ButtonRight});
    EXPECT_EQ(OptionsState.mode, OptionsKeyConfig);

    OptionsScreenSetup();
    PassWipeIn();
    MoveCursorTo(ItemTextMode);
    const uint8_t plain = SaveData.plainText;
    HeadlessClearRecords();
    Frame({ButtonDecide, ButtonCancel});
    EXPECT_EQ(OptionsState.mode, OptionsWipeOut);
    EXPECT_EQ(SaveData.plainText, plain);
    EXPECT_EQ(SoundsPlayed("sound/pi32.wav"), 1);
}

// DEFAULT puts the buttons back and leaves the directions and ESCAPE's key as they were, unless a
// default button then lands on a hand-set direction's key (or pad bit): that direction alone takes
// its default too, as it does when config.dat is read.
TEST_F(Options, DefaultsRestoreTheButtonsAndLeaveTheDirectionsAndTheEscapeKey) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> keys, padBits;  // (InputButton, value) set beforehand
        // The 11 keys, then the 11 pad bits, by InputButton.
        int32_t expected[22];
    };
    const Case cases[] = {
        {"hand-set buttons, Up on W, pad Up on button 18",
         {{ButtonShot, KeyQ}, {ButtonDecide, KeyTab}, {ButtonUp, KeyW}, {ButtonEscape, 16}},
         {{ButtonEscape, 12}, {ButtonPause, 20}, {ButtonUp, 21}},
         {KeyW, 205, 208, 203, 44, 45, 45, 44, 46, 42, 16, 21, 2, 0, 1, 4, 5, 5, 7, 4, 9, 31}},
        // Up on Z, which LASER and DECIDE had left; pad Down on LASER's default button 4. Left on
        // W and pad Up on button 18 meet no button and stay.
        {"default buttons landing on the directions",
         {{ButtonUp, KeyZ}, {ButtonLeft, KeyW}, {ButtonLaser, KeyQ}, {ButtonDecide, KeyTab}},
         {{ButtonDown, 7}, {ButtonLaser, 12}, {ButtonUp, 21}},
         {200, 205, 208, KeyW, 44, 45, 45, 44, 46, 42, 1, 21, 2, 0, 1, 4, 5, 5, 7, 4, 9, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("config.dat");
        LoadKeyConfig();
        for (const auto& [button, value] : c.keys) KeyConfig.keys[button] = value;
        for (const auto& [button, value] : c.padBits) KeyConfig.padBits[button] = value;
        OptionsScreenSetup();
        PassWipeIn();
        MoveCursorTo(ItemDefaults);
        Frame({ButtonDecide});
        const std::vector<uint8_t> file = HarnessReadFile("config.dat");
        ASSERT_EQ(file.size(), 88u);
        for (int32_t i = 0; i < 22; i++) EXPECT_EQ(FileInt32(file, 4 * i), c.expected[i]) << "field " << i;
        for (int32_t b = 0; b < InputButtonCount; b++) {
            EXPECT_EQ(KeyConfig.keys[b], c.expected[b]) << "key of button " << b;
            EXPECT_EQ(KeyConfig.padBits[b], c.expected[InputButtonCount + b]) << "pad bit of button " << b;
        }
        EXPECT_EQ(OptionsState.workKeys[0], 45);
        EXPECT_EQ(OptionsState.workKeys[4], 44);
        EXPECT_EQ(OptionsState.workButtons[3], 6);
        EXPECT_EQ(OptionsState.workButtons[6], 28);
    }
}

TEST_F(Options, ScreenModeAndTextModeFlipTheirByteAndWriteSaveDat) {
    PassWipeIn();
    EXPECT_GT(GreyTextPixels(), 0);
    struct Case {
        int32_t item;
        int32_t offset;
    };
    for (const Case& c : {Case{ItemScreenMode, 196}, Case{ItemTextMode, 270}}) {
        MoveCursorTo(c.item);
        Frame({ButtonDecide});
        EXPECT_EQ(HarnessReadFile("save.dat").at(c.offset), 1) << c.item;
        Frame();
        Frame({ButtonDecide});
        EXPECT_EQ(HarnessReadFile("save.dat").at(c.offset), 0) << c.item;
        Frame();
        Frame({ButtonDecide});
    }
    // The text turns plain at once; the screen mode waits for the next start.
    EXPECT_EQ(SaveData.plainText, 1);
    EXPECT_EQ(GreyTextPixels(), 0);
    EXPECT_EQ(SaveData.fullScreen, 1);
    EXPECT_TRUE(HeadlessWindowedChosen());
}

TEST_F(Options, TheKeyModeAssignsTheLowestKeyDownAndSwapsWithinItsGroup) {
    PassWipeIn();
    Frame({ButtonRight});
    ASSERT_EQ(OptionsState.mode, OptionsKeyConfig);
    // SHOT takes Q.
    HarnessHoldKey(KeyQ);
    HeadlessClearRecords();
    Frame();
    EXPECT_EQ(OptionsState.workKeys[0], KeyQ);
    EXPECT_EQ(SoundsPlayed("sound/kachi42.wav"), 1);
    // Held on, nothing more happens.
    HeadlessClearRecords();
    Frame();
    EXPECT_EQ(SoundsPlayed("sound/kachi42.wav"), 0);
    HarnessReleaseKey(KeyQ);
    // SHOT takes LASER's Z: LASER gets Q.
    HarnessHoldKey(KeyZ);
    Frame();
    HarnessReleaseKey(KeyZ);
    EXPECT_EQ(OptionsState.workKeys[0], KeyZ);
    EXPECT_EQ(OptionsState.workKeys[1], KeyQ);
    // DECIDE takes SHOT's Z: a game key may equal a menu key; CANCEL keeps X.
    OptionsState.keyRow = 4;
    OptionsState.workKeys[4] = KeyW;
    HarnessHoldKey(KeyZ);
    Frame();
    HarnessReleaseKey(KeyZ);
    EXPECT_EQ(OptionsState.workKeys[4], KeyZ);
    EXPECT_EQ(OptionsState.workKeys[0], KeyZ);
    EXPECT_EQ(OptionsState.workKeys[5], KeyX);
    // CANCEL takes DECIDE's Z: DECIDE gets X.
    OptionsState.keyRow = 5;
    HarnessHoldKey(KeyZ);
    Frame();
    HarnessReleaseKey(KeyZ);
    EXPECT_EQ(OptionsState.workKeys[5], KeyZ);
    EXPECT_EQ(OptionsState.workKeys[4], KeyX);
}

TEST_F(Options, AKeyWithoutAGlyphBlocksTheAssignmentEvenWithAnotherKeyHeld) {
    PassWipeIn();
    Frame({ButtonRight});
    HarnessHoldKey(KeyTab);
    HarnessHoldKey(KeyQ);
    Frame();
    EXPECT_EQ(OptionsState.workKeys[0], KeyX);
    HarnessReleaseKey(KeyTab);
    Frame();
    EXPECT_EQ(OptionsState.workKeys[0], KeyQ);
}

// With W, A, S, D set by hand as the directions, the key mode takes none of them, alone or beside
// another key: it takes the lowest key down that steers nothing.
TEST_F(Options, TheKeyModeNeverGivesADirectionsKeyToAButton) {
    const int32_t directions[4] = {KeyW, KeyD, KeyS, KeyA};
    std::copy(std::begin(directions), std::end(directions), KeyConfig.keys + ButtonUp);
    PassWipeIn();
    Frame({ButtonRight});
    ASSERT_EQ(OptionsState.mode, OptionsKeyConfig);
    const OptionsStateRecord entered = OptionsState;
    struct Case {
        const char* what;
        std::vector<int32_t> held;
        int32_t workKeys[KeyRowCount];  // SHOT, LASER, BOMB, PAUSE, DECIDE, CANCEL
    };
    const Case cases[] = {
        {"W", {KeyW}, {KeyX, KeyZ, KeyC, 42, KeyZ, KeyX}},
        {"A", {KeyA}, {KeyX, KeyZ, KeyC, 42, KeyZ, KeyX}},
        {"S", {KeyS}, {KeyX, KeyZ, KeyC, 42, KeyZ, KeyX}},
        {"D", {KeyD}, {KeyX, KeyZ, KeyC, 42, KeyZ, KeyX}},
        {"D with LASER's Z", {KeyD, KeyZ}, {KeyZ, KeyX, KeyC, 42, KeyZ, KeyX}},
        {"A and S with BOMB's C", {KeyA, KeyS, KeyC}, {KeyC, KeyZ, KeyX, 42, KeyZ, KeyX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsState = entered;
        for (int32_t key : c.held) HarnessHoldKey(key);
        Frame();
        HarnessReleaseAllKeys();
        for (int32_t row = 0; row < KeyRowCount; row++) EXPECT_EQ(OptionsState.workKeys[row], c.workKeys[row]) << "row " << row;
    }
}

TEST_F(Options, LeavingTheKeyModeWritesConfigDatAndTheRowsWrap) {
    PassWipeIn();
    Frame({ButtonRight});
    Frame({ButtonUp});
    EXPECT_EQ(OptionsState.keyRow, 5);
    Frame({ButtonDown});
    EXPECT_EQ(OptionsState.keyRow, 0);
    HarnessHoldKey(KeyQ);
    Frame();
    HarnessReleaseKey(KeyQ);
    EXPECT_FALSE(std::filesystem::exists("config.dat"));
    // Left beats Up and Down.
    Frame({ButtonUp, ButtonDown, ButtonLeft});
    EXPECT_EQ(OptionsState.mode, OptionsMenu);
    EXPECT_EQ(KeyConfig.keys[ButtonShot], KeyQ);
    EXPECT_EQ(FileInt32(HarnessReadFile("config.dat"), 24), KeyQ);
}

TEST_F(Options, ThePadModeSwapsButtonsAndMovesEscapeAsideOnAClash) {
    ASSERT_NO_FATAL_FAILURE(OpenPadMode());
    EXPECT_EQ(PadEscapeDisabled, 1);
    auto press = [&](int32_t row, int32_t button) {
        OptionsState.padRow = row;
        ConnectPad(1u << (button + 3));
        Frame();
        ConnectPad();
    };
    // ESCAPE takes button 7; then SHOT takes it and ESCAPE steps aside to 28.
    press(6, 7);
    EXPECT_EQ(OptionsState.workButtons[6], 7);
    press(0, 7);
    EXPECT_EQ(OptionsState.workButtons[0], 7);
    EXPECT_EQ(OptionsState.workButtons[6], 28);
    // ESCAPE takes SHOT's button: SHOT gets ESCAPE's old one.
    press(6, 7);
    EXPECT_EQ(OptionsState.workButtons[6], 7);
    EXPECT_EQ(OptionsState.workButtons[0], 28);
    // DECIDE takes CANCEL's button 2: CANCEL gets 1; BOMB's 1 stays.
    press(4, 2);
    EXPECT_EQ(OptionsState.workButtons[4], 2);
    EXPECT_EQ(OptionsState.workButtons[5], 1);
    EXPECT_EQ(OptionsState.workButtons[2], 1);
    // The stick's directions are never taken.
    OptionsState.padRow = 1;
    ConnectPad(0xF);
    Frame();
    EXPECT_EQ(OptionsState.workButtons[1], 4);
}

// Pad directions set by hand on buttons 17 to 20 steer the pad mode's rows and are never given to
// a button, alone or beside another button: the mode takes the lowest button down that steers
// nothing, so config.dat never comes back with a button on a direction (which the next start
// would take for damage and answer by putting every pad button back).
TEST_F(Options, ThePadModeNeverGivesADirectionsButtonToAButton) {
    const int32_t directions[4] = {20, 21, 22, 23};
    std::copy(std::begin(directions), std::end(directions), KeyConfig.padBits + ButtonUp);
    ASSERT_NO_FATAL_FAILURE(OpenPadMode());
    const OptionsStateRecord entered = OptionsState;
    struct Case {
        const char* what;
        uint32_t bits;
        int32_t workButtons[PadRowCount];  // SHOT, LASER, BOMB, PAUSE, DECIDE, CANCEL, ESCAPE
    };
    const Case cases[] = {
        {"Up's button 17", 1u << 20, {2, 4, 1, 6, 1, 2, 28}},
        {"Left's button 20", 1u << 23, {2, 4, 1, 6, 1, 2, 28}},
        {"Down's button 19 with button 21", 1u << 22 | 1u << 24, {21, 4, 1, 6, 1, 2, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OptionsState = entered;
        ConnectPad(c.bits);
        Frame();
        ConnectPad();
        for (int32_t row = 0; row < PadRowCount; row++) {
            EXPECT_EQ(OptionsState.workButtons[row], c.workButtons[row]) << "row " << row;
        }
    }
}

TEST_F(Options, ThePadsEscapeButtonIsDeadWhileThePadModeIsOpenAndLeftWritesTheBits) {
    KeyConfig.padBits[ButtonEscape] = 10;
    ASSERT_NO_FATAL_FAILURE(OpenPadMode());
    ConnectPad(1u << 10);
    ReadInput();
    EXPECT_EQ(HeldFrames[ButtonEscape], 0);
    ConnectPad();
    Frame({ButtonLeft});
    EXPECT_EQ(PadEscapeDisabled, 0);
    EXPECT_EQ(OptionsState.mode, OptionsMenu);
    const std::vector<uint8_t> file = HarnessReadFile("config.dat");
    // padBits[DECIDE..ESCAPE] at 60 to 84: button + 3.
    const int32_t bits[] = {4, 5, 5, 7, 4, 9, 10};
    for (int32_t i = 0; i < 7; i++) EXPECT_EQ(FileInt32(file, 60 + 4 * i), bits[i]) << i;
}

TEST_F(Options, ADamagedConfigShowsAndSavesOnlyValuesInRange) {
    std::vector<int32_t> values = {200, 205, 208, 203, 999, -4, 300, 44, 46, 42, 1,
                                   3,   2,   0,   1,   40,  -1, 2,   7,  4,  9,  1000};
    HarnessWriteFile("config.dat", Int32Bytes(values));
    LoadKeyConfig();
    ConnectPad();
    OptionsScreenSetup();
    for (int32_t row = 0; row < PadRowCount; row++) {
        EXPECT_GE(OptionsState.workButtons[row], 1) << row;
        EXPECT_LE(OptionsState.workButtons[row], 28) << row;
        if (row < KeyRowCount) {
            EXPECT_NE(KeyCodeToGlyph(OptionsState.workKeys[row]), GlyphNone) << row;
        }
    }
    PassWipeIn();
    MoveCursorTo(ItemPadConfig);
    Frame({ButtonRight});
    Frame({ButtonLeft});
    const std::vector<uint8_t> file = HarnessReadFile("config.dat");
    for (int32_t field = 15; field < 22; field++) {
        EXPECT_GE(FileInt32(file, 4 * field), 4) << field;
        EXPECT_LE(FileInt32(file, 4 * field), 31) << field;
    }
}

TEST_F(Options, TheEraseBoxOpensOverThreeFramesAndNoKeepsTheRecord) {
    SaveData.missionBest[0] = 5000;
    PassWipeIn();
    MoveCursorTo(ItemEraseSaveData);
    Frame({ButtonDecide});
    ASSERT_EQ(OptionsState.mode, OptionsEraseConfirm);
    // Input is read only once the box stands open.
    for (int32_t f = 1; f <= 3; f++) {
        Frame({ButtonLeft});
        EXPECT_EQ(OptionsState.boxFrame, f);
        EXPECT_EQ(OptionsState.eraseChoice, 0);
    }
    Frame({ButtonDecide});
    EXPECT_EQ(OptionsState.boxFrame, 4);
    Frame();
    EXPECT_EQ(OptionsState.mode, OptionsEraseConfirm);
    Frame();
    EXPECT_EQ(OptionsState.mode, OptionsMenu);
    EXPECT_EQ(SaveData.missionBest[0], 5000);
    EXPECT_FALSE(std::filesystem::exists("save.dat"));
}

TEST_F(Options, YesErasesAndWritesTheRecordAndTheTextTurnsAntiAliasedAtOnce) {
    SaveData.missionBest[0] = 5000;
    SaveData.rankingScore[0] = 1000000;
    PassWipeIn();
    MoveCursorTo(ItemTextMode);
    Frame({ButtonDecide});
    ASSERT_EQ(GreyTextPixels(), 0);
    MoveCursorTo(ItemEraseSaveData);
    Frame({ButtonDecide});
    for (int32_t f = 0; f < 3; f++) Frame();
    Frame({ButtonLeft});
    EXPECT_EQ(OptionsState.eraseChoice, 1);
    Frame({ButtonRight});
    EXPECT_EQ(OptionsState.eraseChoice, 0);
    Frame({ButtonLeft});
    HeadlessClearRecords();
    Frame({ButtonDecide});
    EXPECT_EQ(OptionsState.mode, OptionsEraseDone);
    EXPECT_EQ(SoundsPlayed("sound/gun08.wav"), 1);
    const std::vector<uint8_t> file = HarnessReadFile("save.dat");
    EXPECT_EQ(FileInt32(file, 0), -1);
    EXPECT_EQ(FileInt32(file, 96), 300000);
    EXPECT_EQ(file.at(270), 0);
    EXPECT_GT(GreyTextPixels(), 0);
    // The notice waits for DECIDE or CANCEL, then closes over three frames.
    Frame();
    EXPECT_EQ(OptionsState.boxFrame, 0);
    Frame({ButtonCancel});
    Frame();
    Frame();
    EXPECT_EQ(OptionsState.mode, OptionsMenu);
}

TEST_F(Options, PadIsWrittenOnlyWithAPadButTheButtonColumnAlways) {
    struct Case {
        bool pad;
        int32_t padCaptions;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        HeadlessSetPad(c.pad, 0, 0, 0, -1);
        HeadlessClearRecords();
        Frame();
        // "PAD" starts at half-scale (284, 24); the button numbers stand at x 292.
        EXPECT_EQ(CountDrawsAt("picture/alphabet.png", 15, 48), c.padCaptions) << c.pad;
        int32_t numbers = 0;
        for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
            if (call.file == "picture/alphabet.png" && call.y > 48 && (call.x == 584 || call.x == 576)) numbers++;
        }
        EXPECT_EQ(numbers, PadRowCount) << c.pad;
    }
}

TEST_F(Options, CancelLeavesAfterTheWipeOutWithoutWritingAnything) {
    PassWipeIn();
    // The wipe-out starts in the frame of CANCEL and ends the screen in its 35th.
    int32_t result = Frame({ButtonCancel});
    int32_t frames = 1;
    while (result == 0 && frames < 100) {
        result = Frame();
        frames++;
    }
    EXPECT_EQ(frames, WipeFrames);
    EXPECT_FALSE(std::filesystem::exists("config.dat"));
    EXPECT_FALSE(std::filesystem::exists("save.dat"));
}

// The whole way through the game: from the main menu into the key mode, Q for SHOT, back out;
// the next start reads Q.
class OptionsInTheGame : public HarnessTest {
protected:
    void TearDown() override {
        GameShutdown();
        HarnessReleaseAllKeys();
    }
    // Taps a key for one frame, then runs `after` frames with nothing held.
    void Tap(int32_t scanCode, int32_t after = 12) {
        HarnessHoldKey(scanCode);
        ASSERT_EQ(HarnessRunFrames(1), 1);
        HarnessReleaseKey(scanCode);
        ASSERT_EQ(HarnessRunFrames(after), after);
    }
    // Starts the game and walks from the main menu's first row down to OPTION with the keys that
    // move the cursor down and decide. The menu's cursor lasts the whole run, so a walk in an
    // earlier test or before a restart would leave it elsewhere.
    void OpenOptions(int32_t down, int32_t decide) {
        MainMenuCursor = 0;
        ASSERT_TRUE(GameStart());
        ASSERT_EQ(HarnessRunFrames(40), 40);
        for (int32_t i = 0; i < 4; i++) Tap(down);
        Tap(decide, 2 * WipeFrames + 5);
        ASSERT_EQ(CurrentSceneId, SceneOptionsScreen);
    }
};

TEST_F(OptionsInTheGame, AKeyChosenOnTheScreenIsTheKeyOfTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(OpenOptions(KeyDown, KeyZ));
    Tap(KeyRight, 2);
    Tap(KeyQ, 2);
    Tap(KeyLeft, 2);
    EXPECT_EQ(FileInt32(HarnessReadFile("config.dat"), 24), KeyQ);
    GameShutdown();
    KeyConfig = KeyConfigRecord{};
    ASSERT_TRUE(GameStart());
    EXPECT_EQ(KeyConfig.keys[ButtonShot], KeyQ);
}

// A player who steers with W, A, S, D (set by hand in config.dat) keeps them and every button
// through the key mode, a restart and DEFAULT. D (Right) enters KEY CONFIG, S and W step through all
// of its rows and A (Left) leaves it: the key mode gives none of them to a button, so config.dat is
// written back as it was (Q on DECIDE too) and the next start reads it unchanged; DEFAULT then puts
// the buttons back and keeps the directions, and the menus still move with S and W.
TEST_F(OptionsInTheGame, HandSetDirectionKeysSurviveTheKeyModeARestartAndDefault) {
    const std::vector<int32_t> handSet = {KeyW, KeyD, KeyS, KeyA, KeyQ, 45, 45, 44, 46, 42, 1,
                                          3,    2,    0,    1,    4,    5,  5,  7,  4,  9,  31};
    HarnessWriteFile("config.dat", Int32Bytes(handSet));
    ASSERT_NO_FATAL_FAILURE(OpenOptions(KeyS, KeyQ));
    Tap(KeyD, 2);
    ASSERT_EQ(OptionsState.mode, OptionsKeyConfig);
    int32_t row = 0;
    for (int32_t step : {+1, -1}) {
        for (int32_t i = 0; i < KeyRowCount; i++) {
            Tap(step > 0 ? KeyS : KeyW, 2);
            row = (row + step + KeyRowCount) % KeyRowCount;
            ASSERT_EQ(OptionsState.keyRow, row);
        }
    }
    Tap(KeyA, 2);
    ASSERT_EQ(OptionsState.mode, OptionsMenu);
    EXPECT_EQ(FileInt32s(HarnessReadFile("config.dat")), handSet);

    GameShutdown();
    KeyConfig = KeyConfigRecord{};
    ASSERT_NO_FATAL_FAILURE(OpenOptions(KeyS, KeyQ));
    for (int32_t b = 0; b < InputButtonCount; b++) {
        EXPECT_EQ(KeyConfig.keys[b], handSet[b]) << "key of button " << b;
        EXPECT_EQ(KeyConfig.padBits[b], handSet[InputButtonCount + b]) << "pad bit of button " << b;
    }

    // No pad: S steps over PAD CONFIG onto DEFAULT.
    Tap(KeyS, 2);
    ASSERT_EQ(OptionsState.cursor, ItemDefaults);
    Tap(KeyQ, 2);
    std::vector<int32_t> defaulted = handSet;
    const int32_t defaultKeys[] = {KeyZ, KeyX, KeyX, KeyZ, KeyC, 42};  // DECIDE to PAUSE
    std::copy(std::begin(defaultKeys), std::end(defaultKeys), defaulted.begin() + ButtonDecide);
    EXPECT_EQ(FileInt32s(HarnessReadFile("config.dat")), defaulted);
    for (int32_t b = ButtonUp; b <= ButtonLeft; b++) EXPECT_EQ(KeyConfig.keys[b], handSet[b]) << "direction " << b;
    Tap(KeyS, 2);
    EXPECT_EQ(OptionsState.cursor, ItemScreenMode);
    Tap(KeyW, 2);
    EXPECT_EQ(OptionsState.cursor, ItemDefaults);
}

// Where the screen stands the decoration dots on a frame drawn at these blink and spin values:
// three on a circle of radius 10 and six on radius 20 about (260, 181), four on radius 12 about
// (291, 195), half-scale, each at 2 x (centre + the whole units of its point on the circle).
struct DotPoint {
    int32_t x, y;
};
std::vector<DotPoint> DotPoints(int32_t blink, int32_t spin) {
    constexpr double Pi = 3.141592654;
    std::vector<DotPoint> points;
    auto add = [&](int32_t cx, int32_t cy, int32_t r, double a) {
        points.push_back({2 * (cx + int32_t(r * std::cos(a))), 2 * (cy + int32_t(r * std::sin(a)))});
    };
    for (int32_t k = 0; k < 3; k++) add(260, 181, 10, (blink + 30 + 40 * k) * Pi / 60);
    for (int32_t k = 0; k < 6; k++) add(260, 181, 20, (blink + 20 * k) * Pi / 60);
    for (int32_t k = 0; k < 4; k++) add(291, 195, 12, (5 + 20 * k - spin) * Pi / 40);
    return points;
}

// The dots turn with blink (120 steps a turn) and spin (80) together: 240 frames bring every pair
// of the two round. The frame steps both before it draws.
constexpr int32_t DotTurnFrames = 240;
void SetDotStep(OptionsStateRecord& kept, int32_t step) {
    kept.blink = step % 120;
    kept.spin = step % 80;
}
std::vector<DotPoint> DrawnDotPoints(const OptionsStateRecord& kept) {
    return DotPoints((kept.blink + 1) % 120, (kept.spin + 1) % 80);
}

// The pixels the dots of the last composed frame light at their full strength: each dot drawn
// again alone on a cleared screen, its brightest pixels. Clears the back buffer.
std::vector<uint8_t> DotCores() {
    const std::vector<HeadlessDrawCall> draws = HeadlessDrawCalls();
    std::vector<uint8_t> cores(640 * 480, 0);
    for (const HeadlessDrawCall& call : draws) {
        if (call.handle != OptionTiles[6]) continue;
        ScreenClear();
        GraphicsDrawScaledRotated(call.x, call.y, call.scale, call.angle, call.handle, 1, 0);
        const ScreenBox area{call.x - 20, call.y - 20, call.x + 20, call.y + 20};
        int32_t top = 0;
        for (int32_t pass = 0; pass < 2; pass++) {
            for (int32_t y = std::max(0, area.top); y < std::min(480, area.bottom); y++) {
                for (int32_t x = std::max(0, area.left); x < std::min(640, area.right); x++) {
                    const int32_t bright = Brightest(HeadlessReadPixel(x, y));
                    if (pass == 0) top = std::max(top, bright);
                    if (pass == 1 && top > 48 && bright == top) cores[y * 640 + x] = 1;
                }
            }
        }
    }
    ScreenClear();
    return cores;
}

// Each decoration dot, as the player sees it with everything the screen draws over it, shines
// brightest within 2 px of the point the screen stands it at, at every step of a whole turn: the
// dots sit true on their circles, round the ring. What a caption drawn over a dot changes is the
// caption's: a dot whose full-strength light lies wholly under one (the ESCAPE row's button number
// stands on the small circle) has no light of its own to judge at that step.
TEST_F(Options, EachDotShinesAtItsPointOverAWholeTurn) {
    OpenForArt();
    OptionsStateRecord kept = ArtState(OptionsMenu);
    auto compose = [&] {
        OptionsState = kept;
        Frame();
    };
    auto composeWithoutCaptions = [&] {
        int32_t glyphs[GlyphTileCount];
        std::copy(std::begin(GlyphFont), std::end(GlyphFont), glyphs);
        std::fill(std::begin(GlyphFont), std::end(GlyphFont), -1);
        compose();
        std::copy(std::begin(glyphs), std::end(glyphs), GlyphFont);
    };
    int32_t judged = 0;
    for (int32_t step = 0; step < DotTurnFrames; step++) {
        SetDotStep(kept, step);
        const std::vector<DotPoint> points = DrawnDotPoints(kept);
        ScreenClear();
        compose();
        const std::vector<uint8_t> cores = DotCores();
        const std::vector<uint8_t> dots = ShownBy({&OptionTiles[6]}, compose);
        const std::vector<uint8_t> captions = Differing(compose, composeWithoutCaptions, 8);
        ScreenClear();
        compose();
        // Each pixel of a dot's light that no caption covers goes to the nearest point: the
        // brightest of them, and whether any of the dot's full-strength light is among them.
        const size_t count = points.size();
        std::vector<int32_t> top(count, -1);
        std::vector<uint8_t> coreInSight(count, 0);
        std::vector<std::vector<int32_t>> cells(count);
        for (int32_t i = 0; i < 640 * 480; i++) {
            if (!dots[i] || captions[i]) continue;
            const int32_t x = i % 640, y = i / 640;
            size_t nearest = 0;
            int32_t nearestDistance = INT32_MAX;
            for (size_t p = 0; p < count; p++) {
                const int32_t dx = x - points[p].x, dy = y - points[p].y;
                if (dx * dx + dy * dy < nearestDistance) {
                    nearestDistance = dx * dx + dy * dy;
                    nearest = p;
                }
            }
            if (cores[i]) coreInSight[nearest] = 1;
            cells[nearest].push_back(i);
            top[nearest] = std::max(top[nearest], Brightest(HeadlessReadPixel(x, y)));
        }
        std::string astray;
        for (size_t p = 0; p < count; p++) {
            if (!coreInSight[p]) continue;
            judged++;
            for (int32_t i : cells[p]) {
                const int32_t x = i % 640, y = i / 640;
                if (Brightest(HeadlessReadPixel(x, y)) != top[p]) continue;
                if (std::abs(x - points[p].x) <= 2 && std::abs(y - points[p].y) <= 2) continue;
                astray += " " + std::to_string(points[p].x) + "," + std::to_string(points[p].y) + " shines brightest at " +
                          std::to_string(x) + "," + std::to_string(y) + ";";
                break;
            }
        }
        EXPECT_EQ(astray, "") << "step " << step;
    }
    // Almost every dot is in sight at almost every step.
    EXPECT_GT(judged, DotTurnFrames * 12);
}

// The screen lays its layers as the player sees them: the ring over the ground, the dots over the
// ring (where a dot stands on the ring's strokes, its full-strength light shows the same with the
// ring or without), and the captions over the dots (a dot passing under a caption never shows on
// the caption's own ink) at every step of a whole turn, in the menu and in the pad configuration.
TEST_F(Options, TheDotsLieOverTheRingAndUnderTheCaptions) {
    OpenForArt();
    for (int32_t mode : {int32_t(OptionsMenu), int32_t(OptionsPadConfig)}) {
        OptionsStateRecord kept = ArtState(mode);
        auto compose = [&] {
            OptionsState = kept;
            Frame();
        };
        auto composeWithoutDots = [&] {
            const int32_t dot = OptionTiles[6];
            OptionTiles[6] = -1;
            compose();
            OptionTiles[6] = dot;
        };
        std::vector<uint8_t> ink(640 * 480, 0);
        for (const CaptionShade& caption : CaptionShades(compose)) {
            for (int32_t i : caption.pixels) ink[i] = 1;
        }
        int32_t dotsOnRing = 0, dotsUnderInk = 0;
        for (int32_t step = 0; step < DotTurnFrames; step++) {
            SetDotStep(kept, step);
            ScreenClear();
            compose();
            const std::vector<uint8_t> cores = DotCores();
            const std::vector<uint8_t> ringAlone = ShownBy({&OptionRing}, composeWithoutDots);
            const std::vector<uint8_t> ringOverCores = ShownBy({&OptionRing}, compose);
            const std::vector<uint8_t> dots = ShownBy({&OptionTiles[6]}, compose);
            int32_t ringShows = 0, dotsShow = 0;
            for (int32_t i = 0; i < 640 * 480; i++) {
                if (cores[i] && ringAlone[i]) dotsOnRing++;
                if (cores[i] && ink[i]) dotsUnderInk++;
                if (cores[i] && ringOverCores[i]) ringShows++;
                if (ink[i] && dots[i]) dotsShow++;
            }
            EXPECT_EQ(ringShows, 0) << "mode " << mode << ", step " << step << ": the ring shows over a dot";
            EXPECT_EQ(dotsShow, 0) << "mode " << mode << ", step " << step << ": a dot shows over a caption";
        }
        // The dots do cross the ring's strokes and pass under captions, so both orders are seen.
        EXPECT_GT(dotsOnRing, 0) << "mode " << mode;
        EXPECT_GT(dotsUnderInk, 0) << "mode " << mode;
    }
}

// The ring keeps a pixel clear of every caption over the art, and the dots, which pass under the
// captions as the screen's order has it, leave them readable: every pixel a dot shows within a
// pixel of a caption's ink keeps a contrast of 3 to 1 or more under the caption's dimmest ink (the
// least that large text needs to read; the glyphs stand 32 px tall). Every key name and button
// number the table can show, "KEY", "PAD", "ESC" and the labels, in the menu and in the pad
// configuration on its ESCAPE row, at every step of a whole turn of the dots.
TEST_F(Options, TheRingKeepsClearOfEveryCaptionAndTheDotsLeaveThemReadable) {
    OpenForArt();
    constexpr double LeastContrast = 3.0;
    for (int32_t mode : {int32_t(OptionsMenu), int32_t(OptionsPadConfig)}) {
        OptionsStateRecord kept = ArtState(mode);
        auto compose = [&] {
            OptionsState = kept;
            Frame();
        };
        std::vector<ScreenBox> captions;
        std::vector<double> dimmest;
        auto addCaptions = [&] {
            for (const CaptionShade& shade : CaptionShades(compose)) {
                const ScreenBox& box = shade.box;
                size_t i = 0;
                while (i < captions.size() && !(captions[i].left == box.left && captions[i].top == box.top &&
                                                 captions[i].right == box.right && captions[i].bottom == box.bottom)) {
                    i++;
                }
                if (i == captions.size()) {
                    captions.push_back(box);
                    dimmest.push_back(shade.dimmest);
                } else {
                    dimmest[i] = std::min(dimmest[i], shade.dimmest);
                }
            }
        };
        // Each key name the font has, on every row at once; then each button number.
        std::vector<bool> named(GlyphShift + 1, false);
        for (int32_t code = 0; code < 256; code++) {
            const int32_t glyph = KeyCodeToGlyph(code);
            if (glyph == GlyphNone || named[glyph]) continue;
            named[glyph] = true;
            std::fill(std::begin(kept.workKeys), std::end(kept.workKeys), code);
            addCaptions();
        }
        for (int32_t button = 1; button <= SpareButton; button++) {
            std::fill(std::begin(kept.workButtons), std::end(kept.workButtons), button);
            addCaptions();
        }
        int32_t dotsByCaptions = 0;
        for (int32_t step = 0; step < DotTurnFrames; step++) {
            SetDotStep(kept, step);
            std::string where;
            EXPECT_EQ(ShownIn(ShownBy({&OptionRing}, compose), captions, 1, &where), 0)
                << "mode " << mode << ", step " << step << ", the ring first at " << where;
            const std::vector<uint8_t> dots = ShownBy({&OptionTiles[6]}, compose);
            ScreenClear();
            compose();
            int32_t faint = 0;
            for (size_t c = 0; c < captions.size(); c++) {
                const ScreenBox b = Grown(captions[c], 1);
                for (int32_t y = std::max(0, b.top); y < std::min(480, b.bottom); y++) {
                    for (int32_t x = std::max(0, b.left); x < std::min(640, b.right); x++) {
                        if (!dots[y * 640 + x]) continue;
                        dotsByCaptions++;
                        const double contrast = ContrastRatio(dimmest[c], RelativeLuminance(HeadlessReadPixel(x, y)));
                        if (contrast >= LeastContrast) continue;
                        if (faint == 0) where = std::to_string(x) + "," + std::to_string(y) + " (" + std::to_string(contrast) + ")";
                        faint++;
                    }
                }
            }
            EXPECT_EQ(faint, 0) << "mode " << mode << ", step " << step << ", a dot too bright by a caption first at " << where;
        }
        // The dots do pass by the captions.
        EXPECT_GT(dotsByCaptions, 0) << "mode " << mode;
    }
}

// The erase box's outline, as the player sees it, closes at its four corners for each of its
// sizes: every row of the outline's span has a bright pixel at its left and at its right end,
// every column one at its top and at its bottom.
TEST_F(Options, TheEraseBoxIsClosedAtItsCorners) {
    PassWipeIn();
    ScreenSetDrawTarget(-2);
    // The frame steps the box before drawing it: from 0 it draws one row, from 1 three, at 3 five.
    for (int32_t boxFrame : {0, 1, 3}) {
        OptionsStateRecord kept = OptionsState;
        kept.mode = OptionsEraseConfirm;
        kept.boxFrame = boxFrame;
        kept.blink = 20;  // the arrow inside the box is off
        auto compose = [&] {
            OptionsState = kept;
            Frame();
        };
        const std::vector<uint8_t> pieces =
            ShownBy({&OptionTiles[8], &OptionTiles[9], &OptionTiles[10], &OptionTiles[11]}, compose);
        ScreenClear();
        compose();
        std::vector<uint8_t> outline(640 * 480, 0);
        ScreenBox span{640, 480, 0, 0};
        for (int32_t i = 0; i < 640 * 480; i++) {
            const int32_t x = i % 640, y = i / 640;
            if (!pieces[i] || Brightest(HeadlessReadPixel(x, y)) < 160) continue;
            outline[i] = 1;
            span = {std::min(span.left, x), std::min(span.top, y), std::max(span.right, x + 1), std::max(span.bottom, y + 1)};
        }
        ASSERT_LT(span.left, span.right) << boxFrame;
        auto any = [&](int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
            for (int32_t y = y0; y < y1; y++) {
                for (int32_t x = x0; x < x1; x++) {
                    if (outline[y * 640 + x]) return true;
                }
            }
            return false;
        };
        int32_t open = 0;
        for (int32_t y = span.top; y < span.bottom; y++) {
            if (!any(span.left, span.left + 4, y, y + 1) || !any(span.right - 4, span.right, y, y + 1)) open++;
        }
        for (int32_t x = span.left; x < span.right; x++) {
            if (!any(x, x + 1, span.top, span.top + 4) || !any(x, x + 1, span.bottom - 4, span.bottom)) open++;
        }
        EXPECT_EQ(open, 0) << "box frame " << boxFrame << ", outline x " << span.left << ".." << span.right << ", y "
                           << span.top << ".." << span.bottom;
    }
}

}  // namespace
