/*
 * Turns the runner's command-line words and script-file lines into a RunPlan, and holds the help
 * text that describes them. Both sources take the same path: ApplyFlag takes the options without a
 * value, TakesValue checks the rest against a fixed list, and ApplyOption hands each value to a
 * parser that appends one hold, shot, spawn or hp change to the plan. Each parser writes its first
 * error to stderr through Fail and returns false, which stops the whole parse; entries appended
 * before that stay in the plan. A script option reads another file through the same loop, in
 * place.
 */
#include "tools/runner/options.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/bosses.h"
#include "engine/enemies.h"
#include "platform/input.h"

namespace fs = std::filesystem;

namespace {

// A raw string literal, so its line breaks and indentation are printed exactly as written.
constexpr const char* HelpText = R"(trenova_runner: runs the real game headless (no window, no sound device) and prints where it got to.

Usage: trenova_runner [options]

Frames count from 1, the first frame the game runs. A range is <from>-<to> or one frame.
  --dir <folder>              run in this folder: the game reads picture/, sound/, music/ and
                              demo/ there, and reads and writes its config.dat and save.dat;
                              default: a fresh temporary folder linked to game/ beside the
                              runner, with no config.dat or save.dat (default keys, an empty
                              record), removed at exit, also when Ctrl-C or SIGTERM stops the run
  --frames <N>                frames to run (default 600); the run also ends when the game quits
  --hold <range>:<key>        hold a key through the range: z x c lshift up down left right esc
                              enter space, any SDL key name, or a DirectInput scan code
  --pad <range>:<what>        hold on a virtual pad 1 (connected for the whole run once any --pad
                              is given): up down left right, or a button b1..b28
  --shot <frame>:<file.png>   save the screen after that frame (relative to where you started)
  --no-draw                   draw only the frames that --shot saves: a whole mission in about a
                              second (takes no value)
  --invincible                the ship is never hit: it keeps a faint barrier, which also wipes
                              the bullets that touch it (takes no value)
  --enemy F:type:level:pattern:x:y
                              spawn an enemy just before frame F, as a stage script spawns it
                              (type 1..54, level 0..4, x and y in field units, 240 x 240)
  --boss F:boss:level:variant spawn a boss just before frame F as a stage script does: the stage
                              clock stops, the boss song starts, and the script's clock goes on
                              once the boss has gone (boss 2..9)
  --boss-hp F:N               set the boss's hp to N just before frame F
  --script <file>             more options, one per line without the dashes ("hold 10-40:z",
                              "enemy 420:36:4:1:120:56", "no-draw"); '#' starts a comment
  --help                      this text

A run's outcome depends on the config.dat (the keys: a remapped SHOT key changes what --hold z
does) and save.dat (bests, ranking, options, the dictionary) of its folder; without --dir it starts
from none, so a run reproduces on any machine.

Spawns and boss changes need a stage in play at that frame; otherwise they are skipped with a
note on stderr. The summary, one "name value" per line: scene, frames, stage, play-state, tick,
score, lives, bombs, bullets, enemies, boss (its number while one is up), boss-hp, boss-age,
boss-phase (the last boss's record), effects, message (the last operator message started, with its
frame), song (the last song started, with its frame), boss-end (how the last boss ended: killed
with its score, killed without score, or escaped, with its frame), branch (the mission's branch),
condition-broken, hash.
)";

// Always false, so a parser can end with `return Fail(...)` and ApplyOption can write `Parse(...)
// || Fail(...)` to yield false with a message.
bool Fail(const std::string& message) {
    std::fprintf(stderr, "trenova_runner: %s\n", message.c_str());
    return false;
}

// Accepts only whole decimal text of value 1 or more: "40" gives 40, "0" and "-3" fail the bound,
// and "40x" fails because `end` stops short of the terminator.
bool ParseFrame(const std::string& text, int64_t& frame) {
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 1) return false;
    frame = value;
    return true;
}

// A whole number of any sign, the whole text.
bool ParseNumber(const std::string& text, int32_t& number) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // The ±1e9 bound keeps every accepted value inside int32_t before the cast, even where long is
    // 64 bits; "2000000000" fails.
    if (text.empty() || *end != '\0' || value < -1000000000 || value > 1000000000) return false;
    number = static_cast<int32_t>(value);
    return true;
}

// "F:a:b:..." into the frame and exactly `count` numbers after it.
bool ParseFrameAndNumbers(const std::string& text, int64_t& frame, std::vector<int32_t>& numbers, size_t count) {
    // "420:36:4:1:120:56" splits into six fields; an empty middle field, as in "1::2", becomes ""
    // and fails ParseNumber.
    std::vector<std::string> fields;
    std::istringstream in(text);
    std::string field;
    while (std::getline(in, field, ':')) fields.push_back(field);
    // Exactly count + 1 fields are required, so a missing or extra number fails the whole option.
    if (fields.size() != count + 1 || !ParseFrame(fields[0], frame)) return false;
    numbers.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
        if (!ParseNumber(fields[i + 1], numbers[i])) return false;
    }
    return true;
}

