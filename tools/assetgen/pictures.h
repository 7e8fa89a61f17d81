// Pictures (picture/*.png), drawn with Cairo.
#pragma once
#include <string>

// Writes every picture of the manifest under outDir. false on a write failure.
bool GeneratePictures(const std::string& outDir);
// One PNG laying out every picture with its tile grid, for review.
bool WriteContactSheet(const std::string& outDir, const std::string& pngPath);
