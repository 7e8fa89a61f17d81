// The in-game scene: the play states, the update and draw of each frame, continues, the stage
// label and the DEMO PLAY caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/buttons.h"
#include "core/save_record.h"
#include "core/shared_state.h"
#include "core/sound_table.h"
#include "core/wipes.h"
#include "engine/hud.h"
#include "screens/in_game.h"
#include "engine/pause_menu.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/headless.h"
#include "screens/glyph_text.h"
#include "stages/stage_dispatcher.h"
#include "stages/talk_window.h"
#include "tests/harness/harness.h"
#include "tests/screen_checks.h"

namespace {

// Fixture for the in-game scene; `started` records whether the scene was set up, so TearDown and a
// second Start tear it down exactly once.
class InGameTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The shared run flags are zeroed before each test, so no test sees a demo, a special
        // ship, a ship choice, a carried score or MESSAGE WAIT left on by another.
        DemoPlayback = 0;
        SpecialShip = 0;
        ChosenShip = 0;
        CarriedScore = 0;
        SaveData.messageWait = 0;
    }
    void TearDown() override {
        // Only a test that called Start has an in-game scene to tear down.
        if (started) InGameTeardown();
        ScreenTest::TearDown();
        // Cleared again afterwards as well, because the demo caption test turns DemoPlayback on
        // and the flag is shared with the other scenes' tests.
        DemoPlayback = 0;
    }

    void Start(int32_t stage) {
        // A test that loops over stages calls Start many times, so the previous stage is torn down
        // before the next one is set up.
        if (started) InGameTeardown();
        CurrentStage = stage;
        // Both wipe timers are zeroed so that InGameSetup begins a fresh wipe-in instead of
        // resuming one an earlier scene left running.
        WipeInTimer = 0;
        WipeOutTimer = 0;
        InGameSetup();
        started = true;
    }

    static void Release() { ReleaseAll(); }
    // A held count of 1 is what the scene reads as a fresh press; ReleaseAll first makes the
    // pressed button the only one held.
    static void Press(int32_t button) {
        ReleaseAll();
        HeldFrames[button] = 1;
    }

    // One frame; whether the game update ran in it (the ship's animation counts updates).
    static bool Frame(int32_t* result = nullptr) {
        // The animation counter moves only in frames where the game update runs, so a change
        // across InGameFrame tells an update frame from a paused, prompting or wiping frame.
        const int32_t before = PlayerShip.shipAnim;
        const int32_t r = InGameFrame();
        if (result != nullptr) *result = r;
        return PlayerShip.shipAnim != before;
    }

    static void FinishWipeIn() {
        // With nothing held, the last wipe-in frame, which already tests PAUSE, opens no pause
        // menu.
        Release();
        while (PlayState == PlayWipeIn) Frame();
    }

    // Where the stage's own enemies do not matter: the barrier keeps the ship alive throughout.
    static void Shield() { PlayerShip.invincible = 1 << 20; }

    // The ship destroyed with no life left, one update away from game over.
    static void LoseLastLifeNextUpdate() {
        // With no lives left and the death timer at 1, the next update ends the run; control 0
        // matches a destroyed ship, and the continue test shows it back at 1 after the respawn.
        PlayerShip.lives = 0;
        PlayerShip.deathTimer = 1;
        PlayerShip.control = 0;
    }

    bool started = false;
};

TEST_F(InGameTest, TheFirstFrameRunsTheUpdateAndDrawsTheWipeAtOne) {
    Start(5);
    EXPECT_EQ(PlayState, PlayWipeIn);
    HeadlessClearRecords();
    int32_t result = -1;
    EXPECT_TRUE(Frame(&result));
    EXPECT_EQ(result, InGameStay);
    // The wipe-in counts from 1 in its first frame, and the stage to display is already taken from
    // CurrentStage.
    EXPECT_EQ(WipeInTimer, 1);
    EXPECT_EQ(DisplayedStage, 5);
    const std::vector<HeadlessDrawCall>& calls = HeadlessDrawCalls();
    // The wipe is 15 pieces; the last 15 draw calls must all be its picture at the same x, so
    // nothing the update draws lands over it.
    ASSERT_GE(calls.size(), 15u);
    // The wipe is the last thing drawn, over everything.
    for (size_t i = calls.size() - 15; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].handle, WipeInPicture);
        EXPECT_EQ(calls[i].x, 542 - 32);
    }
}

