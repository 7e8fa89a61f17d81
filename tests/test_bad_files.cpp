// Damaged pictures, sounds and songs: the game goes on without them, says which file once, and a
// song the synthesizer could not play to an end never reaches it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/scene_loop.h"
#include "core/buttons.h"
#include "core/save_record.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/music.h"
#include "platform/sdl_internal.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "tests/audio_test_files.h"
#include "tests/harness/harness.h"
#include "assets/manifest.h"
#include "core/pictures.h"
#include "stages/stage_start.h"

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

// A main-thread sound call that waits longer than this for the mixer's lock is a stall a player
// feels: three frames.
constexpr int64_t LongestSoundCallMs = 50;
// Registering a song reads and checks it on the main thread when the game starts: a few
// milliseconds for the biggest song the check could take (some tens under the sanitizers on a busy
// machine). Much longer is a wait on something, such as a named pipe.
constexpr int64_t LongestRegistrationMs = 500;
// The game names a damaged song in one line; a child that says more lets a library speak for it.
constexpr size_t MostLinesOnStderr = 3;

// How long the threads of this process have waited for a processor, in nanoseconds, summed: on a
// busy machine a sound call can take long without waiting on anything of the game's, either because
// its own thread was not given a processor or because the mixer's thread was not while it held the
// lock. What a thread does while it runs still counts, so a synthesizer kept busy shows. 0 where the
// kernel does not say; a thread that started or ended between two readings counts from its reading.
std::map<long, int64_t> ProcessorWaits() {
    std::map<long, int64_t> waits;
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", error)) {
        std::FILE* stats = std::fopen((task.path() / "schedstat").c_str(), "r");
        if (!stats) continue;
        long long running = 0, waiting = 0;
        if (std::fscanf(stats, "%lld %lld", &running, &waiting) == 2)
            waits[std::atol(task.path().filename().c_str())] = waiting;
        std::fclose(stats);
    }
    return waits;
}

int64_t WaitedForAProcessorSinceNs(const std::map<long, int64_t>& before) {
    int64_t waited = 0;
    for (const auto& [thread, now] : ProcessorWaits()) {
        const auto then = before.find(thread);
        if (then != before.end()) waited += std::max<int64_t>(0, now - then->second);
    }
    return waited;
}

// A song played in a child process, and what it wrote: its stderr, and in milliseconds the longest
// wait of its main thread's sound calls during play and the time its registration took.
struct Playing {
    const char* what;
    pid_t child;
    std::string said;
    std::string waited;
};

// In a child process on SDL's dummy video and audio drivers, the real platform registers a song,
// runs `afterRegistering` (which may change the song's file), plays the song and meanwhile plays a
// sound effect every 25 ms, which takes the mixer's lock, for `playMs`; then it stops the song and
// shuts down. Every song and sound call is timed. A child that freezes never ends.
Playing StartPlaying(const char* what, const std::string& song, const std::string& effect, int32_t playMs,
                     const std::function<void()>& afterRegistering = nullptr) {
    static int32_t children = 0;
    const std::string name = "child" + std::to_string(++children);
    Playing playing = {what, 0, name + ".said", name + ".waited"};
    playing.child = fork();
    if (playing.child != 0) return playing;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A frozen mixer spins its audio thread at a high priority: a few seconds of processor time
    // end it, so that several frozen children never starve the machine.
    const rlimit processor = {4, 5};
    setrlimit(RLIMIT_CPU, &processor);
    // Unbuffered as stderr always is, so that a child killed at the deadline has said all it said.
    if (!freopen(playing.said.c_str(), "w", stderr) || setvbuf(stderr, nullptr, _IONBF, 0) != 0) _exit(3);
    if (SystemInit() != 0 || GGS4OpenDevice(0, nullptr) != 0) _exit(3);
    int64_t longest = 0;
    const char* longestCall = "";
    // The time a call takes, but for the time the child's threads waited for a processor: what
    // remains is its own work and its waits for the mixer's lock while the mixer worked.
    auto timed = [&](const char* name, auto call) {
        const std::map<long, int64_t> queuedBefore = ProcessorWaits();
        auto start = std::chrono::steady_clock::now();
        call();
        auto took = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
        const int64_t waited = (took.count() - WaitedForAProcessorSinceNs(queuedBefore)) / 1000000;
        if (waited > longest) {
            longest = waited;
            longestCall = name;
        }
    };
    timed("GGS4AddListFromFileA", [&] { GGS4AddListFromFileA(song.c_str(), 0, 1); });
    const int64_t registration = longest;
    longest = 0;
    if (afterRegistering) afterRegistering();
    timed("GGS4Play", [&] { GGS4Play(0, 1, 0, 0, 0); });
    int32_t sound = SoundLoad(effect.c_str(), 3, -1);
    for (int32_t ms = 0; ms < playMs; ms += 25) {
        SDL_Delay(25);
        timed("SoundPlay", [&] { SoundPlay(sound, 1, 1); });
    }
    timed("GGS4Stop", [&] { GGS4Stop(0); });
    GGS4CloseDevice();
    SystemEnd();
    std::FILE* waited = std::fopen(playing.waited.c_str(), "w");
    if (!waited) _exit(3);
    std::fprintf(waited, "%lld\n%s\n%lld\n", static_cast<long long>(longest), longestCall,
                 static_cast<long long>(registration));
    std::fclose(waited);
    _exit(0);
}

