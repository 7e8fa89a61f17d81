#include "core/data_file.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int32_t ReadDataFile(const char* path, uint8_t* out, int32_t capacity) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return -1;
    size_t read = std::fread(out, 1, static_cast<size_t>(capacity), file);
    std::fclose(file);
    return static_cast<int32_t>(read);
}

bool ReplaceDataFile(const char* path, const uint8_t* bytes, int32_t size) {
    std::string temporary = std::string(path) + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(bytes, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
    written = std::fflush(file) == 0 && written;
    written = fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(temporary.c_str(), path) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}
