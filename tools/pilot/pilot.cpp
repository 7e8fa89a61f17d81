// trenova_pilot: records the DEMO PLAY replays. It flies each mission headless through the real
// DEMO PLAY path, the autopilot writing every frame's input into the replay buffer just before the
// ship reads it; when the ship is destroyed it flies the mission again with the autopilot nudged
// near the fatal frame, until a flight reaches the clear tick untouched. The recording is then
// written as demo/stage<N>.dat and played back once more from the file to prove it.
//
//   trenova_pilot [--game <folder>] [--out <folder>] [--attempts N] <mission>...
//
// --game is the built runtime folder (default: the build's game/), --out where the replay
// files go (default: demo/ in the current folder), --attempts the flights allowed per mission.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/connect_layers.h"
#include "core/data_file.h"
#include "core/shared_state.h"
#include "screens/in_game.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "stages/stage_dispatcher.h"
#include "stages/stage_start.h"
#include "tools/pilot/autopilot.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    fs::path game = TRENOVA_GAME_DIR;
    fs::path out = fs::absolute("demo");
    int32_t attempts = 4000;
    std::vector<int32_t> missions;
};

struct Flight {
    int32_t frames = 0;       // update frames flown
    int32_t deathFrame = -1;  // the update frame in which the ship was destroyed, -1 none
    int32_t result = InGameStay;
    int32_t tick = 0;
    int32_t score = 0;
    int32_t bombsLeft = 0;
};

bool Fail(const std::string& message) {
    std::fprintf(stderr, "trenova_pilot: %s\n", message.c_str());
    return false;
}

// A mission that forces its ship flies it; elsewhere odd missions fly A-TYPE and even ones B-TYPE,
// so that both ships are shown.
int32_t MissionShip(int32_t stage) {
    if (MissionSetup[stage].ship != ShipChosen) return MissionSetup[stage].ship;
    return stage % 2 == 1 ? ShipTypeA : ShipTypeB;
}

fs::path ReplayName(const fs::path& folder, int32_t stage) {
    return folder / ("stage" + std::to_string(stage) + ".dat");
}

// One frame of the in-game scene. The real frame draws, which costs far more than the game
// itself; the search flights run only the game update, as the real frame does in a DEMO PLAY
// (nothing pauses it, the wipe timers and the drawing touch nothing of the game), and stop where
// the real frame would start its wipe-out.
int32_t RunFrame(bool drawn) {
    if (drawn) {
        ScreenClear();
        HeadlessClearRecords();
        return InGameFrame();
    }
    RunGameUpdate();
    return PlayState == PlayWipeIn || PlayState == PlayPlaying ? InGameStay : InGameFailed;
}

// Flies the stage as a DEMO PLAY until the in-game frame hands back its result. With nudges the
// autopilot chooses every input byte; without, the replay that StartStage loaded plays.
Flight FlyStage(int32_t stage, int32_t ship, const std::vector<Nudge>* nudges, bool drawn, bool stopAtDeath) {
    DemoPlayback = 1;
    CurrentStage = stage;
    ChosenShip = ship;
    CarriedScore = 0;
    if (nudges != nullptr) {
        // With no file to load, StartStage keeps this buffer and takes the ship from its end.
        std::memset(ReplayBuffer, 0, sizeof ReplayBuffer);
        PutInt32(ReplayBuffer + ReplayInputBytes, ship);
    }
    InGameSetup();
    ResetAutopilot();
    Flight flight;
    while (flight.result == InGameStay) {
        const int32_t cursor = ReplayCursor;
        // Frame 0 holds nothing: with both guns released the ship drops the volley rhythm an
        // earlier stage may have left it, so the replay fires alike whatever was flown before.
        if (nudges != nullptr && cursor > 0 && cursor < ReplayInputBytes) {
            ReplayBuffer[cursor] = ChooseInput((*nudges)[cursor]);
        }
        flight.result = RunFrame(drawn);
        flight.frames = ReplayCursor;
        if (PlayerShip.deathTimer > 0 && flight.deathFrame < 0) {
            flight.deathFrame = cursor;
            if (stopAtDeath) break;
        }
    }
    flight.tick = StageClock.tick;
    flight.score = Score;
    flight.bombsLeft = PlayerShip.bombs;
    InGameTeardown();
    DemoPlayback = 0;
    return flight;
}

// A DEMO PLAY ends as failed; untouched and within its recording, that end is the clear.
bool Survived(const Flight& flight) {
    return flight.deathFrame < 0 && flight.result == InGameFailed && flight.frames < ReplayInputBytes;
}

// Nudges a stretch of frames before the fatal one: a few runs of one favoured direction each,
// and, once plain moves keep failing, a bomb. The stretch and the strength grow with every
// flight that gets no further.
void NudgeBefore(std::vector<Nudge>& nudges, int32_t deathFrame, int32_t stuck, std::mt19937& random) {
    const int32_t span = 12 + 6 * std::min(stuck, 30);
    const int32_t first = std::max(1, deathFrame - span);
    const double strength = 40.0 + 25.0 * std::min(stuck, 40);
    for (int32_t frame = first; frame <= deathFrame;) {
        const int32_t run = 4 + static_cast<int32_t>(random() % 8);
        const int32_t direction = static_cast<int32_t>(random() % (NudgeDirections + 1));
        for (int32_t i = 0; i < run && frame <= deathFrame; ++i, ++frame) {
            nudges[frame] = Nudge{direction, strength, false};
        }
    }
    if (stuck >= 8 && random() % 3 == 0) {
        const int32_t at = std::max(1, deathFrame - static_cast<int32_t>(random() % 40));
        nudges[at].bomb = true;
    }
}

