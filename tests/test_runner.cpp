// The headless runner as a user starts it: an option it does not know is named as unknown, and a
// run without --dir plays in a folder of its own, so it neither reads nor writes the config.dat
// and save.dat kept beside the build's game. The replay pilot's --help names every option it takes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/harness.h"
#include "tools/pilot/options.h"

namespace {

namespace fs = std::filesystem;

struct RunnerRun {
    bool exited = false;
    int code = -1;
    std::string out, err;
};

// Starts `runner` with `arguments` in the folder `where`, with TMPDIR set to `temp` and its output
// going to runner.out and runner.err there. A runner that hangs is ended by the alarm it inherits
// after a minute.
pid_t LaunchRunner(const fs::path& runner, const std::vector<std::string>& arguments, const fs::path& where,
                   const fs::path& temp) {
    const fs::path out = where / "runner.out";
    const fs::path err = where / "runner.err";
    pid_t child = fork();
    if (child == 0) {
        if (chdir(where.c_str()) != 0 || !freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr))
            _exit(120);
        setenv("TMPDIR", temp.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(runner.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        alarm(60);
        execv(runner.c_str(), argv.data());
        _exit(121);
    }
    return child;
}

// Runs `runner` as LaunchRunner starts it and collects what it printed.
RunnerRun StartRunner(const fs::path& runner, const std::vector<std::string>& arguments, const fs::path& where,
              const fs::path& temp) {
    const fs::path out = where / "runner.out";
    const fs::path err = where / "runner.err";
    const pid_t child = LaunchRunner(runner, arguments, where, temp);
    int status = 0;
    waitpid(child, &status, 0);
    RunnerRun run;
    run.exited = WIFEXITED(status);
    run.code = run.exited ? WEXITSTATUS(status) : -1;
    run.out = HarnessReadText(out);
    run.err = HarnessReadText(err);
    fs::remove(out);
    fs::remove(err);
    return run;
}

const fs::path BuiltRunner = fs::path(TRENOVA_GAME_DIR).parent_path() / "trenova_runner";

TEST(Runner, NamesAnOptionItDoesNotKnowAsUnknown) {
    const fs::path where = HarnessEnterTempFolder();
    ASSERT_FALSE(where.empty());
    HarnessWriteFile(where / "misspelt.txt", {'i', 'n', 'v', 'i', 'n', 'c', 'i', 'b', 'e', 'l', '\n'});
    struct Case {
        std::vector<std::string> arguments;
        std::string said;
    };
    const Case cases[] = {
        {{"--invincibel"}, "unknown option --invincibel"},
        {{"--invincibel", "--no-draw"}, "unknown option --invincibel"},
        {{"--frame", "10"}, "unknown option --frame"},
        {{"--script", "misspelt.txt"}, "unknown option invincibel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.said);
        RunnerRun run = StartRunner(BuiltRunner, c.arguments, where, where);
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("no value"), std::string::npos) << run.err;
    }
}

TEST(Runner, HelpSaysARunDependsOnTheRecordsOfItsFolder) {
    const fs::path where = HarnessEnterTempFolder();
    ASSERT_FALSE(where.empty());
    RunnerRun run = StartRunner(BuiltRunner, {"--help"}, where, where);
    EXPECT_EQ(run.code, 0);
    for (const char* words : {"config.dat", "save.dat", "without --dir it starts\nfrom none"})
        EXPECT_NE(run.out.find(words), std::string::npos) << words;
}

TEST(Pilot, HelpNamesEveryOptionItTakes) {
    const fs::path where = HarnessEnterTempFolder();
    ASSERT_FALSE(where.empty());
    const fs::path pilot = fs::path(TRENOVA_GAME_DIR).parent_path() / "trenova_pilot";
    RunnerRun run = StartRunner(pilot, {"--help"}, where, where);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.code, 0) << run.err;
    for (const PilotOption& option : PilotOptions) {
        const std::string named = std::string("  ") + option.name + (option.takesValue ? " <" : " ");
        EXPECT_NE(run.out.find(named), std::string::npos) << option.name << " is not in:\n" << run.out;
    }
}

// A file's bytes and the time it was last written.
struct FileState {
    bool present = false;
    std::vector<uint8_t> bytes;
    int64_t writtenNs = 0;
};

FileState StateOf(const fs::path& file) {
    FileState state;
    struct stat about {};
    if (stat(file.c_str(), &about) != 0) return state;
    state.present = true;
    state.bytes = HarnessReadFile(file);
    state.writtenNs = int64_t(about.st_mtim.tv_sec) * 1000000000 + about.st_mtim.tv_nsec;
    return state;
}

bool operator==(const FileState& a, const FileState& b) {
    return a.present == b.present && a.bytes == b.bytes && a.writtenNs == b.writtenNs;
}

// From the main menu to the options screen, then DEFAULT (which writes config.dat; without a pad
// the cursor steps over PAD CONFIG onto it) and the screen mode (which writes save.dat), as a
// player would key them.
constexpr const char* WritesBothRecords = R"(hold 40:down
hold 44:down
hold 48:down
hold 52:down
hold 60:z
hold 160:down
hold 170:z
hold 176:down
hold 182:z
frames 200
no-draw
)";

