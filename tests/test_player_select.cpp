// The player select: the choice and its sounds, the special ship, the operators' typed lines,
// the layout, and its way from the main menu into stage 25 and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/scene_loop.h"
#include "core/buttons.h"
#include "core/shared_state.h"
#include "core/songs.h"
#include "core/wipes.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/graphics.h"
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

// ---- Where the player sees the ships, the banner and the ground -------------------------------

// The back buffer, pixel by pixel.
std::vector<uint32_t> FramePixels() {
    std::vector<uint32_t> pixels(ScreenWidth * ScreenHeight);
    for (int32_t i = 0; i < ScreenWidth * ScreenHeight; ++i) {
        pixels[i] = HeadlessReadPixel(i % ScreenWidth, i / ScreenWidth);
    }
    return pixels;
}

// How many pixels of two frames differ at all; the first one is put in `where` as "x,y".
int32_t DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, std::string& where) {
    int32_t count = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (count++ == 0) where = std::to_string(i % ScreenWidth) + "," + std::to_string(i / ScreenWidth);
    }
    return count;
}

// A picture centred on (x, y) at twice its size, as the screen draws its pictures.
void DrawTwice(int32_t handle, int32_t x, int32_t y) { GraphicsDrawScaledRotated(x, y, 2.0, 0.0, handle, 1, 0); }

// Draws pictures at their places on the screen, shifted by (dx, dy).
using PlaceShifted = std::function<void(int32_t dx, int32_t dy)>;

// A moment of the choosing state: the cursor, the blink count the frame draws with, PAUSE held.
struct ChoosingMoment {
    int32_t cursor, blink;
    bool pause;
};
void PrintTo(const ChoosingMoment& m, std::ostream* out) {
    *out << "cursor " << m.cursor << ", blink " << m.blink << (m.pause ? ", PAUSE held" : "");
}

class PlayerSelectOnScreen : public PlayerSelect {
protected:
    void SetUp() override {
        PlayerSelect::SetUp();
        ScreenSetDrawTarget(-2);
    }
    // The frame of the moment, composed by the game as the scene loop has it composed: the same
    // frame each time, for the state it starts from is set afresh.
    static void Compose(const ChoosingMoment& m) {
        PlayerSelectState = PlayerSelectChoosing;
        PlayerSelectCursor = m.cursor;
        ChosenShip = m.cursor;
        PlayerSelectTyped = 40;
        // The frame moves the blink on before it draws.
        PlayerSelectBlink = (m.blink + 31) % 32;
        ReleaseAll();
        if (m.pause) HeldFrames[ButtonPause] = 5;
        PlayerSelectFrame();
    }
    // Checks on the drawn frame that the pictures held in `slots` stand where `place` puts them: the
    // frame the game composes is, to the pixel, the one it composes with those pictures standing
    // for nothing and `place` drawing them instead, under everything else when `under` (the
    // ground), over it otherwise. The pictures must show, so that the check says something. When
    // the frames differ, names the shift of `place` (within 8 pixels) that the game's frame matches.
    static void ExpectPlaced(const std::string& what, const ChoosingMoment& m, std::initializer_list<int32_t*> slots,
                             const PlaceShifted& place, bool under) {
        SCOPED_TRACE(testing::Message() << what << ", " << testing::PrintToString(m));
        auto compose = [&] { Compose(m); };
        const std::vector<uint8_t> shown = ShownBy(slots, compose);
        EXPECT_GT(std::count(shown.begin(), shown.end(), 1), 2000) << "it must show";
        ScreenClear();
        compose();
        const std::vector<uint32_t> game = FramePixels();
        auto placed = [&](int32_t dx, int32_t dy) {
            ScreenClear();
            if (under) place(dx, dy);
            std::vector<int32_t> kept;
            for (int32_t* slot : slots) kept.push_back(std::exchange(*slot, -1));
            compose();
            size_t k = 0;
            for (int32_t* slot : slots) *slot = kept[k++];
            if (!under) place(dx, dy);
            return FramePixels();
        };
        std::string where;
        const int32_t differing = DifferingPixels(game, placed(0, 0), where);
        if (differing == 0) return;
        std::string shift = "at no shift within 8 pixels";
        std::string unused;
        bool found = false;
        for (int32_t dy = -8; dy <= 8 && !found; ++dy) {
            for (int32_t dx = -8; dx <= 8 && !found; ++dx) {
                found = DifferingPixels(game, placed(dx, dy), unused) == 0;
                if (found) shift = "shifted by (" + std::to_string(dx) + ", " + std::to_string(dy) + ")";
            }
        }
        ADD_FAILURE() << differing << " pixels of the frame differ from it drawn where it belongs, the first at "
                      << where << "; the frame shows it " << shift;
    }
};

