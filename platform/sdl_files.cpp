// Reading the game's files whole, regular files only.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/sdl_internal.h"

namespace {

FileReadResult Refuse(const char* path, const std::string& why) {
    ReportFileProblem(path, why.c_str());
    return FileReadResult::Unreadable;
}

}  // namespace

FileReadResult FileRead(const char* path, size_t limit, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!path) return FileReadResult::Missing;
    // Non-blocking, so that a named pipe put there after the look is still opened at once (and
    // then refused by what fstat says); a regular file reads as it always does.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileReadResult::Missing;
        return Refuse(path, std::string("cannot be opened (") + std::strerror(errno) + ")");
    }
    struct stat about {};
    if (fstat(fd, &about) != 0 || !S_ISREG(about.st_mode)) {
        close(fd);
        return Refuse(path, S_ISDIR(about.st_mode) ? "is a folder, not a file" : "is not a regular file (a named pipe or a device)");
    }
    bytes.resize(static_cast<uint64_t>(about.st_size) < limit ? static_cast<size_t>(about.st_size) : limit);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            close(fd);
            bytes.clear();
            return Refuse(path, std::string("cannot be read (") + std::strerror(error) + ")");
        }
        if (got == 0) break;  // the file shrank while it was read: what it holds is what there is
        done += static_cast<size_t>(got);
    }
    close(fd);
    bytes.resize(done);
    return FileReadResult::Read;
}

void FileReportDamaged(const char* path, const char* why) { ReportFileProblem(path, why); }
