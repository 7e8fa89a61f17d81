#include "core/data_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/files.h"

int32_t ReadDataFile(const char* path, uint8_t* out, int32_t recordSize, bool* longer) {
    if (longer) *longer = false;
    std::vector<uint8_t> bytes;
    // One byte more than the record tells a longer file from a whole one.
    if (recordSize < 0 || FileRead(path, static_cast<size_t>(recordSize) + 1, bytes) != FileReadResult::Read) return -1;
    if (bytes.size() > static_cast<size_t>(recordSize)) {
        const std::string why = "is damaged: longer than its record of " + std::to_string(recordSize) + " bytes";
        FileReportDamaged(path, why.c_str());
        if (longer) *longer = true;
        bytes.resize(static_cast<size_t>(recordSize));
    }
    if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
    return static_cast<int32_t>(bytes.size());
}

void ReportDataFileProblem(const char* path, const std::string& why) {
    std::fprintf(stderr, "trenova: %s: %s\n", path, why.c_str());
}

namespace {

// A write that failed leaves the game running on what it holds in memory, but the player must be
// able to learn why nothing was kept: the file, the step's file and the reason, once a write.
bool ReportUnwritten(const char* path, const std::string& where, int error) {
    ReportDataFileProblem(path, "not written (" + where + ": " + std::strerror(error) + ")");
    return false;
}

}  // namespace

bool ReplaceDataFile(const char* path, const uint8_t* bytes, int32_t size) {
    const std::string temporary = std::string(path) + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return ReportUnwritten(path, temporary, errno);
    // The first step that fails gives the reason (a full disk shows at the write, the flush or the
    // sync, whichever the system reports it from).
    int error = 0;
    const auto step = [&error](bool done) {
        if (!done && error == 0) error = errno != 0 ? errno : EIO;
    };
    errno = 0;
    step(std::fwrite(bytes, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size));
    step(std::fflush(file) == 0);
    step(fsync(fileno(file)) == 0);
    step(std::fclose(file) == 0);
    if (error != 0) {
        std::remove(temporary.c_str());
        return ReportUnwritten(path, temporary, error);
    }
    if (std::rename(temporary.c_str(), path) != 0) {
        error = errno;
        std::remove(temporary.c_str());
        return ReportUnwritten(path, path, error);
    }
    return true;
}
