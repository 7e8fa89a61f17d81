// tools/play.sh as a player starts it: the data folder it plays from, the records an earlier
// version left in the build, one game per data folder, one build at a time, and the game's exit
// status. It runs in a checkout of its own whose cmake and game are stand-ins, so what is checked
// is the script's part.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/harness.h"

namespace {

namespace fs = std::filesystem;

// Both stand-ins wait with bash's own read, with a time limit, on a named pipe that nobody writes
// to, never with a program such as sleep: a stand-in killed while it waits leaves nothing running
// on its open files, the data folder's locks among them.
const std::string Pause = R"(pause() { read -r -t "$1" -u "$never" || true; }
exec {never}<>"$FAKE_ROOT/never"
)";

// Stands in for cmake: a build with nothing to do, saying what one says, taking a while when asked
// to, or building until the hold file goes. Two at once in one build folder leave a note.
const std::string FakeCmake = "#!/bin/bash\n" + Pause + R"(
mkdir "$FAKE_ROOT/building" 2>/dev/null || touch "$FAKE_ROOT/two-builds-at-once"
pause "${FAKE_BUILD_SECONDS:-0}"
while [[ -n ${FAKE_BUILD_HOLD:-} && -e $FAKE_BUILD_HOLD ]]; do pause 0.02; done
rmdir "$FAKE_ROOT/building" 2>/dev/null
echo "[0/2] Re-checking globbed directories..."
echo "ninja: no work to do."
)";

// Stands in for the game: notes the folder it was started in, plays until the hold file goes,
// and ends with the status asked for.
const std::string FakeGame = "#!/bin/bash\n" + Pause + R"(
echo "$PWD" >> "$FAKE_ROOT/games"
while [[ -n ${FAKE_GAME_HOLD:-} && -e $FAKE_GAME_HOLD ]]; do pause 0.02; done
exit "${FAKE_GAME_STATUS:-0}"
)";

void WriteText(const fs::path& file, const std::string& text) {
    HarnessWriteFile(file, std::vector<uint8_t>(text.begin(), text.end()));
}