// Whether the child ended well before the deadline; a hung one is killed.
bool EndsInTime(pid_t child, std::chrono::steady_clock::time_point deadline) {
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return false;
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

// The child ends in time, no sound call of its main thread waits more than LongestSoundCallMs while
// the song plays, and it writes no more than a few lines on stderr; returns those lines.
std::vector<std::string> ExpectPlaysWithoutStalling(const Playing& playing, std::chrono::steady_clock::time_point deadline) {
    SCOPED_TRACE(playing.what);
    EXPECT_TRUE(EndsInTime(playing.child, deadline));
    std::vector<std::string> waited = LinesOf(playing.waited);
    EXPECT_EQ(waited.size(), 3u) << "the child never ended its play";
    if (waited.size() == 3) {
        EXPECT_LE(std::stoll(waited[0]), LongestSoundCallMs) << "ms for " << waited[1];
        EXPECT_LE(std::stoll(waited[2]), LongestRegistrationMs) << "ms to register the song";
    }
    std::vector<std::string> said = LinesOf(playing.said);
    EXPECT_LE(said.size(), MostLinesOnStderr) << (said.empty() ? std::string() : said[0] + "\n" + said.back());
    return said;
}

// Plays every song for `playMs` through the real platform, each in a child of its own, a few at a
// time so that a busy machine's scheduling is not taken for a stall, each few within 15 s.
std::vector<std::vector<std::string>> PlayEachWithoutStalling(const std::vector<std::pair<const char*, std::string>>& songs,
                                                               int32_t playMs) {
    constexpr size_t AtOnce = 4;
    std::string effect = GamePath("sound/kachi05.wav");
    std::vector<std::vector<std::string>> said;
    for (size_t first = 0; first < songs.size(); first += AtOnce) {
        std::vector<Playing> children;
        for (size_t i = first; i < std::min(songs.size(), first + AtOnce); ++i)
            children.push_back(StartPlaying(songs[i].first, songs[i].second, effect, playMs));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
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
    std::vector<std::vector<std::string>> said = PlayEachWithoutStalling(songs, 500);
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
        // At 10 ms a beat of 96 ticks, the second crowd just one stretch after the first.
        {"two crowds of 128 events 10 ms apart",
         OneTrack(Join({Tempo(10000), Repeat(128, {0, 0xB0, 7, 100}), {96, 0xB0, 7, 100}, Repeat(126, {0, 0xB0, 7, 100}),
                        Note(96 * 30)})),
         true},
        {"two crowds of 128 events 9.9 ms apart",
         OneTrack(Join({Tempo(10000), Repeat(128, {0, 0xB0, 7, 100}), {95, 0xB0, 7, 100}, Repeat(126, {0, 0xB0, 7, 100}),
                        Note(96 * 30)})),
         false},
        {"the busiest song it lets through", busiest(56), true},
        {"that song with one event more in each stretch", busiest(57), false},
        {"8 exclusives at once", OneTrack(Join({Repeat(8, {0, 0xF0, 5, 0x7E, 0x7F, 9, 1, 0xF7}), beat})), true},
        {"9 exclusives at once", OneTrack(Join({Repeat(9, {0, 0xF0, 5, 0x7E, 0x7F, 9, 1, 0xF7}), beat})), false},
        // Texts a tick apart, a note and the end of the track.
        {"32,768 events in a pass", OneTrack(Join({Repeat(32765, {1, 0xFF, 0x01, 0}), beat})), true},
        {"32,769 events in a pass", OneTrack(Join({Repeat(32766, {1, 0xFF, 0x01, 0}), beat})), false},
    };
}

// Floods that a song can hold within its megabyte: each would keep the synthesizer busier than the
// sound lasts, inside the mixer's lock, and make it write a line to stderr for every event.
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
// song the synthesizer would never finish reading, before its first play or after the player let
// it go to make room for others, it plays on as it was.
TEST(SongCheck, ASongReplacedOnDiskPlaysAsItWasChecked) {
    std::string folder = HarnessEnterTempFolder();
    std::string effect = GamePath("sound/kachi05.wav");
    const std::vector<uint8_t> good = ReadBytes("music/sol_fanfare009.mid");
    std::vector<uint8_t> unplayable = Join({Header(1, 128, 96), Chunk("MTrk", Join({Note(96), EndOfTrack}))});
    for (uint32_t i = 1; i < 128; ++i) unplayable = Join({unplayable, Chunk("MTrk", EndOfTrack)});
    ASSERT_FALSE(MidiSongPlayable(unplayable.data(), unplayable.size()));
    struct Case {
        const char* what;
        bool letGo;  // played, then four others played after it, so that the player frees it
    };
    for (const Case& c : {Case{"replaced before its first play", false}, Case{"replaced after the player let it go", true}}) {
        std::string file = (fs::path(folder) / (std::string(c.what) + ".mid")).string();
        HarnessWriteFile(file, good);
        auto replace = [&] {
            if (c.letGo) {
                for (int32_t id = 1; id <= 5; ++id) {
                    if (id > 1) GGS4AddListFromFileA(GamePath("music/sol_fanfare009.mid").c_str(), 0, id);
                    GGS4Play(0, id, 0, 0, 0);
                    SDL_Delay(300);
                }
            }
            HarnessWriteFile(file, unplayable);
        };
        Playing playing = StartPlaying(c.what, file, effect, 1500, replace);
        std::vector<std::string> said = ExpectPlaysWithoutStalling(playing, std::chrono::steady_clock::now() + std::chrono::seconds(15));
        EXPECT_TRUE(said.empty()) << c.what << ": " << said[0];
    }
}

// A named pipe in place of a song is never opened for reading, which would wait for a writer for
// good: it is named once as a song that stays silent, and the game goes on.
TEST(SongCheck, ANamedPipeInPlaceOfASongIsNamedAndNeverWaitedOn) {
    std::string folder = HarnessEnterTempFolder();
    std::string file = (fs::path(folder) / "pipe.mid").string();
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    std::vector<std::vector<std::string>> said = PlayEachWithoutStalling({{"a named pipe", file}}, 500);
    ASSERT_EQ(said[0].size(), 1u);
    EXPECT_NE(said[0][0].find(file), std::string::npos) << said[0][0];
}

class BadPictures : public HarnessTest {};

// A real picture whose header claims 16384 x 16384 pixels, followed by its tiny compressed body.
std::vector<uint8_t> HugePngHeader(std::vector<uint8_t> huge) {
    const uint8_t side[4] = {0, 0, 0x40, 0};
    std::copy(side, side + 4, huge.begin() + 16);
    std::copy(side, side + 4, huge.begin() + 20);
    return huge;
}

TEST_F(BadPictures, AreRefusedAsFailedLoadsAndNamedOnceOnStderr) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> real = ReadBytes("picture/bit.png");
    const Case cases[] = {
        {"16384 x 16384", HugePngHeader(real)},
        {"empty", {}},
        {"cut short", std::vector<uint8_t>(real.begin(), real.begin() + 40)},
        {"not a PNG", std::vector<uint8_t>(300, 0x42)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = std::string("bad ") + c.what + ".png";
        HarnessWriteFile(file, c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(GraphicsLoadImage(file.c_str(), 0), -1);
        int32_t handles[4] = {0, 0, 0, 0};
        EXPECT_EQ(GraphicsLoadImageTiles(file.c_str(), 4, 2, 2, 8, 8, handles, 0), -1);
        for (int32_t handle : handles) EXPECT_EQ(handle, -1);
        std::string said = testing::internal::GetCapturedStderr();
        // Named once, though it failed twice.
        EXPECT_EQ(said.find(file), said.rfind(file)) << said;
        EXPECT_NE(said.find(file), std::string::npos) << said;
    }
    // The real picture still loads.
    std::string good = GamePath("picture/bit.png");
    EXPECT_GT(GraphicsLoadImage(good.c_str(), 0), 0);
}

TEST_F(BadPictures, ABrokenSoundIsRefusedAndNamed) {
    HarnessWriteFile("bad.wav", std::vector<uint8_t>(64, 0x11));
    testing::internal::CaptureStderr();
    EXPECT_EQ(SoundLoad("bad.wav", 3, -1), -1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("bad.wav"), std::string::npos) << said;
}

// A valid PNG of w x h opaque pixels.
void WritePng(const std::string& file, int32_t w, int32_t h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0xFF40C0FF);
    ASSERT_EQ(IMG_SavePNG(surface, file.c_str()), 0);
    SDL_FreeSurface(surface);
}

// The game asks for its pictures through the manifest; a good PNG of another size than its row
// gives no handle at all, and its file is named once, though it is asked for twice.
TEST_F(BadPictures, APictureOfTheWrongSizeIsRefusedAndNamedOnce) {
    // A folder of pictures of our own in place of the link to the game's.
    fs::remove("picture");
    fs::create_directory("picture");
    struct Case {
        const char* what;
        PictureId picture;
        int32_t w, h;
    };
    const Case cases[] = {
        {"the ships' tiles as one pixel", PictureType, 1, 1},
        {"the shots one column short", PictureShot, 2 * 32, 32},
        {"the options with a row too many", PictureBit, 6 * 16, 2 * 16},
        {"the talk panel at twice its size", PictureTalk, 224, 192},
        {"the side frame one pixel narrow", PictureWindow, 111, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AssetEntry& row = PictureEntry(c.picture);
        WritePng(row.file, c.w, c.h);
        testing::internal::CaptureStderr();
        int32_t handles[18];
        std::fill(std::begin(handles), std::end(handles), 7);
        LoadPictureTiles(c.picture, handles);
        // Each file is named the first time it fails in the process, so every case has its own.
        const int32_t count = row.count > 0 ? row.count : 1;
        for (int32_t i = 0; i < count; ++i) EXPECT_EQ(handles[i], -1) << i;
        // It went through the loader of its kind with its row's tiling, which read the PNG and
        // refused it for its size alone.
        ASSERT_FALSE(HeadlessImageLoads().empty());
        const HeadlessImageLoad load = HeadlessImageLoads().back();
        EXPECT_EQ(load.file, row.file);
        EXPECT_EQ(load.count, row.count);
        if (row.count > 0) {
            EXPECT_EQ(load.columns, row.columns);
            EXPECT_EQ(load.rows, row.rows);
            EXPECT_EQ(load.tileW, row.tileW);
            EXPECT_EQ(load.tileH, row.tileH);
        }
        EXPECT_FALSE(load.loaded);
        EXPECT_EQ(load.width, c.w);
        EXPECT_EQ(load.height, c.h);
        // A picture loaded whole is refused by the game's own call for one too.
        if (row.count == 0) {
            EXPECT_EQ(LoadPicture(c.picture), -1);
        }
        LoadPictureTiles(c.picture, handles);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(row.file), std::string::npos) << said;
        EXPECT_EQ(said.find(row.file), said.rfind(row.file)) << said;
        ASSERT_FALSE(HeadlessImageLoads().empty());
        EXPECT_FALSE(HeadlessImageLoads().back().loaded);
        fs::remove(row.file);
        HeadlessReset();
    }
    // At its size it loads, silently.
    for (PictureId picture : {PictureType, PictureTalk}) {
        const AssetEntry& row = PictureEntry(picture);
        WritePng(row.file, row.columns * row.tileW, row.rows * row.tileH);
        testing::internal::CaptureStderr();
        int32_t handles[18] = {};
        LoadPictureTiles(picture, handles);
        EXPECT_GT(handles[0], 0) << row.file;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// The offset of a WAV file's data chunk size (the four bytes after "data").
size_t DataSizeAt(const std::vector<uint8_t>& wav) {
    for (size_t at = 12; at + 8 <= wav.size();) {
        uint32_t length = wav[at + 4] | wav[at + 5] << 8 | wav[at + 6] << 16 | uint32_t(wav[at + 7]) << 24;
        if (std::equal(wav.begin() + at, wav.begin() + at + 4, "data")) return at + 4;
        at += 8 + length + (length & 1);
    }
    return 0;
}

// What the mixer plays for a sound the game loads from `file`, in a child process on SDL's dummy
// audio device: the length in bytes of what its first voice holds after SoundPlay started it (16-bit
// stereo frames, as the device plays them; 0 when nothing plays), -1 when it does not load.
int64_t SoundBytesPlayed(const std::string& file) {
    int result[2];
    if (pipe(result) != 0) return -3;
    pid_t child = fork();
    if (child == 0) {
        close(result[0]);
        SystemEnd();
        HeadlessEnable(false);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!freopen("/dev/null", "w", stderr)) _exit(3);
        if (SystemInit() != 0 || !Platform.audioOpen) _exit(3);
        // The first sound loaded takes the first mixer channel as its first voice.
        int32_t handle = SoundLoad(file.c_str(), 1, -1);
        int64_t played = -1;
        if (handle > 0 && SoundPlay(handle, 1, 1) == 0) played = Mix_GetChunk(0) ? int64_t(Mix_GetChunk(0)->alen) : 0;
        if (write(result[1], &played, sizeof played) != sizeof played) _exit(3);
        _exit(0);
    }
    close(result[1]);
    int64_t played = -3;
    if (read(result[0], &played, sizeof played) != sizeof played) played = -3;
    close(result[0]);
    waitpid(child, nullptr, 0);
    return played;
}

TEST_F(BadPictures, ASoundShorterThanItsHeaderSaysIsNamedOnceAndPlaysWhatItHolds) {
    std::vector<uint8_t> real = ReadBytes("sound/kachi05.wav");
    const size_t sizeAt = DataSizeAt(real);
    ASSERT_GT(sizeAt, 0u);
    std::vector<uint8_t> claimsTooMuch = real;
    const uint8_t huge[4] = {0xF0, 0xFF, 0xFF, 0x7F};  // 0x7ffffff0 bytes
    std::copy(huge, huge + 4, claimsTooMuch.begin() + sizeAt);
    // The game's sounds are 16-bit mono at the device's rate: each frame held plays as one 16-bit
    // stereo frame, and a frame cut in the middle is dropped.
    const size_t held = real.size() - (sizeAt + 4);
    auto playedBytes = [&](size_t present) { return int64_t(present / 2 * 4); };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool named;
        int64_t played;
    };
    const Case cases[] = {
        {"whole", real, false, playedBytes(held)},
        {"cut in half", std::vector<uint8_t>(real.begin(), real.begin() + real.size() / 2), true,
         playedBytes(real.size() / 2 - (sizeAt + 4))},
        {"cut in the middle of a frame", std::vector<uint8_t>(real.begin(), real.begin() + sizeAt + 4 + 1001), true,
         playedBytes(1001)},
        {"cut after its header", std::vector<uint8_t>(real.begin(), real.begin() + sizeAt + 4), true, 0},
        {"claiming 0x7ffffff0 bytes", claimsTooMuch, true, playedBytes(held)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = std::string(c.what) + ".wav";
        HarnessWriteFile(file, c.bytes);
        testing::internal::CaptureStderr();
        int32_t first = SoundLoad(file.c_str(), 3, -1);
        int32_t second = SoundLoad(file.c_str(), 3, -1);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find(file) != std::string::npos, c.named) << said;
        EXPECT_EQ(said.find(file), said.rfind(file)) << said;
        // Without a device it is a sound all the same, so the game runs as it would with one.
        EXPECT_GT(first, 0);
        EXPECT_GT(second, 0);
        EXPECT_EQ(SoundPlay(first, 1, 1), 0);
        // With a device every frame it holds plays, and no more.
        EXPECT_EQ(SoundBytesPlayed(file), c.played);
    }
}

}  // namespace

