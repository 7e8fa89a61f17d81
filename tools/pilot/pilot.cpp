// trenova_pilot: records the DEMO PLAY replays and their traces. It flies each mission headless
// through the real DEMO PLAY path, the autopilot writing every frame's input into the replay buffer
// just before the ship reads it; when the ship is destroyed, or the mission's condition broken, it
// flies the mission again with the autopilot nudged near the fatal frame, until a flight reaches
// the clear untouched. The recording is then written as demo/stage<N>.dat, played back once more
// from the file to prove it, and its trace of state hashes written as demo/stage<N>.trace. Its
// options are those of HelpText below (trenova_pilot --help).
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
#include "engine/bosses.h"
#include "engine/enemies.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "engine/stage_clock.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "stages/stage_dispatcher.h"
#include "stages/stage_start.h"
#include "tools/pilot/autopilot.h"
#include "tools/pilot/options.h"
#include "tools/replay/replay_check.h"
#include "tools/replay/subgame_trace.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* HelpText = R"(trenova_pilot: records the DEMO PLAY replays and their traces, flying each mission headless
through the real DEMO PLAY path until a flight reaches its clear untouched.

Usage: trenova_pilot [options] <mission>...          record the missions (1 to 24)
       trenova_pilot --trace [options] <mission>...  write their traces anew
       trenova_pilot --subgame [options]
       trenova_pilot --break-draft [options]

A mission's replay is written as stage<N>.dat and its trace, the state hashes of its playback from
that file, as stage<N>.trace.
  --game <folder>     the built runtime folder whose pictures, sounds and songs the flights use
                      (default: the build's game/)
  --out <folder>      the folder of the replay and trace files (default: demo/ in the current
                      folder)
  --attempts <N>      the flights allowed per mission (default 4000; mission 20 needs about 3000)
  --seed <N>          the seed of the search's nudges (default: the mission number; mission 20
                      was recorded with --seed 2, whose search reaches its score)
  --trace             record no replay: play the replays already in --out and write their traces
                      anew, for a change that alters play on purpose (takes no value)
  --subgame           fly the SUB GAME through both loops with its fixed input (SHOT held, the
                      ship untouchable) and write its trace, subgame.trace, anew (takes no value)
  --break-draft       fly the SUB GAME with B-TYPE to the end of stage 27, destroying Break Draft,
                      and write subgame_break_draft.trace anew (takes no value)
  --help              this text
)";

struct Options {
    fs::path game = TRENOVA_GAME_DIR;
    fs::path out = fs::absolute("demo");
    int32_t attempts = 4000;
    int32_t seed = 0;  // the search's random seed; 0: the mission number
    bool traceOnly = false;
    bool subGame = false;
    bool breakDraft = false;
    bool help = false;
    std::vector<int32_t> missions;
};

struct Flight {
    int32_t frames = 0;       // update frames flown
    int32_t deathFrame = -1;  // the update frame in which the flight went wrong, -1 none: the
                              // ship destroyed, the condition broken, or the stage ended short
                              // of its clear
    bool shipLost = false;
    bool scoreShort = false;  // the script found the score short at its check
    int32_t endTick = -1;     // the script tick that ended the stage, -1 none
    int32_t result = InGameStay;
    int32_t score = 0;
};

bool Fail(const std::string& message) {
    std::fprintf(stderr, "trenova_pilot: %s\n", message.c_str());
    return false;
}

// A mission that forces its ship flies it; mission 12, where every enemy must fall the moment it
// comes, flies the quick A-TYPE; elsewhere odd missions fly A-TYPE and even ones B-TYPE, so that
// both ships are shown.
int32_t MissionShip(int32_t stage) {
    if (MissionSetup[stage].ship != ShipChosen) return MissionSetup[stage].ship;
    if (stage == FullValueMission) return ShipTypeA;
    return stage % 2 == 1 ? ShipTypeA : ShipTypeB;
}

// Whether an enemy in the field worth at least `baseScore` has already fallen below its full
// value: in mission 12 it can no longer die or leave without breaking the condition, though the
// mark comes only then.
bool FullValueLost(int32_t baseScore) {
    for (const EnemyRecord& unit : EnemyPool) {
        if (unit.active == 1 && unit.baseScore >= baseScore && unit.firstVisibleAge != -1 &&
            unit.rasTimer < unit.rasFull)
            return true;
    }
    return false;
}

