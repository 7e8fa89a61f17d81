// Songs through the real song player: the check refuses what the synthesizer could not play, and
// whatever a song that passes it asks of the synthesizer, the game's sound calls never wait on it.
// These tests time the game's threads, so they run alone.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless.h"
#include "platform/music.h"
#include "platform/sdl_internal.h"
#include "platform/song_ring.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "tests/audio_test_files.h"
#include "tests/harness/harness.h"
#include "assets/manifest.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Track(const std::vector<uint8_t>& events) {
    std::vector<uint8_t> song = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60, 'M', 'T', 'r', 'k', 0, 0, 0,
                                 static_cast<uint8_t>(events.size())};
    for (uint8_t byte : events) song.push_back(byte);
    return song;
}

struct BadSong {
    const char* what;
    std::vector<uint8_t> bytes;
};

std::vector<BadSong> BadSongs() {
    std::vector<uint8_t> real = ReadBytes("music/sol_fanfare009.mid");
    std::vector<uint8_t> random(4000);
    uint32_t seed = 99;
    for (uint8_t& byte : random) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    std::vector<uint8_t> randomAfterHeader(real.begin(), real.begin() + 14);
    randomAfterHeader.insert(randomAfterHeader.end(), random.begin(), random.end());
    return {
        {"empty", {}},
        // A whole file with one empty track: no note, no length.
        {"a whole file with no note", Track({0, 0xFF, 0x2F, 0})},
        {"cut short", std::vector<uint8_t>(real.begin(), real.begin() + real.size() / 2)},
        {"random bytes", random},
        {"a good header and random tracks", randomAfterHeader},
        // A note on and off at tick 0, then the end: nothing to play for any time.
        {"notes but no length", Track({0, 0x90, 60, 100, 0, 0x80, 60, 0, 0, 0xFF, 0x2F, 0})},
        {"a track that never ends", Track({0, 0x90, 60, 100, 0x60, 0x80, 60, 0})},
        {"data with no status", Track({0, 60, 100, 0x60, 0xFF, 0x2F, 0})},
    };
}

TEST(SongCheck, EverySongOfTheGameIsPlayable) {
    for (int32_t i = 0; i < AssetManifestCount; i++) {
        if (AssetManifest[i].kind != AssetKind::Song) continue;
        std::string path = GamePath(AssetManifest[i].file);
        EXPECT_TRUE(MidiSongFilePlayable(path.c_str())) << path;
    }
    // The smallest song that plays: one note held for a beat.
    std::vector<uint8_t> one = Track({0, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0, 0xFF, 0x2F, 0});
    EXPECT_TRUE(MidiSongPlayable(one.data(), one.size()));
}

TEST(SongCheck, RefusesEveryDamagedFileReadFromDisk) {
    HarnessEnterTempFolder();
    for (const BadSong& bad : BadSongs()) {
        HarnessWriteFile("bad.mid", bad.bytes);
        EXPECT_FALSE(MidiSongFilePlayable("bad.mid")) << bad.what;
    }
    EXPECT_FALSE(MidiSongFilePlayable("no such song.mid"));
}

// A main-thread sound call that waits longer than this for the mixer is a stall a player feels:
// three frames.
constexpr int64_t LongestSoundCallMs = 50;
// Registering a song reads and checks it on the main thread when the game starts: a few
// milliseconds for the biggest song the check could take (some tens under the sanitizers on a busy
// machine). Much longer is a wait on something, such as a named pipe.
constexpr int64_t LongestRegistrationMs = 500;
// The game names a damaged song in one line; a child that says more lets a library speak for it.
constexpr size_t MostLinesOnStderr = 3;
// While a song plays the sound device keeps at least this share of real time: a mixer held up by
// the synthesizer falls behind, and every effect with it (see UseDiskAudio).
constexpr double SlowestAudioPace = 0.9;
// Quitting, as Esc does, lets the songs and the sound go within this, whatever the synthesizer is
// caught in.
constexpr int64_t LongestQuitMs = 1000;
// An effect starts every 25 ms, so no stretch of the device's output is silent while they play for
// longer than this beyond the longest time the child's main thread took between two of them.
constexpr int32_t LongestSilenceMs = 100;

// A child's script waits at most this long for what a busy machine can delay (a song let go, a
// fade, the device playing on), and the whole child this long: a machine that gives the song
// thread a sixth of a processor stretches seconds of its work to tens.
constexpr int32_t LongestWaitMs = 60'000;
constexpr int32_t ChildDeadlineS = 150;

// How long the threads a sound call can wait on have waited for a processor, in nanoseconds: the
// main thread, and SDL's audio thread, which holds the mixer's lock while it mixes. On a busy
// machine a call can take long because either was not given a processor; what they do while they
// run still counts, so a mixer kept busy shows. Other threads (the song thread among them) are left
// out: their waits hold up no sound call. 0 where the kernel does not say.
std::map<long, int64_t> ProcessorWaits(bool (*counted)(long thread, const std::string& name)) {
    std::map<long, int64_t> waits;
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", error)) {
        const long id = std::atol(task.path().filename().c_str());
        const std::string name = HarnessReadText(task.path() / "comm");
        if (!counted(id, name)) continue;
        std::FILE* stats = std::fopen((task.path() / "schedstat").c_str(), "r");
        if (!stats) continue;
        long long running = 0, waiting = 0;
        if (std::fscanf(stats, "%lld %lld", &running, &waiting) == 2) waits[id] = waiting;
        std::fclose(stats);
    }
    return waits;
}

std::map<long, int64_t> LockPathProcessorWaits() {
    return ProcessorWaits([](long id, const std::string& name) { return id == long(getpid()) || name.rfind("SDLAudio", 0) == 0; });
}

// The same for SDL's audio thread, which mixes and writes the device's output: held off by a busy
// machine, it plays that much less in the time it is given, through no fault of the game's.
std::map<long, int64_t> SoundPathProcessorWaits() {
    return ProcessorWaits([](long, const std::string& name) { return name.rfind("SDLAudio", 0) == 0; });
}

// The main thread's.
std::map<long, int64_t> MainThreadProcessorWaits() {
    return ProcessorWaits([](long id, const std::string&) { return id == long(getpid()); });
}

// The song thread's, which renders the song ahead of the mixer.
std::map<long, int64_t> SongThreadProcessorWaits() {
    return ProcessorWaits([](long, const std::string& name) { return name.rfind("songs", 0) == 0; });
}

// How long the threads of `before` have waited for a processor since, by `now`.
int64_t ProcessorWaitedSinceNs(const std::map<long, int64_t>& now, const std::map<long, int64_t>& before) {
    int64_t waited = 0;
    for (const auto& [thread, then] : before) {
        const auto at = now.find(thread);
        if (at != now.end()) waited += std::max<int64_t>(0, at->second - then);
    }
    return waited;
}

// A thread that wakes every millisecond and notes each time it woke far later than it asked: the
// times the whole machine stood still (a virtual machine paused, a processor quota spent), which
// the waits for a processor of single threads do not show. A call that waited for the mixer while
// the machine ran is never excused by it: this thread ran meanwhile.
class StallWatch {
  public:
    using Clock = std::chrono::steady_clock;
    StallWatch() {
        std::thread([this] {
            for (Clock::time_point last = Clock::now();;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                const Clock::time_point now = Clock::now();
                if (now - last > std::chrono::milliseconds(5)) {
                    std::lock_guard<std::mutex> guard(lock_);
                    stills_.push_back({last + std::chrono::milliseconds(1), now});
                }
                last = now;
            }
        }).detach();  // the child ends with _exit
    }
    // How long, from `from` to `to`, the machine stood still.
    int64_t StoodStillNs(Clock::time_point from, Clock::time_point to) {
        std::lock_guard<std::mutex> guard(lock_);
        int64_t still = 0;
        for (const auto& [begin, end] : stills_) {
            const Clock::time_point a = std::max(begin, from), b = std::min(end, to);
            if (a < b) still += std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count();
        }
        return still;
    }

  private:
    std::mutex lock_;
    std::vector<std::pair<Clock::time_point, Clock::time_point>> stills_;
};

// What a busy machine excuses of the time from `from` to `to` of the threads that `waitsOf` reads,
// whose waits for a processor were `before` at `from`: the longer of how long they waited since and
// how long the whole machine stood still.
int64_t ExcusedNs(StallWatch& stalls, std::map<long, int64_t> (*waitsOf)(), const std::map<long, int64_t>& before,
                  StallWatch::Clock::time_point from, StallWatch::Clock::time_point to) {
    return std::max(ProcessorWaitedSinceNs(waitsOf(), before), stalls.StoodStillNs(from, to));
}

// What a child that played a song measured.
struct Measured {
    int64_t longestCallMs = -1;  // the longest sound call while the song played
    std::string longestCall;
    int64_t registrationMs = -1;
    double pace = 0;             // frames the device played over the frames of the time it played
    int64_t quitMs = -1;
    int32_t longestSilenceMs = -1;  // of the device's output while the effects played
    int64_t longestEffectGapMs = 0;  // between two effects' starts, as the main thread was given time
    int64_t heldOffMs = 0;           // SDL's audio thread waited for a processor while the effects played
    double devicePace = 0;           // frames the device played over the frames of the time it played, as it was
};

// A song played in a child process: its stderr and what it measured.
struct Playing {
    const char* what;
    pid_t child;
    std::string said;
    std::string measured;
};

