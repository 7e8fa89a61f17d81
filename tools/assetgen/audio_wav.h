// 16-bit PCM mono WAV files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct WavLevels {
    double peakDb;  // dBFS of the loudest sample
    double rmsDb;   // dBFS of the whole file's RMS
};

// Scales samples so that the loudest stands at peakDb dBFS.
void NormaliseToPeak(std::vector<double>& samples, double peakDb);

WavLevels MeasureLevels(const std::vector<double>& samples);

// The samples (-1 to 1) as 16-bit PCM, rounded and clamped. Returns the file's bytes.
std::vector<uint8_t> EncodeWav16(const std::vector<double>& samples, int32_t sampleRate);
