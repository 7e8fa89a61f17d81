// Reading a file the game's data folder holds, as a whole and only when it is a regular file: a
// named pipe in its place would block the game in open() for good, and a device could feed it
// without end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sdl_internal.h"

bool ReadRegularFile(const char* path, size_t most, std::vector<uint8_t>* bytes) {
    bytes->clear();
    if (!path) return false;
    // Opening without waiting returns at once even for a pipe with no writer; what it opened is
    // then looked at before a byte is read.
    int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return false;
    struct stat about = {};
    bool regular = fstat(file, &about) == 0 && S_ISREG(about.st_mode) && uint64_t(about.st_size) <= most;
    if (regular) {
        // One byte more than fstat saw shows a file that grew since, perhaps past `most`.
        bytes->resize(size_t(about.st_size) + 1);
        size_t size = 0;
        while (size < bytes->size()) {
            ssize_t got = read(file, bytes->data() + size, bytes->size() - size);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) regular = false;
            if (got <= 0) break;
            size += size_t(got);
        }
        bytes->resize(size);
        if (size > size_t(about.st_size)) regular = false;
    }
    close(file);
    if (!regular) bytes->clear();
    return regular;
}
