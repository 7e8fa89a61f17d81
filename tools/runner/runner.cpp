// trenova_runner: runs the real game headless in a folder with scripted keys and pad, can spawn
// enemies and bosses into the stage being played, saves screenshots at chosen frames and prints a
// short summary of where the game got to. `trenova_runner --help` lists the options.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/scene_loop.h"
#include "core/shared_state.h"
#include "engine/bosses.h"
#include "engine/enemies.h"
#include "engine/player_ship.h"
#include "platform/headless.h"
#include "stages/script_engine.h"
#include "tools/runner/options.h"
#include "tools/runner/summary.h"

namespace fs = std::filesystem;

namespace {

// Held on the ship by --invincible. A value low enough that its count-down never reaches the
// moment at which a respawn lets the enemies fire again; the barrier it draws is all but clear.
constexpr int32_t KeptInvincibility = 2;

void Note(int64_t frame, const std::string& message) {
    std::fprintf(stderr, "trenova_runner: frame %lld: %s\n", static_cast<long long>(frame), message.c_str());
}

void SetInputForFrame(const RunPlan& plan, int64_t frame) {
    HeadlessReleaseAllKeys();
    for (const KeyHold& hold : plan.holds) {
        if (frame >= hold.from && frame <= hold.to) HeadlessSetKey(hold.scanCode, true);
    }
    if (plan.padHolds.empty()) return;
    uint32_t bits = 0;
    for (const PadHold& hold : plan.padHolds) {
        if (frame >= hold.from && frame <= hold.to) bits |= hold.bits;
    }
    HeadlessSetPad(true, bits, 0, 0, -1);
}

bool ShotFrame(const RunPlan& plan, int64_t frame) {
    for (const ScreenshotAt& shot : plan.shots) {
        if (shot.frame == frame) return true;
    }
    return false;
}

// Spawns and boss changes go into the stage being played, before the frame's update.
void ApplyStageChanges(const RunPlan& plan, int64_t frame) {
    const bool inStage = CurrentSceneId == SceneInGame;
    for (const EnemyAt& enemy : plan.enemies) {
        if (enemy.frame != frame) continue;
        if (!inStage) {
            Note(frame, "no stage is being played; enemy " + std::to_string(enemy.type) + " not spawned");
            continue;
        }
        SpawnEnemy(enemy.type, enemy.level, enemy.pattern, enemy.x, enemy.y);
    }
    for (const BossAt& boss : plan.bosses) {
        if (boss.frame != frame) continue;
        if (!inStage) {
            Note(frame, "no stage is being played; boss " + std::to_string(boss.boss) + " not spawned");
            continue;
        }
        HoldClockForBoss(boss.boss, boss.level, boss.variant);
    }
    for (const BossHpAt& set : plan.bossHps) {
        if (set.frame != frame) continue;
        if (!inStage || BossActive != 1) {
            Note(frame, "no boss is up; its hp not set");
            continue;
        }
        BossBody.hp = set.hp;
    }
    if (plan.invincible && inStage && PlayerShip.invincible < KeptInvincibility) {
        PlayerShip.invincible = KeptInvincibility;
    }
}

// The fresh folder a run without --dir plays in, removed when the runner ends.
fs::path FreshFolder;

void RemoveFreshFolder() {
    if (FreshFolder.empty()) return;
    std::error_code error;
    fs::current_path(fs::temp_directory_path(error), error);
    fs::remove_all(FreshFolder, error);  // removes the links, never what they point to
    FreshFolder.clear();
}

// A new temporary folder holding links to the build's folders of pictures, sounds, songs and
// replays, and no config.dat or save.dat: the run starts from the default keys and an empty
// record, whatever the player keeps in the build, and writes nothing there.
bool MakeFreshFolder(fs::path& folder) {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "trenova-run-XXXXXX").string();
    if (error || !mkdtemp(pattern.data())) return false;
    FreshFolder = pattern;
    std::atexit(RemoveFreshFolder);
    for (const fs::directory_entry& entry : fs::directory_iterator(BuiltGameFolder(), error)) {
        if (entry.is_directory()) fs::create_directory_symlink(entry.path(), FreshFolder / entry.path().filename(), error);
        if (error) return false;
    }
    folder = FreshFolder;
    return !error;
}

// SIGINT or SIGTERM ends the run after the frame under way, so that the fresh folder is removed
// as at a normal end (removing it is no work for a signal handler); a second one ends it at once.
volatile std::sig_atomic_t StopSignal = 0;

void NoteStopSignal(int signal) { StopSignal = signal; }

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// After a stop signal: the folder goes, and the runner ends as the signal ends a program, so that
// whoever sent it sees it.
void EndOnStopSignal() {
    if (StopSignal == 0) return;
    RemoveFreshFolder();
    std::signal(StopSignal, SIG_DFL);
    std::raise(StopSignal);
}

}  // namespace

int main(int argc, char** argv) {
    RunPlan plan;
    if (!ParseRunnerArguments(argc, argv, plan)) return 2;
    if (plan.help) {
        PrintRunnerHelp();
        return 0;
    }
    CatchStopSignals();
    if (plan.folder.empty() && !MakeFreshFolder(plan.folder)) {
        std::fprintf(stderr, "trenova_runner: cannot make a folder to run in beside %s\n",
                     BuiltGameFolder().c_str());
        return 2;
    }
    std::error_code error;
    fs::current_path(plan.folder, error);
    if (error) {
        std::fprintf(stderr, "trenova_runner: cannot enter %s\n", plan.folder.c_str());
        return 2;
    }
    HeadlessEnable(true);
    if (!GameStart()) {
        std::fprintf(stderr, "trenova_runner: the game did not start\n");
        return 1;
    }
    int exitCode = 0;
    for (int64_t frame = 1; frame <= plan.frames; ++frame) {
        EndOnStopSignal();
        SetInputForFrame(plan, frame);
        HeadlessSkipDrawing(plan.noDraw && !ShotFrame(plan, frame));
        // Sounds and songs of earlier frames are of no further use here.
        HeadlessClearRecords();
        ApplyStageChanges(plan, frame);
        RunnerWatchBefore();
        bool running = GameRunFrame();
        RunnerWatchAfter(frame);
        for (const ScreenshotAt& shot : plan.shots) {
            if (shot.frame == frame && !HeadlessSaveScreenshot(shot.file.c_str())) {
                std::fprintf(stderr, "trenova_runner: cannot write %s\n", shot.file.c_str());
                exitCode = 1;
            }
        }
        if (!running) break;
    }
    PrintRunnerSummary();
    GameShutdown();
    EndOnStopSignal();
    return exitCode;
}
