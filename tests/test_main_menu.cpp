// The main menu: wipes, the cursor, the six results, the layout and its way into every scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/buttons.h"
#include "app/scene_loop.h"
#include "core/shared_state.h"
#include "core/sound_table.h"
#include "core/wipes.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/text.h"
#include "screens/glyph_text.h"
#include "screens/main_menu.h"
#include "tests/harness/harness.h"
#include "tests/screen_checks.h"

namespace {

// Raw key codes and pad bit masks for the loop tests, which feed the headless platform so that
// input goes through the game's own reading instead of HeldFrames.
constexpr int32_t KeyUp = 200;
constexpr int32_t KeyDown = 208;
constexpr int32_t KeyDecide = 44;
constexpr int32_t PadDown = 1 << 0;
constexpr int32_t PadDecide = 1 << 4;

// The expected help line of each menu item, in cursor order; they are compared after conversion to
// CP932, the encoding the text calls record.
const char* const HelpLines[6] = {
    "全24ステージのミッション選択形式モードです",
    "全3ステージを残機とボム数を引き継いで通すモードです",
    "SUB GAMEでのスコアランキングです",
    "ゲーム中に登場した人物、敵のデータを見ることができます",
    "キーやゲームの設定を変更できます",
    "ゲームを終了します",
};

// Returns the first recorded draw of a file's tile, or nullptr; the pointer points into the
// headless record list and holds only until the records are cleared.
const HeadlessDrawCall* FindDraw(const std::string& file, int32_t tile) {
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
        if (call.file == file && call.tile == tile) return &call;
    }
    return nullptr;
}

// The menu scene on its own, with the held-frame counters set by the test.
class MainMenu : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // The menu plays sounds and draws the wipes, so both are loaded before MainMenuSetup; the
        // held counts are zeroed so that no button is pressed at the start.
        LoadSounds();
        LoadWipePictures();
        std::fill(std::begin(HeldFrames), std::end(HeldFrames), 0);
        WipeInTimer = 0;
        WipeOutTimer = 0;
        // The cursor is set before the set-up, because the set-up keeps whatever cursor it finds.
        MainMenuCursor = 0;
        MainMenuSetup();
    }
    void TearDown() override {
        MainMenuTeardown();
        // MainMenuTeardown keeps the glyph font, so the fixture releases it itself.
        ReleaseGlyphFont();
        std::fill(std::begin(HeldFrames), std::end(HeldFrames), 0);
    }

    // Runs the wipe-in up to its last frame; that last frame is the caller's.
    void RunWipeInButLast() {
        // Each of frames 1 to WipeFrames − 1 returns 0 and leaves the state at 0, the wipe-in.
        for (int32_t frame = 1; frame < WipeFrames; ++frame) ASSERT_EQ(MainMenuFrame(), 0);
        ASSERT_EQ(MainMenuState, 0);
    }
    // One frame after the wipe-in, recorded alone.
    void RunChoosingFrame() {
        // The records are cleared first so that draw, text and sound counts see this frame only;
        // state 1 is the list taking input.
        HeadlessClearRecords();
        ASSERT_EQ(MainMenuFrame(), 0);
        ASSERT_EQ(MainMenuState, 1);
    }
};

TEST_F(MainMenu, SetupLoadsItsPicturesAndStartsEveryRunFromATypeWithoutTheSpecialShip) {
    struct Load {
        const char* file;
        int32_t count, columns, rows, tileW, tileH;
    };
    // Each picture is loaded as a tile sheet, given by its tile count, columns, rows and tile
    // size.
    const Load loads[] = {
        {"picture/menuicon.png", 15, 3, 5, 72, 24},
        {"picture/menutile.png", 6, 6, 1, 16, 16},
        {"picture/menutype.png", 6, 3, 2, 128, 128},
        {"picture/alphabet.png", 60, 20, 3, 8, 16},
    };
    for (const Load& load : loads) {
        const auto& done = HeadlessImageLoads();
        auto found = std::find_if(done.begin(), done.end(),
                                  [&](const HeadlessImageLoad& l) { return l.file == load.file; });
        ASSERT_NE(found, done.end()) << load.file;
        EXPECT_EQ(found->count, load.count) << load.file;
        EXPECT_EQ(found->columns, load.columns) << load.file;
        EXPECT_EQ(found->rows, load.rows) << load.file;
        EXPECT_EQ(found->tileW, load.tileW) << load.file;
        EXPECT_EQ(found->tileH, load.tileH) << load.file;
    }

    // A later visit: the ship choice is cleared, the cursor stays, the font is not loaded again.
    MainMenuTeardown();
    ChosenShip = 1;
    SpecialShip = 1;
    MainMenuCursor = 4;
    MainMenuState = 7;
    MainMenuScroll = 20;
    MainMenuTitleTimer = 300;
    HeadlessClearRecords();
    MainMenuSetup();
    EXPECT_EQ(ChosenShip, 0);
    EXPECT_EQ(SpecialShip, 0);
    EXPECT_EQ(MainMenuCursor, 4);
    EXPECT_EQ(MainMenuState, 0);
    EXPECT_EQ(MainMenuScroll, 0);
    EXPECT_EQ(MainMenuTitleTimer, 0);
    // Only three loads happen the second time: the alphabet sheet stays loaded from the first
    // visit.
    EXPECT_EQ(HeadlessImageLoads().size(), 3u);
}