// The longest run of frames, in ms, in which no sample of 16-bit stereo `output` from byte `from`
// to byte `to` rises above a whisper.
int32_t LongestSilence(const std::string& output, int64_t from, int64_t to, int32_t rate) {
    const std::vector<int16_t> samples = HarnessReadSamples(output);
    to = std::min<int64_t>(to / 4, int64_t(samples.size() / 2));
    int64_t run = 0, longest = 0;
    for (int64_t frame = from / 4; frame < to; ++frame) {
        const int16_t left = samples[size_t(2 * frame)], right = samples[size_t(2 * frame + 1)];
        run = (std::abs(left) > 64 || std::abs(right) > 64) ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return int32_t(longest * 1000 / rate);
}

// In a child process: SDL's dummy video driver, and its disk audio driver writing `output` at the
// pace of a sound card, whatever the machine is doing: a mixer held up by the synthesizer falls
// behind it, and the margins the song thread keeps ahead are tested at real speed.
void UseDiskAudio(const std::string& output) { HarnessUseRealTimeDiskAudio(output); }

// SDL's disk audio driver writing `output` as the game mixes it, a buffer at a time and a little
// faster than a sound card (a mixer that keeps up plays at least as fast as one, the limiter's share
// slow in a sanitizer build, while one held up by the synthesizer falls well behind), so that the
// file holds a stop a buffer after it was asked for.
void UseFastDiskAudio(const std::string& output) {
    HarnessUseDiskAudio(output);
    setenv("SDL_DISKAUDIODELAY", "18", 1);
}

// In a child process on the fast disk audio driver (UseFastDiskAudio), the real platform registers a song,
// runs `afterRegistering` (which may change the song's file), plays the song and meanwhile plays a
// sound effect every 25 ms, which takes the mixer's lock, for `playMs`; then it stops the song and
// quits as Esc does. Every song and sound call is timed, and the device's output measured.
Playing StartPlaying(const char* what, const std::string& song, const std::string& effect, int32_t playMs,
                     const std::function<void()>& afterRegistering = nullptr) {
    static int32_t children = 0;
    const std::string name = "child" + std::to_string(++children);
    Playing playing = {what, 0, name + ".said", name + ".measured"};
    playing.child = fork();
    if (playing.child != 0) return playing;
    const std::string output = name + ".raw";
    // The device plays on at its own pace, never catching up after the machine held it: the
    // effects keep their spacing in what it played, so the silences between them are the game's.
    UseFastDiskAudio(output);
    // A song the synthesizer cannot keep up with keeps the song thread busy while the child plays;
    // a child frozen some other way is ended by this much processor time, so that several of them
    // never starve the machine.
    const rlimit processor = {12, 14};
    setrlimit(RLIMIT_CPU, &processor);
    // Unbuffered as stderr always is, so that a child killed at the deadline has said all it said.
    if (!freopen(playing.said.c_str(), "w", stderr) || setvbuf(stderr, nullptr, _IONBF, 0) != 0) _exit(3);
    if (SystemInit() != 0 || GGS4OpenDevice(0, nullptr) != 0) _exit(3);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS || channels != 2) _exit(3);
    // SDL's disk driver says where it writes, once, at its start; that is no word of the game's.
    if (!freopen(playing.said.c_str(), "w", stderr) || setvbuf(stderr, nullptr, _IONBF, 0) != 0) _exit(3);
    Measured measured;
    StallWatch stalls;
    // The time a call takes, but for the time the threads it can wait on waited for a processor, or
    // the whole machine stood still: what remains is its own work and its waits for the mixer while
    // the mixer worked.
    auto timed = [&](const char* call, auto body) {
        const std::map<long, int64_t> queuedBefore = LockPathProcessorWaits();
        auto start = std::chrono::steady_clock::now();
        body();
        const auto end = std::chrono::steady_clock::now();
        auto took = std::chrono::duration_cast<std::chrono::nanoseconds>(end - start);
        const int64_t excused = ExcusedNs(stalls, LockPathProcessorWaits, queuedBefore, start, end);
        const int64_t waited = (took.count() - excused) / 1000000;
        if (waited > measured.longestCallMs) {
            measured.longestCallMs = waited;
            measured.longestCall = call;
        }
    };
    timed("GGS4AddListFromFileA", [&] { GGS4AddListFromFileA(song.c_str(), 0, 1); });
    measured.registrationMs = measured.longestCallMs;
    measured.longestCallMs = 0;
    if (afterRegistering) afterRegistering();
    int32_t sound = SoundLoad(effect.c_str(), 3, -1);
    timed("GGS4Play", [&] { GGS4Play(0, 1, 0, 0, 0); });
    const int64_t playedFrom = HarnessFileBytes(output);
    const auto from = std::chrono::steady_clock::now();
    auto lastEffect = from;
    const std::map<long, int64_t> soundPathWaits = SoundPathProcessorWaits();
    for (int32_t ms = 0; ms < playMs; ms += 25) {
        SDL_Delay(25);
        timed("SoundPlay", [&] { SoundPlay(sound, 1, 1); });
        const auto now = std::chrono::steady_clock::now();
        measured.longestEffectGapMs =
            std::max<int64_t>(measured.longestEffectGapMs, std::chrono::duration_cast<std::chrono::milliseconds>(now - lastEffect).count());
        lastEffect = now;
    }
    for (const auto& [thread, waited] : SoundPathProcessorWaits()) {
        const auto then = soundPathWaits.find(thread);
        if (then != soundPathWaits.end()) measured.heldOffMs += (waited - then->second) / 1'000'000;
    }
    const int64_t playedTo = HarnessFileBytes(output);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    timed("GGS4Stop", [&] { GGS4Stop(0); });
    const std::map<long, int64_t> waitsBeforeQuit = MainThreadProcessorWaits();
    const auto quitting = std::chrono::steady_clock::now();
    SystemEnd();
    GGS4CloseDevice();
    const auto quit = std::chrono::steady_clock::now();
    // But for the time a busy machine kept the main thread from a processor, or stood still.
    const int64_t quitExcusedNs = ExcusedNs(stalls, MainThreadProcessorWaits, waitsBeforeQuit, quitting, quit);
    measured.quitMs = (std::chrono::duration_cast<std::chrono::nanoseconds>(quit - quitting).count() - quitExcusedNs) / 1'000'000;
    measured.pace = double(playedTo - playedFrom) / 4.0 / double(rate) / seconds;
    measured.devicePace = measured.pace;
    // The first effect sounds 25 ms in, and the device writes a buffer at a time.
    measured.longestSilenceMs = LongestSilence(output, playedFrom + int64_t(rate) / 10 * 4, playedTo, rate);
    std::FILE* file = std::fopen(playing.measured.c_str(), "w");
    if (!file) _exit(3);
    // Held off, the sound path plays that much less in the time measured.
    measured.pace /= std::max(0.1, 1.0 - double(measured.heldOffMs) / 1000.0 / seconds);
    std::fprintf(file, "%lld\n%s\n%lld\n%.3f\n%lld\n%d\n%lld\n%lld\n%.3f\n", static_cast<long long>(measured.longestCallMs),
                 measured.longestCall.c_str(), static_cast<long long>(measured.registrationMs), measured.pace,
                 static_cast<long long>(measured.quitMs), measured.longestSilenceMs,
                 static_cast<long long>(measured.longestEffectGapMs), static_cast<long long>(measured.heldOffMs), measured.devicePace);
    std::fclose(file);
    _exit(0);
}

// The whole lines of a file; none when it is missing.
std::vector<std::string> LinesOf(const std::string& file) {
    std::vector<std::string> lines(1);
    for (char letter : HarnessReadText(file)) {
        if (letter == '\n')
            lines.emplace_back();
        else
            lines.back() += letter;
    }
    lines.pop_back();
    return lines;
}

// The child ends in time; while the song plays no sound call of its main thread waits more than
// LongestSoundCallMs, the device keeps its pace and the effects sound; it quits promptly, and it
// writes no more than a few lines on stderr. Returns those lines.
std::vector<std::string> ExpectPlaysWithoutStalling(const Playing& playing, std::chrono::steady_clock::time_point deadline) {
    SCOPED_TRACE(playing.what);
    EXPECT_TRUE(HarnessChildEndsWell(playing.child, deadline));
    std::vector<std::string> measured = LinesOf(playing.measured);
    EXPECT_EQ(measured.size(), 9u) << "the child never ended its play";
    if (measured.size() == 9) {
        EXPECT_LE(std::stoll(measured[0]), LongestSoundCallMs) << "ms for " << measured[1];
        EXPECT_LE(std::stoll(measured[2]), LongestRegistrationMs) << "ms to register the song";
        EXPECT_GE(std::stod(measured[3]), SlowestAudioPace)
            << "of real time played by the sound device, but for the " << measured[7] << " ms it was held off";
        EXPECT_LE(std::stoll(measured[4]), LongestQuitMs) << "ms to quit";
        // The device writes faster than real time: a stretch of the main thread's time without an
        // effect (a busy machine held it off) is that much longer in what the device played.
        const double devicePace = std::max(1.0, std::stod(measured[8]));
        EXPECT_LE(std::stoll(measured[5]), int64_t(double(std::stoll(measured[6])) * devicePace) + LongestSilenceMs)
            << "ms of silence while the effects played, at most " << measured[6] << " ms apart by the clock, "
            << int64_t(double(std::stoll(measured[6])) * devicePace) << " ms of the device's output at its pace of " << measured[8];
    }
    std::vector<std::string> said = LinesOf(playing.said);
    EXPECT_LE(said.size(), MostLinesOnStderr) << (said.empty() ? std::string() : said[0] + "\n" + said.back());
    return said;
}

