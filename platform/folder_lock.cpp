// The game's hold on its data folder: one game per folder, through the lock tools/play.sh takes.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/system.h"

namespace {

// The lock a game holds while it plays, and the one a start of tools/play.sh holds while it
// builds the game to play; both in the data folder, the game's working folder.
constexpr const char* PlayLock = "play.lock";
constexpr const char* BuildLock = "build.lock";

// `file` for appending, made when missing; else an existing one read-only, as on a read-only
// folder, since flock needs no more; -1 when neither opens, errno saying why: why it could not be
// made when it is not there, since that is what went wrong. Neither open waits, even on a named
// pipe in the lock's place, and neither goes to a program the game starts.
int OpenLockFile(const char* file, bool make) {
    constexpr int Flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int lock = make ? open(file, O_WRONLY | O_APPEND | O_CREAT | Flags, 0666) : -1;
    if (lock >= 0) return lock;
    const int notMade = errno;
    lock = open(file, O_RDONLY | Flags);
    if (lock < 0 && make && errno == ENOENT) errno = notMade;
    return lock;
}

// Whether the working folder can keep nothing: the game cannot write there, or its disk has no
// room for one more file, as `why`, the reason play.lock could not be made, says when it was to be
// made in the folder itself rather than where a link in its place points. Every record is written
// as a new file put over the old one, so neither folder keeps a write.
bool FolderKeepsNothing(int why) {
    if (access(".", W_OK) != 0) return true;
    struct stat about {};
    return (why == ENOSPC || why == EDQUOT) && lstat(PlayLock, &about) != 0 && errno == ENOENT;
}

// Takes the lock through a descriptor the game inherited open on the same file as `own`: that
// succeeds only through the one that holds it already. The descriptor, or -1 when none does.
int LockThroughInheritedDescriptor(int own) {
    struct stat wanted {};
    if (fstat(own, &wanted) != 0) return -1;
    DIR* descriptors = opendir("/dev/fd");
    if (!descriptors) return -1;
    int held = -1;
    while (const dirent* entry = readdir(descriptors)) {
        char* end = nullptr;
        const long number = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || number == own || number == dirfd(descriptors)) continue;
        struct stat about {};
        if (fstat(int(number), &about) == 0 && about.st_dev == wanted.st_dev && about.st_ino == wanted.st_ino &&
            flock(int(number), LOCK_EX | LOCK_NB) == 0) {
            held = int(number);
            break;
        }
    }
    closedir(descriptors);
    return held;
}

// Whether a start of tools/play.sh holds the folder's build lock: it builds a game to play here.
bool AStartBuilds() {
    const int lock = OpenLockFile(BuildLock, false);
    if (lock < 0) return false;
    const bool builds = flock(lock, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(lock);
    return builds;
}

std::string WorkingFolder() {
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    return error ? std::string(".") : folder;
}

void ReportNoLock(const char* doing, int why) {
    std::fprintf(stderr, "trenova: cannot %s %s/%s (%s), which keeps a second game off the folder; one game per "
                 "data folder\n", doing, WorkingFolder().c_str(), PlayLock, std::strerror(why));
}

}  // namespace

bool SystemHoldDataFolder() {
    const int own = OpenLockFile(PlayLock, true);
    if (own < 0) {
        const int why = errno;
        // A folder that keeps nothing keeps no record that a second game could undo, and the game
        // plays there as it would anywhere, naming each write that fails.
        if (FolderKeepsNothing(why)) return true;
        ReportNoLock("open", why);
        return false;
    }
    // The lock goes with the game however it ends: the descriptor stays open until the process
    // does.
    if (flock(own, LOCK_EX | LOCK_NB) == 0) return true;
    const int why = errno;
    if (why == EWOULDBLOCK) {
        // tools/play.sh takes the lock before it builds and becomes the game through exec, so the
        // game inherits the open file that holds it, against which a file opened anew is refused.
        // The game holds the lock through that inherited file instead, and only once its own
        // attempt has been refused, so only through a file that holds it already: one that a
        // program left open on play.lock unlocked, and may keep open after the game has ended,
        // never comes to hold the folder. A lock held through an open file is held by every
        // process that has it; tools/play.sh hands it to the game alone, closing it for the
        // build. Where /dev/fd cannot be read, no inherited file is found and the start is
        // refused, as one too many rather than one too few.
        const int inherited = LockThroughInheritedDescriptor(own);
        if (inherited >= 0) {
            fcntl(inherited, F_SETFD, FD_CLOEXEC);
            close(own);
            return true;
        }
        const bool builds = AStartBuilds();
        std::fprintf(stderr, "trenova: %s %s; one game per data folder\n",
                     builds ? "another start is building the game to play from" : "another game is already playing from",
                     WorkingFolder().c_str());
    } else {
        ReportNoLock("lock", why);
    }
    close(own);
    return false;
}