TEST_F(MainMenu, DecideIsTakenInTheWipeInsLastFrame) {
    // DECIDE and Down are both held as fresh presses from the first wipe-in frame onward.
    HeldFrames[ButtonDecide] = 1;
    HeldFrames[ButtonDown] = 1;
    for (int32_t frame = 1; frame < WipeFrames; ++frame) {
        ASSERT_EQ(MainMenuFrame(), 0);
        EXPECT_EQ(WipeInTimer, frame);
        EXPECT_EQ(MainMenuState, 0);
    }
    // No decide sound plays while the wipe-in runs.
    EXPECT_EQ(SoundsPlayed("sound/gun08.wav"), 0);
    ASSERT_EQ(MainMenuFrame(), 0);
    EXPECT_EQ(WipeInTimer, 0);
    // The last wipe-in frame takes DECIDE: state 2 starts the wipe-out for item 0, and the cursor
    // stays put although Down was fresh too.
    EXPECT_EQ(MainMenuState, 2);
    EXPECT_EQ(MainMenuCursor, 0) << "DECIDE comes before the cursor";
    EXPECT_EQ(SoundsPlayed("sound/gun08.wav"), 1);
    EXPECT_EQ(SoundsPlayed("sound/kachi05.wav"), 0);
}

TEST_F(MainMenu, CursorWrapsAndDownBeatsUp) {
    struct Case {
        int32_t cursor, down, up;
        int32_t expected;
    };
    // Each case gives the cursor, Down's held count, Up's held count and the expected cursor. A
    // count of 1 moves, 2 to 12 do not, 13 and 25 do, so a hold repeats every 12 frames. Down wins
    // when both would move, 0 wraps up to 5 and 5 wraps down to 0, and {2, 2, 13, 1} shows that a
    // held Down which does not move leaves Up free.
    const Case cases[] = {
        {0, 0, 1, 5},   {5, 1, 0, 0},   {2, 1, 0, 3},  {3, 0, 1, 2},  {2, 1, 1, 3},
        {0, 1, 1, 1},   {5, 1, 1, 0},   {2, 2, 0, 2},  {2, 12, 0, 2}, {2, 13, 0, 3},
        {2, 25, 0, 3},  {2, 0, 13, 1},  {2, 2, 13, 1}, {2, 13, 2, 3}, {4, 0, 0, 4},
    };
    RunWipeInButLast();
    // The wipe-in's last frame, with nothing held.
    ASSERT_EQ(MainMenuFrame(), 0);
    for (const Case& c : cases) {
        MainMenuCursor = c.cursor;
        HeldFrames[ButtonDown] = c.down;
        HeldFrames[ButtonUp] = c.up;
        RunChoosingFrame();
        EXPECT_EQ(MainMenuCursor, c.expected) << "from " << c.cursor << " down " << c.down << " up " << c.up;
        // The cursor sound plays only in frames where the cursor moved.
        EXPECT_EQ(SoundsPlayed("sound/kachi05.wav"), c.expected != c.cursor ? 1 : 0);
    }
}