TEST_F(InGameTest, NoPauseDuringTheWipeInAndThePauseFrameRunsNoUpdate) {
    Start(1);
    // In frames 1 to WipeFrames − 1 a fresh PAUSE press is ignored each frame, yet the update
    // still runs, so the field moves behind the wipe.
    for (int32_t frame = 1; frame < WipeFrames; ++frame) {
        Press(ButtonPause);
        EXPECT_TRUE(Frame());
        EXPECT_EQ(PlayState, PlayWipeIn);
        EXPECT_EQ(PauseMenu.state, PauseClosed);
    }
    // The 35th frame ends the wipe-in and tests PAUSE at once: it opens, and no update runs.
    Press(ButtonPause);
    EXPECT_FALSE(Frame());
    EXPECT_EQ(PlayState, PlayPaused);
    // Both timers read 0 once the wipe-in has ended, since no wipe-out has begun.
    EXPECT_EQ(WipeInTimer, 0);
    EXPECT_EQ(WipeOutTimer, 0);
    // A held count of 2 is not a fresh press, so holding PAUSE does not close the menu it opened.
    HeldFrames[ButtonPause] = 2;
    EXPECT_FALSE(Frame());
    Release();
    // With nothing pressed the game stays paused, and no update runs for as long as it does.
    for (int32_t frame = 0; frame < 10; ++frame) EXPECT_FALSE(Frame());
    EXPECT_EQ(PlayState, PlayPaused);
    // The frame in which the pause closes runs one update.
    Press(ButtonPause);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(PlayState, PlayPlaying);
    // After the pause closes, updates run in every frame again.
    Release();
    EXPECT_TRUE(Frame());
}

TEST_F(InGameTest, QuittingFromThePauseWipesOutAndReturnsOne) {
    Start(7);
    FinishWipeIn();
    Press(ButtonPause);
    Frame();
    // Down moves the pause menu's cursor to its second entry; the next PAUSE press chooses it and
    // starts the quit.
    Press(ButtonDown);
    Frame();
    Press(ButtonPause);
    int32_t result = -1;
    // The choosing frame runs no update and is already the wipe-out's first, so WipeOutTimer reads
    // 1 while the scene still returns InGameStay.
    EXPECT_FALSE(Frame(&result));
    EXPECT_EQ(PlayState, PlayQuitting);
    EXPECT_EQ(result, InGameStay);
    EXPECT_EQ(WipeOutTimer, 1);
    Release();
    // Frames 2 to WipeFrames − 1 of the wipe-out stay in the scene without updating.
    for (int32_t frame = 2; frame < WipeFrames; ++frame) {
        EXPECT_FALSE(Frame(&result));
        ASSERT_EQ(result, InGameStay);
    }
    // Frame WipeFrames ends the wipe-out: it returns InGameQuit, the state becomes PlayQuit and
    // the timer goes back to 0.
    Frame(&result);
    EXPECT_EQ(result, InGameQuit);
    EXPECT_EQ(PlayState, PlayQuit);
    EXPECT_EQ(WipeOutTimer, 0);
    // Once quit, further frames keep returning InGameQuit instead of starting another wipe.
    Frame(&result);
    EXPECT_EQ(result, InGameQuit);
}

TEST_F(InGameTest, ContinuesAreOfferedInTheFirstThreeMissionsAndTheFirstLoop) {
    for (int32_t stage = 1; stage <= 30; ++stage) {
        Start(stage);
        // Stages 1–3 and 25–27 offer a continue; stage 4 and stage 28, for example, both set
        // ContinueAllowed to 0.
        const bool offered = stage <= 3 || (stage >= 25 && stage <= 27);
        EXPECT_EQ(ContinueAllowed, offered ? 1 : 0) << stage;
    }
}

TEST_F(InGameTest, TheLastLifeLostOverridesAClearOfTheSameFrame) {
    struct Case {
        int32_t stage;
        int32_t state;
    };
    // Stage 2 offers continues, so losing the last life opens the continue prompt; stage 4 does
    // not, so it goes straight to failing.
    for (const Case c : {Case{2, PlayContinuePrompt}, Case{4, PlayFailing}}) {
        SCOPED_TRACE(c.stage);
        Start(c.stage);
        FinishWipeIn();
        ASSERT_EQ(PlayState, PlayPlaying);
        // The clear is flagged for the same update that loses the last life, and in both cases the
        // life loss wins.
        StageOutcome = StageCleared;
        LoseLastLifeNextUpdate();
        EXPECT_TRUE(Frame());
        EXPECT_EQ(PlayState, c.state);
        if (c.state == PlayContinuePrompt) {
            EXPECT_EQ(PauseMenu.state, PauseOpen);
            EXPECT_EQ(PauseMenu.kind, PauseKindContinue);
            // The prompt opens with its cursor on entry 0, which a PAUSE press takes as continuing
            // (see the continue test).
            EXPECT_EQ(PauseMenu.cursor, 0);
        }
    }
}

