// What the headless runner is asked to do: its options, read from the command line and from
// script files, and the help that lists them.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A key held through frames from..to.
struct KeyHold {
    int64_t from, to;
    int32_t scanCode;
};

// Pad 1's bits held through frames from..to (directions and buttons as PadGetState reports them).
struct PadHold {
    int64_t from, to;
    uint32_t bits;
};

struct ScreenshotAt {
    int64_t frame;
    std::string file;
};

// An enemy spawned just before a frame runs, as a stage script would spawn it.
struct EnemyAt {
    int64_t frame;
    int32_t type, level, pattern, x, y;
};

// A boss spawned just before a frame runs, the stage clock held until it has gone.
struct BossAt {
    int64_t frame;
    int32_t boss, level, variant;
};

// The boss's hp set just before a frame runs.
struct BossHpAt {
    int64_t frame;
    int32_t hp;
};

struct RunPlan {
    std::filesystem::path folder;  // --dir; empty for a fresh folder of the run's own
    int64_t frames = 600;
    std::vector<KeyHold> holds;
    std::vector<PadHold> padHolds;
    std::vector<ScreenshotAt> shots;
    std::vector<EnemyAt> enemies;
    std::vector<BossAt> bosses;
    std::vector<BossHpAt> bossHps;
    bool invincible = false;
    bool noDraw = false;
    bool help = false;
};

// Fills the plan from the command line; false (with the reason on stderr) when an option is wrong.
bool ParseRunnerArguments(int argc, char** argv, RunPlan& plan);
void PrintRunnerHelp();

// The game folder beside the runner in the build: <build>/game.
std::filesystem::path BuiltGameFolder();
