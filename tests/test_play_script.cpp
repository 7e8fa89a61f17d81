// tools/play.sh as a player starts it: the data folder it plays from, the records an earlier
// version left in the build, one game per data folder, one build at a time, and the game's exit
// status. It runs in a checkout of its own whose cmake and game are stand-ins, so what is checked
// is the script's part; and the real game's own hold on its data folder, started by hand there or
// through play.sh, on a folder it can write to and on one it cannot.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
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

// Stands in for cmake: a build with nothing to do, saying what one says, or building until the
// hold file goes. Two at once in one build folder leave a note.
const std::string FakeCmake = "#!/bin/bash\n" + Pause + R"(
mkdir "$FAKE_ROOT/building" 2>/dev/null || touch "$FAKE_ROOT/two-builds-at-once"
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

// The lines of what the game said itself, leaving out those of SDL's disk audio device.
std::vector<std::string> GamesOwnLines(const std::string& said) {
    std::vector<std::string> own;
    for (const std::string& line : Lines(said)) {
        if (line.rfind("trenova:", 0) == 0) own.push_back(line);
    }
    return own;
}

// Whether `child` has ended; it is left to be waited for.
bool Ended(pid_t child) {
    siginfo_t about {};
    return waitid(P_PID, id_t(child), &about, WEXITED | WNOHANG | WNOWAIT) == 0 && about.si_pid == child;
}