// Plays every song for `playMs` through the real platform, each in a child of its own, `atOnce`
// at a time, each group within 20 s.
std::vector<std::vector<std::string>> PlayEachWithoutStalling(const std::vector<std::pair<const char*, std::string>>& songs,
                                                               int32_t playMs, size_t atOnce = 4) {
    std::string effect = GamePath("sound/kachi05.wav");
    std::vector<std::vector<std::string>> said;
    for (size_t first = 0; first < songs.size(); first += atOnce) {
        std::vector<Playing> children;
        for (size_t i = first; i < std::min(songs.size(), first + atOnce); ++i)
            children.push_back(StartPlaying(songs[i].first, songs[i].second, effect, playMs));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ChildDeadlineS);
        for (const Playing& playing : children) said.push_back(ExpectPlaysWithoutStalling(playing, deadline));
    }
    return said;
}

TEST(SongCheck, ABadSongStaysSilentAndTheMixerNeverFreezes) {
    std::string folder = HarnessEnterTempFolder();
    std::vector<BadSong> bad = BadSongs();
    std::vector<std::pair<const char*, std::string>> songs;
    for (size_t i = 0; i < bad.size(); ++i) {
        std::string file = (fs::path(folder) / ("bad" + std::to_string(i) + ".mid")).string();
        HarnessWriteFile(file, bad[i].bytes);
        songs.push_back({bad[i].what, file});
    }
    // A good song goes through the same steps.
    songs.push_back({"a song of the game", GamePath("music/sol_fanfare009.mid")});
    std::vector<std::vector<std::string>> said = PlayEachWithoutStalling(songs, 1000);
    // Each bad song is named on the one line its child writes; the good one says nothing.
    for (size_t i = 0; i < said.size(); ++i) {
        SCOPED_TRACE(songs[i].first);
        EXPECT_EQ(said[i].size(), i < bad.size() ? 1u : 0u);
        if (i < bad.size() && !said[i].empty()) {
            EXPECT_NE(said[i][0].find(songs[i].second), std::string::npos) << said[i][0];
        }
    }
}

// Odd but plausible songs, built event by event.
std::vector<uint8_t> Vlq(uint32_t value) {
    std::vector<uint8_t> bytes = {uint8_t(value & 0x7F)};
    while (value >>= 7) bytes.insert(bytes.begin(), uint8_t(0x80 | (value & 0x7F)));
    return bytes;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& bytes : parts) all.insert(all.end(), bytes.begin(), bytes.end());
    return all;
}

