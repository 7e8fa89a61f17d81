// Reading and replacing the game's small data files (config.dat, save.dat).
#pragma once
#include <cstdint>
#include <string>

// Reads the record kept in `path`, at most `recordSize` bytes, into `out`. Returns the number of
// bytes read, or -1 when there is no such regular file (a named pipe or a device is named once on
// stderr and read as no file). The game never writes a file longer than its record, so a longer
// one (however long: only one byte past the record is looked at) is damaged: it is named once on
// stderr, its first `recordSize` bytes are in `out`, and `longer`, when given, is set.
int32_t ReadDataFile(const char* path, uint8_t* out, int32_t recordSize, bool* longer = nullptr);

// Replaces `path` with `size` bytes: they go to a temporary file beside it, which is flushed to
// the disk and then renamed over the old file, so a crash or a full disk never leaves a
// half-written file. false when anything failed; the old file is then untouched, and one line on
// stderr names the file and the reason.
bool ReplaceDataFile(const char* path, const uint8_t* bytes, int32_t size);

// One line on stderr naming `path` and what is wrong with it, each time it is called: a load that
// had to mend what a file holds says so once per load, and a failed write once per write.
void ReportDataFileProblem(const char* path, const std::string& why);

// Little-endian fields of the file records.
inline void PutInt32(uint8_t* at, int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(bits);
    at[1] = static_cast<uint8_t>(bits >> 8);
    at[2] = static_cast<uint8_t>(bits >> 16);
    at[3] = static_cast<uint8_t>(bits >> 24);
}
inline int32_t GetInt32(const uint8_t* at) {
    uint32_t bits = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                    static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
    return static_cast<int32_t>(bits);
}