// On the frame as the game composes it, the A-TYPE stands at (142, 186) and the B-TYPE at
// (496, 128), the chosen one lit and the other flickering between its two dim tiles (the lit
// A-TYPE drawn twice while the arrow shows).
TEST_F(PlayerSelectOnScreen, TheShipsStandInTheirPlaces) {
    const ChoosingMoment moments[] = {{0, 3, false}, {0, 21, false}, {1, 9, false}, {1, 30, false}};
    for (const ChoosingMoment& m : moments) {
        const bool flickerFirst = m.blink % 8 < 4;
        const int32_t aTile = m.cursor == 0 ? 0 : (flickerFirst ? 1 : 2);
        const int32_t bTile = m.cursor == 1 ? 3 : (flickerFirst ? 4 : 5);
        ExpectPlaced("A-TYPE", m, {&PlayerSelectShips[0], &PlayerSelectShips[1], &PlayerSelectShips[2]},
                     [&](int32_t dx, int32_t dy) {
                         const int32_t times = m.cursor == 0 && m.blink < 16 ? 2 : 1;
                         for (int32_t i = 0; i < times; ++i) {
                             DrawTwice(PlayerSelectShips[aTile], 142 + dx, 186 + dy);
                         }
                     }, false);
        ExpectPlaced("B-TYPE", m, {&PlayerSelectShips[3], &PlayerSelectShips[4], &PlayerSelectShips[5]},
                     [&](int32_t dx, int32_t dy) {
                         DrawTwice(PlayerSelectShips[bTile], 496 + dx, 128 + dy);
                     }, false);
    }
    Compose({0, 3, false});
    HarnessScreenshot("player_select_ships");
}

// While PAUSE is held the SPECIAL banner stands at (320, 48), over the B-TYPE ship, in both of its
// frames.
TEST_F(PlayerSelectOnScreen, TheSpecialBannerStandsInItsPlace) {
    for (const ChoosingMoment& m : {ChoosingMoment{0, 2, true}, ChoosingMoment{1, 14, true}}) {
        const int32_t tile = m.blink % 8 < 4 ? 0 : 1;
        ExpectPlaced("SPECIAL banner", m, {&SpecialShipBanner[0], &SpecialShipBanner[1]},
                     [&](int32_t dx, int32_t dy) {
                         DrawTwice(SpecialShipBanner[tile], 320 + dx, 48 + dy);
                     }, false);
    }
}

// The ground's tiles stand at y = 2 (r + b) - 16 for b = blink mod 16, so it runs down 2 pixels a
// frame and comes round every 16; the pattern over it at 4 (r + b) - 48 and - 16, 4 pixels a frame.
// Checked at each of the 16 steps of the ground's round, blink 8 to 23 (the arrow going off on the
// way), under everything the screen draws over it.
TEST_F(PlayerSelectOnScreen, TheGroundRunsDownTwoPixelsAFrameAndItsPatternFour) {
    for (int32_t step = 0; step < 16; ++step) {
        const int32_t blink = 8 + step;
        const ChoosingMoment m = {step % 2, blink, false};
        const int32_t b = blink % 16;
        auto ground = [&](int32_t dx, int32_t dy) {
            for (int32_t r = 0; r <= 224; r += 16) {
                for (int32_t x = 16; x <= 624; x += 32) {
                    DrawTwice(PlayerSelectTiles[0], x + dx, 2 * (r + b) - 16 + dy);
                }
            }
        };
        ExpectPlaced("the ground", m, {&PlayerSelectTiles[0]}, ground, true);
        ExpectPlaced("the ground and its pattern", m,
                     {&PlayerSelectTiles[0], &PlayerSelectTiles[2], &PlayerSelectTiles[3], &PlayerSelectTiles[4]},
                     [&](int32_t dx, int32_t dy) {
                         ground(dx, dy);
                         for (int32_t x = 48; x <= 624; x += 64) {
                             for (int32_t r = 0; r <= 112; r += 16) {
                                 const int32_t y = 4 * (r + b);
                                 DrawTwice(PlayerSelectTiles[2], x + dx, y - 48 + dy);
                                 DrawTwice(PlayerSelectTiles[3], x - 32 + dx, y - 16 + dy);
                                 DrawTwice(PlayerSelectTiles[4], x + dx, y - 16 + dy);
                             }
                         }
                     }, true);
    }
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
