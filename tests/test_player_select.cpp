// The player select: the choice and its sounds, the special ship, the operators' typed lines,
// the layout, and its way from the main menu into stage 25 and back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/scene_loop.h"
#include "core/buttons.h"
#include "core/shared_state.h"
#include "core/songs.h"
#include "core/wipes.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "screens/in_game.h"
#include "screens/main_menu.h"
#include "screens/player_select.h"
#include "tests/harness/harness.h"
#include "tests/scene_loop_fixture.h"
#include "tests/screen_checks.h"

namespace {

const char* const PellLines[3] = {"A-TypeオペレーターのPellだよ！", "A-Typeは移動速度が速いんだ！",
                                  "しっかりナビするから頑張って行こ！"};
const char* const OrinLines[3] = {"B-TypeオペレーターのOrinです", "B-Typeは広範囲の攻撃を得意としています",
                                  "どうかよろしくお願いします"};

class PlayerSelect : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ChosenShip = 1;
        SpecialShip = 0;
        HeadlessClearRecords();
        PlayerSelectSetup();
    }
    void TearDown() override {
        PlayerSelectTeardown();
        ScreenTest::TearDown();
    }
    int32_t Frame() {
        HeadlessClearRecords();
        ScreenClear();
        return PlayerSelectFrame();
    }
    // The held-frame counters as ReadInput leaves them: a button in `held` counts up, the others 0.
    int32_t FrameHolding(const std::vector<int32_t>& held) {
        for (int32_t b = 0; b < InputButtonCount; ++b) {
            bool down = false;
            for (int32_t h : held) down = down || h == b;
            HeldFrames[b] = down ? HeldFrames[b] + 1 : 0;
        }
        return Frame();
    }
    void RunWipeIn() {
        for (int32_t frame = 1; frame < WipeFrames; ++frame) ASSERT_EQ(Frame(), 0);
        ASSERT_EQ(PlayerSelectState, PlayerSelectWipeIn);
        ASSERT_EQ(PlayerSelectTyped, 0) << "no typing under the wipe-in";
    }
    std::vector<std::string> TextsDrawn() {
        std::vector<std::string> texts;
        for (const HeadlessTextCall& call : HeadlessTextCalls()) texts.push_back(Utf8FromCp932(call.cp932.c_str()));
        return texts;
    }
};

TEST_F(PlayerSelect, SetupLoadsItsOwnPicturesStartsOnATypeAndPlaysSongTen) {
    EXPECT_EQ(PlayerSelectState, PlayerSelectWipeIn);
    EXPECT_EQ(PlayerSelectCursor, 0);
    EXPECT_EQ(ChosenShip, 0);
    for (int32_t line = 0; line < 3; ++line) {
        EXPECT_EQ(PlayerSelectLines[line], Cp932FromUtf8(PellLines[line]));
        EXPECT_EQ(PlayerSelectLines[3 + line], Cp932FromUtf8(OrinLines[line]));
    }
    ExpectImageLoads({
        {"picture/face.png", 48, 8, 6, 48, 48},
        {"picture/menutile.png", 6, 6, 1, 16, 16},
        {"picture/menutype.png", 6, 3, 2, 128, 128},
        {"picture/playerSelectArrow.png", 2, 2, 1, 32, 32},
        {"picture/playerSelectStrong.png", 2, 1, 2, 96, 48},
        {"picture/playerSelect.png", 0, 0, 0, 0, 0},
    });
    ASSERT_EQ(HeadlessMusicCalls().size(), 1u);
    EXPECT_EQ(HeadlessMusicCalls()[0].op, "play");
    EXPECT_EQ(HeadlessMusicCalls()[0].a, SongPlayerSelect);
}

