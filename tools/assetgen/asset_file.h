// Writing one generated file into the runtime folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes `bytes` as outDir/file, making its folder. A file that already holds exactly these bytes
// is left untouched, so that a rebuild changes the times of only the files that changed. false
// (with a message) when it cannot be written.
bool WriteAssetFile(const std::string& outDir, const std::string& file, const std::vector<uint8_t>& bytes);
