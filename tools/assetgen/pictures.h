// Pictures (picture/*.png), drawn with Cairo.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes every picture of the manifest under outDir. false on a write failure.
bool GeneratePictures(const std::string& outDir);
// One PNG laying out every picture with its tile grid, for review.
bool WriteContactSheet(const std::string& outDir, const std::string& pngPath);
// A sheet of screenshots in rows of `columns`, each cut to width x height from its top-left corner and
// named under its file name. false when one cannot be read or the sheet cannot be written.
bool WriteMontage(const std::string& pngPath, int32_t columns, int32_t width, int32_t height,
                  const std::vector<std::string>& pictures);
