/*
 * Writes one generated file. Any file already at the path is read first, and when its bytes match,
 * nothing is written, so unchanged outputs keep their timestamps.
 */
#include "tools/assetgen/asset_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

bool WriteAssetFile(const std::string& outDir, const std::string& file, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = std::filesystem::path(outDir) / file;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        const std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == bytes) return true;
    }
    std::error_code ignored;
    // Errors are ignored here. A folder that cannot be made makes the open below fail, and that is
    // reported as a write failure.
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (out) return true;
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.string().c_str());
    return false;
}