TEST_F(PlayerSelect, OneActionAFrameInPriorityCancelDecideLeftRight) {
    struct Case {
        std::vector<int32_t> pressed;
        int32_t cursorBefore;
        int32_t state, cursor;
        const char* sound;
    };
    const Case cases[] = {
        {{ButtonDecide, ButtonCancel}, 0, PlayerSelectCancelled, 0, "sound/pi32.wav"},
        {{ButtonDecide, ButtonRight}, 0, PlayerSelectDecided, 0, "sound/gun08.wav"},
        {{ButtonLeft, ButtonRight}, 1, PlayerSelectChoosing, 0, "sound/kachi05.wav"},
        {{ButtonRight}, 0, PlayerSelectChoosing, 1, "sound/kachi05.wav"},
        {{ButtonRight}, 1, PlayerSelectChoosing, 1, nullptr},
        {{ButtonLeft}, 0, PlayerSelectChoosing, 0, nullptr},
        {{ButtonUp, ButtonDown, ButtonShot}, 0, PlayerSelectChoosing, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        PlayerSelectSetup();
        ReleaseAll();
        RunWipeIn();
        ASSERT_EQ(FrameHolding({}), 0);
        PlayerSelectCursor = c.cursorBefore;
        ChosenShip = c.cursorBefore;
        FrameHolding(c.pressed);
        EXPECT_EQ(PlayerSelectState, c.state);
        EXPECT_EQ(PlayerSelectCursor, c.cursor);
        EXPECT_EQ(ChosenShip, c.cursor);
        EXPECT_EQ(HeadlessSoundCalls().size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(SoundsPlayed(c.sound), 1);
        }
    }
}

TEST_F(PlayerSelect, PressesMustBeFresh) {
    RunWipeIn();
    HeldFrames[ButtonRight] = 2;
    HeldFrames[ButtonDecide] = 13;
    HeldFrames[ButtonCancel] = 25;
    Frame();
    EXPECT_EQ(PlayerSelectState, PlayerSelectChoosing);
    EXPECT_EQ(PlayerSelectCursor, 0);
    EXPECT_TRUE(HeadlessSoundCalls().empty());
}

TEST_F(PlayerSelect, DecideIsTakenInTheWipeInsLastFrameAndLeavesForStageTwentyFiveAfterTheWipeOut) {
    RunWipeIn();
    CurrentStage = 3;
    HeldFrames[ButtonDecide] = 1;
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(PlayerSelectState, PlayerSelectDecided);
    ReleaseAll();
    for (int32_t frame = 2; frame < WipeFrames; ++frame) ASSERT_EQ(Frame(), 0);
    EXPECT_EQ(CurrentStage, 3) << "the stage is set only as the screen leaves";
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(CurrentStage, 25);
    EXPECT_EQ(WipeOutTimer, 0);
}

TEST_F(PlayerSelect, CancelGoesBackAfterTheWipeOutEvenWithPauseHeld) {
    RunWipeIn();
    FrameHolding({ButtonPause});
    EXPECT_EQ(SpecialShip, 1);
    FrameHolding({ButtonPause, ButtonCancel});
    EXPECT_EQ(PlayerSelectState, PlayerSelectCancelled);
    int32_t result = 0;
    int32_t frames = 1;
    while (result == 0 && frames < 100) {
        result = FrameHolding({ButtonPause});
        ++frames;
    }
    EXPECT_EQ(result, 2);
    EXPECT_EQ(frames, WipeFrames);
    // The main menu the scene loop opens next clears the special ship.
    MainMenuSetup();
    EXPECT_EQ(SpecialShip, 0);
    MainMenuTeardown();
}

TEST_F(PlayerSelect, TheSpecialShipNeedsPauseHeldBeforeDecide) {
    struct Case {
        std::vector<std::vector<int32_t>> frames;
        uint8_t special;
    };
    const Case cases[] = {
        {{{ButtonPause}, {ButtonPause, ButtonDecide}}, 1},
        {{{}, {ButtonPause, ButtonDecide}}, 0},
        {{{ButtonPause}, {}, {ButtonDecide}}, 0},
        {{{ButtonPause}, {ButtonPause, ButtonRight}, {ButtonPause, ButtonDecide}}, 1},
        {{{ButtonPause}, {ButtonDecide}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        PlayerSelectSetup();
        SpecialShip = 0;
        ReleaseAll();
        RunWipeIn();
        for (const std::vector<int32_t>& held : c.frames) FrameHolding(held);
        ASSERT_EQ(PlayerSelectState, PlayerSelectDecided);
        // The wipe-out reads nothing: PAUSE pressed now changes nothing.
        FrameHolding({ButtonPause});
        EXPECT_EQ(SpecialShip, c.special);
    }
}

TEST_F(PlayerSelect, TheBannerBlinksWhilePauseIsHeld) {
    RunWipeIn();
    PlayerSelectBlink = 0;
    std::vector<int32_t> tiles;
    for (int32_t frame = 0; frame < 8; ++frame) {
        FrameHolding({ButtonPause});
        ASSERT_EQ(CountDraws("picture/playerSelectStrong.png", 0) + CountDraws("picture/playerSelectStrong.png", 1), 1);
        tiles.push_back(CountDraws("picture/playerSelectStrong.png", 1));
    }
    // Blink 1 to 3 the first frame, 4 to 7 the second, then the first again.
    EXPECT_EQ(tiles, (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 1, 0}));
    FrameHolding({});
    EXPECT_EQ(CountDraws("picture/playerSelectStrong.png", 0) + CountDraws("picture/playerSelectStrong.png", 1), 0);
}

TEST_F(PlayerSelect, LinesAreTypedOneByteAFrameAndWholeCharactersOnly) {
    RunWipeIn();
    const std::string line1 = Cp932FromUtf8(PellLines[0]);
    const std::string line2 = Cp932FromUtf8(PellLines[1]);
    const std::string line3 = Cp932FromUtf8(PellLines[2]);
    ASSERT_EQ(line1.size() + line2.size() + line3.size(), 92u);
    Frame();
    EXPECT_EQ(PlayerSelectTyped, 1) << "typing starts with the first choosing frame";
    ASSERT_EQ(HeadlessTextCalls().size(), 1u);
    EXPECT_EQ(HeadlessTextCalls()[0].cp932, "A");
    EXPECT_EQ(HeadlessTextCalls()[0].x, 20);
    EXPECT_EQ(HeadlessTextCalls()[0].y, 356);
    // "A-Type" is six bytes; the seventh is the first half of "オ", which waits for its second.
    for (int32_t frame = 1; frame < 7; ++frame) Frame();
    ASSERT_EQ(PlayerSelectTyped, 7);
    EXPECT_EQ(HeadlessTextCalls()[0].cp932, "A-Type");
    Frame();
    EXPECT_EQ(Utf8FromCp932(HeadlessTextCalls()[0].cp932.c_str()), "A-Typeオ");
    // The second line starts the frame after the first is whole.
    while (PlayerSelectTyped < static_cast<int32_t>(line1.size())) Frame();
    EXPECT_EQ(TextsDrawn(), (std::vector<std::string>{PellLines[0]}));
    Frame();
    ASSERT_EQ(HeadlessTextCalls().size(), 2u);
    EXPECT_EQ(HeadlessTextCalls()[1].cp932, "A");
    EXPECT_EQ(HeadlessTextCalls()[1].y, 388);
    while (PlayerSelectTyped < 92) Frame();
    EXPECT_EQ(TextsDrawn(), (std::vector<std::string>{PellLines[0], PellLines[1], PellLines[2]}));
    EXPECT_EQ(HeadlessTextCalls()[2].y, 420);
    for (int32_t frame = 0; frame < 150; ++frame) Frame();
    EXPECT_EQ(PlayerSelectTyped, 200) << "the count stops at 200";
}

TEST_F(PlayerSelect, AShipChangeRestartsTheOtherOperatorFromTheFirstByte) {
    RunWipeIn();
    for (int32_t frame = 0; frame < 40; ++frame) FrameHolding({});
    FrameHolding({ButtonRight});
    EXPECT_EQ(PlayerSelectTyped, 1);
    EXPECT_EQ(TextsDrawn(), (std::vector<std::string>{"B"}));
    FrameHolding({});
    FrameHolding({ButtonLeft});
    EXPECT_EQ(PlayerSelectCursor, 0);
    EXPECT_EQ(PlayerSelectTyped, 1) << "Right then Left within two frames: Pell from her first byte";
    EXPECT_EQ(TextsDrawn(), (std::vector<std::string>{"A"}));
    // The typing goes on under the wipe-out.
    FrameHolding({ButtonDecide});
    FrameHolding({});
    EXPECT_EQ(PlayerSelectTyped, 3);
}

TEST_F(PlayerSelect, ShipsArrowFaceAndGroundStandWhereTheyShould) {
    RunWipeIn();
    PlayerSelectBlink = 0;
    Frame();  // blink 1: the arrow shows, the B-TYPE flickers on its first tile
    EXPECT_EQ(CountDraws("picture/menutype.png", 0), 2) << "the lit A-TYPE, again over the arrow";
    EXPECT_EQ(CountDraws("picture/menutype.png", 4), 1);
    EXPECT_EQ(CountDraws("picture/playerSelectArrow.png", 0), 1);
    EXPECT_EQ(CountDraws("picture/face.png", 4), 1);
    EXPECT_EQ(CountDraws("picture/face.png", 3), 1);
    EXPECT_EQ(CountDraws("picture/playerSelect.png", -1), 1);
    EXPECT_EQ(CountDraws("picture/menutile.png", 0), 20 * 15);
    EXPECT_EQ(CountDraws("picture/menutile.png", 2), 10 * 8);
    // The frame, the face and the face's frame in their places, drawn in that order.
    std::vector<std::string> order;
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
        if (call.file == "picture/playerSelect.png") {
            EXPECT_EQ(call.x, 320);
            EXPECT_EQ(call.y, 240);
        }
        if (call.file == "picture/face.png") {
            EXPECT_EQ(call.x, 560);
            EXPECT_EQ(call.y, 400);
            order.push_back(std::to_string(call.tile));
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"4", "3"}));

    FrameHolding({ButtonRight});  // blink 2
    EXPECT_EQ(CountDraws("picture/menutype.png", 3), 1);
    EXPECT_EQ(CountDraws("picture/menutype.png", 1), 1);
    EXPECT_EQ(CountDraws("picture/menutype.png", 0), 0);
    EXPECT_EQ(CountDraws("picture/playerSelectArrow.png", 1), 1);
    EXPECT_EQ(CountDraws("picture/face.png", 8), 1);
    while (PlayerSelectBlink != 16) Frame();
    EXPECT_EQ(CountDraws("picture/playerSelectArrow.png", 1), 0) << "the arrow blinks off from 16";
}

