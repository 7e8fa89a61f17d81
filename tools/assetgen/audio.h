// Sound effects (sound/*.wav) and songs (music/*.mid).
#pragma once
#include <string>

// Writes every sound and song of the manifest under outDir. false on a write failure.
bool GenerateAudio(const std::string& outDir);
