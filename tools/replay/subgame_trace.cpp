#include "tools/replay/subgame_trace.h"

#include <random>

#include "app/scene_loop.h"
#include "core/shared_state.h"
#include "engine/bosses.h"
#include "engine/enemies.h"
#include "engine/player_ship.h"
#include "engine/stage_clock.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "screens/in_game.h"
#include "screens/main_menu.h"
#include "screens/player_select.h"
#include "stages/play_state.h"
#include "stages/stage_dispatcher.h"

namespace {

// Default keys by DirectInput scan code.
constexpr int32_t KeyDecide = 44;  // Z, also LASER
constexpr int32_t KeyShot = 45;    // X
constexpr int32_t KeyLaser = 44;
constexpr int32_t KeyUp = 200;
constexpr int32_t KeyLeft = 203;
constexpr int32_t KeyRight = 205;
constexpr int32_t KeyDown = 208;

// The main menu's item that opens the player select.
constexpr int32_t SubGameItem = 1;
// The stage in which Break Draft comes.
constexpr int32_t BreakDraftStage = 27;
// Far more frames than the six stages and their screens take: a flight that has not reached
// its end by then never will.
constexpr int32_t FrameLimit = 200000;
// What the runner's --invincible keeps on the ship: low enough that its count-down never reaches
// the moment at which a respawn lets the enemies fire again.
constexpr int32_t KeptInvincibility = 2;
// Where the ship keeps itself against Break Draft: this far below its centre the laser's column
// and the aura both reach it (it is 80 units tall); the ship moves once it is a step off.
constexpr int32_t BelowBreakDraft = 40;
constexpr int32_t KeepWithin = 3;

int32_t RouteShip(SubGameRoute route) { return route == RouteBreakDraftDown ? ShipTypeB : ShipTypeA; }

bool FightingBreakDraft(SubGameRoute route) {
    return route == RouteBreakDraftDown && CurrentStage == BreakDraftStage && BossActive == 1 &&
           BossBody.type == BreakDraft;
}

// LASER held, the ship steered to stand just below Break Draft.
void ChaseBreakDraft() {
    HeadlessSetKey(KeyLaser, true);
    const int32_t dx = static_cast<int32_t>(BossBody.x) - static_cast<int32_t>(PlayerShip.x);
    const int32_t dy = static_cast<int32_t>(BossBody.y) + BelowBreakDraft - static_cast<int32_t>(PlayerShip.y);
    if (dx > KeepWithin) HeadlessSetKey(KeyRight, true);
    if (dx < -KeepWithin) HeadlessSetKey(KeyLeft, true);
    if (dy > KeepWithin) HeadlessSetKey(KeyDown, true);
    if (dy < -KeepWithin) HeadlessSetKey(KeyUp, true);
}

// The keys of one frame: in a stage SHOT held (or Break Draft chased), else a fresh press every
// other frame: the main menu's cursor first brought down to the SUB GAME, the player select's
// across to the route's ship, then DECIDE.
void SetKeys(SubGameRoute route, int32_t frame) {
    HeadlessReleaseAllKeys();
    if (CurrentSceneId == SceneInGame) {
        if (FightingBreakDraft(route)) {
            ChaseBreakDraft();
        } else {
            HeadlessSetKey(KeyShot, true);
        }
        return;
    }
    if (frame % 2 == 1) return;
    int32_t key = KeyDecide;
    if (CurrentSceneId == SceneMainMenu && MainMenuCursor != SubGameItem) key = KeyDown;
    if (CurrentSceneId == ScenePlayerSelect && PlayerSelectCursor != RouteShip(route)) {
        key = PlayerSelectCursor < RouteShip(route) ? KeyRight : KeyLeft;
    }
    HeadlessSetKey(key, true);
}

// What the frame about to run may show: the stage's clock and the field's units as they stand.
struct FrameWatch {
    bool inGame = false;
    int32_t tick = 0;
    int32_t frameInTick = 0;
    int32_t outcome = StageRunning;
    bool bossUp = false;
    bool active[EnemySlotCount] = {};
};

FrameWatch WatchBefore() {
    FrameWatch watch;
    watch.inGame = CurrentSceneId == SceneInGame;
    watch.tick = StageClock.tick;
    watch.frameInTick = StageClock.frameInTick;
    watch.outcome = StageOutcome;
    watch.bossUp = watch.inGame && BossActive == 1;
    for (int32_t slot = 0; slot < EnemySlotCount; ++slot) watch.active[slot] = EnemyPool[slot].active == 1;
    return watch;
}

// Notes what the frame did: the units its script run placed, a boss that left, the stage's end.
// True when the script ended the stage in this frame.
bool NoteFrame(const FrameWatch& before, SubGamePlay& flight) {
    if (!before.inGame || CurrentSceneId != SceneInGame) return false;
    // A stage start clears the boss record too: that is no ending.
    if (before.bossUp && BossActive != 1 && BossBody.type != 0) {
        flight.bossEnds.push_back({CurrentStage, BossBody.type, StageClock.tick, BossBody.hp < 1});
    }
    const bool scriptRan = before.frameInTick == 0 && StageClock.frameInTick == 1;
    if (!scriptRan) return false;
    for (int32_t slot = 0; slot < EnemySlotCount; ++slot) {
        if (EnemyPool[slot].active == 1 && !before.active[slot]) {
            flight.placements.push_back({CurrentStage, before.tick, EnemyPool[slot].type});
        }
    }
    if (before.outcome != StageRunning || StageOutcome == StageRunning) return false;
    if (!flight.stageEndTicks.empty()) flight.stageEndTicks.back() = before.tick;
    return true;
}

}  // namespace

SubGamePlay PlaySubGame(SubGameRoute route, const ReplayTrace* expected) {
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
        SetKeys(route, frame);
        HeadlessSkipDrawing(true);
        HeadlessClearRecords();
        if (CurrentSceneId == SceneInGame && PlayerShip.invincible < KeptInvincibility) {
            PlayerShip.invincible = KeptInvincibility;
        }
        const FrameWatch before = WatchBefore();
        const bool running = GameRunFrame();
        flight.frames = frame + 1;
        if (CurrentSceneId == SceneInGame && scene != SceneInGame) {
            flight.stages.push_back(CurrentStage);
            flight.stageStarts.push_back(frame);
            flight.stageEndTicks.push_back(-1);
        }
        scene = CurrentSceneId;
        const bool stageEnded = NoteFrame(before, flight);
        if (route == RouteBothLoops) {
            flight.reachedEnd = CurrentSceneId == SceneEndingScreen && CurrentStage == LastStage;
        } else {
            flight.reachedEnd = stageEnded && CurrentStage == BreakDraftStage;
        }
        const bool last = flight.reachedEnd || !running;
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

std::string SubGameTraceFileName(SubGameRoute route) {
    return route == RouteBreakDraftDown ? "subgame_break_draft.trace" : "subgame.trace";
}