// A copy of the built runner in a folder of the test's own, with a game/ beside it that reaches
// the build's pictures, sounds, songs and replays, as the build's own game/ does.
class RunnerBesideAGame : public ::testing::Test {
protected:
    void SetUp() override {
        root = HarnessEnterTempFolder();
        ASSERT_FALSE(root.empty());
        fs::create_directories(root / "game");
        fs::create_directories(root / "start");
        fs::create_directories(root / "temp");
        for (const char* folder : {"picture", "sound", "music", "demo"})
            fs::create_directory_symlink(fs::path(TRENOVA_GAME_DIR) / folder, root / "game" / folder);
        fs::copy_file(BuiltRunner, root / "trenova_runner");
        const std::string script = WritesBothRecords;
        HarnessWriteFile(root / "start/script.txt", std::vector<uint8_t>(script.begin(), script.end()));
    }
    RunnerRun RunScript(const std::vector<std::string>& more) {
        std::vector<std::string> arguments{"--script", "script.txt", "--shot", "5:shot.png"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return StartRunner(root / "trenova_runner", arguments, root / "start", root / "temp");
    }
    fs::path root;
};

TEST_F(RunnerBesideAGame, TheScriptWritesBothRecordsInTheFolderGiven) {
    fs::create_directories(root / "given");
    for (const char* folder : {"picture", "sound", "music", "demo"})
        fs::create_directory_symlink(fs::path(TRENOVA_GAME_DIR) / folder, root / "given" / folder);
    RunnerRun run = RunScript({"--dir", (root / "given").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(fs::exists(root / "given/config.dat")) << run.out;
    EXPECT_TRUE(fs::exists(root / "given/save.dat")) << run.out;
    EXPECT_TRUE(fs::exists(root / "start/shot.png"));
}

TEST_F(RunnerBesideAGame, WithoutDirItLeavesTheGamesRecordsAsTheyAre) {
    struct Case {
        const char* what;
        bool records;
    };
    for (const Case c : {Case{"records kept beside the game", true}, Case{"no records", false}}) {
        SCOPED_TRACE(c.what);
        for (const char* file : {"config.dat", "save.dat"}) {
            fs::remove(root / "game" / file);
            if (c.records) HarnessWriteFile(root / "game" / file, std::vector<uint8_t>(40, 0x07));
        }
        const FileState config = StateOf(root / "game/config.dat");
        const FileState save = StateOf(root / "game/save.dat");
        RunnerRun run = RunScript({});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_TRUE(StateOf(root / "game/config.dat") == config);
        EXPECT_TRUE(StateOf(root / "game/save.dat") == save);
        // Screenshots land where the runner was started; the run's own folder is gone.
        EXPECT_TRUE(fs::exists(root / "start/shot.png"));
        EXPECT_TRUE(fs::is_empty(root / "temp"));
        fs::remove(root / "start/shot.png");
    }
}

// Stopped by Ctrl-C or a kill in the middle of a run, the runner still removes the folder it made
// to play in, and ends as that signal ends a program.
TEST_F(RunnerBesideAGame, AStopSignalRemovesTheRunsOwnFolder) {
    for (const int stop : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(stop == SIGINT ? "SIGINT" : "SIGTERM");
        const pid_t child = LaunchRunner(root / "trenova_runner", {"--frames", "100000000", "--shot", "1:first.png"},
                                         root / "start", root / "temp");
        // Into its frames once the first frame's screenshot is there, however long the start took.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(root / "start/first.png") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(root / "start/first.png"));
        ASSERT_FALSE(fs::is_empty(root / "temp"));
        fs::remove(root / "start/first.png");
        kill(child, stop);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop) << HarnessReadText(root / "start/runner.err");
        EXPECT_TRUE(fs::is_empty(root / "temp"));
        fs::remove_all(root / "temp");
        fs::create_directories(root / "temp");
    }
}

}  // namespace