TEST_F(InGameTest, AClearEndsTheStageWithThreeAfterTheWipeOut) {
    Start(8);
    FinishWipeIn();
    StageOutcome = StageCleared;
    // The clearing frame's update runs and switches to PlayClearing; that frame is the wipe-out's
    // first.
    EXPECT_TRUE(Frame());
    EXPECT_EQ(PlayState, PlayClearing);
    int32_t result = InGameStay;
    int32_t frames = 0;
    // The cap of 100 frames keeps a scene that never ends from hanging the test.
    while (result == InGameStay && frames < 100) {
        EXPECT_FALSE(Frame(&result));
        ++frames;
    }
    // After the clearing frame, WipeFrames − 1 more frames without an update complete the
    // wipe-out, and the last of them returns InGameCleared.
    EXPECT_EQ(frames, WipeFrames - 1);
    EXPECT_EQ(result, InGameCleared);
}

TEST_F(InGameTest, AContinueRestoresThreeLivesAndBombsAndTheRespawnTakesOne) {
    Start(1);
    FinishWipeIn();
    // A nonzero score and no bombs, so the continue's reset to 0 and its refill to 3 are both
    // visible.
    Score = 123450;
    PlayerShip.bombs = 0;
    LoseLastLifeNextUpdate();
    Frame();
    ASSERT_EQ(PlayState, PlayContinuePrompt);
    // The prompt holds the field until the player answers.
    for (int32_t frame = 0; frame < 5; ++frame) EXPECT_FALSE(Frame());
    // PAUSE on the prompt's first entry continues; that frame runs an update, in which the ship
    // respawns.
    Press(ButtonPause);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(PlayState, PlayPlaying);
    EXPECT_EQ(Continued, 1);
    EXPECT_EQ(Score, 0);
    // Three lives are restored and the respawn takes one at once, leaving 2; control is back and
    // the death timer is cleared in the same frame.
    EXPECT_EQ(PlayerShip.lives, 2);
    EXPECT_EQ(PlayerShip.bombs, 3);
    EXPECT_EQ(PlayerShip.control, 1);
    EXPECT_EQ(PlayerShip.deathTimer, 0);
    // The next stage of the run keeps the mark; a new run clears it.
    InGameTeardown();
    CurrentStage = 2;
    InGameSetupNext();
    EXPECT_EQ(Continued, 1);
    InGameTeardown();
    InGameSetup();
    EXPECT_EQ(Continued, 0);
}

TEST_F(InGameTest, TheMessageWaitPauseStopsTheGameButNeverReplacesTheContinuePrompt) {
    for (bool loseLife : {false, true}) {
        SCOPED_TRACE(loseLife);
        Start(2);
        FinishWipeIn();
        // Between two runs of the script, a message one frame before its MESSAGE WAIT moment.
        while (StageClock.frameInTick != 5) Frame();
        // The message window is made active with its own timer, and MESSAGE WAIT is on for this
        // one update only, since it is switched off right after.
        SaveData.messageWait = 1;
        MessageWindow.active = 1;
        MessageWindow.timer = 35;
        MessageWindow.endTime = 288;
        if (loseLife) LoseLastLifeNextUpdate();
        EXPECT_TRUE(Frame());
        SaveData.messageWait = 0;
        // The timer went from 35 to 36, so the window ran in the same update that opened the
        // pause.
        EXPECT_EQ(MessageWindow.timer, 36);
        EXPECT_EQ(PauseMenu.state, PauseOpen);
        // When the last life is lost in the same update, the continue prompt takes the pause menu
        // instead of the MESSAGE WAIT pause.
        EXPECT_EQ(PauseMenu.kind, loseLife ? PauseKindContinue : PauseKindMessageWait);
        // The MESSAGE WAIT pause opens during the update while PlayState still reads PlayPlaying;
        // the next frame, which runs no update, is the one that switches it to PlayPaused.
        EXPECT_EQ(PlayState, loseLife ? PlayContinuePrompt : PlayPlaying);
        EXPECT_FALSE(Frame());
        EXPECT_EQ(PlayState, loseLife ? PlayContinuePrompt : PlayPaused);
        // In the MESSAGE WAIT pause a press of Down does nothing; PAUSE resumes (or continues).
        if (!loseLife) {
            // Down in that pause moves nothing and runs no update.
            Press(ButtonDown);
            EXPECT_FALSE(Frame());
        }
        // PAUSE resumes from the message pause or takes the continue; either way the frame runs an
        // update and the state is back to PlayPlaying.
        Press(ButtonPause);
        EXPECT_TRUE(Frame());
        EXPECT_EQ(PlayState, PlayPlaying);
        // Continued marks only the run that used a continue.
        EXPECT_EQ(Continued, loseLife ? 1 : 0);
    }
}