// Whether the mission's condition still holds: no mark of a broken one; in mission 12 no enemy
// past its full value; in mission 19 the first branch (one of its three ArkSoldiers left alive);
// in mission 20, until its score check, none of its big enemies past its full value, for the
// score needs their whole value as well as their aura. A search counts a broken condition as a
// death, at the frame it became certain.
bool ConditionKept(int32_t stage) {
    constexpr int32_t AuraCheckTick = 164;
    constexpr int32_t BigEnemyScore = 1500;
    if (ConditionBroken != 0) return false;
    if (stage == FullValueMission && FullValueLost(0)) return false;
    if (stage == AuraMission && StageClock.tick < AuraCheckTick && FullValueLost(BigEnemyScore)) return false;
    return stage != SparingMission || ScriptBranch == 0;
}

// Missions 20 and 21 check the score once: a flight short of it is better the more it scored.
bool ScoreCheckMission(int32_t stage) {
    constexpr int32_t QuickLoadMission = 21;
    return stage == AuraMission || stage == QuickLoadMission;
}

// Flies the stage as a DEMO PLAY, the autopilot choosing every input byte, until the stage leaves
// play. The real in-game frame draws, which costs far more than the game itself; a search flight
// runs only the game update, as the real frame does in a DEMO PLAY (nothing pauses it, the wipe
// timers and the drawing touch nothing of the game), and stops where the real frame would start
// its wipe-out.
Flight FlyStage(int32_t stage, int32_t ship, const std::vector<Nudge>& nudges, bool stopAtDeath) {
    // The stage start puts the game where every replay starts from, whatever flew before.
    DemoPlayback = 1;
    CurrentStage = stage;
    ChosenShip = ship;
    CarriedScore = 0;
    // With no file to load, StartStage keeps this buffer and takes the ship from its end.
    std::memset(ReplayBuffer, 0, sizeof ReplayBuffer);
    PutInt32(ReplayBuffer + ReplayInputBytes, ship);
    InGameSetup();
    ResetAutopilot();
    Flight flight;
    while (flight.result == InGameStay) {
        const int32_t cursor = ReplayCursor;
        // Frame 0 holds nothing: with both guns released the ship drops the volley rhythm an
        // earlier stage may have left it, so the replay fires alike whatever was flown before.
        if (cursor > 0 && cursor < ReplayInputBytes) ReplayBuffer[cursor] = ChooseInput(nudges[cursor]);
        const int32_t tick = StageClock.tick;
        const bool scriptRuns = StageClock.frameInTick == 0;
        RunGameUpdate();
        if (PlayState != PlayWipeIn && PlayState != PlayPlaying) {
            flight.result = InGameFailed;
            if (scriptRuns && StageOutcome != StageRunning) flight.endTick = tick;
        }
        flight.frames = ReplayCursor;
        if ((PlayerShip.deathTimer > 0 || !ConditionKept(stage)) && flight.deathFrame < 0) {
            flight.deathFrame = cursor;
            flight.shipLost = PlayerShip.deathTimer > 0;
            flight.scoreShort = !flight.shipLost && scriptRuns && ScoreCheckMission(stage);
            if (stopAtDeath) break;
        }
    }
    if (flight.deathFrame < 0 && flight.endTick != TimelineClearTick(stage)) flight.deathFrame = flight.frames;
    flight.score = Score;
    InGameTeardown();
    DemoPlayback = 0;
    return flight;
}

// A DEMO PLAY ends as failed; untouched, within its recording and at its timeline's clear tick,
// that end is the clear.
bool Survived(int32_t stage, const Flight& flight) {
    return flight.deathFrame < 0 && flight.result == InGameFailed && flight.frames < ReplayInputBytes &&
           flight.endTick == TimelineClearTick(stage);
}

// Nudges a stretch of frames: a few runs of one favoured direction each, and, once plain moves
// keep failing, a bomb. A lost ship is nudged just before its fatal frame; a condition broken or
// a clear missed has its cause anywhere before, so every other try nudges a stretch picked at
// random. The stretch and the strength grow with every flight that gets no further.
void NudgeFlight(std::vector<Nudge>& nudges, const Flight& best, int32_t stuck, std::mt19937& random) {
    const int32_t span = 12 + 6 * std::min(stuck, 30);
    int32_t last = best.deathFrame;
    if (!best.shipLost && stuck % 2 == 1) last = 1 + static_cast<int32_t>(random() % best.deathFrame);
    const int32_t first = std::max(1, last - span);
    const double strength = 40.0 + 25.0 * std::min(stuck, 40);
    for (int32_t frame = first; frame <= last;) {
        const int32_t run = 4 + static_cast<int32_t>(random() % 8);
        const int32_t direction = static_cast<int32_t>(random() % (NudgeDirections + 1));
        for (int32_t i = 0; i < run && frame <= last; ++i, ++frame) {
            nudges[frame] = Nudge{direction, strength, false};
        }
    }
    if (stuck >= 8 && random() % 3 == 0) {
        const int32_t at = std::max(1, last - static_cast<int32_t>(random() % 40));
        nudges[at].bomb = true;
    }
}

