// Damaged pictures, sounds and songs: the game goes on without them, says which file once, and a
// song the synthesizer could not play to an end never reaches it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/music.h"
#include "platform/sdl_internal.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "tests/harness/harness.h"
#include "assets/manifest.h"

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

// In a child process on SDL's dummy video and audio drivers, the real platform registers a bad
// song, plays it and then plays a sound effect, which takes the mixer's lock. The child must end
// on its own; a hung one is killed and the case fails.
bool PlaysThroughWithoutFreezing(const std::string& song, const std::string& effect) {
    pid_t child = fork();
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SystemInit() != 0 || GGS4OpenDevice(0, nullptr) != 0) _exit(3);
        GGS4AddListFromFileA(song.c_str(), 0, 1);
        GGS4Play(0, 1, 0, 0, 0);
        int32_t sound = SoundLoad(effect.c_str(), 3, -1);
        for (int i = 0; i < 20; i++) {
            SDL_Delay(25);
            SoundPlay(sound, 1, 1);
        }
        GGS4Stop(0);
        GGS4CloseDevice();
        SystemEnd();
        _exit(0);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return false;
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

}  // namespace
