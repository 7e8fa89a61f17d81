#include "tools/replay/subgame_trace.h"

#include <random>

#include "app/scene_loop.h"
#include "core/shared_state.h"
#include "engine/player_ship.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "screens/in_game.h"
#include "screens/main_menu.h"
#include "stages/play_state.h"
#include "stages/stage_dispatcher.h"

namespace {

// Default keys by DirectInput scan code.
constexpr int32_t KeyDecide = 44;  // Z
constexpr int32_t KeyShot = 45;    // X
constexpr int32_t KeyDown = 208;

// The main menu's item that opens the player select.
constexpr int32_t SubGameItem = 1;
// Far more frames than the six stages and their screens take: a flight that has not reached
// the second loop's ending by then never will.
constexpr int32_t FrameLimit = 200000;
// What the runner's --invincible keeps on the ship: low enough that its count-down never reaches
// the moment at which a respawn lets the enemies fire again.
constexpr int32_t KeptInvincibility = 2;

// The keys of one frame: SHOT held in a stage, else a fresh press every other frame (the main
// menu's cursor first brought down to the SUB GAME).
void SetKeys(int32_t frame) {
    HeadlessReleaseAllKeys();
    if (CurrentSceneId == SceneInGame) {
        HeadlessSetKey(KeyShot, true);
        return;
    }
    if (frame % 2 == 1) return;
    const bool cursorOff = CurrentSceneId == SceneMainMenu && MainMenuCursor != SubGameItem;
    HeadlessSetKey(cursorOff ? KeyDown : KeyDecide, true);
}

}  // namespace

SubGamePlay PlaySubGame(const ReplayTrace* expected) {
    SubGamePlay flight;
    ReplayPlay& play = flight.play;
    HeadlessEnable(true);
    // As the program starts: no stage yet, no run's marks, the menu's cursor on its first item and
    // every play record at its start value.
    CurrentStage = 0;
    CarriedScore = 0;
    ChosenShip = 0;
    RememberedShip = 0;
    SpecialShip = 0;
    DemoPlayback = 0;
    SubGameCleared = 0;
    SecondLoopCleared = 0;
    SecondLoopInvited = 0;
    Continued = 0;
    ContinueAllowed = 0;
    MainMenuCursor = 0;
    PlayerShip = PlayerShipRecord{};
    RandomSeed(static_cast<int32_t>(std::mt19937::default_seed));
    ResetPlayState();
    if (!GameStart()) return flight;
    int32_t scene = CurrentSceneId;
    for (int32_t frame = 0; frame < FrameLimit; ++frame) {
        SetKeys(frame);
        HeadlessSkipDrawing(true);
        HeadlessClearRecords();
        if (CurrentSceneId == SceneInGame && PlayerShip.invincible < KeptInvincibility) {
            PlayerShip.invincible = KeptInvincibility;
        }
        const bool running = GameRunFrame();
        flight.frames = frame + 1;
        if (CurrentSceneId == SceneInGame && scene != SceneInGame) {
            flight.stages.push_back(CurrentStage);
            flight.stageStarts.push_back(frame);
        }
        scene = CurrentSceneId;
        flight.reachedEnding = CurrentSceneId == SceneEndingScreen && CurrentStage == LastStage;
        const bool last = flight.reachedEnding || !running;
        if (frame % TraceEvery != 0 && !last) continue;
        play.trace.points.push_back({frame, GameStateHash()});
        if (expected != nullptr && !CheckTracePoint(play, *expected, play.trace.points.size() - 1)) break;
        if (last) break;
    }
    if (expected != nullptr) CheckTraceEnd(play, *expected);
    flight.livesAtEnd = PlayerShip.lives;
    HeadlessSkipDrawing(false);
    HeadlessReleaseAllKeys();
    GameShutdown();
    return flight;
}

int32_t StageAtFrame(const SubGamePlay& flight, int32_t frame) {
    int32_t stage = 0;
    for (size_t i = 0; i < flight.stages.size() && flight.stageStarts[i] <= frame; ++i) stage = flight.stages[i];
    return stage;
}

std::string SubGameTraceFileName() { return "subgame.trace"; }
