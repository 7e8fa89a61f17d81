// The in-game scene: one stage from wipe-in to wipe-out.
#pragma once
#include <cstdint>

enum PlayStateId : int32_t {
    PlayWipeIn = 0,
    PlayPlaying = 1,
    PlayPaused = 2,
    PlayQuitting = 3,
    PlayQuit = 4,
    PlayContinuePrompt = 5,
    PlayFailing = 6,
    PlayFailed = 7,
    PlayClearing = 8,
    PlayCleared = 9,
};

// InGameFrame's results.
constexpr int32_t InGameStay = 0;
constexpr int32_t InGameQuit = 1;
constexpr int32_t InGameFailed = 2;
constexpr int32_t InGameCleared = 3;

extern int32_t PlayState;
// The player accepted a continue in this run (kept across SUB GAME stages).
extern int32_t Continued;
// Losing the last life offers a continue.
extern int32_t ContinueAllowed;
// The stage number the HUD shows, copied from CurrentStage during the wipe-in.
extern int32_t DisplayedStage;
// 0..119; "DEMO PLAY" shows while it is below 60.
extern int32_t DemoCaptionCounter;
// PictureWindow, the frame right of the field.
extern int32_t WindowPicture;

void InGameSetup();
void InGameSetupNext();
int32_t InGameFrame();
void InGameTeardown();

// The game update of one frame: the stage script, bullets, ship, scroll, enemies, boss, effects,
// talk window, boss warning and item, in this order. InGameFrame runs it when the state lets it.
void RunGameUpdate();

// The stage number in the HUD: "1".."24", "1".."3" for the SUB GAME, "2-1".."2-3" for its second loop.
void DrawStageLabel(int32_t stage);