std::vector<uint8_t> Big(uint32_t value, int32_t bytes) {
    std::vector<uint8_t> out;
    for (int32_t i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
    return out;
}

std::vector<uint8_t> Header(uint32_t format, uint32_t tracks, uint32_t division) {
    return Join({{'M', 'T', 'h', 'd'}, Big(6, 4), Big(format, 2), Big(tracks, 2), Big(division, 2)});
}

std::vector<uint8_t> Chunk(const char* name, const std::vector<uint8_t>& body, uint32_t claimed = 0) {
    return Join({{uint8_t(name[0]), uint8_t(name[1]), uint8_t(name[2]), uint8_t(name[3])},
                 Big(claimed ? claimed : uint32_t(body.size()), 4), body});
}

const std::vector<uint8_t> EndOfTrack = {0, 0xFF, 0x2F, 0};

// Middle C held for `ticks`.
std::vector<uint8_t> Note(uint32_t ticks) { return Join({{0, 0x90, 60, 100}, Vlq(ticks), {0x80, 60, 0}}); }

std::vector<uint8_t> Tempo(uint32_t microseconds) {
    return {0, 0xFF, 0x51, 3, uint8_t(microseconds >> 16), uint8_t(microseconds >> 8), uint8_t(microseconds)};
}

std::vector<uint8_t> OneTrack(const std::vector<uint8_t>& events, uint32_t division = 96) {
    return Join({Header(0, 1, division), Chunk("MTrk", Join({events, EndOfTrack}))});
}

std::vector<uint8_t> Repeat(uint32_t count, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> all;
    all.reserve(count * bytes.size());
    for (uint32_t i = 0; i < count; ++i) all.insert(all.end(), bytes.begin(), bytes.end());
    return all;
}

// A SoundFont NRPN on channel 0: generator `generator` moved by `amount` of its units.
std::vector<uint8_t> Nrpn(uint32_t delta, uint8_t generator, int32_t amount) {
    const int32_t value = 8192 + amount;
    return Join({Vlq(delta), {0xB0, 99, 120, 0, 0xB0, 98, generator, 0, 0xB0, 6, uint8_t(value >> 7 & 0x7F), 0, 0xB0, 38, uint8_t(value & 0x7F)}});
}

// `count` notes struck at tick 0 (running status), released `ticks` later.
std::vector<uint8_t> Crowd(uint32_t count, uint32_t ticks) {
    std::vector<uint8_t> events = {0, 0x90, 36, 100};
    for (uint32_t i = 1; i < count; ++i) events.insert(events.end(), {0, uint8_t(36 + i % 48), 100});
    return Join({events, Vlq(ticks), {0x80, 36, 0}});
}

struct OddSong {
    const char* what;
    std::vector<uint8_t> bytes;
    bool playable;
};

std::vector<OddSong> OddSongs() {
    const std::vector<uint8_t> beat = Note(96);
    // One track plays the beat; the others only end.
    auto tracksOf = [&](uint32_t count) {
        std::vector<uint8_t> song = Join({Header(1, count, 96), Chunk("MTrk", Join({beat, EndOfTrack}))});
        for (uint32_t i = 1; i < count; ++i) song = Join({song, Chunk("MTrk", EndOfTrack)});
        return song;
    };
    // The busiest song the check lets through: every 2 ticks (10.4 ms), 250 times, 63 notes struck,
    // `resets` controller resets and 8 General MIDI resets, then the beat; 32,003 events in all
    // with 56 resets a stretch.
    auto busiest = [&](uint32_t resets) {
        std::vector<uint8_t> events;
        for (uint32_t stretch = 0; stretch < 250; ++stretch) {
            for (uint32_t i = 0; i < 63; ++i) {
                const uint8_t note[] = {uint8_t(i == 0 ? 2 : 0), uint8_t(0x90 | i % 16), uint8_t(36 + (i + stretch) % 48), 100};
                events.insert(events.end(), std::begin(note), std::end(note));
            }
            for (uint32_t i = 0; i < resets; ++i) events.insert(events.end(), {0, uint8_t(0xB0 | i % 16), 0x79, 0});
            for (uint32_t i = 0; i < 8; ++i) events.insert(events.end(), {0, 0xF0, 5, 0x7E, 0x7F, 9, 1, 0xF7});
        }
        return OneTrack(Join({events, beat}));
    };
    std::vector<uint8_t> farApart = beat;
    for (int32_t i = 0; i < 9; ++i) farApart = Join({farApart, Vlq(0x0FFFFFFF), {0xFF, 0x01, 0}});
    return {
        {"the SMPTE song of the report",
         {0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 0, 0, 1, 0xe7, 0x28, 0x4d, 0x54, 0x72, 0x6b, 0, 0, 0, 0x0c,
          0x00, 0x90, 0x3c, 0x64, 0x60, 0x80, 0x3c, 0x00, 0x00, 0xff, 0x2f, 0x00},
         false},
        {"SMPTE 24 frames", OneTrack(beat, 0xE804), false},
        {"SMPTE 25 frames", OneTrack(beat, 0xE728), false},
        {"SMPTE 29 frames", OneTrack(beat, 0xE350), false},
        {"SMPTE 30 frames", OneTrack(beat, 0xE264), false},
        {"format 2",
         Join({Header(2, 2, 96), Chunk("MTrk", Join({beat, EndOfTrack})), Chunk("MTrk", Join({beat, beat, EndOfTrack}))}),
         true},
        {"a tempo track and a note track",
         Join({Header(1, 2, 96), Chunk("MTrk", Join({Tempo(400000), EndOfTrack})), Chunk("MTrk", Join({beat, EndOfTrack}))}),
         true},
        {"tempo 0", OneTrack(Join({Tempo(0), beat})), false},
        {"tempo 0 after a beat", OneTrack(Join({beat, Tempo(0), beat})), false},
        {"tempo 1", OneTrack(Join({Tempo(1), beat})), false},
        {"the slowest tempo", OneTrack(Join({Tempo(0xFFFFFF), beat})), true},
        {"one tick long", OneTrack(Note(1)), false},
        {"one tick long at the finest division", OneTrack(Note(1), 0x7FFF), false},
        {"60,000 notes at tick 0", OneTrack(Crowd(60000, 96)), false},
        {"60,000 notes at tick 0, one tick long", OneTrack(Crowd(60000, 1)), false},
        {"64 notes struck together", OneTrack(Crowd(64, 384)), true},
        {"65 notes struck together", OneTrack(Crowd(65, 384)), false},
        {"200 notes struck together", OneTrack(Crowd(200, 384)), false},
        {"an end of track far away", OneTrack(Join({beat, Vlq(0x0FFFFFFF), {0xFF, 0x01, 0}})), true},
        {"events so far apart the ticks pass 2^31", OneTrack(farApart), false},
        {"a track length past the file", Join({Header(0, 1, 96), Chunk("MTrk", Join({beat, EndOfTrack}), 0x7FFFFFF0)}), false},
        {"a track length a little past the file",
         Join({Header(0, 1, 96), Chunk("MTrk", Join({beat, EndOfTrack}), uint32_t(beat.size() + 14))}), false},
        {"a header of 8 bytes",
         Join({{'M', 'T', 'h', 'd'}, Big(8, 4), Big(0, 2), Big(1, 2), Big(96, 2), {0, 0}, Chunk("MTrk", Join({beat, EndOfTrack}))}),
         false},
        {"an escaped system exclusive (F7)", OneTrack(Join({{0, 0xF7, 1, 0x7F}, beat})), false},
        {"a system exclusive (F0)", OneTrack(Join({{0, 0xF0, 5, 0x7E, 0x7F, 9, 1, 0xF7}, beat})), true},
        {"a tempo of 2 bytes", OneTrack(Join({{0, 0xFF, 0x51, 2, 7, 0xA1}, beat})), false},
        {"a key signature of 1 byte", OneTrack(Join({{0, 0xFF, 0x59, 1, 0}, beat})), false},
        {"a time signature of no byte", OneTrack(Join({{0, 0xFF, 0x58, 0}, beat})), false},
        {"an end of track with a byte", Join({Header(0, 1, 96), Chunk("MTrk", Join({beat, {0, 0xFF, 0x2F, 1, 0}}))}), false},
        {"a chunk of its own before the track", Join({Header(0, 1, 96), Chunk("XFIH", {1, 2}), Chunk("MTrk", Join({beat, EndOfTrack}))}), false},
        {"a chunk of its own after the last track", Join({Header(0, 1, 96), Chunk("MTrk", Join({beat, EndOfTrack})), Chunk("XFIH", {1, 2})}), true},
        {"a chunk with a name that is not ASCII",
         Join({Header(0, 1, 96), Chunk("\xFFXYZ", {1, 2}), Chunk("MTrk", Join({beat, EndOfTrack}))}), false},
        {"127 tracks", tracksOf(127), true},
        {"128 tracks", tracksOf(128), false},
        {"128 events at once", OneTrack(Join({Repeat(127, {0, 0xB0, 7, 100}), beat})), true},
        {"129 events at once", OneTrack(Join({Repeat(128, {0, 0xB0, 7, 100}), beat})), false},
        // Tempos and texts keep the synthesizer's player busy as much as any event.
        {"126 events, a tempo and a note at once", OneTrack(Join({Repeat(126, {0, 0xB0, 7, 100}), Tempo(500000), beat})), true},
        {"126 events, a tempo, a text and a note at once",
         OneTrack(Join({Repeat(126, {0, 0xB0, 7, 100}), Tempo(500000), {0, 0xFF, 0x01, 1, 'a'}, beat})), false},
        {"129 tempos at once", OneTrack(Join({Repeat(129, Tempo(500000)), beat})), false},
        // At 10 ms a beat of 96 ticks (the tempo counts in the first crowd), the second crowd just one
        // stretch after the first.
        {"two crowds of 128 events 10 ms apart",
         OneTrack(Join({Tempo(10000), Repeat(127, {0, 0xB0, 7, 100}), {96, 0xB0, 7, 100}, Repeat(126, {0, 0xB0, 7, 100}),
                        Note(96 * 30)})),
         true},
        {"two crowds of 128 events 9.9 ms apart",
         OneTrack(Join({Tempo(10000), Repeat(127, {0, 0xB0, 7, 100}), {95, 0xB0, 7, 100}, Repeat(126, {0, 0xB0, 7, 100}),
                        Note(96 * 30)})),
         false},
        {"the busiest song it lets through", busiest(56), true},
        {"that song with one event more in each stretch", busiest(57), false},
        {"8 exclusives at once", OneTrack(Join({Repeat(8, {0, 0xF0, 5, 0x7E, 0x7F, 9, 1, 0xF7}), beat})), true},
        {"9 exclusives at once", OneTrack(Join({Repeat(9, {0, 0xF0, 5, 0x7E, 0x7F, 9, 1, 0xF7}), beat})), false},
        // SoundFont NRPNs reach the soundfont's generators, which no song of the game touches.
        {"a SoundFont NRPN raising a filter's resonance to its top while the cutoff sweeps",
         OneTrack(Join({Nrpn(0, 9, 960), Nrpn(0, 8, -4000), beat, Nrpn(0, 8, 6000), beat})), false},
        {"SoundFont NRPNs tuning a note past 120 semitones and shrinking its loop to 2 samples",
         OneTrack(Join({{0, 0xC0, 19}, Nrpn(0, 51, 120), Nrpn(0, 3, -8000), Nrpn(0, 2, 8000), beat})), false},
        {"a SoundFont NRPN stretching every release to its longest", OneTrack(Join({Nrpn(0, 38, 8191), beat})), false},
        {"a general NRPN, which the soundfont never sees", OneTrack(Join({{0, 0xB0, 99, 1, 0, 0xB0, 98, 8, 0, 0xB0, 6, 64}, beat})), true},
        // Texts a tick apart, a note and the end of the track.
        {"32,768 events in a pass", OneTrack(Join({Repeat(32765, {1, 0xFF, 0x01, 0}), beat})), true},
        {"32,769 events in a pass", OneTrack(Join({Repeat(32766, {1, 0xFF, 0x01, 0}), beat})), false},
    };
}

// Floods that a song can hold within its megabyte: each would keep the synthesizer busier than the
// sound lasts and make it write a line to stderr for every event.
std::vector<OddSong> Floods() {
    const std::vector<uint8_t> beat = Note(96);
    const std::vector<uint8_t> reset = {0, 0xB0, 0x79, 0};  // reset all controllers
    const std::vector<uint8_t> generalMidi = {0, 0xF0, 5, 0x7E, 0x7F, 9, 1, 0xF7};
    return {
        {"10,000 controller resets at tick 0", OneTrack(Join({reset, Repeat(9999, {0, 0x79, 0}), beat})), false},
        {"3,000 controller resets at tick 0", OneTrack(Join({reset, Repeat(2999, {0, 0x79, 0}), beat})), false},
        {"10,000 General MIDI resets at tick 0", OneTrack(Join({Repeat(10000, generalMidi), beat})), false},
        {"300,000 pitch bends at tick 0", OneTrack(Join({{0, 0xE0, 0, 0x40}, Repeat(299999, {0, 0x10, 0x40}), beat})), false},
        {"300,000 controller resets at tick 0", OneTrack(Join({reset, Repeat(299999, {0, 0x79, 0}), beat})), false},
        {"300,000 pitch bends a tick apart", OneTrack(Join({{0, 0xE0, 0, 0x40}, Repeat(299999, {1, 0x10, 0x40}), beat})), false},
    };
}

// Holds the check's verdict on every song to its row, then plays the songs it lets through (or,
// with `refusedToo`, every song) in the real game's player, each in a child process of its own.
void CheckAndPlay(const std::vector<OddSong>& table, bool refusedToo) {
    std::string folder = HarnessEnterTempFolder();
    std::vector<std::pair<const char*, std::string>> songs;
    for (size_t i = 0; i < table.size(); ++i) {
        const OddSong& song = table[i];
        const bool playable = MidiSongPlayable(song.bytes.data(), song.bytes.size());
        EXPECT_EQ(playable, song.playable) << song.what;
        if (!playable && !refusedToo) continue;
        std::string file = (fs::path(folder) / ("song" + std::to_string(i) + ".mid")).string();
        HarnessWriteFile(file, song.bytes);
        songs.push_back({song.what, file});
    }
    PlayEachWithoutStalling(songs, 1500);
}

// Every odd song the check lets through plays without stalling the mixer or filling stderr.
TEST(SongCheck, EveryOddSongItLetsThroughPlaysWithoutStalling) { CheckAndPlay(OddSongs(), false); }

// The floods are refused, and played through the real game's player they stay silent: no sound
// call waits on the synthesizer, and the song is named once.
TEST(SongCheck, FloodsOfEventsAreRefusedAndNeverStallTheGame) { CheckAndPlay(Floods(), true); }

// In a child: where its stderr goes.
std::string ChildSaid;

// In a child: waits, looking every `everyMs`, until `done` says so; false when it has not within
// LongestWaitMs.
bool WaitFor(const std::function<bool()>& done, uint32_t everyMs = 10) {
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(LongestWaitMs);
         std::chrono::steady_clock::now() < until; SDL_Delay(everyMs))
        if (done()) return true;
    return done();
}

// In a child on the disk audio driver: waits until the device's output has sounded above a murmur
// since frame `from`.
bool WaitUntilSounding(const std::string& output, int64_t from) {
    return WaitFor([&] {
        const std::vector<int16_t> samples = HarnessReadSamples(output);
        for (size_t i = size_t(std::max<int64_t>(0, from)) * 2; i < samples.size(); ++i)
            if (std::abs(int32_t(samples[i])) > 1000) return true;
        return false;
    }, 20);
}

// In a child: waits until it has written `lines` lines on stderr.
bool WaitForLinesSaid(size_t lines) {
    return WaitFor([&] { return LinesOf(ChildSaid).size() >= lines; }, 20);
}

// In a child on the disk audio driver: waits until the device has played `frames` frames past
// frame `from`.
bool WaitUntilPlayed(const std::string& output, int64_t from, int64_t frames) {
    return HarnessWaitForFileBytes(output, (from + frames) * 4, std::chrono::steady_clock::now() + std::chrono::milliseconds(LongestWaitMs));
}

// In a child on the disk audio driver: whether the device's last `frames` frames are silent (no
// sample beyond 16), or with `sounding`, hold a sample beyond 1000.
bool LastFramesAre(const std::string& output, int64_t frames, bool sounding) {
    const std::vector<int16_t> samples = HarnessReadSamples(output);
    const int64_t end = int64_t(samples.size() / 2);
    if (end < frames) return false;
    int32_t peak = 0;
    for (int64_t i = 2 * (end - frames); i < 2 * end; ++i) peak = std::max(peak, std::abs(int32_t(samples[size_t(i)])));
    return sounding ? peak > 1000 : peak <= 16;
}

