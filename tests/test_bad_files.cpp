// Damaged pictures, sounds and songs: the game goes on without them, says which file once, and a
// song the synthesizer could not play to an end never reaches it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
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
#include "tests/harness/harness.h"
#include "assets/manifest.h"
#include "core/pictures.h"
#include "stages/stage_start.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> GameFile(const std::string& file) { return HarnessReadFile(fs::path(TRENOVA_GAME_DIR) / file); }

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
    std::vector<uint8_t> real = GameFile("music/sol_fanfare009.mid");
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
        std::string path = (fs::path(TRENOVA_GAME_DIR) / AssetManifest[i].file).string();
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

// In a child process on SDL's dummy video and audio drivers, the real platform registers a song,
// plays it and meanwhile plays a sound effect every 25 ms, which takes the mixer's lock, for
// `playMs`; then it stops the song and shuts down. A child that freezes never ends.
pid_t StartPlaying(const std::string& song, const std::string& effect, int32_t playMs) {
    pid_t child = fork();
    if (child != 0) return child;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A frozen mixer spins its audio thread at a high priority: a few seconds of processor time
    // end it, so that several frozen children never starve the machine.
    const rlimit processor = {4, 5};
    setrlimit(RLIMIT_CPU, &processor);
    // FluidSynth's warnings would bury the test's own output.
    if (!freopen("/dev/null", "w", stderr)) _exit(3);
    if (SystemInit() != 0 || GGS4OpenDevice(0, nullptr) != 0) _exit(3);
    GGS4AddListFromFileA(song.c_str(), 0, 1);
    GGS4Play(0, 1, 0, 0, 0);
    int32_t sound = SoundLoad(effect.c_str(), 3, -1);
    for (int32_t ms = 0; ms < playMs; ms += 25) {
        SDL_Delay(25);
        SoundPlay(sound, 1, 1);
    }
    GGS4Stop(0);
    GGS4CloseDevice();
    SystemEnd();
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

bool PlaysThroughWithoutFreezing(const std::string& song, const std::string& effect) {
    return EndsInTime(StartPlaying(song, effect, 500), std::chrono::steady_clock::now() + std::chrono::seconds(20));
}

TEST(SongCheck, ABadSongStaysSilentAndTheMixerNeverFreezes) {
    std::string folder = HarnessEnterTempFolder();
    std::string effect = (fs::path(TRENOVA_GAME_DIR) / "sound/kachi05.wav").string();
    for (const BadSong& bad : BadSongs()) {
        HarnessWriteFile("bad.mid", bad.bytes);
        EXPECT_TRUE(PlaysThroughWithoutFreezing((fs::path(folder) / "bad.mid").string(), effect)) << bad.what;
    }
    // A good song goes through the same steps.
    EXPECT_TRUE(PlaysThroughWithoutFreezing((fs::path(TRENOVA_GAME_DIR) / "music/sol_fanfare009.mid").string(), effect));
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
    };
}

// Every odd song the check lets through plays in the real game's player, each in a child process
// of its own, all at once, and none of them freezes the mixer.
TEST(SongCheck, EveryOddSongItLetsThroughPlaysWithoutFreezing) {
    std::string folder = HarnessEnterTempFolder();
    std::string effect = (fs::path(TRENOVA_GAME_DIR) / "sound/kachi05.wav").string();
    std::vector<OddSong> songs = OddSongs();
    std::vector<std::pair<const char*, pid_t>> children;
    for (size_t i = 0; i < songs.size(); ++i) {
        const OddSong& song = songs[i];
        EXPECT_EQ(MidiSongPlayable(song.bytes.data(), song.bytes.size()), song.playable) << song.what;
        if (!MidiSongPlayable(song.bytes.data(), song.bytes.size())) continue;
        std::string file = (fs::path(folder) / ("odd" + std::to_string(i) + ".mid")).string();
        HarnessWriteFile(file, song.bytes);
        children.push_back({song.what, StartPlaying(file, effect, 1500)});
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (const auto& [what, child] : children) EXPECT_TRUE(EndsInTime(child, deadline)) << what;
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
    std::vector<uint8_t> real = GameFile("picture/bit.png");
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
    std::string good = (fs::path(TRENOVA_GAME_DIR) / "picture/bit.png").string();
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
        EXPECT_EQ(row.count > 0 ? -1 : LoadPicture(c.picture), -1);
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

TEST_F(BadPictures, ASoundShorterThanItsHeaderSaysIsNamedOnceAndPlaysWhatItHolds) {
    std::vector<uint8_t> real = GameFile("sound/kachi05.wav");
    const size_t sizeAt = DataSizeAt(real);
    ASSERT_GT(sizeAt, 0u);
    std::vector<uint8_t> claimsTooMuch = real;
    const uint8_t huge[4] = {0xF0, 0xFF, 0xFF, 0x7F};  // 0x7ffffff0 bytes
    std::copy(huge, huge + 4, claimsTooMuch.begin() + sizeAt);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool named;
    };
    const Case cases[] = {
        {"whole", real, false},
        {"cut in half", std::vector<uint8_t>(real.begin(), real.begin() + real.size() / 2), true},
        {"cut after its header", std::vector<uint8_t>(real.begin(), real.begin() + sizeAt + 4), true},
        {"claiming 0x7ffffff0 bytes", claimsTooMuch, true},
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
        // What it holds plays (a handle), or nothing does (no handle); either way the game goes on.
        EXPECT_EQ(first > 0, second > 0);
        if (!c.named) {
            EXPECT_GT(first, 0);
        }
        if (first > 0) {
            EXPECT_EQ(SoundPlay(first, 1, 1), 0);
        }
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

std::string TextOf(const fs::path& file) {
    std::vector<uint8_t> bytes = HarnessReadFile(file);
    return std::string(bytes.begin(), bytes.end());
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
        const std::string said = TextOf(log);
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
    const std::string said = TextOf(log);
    for (const std::string& pipe : pipes) EXPECT_LE(CountOf(said, pipe + ":"), 1u) << pipe << "\n" << said;
    EXPECT_EQ(CountOf(said, "config.dat:"), 1u) << said;
    EXPECT_EQ(CountOf(said, "save.dat:"), 1u) << said;
    EXPECT_GT(CountOf(said, "picture/"), 0u) << said;
    EXPECT_GT(CountOf(said, "sound/"), 0u) << said;
}

TEST_F(BadPictures, StartedFromAFolderWithoutTheGamesFilesTheCauseIsNamedOnce) {
    const fs::path log = fs::absolute("elsewhere.log");
    EXPECT_TRUE(EndsWellInChild(log, 60, [] { return EnterOwnFolder("elsewhere", {}) && StartAndQuitWithEscape(); }));
    const std::string said = TextOf(log);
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
    const std::vector<uint8_t> real = GameFile("picture/bit.png");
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
