// Helpers for tests that drive the game through the headless platform.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Starts the headless platform (SystemInit without window or audio); does nothing once it runs.
bool HarnessStartPlatform();

// Makes a fresh temporary folder with links to the built game's picture/, sound/, music/ and
// demo/ folders and makes it the working folder, so that save.dat and config.dat written by a
// test never touch the build. The folder entered before is removed. Returns its path.
std::string HarnessEnterTempFolder();

// The whole of a file as bytes; empty when it cannot be read.
std::vector<uint8_t> HarnessReadFile(const std::filesystem::path& file);
// The same as text, such as what a child process wrote on stderr.
std::string HarnessReadText(const std::filesystem::path& file);

// For a child process about to start the real platform: SDL's dummy video driver, and its disk
// audio driver, which writes the device's output (16-bit stereo at the mixer's rate) to `output`
// as a sound card would play it.
void HarnessUseDiskAudio(const std::string& output);
// The same, but the device keeps real time as a sound card does: it writes into a pipe that a
// thread of the child empties at 44,100 frames a second into `output`, never faster (held up, it
// goes on from where it stands, as a card that ran dry does). What the game mixes reaches `output`
// some four buffers (93 ms) later. For tests that count on the device's pace; the thread runs until
// the child exits.
void HarnessUseRealTimeDiskAudio(const std::string& output);
// The size of a file in bytes, such as a device's output so far; 0 when it is not there.
int64_t HarnessFileBytes(const std::filesystem::path& file);
// Whether `file` grows to at least `bytes` before `deadline`: a test waits for a device to have
// written what it checks, however slowly a busy machine lets the device run.
bool HarnessWaitForFileBytes(const std::filesystem::path& file, int64_t bytes, std::chrono::steady_clock::time_point deadline);
// The 16-bit samples of such an output, interleaved as written; none when it cannot be read.
std::vector<int16_t> HarnessReadSamples(const std::filesystem::path& file);

// Whether the child process `child` exits with status 0 before `deadline`; one still running then
// is killed, so that a child frozen for good fails its test instead of hanging it. How a child
// that did not end well ended is said on stderr.
bool HarnessChildEndsWell(int child, std::chrono::steady_clock::time_point deadline);

// Writes `bytes` as the whole of a file.
void HarnessWriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

// Sets the default font as the game sets it at start-up.
void HarnessSetGameFont();

// Keys by DirectInput scan code, held until released.
void HarnessHoldKey(int32_t scanCode);
void HarnessReleaseKey(int32_t scanCode);
void HarnessReleaseAllKeys();

// Saves the back buffer as <dir>/<name>.png when TRENOVA_SCREENSHOTS=<dir> is set. True when a
// file was written.
bool HarnessScreenshot(const std::string& name);

// Runs up to `frames` frames of the started game (GameStart); returns how many ran, the last
// one included when the game ended in it.
int32_t HarnessRunFrames(int32_t frames);

// A fixture giving each test a started headless platform in its fresh state (HeadlessReset)
// and a fresh temporary working folder.
class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override;
};