bool ParseRange(const std::string& range, int64_t& from, int64_t& to) {
    // Splits at the first dash; frames must be at least 1, so no field can carry a minus sign of
    // its own.
    size_t dash = range.find('-');
    bool ok = dash == std::string::npos
                  ? ParseFrame(range, from)
                  : ParseFrame(range.substr(0, dash), from) && ParseFrame(range.substr(dash + 1), to);
    // A single frame such as "25" gives from = to = 25; without this, `to` keeps the caller's zero
    // and the to >= from check fails.
    if (dash == std::string::npos) to = from;
    // A reversed range such as "40-10" fails here.
    return ok && to >= from;
}

bool ParseHold(const std::string& text, RunPlan& plan) {
    // Only the first colon splits, so everything after it is the key name.
    size_t colon = text.find(':');
    if (colon == std::string::npos) return Fail("a hold is <from>-<to>:<key>: " + text);
    KeyHold hold{};
    if (!ParseRange(text.substr(0, colon), hold.from, hold.to)) return Fail("bad frame range: " + text);
    hold.scanCode = InputScanCodeFromName(text.substr(colon + 1).c_str());
    // InputScanCodeFromName returns 0 for a name it does not know.
    if (hold.scanCode == 0) return Fail("unknown key: " + text.substr(colon + 1));
    plan.holds.push_back(hold);
    return true;
}

// Pad bits: 0 down, 1 left, 2 right, 3 up, 4 + k for button k + 1.
bool PadBitsFromName(const std::string& name, uint32_t& bits) {
    // The array order is the bit number: "up" is at index 3 and gives bit 3.
    const char* const directions[] = {"down", "left", "right", "up"};
    for (uint32_t bit = 0; bit < 4; ++bit) {
        if (name == directions[bit]) {
            bits = 1u << bit;
            return true;
        }
    }
    int32_t button = 0;
    // "b" alone, "b0" and "b29" fail, as do names that are not "b" followed by a number.
    if (name.size() < 2 || name[0] != 'b' || !ParseNumber(name.substr(1), button) || button < 1 || button > 28)
        return false;
    // b1 gives bit 4 and b28 gives bit 31, the top bit of the uint32_t.
    bits = 1u << (3 + button);
    return true;
}

bool ParsePadHold(const std::string& text, RunPlan& plan) {
    size_t colon = text.find(':');
    if (colon == std::string::npos) return Fail("a pad hold is <from>-<to>:<up|down|left|right|b1..b28>: " + text);
    PadHold hold{};
    if (!ParseRange(text.substr(0, colon), hold.from, hold.to)) return Fail("bad frame range: " + text);
    if (!PadBitsFromName(text.substr(colon + 1), hold.bits)) return Fail("unknown pad input: " + text.substr(colon + 1));
    plan.padHolds.push_back(hold);
    return true;
}

// The path is made absolute while parsing because main changes the working directory to the game's
// folder only after all options are read; resolving it later would place the file there.
bool ParseShot(const std::string& text, RunPlan& plan) {
    size_t colon = text.find(':');
    ScreenshotAt shot;
    // Splits at the first colon, so the file name may itself contain colons; an empty file name is
    // rejected.
    if (colon == std::string::npos || !ParseFrame(text.substr(0, colon), shot.frame) || colon + 1 == text.size())
        return Fail("a shot is <frame>:<file.png>: " + text);
    // Relative to where the runner was started, not to the game's folder.
    shot.file = fs::absolute(text.substr(colon + 1)).string();
    plan.shots.push_back(shot);
    return true;
}

bool ParseEnemy(const std::string& text, RunPlan& plan) {
    EnemyAt enemy{};
    std::vector<int32_t> n;
    if (!ParseFrameAndNumbers(text, enemy.frame, n, 5)) return Fail("an enemy is F:type:level:pattern:x:y: " + text);
    enemy.type = n[0];
    enemy.level = n[1];
    enemy.pattern = n[2];
    enemy.x = n[3];
    enemy.y = n[4];
    // The range test runs first, so EnemyTypeStats is never indexed out of bounds; a type whose
    // `exists` is not 1 is refused.
    if (enemy.type < 1 || enemy.type >= EnemyTypeCount || EnemyTypeStats[enemy.type].exists != 1)
        return Fail("no enemy type " + std::to_string(enemy.type) + " can be spawned (wrecks and second forms arise in place)");
    if (enemy.level < 0 || enemy.level > 4) return Fail("an enemy level is 0..4: " + text);
    plan.enemies.push_back(enemy);
    return true;
}