// In a mount namespace of this process's own, binds each of `folders` onto itself read-only.
bool BindReadOnly(const std::vector<fs::path>& folders) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    for (const fs::path& folder : folders) {
        const char* at = folder.c_str();
        if (mount(at, at, nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, at, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return false;
    }
    return true;
}

// What holds the data folder, as a refused start says it.
constexpr const char* Playing = "another game is already playing from";
constexpr const char* Building = "another start is building the game to play from";

const fs::path BuiltGame = fs::path(TRENOVA_GAME_DIR) / "trenova";

class PlayScript : public ::testing::Test {
protected:
    void SetUp() override {
        root = HarnessEnterTempFolder();
        ASSERT_FALSE(root.empty());
        repo = root / "repo";
        home = root / "home";
        data = home / ".local/share/trenova";
        for (const fs::path& folder : {repo / "tools", repo / "build/game", root / "bin", home, root / "start"})
            fs::create_directories(folder);
        for (const char* script : {"play.sh", "setup.sh"})
            fs::copy_file(fs::path(TRENOVA_SOURCE_DIR) / "tools" / script, repo / "tools" / script);
        WriteText(repo / "build/build.ninja", "");
        for (const char* folder : GameFolders) fs::create_directory(repo / "build/game" / folder);
        WriteScript(repo / "build/game/trenova", FakeGame);
        WriteScript(root / "bin/cmake", FakeCmake);
        ASSERT_EQ(mkfifo((root / "never").c_str(), 0600), 0);
    }

    void TearDown() override {
        for (const fs::path& folder : writableAgain) fs::permissions(folder, fs::perms::owner_all);
        if (!smallDisk.empty()) umount2(smallDisk.c_str(), MNT_DETACH);
    }

    // Starts `command` in `where` with `environment` changed ("" unsets a variable), its output
    // going to <name>.out and <name>.err, and the folders made read-only read-only. One that hangs
    // is ended by the alarm it inherits after a minute.
    pid_t Start(const std::string& name, const fs::path& where, const std::vector<std::string>& command,
                const std::map<std::string, std::string>& environment) {
        const fs::path out = root / (name + ".out");
        const fs::path err = root / (name + ".err");
        std::vector<char*> arguments;
        for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            // Bound first, so that a process started in such a folder is in the read-only one.
            if (!boundReadOnly.empty() && !BindReadOnly(boundReadOnly)) _exit(122);
            if (chdir(where.c_str()) != 0 || !freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr))
                _exit(120);
            for (const auto& [variable, value] : environment) {
                if (value.empty()) unsetenv(variable.c_str());
                else setenv(variable.c_str(), value.c_str(), 1);
            }
            alarm(60);
            execv(arguments[0], arguments.data());
            _exit(121);
        }
        return child;
    }

    // Starts play.sh from the folder start/ with HOME in the test's folder and `more` set in its
    // environment ("" unsets a variable); its output goes to <name>.out and <name>.err.
    pid_t Launch(const std::string& name, const std::map<std::string, std::string>& more) {
        std::map<std::string, std::string> environment = {
            {"HOME", home.string()},
            {"PATH", (root / "bin").string() + ":" + std::getenv("PATH")},
            {"FAKE_ROOT", root.string()},
            // What the suite was started with (CI builds into build-asan) is not the checkout's.
            {"BUILD_DIR", ""},
            {"XDG_DATA_HOME", ""},
        };
        for (const auto& [variable, value] : more) environment[variable] = value;
        return Start(name, root / "start", {"/bin/bash", (repo / "tools/play.sh").string()}, environment);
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

    // A start refused on the data folder: status 1, and one line of `program`'s own naming the
    // folder and saying what holds it.
    void ExpectRefused(const PlayRun& run, const std::string& program, const char* holder) {
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, program + ": " + holder + " " + data.string() + "; one game per data folder\n");
    }

    fs::perms ModeOf(const fs::path& folder) { return fs::status(folder).permissions() & fs::perms::all; }

    // The real game's devices for a game called `name`: SDL's dummy video driver, and its disk
    // audio driver writing to <name>.audio, which is there once the game is past its start.
    std::map<std::string, std::string> RealDevices(const std::string& name) {
        return {{"SDL_VIDEODRIVER", "dummy"},
                {"SDL_AUDIODRIVER", "disk"},
                {"SDL_DISKAUDIOFILE", (root / (name + ".audio")).string()}};
    }

    // Starts the built game in `folder` as a player starts it there by hand.
    pid_t StartGame(const std::string& name, const fs::path& folder) {
        return Start(name, folder, {BuiltGame.string()}, RealDevices(name));
    }

    // Whether the real game `name` plays: its sound device is open, so it is past its start and
    // ends as a desktop ends it on SIGTERM.
    bool Plays(pid_t game, const std::string& name) {
        return WaitFor([&] { return fs::exists(root / (name + ".audio")) || Ended(game); }) && !Ended(game);
    }

    // Ends a game that plays as a desktop would.
    PlayRun EndGame(pid_t game, const std::string& name) {
        kill(game, SIGTERM);
        return Finish(game, name);
    }

    // The data folder with the real game's pictures, sounds, songs and replays, as play.sh leaves it.
    void MakeDataFolder() {
        fs::create_directories(data);
        for (const char* folder : GameFolders)
            fs::create_directory_symlink(fs::path(TRENOVA_GAME_DIR) / folder, data / folder);
    }

    // The checkout's game is the real one, with the real pictures, sounds, songs and replays.
    void UseTheRealGame() {
        const fs::path game = repo / "build/game";
        fs::remove(game / "trenova");
        fs::create_symlink(BuiltGame, game / "trenova");
        for (const char* folder : GameFolders) {
            fs::remove(game / folder);
            fs::create_directory_symlink(fs::path(TRENOVA_GAME_DIR) / folder, game / folder);
        }
    }

    // Makes `folder` read-only to every process started from here on, as a folder on a read-only
    // disk or without write permission is: by its mode, or for root, whom no mode stops, bound
    // read-only in a mount namespace of each process's own. False where neither can be had.
    bool MakeReadOnly(const fs::path& folder) {
        if (geteuid() != 0) {
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            writableAgain.push_back(folder);
            return access(folder.c_str(), W_OK) != 0;
        }
        std::fflush(nullptr);
        const pid_t probe = fork();
        if (probe == 0) _exit(BindReadOnly({folder}) && access(folder.c_str(), W_OK) != 0 ? 0 : 1);
        int status = 0;
        waitpid(probe, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
        boundReadOnly.push_back(folder);
        return true;
    }

    // Mounts a small disk (a tmpfs of 64 files) at `at`, in a mount namespace of this process's own
    // that every process it starts shares, so that the disk goes with them however they end; the
    // test's end unmounts it. False where mounting is not allowed.
    bool MountSmallDisk(const fs::path& at) {
        fs::create_directory(at);
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", at.c_str(), "tmpfs", 0, "size=4m,nr_inodes=64") != 0)
            return false;
        smallDisk = at;
        return true;
    }

    // Makes files on the small disk until it has room for none more. Whether it then refuses one
    // for want of room.
    bool FillSmallDisk() {
        const fs::path filler = smallDisk / "filler";
        if (mkdir(filler.c_str(), 0700) != 0) return errno == ENOSPC;
        for (int made = 0; made < 1000; made++) {
            const int file = open((filler / std::to_string(made)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (file < 0) return errno == ENOSPC;
            close(file);
        }
        return false;
    }

    // A data folder whose play.lock cannot be opened for `reason`, on a folder the game could
    // write to: the game and play.sh both refuse it, each in a line of its own naming the file and
    // the reason.
    void ExpectAnUnopenableLockRefused(const std::string& reason) {
        const std::string said = "cannot open " + (data / "play.lock").string() + " (" + reason +
                                 "), which keeps a second game off the folder; one game per data folder\n";
        const PlayRun game = Finish(StartGame("game", data), "game");
        EXPECT_EQ(game.code, 1);
        EXPECT_EQ(game.err, "trenova: " + said);
        const PlayRun start = Play();
        EXPECT_EQ(start.code, 1);
        EXPECT_EQ(start.err, "play.sh: " + said);
        EXPECT_TRUE(Games().empty());
    }

    static constexpr const char* GameFolders[] = {"picture", "sound", "music", "demo"};
    fs::path root, repo, home, data, smallDisk;
    std::vector<fs::path> boundReadOnly, writableAgain;
};

TEST_F(PlayScript, RecordsLeftInTheBuildComeOverOnlyWhenTheDataFolderIsMade) {
    WriteText(repo / "build/game/config.dat", "old keys");
    WriteText(repo / "build/game/save.dat", "old record");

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
    const fs::path hold = root / "hold";
    WriteText(hold, "");
    const pid_t playing = Launch("first", {{"FAKE_GAME_HOLD", hold.string()}});
    ASSERT_TRUE(WaitForGames(1));

    // The game holds no build.lock while it plays: the line says a game plays, not a build.
    ExpectRefused(Play(), "play.sh", Playing);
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
    const fs::path hold = root / "hold";
    const pid_t building = LaunchBuilding("first", hold);

    ExpectRefused(Play(), "play.sh", Building);
    // So is the game started there by hand, before it opens its window.
    ExpectRefused(Finish(StartGame("by-hand", data), "by-hand"), "trenova", Building);

    // The first start plays once its build is done.
    fs::remove(hold);
    EXPECT_EQ(Finish(building, "first").code, 0);
    EXPECT_EQ(Games(), std::vector<std::string>{data.string()});
}

// A start killed while it builds leaves its build running on; that build must not keep the data
// folder, so the next start waits for the build, as any start does, and then plays.
TEST_F(PlayScript, AStartKilledDuringItsBuildLeavesTheDataFolderFree) {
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

// Two players' starts (two data folders) at once, with a build that lasts until the hold file
// goes: one builds, the other waits for it.
TEST_F(PlayScript, TwoStartsBuildOneAtATime) {
    const fs::path hold = root / "hold";
    WriteText(hold, "");
    const pid_t one = Launch("one", {{"XDG_DATA_HOME", (root / "one").string()}, {"FAKE_BUILD_HOLD", hold.string()}});
    const pid_t two = Launch("two", {{"XDG_DATA_HOME", (root / "two").string()}, {"FAKE_BUILD_HOLD", hold.string()}});
    // Whichever comes second says that it waits, however the two were scheduled.
    EXPECT_TRUE(WaitFor([&] {
        return (HarnessReadText(root / "one.err") + HarnessReadText(root / "two.err")).find("waiting for the build") !=
               std::string::npos;
    }));
    fs::remove(hold);
    EXPECT_EQ(Finish(one, "one").code, 0);
    EXPECT_EQ(Finish(two, "two").code, 0);
    EXPECT_EQ(Games().size(), 2u);
    EXPECT_FALSE(fs::exists(root / "two-builds-at-once"));
}

// The game itself holds its data folder while it plays, started by hand as well as by play.sh: a
// second game on the folder is refused in one line before it opens its window, and so is a
// play.sh start. Ended, however it ends, the game leaves the folder free.
TEST_F(PlayScript, AGameStartedByHandHoldsItsDataFolderWhileItPlays) {
    MakeDataFolder();
    const pid_t first = StartGame("first", data);
    ASSERT_TRUE(Plays(first, "first")) << HarnessReadText(root / "first.err");

    ExpectRefused(Finish(StartGame("second", data), "second"), "trenova", Playing);
    ExpectRefused(Play(), "play.sh", Playing);
    EXPECT_TRUE(Games().empty());

    const PlayRun ended = EndGame(first, "first");
    EXPECT_EQ(ended.code, 0);
    EXPECT_TRUE(GamesOwnLines(ended.err).empty()) << ended.err;
    const pid_t crashing = StartGame("crashing", data);
    ASSERT_TRUE(Plays(crashing, "crashing"));
    kill(crashing, SIGKILL);
    Finish(crashing, "crashing");
    const pid_t third = StartGame("third", data);
    EXPECT_TRUE(Plays(third, "third")) << HarnessReadText(root / "third.err");
    EXPECT_EQ(EndGame(third, "third").code, 0);
}

// play.sh takes the lock before it builds and hands it to the game it becomes: the game plays on
// it rather than taking it for another game's, and holds the folder through it.
TEST_F(PlayScript, AGameStartedByPlayShHoldsTheFolderThroughTheLockItInherits) {
    UseTheRealGame();
    const pid_t first = Launch("first", RealDevices("first"));
    ASSERT_TRUE(Plays(first, "first")) << HarnessReadText(root / "first.err");

    ExpectRefused(Finish(StartGame("second", data), "second"), "trenova", Playing);
    ExpectRefused(Play(), "play.sh", Playing);

    const PlayRun ended = EndGame(first, "first");
    EXPECT_EQ(ended.code, 0);
    EXPECT_TRUE(GamesOwnLines(ended.err).empty()) << ended.err;
    const pid_t next = StartGame("next", data);
    EXPECT_TRUE(Plays(next, "next")) << HarnessReadText(root / "next.err");
    EXPECT_EQ(EndGame(next, "next").code, 0);
}

// A data folder the player cannot write to: play.sh starts the game there all the same, through
// the lock files it finds there, read-only, or unlocked where there are none; what it cannot
// change there it says in a line of its own.
TEST_F(PlayScript, OnAReadOnlyDataFolderPlayShStartsTheGame) {
    struct Case {
        const char* what;
        void (*change)(const fs::path& data, const fs::path& root);
        bool linkMoved;  // the start says that it cannot point the picture link at the build
    };
    const Case cases[] = {
        {"as-left", [](const fs::path&, const fs::path&) {}, false},
        {"no-locks",
         [](const fs::path& data, const fs::path&) {
             fs::remove(data / "play.lock");
             fs::remove(data / "build.lock");
         },
         false},
        {"another-build",
         [](const fs::path& data, const fs::path& root) {
             fs::remove(data / "picture");
             fs::create_directory_symlink(root / "old/picture", data / "picture");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data = root / c.what / "trenova";
        const std::map<std::string, std::string> here = {{"XDG_DATA_HOME", (root / c.what).string()}};
        ASSERT_EQ(Play(here).code, 0);
        c.change(data, root);
        if (!MakeReadOnly(data)) GTEST_SKIP() << "no way here to make a folder read-only to root (no mount namespace)";
        const size_t before = Games().size();
        const PlayRun run = Play(here);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(Games().size(), before + 1);
        if (c.linkMoved) {
            ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
            EXPECT_EQ(run.err.rfind("play.sh: cannot point " + (data / "picture").string() + " at the build's picture", 0),
                      0u) << run.err;
        } else {
            EXPECT_EQ(run.err, "");
        }
    }
}

// On a folder the game cannot write to, its lock does not stop it: a play.lock there, opened
// read-only, holds the folder against a second game and a play.sh start; without one the game
// plays unlocked, for nothing that a game does there can be kept.
TEST_F(PlayScript, OnAReadOnlyDataFolderTheGamePlays) {
    for (const bool lockFile : {true, false}) {
        const std::string what = lockFile ? "locked" : "unlocked";
        SCOPED_TRACE(what);
        data = root / what / "trenova";
        MakeDataFolder();
        if (lockFile) {
            for (const char* lock : {"play.lock", "build.lock"}) WriteText(data / lock, "");
        }
        if (!MakeReadOnly(data)) GTEST_SKIP() << "no way here to make a folder read-only to root (no mount namespace)";
        const pid_t first = StartGame(what + "-first", data);
        ASSERT_TRUE(Plays(first, what + "-first")) << HarnessReadText(root / (what + "-first.err"));
        if (lockFile) {
            ExpectRefused(Finish(StartGame(what + "-second", data), what + "-second"), "trenova", Playing);
            ExpectRefused(Play({{"XDG_DATA_HOME", (root / what).string()}}), "play.sh", Playing);
        } else {
            const pid_t second = StartGame(what + "-second", data);
            EXPECT_TRUE(Plays(second, what + "-second")) << HarnessReadText(root / (what + "-second.err"));
            EXPECT_EQ(EndGame(second, what + "-second").code, 0);
        }
        const PlayRun ended = EndGame(first, what + "-first");
        EXPECT_EQ(ended.code, 0);
        EXPECT_TRUE(GamesOwnLines(ended.err).empty()) << ended.err;
    }
}

// A folder the game could write to but whose play.lock cannot be opened (here a link to nowhere)
// would let a second game write there: the game and play.sh both refuse it, each in a line of its
// own naming the file.
TEST_F(PlayScript, ALockFileThatCannotBeOpenedOnAWritableFolderIsRefused) {
    MakeDataFolder();
    fs::create_symlink(root / "gone/play.lock", data / "play.lock");
    ExpectAnUnopenableLockRefused("No such file or directory");
}

// A data folder on a disk with no room for one more file keeps nothing, as a read-only one: every
// record is written as a new file put over the old one. The game plays there unlocked, as many at
// once as are started, and play.sh starts it there, saying in a line of its own which link it
// cannot make. Only the folder's own disk counts: a play.lock that is a link to a full disk from a
// folder with room is refused, the line naming the full disk as the reason.
TEST_F(PlayScript, OnADataFolderWithNoRoomForOneMoreFileTheGamePlaysUnlocked) {
    const fs::path disk = root / "disk";
    if (!MountSmallDisk(disk)) GTEST_SKIP() << "mounting a file system is not allowed here (it needs root and a mount namespace)";
    // Made while the disk has room: play.sh's folder without its locks and its link to the
    // build's replays, and a folder for the game started by hand.
    const std::map<std::string, std::string> onDisk = {{"XDG_DATA_HOME", (disk / "share").string()}};
    const fs::path started = disk / "share/trenova";
    ASSERT_EQ(Play(onDisk).code, 0);
    for (const char* made : {"play.lock", "build.lock", "demo"}) fs::remove(started / made);
    const fs::path withRoom = data;
    data = disk / "by-hand";
    MakeDataFolder();
    ASSERT_TRUE(FillSmallDisk()) << "the small disk never ran out of room";

    const pid_t first = StartGame("first", data);
    ASSERT_TRUE(Plays(first, "first")) << HarnessReadText(root / "first.err");
    const pid_t second = StartGame("second", data);
    EXPECT_TRUE(Plays(second, "second")) << HarnessReadText(root / "second.err");
    for (const auto& [game, name] : {std::pair{second, "second"}, std::pair{first, "first"}}) {
        const PlayRun ended = EndGame(game, name);
        EXPECT_EQ(ended.code, 0) << name;
        EXPECT_TRUE(GamesOwnLines(ended.err).empty()) << ended.err;
    }
    EXPECT_FALSE(fs::exists(data / "play.lock"));

    const PlayRun run = Play(onDisk);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Games(), std::vector<std::string>(2, started.string()));
    ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("play.sh: cannot point " + (started / "demo").string() + " at the build's demo", 0), 0u)
        << run.err;

    data = withRoom;
    fs::remove(root / "games");
    MakeDataFolder();
    fs::create_symlink(disk / "play.lock", data / "play.lock");
    ExpectAnUnopenableLockRefused("No space left on device");
}

// A lock that is not a file, a named pipe here, which bash would open by waiting for a game to
// open its other end: play.sh stops at once, saying so in one line. The game opens it without
// waiting and holds the folder through it.
TEST_F(PlayScript, ALockThatIsANamedPipeStopsPlayShAndTheGameNeverWaitsOnIt) {
    for (const std::string lock : {"play.lock", "build.lock"}) {
        SCOPED_TRACE(lock);
        data = root / lock / "trenova";
        MakeDataFolder();
        ASSERT_EQ(mkfifo((data / lock).c_str(), 0600), 0);
        const PlayRun start = Play({{"XDG_DATA_HOME", (root / lock).string()}});
        EXPECT_EQ(start.code, 1);
        EXPECT_EQ(start.err, "play.sh: " + (data / lock).string() +
                                 " is not a file, which it must be to keep a second game off the folder; one game "
                                 "per data folder\n");
        EXPECT_TRUE(Games().empty());

        const pid_t first = StartGame(lock + "-first", data);
        ASSERT_TRUE(Plays(first, lock + "-first")) << HarnessReadText(root / (lock + "-first.err"));
        ExpectRefused(Finish(StartGame(lock + "-second", data), lock + "-second"), "trenova", Playing);
        const PlayRun ended = EndGame(first, lock + "-first");
        EXPECT_EQ(ended.code, 0);
        EXPECT_TRUE(GamesOwnLines(ended.err).empty()) << ended.err;
    }
}

// A game refused on a held folder reads nothing there: the lock comes before its records. Both
// records are named pipes, which a game that reads one names on stderr, so a read shows in what the
// refused game says.
TEST_F(PlayScript, AGameRefusedOnAHeldFolderReadsNoRecordThere) {
    MakeDataFolder();
    const char* records[] = {"save.dat", "config.dat"};
    for (const char* record : records) ASSERT_EQ(mkfifo((data / record).c_str(), 0600), 0);
    const pid_t first = StartGame("first", data);
    ASSERT_TRUE(Plays(first, "first")) << HarnessReadText(root / "first.err");

    ExpectRefused(Finish(StartGame("second", data), "second"), "trenova", Playing);

    // The game that plays read both, and said so.
    const PlayRun ended = EndGame(first, "first");
    EXPECT_EQ(ended.code, 0);
    const std::vector<std::string> said = GamesOwnLines(ended.err);
    for (const char* record : records) {
        EXPECT_EQ(std::count_if(said.begin(), said.end(),
                                [&](const std::string& line) { return line.find(record) != std::string::npos; }),
                  1)
            << record << ": " << ended.err;
    }
}

}  // namespace
