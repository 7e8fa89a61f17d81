/*
 * Runs a stage of play frame by frame. InGameFrame asks StepPlayState whether the game update may
 * run, runs RunGameUpdate if so and always draws the whole scene. FinishFrame then steps any wipe
 * and gives the frame's result. PlayState carries the screen from wipe-in through playing, pause
 * and the continue prompt to one of three wipe-outs and their finished states. InGameSetup starts
 * a run; InGameSetupNext starts a later stage and keeps Continued.
 */
#include "screens/in_game.h"

#include "core/pictures.h"
#include "core/shared_state.h"
#include "core/wipes.h"
#include "engine/background.h"
#include "engine/bosses.h"
#include "engine/effects.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "engine/hud.h"
#include "engine/pause_menu.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/graphics.h"
#include "screens/glyph_text.h"
#include "stages/boss_warning.h"
#include "stages/operator_messages.h"
#include "stages/stage_dispatcher.h"
#include "stages/stage_start.h"
#include "stages/talk_window.h"

int32_t PlayState = PlayWipeIn;
// Set to 1 when a continue is taken. Only InGameSetup clears it, and the ending withholds the
// invitation while it is 1.
int32_t Continued = 0;
int32_t ContinueAllowed = 0;
// Assigned only during the wipe-in, so the label keeps that stage until the next one starts.
int32_t DisplayedStage = 0;
int32_t DemoCaptionCounter = 0;
int32_t WindowPicture = -1;

namespace {

constexpr int32_t DemoCaptionPeriod = 120;
constexpr int32_t DemoCaptionShown = 60;
// Lives and bombs after a continue.
constexpr int32_t ContinueStock = 3;

// A continue is offered in the first three missions and in the first loop of the SUB GAME.
int32_t ContinueAllowedIn(int32_t stage) {
    // Stage 3 or 26 gives 1; stage 4 or 28 gives 0, so losing the last life there fails at once.
    return (stage >= 1 && stage <= 3) || (stage >= 25 && stage <= 27) ? 1 : 0;
}

void SetUpStage() {
    WindowPicture = LoadPicture(PictureWindow);
    PlayState = PlayWipeIn;
    StartStage();
    InitPauseMenu();
    InitEnemies();
    InitEffects();
    InitBullets();
    InitBossWarning();
    InitOperatorMessages();
    LoadScrollPictures();
    LoadItemPictures();
    ContinueAllowed = ContinueAllowedIn(CurrentStage);
}

// While playing, PAUSE opens the menu and the frame runs no update.
bool PlayingStep() {
    // Returns false, so no update runs in the frame the pause opens.
    if (UpdatePauseMenu() == 1) {
        PlayState = PlayPaused;
        return false;
    }
    return true;
}

// The state step: whether the game update runs in this frame.
bool StepPlayState() {
    switch (PlayState) {
        case PlayWipeIn:
            DisplayedStage = CurrentStage;
            // The game already runs under the wipe-in; the pause opens only once it has ended.
            if (!StepWipeIn()) return true;
            PlayState = PlayPlaying;
            return PlayingStep();
        case PlayPlaying:
            return PlayingStep();
        case PlayPaused: {
            const int32_t menu = UpdatePauseMenu();
            // Menu result 0 resumes, with an update this frame, and 2 quits through a wipe-out;
            // anything else keeps the pause.
            if (menu == 0) {
                PlayState = PlayPlaying;
                return true;
            }
            if (menu == 2) PlayState = PlayQuitting;
            return false;
        }
        case PlayContinuePrompt: {
            const int32_t menu = UpdatePauseMenu();
            if (menu == 0) {
                PlayState = PlayPlaying;
                // Taking a continue resets the score to 0 and refills lives and bombs to 3, and
                // the update runs in this same frame.
                Continued = 1;
                Score = 0;
                PlayerShip.bombs = ContinueStock;
                PlayerShip.lives = ContinueStock;
                return true;
            }
            if (menu == 2) PlayState = PlayFailing;
            return false;
        }
        // Wipe-outs and finished states run no update; the scene is still drawn, frozen.
        default:
            return false;
    }
}

void DrawDemoCaption() {
    if (DemoPlayback != 1) return;
    // During demo playback, the caption shows for 60 of every 120 frames.
    DemoCaptionCounter = (DemoCaptionCounter + 1) % DemoCaptionPeriod;
    if (DemoCaptionCounter < DemoCaptionShown) DrawGlyphText("DEMO PLAY", 248, 232);
}

// Each later call draws over the earlier ones: the frame picture covers the play field, and the
// pause menu is on top.
void DrawScene() {
    DrawBackground();
    DrawEnemiesGround();
    DrawBoss();
    DrawEnemiesAir();
    DrawEffects();
    DrawBomb();
    DrawShots();
    DrawPlayerShip();
    DrawLaser();
    DrawBarrier();
    DrawPowerUpItem();
    DrawBossWarning();
    DrawBullets();
    GraphicsDrawScaledRotated(528, 240, 2.0, 0.0, WindowPicture, 1, 0);
    DrawBossHpBar();
    DrawStock();
    DrawNumber(316, 40, Score);
    DrawStageLabel(DisplayedStage);
    DrawMessageWindow();
    DrawDemoCaption();
    DrawPauseMenu();
}

// The wipe of the state and the frame's result.
int32_t FinishFrame() {
    switch (PlayState) {
        case PlayWipeIn:
            DrawWipeIn();
            return InGameStay;
        case PlayQuitting:
        case PlayFailing:
        case PlayClearing: {
            if (!StepWipeOut()) return InGameStay;
            // Each wipe-out state must be followed in the enumeration by its finished state, so
            // adding 1 on the wipe's last frame lands on Quit, Failed or Cleared.
            PlayState += 1;
            return PlayState == PlayQuit ? InGameQuit : (PlayState == PlayFailed ? InGameFailed : InGameCleared);
        }
        // Later frames keep giving the same result until the caller leaves the screen.
        case PlayQuit:
            return InGameQuit;
        case PlayFailed:
            return InGameFailed;
        case PlayCleared:
            return InGameCleared;
        default:
            return InGameStay;
    }
}

}  // namespace