TEST_F(PlayerSelect, TeardownDeletesEveryPictureAndStopsTheSong) {
    std::vector<int32_t> handles(std::begin(PlayerSelectFaces), std::end(PlayerSelectFaces));
    handles.insert(handles.end(), std::begin(PlayerSelectTiles), std::end(PlayerSelectTiles));
    handles.insert(handles.end(), std::begin(PlayerSelectShips), std::end(PlayerSelectShips));
    handles.insert(handles.end(), std::begin(PlayerSelectArrows), std::end(PlayerSelectArrows));
    handles.insert(handles.end(), std::begin(SpecialShipBanner), std::end(SpecialShipBanner));
    handles.push_back(PlayerSelectPicture);
    EXPECT_EQ(LoadedPictures(handles), 65);
    HeadlessClearRecords();
    PlayerSelectTeardown();
    EXPECT_EQ(LoadedPictures(handles), 0);
    ASSERT_EQ(HeadlessMusicCalls().size(), 1u);
    EXPECT_EQ(HeadlessMusicCalls()[0].op, "stop");
}

// The real scene loop from a fresh start: SUB GAME on the main menu, the player select typing
// Pell's lines, and DECIDE into stage 25 with 2 lives and 3 bombs.
class SubGameFromTheMenu : public SceneLoopTest {};


