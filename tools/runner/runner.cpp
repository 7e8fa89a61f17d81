// trenova_runner: runs the real game headless in a folder with scripted keys, saves screenshots
// at chosen frames and prints a short summary of where the game got to.
//
//   trenova_runner [--dir <folder>] [--frames N] [--hold <from>-<to>:<key>]... [--shot <frame>:<file.png>]...
//                  [--script <file>]
//
// Frames count from 1, the first frame the game runs. A hold presses the key through frames
// <from> to <to> (or one frame, --hold 30:z); keys are named (z x c lshift up down left right
// esc enter space, any SDL key name) or given as DirectInput scan codes. A screenshot is taken
// after its frame. A script file holds the same options one per line without the dashes
// ("hold 10-40:z", "shot 60:menu.png", "frames 600"); '#' starts a comment.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/scene_loop.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "tools/runner/summary.h"

namespace fs = std::filesystem;

namespace {

struct Hold {
    int64_t from, to;
    int32_t scanCode;
};

struct Shot {
    int64_t frame;
    std::string file;
};

struct RunPlan {
    fs::path folder;
    int64_t frames = 600;
    std::vector<Hold> holds;
    std::vector<Shot> shots;
};

bool Fail(const std::string& message) {
    std::fprintf(stderr, "trenova_runner: %s\n", message.c_str());
    return false;
}

bool ParseFrame(const std::string& text, int64_t& frame) {
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1) return false;
    frame = value;
    return true;
}

bool ParseHold(const std::string& text, RunPlan& plan) {
    size_t colon = text.find(':');
    if (colon == std::string::npos) return Fail("a hold is <from>-<to>:<key>: " + text);
    std::string range = text.substr(0, colon);
    size_t dash = range.find('-');
    Hold hold{};
    bool ok = dash == std::string::npos
                  ? ParseFrame(range, hold.from)
                  : ParseFrame(range.substr(0, dash), hold.from) && ParseFrame(range.substr(dash + 1), hold.to);
    if (dash == std::string::npos) hold.to = hold.from;
    if (!ok || hold.to < hold.from) return Fail("bad frame range: " + text);
    hold.scanCode = InputScanCodeFromName(text.substr(colon + 1).c_str());
    if (hold.scanCode == 0) return Fail("unknown key: " + text.substr(colon + 1));
    plan.holds.push_back(hold);
    return true;
}

bool ParseShot(const std::string& text, RunPlan& plan) {
    size_t colon = text.find(':');
    Shot shot;
    if (colon == std::string::npos || !ParseFrame(text.substr(0, colon), shot.frame) || colon + 1 == text.size())
        return Fail("a shot is <frame>:<file.png>: " + text);
    // Relative to where the runner was started, not to the game's folder.
    shot.file = fs::absolute(text.substr(colon + 1)).string();
    plan.shots.push_back(shot);
    return true;
}

bool ParseScript(const std::string& file, RunPlan& plan);

bool ApplyOption(const std::string& option, const std::string& value, RunPlan& plan) {
    if (option == "dir") {
        plan.folder = value;
        return true;
    }
    if (option == "frames") return ParseFrame(value, plan.frames) || Fail("bad frame count: " + value);
    if (option == "hold") return ParseHold(value, plan);
    if (option == "shot") return ParseShot(value, plan);
    if (option == "script") return ParseScript(value, plan);
    return Fail("unknown option: " + option);
}

bool ParseScript(const std::string& file, RunPlan& plan) {
    std::ifstream in(file);
    if (!in) return Fail("cannot read script " + file);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string option, value;
        if (!(words >> option)) continue;
        if (!(words >> value)) return Fail("no value in script line: " + line);
        if (!ApplyOption(option, value, plan)) return false;
    }
    return true;
}

// The game folder beside the runner in the build: <build>/game.
fs::path DefaultGameFolder() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path("game") : self.parent_path() / "game";
}

bool ParseArguments(int argc, char** argv, RunPlan& plan) {
    plan.folder = DefaultGameFolder();
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument.rfind("--", 0) != 0 || i + 1 >= argc) return Fail("expected --option value at " + argument);
        if (!ApplyOption(argument.substr(2), argv[++i], plan)) return false;
    }
    return true;
}

void SetKeysForFrame(const RunPlan& plan, int64_t frame) {
    HeadlessReleaseAllKeys();
    for (const Hold& hold : plan.holds)
        if (frame >= hold.from && frame <= hold.to) HeadlessSetKey(hold.scanCode, true);
}

}  // namespace

int main(int argc, char** argv) {
    RunPlan plan;
    if (!ParseArguments(argc, argv, plan)) return 2;
    std::error_code error;
    fs::current_path(plan.folder, error);
    if (error) {
        Fail("cannot enter " + plan.folder.string());
        return 2;
    }
    HeadlessEnable(true);
    if (!GameStart()) {
        Fail("the game did not start");
        return 1;
    }
    int exitCode = 0;
    for (int64_t frame = 1; frame <= plan.frames; ++frame) {
        SetKeysForFrame(plan, frame);
        // Sounds and songs of earlier frames are of no further use here.
        HeadlessClearRecords();
        bool running = GameRunFrame();
        for (const Shot& shot : plan.shots) {
            if (shot.frame == frame && !HeadlessSaveScreenshot(shot.file.c_str())) {
                Fail("cannot write " + shot.file);
                exitCode = 1;
            }
        }
        if (!running) break;
    }
    PrintRunnerSummary();
    GameShutdown();
    return exitCode;
}