// Named pipes in place of the game's files, the game started from a folder that is not its own,
// and damaged pictures loaded again and again.
namespace {

// Runs `body` in a child process whose stderr goes to the file `log`: true when it returns true
// and the child ends within `seconds`, so that a load blocked for good fails the test instead of
// hanging it.
template <typename Body>
bool EndsWellInChild(const fs::path& log, int32_t seconds, Body body) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        if (!freopen(log.c_str(), "w", stderr)) _exit(3);
        const bool well = body();
        std::fflush(stderr);
        _exit(well ? 0 : 1);
    }
    return EndsInTime(child, std::chrono::steady_clock::now() + std::chrono::seconds(seconds));
}


size_t CountOf(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++count;
    return count;
}

// A fresh folder beneath the test's own, made the working folder, with the given empty folders.
bool EnterOwnFolder(const char* name, std::initializer_list<const char*> folders) {
    std::error_code error;
    fs::create_directory(name, error);
    for (const char* folder : folders) fs::create_directory(fs::path(name) / folder, error);
    fs::current_path(name, error);
    return !error;
}

template <typename Record>
std::string BytesOf(const Record& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

class NamedPipes : public HarnessTest {};

TEST_F(NamedPipes, InPlaceOfAFileAreNamedOnceAndReadAsNoFile) {
    struct Case {
        const char* file;
        std::string (*load)();
        // Data files are read as absent, as a first start reads them; pictures and sounds fail.
        const char* refused;
    };
    const Case cases[] = {
        {"picture/pipe.png", [] { return std::to_string(GraphicsLoadImage("picture/pipe.png", 0)); }, "-1"},
        {"picture/tiles.png",
         [] {
             int32_t handles[2] = {0, 0};
             const int32_t result = GraphicsLoadImageTiles("picture/tiles.png", 2, 2, 1, 8, 8, handles, 0);
             return std::to_string(result) + std::to_string(handles[0]) + std::to_string(handles[1]);
         },
         "-1-1-1"},
        {"sound/pipe.wav", [] { return std::to_string(SoundLoad("sound/pipe.wav", 3, -1)); }, "-1"},
        {"config.dat", [] { LoadKeyConfig(); return BytesOf(KeyConfig); }, nullptr},
        {"save.dat", [] { LoadSaveRecord(); return BytesOf(SaveData); }, nullptr},
        {"demo/stage1.dat", [] { return std::to_string(ReplayFileValid(1)); }, nullptr},
    };
    int32_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path log = fs::absolute(std::string("pipe") + std::to_string(index) + ".log");
        const std::string folder = "pipes" + std::to_string(index++);
        EXPECT_TRUE(EndsWellInChild(log, 20, [&] {
            if (!EnterOwnFolder(folder.c_str(), {"picture", "sound", "demo"})) return false;
            const std::string absent = c.refused ? std::string(c.refused) : c.load();
            if (mkfifo(c.file, 0600) != 0) return false;
            // Named once, though loaded twice.
            return c.load() == absent && c.load() == absent;
        }));
        const std::string said = HarnessReadText(log);
        EXPECT_EQ(CountOf(said, c.file), 1u) << said;
        EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
    }
}

