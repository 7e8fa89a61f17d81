// 16-bit PCM WAV files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Scales samples so that the loudest stands at peakDb dBFS.
void NormaliseToPeak(std::vector<double>& samples, double peakDb);

// The samples (-1 to 1, interleaved when there is more than one channel) as 16-bit PCM, rounded and
// clamped. Returns the file's bytes.
std::vector<uint8_t> EncodeWav16(const std::vector<double>& samples, int32_t sampleRate, int32_t channels = 1);
