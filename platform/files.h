// Reading the game's files (pictures, sounds, songs, config.dat, save.dat, replays) whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum class FileReadResult {
    Read,        // the bytes are in `bytes`
    Missing,     // there is no such file (a first start has no save.dat)
    Unreadable,  // a named pipe, a device, a folder, or a file that fails to read: named once on
                 // stderr
};

// Reads the first `limit` bytes of `path` (all of it when it is shorter) into `bytes`, when it is a
// regular file; a caller tells a file longer than it takes by asking for one byte more. Anything
// else is never opened for a blocking read: a named pipe in place of a file would hold the game
// in open() for good, waiting for a writer that never comes.
FileReadResult FileRead(const char* path, size_t limit, std::vector<uint8_t>& bytes);

// Names `path` once on stderr with what is wrong with it (a record file longer than its record),
// as a file the game cannot use is named; the game goes on.
void FileReportDamaged(const char* path, const char* why);