TEST_F(MainMenu, EachItemReturnsItsResultWhenTheWipeOutEnds) {
    for (int32_t item = 0; item < MainMenuItemCount; ++item) {
        SCOPED_TRACE(item);
        // The set-up keeps the cursor, so each item is put under it between a teardown and a
        // set-up.
        MainMenuTeardown();
        MainMenuCursor = item;
        MainMenuSetup();
        RunWipeInButLast();
        ASSERT_EQ(MainMenuFrame(), 0);
        HeldFrames[ButtonDecide] = 1;
        HeadlessClearRecords();
        // The frame of DECIDE is the wipe-out's first.
        ASSERT_EQ(MainMenuFrame(), 0);
        // DECIDE moves the state to 2 + 2 × item, a wipe-out state of its own for each item: item
        // 3 gives 8.
        EXPECT_EQ(MainMenuState, 2 + 2 * item);
        EXPECT_EQ(SoundsPlayed("sound/gun08.wav"), 1);
        HeldFrames[ButtonDecide] = 0;
        // Frames 2 to WipeFrames − 1 of the wipe-out return 0, and WipeOutTimer counts up with the
        // frame.
        for (int32_t frame = 2; frame < WipeFrames; ++frame) {
            ASSERT_EQ(MainMenuFrame(), 0) << "wipe-out frame " << frame;
            EXPECT_EQ(WipeOutTimer, frame);
        }
        // Down is held in the last wipe-out frame to show that input is no longer read.
        HeldFrames[ButtonDown] = 1;
        // That frame returns item + 1, from 1 to 6, and clears both wipe timers.
        EXPECT_EQ(MainMenuFrame(), item + 1);
        EXPECT_EQ(MainMenuCursor, item) << "no input during the wipe-out";
        EXPECT_EQ(WipeOutTimer, 0);
        EXPECT_EQ(WipeInTimer, 0);
        // The records were cleared before the decide frame, so this counts the whole wipe-out: 15
        // pieces in each of WipeFrames frames.
        EXPECT_EQ(CountDraws("picture/fadeout.png", -1), 15 * WipeFrames);
        HeldFrames[ButtonDown] = 0;
    }
}

TEST_F(MainMenu, DrawsTheLayout) {
    RunWipeInButLast();
    ASSERT_EQ(MainMenuFrame(), 0);
    MainMenuCursor = 2;
    RunChoosingFrame();

    // Per-tile counts of the background sheet in one frame: tile 0 fills 15 × 20 cells, tiles 2–4
    // fill 10 × 8 each, tile 5 is drawn 20 times and tile 1 never, and no wipe is drawn.
    EXPECT_EQ(CountDraws("picture/menutile.png", 0), 15 * 20);
    EXPECT_EQ(CountDraws("picture/menutile.png", 1), 0);
    for (int32_t tile = 2; tile <= 4; ++tile) EXPECT_EQ(CountDraws("picture/menutile.png", tile), 10 * 8);
    EXPECT_EQ(CountDraws("picture/menutile.png", 5), 20);
    EXPECT_EQ(CountDraws("picture/fadein.png", -1), 0);
    EXPECT_EQ(CountDraws("picture/fadeout.png", -1), 0);

    struct Placed {
        const char* file;
        int32_t tile, x, y;
        double scale;
    };
    // Fixed pictures, each of which must be found at its position and scale.
    const Placed placed[] = {
        {"picture/menuicon.png", 6, 272, 48, 2.0},   {"picture/menuicon.png", 7, 416, 48, 2.0},
        {"picture/menuicon.png", 8, 560, 48, 2.0},   {"picture/menuicon.png", 13, 536, 128, 4.0},
        {"picture/menutype.png", 1, 320, 320, 2.0},  {"picture/menutype.png", 4, 496, 288, 2.0},
        {"picture/menuicon.png", 0, 128, 64, 2.0},   {"picture/menuicon.png", 5, 128, 384, 2.0},
    };
    for (const Placed& p : placed) {
        const HeadlessDrawCall* call = FindDraw(p.file, p.tile);
        ASSERT_NE(call, nullptr) << p.file << " " << p.tile;
        EXPECT_EQ(call->x, p.x) << p.file << " " << p.tile;
        EXPECT_EQ(call->y, p.y) << p.file << " " << p.tile;
        EXPECT_EQ(call->scale, p.scale) << p.file << " " << p.tile;
    }
    // The title's flicker variants are not drawn outside a flicker burst.
    for (int32_t tile : {9, 10, 11, 12, 14}) EXPECT_EQ(CountDraws("picture/menuicon.png", tile), 0) << tile;

    // The items: half faded but the one under the cursor; blending is off again after them.
    for (int32_t item = 0; item < MainMenuItemCount; ++item) {
        const HeadlessDrawCall* call = FindDraw("picture/menuicon.png", item);
        ASSERT_NE(call, nullptr);
        // Items stand 64 pixels apart from y 64; every item except the one under the cursor, item
        // 2 here, is drawn with blend mode 1 at value 128.
        EXPECT_EQ(call->y, 64 + 64 * item);
        EXPECT_EQ(call->blendMode, item == 2 ? 0 : 1) << item;
        if (item != 2) {
            EXPECT_EQ(call->blendValue, 128) << item;
        }
    }
    // The version text is eight alphabet glyphs, the first being tile 21 at (512, 416), drawn with
    // blending off.
    const HeadlessDrawCall* version = FindDraw("picture/alphabet.png", 21);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->x, 512);
    EXPECT_EQ(version->y, 416);
    EXPECT_EQ(version->blendMode, 0);
    int32_t glyphs = 0;
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) glyphs += call.file == "picture/alphabet.png";
    EXPECT_EQ(glyphs, 8);

    // Back to front: background, pattern, title, border, items, version.
    const auto& calls = HeadlessDrawCalls();
    // firstOf returns the index of a tile's first draw, or the record count when the tile was not
    // drawn, which fails the comparisons that follow.
    auto firstOf = [&](const std::string& file, int32_t tile) {
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].file == file && calls[i].tile == tile) return i;
        }
        return calls.size();
    };
    EXPECT_LT(firstOf("picture/menutile.png", 0), firstOf("picture/menutile.png", 2));
    EXPECT_LT(firstOf("picture/menutile.png", 4), firstOf("picture/menuicon.png", 6));
    EXPECT_LT(firstOf("picture/menutype.png", 4), firstOf("picture/menutile.png", 5));
    EXPECT_LT(firstOf("picture/menutile.png", 5), firstOf("picture/menuicon.png", 0));
    EXPECT_LT(firstOf("picture/menuicon.png", 5), firstOf("picture/alphabet.png", 21));
}