// In a child on the disk audio driver: waits until the device's last `frames` frames are silent.
bool WaitUntilSilentFor(const std::string& output, int64_t frames) {
    return WaitFor([&] { return LastFramesAre(output, frames, false); }, 50);
}

// In a child on the disk audio driver (UseDiskAudio), plays `song` until it has sounded for half a
// second (the soundfont loads meanwhile, slower on a busy machine or in a sanitizer build), stops it
// with `fadeOutMs` and lets the device play on for `afterMs`; returns the device's output and,
// through `stopAt`, the frame of the output at which the stop was asked for; empty when the child
// failed or the song never sounded.
std::vector<int16_t> PlayAndStop(const char* name, const std::string& song, int32_t fadeOutMs, int32_t afterMs,
                                 int64_t* stopAt) {
    const std::string output = std::string(name) + ".raw", stopped = std::string(name) + ".stop";
    pid_t child = fork();
    if (child == 0) {
        UseFastDiskAudio(output);
        if (!freopen((std::string(name) + ".said").c_str(), "w", stderr)) _exit(3);
        if (SystemInit() != 0 || GGS4OpenDevice(0, nullptr) != 0) _exit(3);
        GGS4AddListFromFileA(song.c_str(), 0, 1);
        GGS4Play(0, 1, 0, 0, 0);
        if (!WaitUntilSounding(output, 0) || !WaitUntilPlayed(output, HarnessFileBytes(output) / 4, 44100 / 2)) _exit(4);
        const int64_t at = HarnessFileBytes(output) / 4;
        GGS4Stop(fadeOutMs);
        if (!WaitUntilPlayed(output, at, int64_t(afterMs) * 44100 / 1000)) _exit(4);
        SystemEnd();
        GGS4CloseDevice();
        HarnessWriteFile(stopped, {uint8_t(at), uint8_t(at >> 8), uint8_t(at >> 16), uint8_t(at >> 24)});
        _exit(0);
    }
    if (!HarnessChildEndsWell(child, std::chrono::steady_clock::now() + std::chrono::seconds(ChildDeadlineS))) return {};
    const std::vector<uint8_t> at = HarnessReadFile(stopped);
    if (at.size() != 4) return {};
    *stopAt = int64_t(at[0]) | int64_t(at[1]) << 8 | int64_t(at[2]) << 16 | int64_t(at[3]) << 24;
    return HarnessReadSamples(output);
}

// The loudest sample of stereo `samples` from frame `from` up to frame `to`, and their mean level.
int32_t PeakOf(const std::vector<int16_t>& samples, int64_t from, int64_t to) {
    int32_t peak = 0;
    for (int64_t i = std::max<int64_t>(0, from) * 2; i < std::min<int64_t>(to * 2, int64_t(samples.size())); ++i)
        peak = std::max(peak, std::abs(int32_t(samples[size_t(i)])));
    return peak;
}

double MeanLevelOf(const std::vector<int16_t>& samples, int64_t from, int64_t to) {
    from = std::clamp<int64_t>(from, 0, int64_t(samples.size() / 2));
    to = std::clamp<int64_t>(to, from, int64_t(samples.size() / 2));
    double sum = 0;
    for (int64_t i = from * 2; i < to * 2; ++i) sum += std::abs(double(samples[size_t(i)]));
    return sum / double(std::max<int64_t>(1, 2 * (to - from)));
}

// A song stopped at once (as a scene change stops it) falls silent within a buffer of the stop, but
// over a few milliseconds rather than in a click; a fade-out takes the time it was given.
TEST(SongCheck, AStopCutsInAtOnceWithoutAClickAndAFadeTakesItsTime) {
    std::string folder = HarnessEnterTempFolder();
    // A chord held on an organ, so that the song's own level stands still where it is stopped.
    const std::string organ = (fs::path(folder) / "organ.mid").string();
    HarnessWriteFile(organ, OneTrack(Join({{0, 0xC0, 19, 0, 0x90, 55, 100, 0, 0x90, 64, 100}, Note(96 * 64)})));
    constexpr int64_t Rate = 44100;
    const struct Case {
        const char* what;
        int32_t fadeOutMs;
        int32_t silentFromMs, silentByMs;  // after the stop was asked for
    } cases[] = {{"stopped at once", 0, 0, 60}, {"faded out over 3 s", 3000, 2800, 3100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int64_t stopAt = 0;
        const std::vector<int16_t> samples = PlayAndStop(c.fadeOutMs ? "fade" : "cut", organ, c.fadeOutMs, c.fadeOutMs + 1000, &stopAt);
        ASSERT_FALSE(samples.empty()) << "the child failed";
        const int64_t frames = int64_t(samples.size() / 2);
        int64_t silentFrom = frames;
        while (silentFrom > 0 && PeakOf(samples, silentFrom - 1, silentFrom) <= 16) --silentFrom;
        const int64_t silentAfterMs = (silentFrom - stopAt) * 1000 / Rate;
        EXPECT_GE(silentAfterMs, c.silentFromMs);
        EXPECT_LE(silentAfterMs, c.silentByMs);
        EXPECT_LT(silentFrom, frames - Rate / 4) << "the song plays on";
        EXPECT_GT(PeakOf(samples, stopAt - Rate / 2, stopAt), 1000) << "the song sounds before the stop";
        if (c.fadeOutMs == 0) {
            // The last millisecond is far quieter than the 10 ms before the last 5: a ramp, not a step.
            EXPECT_LT(MeanLevelOf(samples, silentFrom - Rate / 1000, silentFrom),
                      MeanLevelOf(samples, silentFrom - Rate * 15 / 1000, silentFrom - Rate * 5 / 1000) / 4);
        } else {
            // Its last tenth of a second is a whisper of what played before the stop.
            EXPECT_LT(MeanLevelOf(samples, silentFrom - Rate / 10, silentFrom), MeanLevelOf(samples, stopAt - Rate / 2, stopAt) / 20);
        }
    }
}

// What the synthesizer says goes through the game: a song that plays but asks for instruments the
// soundfont lacks, on every channel at every pass, is named once, and the synthesizer writes
// nothing of its own.
TEST(SongCheck, TheSynthesizerSpeaksOnlyThroughTheGame) {
    std::string folder = HarnessEnterTempFolder();
    std::vector<uint8_t> banks;
    for (uint8_t channel = 0; channel < 16; ++channel)
        banks = Join({banks, {0, uint8_t(0xB0 | channel), 0, 5, 0, uint8_t(0xC0 | channel), 3}});
    std::vector<uint8_t> song = OneTrack(Join({banks, Note(48)}));
    ASSERT_TRUE(MidiSongPlayable(song.data(), song.size()));
    std::string file = (fs::path(folder) / "unknown banks.mid").string();
    HarnessWriteFile(file, song);
    std::vector<std::vector<std::string>> said = PlayEachWithoutStalling({{"unknown banks", file}}, 1500);
    ASSERT_EQ(said[0].size(), 1u);
    EXPECT_NE(said[0][0].find(file), std::string::npos) << said[0][0];
}

// A song is played from the bytes that were checked when it was registered: replaced on disk by a
// song the synthesizer would never finish reading, before its first play or after it played and
// four others after it, it plays on as it was.
TEST(SongCheck, ASongReplacedOnDiskPlaysAsItWasChecked) {
    std::string folder = HarnessEnterTempFolder();
    std::string effect = GamePath("sound/kachi05.wav");
    const std::vector<uint8_t> good = ReadBytes("music/sol_fanfare009.mid");
    std::vector<uint8_t> unplayable = Join({Header(1, 128, 96), Chunk("MTrk", Join({Note(96), EndOfTrack}))});
    for (uint32_t i = 1; i < 128; ++i) unplayable = Join({unplayable, Chunk("MTrk", EndOfTrack)});
    ASSERT_FALSE(MidiSongPlayable(unplayable.data(), unplayable.size()));
    struct Case {
        const char* what;
        bool playedBefore;  // played, then four others after it, before it is replaced and played again
    };
    for (const Case& c : {Case{"replaced before its first play", false}, Case{"replaced after it played and others after it", true}}) {
        std::string file = (fs::path(folder) / (std::string(c.what) + ".mid")).string();
        HarnessWriteFile(file, good);
        auto replace = [&] {
            if (c.playedBefore) {
                for (int32_t id = 1; id <= 5; ++id) {
                    if (id > 1) GGS4AddListFromFileA(GamePath("music/sol_fanfare009.mid").c_str(), 0, id);
                    GGS4Play(0, id, 0, 0, 0);
                    SDL_Delay(300);
                }
            }
            HarnessWriteFile(file, unplayable);
        };
        Playing playing = StartPlaying(c.what, file, effect, 1500, replace);
        std::vector<std::string> said =
            ExpectPlaysWithoutStalling(playing, std::chrono::steady_clock::now() + std::chrono::seconds(ChildDeadlineS));
        EXPECT_TRUE(said.empty()) << c.what << ": " << said[0];
    }
}

// A named pipe in place of a song is never opened for reading, which would wait for a writer for
// good: it is named once as a song that stays silent, and the game goes on.
TEST(SongCheck, ANamedPipeInPlaceOfASongIsNamedAndNeverWaitedOn) {
    std::string folder = HarnessEnterTempFolder();
    std::string file = (fs::path(folder) / "pipe.mid").string();
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    std::vector<std::vector<std::string>> said = PlayEachWithoutStalling({{"a named pipe", file}}, 1000);
    ASSERT_EQ(said[0].size(), 1u);
    EXPECT_NE(said[0][0].find(file), std::string::npos) << said[0][0];
}

// `song` with its first track opened by a tempo of 1 microsecond a quarter note for a single tick,
// its own events one tick later. The synthesizer's player takes a tempo change from the tick it
// has reached, so the next millisecond jumps some hundred thousand ticks: everything after plays at
// once, and every later pass of the song replays it all within a few milliseconds.
std::vector<uint8_t> WithOneTickTempo(std::vector<uint8_t> song) {
    const size_t track = 14;  // the first track chunk follows the header
    const std::vector<uint8_t> tempo = Tempo(1);
    EXPECT_TRUE(std::equal(song.begin() + track, song.begin() + track + 4, "MTrk"));
    EXPECT_LT(song[track + 8], 0x7F) << "a first delta of one byte";
    song[track + 8] += 1;
    song.insert(song.begin() + track + 8, tempo.begin(), tempo.end());
    uint32_t length = 0;
    for (size_t i = 0; i < 4; ++i) length = length << 8 | song[track + 4 + i];
    length += uint32_t(tempo.size());
    for (size_t i = 0; i < 4; ++i) song[track + 4 + i] = uint8_t(length >> (24 - 8 * i));
    return song;
}

// Songs within every bound of the check that still ask more of the synthesizer than it can give:
// the check cannot see them, so the player must survive them.
std::vector<OddSong> Outrunners() {
    // A tempo of 1 microsecond for a tick, then the usual 500,000, and from 10.4 ms on, every 2
    // ticks (10.4 ms), 64 notes struck and 63 controller resets, 250 times.
    std::vector<uint8_t> flood = Join({Tempo(1), {1, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20}});
    for (uint32_t stretch = 0; stretch < 250; ++stretch) {
        for (uint32_t i = 0; i < 64; ++i)
            flood.insert(flood.end(), {uint8_t(i == 0 ? 2 : 0), uint8_t(0x90 | i % 16), uint8_t(36 + (i + stretch) % 48), 100});
        for (uint32_t i = 0; i < 63; ++i) flood.insert(flood.end(), {0, uint8_t(0xB0 | i % 16), 0x79, 0});
    }
    // 128 keys of a church organ held on one channel, two voices each, then 32 controller resets
    // of that channel every 2 ticks (10.4 ms), 1,000 times: each reset touches every voice.
    std::vector<uint8_t> organ = {0, 0xC0, 19};
    for (uint32_t key = 0; key < 128; ++key) organ.insert(organ.end(), {uint8_t(key == 64 ? 2 : 0), 0x90, uint8_t(key), 100});
    for (uint32_t stretch = 0; stretch < 1000; ++stretch) {
        organ.insert(organ.end(), {2, 0xB0, 0x79, 0});
        for (uint32_t i = 1; i < 32; ++i) organ.insert(organ.end(), {0, 0xB0, 0x79, 0});
    }
    return {
        {"the mission select's song with a one-tick tempo", WithOneTickTempo(ReadBytes("music/event11_n31.mid")), true},
        {"a one-tick tempo and a flood within the bounds", OneTrack(Join({flood, {2, 0xFF, 0x01, 0}, Note(96)})), true},
        {"256 organ voices held and 32 controller resets every 10 ms", OneTrack(Join({organ, Note(96)})), true},
    };
}

// Whatever a song that passes the check asks of the synthesizer costs the game at most its music:
// the sound calls never wait on the synthesizer, the effects play at the device's pace, Esc quits at
// once, and a song the synthesizer cannot keep up with is named at most once. One at a time, since
// each can keep a processor busy.
TEST(SongCheck, SongsThatOutrunTheSynthesizerCostTheGameAtMostItsMusic) {
    std::string folder = HarnessEnterTempFolder();
    std::vector<OddSong> table = Outrunners();
    std::vector<std::pair<const char*, std::string>> songs;
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(MidiSongPlayable(table[i].bytes.data(), table[i].bytes.size()), table[i].playable) << table[i].what;
        std::string file = (fs::path(folder) / ("outrunner" + std::to_string(i) + ".mid")).string();
        HarnessWriteFile(file, table[i].bytes);
        songs.push_back({table[i].what, file});
    }
    std::vector<std::vector<std::string>> said = PlayEachWithoutStalling(songs, 3000, 1);
    for (size_t i = 0; i < said.size(); ++i) {
        for (const std::string& line : said[i]) EXPECT_NE(line.find(songs[i].second), std::string::npos) << line;
    }
}