// Esc on the main menu.
constexpr int32_t EscapeKey = 1;

// Starts the game in the working folder, lets the menu come in, holds Esc: true when the game ends.
bool StartAndQuitWithEscape() {
    if (!GameStart()) return false;
    for (int32_t frame = 0; frame < 600; ++frame) {
        if (frame == 60) HeadlessSetKey(EscapeKey, true);
        if (!GameRunFrame()) return frame >= 60;
    }
    return false;
}

TEST_F(NamedPipes, InPlaceOfEveryPictureSoundAndRecordTheGameGoesOnAndEscQuits) {
    const fs::path log = fs::absolute("game.log");
    std::vector<std::string> pipes = {"config.dat", "save.dat"};
    for (const char* folder : {"picture", "sound"}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(TRENOVA_GAME_DIR) / folder))
            pipes.push_back(std::string(folder) + "/" + entry.path().filename().string());
    }
    EXPECT_TRUE(EndsWellInChild(log, 60, [&] {
        if (!EnterOwnFolder("game", {"picture", "sound"})) return false;
        for (const char* folder : {"music", "demo"}) fs::create_directory_symlink(fs::path(TRENOVA_GAME_DIR) / folder, folder);
        for (const std::string& pipe : pipes) {
            if (mkfifo(pipe.c_str(), 0600) != 0) return false;
        }
        return StartAndQuitWithEscape();
    }));
    const std::string said = HarnessReadText(log);
    for (const std::string& pipe : pipes) EXPECT_LE(CountOf(said, pipe + ":"), 1u) << pipe << "\n" << said;
    EXPECT_EQ(CountOf(said, "config.dat:"), 1u) << said;
    EXPECT_EQ(CountOf(said, "save.dat:"), 1u) << said;
    EXPECT_GT(CountOf(said, "picture/"), 0u) << said;
    EXPECT_GT(CountOf(said, "sound/"), 0u) << said;
}