TEST_F(MainMenu, HelpLineOfTheItemUnderTheCursor) {
    RunWipeInButLast();
    ASSERT_EQ(MainMenuFrame(), 0);
    for (int32_t item = 0; item < MainMenuItemCount; ++item) {
        MainMenuCursor = item;
        RunChoosingFrame();
        // Exactly one text call per frame: the help line at (8, 452), in white.
        ASSERT_EQ(HeadlessTextCalls().size(), 1u);
        const HeadlessTextCall& text = HeadlessTextCalls()[0];
        EXPECT_EQ(text.x, 8);
        EXPECT_EQ(text.y, 452);
        EXPECT_EQ(text.cp932, Cp932FromUtf8(HelpLines[item])) << item;
        EXPECT_EQ(text.colour, GraphicsMakeColor(255, 255, 255));
    }
}

TEST_F(MainMenu, BackgroundScrollsAndWraps) {
    struct Case {
        int32_t scrollBefore;
        int32_t groundTop, patternTop;
    };
    // The ground moves 2 pixels every second frame, the pattern 2 pixels every frame.
    const Case cases[] = {{0, -16, -46}, {1, -14, -44}, {2, -14, -42}, {30, 14, 14}, {31, -16, -48}};
    RunWipeInButLast();
    ASSERT_EQ(MainMenuFrame(), 0);
    for (const Case& c : cases) {
        MainMenuScroll = c.scrollBefore;
        RunChoosingFrame();
        // The frame adds 1 to the scroll count, wrapping at 32, before it draws.
        EXPECT_EQ(MainMenuScroll, (c.scrollBefore + 1) % 32);
        const HeadlessDrawCall* ground = FindDraw("picture/menutile.png", 0);
        const HeadlessDrawCall* pattern = FindDraw("picture/menutile.png", 2);
        ASSERT_NE(ground, nullptr);
        ASSERT_NE(pattern, nullptr);
        EXPECT_EQ(ground->x, 16);
        // With s as the new count, the pattern's top is 2s − 48 and the ground's top is 2 × (s /
        // 2) − 16 in integer division; a count of 31 before gives s = 0, pattern −48 and ground
        // −16.
        EXPECT_EQ(ground->y, c.groundTop) << "scroll before " << c.scrollBefore;
        EXPECT_EQ(pattern->x, 48);
        EXPECT_EQ(pattern->y, c.patternTop) << "scroll before " << c.scrollBefore;
    }
}

