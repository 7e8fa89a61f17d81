/*
 * Sets up the headless platform and a throwaway working folder for tests, and gives helpers for
 * files, child processes, SDL disk audio, keys and screenshots. HarnessEnterTempFolder makes a
 * temporary folder, links the game's asset folders into it, enters it, removes the folder entered
 * before and removes the current one at exit. HarnessUseRealTimeDiskAudio points SDL's disk audio
 * at a pipe and starts a detached thread that drains it into the output file at 44,100 four-byte
 * frames a second. HarnessTest::SetUp starts the platform, resets it, connects the layers and
 * enters a fresh folder, in that order.
 */
#include "tests/harness/harness.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include "app/connect_layers.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

// The folder last entered; empty when there is none, which RemoveTempFolder takes as nothing to
// remove.
fs::path CurrentTempFolder;

void RemoveTempFolder() {
    if (CurrentTempFolder.empty()) return;
    std::error_code error;
    fs::remove_all(CurrentTempFolder, error);  // removes the links, never what they point to
    CurrentTempFolder.clear();
}

}  // namespace

bool HarnessStartPlatform() {
    HeadlessEnable(true);
    return SystemInit() == 0;
}

std::string HarnessEnterTempFolder() {
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable buffer; on
    // failure the empty string returned makes SetUp's assertion fail.
    std::string pattern = (fs::temp_directory_path() / "trenova-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::string();
    fs::path folder = pattern;
    // Each name becomes a link to the game's folder of that name when it exists, otherwise an
    // empty real folder; errors are left in `error` and ignored.
    for (const char* name : {"picture", "sound", "music", "demo"}) {
        std::error_code error;
        fs::path target = fs::path(TRENOVA_GAME_DIR) / name;
        if (fs::exists(target))
            fs::create_directory_symlink(target, folder / name, error);
        else
            fs::create_directory(folder / name, error);
    }
    fs::current_path(folder);
    // The working folder has already moved to the new one when the old one is removed.
    RemoveTempFolder();
    CurrentTempFolder = folder;
    // atexit is registered once for the process; at exit it removes whichever folder is current
    // then.
    static bool cleanupRegistered = false;
    if (!cleanupRegistered) std::atexit(RemoveTempFolder);
    cleanupRegistered = true;
    return folder.string();
}

std::vector<uint8_t> HarnessReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened leaves the stream failed, so the range is empty and so is the
    // result.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string HarnessReadText(const fs::path& file) {
    const std::vector<uint8_t> bytes = HarnessReadFile(file);
    return std::string(bytes.begin(), bytes.end());
}

void HarnessUseDiskAudio(const std::string& output) {
    // These overwrite any earlier values and only take effect if set before SDL starts in the
    // process.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
}