bool ParseBoss(const std::string& text, RunPlan& plan) {
    BossAt boss{};
    std::vector<int32_t> n;
    if (!ParseFrameAndNumbers(text, boss.frame, n, 3)) return Fail("a boss is F:boss:level:variant: " + text);
    boss.boss = n[0];
    boss.level = n[1];
    boss.variant = n[2];
    // Only the boss number is checked here; any level and variant within ±1e9 pass.
    if (boss.boss < FirstBossNumber || boss.boss > LastBossNumber)
        return Fail("the bosses are numbered " + std::to_string(FirstBossNumber) + ".." + std::to_string(LastBossNumber));
    plan.bosses.push_back(boss);
    return true;
}

bool ParseBossHp(const std::string& text, RunPlan& plan) {
    BossHpAt set{};
    std::vector<int32_t> n;
    // Any hp within ±1e9 is accepted, zero and negative values included.
    if (!ParseFrameAndNumbers(text, set.frame, n, 1)) return Fail("a boss hp is F:N: " + text);
    set.hp = n[0];
    plan.bossHps.push_back(set);
    return true;
}

// Options that take no value.
bool ApplyFlag(const std::string& option, RunPlan& plan) {
    // The same names serve the command line (after "--") and script lines (without dashes).
    if (option == "no-draw") {
        plan.noDraw = true;
    } else if (option == "invincible") {
        plan.invincible = true;
    } else if (option == "help") {
        plan.help = true;
    } else {
        return false;
    }
    return true;
}

// Declared early because ApplyOption and ParseScript call each other.
bool ParseScript(const std::string& file, RunPlan& plan);

// Options that take a value.
constexpr const char* ValueOptions[] = {"dir", "frames", "hold", "pad", "shot", "enemy", "boss", "boss-hp", "script"};

// Lets callers tell an unknown option apart from a known one that still needs its value, before
// they try to take that value.
bool TakesValue(const std::string& option) {
    for (const char* known : ValueOptions) {
        if (option == known) return true;
    }
    return false;
}

bool ApplyOption(const std::string& option, const std::string& value, RunPlan& plan) {
    // The folder is stored as given; whether it exists is found out only when main enters it.
    if (option == "dir") {
        plan.folder = value;
        return true;
    }
    // The frame count follows ParseFrame's rules, so it must be at least 1.
    if (option == "frames") return ParseFrame(value, plan.frames) || Fail("bad frame count: " + value);
    if (option == "hold") return ParseHold(value, plan);
    if (option == "pad") return ParsePadHold(value, plan);
    if (option == "shot") return ParseShot(value, plan);
    if (option == "enemy") return ParseEnemy(value, plan);
    if (option == "boss") return ParseBoss(value, plan);
    if (option == "boss-hp") return ParseBossHp(value, plan);
    if (option == "script") return ParseScript(value, plan);
    return Fail("unknown option: " + option + " (see --help)");
}

bool ParseScript(const std::string& file, RunPlan& plan) {
    std::ifstream in(file);
    if (!in) return Fail("cannot read script " + file);
    std::string line;
    while (std::getline(in, line)) {
        // Cuts from the first '#'; with no '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string option, value;
        // Blank and comment-only lines yield no word and are skipped.
        if (!(words >> option)) continue;
        if (ApplyFlag(option, plan)) continue;
        if (!TakesValue(option)) return Fail("unknown option " + option + " in script " + file + " (see --help)");
        // Only the second word is the value; any further words on the line are ignored.
        if (!(words >> value)) return Fail("no value in script line: " + line);
        if (!ApplyOption(option, value, plan)) return false;
    }
    return true;
}

}  // namespace

// Finds the runner's own path through Linux's /proc/self/exe; if that cannot be read, it falls
// back to "game" under the current directory at the time of the call.
fs::path BuiltGameFolder() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::absolute("game") : self.parent_path() / "game";
}

bool ParseRunnerArguments(int argc, char** argv, RunPlan& plan) {
    // Starts at 1 to skip the program name in argv[0].
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // rfind with position 0 is a starts-with test.
        if (argument.rfind("--", 0) != 0) return Fail("expected --option at " + argument + " (see --help)");
        std::string option = argument.substr(2);
        if (ApplyFlag(option, plan)) continue;
        if (!TakesValue(option)) return Fail("unknown option " + argument + " (see --help)");
        // A value option given as the last word has nothing to take and fails.
        if (i + 1 >= argc) return Fail("no value for " + argument);
        // The next word is taken as the value even if it starts with "--": "--frames --help" fails
        // as a bad frame count.
        if (!ApplyOption(option, argv[++i], plan)) return false;
    }
    return true;
}

// The help goes to stdout, while every error goes to stderr through Fail.
void PrintRunnerHelp() { std::fputs(HelpText, stdout); }