TEST_F(BadPictures, StartedFromAFolderWithoutTheGamesFilesTheCauseIsNamedOnce) {
    const fs::path log = fs::absolute("elsewhere.log");
    EXPECT_TRUE(EndsWellInChild(log, 60, [] { return EnterOwnFolder("elsewhere", {}) && StartAndQuitWithEscape(); }));
    const std::string said = HarnessReadText(log);
    EXPECT_EQ(CountOf(said, "\n"), 1u) << said;
    EXPECT_NE(said.find("no picture folder in "), std::string::npos) << said;
    EXPECT_NE(said.find("tools/play.sh"), std::string::npos) << said;
}

uint32_t Crc32(const uint8_t* bytes, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int32_t bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Where the first chunk of a PNG file with this name begins (its length field).
size_t ChunkAt(const std::vector<uint8_t>& png, const char* name) {
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
        if (std::equal(name, name + 4, png.begin() + long(at) + 4)) return at;
        at += length + 12;
    }
    return 0;
}

// The picture with a text chunk before its pixels whose checksum is wrong: a flaw libpng warns of
// and reads past.
std::vector<uint8_t> WithBadTextChunk(const std::vector<uint8_t>& png) {
    std::vector<uint8_t> chunk = {0, 0, 0, 5, 't', 'E', 'X', 't', 'n', 'o', 't', 'e', 0, 1, 2, 3, 4};
    std::vector<uint8_t> bad = png;
    bad.insert(bad.begin() + long(ChunkAt(png, "IDAT")), chunk.begin(), chunk.end());
    return bad;
}