TEST_F(SubGameFromTheMenu, DecideStartsStageTwentyFiveWithTwoLivesAndThreeBombs) {
    MainMenuCursor = 0;
    Wait(WipeFrames);
    Press(KeyDown);
    Press(KeyDecide);
    Wait(WipeFrames - 1);
    ASSERT_EQ(CurrentSceneId, ScenePlayerSelect);
    ASSERT_EQ(HeadlessMusicCalls().back().op, "play");
    EXPECT_EQ(HeadlessMusicCalls().back().a, SongPlayerSelect);
    // The wipe-in's last frame types the first byte.
    Wait(WipeFrames + 39);
    EXPECT_EQ(PlayerSelectTyped, 40);
    ASSERT_FALSE(HeadlessTextCalls().empty());
    EXPECT_EQ(Utf8FromCp932(HeadlessTextCalls()[0].cp932.c_str()), PellLines[0]);
    HarnessScreenshot("player_select");

    Press(KeyDecide);
    Wait(WipeFrames - 1);
    ASSERT_EQ(CurrentSceneId, SceneInGame);
    EXPECT_EQ(CurrentStage, 25);
    EXPECT_EQ(ChosenShip, 0);
    EXPECT_EQ(SpecialShip, 0);
    EXPECT_EQ(PlayerShip.type, ShipTypeA);
    EXPECT_EQ(PlayerShip.lives, 2);
    EXPECT_EQ(PlayerShip.bombs, 3);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(CarriedScore, 0);
}

TEST_F(SubGameFromTheMenu, BTypeWithPauseHeldFliesTheSpecialShip) {
    MainMenuCursor = 0;
    Wait(WipeFrames);
    Press(KeyDown);
    Press(KeyDecide);
    Wait(2 * WipeFrames);
    ASSERT_EQ(CurrentSceneId, ScenePlayerSelect);
    Press(KeyRight);
    HeadlessSetKey(KeyPause, true);
    Wait(3);
    Press(KeyDecide);
    HeadlessSetKey(KeyPause, false);
    Wait(WipeFrames - 1);
    ASSERT_EQ(CurrentSceneId, SceneInGame);
    EXPECT_EQ(ChosenShip, 1);
    EXPECT_EQ(PlayerShip.type, ShipTypeB);
    EXPECT_EQ(SpecialShip, 1);
}

TEST_F(SubGameFromTheMenu, CancelGoesBackToTheMenuAndStopsTheSong) {
    MainMenuCursor = 0;
    Wait(WipeFrames);
    Press(KeyDown);
    Press(KeyDecide);
    Wait(2 * WipeFrames);
    Press(KeyCancel);
    Wait(WipeFrames - 1);
    EXPECT_EQ(CurrentSceneId, SceneMainMenu);
    EXPECT_EQ(MainMenuCursor, 1) << "the menu stands on SUB GAME again";
    EXPECT_EQ(HeadlessMusicCalls().back().op, "stop");
}

}  // namespace