// What a child that ran a script on the real song player left behind.
struct ChildRun {
    bool ended = false;                // it ran its script to the end, in time
    std::vector<int16_t> output;       // the sound device's output
    std::vector<std::string> said;     // its lines on stderr
    std::vector<int64_t> marks;        // what its script noted down, in order
};

// In a child on the disk audio driver (UseDiskAudio, or UseFastDiskAudio unless `atRealTime`),
// opens the real platform and the song player, runs `script` with the device's output file and a
// list to note numbers down in, then quits as Esc does.
ChildRun RunChild(const std::string& name, const std::function<void(const std::string&, std::vector<int64_t>&)>& script,
                  bool atRealTime = true) {
    const std::string output = name + ".raw", said = name + ".said", marks = name + ".marks";
    std::remove(marks.c_str());
    const pid_t child = fork();
    if (child == 0) {
        ChildSaid = said;
        if (atRealTime)
            UseDiskAudio(output);
        else
            UseFastDiskAudio(output);
        if (!freopen(said.c_str(), "w", stderr) || setvbuf(stderr, nullptr, _IONBF, 0) != 0) _exit(3);
        if (SystemInit() != 0 || GGS4OpenDevice(0, nullptr) != 0) _exit(3);
        // SDL's disk driver says where it writes, once, at its start; that is no word of the game's.
        if (!freopen(said.c_str(), "w", stderr) || setvbuf(stderr, nullptr, _IONBF, 0) != 0) _exit(3);
        std::vector<int64_t> noted;
        script(output, noted);
        std::string text;
        for (int64_t value : noted) text += std::to_string(value) + "\n";
        HarnessWriteFile(marks, std::vector<uint8_t>(text.begin(), text.end()));
        _exit(0);
    }
    ChildRun run;
    run.ended = HarnessChildEndsWell(child, std::chrono::steady_clock::now() + std::chrono::seconds(ChildDeadlineS));
    run.output = HarnessReadSamples(output);
    run.said = LinesOf(said);
    for (const std::string& line : LinesOf(marks)) run.marks.push_back(std::stoll(line));
    return run;
}

// The milliseconds from a quit as Esc asks for it to its end.
int64_t QuitMs() {
    const auto quitting = std::chrono::steady_clock::now();
    SystemEnd();
    GGS4CloseDevice();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - quitting).count();
}

// An organ chord held for minutes: a song whose level stands still.
std::string WriteHeldChord(const std::string& folder) {
    const std::string organ = (fs::path(folder) / "held chord.mid").string();
    HarnessWriteFile(organ, OneTrack(Join({{0, 0xC0, 19, 0, 0x90, 55, 100, 0, 0x90, 64, 100}, Note(96 * 400)})));
    return organ;
}

// In a child on the disk audio driver: plays the held chord `organ` until the device has played a
// second of it and the song thread has filled what it keeps ahead.
void PlayHeldChordSteadily(const std::string& organ, const std::string& output) {
    GGS4AddListFromFileA(organ.c_str(), 0, 1);
    GGS4Play(0, 1, 0, 0, 0);
    if (!WaitUntilSounding(output, 0) || !WaitUntilPlayed(output, HarnessFileBytes(output) / 4, 44100) ||
        !WaitFor([] { return MusicSongAheadMs() >= 500; }))
        _exit(4);
}

// A busy machine can keep the song thread off the processor for a while: the song rendered ahead
// plays on meanwhile, and the song goes on without a gap once the thread is back.
TEST(SongCheck, ASongThreadHeldOffForAQuarterSecondLeavesNoGap) {
    std::string folder = HarnessEnterTempFolder();
    const std::string organ = WriteHeldChord(folder);
    ChildRun run = RunChild("held", [&](const std::string& output, std::vector<int64_t>& marks) {
        PlayHeldChordSteadily(organ, output);
        StallWatch stalls;
        const std::map<long, int64_t> waitsBefore = SongThreadProcessorWaits();
        const auto holding = std::chrono::steady_clock::now();
        marks.push_back(HarnessFileBytes(output) / 4);
        MusicHoldSongThread(250);
        if (!WaitUntilPlayed(output, marks[0], 44100 * 3 / 2)) _exit(4);
        marks.push_back(HarnessFileBytes(output) / 4);
        marks.push_back(ExcusedNs(stalls, SongThreadProcessorWaits, waitsBefore, holding, std::chrono::steady_clock::now()) / 1'000'000);
        QuitMs();
    });
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.marks.size(), 3u);
    EXPECT_TRUE(run.said.empty()) << run.said[0];
    // The chord never falls silent for a moment between the hold and a second and a half after it,
    // but for as long as a busy machine kept the song thread from a processor beyond the hold.
    int64_t silent = 0, longest = 0;
    for (int64_t frame = run.marks[0]; frame < std::min<int64_t>(run.marks[1], int64_t(run.output.size() / 2)); ++frame) {
        silent = std::abs(int32_t(run.output[size_t(2 * frame)])) <= 16 ? silent + 1 : 0;
        longest = std::max(longest, silent);
    }
    EXPECT_LT(longest, 44 + run.marks[2] * 44100 / 1000)
        << "frames of silence in a row, " << run.marks[2] << " ms excused for the song thread's waits for a processor";
}

// The largest step between two frames of either channel of `samples`, from frame `from` up to
// frame `to`.
int32_t LargestStepOf(const std::vector<int16_t>& samples, int64_t from, int64_t to) {
    int32_t step = 0;
    for (int64_t i = std::max<int64_t>(1, from); i < std::min<int64_t>(to, int64_t(samples.size() / 2)); ++i)
        for (int64_t channel = 0; channel < 2; ++channel)
            step = std::max(step, std::abs(samples[size_t(2 * i + channel)] - samples[size_t(2 * i - 2 + channel)]));
    return step;
}