void WriteScript(const fs::path& file, const std::string& text) {
    WriteText(file, text);
    fs::permissions(file, fs::perms::owner_all);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

struct PlayRun {
    int code = -1;  // the exit status, or -1 when ended by a signal
    std::string out, err;
};

class PlayScript : public ::testing::Test {
protected:
    void SetUp() override {
        root = HarnessEnterTempFolder();
        ASSERT_FALSE(root.empty());
        repo = root / "repo";
        home = root / "home";
        for (const fs::path& folder : {repo / "tools", repo / "build/game", root / "bin", home, root / "start"})
            fs::create_directories(folder);
        for (const char* script : {"play.sh", "setup.sh"})
            fs::copy_file(fs::path(TRENOVA_SOURCE_DIR) / "tools" / script, repo / "tools" / script);
        WriteText(repo / "build/build.ninja", "");
        for (const char* folder : {"picture", "sound", "music", "demo"}) fs::create_directory(repo / "build/game" / folder);
        WriteScript(repo / "build/game/trenova", FakeGame);
        WriteScript(root / "bin/cmake", FakeCmake);
        ASSERT_EQ(mkfifo((root / "never").c_str(), 0600), 0);
    }

    // Starts play.sh from the folder start/ with HOME in the test's folder and `more` set in its
    // environment ("" unsets a variable); its output goes to <name>.out and <name>.err.
    pid_t Launch(const std::string& name, const std::map<std::string, std::string>& more) {
        const fs::path out = root / (name + ".out");
        const fs::path err = root / (name + ".err");
        const std::string path = (root / "bin").string() + ":" + std::getenv("PATH");
        const std::string script = (repo / "tools/play.sh").string();
        pid_t child = fork();
        if (child == 0) {
            if (chdir((root / "start").c_str()) != 0 || !freopen(out.c_str(), "w", stdout) ||
                !freopen(err.c_str(), "w", stderr))
                _exit(120);
            setenv("HOME", home.c_str(), 1);
            setenv("PATH", path.c_str(), 1);
            setenv("FAKE_ROOT", root.c_str(), 1);
            // What the suite was started with (CI builds into build-asan) is not the checkout's.
            unsetenv("BUILD_DIR");
            unsetenv("XDG_DATA_HOME");
            for (const auto& [variable, value] : more) {
                if (value.empty()) unsetenv(variable.c_str());
                else setenv(variable.c_str(), value.c_str(), 1);
            }
            alarm(60);
            execl("/bin/bash", "bash", script.c_str(), static_cast<char*>(nullptr));
            _exit(121);
        }
        return child;
    }

    PlayRun Finish(pid_t child, const std::string& name) {
        int status = 0;
        waitpid(child, &status, 0);
        PlayRun run;
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = HarnessReadText(root / (name + ".out"));
        run.err = HarnessReadText(root / (name + ".err"));
        return run;
    }

    PlayRun Play(const std::map<std::string, std::string>& more = {}) { return Finish(Launch("play", more), "play"); }

    // The folders the stand-in game was started in, one a start.
    std::vector<std::string> Games() { return Lines(HarnessReadText(root / "games")); }

    // Whether `done` came true within 30 s.
    bool WaitFor(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }

    bool WaitForGames(size_t count) {
        return WaitFor([&] { return Games().size() >= count; });
    }

    // Starts play.sh with a build that runs until the hold file goes, and waits until it builds.
    pid_t LaunchBuilding(const std::string& name, const fs::path& hold) {
        WriteText(hold, "");
        const pid_t building = Launch(name, {{"FAKE_BUILD_HOLD", hold.string()}});
        EXPECT_TRUE(WaitFor([&] { return fs::exists(root / "building"); })) << "the build never began";
        return building;
    }

    fs::perms ModeOf(const fs::path& folder) { return fs::status(folder).permissions() & fs::perms::all; }

    fs::path root, repo, home;
};

TEST_F(PlayScript, RecordsLeftInTheBuildComeOverOnlyWhenTheDataFolderIsMade) {
    WriteText(repo / "build/game/config.dat", "old keys");
    WriteText(repo / "build/game/save.dat", "old record");
    const fs::path data = home / ".local/share/trenova";

    PlayRun first = Play();
    ASSERT_EQ(first.code, 0) << first.err;
    // Nothing was rebuilt, so nothing is said.
    EXPECT_EQ(first.out + first.err, "");
    EXPECT_EQ(Games(), std::vector<std::string>{data.string()});
    EXPECT_EQ(HarnessReadText(data / "config.dat"), "old keys");
    EXPECT_EQ(HarnessReadText(data / "save.dat"), "old record");
    EXPECT_EQ(ModeOf(data), fs::perms::owner_all);
    EXPECT_EQ(fs::read_symlink(data / "picture"), fs::canonical(repo / "build/game/picture"));

    // The player starts afresh and opens the folder to others: both stay as the player left them.
    fs::remove(data / "save.dat");
    fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    PlayRun second = Play();
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(second.out + second.err, "");
    EXPECT_FALSE(fs::exists(data / "save.dat"));
    EXPECT_EQ(HarnessReadText(data / "config.dat"), "old keys");
    EXPECT_EQ(ModeOf(data), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

TEST_F(PlayScript, ASecondStartOnOneDataFolderIsRefusedInOneLineUntilTheGameEnds) {
    const fs::path data = home / ".local/share/trenova";
    const fs::path hold = root / "hold";
    WriteText(hold, "");
    const pid_t playing = Launch("first", {{"FAKE_GAME_HOLD", hold.string()}});
    ASSERT_TRUE(WaitForGames(1));

    PlayRun second = Play();
    EXPECT_NE(second.code, 0);
    ASSERT_EQ(Lines(second.err).size(), 1u) << second.err;
    EXPECT_NE(second.err.find(data.string()), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("one game per data folder"), std::string::npos) << second.err;
    EXPECT_EQ(Games().size(), 1u);

    // Once the game has ended, however it ended, the folder is free again.
    fs::remove(hold);
    EXPECT_EQ(Finish(playing, "first").code, 0);
    WriteText(hold, "");
    const pid_t crashing = Launch("crashing", {{"FAKE_GAME_HOLD", hold.string()}});
    ASSERT_TRUE(WaitForGames(2));
    kill(crashing, SIGKILL);
    Finish(crashing, "crashing");
    PlayRun after = Play();
    EXPECT_EQ(after.code, 0) << after.err;
    EXPECT_EQ(Games().size(), 3u);
    fs::remove(hold);
}

// A start that comes while another start on the same data folder builds is refused too, but its
// line says that a build is running, not that a game plays.
TEST_F(PlayScript, ASecondStartDuringABuildOnOneDataFolderSaysABuildIsRunning) {
    const fs::path data = home / ".local/share/trenova";
    const fs::path hold = root / "hold";
    const pid_t building = LaunchBuilding("first", hold);

    PlayRun second = Play();
    EXPECT_EQ(second.code, 1);
    ASSERT_EQ(Lines(second.err).size(), 1u) << second.err;
    EXPECT_NE(second.err.find(data.string()), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("another start is building"), std::string::npos) << second.err;
    EXPECT_EQ(second.err.find("already playing"), std::string::npos) << second.err;

    // The first start plays once its build is done.
    fs::remove(hold);
    EXPECT_EQ(Finish(building, "first").code, 0);
    EXPECT_EQ(Games(), std::vector<std::string>{data.string()});
}

// A start killed while it builds leaves its build running on; that build must not keep the data
// folder, so the next start waits for the build, as any start does, and then plays.
TEST_F(PlayScript, AStartKilledDuringItsBuildLeavesTheDataFolderFree) {
    const fs::path data = home / ".local/share/trenova";
    const fs::path hold = root / "hold";
    const pid_t killed = LaunchBuilding("killed", hold);
    kill(killed, SIGKILL);
    Finish(killed, "killed");

    // The next start comes while the left build still runs: it waits for that build, or it has
    // already ended, refused.
    const pid_t next = Launch("next", {});
    bool ended = false;
    int status = 0;
    EXPECT_TRUE(WaitFor([&] {
        ended = ended || waitpid(next, &status, WNOHANG) == next;
        return ended || HarnessReadText(root / "next.err").find("waiting for the build") != std::string::npos;
    }));
    fs::remove(hold);
    if (!ended) waitpid(next, &status, 0);
    const std::string said = HarnessReadText(root / "next.err");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_EQ(said.find("already playing"), std::string::npos) << said;
    EXPECT_EQ(Games(), std::vector<std::string>{data.string()});
    EXPECT_FALSE(fs::exists(root / "two-builds-at-once"));
}

TEST_F(PlayScript, XdgDataHomeCountsOnlyAsAnAbsolutePath) {
    struct Case {
        const char* what;
        std::string xdg;
        fs::path data;
    };
    const Case cases[] = {
        {"absolute", (root / "xdg").string(), root / "xdg/trenova"},
        {"relative", "rel/share", home / ".local/share/trenova"},
        {"unset", "", home / ".local/share/trenova"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(root / "games");
        PlayRun run = Play({{"XDG_DATA_HOME", c.xdg}});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(Games(), std::vector<std::string>{c.data.string()});
        EXPECT_FALSE(fs::exists(root / "start/rel"));
        EXPECT_FALSE(fs::exists(repo / "rel"));
    }
}

TEST_F(PlayScript, TheGamesExitStatusIsTheScripts) {
    for (const char* status : {"0", "1", "3"}) {
        SCOPED_TRACE(status);
        EXPECT_EQ(Play({{"FAKE_GAME_STATUS", status}}).code, std::atoi(status));
    }
}

TEST_F(PlayScript, AFolderOfThePlayersOwnInPlaceOfALinkStaysAndTheLineSaysWhatToDo) {
    const fs::path data = home / ".local/share/trenova";
    fs::create_directories(data / "picture");
    WriteText(data / "picture/mine.png", "mine");
    PlayRun run = Play();
    EXPECT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find((data / "picture").string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("remove or rename it"), std::string::npos) << run.err;
    EXPECT_EQ(HarnessReadText(data / "picture/mine.png"), "mine");
    EXPECT_TRUE(fs::is_symlink(data / "sound"));
}

// Two players' starts (two data folders) at once, with a build that takes a while: one builds,
// the other waits for it.
TEST_F(PlayScript, TwoStartsBuildOneAtATime) {
    const pid_t one = Launch("one", {{"XDG_DATA_HOME", (root / "one").string()}, {"FAKE_BUILD_SECONDS", "1"}});
    const pid_t two = Launch("two", {{"XDG_DATA_HOME", (root / "two").string()}, {"FAKE_BUILD_SECONDS", "1"}});
    EXPECT_EQ(Finish(one, "one").code, 0);
    EXPECT_EQ(Finish(two, "two").code, 0);
    EXPECT_EQ(Games().size(), 2u);
    EXPECT_FALSE(fs::exists(root / "two-builds-at-once"));
}

}  // namespace