TEST_F(MainMenu, TitleFlickersInThreeBursts) {
    struct Case {
        int32_t drawnTimer;
        bool flicker;
    };
    // Drawn timer values in the bursts 240–245, 420–425 and 432–437 show the flicker; all other
    // values show the plain title.
    const Case cases[] = {{0, false},   {239, false}, {240, true}, {245, true}, {246, false}, {419, false},
                          {420, true},  {425, true},  {426, false}, {431, false}, {432, true}, {437, true}};
    RunWipeInButLast();
    ASSERT_EQ(MainMenuFrame(), 0);
    for (const Case& c : cases) {
        // The frame advances the timer before drawing, wrapping at 438, so the timer is set one
        // below the value to be drawn: for 0 it is set to 437.
        MainMenuTitleTimer = (c.drawnTimer + 437) % 438;
        RunChoosingFrame();
        ASSERT_EQ(MainMenuTitleTimer, c.drawnTimer);
        const int32_t lit = c.flicker ? 1 : 0;
        const int32_t plain = 1 - lit;
        // During a burst each plain title piece gives way to its lit counterpart: icon tiles 6–8
        // to 9–11 and 13 to 14, type tiles 1 to 2 and 4 to 5; type tiles 0 and 3 are never drawn.
        for (int32_t part = 0; part < 3; ++part) {
            EXPECT_EQ(CountDraws("picture/menuicon.png", 6 + part), plain) << c.drawnTimer;
            EXPECT_EQ(CountDraws("picture/menuicon.png", 9 + part), lit) << c.drawnTimer;
        }
        EXPECT_EQ(CountDraws("picture/menuicon.png", 13), plain) << c.drawnTimer;
        EXPECT_EQ(CountDraws("picture/menuicon.png", 14), lit) << c.drawnTimer;
        EXPECT_EQ(CountDraws("picture/menutype.png", 1), plain) << c.drawnTimer;
        EXPECT_EQ(CountDraws("picture/menutype.png", 2), lit) << c.drawnTimer;
        EXPECT_EQ(CountDraws("picture/menutype.png", 4), plain) << c.drawnTimer;
        EXPECT_EQ(CountDraws("picture/menutype.png", 5), lit) << c.drawnTimer;
        for (int32_t tile : {0, 3}) EXPECT_EQ(CountDraws("picture/menutype.png", tile), 0);
    }
}

TEST_F(MainMenu, WipeInDrawnOverEverythingUntilItEnds) {
    // The very first frame after a fresh set-up, in which the wipe-in's 15 pieces are the last
    // draws.
    HeadlessClearRecords();
    ASSERT_EQ(MainMenuFrame(), 0);
    const auto& calls = HeadlessDrawCalls();
    ASSERT_GE(calls.size(), 15u);
    for (size_t i = calls.size() - 15; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].file, "picture/fadein.png");
        EXPECT_EQ(calls[i].x, 542 - 32);
    }
}

TEST_F(MainMenu, TeardownDeletesTheMenuPicturesButKeepsTheFont) {
    // The 15 icons, 6 tiles and 6 ship-type pictures make 27 handles.
    std::vector<int32_t> handles(std::begin(MenuIcons), std::end(MenuIcons));
    handles.insert(handles.end(), std::begin(MenuTiles), std::end(MenuTiles));
    handles.insert(handles.end(), std::begin(ShipTypePictures), std::end(ShipTypePictures));
    ASSERT_EQ(handles.size(), 27u);
    int32_t w = 0;
    int32_t h = 0;
    for (int32_t handle : handles) {
        // A deleted picture reads as 0 wide, a loaded one as wider.
        GraphicsGetSize(handle, &w, &h);
        EXPECT_GT(w, 0) << handle;
    }
    MainMenuTeardown();
    for (int32_t handle : handles) {
        GraphicsGetSize(handle, &w, &h);
        EXPECT_EQ(w, 0) << handle;
    }
    // The glyph font outlives the menu's teardown and is still 8 wide.
    GraphicsGetSize(GlyphFont[0], &w, &h);
    EXPECT_EQ(w, 8);
    // Set up again so that the fixture's TearDown has a menu to tear down.
    MainMenuSetup();
}