// Whether a flight did better than the best so far: it went wrong later, or as late with more
// points. Once the best has come through to the score check, only a flight that comes through as
// well and scores more is better: such a score rises flight by flight. Elsewhere taking an equal
// flight with more points lets the search move on along a stretch where it would stick.
bool Further(const Flight& flight, const Flight& best) {
    if (flight.deathFrame < 0) return true;
    if (best.scoreShort) return flight.scoreShort && flight.score > best.score;
    return flight.deathFrame > best.deathFrame || (flight.deathFrame == best.deathFrame && flight.score > best.score);
}

// Flies the mission until a flight survives to the clear; the replay is left in ReplayBuffer.
bool RecordMission(int32_t stage, int32_t ship, int32_t attempts, int32_t seed) {
    std::vector<Nudge> nudges(ReplayInputBytes);
    Flight best = FlyStage(stage, ship, nudges, true);
    std::mt19937 random(static_cast<uint32_t>(seed != 0 ? seed : stage));
    int32_t stuck = 0;
    int32_t flights = 1;
    while (best.deathFrame >= 0 && flights < attempts) {
        std::vector<Nudge> trial = nudges;
        NudgeFlight(trial, best, stuck, random);
        const Flight flight = FlyStage(stage, ship, trial, true);
        ++flights;
        if (Further(flight, best)) {
            nudges = std::move(trial);
            best = flight;
            stuck = 0;
            std::printf("  mission %d flight %d: %s, score %d\n", stage, flights,
                        flight.deathFrame < 0 ? "clear"
                        : flight.shipLost   ? ("down at frame " + std::to_string(flight.deathFrame)).c_str()
                                            : ("wrong at frame " + std::to_string(flight.deathFrame)).c_str(),
                        flight.score);
        } else {
            ++stuck;
        }
    }
    if (!Survived(stage, best)) {
        return Fail("mission " + std::to_string(stage) + " not survived in " + std::to_string(flights) + " flights");
    }
    // The surviving flight once more, so that ReplayBuffer holds exactly its bytes.
    const Flight again = FlyStage(stage, ship, nudges, false);
    if (!Survived(stage, again) || again.frames != best.frames) return Fail("the autopilot did not repeat its own flight");
    std::printf("  mission %d: %d flights\n", stage, flights);
    return true;
}

bool WriteFile(const fs::path& file, const void* bytes, size_t size) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    return ReplaceDataFile(file.c_str(), static_cast<const uint8_t*>(bytes), static_cast<int32_t>(size)) ||
           Fail("cannot write " + file.string());
}

// Plays demo/stage<N>.dat of the working folder as the game plays it and, when it flies to its
// mission's clear untouched, gives its trace.
bool TraceReplay(int32_t stage, std::string& trace) {
    const ReplayPlay play = PlayReplay(stage, 0);
    const bool cleared = play.result == InGameFailed && play.deaths == 0 && play.endTick >= 0 &&
                         play.endTick == TimelineClearTick(stage);
    std::printf("mission %d: %d update frames, ended at tick %d, %d ships lost: %s\n", stage, play.updateFrames,
                play.endTick, play.deaths, cleared ? "flies to its clear" : "FAILED");
    if (!cleared) return Fail("the replay of mission " + std::to_string(stage) + " does not fly to its clear");
    trace = FormatTrace(play.trace);
    return true;
}

// Records mission `stage` (or, with `traceOnly`, takes its replay from `out`), proves the replay
// from its file and delivers the replay and its trace into `out`.
bool DeliverMission(int32_t stage, const Options& options, const fs::path& folder) {
    const fs::path local = folder / "demo" / ReplayFileName(stage);
    std::error_code error;
    fs::remove(local, error);
    if (options.traceOnly) {
        fs::copy_file(options.out / ReplayFileName(stage), local, error);
        if (error) return Fail("no replay " + (options.out / ReplayFileName(stage)).string());
    } else if (!RecordMission(stage, MissionShip(stage), options.attempts, options.seed) ||
               !WriteFile(local, ReplayBuffer, ReplayFileBytes)) {
        return false;
    }
    std::string trace;
    if (!TraceReplay(stage, trace)) return false;
    if (!options.traceOnly && !WriteFile(options.out / ReplayFileName(stage), ReplayBuffer, ReplayFileBytes)) {
        return false;
    }
    return WriteFile(options.out / TraceFileName(stage), trace.data(), trace.size());
}

