// Damaged pictures, sounds and records: the game goes on without them and says which file once.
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
    return HarnessChildEndsWell(child, std::chrono::steady_clock::now() + std::chrono::seconds(seconds));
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