void RunGameUpdate() {
    const int32_t outcome = RunStageScript();
    // A clear or failure from the script starts a wipe-out, but the rest of this update still
    // runs.
    if (outcome == StageCleared) PlayState = PlayClearing;
    if (outcome == StageFailed) PlayState = PlayFailing;
    UpdateBullets();
    // Losing the last life overrides a clear or failure of the same frame.
    if (UpdatePlayerShip() == 1) {
        if (ContinueAllowed == 1) {
            OpenPauseMenu(PauseKindContinue);
            PlayState = PlayContinuePrompt;
        } else {
            PlayState = PlayFailing;
        }
    }
    // The replay cursor moves only in frames that run the update, so paused frames don't advance
    // it.
    if (DemoPlayback == 1) ReplayCursor += 1;
    AdvanceScrollPhases();
    BackgroundViewX = ViewX;
    UpdateEnemies();
    UpdateBoss();
    UpdateEffects();
    UpdateMessageWindow();
    UpdateBossWarning();
    UpdatePowerUpItem();
}

void InGameSetup() {
    SetUpStage();
    // Cleared only for a new run. InGameSetupNext leaves it, so a continue in an earlier stage
    // still counts at the ending.
    Continued = 0;
}

void InGameSetupNext() { SetUpStage(); }

int32_t InGameFrame() {
    if (StepPlayState()) RunGameUpdate();
    DrawScene();
    return FinishFrame();
}

void InGameTeardown() {
    GraphicsDeleteHandle(WindowPicture, 0);
    ReleasePlayerPictures();
    ReleasePauseMenuPictures();
    ReleaseScrollPictures();
    ReleaseEnemyPictures();
    ReleaseEffects();
    ReleaseBulletPictures();
    ReleaseWarningPictures();
    ReleaseOperatorMessagePictures();
    ReleaseItemPictures();
}

// Stages 1 to 24 show their number, and 25 to 27 show 1 to 3. Stages 28 to 30 show 2-1 to 2-3:
// stage 29 draws 2, a dash and 29 - 27 = 2. Any other stage draws no label.
void DrawStageLabel(int32_t stage) {
    if (stage >= 1 && stage <= 24) {
        DrawNumber(284, 16, stage);
    } else if (stage >= 25 && stage <= 27) {
        DrawNumber(284, 16, stage - 24);
    } else if (stage >= 28 && stage <= 30) {
        // The second loop reads "2-1" to "2-3".
        DrawNumber(272, 16, 2);
        GraphicsDrawScaledRotated(568, 32, 2.0, 0.0, NumberPictures[NumberDash], 1, 0);
        DrawNumber(292, 16, stage - 27);
    }
}