TEST_F(InGameTest, GivingUpFailsTheStage) {
    Start(3);
    FinishWipeIn();
    LoseLastLifeNextUpdate();
    Frame();
    // Down moves the prompt's cursor to its second entry, and PAUSE then chooses it, giving up
    // without using a continue.
    Press(ButtonDown);
    Frame();
    Press(ButtonPause);
    EXPECT_FALSE(Frame());
    EXPECT_EQ(PlayState, PlayFailing);
    EXPECT_EQ(Continued, 0);
    // The failing wipe-out then runs until the scene returns InGameFailed.
    Release();
    int32_t result = InGameStay;
    while (result == InGameStay) Frame(&result);
    EXPECT_EQ(result, InGameFailed);
    EXPECT_EQ(PlayState, PlayFailed);
}

TEST_F(InGameTest, TheStageLabelReadsTheMissionOrTheSubGameStage) {
    // The lambda rebuilds the label's text from its draw calls: each drawn handle is looked up in
    // NumberPictures, its index is the digit, and NumberDash becomes '-'.
    const auto label = [](int32_t stage) {
        HeadlessClearRecords();
        DrawStageLabel(stage);
        std::vector<HeadlessDrawCall> calls = HeadlessDrawCalls();
        // Sorted by x, because the draws do not come left to right: stage 12 draws its units digit
        // first.
        std::sort(calls.begin(), calls.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        std::string text;
        for (const HeadlessDrawCall& call : calls) {
            const int32_t* tile = std::find(NumberPictures, NumberPictures + NumberTileCount, call.handle);
            const int32_t t = static_cast<int32_t>(tile - NumberPictures);
            text += t == NumberDash ? '-' : static_cast<char>('0' + t);
            // Every glyph of the label is drawn on the same row.
            EXPECT_EQ(call.y, 32);
        }
        return text;
    };
    for (int32_t stage = 1; stage <= 24; ++stage) EXPECT_EQ(label(stage), std::to_string(stage));
    // Stages 25–27 read as 1–3, and stages 28–30 read as 2-1 to 2-3.
    EXPECT_EQ(label(25), "1");
    EXPECT_EQ(label(26), "2");
    EXPECT_EQ(label(27), "3");
    EXPECT_EQ(label(28), "2-1");
    EXPECT_EQ(label(29), "2-2");
    EXPECT_EQ(label(30), "2-3");
    // In draw order, stage 29 runs left to right at 544, 568 and 584, while stage 12 draws 2 at
    // 568 and then 1 at 552, 16 pixels to its left.
    label(29);
    std::vector<int32_t> xs;
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) xs.push_back(call.x);
    EXPECT_EQ(xs, (std::vector<int32_t>{544, 568, 584}));
    label(12);
    xs.clear();
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) xs.push_back(call.x);
    EXPECT_EQ(xs, (std::vector<int32_t>{568, 552}));
}