// A song fading out as a stage ends, its song thread held off longer than the ring holds: the
// song falls silent over a ramp, and comes back from silence at the level its fade has reached,
// never in a step.
TEST(SongCheck, AFadingSongHeldOffPastWhatTheRingHoldsComesBackWithoutAStep) {
    std::string folder = HarnessEnterTempFolder();
    const std::string organ = WriteHeldChord(folder);
    ChildRun run = RunChild("fading", [&](const std::string& output, std::vector<int64_t>& marks) {
        PlayHeldChordSteadily(organ, output);
        marks.push_back(HarnessFileBytes(output) / 4);
        GGS4Stop(3000);
        MusicHoldSongThread(900);
        if (!WaitUntilPlayed(output, marks[0], 44100 * 2)) _exit(4);
        marks.push_back(HarnessFileBytes(output) / 4);
        QuitMs();
    });
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.marks.size(), 2u);
    EXPECT_TRUE(run.said.empty()) << run.said[0];
    const int64_t held = run.marks[0], until = run.marks[1];
    // The chord's own steps, and a 5 ms ramp's from its peak.
    const int32_t own = LargestStepOf(run.output, held - 44100 / 2, held);
    const int32_t ramp = PeakOf(run.output, held - 44100 / 2, held) / (44100 * SongCutRampMs / 1000) + 1;
    EXPECT_LE(LargestStepOf(run.output, held, until), own + ramp) << "the chord's own largest step is " << own;
    // It ran dry: a stretch of silence, then the chord again.
    int64_t silent = 0, backAt = -1;
    for (int64_t frame = held; frame < std::min<int64_t>(until, int64_t(run.output.size() / 2)) && backAt < 0; ++frame) {
        if (run.output[size_t(2 * frame)] == 0 && run.output[size_t(2 * frame + 1)] == 0)
            ++silent;
        else if (silent > 44100 / 10)
            backAt = frame;
        else
            silent = 0;
    }
    ASSERT_GE(backAt, 0) << "the song never ran dry and came back";
    // Back at the level of a fade from the hold: the ring's lead, the hold and the silence lie
    // between, so it is well down, but not gone.
    const double before = MeanLevelOf(run.output, held - 44100 / 2, held);
    const double back = MeanLevelOf(run.output, backAt + 44100 / 50, backAt + 44100 / 10);
    const double expected = before * std::max(0.0, 1.0 - double(backAt + 44100 / 20 - held) / (44100 * 3));
    EXPECT_NEAR(back, expected, before * 0.1) << "the level back, against " << before << " before the fade";
}

// A song that falls behind its sound, because the synthesizer takes longer than it lasts on this
// machine or because its events come faster than the synthesizer can take them, is let go: it is
// named once, and the music stays silent until the next song, while the effects play on.
TEST(SongCheck, ASongThatFallsBehindIsLetGoAndNamedOnce) {
    std::string folder = HarnessEnterTempFolder();
    const std::string organ = (fs::path(folder) / "organ resets.mid").string();
    HarnessWriteFile(organ, Outrunners()[2].bytes);
    const struct Case {
        const char* what;
        std::string song;
        int64_t burdenNs;  // added to every block the song thread renders (5.8 ms of sound)
    } cases[] = {
        {"a song of the game on a synthesizer slower than its sound", GamePath("music/event20_v20.mid"), 8'000'000},
        {"resets of 256 organ voices faster than the synthesizer takes them", organ, 0},
    };
    const std::string effect = GamePath("sound/kachi05.wav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChildRun run = RunChild("behind", [&](const std::string& output, std::vector<int64_t>& marks) {
            GGS4AddListFromFileA(c.song.c_str(), 0, 1);
            const int32_t sound = SoundLoad(effect.c_str(), 3, -1);
            MusicBurdenSongThread(c.burdenNs);
            GGS4Play(0, 1, 0, 0, 0);
            // However long a busy machine makes it take, the song is named, then falls silent.
            marks.push_back(WaitForLinesSaid(1) && WaitUntilSilentFor(output, 44100));
            marks.push_back(HarnessFileBytes(output) / 4);
            // The effects still sound.
            SoundPlay(sound, 1, 1);
            marks.push_back(WaitUntilPlayed(output, marks[1], 44100 * 3 / 10) ? HarnessFileBytes(output) / 4 : -1);
            QuitMs();
        });
        ASSERT_TRUE(run.ended);
        ASSERT_EQ(run.marks.size(), 3u);
        ASSERT_EQ(run.said.size(), 1u);
        EXPECT_NE(run.said[0].find(c.song), std::string::npos) << run.said[0];
        EXPECT_NE(run.said[0].find("than it can play in time"), std::string::npos) << run.said[0];
        EXPECT_EQ(run.marks[0], 1) << "the song was never let go and silent within " << LongestWaitMs << " ms";
        EXPECT_GT(PeakOf(run.output, run.marks[1], run.marks[2]), 1000) << "the effect";
    }
}

// Whether the song in `output` ends as a stop ends it rather than in a click: over the last 5 ms
// before the silence that holds at frame `by`, never louder than a ramp down from the song's peak
// would leave it, wherever the ramp ran (the song's last frames, or its last frame held).
void ExpectFadesOut(const std::vector<int16_t>& output, int64_t by) {
    int64_t silentFrom = std::min<int64_t>(by, int64_t(output.size() / 2));
    while (silentFrom > 0 && PeakOf(output, silentFrom - 1, silentFrom) <= 16) --silentFrom;
    ASSERT_GT(silentFrom, 44100 / 10) << "the song never sounded";
    constexpr int64_t Ramp = 44100 * SongCutRampMs / 1000;
    const int32_t peak = PeakOf(output, silentFrom - 44100 / 5, silentFrom);
    for (int64_t frame = silentFrom - Ramp; frame < silentFrom; ++frame) {
        const double most = peak * double(silentFrom - frame + Ramp / 5) / Ramp + 16;
        ASSERT_LE(PeakOf(output, frame, frame + 1), most)
            << "a step at frame " << frame << ", " << silentFrom - frame << " frames before the silence, the song's peak " << peak;
    }
}

// The level of the loudest 20 ms of `samples` from frame `from` up to frame `to`: a steady chord's
// level, whatever gaps a busy machine left in it.
double LoudestLevelOf(const std::vector<int16_t>& samples, int64_t from, int64_t to) {
    double loudest = 0;
    for (int64_t at = from; at + 882 <= to; at += 441) loudest = std::max(loudest, MeanLevelOf(samples, at, at + 882));
    return loudest;
}