// The real scene loop, with keys and the pad injected into the platform.
class MainMenuInLoop : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // The cursor is zeroed only once per test; Restart leaves it alone, so a later visit shows
        // where it was left.
        MainMenuCursor = 0;
        Start();
    }
    void TearDown() override {
        ReleaseGlyphFont();
        GameShutdown();
    }
    // Starts the game afresh, up to the end of the menu's wipe-in.
    void Start() {
        ASSERT_TRUE(GameStart());
        // The game's first WipeFrames frames take it through the menu's wipe-in to the list, state
        // 1.
        for (int32_t frame = 0; frame < WipeFrames; ++frame) ASSERT_TRUE(GameRunFrame());
        ASSERT_EQ(MainMenuState, 1);
    }
    void Restart() {
        // Shuts the game down, resets the headless platform and starts the game anew.
        ReleaseGlyphFont();
        GameShutdown();
        HeadlessReset();
        Start();
    }
    // Holds a key and pad bits (0 for none) until Release.
    void Hold(int32_t key, uint32_t padBits) {
        // Key 0 means no key; the pad is set on every call, so padBits 0 clears any pad bits held
        // before.
        if (key != 0) HeadlessSetKey(key, true);
        HeadlessSetPad(true, padBits, 0, 0, -1);
    }
    void Release() {
        HeadlessReleaseAllKeys();
        HeadlessSetPad(true, 0, 0, 0, -1);
    }
    // One frame held, one released.
    bool Tap(int32_t key, uint32_t padBits) {
        Hold(key, padBits);
        bool running = GameRunFrame();
        // After the held frame comes one released frame, so that the next Tap is a fresh press;
        // the result is false if either frame ended the game.
        Release();
        return running && GameRunFrame();
    }
};

TEST_F(MainMenuInLoop, KeysAndPadMoveTheCursor) {
    // From 0, Down by key and then by pad moves to 1 and then 2; three Ups then go to 1, 0 and,
    // wrapping, 5.
    ASSERT_TRUE(Tap(KeyDown, 0));
    EXPECT_EQ(MainMenuCursor, 1);
    ASSERT_TRUE(Tap(0, PadDown));
    EXPECT_EQ(MainMenuCursor, 2);
    ASSERT_TRUE(Tap(KeyUp, 0));
    EXPECT_EQ(MainMenuCursor, 1);
    ASSERT_TRUE(Tap(KeyUp, 0));
    ASSERT_TRUE(Tap(KeyUp, 0));
    EXPECT_EQ(MainMenuCursor, 5);
}

TEST_F(MainMenuInLoop, EachItemLeadsToItsScene) {
    // The scene each of the first five items leads to, in cursor order; item 5 ends the program
    // instead.
    const int32_t scenes[5] = {SceneMissionSelect, ScenePlayerSelect, SceneRankingView, SceneDictionary,
                               SceneOptionsScreen};
    for (int32_t item = 0; item < 5; ++item) {
        SCOPED_TRACE(item);
        MainMenuCursor = item;
        // DECIDE from the keyboard for some items, from the pad for the others.
        if (item % 2 == 0) {
            Hold(KeyDecide, 0);
        } else {
            Hold(0, PadDecide);
        }
        // The DECIDE frame is the wipe-out's first.
        ASSERT_TRUE(GameRunFrame());
        Release();
        // The menu scene stays until the wipe-out's last frame, which switches to the item's
        // scene.
        for (int32_t frame = 2; frame < WipeFrames; ++frame) {
            ASSERT_TRUE(GameRunFrame());
            ASSERT_EQ(CurrentSceneId, SceneMainMenu) << "wipe-out frame " << frame;
        }
        ASSERT_TRUE(GameRunFrame());
        EXPECT_EQ(CurrentSceneId, scenes[item]);
        // A new visit of the menu finds the cursor where it was left.
        Restart();
        EXPECT_EQ(MainMenuCursor, item);
    }
}

TEST_F(MainMenuInLoop, ExitEndsTheProgramAfterTheFullWipeOut) {
    // For item 5, GameRunFrame returns false after the full wipe-out, ending the loop, and the
    // wipe timer is reset.
    MainMenuCursor = 5;
    Hold(KeyDecide, 0);
    ASSERT_TRUE(GameRunFrame());
    Release();
    for (int32_t frame = 2; frame < WipeFrames; ++frame) ASSERT_TRUE(GameRunFrame()) << "wipe-out frame " << frame;
    EXPECT_FALSE(GameRunFrame());
    EXPECT_EQ(WipeOutTimer, 0);
}

}  // namespace