TEST_F(BadPictures, AreNamedByTheGameAloneAtEveryLoad) {
    const std::vector<uint8_t> real = ReadBytes("picture/bit.png");
    const size_t idat = ChunkAt(real, "IDAT");
    ASSERT_GT(idat, 0u);
    const size_t idatLength =
        size_t(real[idat]) << 24 | size_t(real[idat + 1]) << 16 | size_t(real[idat + 2]) << 8 | real[idat + 3];
    std::vector<uint8_t> badChecksum = real;
    badChecksum[idat + 8 + idatLength] ^= 0xFF;
    std::vector<uint8_t> badStream = real;
    badStream[idat + 8] = 0xFF;  // no zlib stream begins so
    badStream[idat + 9] = 0xFF;
    const uint32_t crc = Crc32(badStream.data() + idat + 4, idatLength + 4);
    for (int32_t i = 0; i < 4; ++i) badStream[idat + 8 + idatLength + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool loads;
    };
    const Case cases[] = {
        {"pixels with a wrong checksum", badChecksum, false},
        {"pixels that do not unpack", badStream, false},
        {"ending inside its pixels", std::vector<uint8_t>(real.begin(), real.begin() + long(idat + 8 + idatLength / 2)), false},
        {"a text note with a wrong checksum", WithBadTextChunk(real), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = std::string(c.what) + ".png";
        HarnessWriteFile(file, c.bytes);
        testing::internal::CaptureStderr();
        for (int32_t load = 0; load < 3; ++load) EXPECT_EQ(GraphicsLoadImage(file.c_str(), 0) > 0, c.loads);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("libpng"), std::string::npos) << said;
        EXPECT_EQ(CountOf(said, "\n"), c.loads ? 0u : 1u) << said;
        EXPECT_EQ(CountOf(said, file), c.loads ? 0u : 1u) << said;
    }
}

}  // namespace