void HarnessUseRealTimeDiskAudio(const std::string& output) {
    // Both are removed first so mkfifo can make the pipe fresh and the appended output starts
    // empty.
    const std::string pipe = output + ".pipe";
    std::remove(pipe.c_str());
    std::remove(output.c_str());
    if (mkfifo(pipe.c_str(), 0600) != 0) std::abort();
    HarnessUseDiskAudio(pipe);
    // The device writes a buffer as soon as the pipe has room for it.
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    // Opened for reading and writing, the pipe never waits for the device to open it, and it is made
    // the smallest, a page (1,024 frames), before anything is in it, to keep the device close to the
    // clock.
    const int from = open(pipe.c_str(), O_RDWR);
    const int to = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (from < 0 || to < 0 || fcntl(from, F_SETPIPE_SZ, 4096) < 0) std::abort();
    std::thread([from, to] {
        pthread_setname_np(pthread_self(), "diskclock");
        // Two 16-bit channels make 4 bytes a frame, so 176,400 bytes a second; the buffer holds
        // one second, the most one read asks for.
        constexpr int64_t BytesPerSecond = 44100 * 4;
        std::vector<char> buffer(BytesPerSecond);
        // A sound card never plays faster than real time: held up, by the machine or by a game
        // that mixes late, it goes on from where it stands, a buffer or two of catching up at most,
        // rather than racing through what it missed.
        constexpr int64_t MostBehind = 2 * 4096;
        auto start = std::chrono::steady_clock::now();
        int64_t taken = 0;
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            // Elapsed microseconds become bytes, rounded down to whole frames: after 10 ms, 10,000
            // × 176,400 / 1,000,000 = 1,764 bytes, 441 frames.
            int64_t due = std::chrono::duration_cast<std::chrono::microseconds>(now - start).count() * BytesPerSecond / 1'000'000 / 4 * 4;
            // After a stall, start moves forward so at most 8,192 bytes (2,048 frames) are owed:
            // held up a second with taken at 0, due drops from 176,400 to 8,192.
            if (due > taken + MostBehind) {
                start = now - std::chrono::microseconds((taken + MostBehind) * 1'000'000 / BytesPerSecond);
                due = taken + MostBehind;
            }
            if (due > taken) {
                // A pipe read may return fewer bytes than asked; taken counts only what was read
                // and written.
                const ssize_t got = read(from, buffer.data(), size_t(std::min<int64_t>(due - taken, int64_t(buffer.size()))));
                if (got <= 0) break;
                if (write(to, buffer.data(), size_t(got)) != got) std::abort();
                taken += got;
            }
            // Polls every 2 ms, so the output grows in small steps close to the clock.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }).detach();
}

int64_t HarnessFileBytes(const fs::path& file) {
    std::error_code error;
    const uintmax_t bytes = fs::file_size(file, error);
    // A missing file, or any other error, reads as 0 bytes.
    return error ? 0 : int64_t(bytes);
}

bool HarnessWaitForFileBytes(const fs::path& file, int64_t bytes, std::chrono::steady_clock::time_point deadline) {
    while (HarnessFileBytes(file) < bytes) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<int16_t> HarnessReadSamples(const fs::path& file) {
    const std::vector<uint8_t> bytes = HarnessReadFile(file);
    std::vector<int16_t> samples(bytes.size() / 2);
    // Each pair of bytes is a little-endian sample: 0x34 then 0x12 gives 0x1234; an odd last byte
    // is dropped.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8));
    return samples;
}

bool HarnessChildEndsWell(int child, std::chrono::steady_clock::time_point deadline) {
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child runs; any result other than the child's
        // pid waits 20 ms and tries again.
        if (waitpid(child, &status, WNOHANG) != child) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
        // How it ended, for the test's output.
        if (WIFEXITED(status))
            std::fprintf(stderr, "child %d exited with status %d\n", child, WEXITSTATUS(status));
        else
            std::fprintf(stderr, "child %d ended by signal %d\n", child, WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        return false;
    }
    std::fprintf(stderr, "child %d still ran at its deadline and was killed\n", child);
    kill(child, SIGKILL);
    // The blocking wait reaps the killed child so it does not stay a zombie.
    waitpid(child, nullptr, 0);
    return false;
}

void HarnessWriteFile(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void HarnessSetGameFont() {
    FontSetSize(24);
    // The face name goes through Cp932FromUtf8, converting it from UTF-8 to code page 932 before
    // FontSetFace gets it.
    FontSetFace(Cp932FromUtf8("ＭＳ Ｐゴシック").c_str(), -1);
    FontSetType(2);
}

void HarnessHoldKey(int32_t scanCode) { HeadlessSetKey(scanCode, true); }
void HarnessReleaseKey(int32_t scanCode) { HeadlessSetKey(scanCode, false); }
void HarnessReleaseAllKeys() { HeadlessReleaseAllKeys(); }

bool HarnessScreenshot(const std::string& name) {
    const char* dir = std::getenv("TRENOVA_SCREENSHOTS");
    // Unset or empty, no folder is made and false is returned; errors making the folder are
    // ignored and the save's result decides.
    if (!dir || !*dir) return false;
    std::error_code error;
    fs::create_directories(dir, error);
    return HeadlessSaveScreenshot((fs::path(dir) / (name + ".png")).c_str());
}

// ConnectLayers runs after HeadlessReset, and the folder is entered last, after the platform is
// up.
void HarnessTest::SetUp() {
    ASSERT_TRUE(HarnessStartPlatform());
    HeadlessReset();
    ConnectLayers();
    ASSERT_FALSE(HarnessEnterTempFolder().empty());
}
