// The sound effects and songs of this build's game folder, as the audio tests read them.
#pragma once
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/manifest.h"
#include "tests/harness/harness.h"

// The highest peak any song's render may reach at full music volume: every song is held under it, and the
// mix's headroom is reckoned with it.
constexpr double SongPeakCeilingDb = -2.0;

inline std::vector<std::string> ManifestFiles(AssetKind kind) {
    std::vector<std::string> files;
    for (int32_t i = 0; i < AssetManifestCount; i += 1) {
        if (AssetManifest[i].kind == kind) files.push_back(AssetManifest[i].file);
    }
    return files;
}

inline std::string GamePath(const std::string& file) { return (std::filesystem::path(TRENOVA_GAME_DIR) / file).string(); }

inline std::vector<uint8_t> ReadBytes(const std::string& file) { return HarnessReadFile(GamePath(file)); }

// "music/sol_fanfare007.mid" -> "sol_fanfare007", a name a parameterised test may carry.
inline std::string FileTestName(const std::string& file) {
    std::string name = std::filesystem::path(file).stem().string();
    for (char& c : name) c = std::isalnum(uint8_t(c)) ? c : '_';
    return name;
}