// Flies the mission until a flight survives to the clear; the replay is left in ReplayBuffer.
bool RecordMission(int32_t stage, int32_t ship, int32_t attempts) {
    std::vector<Nudge> nudges(ReplayInputBytes);
    Flight best = FlyStage(stage, ship, &nudges, false, true);
    std::mt19937 random(static_cast<uint32_t>(stage));
    int32_t stuck = 0;
    int32_t flights = 1;
    while (!Survived(best) && flights < attempts) {
        if (best.deathFrame < 0) return Fail("mission " + std::to_string(stage) + " ended without a clear");
        std::vector<Nudge> trial = nudges;
        NudgeBefore(trial, best.deathFrame, stuck, random);
        const Flight flight = FlyStage(stage, ship, &trial, false, true);
        ++flights;
        const bool further = flight.deathFrame < 0 || flight.deathFrame > best.deathFrame;
        if (further) {
            nudges = std::move(trial);
            best = flight;
            stuck = 0;
            std::printf("  mission %d flight %d: %s\n", stage, flights,
                        flight.deathFrame < 0 ? "clear" : ("down at frame " + std::to_string(flight.deathFrame)).c_str());
        } else {
            ++stuck;
        }
    }
    if (!Survived(best)) return Fail("mission " + std::to_string(stage) + " not survived in " + std::to_string(flights) + " flights");
    // The surviving flight once more, so that ReplayBuffer holds exactly its bytes.
    const Flight again = FlyStage(stage, ship, &nudges, false, false);
    if (!Survived(again) || again.frames != best.frames) return Fail("the autopilot did not repeat its own flight");
    std::printf("  mission %d: %d flights\n", stage, flights);
    return true;
}

bool WriteReplay(const fs::path& file) {
    return ReplaceDataFile(file.c_str(), ReplayBuffer, ReplayFileBytes) || Fail("cannot write " + file.string());
}

bool DeliverReplay(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    return !error || Fail("cannot write " + to.string());
}

// Plays the written file through the DEMO PLAY path, loaded by StartStage as the game loads it.
bool VerifyReplay(int32_t stage, int32_t ship) {
    std::memset(ReplayBuffer, 0, sizeof ReplayBuffer);
    const Flight flight = FlyStage(stage, ship, nullptr, true, false);
    std::printf("mission %d: %d frames, tick %d, score %d, bombs left %d, %s\n", stage, flight.frames, flight.tick,
                flight.score, flight.bombsLeft, Survived(flight) ? "survived to the clear" : "FAILED");
    return Survived(flight) || Fail("the replay of mission " + std::to_string(stage) + " does not play back");
}

// A working folder with the game's pictures, sounds and songs and a demo/ folder of its own;
// empty when it could not be made.
fs::path EnterWorkFolder(const fs::path& game) {
    std::string pattern = (fs::temp_directory_path() / "trenova-pilot-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const fs::path folder = pattern;
    std::error_code error;
    for (const char* name : {"picture", "sound", "music"}) {
        if (fs::exists(game / name)) fs::create_directory_symlink(game / name, folder / name, error);
    }
    fs::create_directory(folder / "demo", error);
    fs::current_path(folder, error);
    return error ? fs::path() : folder;
}

bool ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--", 0) == 0) {
            if (i + 1 >= argc) return Fail("no value for " + argument);
            const std::string value = argv[++i];
            if (argument == "--game") {
                options.game = fs::absolute(value);
            } else if (argument == "--out") {
                options.out = fs::absolute(value);
            } else if (argument == "--attempts") {
                options.attempts = std::atoi(value.c_str());
            } else {
                return Fail("unknown option " + argument);
            }
            continue;
        }
        const int32_t stage = std::atoi(argument.c_str());
        if (stage < 1 || stage > 24) return Fail("missions are 1 to 24: " + argument);
        options.missions.push_back(stage);
    }
    return !options.missions.empty() || Fail("name the missions to record");
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) return 2;
    const fs::path folder = EnterWorkFolder(options.game);
    if (folder.empty()) {
        Fail("cannot make a working folder");
        return 2;
    }
    HeadlessEnable(true);
    ConnectLayers();
    const bool started = SystemInit() == 0 || Fail("the headless platform did not start");
    int exitCode = started ? 0 : 1;
    for (const int32_t stage : started ? options.missions : std::vector<int32_t>{}) {
        const int32_t ship = MissionShip(stage);
        const fs::path local = ReplayName(folder / "demo", stage);
        std::error_code error;
        fs::remove(local, error);
        if (!RecordMission(stage, ship, options.attempts) || !WriteReplay(local) || !VerifyReplay(stage, ship) ||
            !DeliverReplay(local, ReplayName(options.out, stage))) {
            exitCode = 1;
        }
    }
    SystemEnd();
    std::error_code error;
    fs::current_path(fs::temp_directory_path(), error);
    fs::remove_all(folder, error);  // the links only, never what they point to
    return exitCode;
}