// A song that the synthesizer cannot play on is named for that, even when the synthesizer has
// complained of it before, in one line for each kind of trouble; its music fades out as a stop
// fades it; and after a song drove the synthesizer out of bounds, the next song plays on a
// synthesizer made afresh, as loud as it ever was.
TEST(SongCheck, EverySongLetGoIsNamedForWhyAndFadesOut) {
    std::string folder = HarnessEnterTempFolder();
    // An organ chord held on channel 0 while every other channel asks for an instrument the
    // soundfont lacks, which the synthesizer complains of.
    std::vector<uint8_t> banks;
    for (uint8_t channel = 1; channel < 16; ++channel) banks = Join({banks, {0, uint8_t(0xB0 | channel), 0, 5, 0, uint8_t(0xC0 | channel), 3}});
    const std::string complained = (fs::path(folder) / "unknown banks.mid").string();
    HarnessWriteFile(complained, OneTrack(Join({banks, {0, 0xC0, 19, 0, 0x90, 55, 100, 0, 0x90, 64, 100}, Note(96 * 400)})));
    const std::string chord = WriteHeldChord(folder);
    const struct Case {
        const char* what;
        std::string song;
        int64_t burdenNs;  // added to every block the song thread renders
        bool spoiled;      // the synthesizer driven out of bounds
        std::vector<const char*> said;  // what the lines on stderr say, in order
    } cases[] = {
        {"a song of the game on a synthesizer slower than its sound", GamePath("music/event20_v20.mid"), 8'000'000, false,
         {"than it can play in time"}},
        {"a song complained of, then too slow", complained, 8'000'000, false, {"troubles the synthesizer", "than it can play in time"}},
        {"a song complained of, then out of bounds", complained, 0, true, {"troubles the synthesizer", "out of bounds"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChildRun run = RunChild("letgo", [&](const std::string& output, std::vector<int64_t>& marks) {
            GGS4AddListFromFileA(c.song.c_str(), 0, 1);
            GGS4AddListFromFileA(chord.c_str(), 0, 2);
            // The chord's level, on the synthesizer as it first was.
            GGS4Play(0, 2, 0, 0, 0);
            if (!WaitUntilSounding(output, 0) || !WaitUntilPlayed(output, HarnessFileBytes(output) / 4, 44100)) _exit(4);
            marks.push_back(HarnessFileBytes(output) / 4);
            GGS4Play(0, 1, 0, 0, 0);
            if (!WaitUntilSounding(output, marks[0] + 44100 / 5)) _exit(4);
            MusicBurdenSongThread(c.burdenNs);
            if (c.spoiled) MusicSpoilSongThread();
            // However long a busy machine makes it take, the song is named, then falls silent.
            marks.push_back(WaitForLinesSaid(c.said.size()) && WaitUntilSilentFor(output, 44100) ? HarnessFileBytes(output) / 4 : -1);
            // The chord again, on the synthesizer the song left.
            MusicBurdenSongThread(0);
            const int64_t asked = HarnessFileBytes(output) / 4;
            GGS4Play(0, 2, 0, 0, 0);
            marks.push_back(WaitUntilSounding(output, asked) && WaitUntilPlayed(output, HarnessFileBytes(output) / 4, 44100)
                                ? HarnessFileBytes(output) / 4
                                : -1);
            QuitMs();
        });
        ASSERT_TRUE(run.ended);
        ASSERT_EQ(run.marks.size(), 3u);
        ASSERT_EQ(run.said.size(), c.said.size()) << (run.said.empty() ? std::string() : run.said[0]);
        for (size_t i = 0; i < c.said.size(); ++i) {
            EXPECT_NE(run.said[i].find(c.song), std::string::npos) << run.said[i];
            EXPECT_NE(run.said[i].find(c.said[i]), std::string::npos) << run.said[i];
        }
        ASSERT_GE(run.marks[1], 0) << "the song was never let go and silent within " << LongestWaitMs << " ms";
        ASSERT_GE(run.marks[2], 0) << "the chord never sounded again";
        ExpectFadesOut(run.output, run.marks[1]);
        const double before = LoudestLevelOf(run.output, run.marks[0] - 44100, run.marks[0]);
        const double after = LoudestLevelOf(run.output, run.marks[2] - 44100, run.marks[2]);
        EXPECT_NEAR(20 * std::log10(after / before), 0.0, 1.5) << "dB of the chord after the song against before";
    }
}

// Songs that leave sound behind in a synthesizer that is not cleared with care, as files.
std::vector<std::pair<const char*, std::vector<uint8_t>>> SongsThatLeaveSound() {
    // Fifteen channels of a square lead in unison on one key (all but the drums), every level at its
    // top, for 4 s.
    std::vector<uint8_t> unison;
    for (uint8_t channel = 0; channel < 16; ++channel)
        if (channel != 9) unison = Join({unison, {0, uint8_t(0xB0 | channel), 7, 127, 0, uint8_t(0xB0 | channel), 11, 127, 0, uint8_t(0xB0 | channel), 91, 127,
                                0, uint8_t(0xC0 | channel), 80, 0, uint8_t(0x90 | channel), 60, 127}});
    unison = Join({unison, Note(96 * 8)});
    // 64 drum strokes every 2 ticks (10.4 ms), for 4 s.
    std::vector<uint8_t> drums;
    for (uint32_t stretch = 0; stretch < 400; ++stretch)
        for (uint32_t i = 0; i < 64; ++i) drums.insert(drums.end(), {uint8_t(i == 0 && stretch > 0 ? 2 : 0), 0x99, uint8_t(35 + i % 47), 127});
    // Notes on every channel among channel-mode messages and the sustain pedal, every 2 ticks.
    std::vector<uint8_t> modes;
    for (uint32_t stretch = 0; stretch < 400; ++stretch) {
        for (uint32_t i = 0; i < 32; ++i)
            modes.insert(modes.end(), {uint8_t(i == 0 && stretch > 0 ? 2 : 0), uint8_t(0x90 | i % 16), uint8_t(40 + (i * 7 + stretch) % 40), 110});
        for (uint32_t channel = 0; channel < 16; ++channel) {
            const uint8_t mode = uint8_t(120 + (stretch + channel) % 8);
            modes.insert(modes.end(), {0, uint8_t(0xB0 | channel), 64, uint8_t(stretch % 2 ? 127 : 0), 0, uint8_t(0xB0 | channel), mode,
                                       uint8_t(mode == 126 ? 1 : 0)});
        }
    }
    return {
        {"fifteen square leads in unison", OneTrack(unison)},
        {"a drum flood", OneTrack(Join({drums, {2, 0xFF, 0x01, 0}}))},
        {"channel-mode messages and the pedal among notes", OneTrack(Join({modes, {2, 0xFF, 0x01, 0}}))},
        {"the dictionary's song", ReadBytes("music/seablinker.mid")},
    };
}

// A song replaced by the next leaves not one sample behind it: once its 5 ms ramp is over, the
// device plays digital silence until the next song's first note.
TEST(SongCheck, ASongReplacedLeavesNotOneSampleBeforeTheNextSongsFirstNote) {
    std::string folder = HarnessEnterTempFolder();
    // The next song rests for 115 ticks (0.6 s) before its first note.
    const std::string next = (fs::path(folder) / "late note.mid").string();
    HarnessWriteFile(next, OneTrack(Join({{0, 0xC0, 0}, Vlq(115), {0x90, 60, 100}, Vlq(96), {0x80, 60, 0}})));
    constexpr int64_t Buffer = 1024;
    for (const auto& [what, bytes] : SongsThatLeaveSound()) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(MidiSongPlayable(bytes.data(), bytes.size()));
        const std::string last = (fs::path(folder) / "last.mid").string();
        HarnessWriteFile(last, bytes);
        // A device that writes each buffer as it is mixed, so that the file shows the cut where the
        // play was asked for.
        ChildRun run = RunChild("replaced", [&](const std::string& output, std::vector<int64_t>& marks) {
            GGS4AddListFromFileA(last.c_str(), 0, 1);
            GGS4AddListFromFileA(next.c_str(), 0, 2);
            GGS4Play(0, 1, 0, 0, 0);
            // Replaced while it sounds, with much of it rendered ahead.
            if (!WaitUntilSounding(output, 0) || !WaitUntilPlayed(output, HarnessFileBytes(output) / 4, 44100 * 7 / 10) ||
                !WaitFor([&] { return MusicSongAheadMs() >= 300 && LastFramesAre(output, 44100 / 5, true); }))
                _exit(4);
            marks.push_back(HarnessFileBytes(output) / 4);
            GGS4Play(0, 2, 0, 0, 0);
            if (!WaitUntilSounding(output, marks[0] + 44100 / 2) || !WaitUntilPlayed(output, HarnessFileBytes(output) / 4, 44100 / 2)) _exit(4);
            marks.push_back(HarnessFileBytes(output) / 4);
            QuitMs();
        }, false);
        ASSERT_TRUE(run.ended);
        ASSERT_EQ(run.marks.size(), 2u);
        EXPECT_TRUE(run.said.empty()) << run.said[0];
        EXPECT_GT(PeakOf(run.output, run.marks[0] - 44100 / 5, run.marks[0]), 1000) << "the last song sounds when it is replaced";
        // The last song is cut in the first buffers mixed after the play; the next one's note comes
        // 0.6 s into it.
        const int64_t from = run.marks[0] + 3 * Buffer, to = run.marks[0] + 44100 / 2;
        int64_t sounding = -1;
        for (int64_t frame = from; frame < to && sounding < 0; ++frame)
            if (run.output[size_t(2 * frame)] != 0 || run.output[size_t(2 * frame + 1)] != 0) sounding = frame;
        EXPECT_EQ(sounding, -1) << "a sample of " << run.output[size_t(2 * std::max<int64_t>(sounding, 0))] << " "
                                << (sounding - run.marks[0]) * 1000 / 44100 << " ms after the next song was asked for";
        EXPECT_GT(PeakOf(run.output, to, run.marks[1]), 1000) << "the next song";
    }
}

// Quitting, as Esc does, waits for the song thread no longer than its bound by the clock: caught
// in a long call, or just started, the thread is left behind and the game ends.
TEST(SongCheck, QuittingWaitsNoLongerThanItsBoundForTheSongThread) {
    std::string folder = HarnessEnterTempFolder();
    const std::string organ = WriteHeldChord(folder);
    const struct Case {
        const char* what;
        int32_t playAfterMs;  // from the opening of the song player; -1 for no play
        int32_t holdMs;       // the song thread is kept from its work so long once it plays
        int32_t quitAfterMs;  // from the play
        int64_t quitFromMs, quitByMs;
    } cases[] = {
        {"the song thread caught in a call of 5 s", 0, 5000, 300, 150, 450},
        {"a quit while the soundfont loads", -1, 0, 0, 0, 450},
        {"a quit 100 ms after the first play", 0, 0, 100, 0, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChildRun run = RunChild("quit", [&](const std::string& output, std::vector<int64_t>& marks) {
            GGS4AddListFromFileA(organ.c_str(), 0, 1);
            if (c.playAfterMs >= 0) {
                SDL_Delay(uint32_t(c.playAfterMs));
                GGS4Play(0, 1, 0, 0, 0);
                if (c.holdMs) {
                    // Once the song sounds, the thread is working on it; it is caught once it holds.
                    if (!WaitUntilSounding(output, 0)) _exit(4);
                    MusicHoldSongThread(c.holdMs);
                    if (!WaitFor(MusicSongThreadHolding)) _exit(5);
                }
                SDL_Delay(uint32_t(c.quitAfterMs));
            }
            // A busy machine can keep the main thread from a processor while it quits, or stop
            // altogether: that time is excused.
            StallWatch stalls;
            const std::map<long, int64_t> waitsBefore = MainThreadProcessorWaits();
            const auto quitting = std::chrono::steady_clock::now();
            marks.push_back(QuitMs());
            marks.push_back(ExcusedNs(stalls, MainThreadProcessorWaits, waitsBefore, quitting, std::chrono::steady_clock::now()) /
                            1'000'000);
        });
        ASSERT_TRUE(run.ended);
        ASSERT_EQ(run.marks.size(), 2u);
        EXPECT_GE(run.marks[0], c.quitFromMs) << "ms to quit";
        EXPECT_LE(run.marks[0] - run.marks[1], c.quitByMs) << "ms to quit, " << run.marks[1] << " ms of them excused";
        EXPECT_TRUE(run.said.empty()) << run.said[0];
    }
}

}  // namespace