TEST_F(InGameTest, TheDemoCaptionBlinksOneSecondOnAndOneOff) {
    DemoPlayback = 1;
    Start(6);
    // The barrier keeps the replayed ship alive for all 240 frames.
    Shield();
    // The caption counter starts at 0 so that the blink's phase is known.
    DemoCaptionCounter = 0;
    const auto captionDrawn = [] {
        for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
            // The caption counts as drawn in any frame that has a draw from the glyph font.
            if (std::find(GlyphFont, GlyphFont + GlyphTileCount, call.handle) != GlyphFont + GlyphTileCount) {
                return true;
            }
        }
        return false;
    };
    std::vector<int32_t> shown;
    for (int32_t frame = 1; frame <= 240; ++frame) {
        HeadlessClearRecords();
        Frame();
        if (captionDrawn()) shown.push_back(frame);
    }
    // 120 of the 240 frames show it: frames 1–59 are lit, the next lit frame is 120, and the last
    // frame, 240, is lit too.
    ASSERT_EQ(shown.size(), 120u);
    EXPECT_EQ(shown[0], 1);
    EXPECT_EQ(shown[58], 59);
    EXPECT_EQ(shown[59], 120);
    EXPECT_EQ(shown[60], 121);
    EXPECT_EQ(shown.back(), 240);
    // The replay advances once per update.
    EXPECT_EQ(ReplayCursor, 240);
}

TEST_F(InGameTest, AStageFlownFromCodeShowsTheFieldTheShipAndTheHud) {
    Start(1);
    Shield();
    Release();
    Frame();
    HarnessScreenshot("in_game_01_wipe_in");
    FinishWipeIn();
    // fly adds one to each listed button's held count every frame, so the first frame reads as a
    // fresh press and the later ones as held; everything is released afterwards.
    const auto fly = [](std::vector<int32_t> buttons, int32_t frames) {
        for (int32_t frame = 0; frame < frames; ++frame) {
            for (int32_t b : buttons) HeldFrames[b] += 1;
            Frame();
        }
        Release();
    };
    fly({ButtonUp, ButtonLeft}, 20);
    fly({ButtonShot}, 12);
    HarnessScreenshot("in_game_02_shooting");
    EXPECT_GT(CountActiveShots(), 0);
    fly({ButtonLaser}, 24);
    HarnessScreenshot("in_game_03_laser");
    EXPECT_GT(PlayerShip.laserSegments, 0);
    fly({ButtonRight}, 30);
    fly({ButtonBomb}, 20);
    HarnessScreenshot("in_game_04_bomb_comet");
    EXPECT_GT(PlayerShip.bombTimer, 0);
    fly({}, 55);
    HarnessScreenshot("in_game_05_bomb_sweep");
    fly({}, 40);
    HarnessScreenshot("in_game_06_bomb_fronts");
    Press(ButtonPause);
    Frame();
    EXPECT_EQ(PlayState, PlayPaused);
    HarnessScreenshot("in_game_07_paused");
    Press(ButtonPause);
    Frame();
    EXPECT_EQ(PlayState, PlayPlaying);
    fly({ButtonShot, ButtonLeft}, 8);
    HarnessScreenshot("in_game_08_resumed");
    // The field is drawn: some pixel of the ground left of the frame is not black.
    bool lit = false;
    // The sample grid steps 37 pixels down and 23 across over the area left of the frame; the mask
    // drops the top byte so that only the colour counts.
    for (int32_t y = 20; y < 460 && !lit; y += 37) {
        for (int32_t x = 10; x < 410 && !lit; x += 23) lit = (HeadlessReadPixel(x, y) & 0x00FFFFFF) != 0;
    }
    EXPECT_TRUE(lit);
}

TEST_F(InGameTest, TheBTypeSpreadsItsShotsAndLasersFromCloserOptions) {
    // ChosenShip 1 is the ship this test calls B-TYPE.
    ChosenShip = 1;
    Start(5);
    Shield();
    FinishWipeIn();
    for (int32_t frame = 0; frame < 6; ++frame) {
        HeldFrames[ButtonShot] += 1;
        HeldFrames[ButtonRight] += 1;
        Frame();
    }
    HarnessScreenshot("in_game_09_b_type_shots");
    // Shot slot 12 holds the left outer B-type shot, moving left.
    EXPECT_EQ(ShotPool[12].kind, ShotLeftOuterB);
    EXPECT_LT(ShotPool[12].vx, 0.0);
    Release();
    for (int32_t frame = 0; frame < 30; ++frame) {
        HeldFrames[ButtonLaser] += 1;
        Frame();
    }
    HarnessScreenshot("in_game_10_b_type_laser");
    // After LASER has been held for 30 frames, the charge reads 6 and at least 15 laser segments
    // are out.
    EXPECT_EQ(PlayerShip.laserCharge, 6);
    EXPECT_GE(PlayerShip.laserSegments, 15);
}

}  // namespace