// "stages 25 (from frame 0) 26 (from frame 9000) ..." of a flight.
std::string DescribeStages(const SubGamePlay& flight) {
    std::string stages;
    for (size_t i = 0; i < flight.stages.size(); ++i) {
        stages += " " + std::to_string(flight.stages[i]) + " (from frame " + std::to_string(flight.stageStarts[i]) + ")";
    }
    return stages;
}

bool WriteSubGameTrace(const Options& options, SubGameRoute route, const SubGamePlay& flight) {
    const std::string trace = FormatTrace(flight.play.trace);
    return WriteFile(options.out / SubGameTraceFileName(route), trace.data(), trace.size());
}

// Flies the SUB GAME with its fixed input and, when it comes through both loops to the second
// loop's ending, writes its trace into `out`.
bool DeliverSubGameTrace(const Options& options) {
    const SubGamePlay flight = PlaySubGame(RouteBothLoops);
    std::printf("SUB GAME: %d frames, stages%s, %d lives left: %s\n", flight.frames, DescribeStages(flight).c_str(),
                flight.livesAtEnd, flight.reachedEnd ? "reaches the second loop's ending" : "FAILED");
    if (!flight.reachedEnd) return Fail("the SUB GAME flight does not reach the second loop's ending");
    return WriteSubGameTrace(options, RouteBothLoops, flight);
}

// Flies the SUB GAME's route on which Break Draft falls and, when it destroys Break Draft and flies
// stage 27 on to its clear, writes its trace into `out`.
bool DeliverBreakDraftTrace(const Options& options) {
    const SubGamePlay flight = PlaySubGame(RouteBreakDraftDown);
    const SubGameBossEnd* fall = nullptr;
    for (const SubGameBossEnd& end : flight.bossEnds) {
        if (end.boss == BreakDraft) fall = &end;
    }
    const int32_t clearTick = TimelineClearTick(27);
    const bool cleared = flight.reachedEnd && !flight.stageEndTicks.empty() && flight.stageEndTicks.back() == clearTick;
    const std::string boss = fall == nullptr ? "never left"
                             : fall->destroyed ? "destroyed at tick " + std::to_string(fall->tick)
                                               : "escaped at tick " + std::to_string(fall->tick);
    const std::string end = cleared ? "cleared at tick " + std::to_string(clearTick) : "not cleared";
    std::printf("SUB GAME, Break Draft down: %d frames, stages%s; Break Draft %s; stage 27 %s%s\n", flight.frames,
                DescribeStages(flight).c_str(), boss.c_str(), end.c_str(),
                fall != nullptr && fall->destroyed && cleared ? "" : ": FAILED");
    if (fall == nullptr || !fall->destroyed) return Fail("the flight does not destroy Break Draft");
    if (!cleared) return Fail("the flight does not reach the end of stage 27");
    return WriteSubGameTrace(options, RouteBreakDraftDown, flight);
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

const PilotOption* FindOption(const std::string& name) {
    for (const PilotOption& option : PilotOptions) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

bool ParseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--", 0) == 0) {
            const PilotOption* option = FindOption(argument);
            if (option == nullptr) return Fail("unknown option " + argument + " (see --help)");
            if (!option->takesValue) {
                options.traceOnly |= argument == "--trace";
                options.subGame |= argument == "--subgame";
                options.breakDraft |= argument == "--break-draft";
                options.help |= argument == "--help";
                continue;
            }
            if (i + 1 >= argc) return Fail("no value for " + argument);
            const std::string value = argv[++i];
            if (argument == "--game") {
                options.game = fs::absolute(value);
            } else if (argument == "--out") {
                options.out = fs::absolute(value);
            } else if (argument == "--attempts") {
                options.attempts = std::atoi(value.c_str());
            } else if (argument == "--seed") {
                options.seed = std::atoi(value.c_str());
            }
            continue;
        }
        const int32_t stage = std::atoi(argument.c_str());
        if (stage < 1 || stage > 24) return Fail("missions are 1 to 24: " + argument);
        options.missions.push_back(stage);
    }
    return options.help || !options.missions.empty() || options.subGame || options.breakDraft ||
           Fail("name the missions to record");
}

}  // namespace

int main(int argc, char** argv) {
    // Progress shows line by line, also when written into a log.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Options options;
    if (!ParseArguments(argc, argv, options)) return 2;
    if (options.help) {
        std::fputs(HelpText, stdout);
        return 0;
    }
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
        if (!DeliverMission(stage, options, folder)) exitCode = 1;
    }
    if (started && options.subGame && !DeliverSubGameTrace(options)) exitCode = 1;
    if (started && options.breakDraft && !DeliverBreakDraftTrace(options)) exitCode = 1;
    SystemEnd();
    std::error_code error;
    fs::current_path(fs::temp_directory_path(), error);
    fs::remove_all(folder, error);  // the links only, never what they point to
    return exitCode;
}
