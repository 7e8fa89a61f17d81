/*
 * Turns floating-point samples into the bytes of a 16-bit PCM WAV file, with optional peak
 * normalisation beforehand. The file is a 44-byte header holding the RIFF, fmt and data chunks,
 * all little-endian, followed by the samples.
 */
#include "tools/assetgen/audio_wav.h"

#include <algorithm>
#include <cmath>

namespace {

void AppendLittleEndian(std::vector<uint8_t>& out, uint32_t value, int32_t bytes) {
    for (int32_t i = 0; i < bytes; i += 1) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

void NormaliseToPeak(std::vector<double>& samples, double peakDb) {
    double peak = 0.0;
    for (double s : samples) peak = std::max(peak, std::fabs(s));
    if (peak <= 0.0) return;
    // The gain moves the peak to 10^(peakDb/20). For example, a peak of 0.25 at 0 dB gives a gain
    // of 4, and at -6 dB a gain of about 2. All-zero or empty input was returned unchanged above.
    double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (double& s : samples) s *= gain;
}

std::vector<uint8_t> EncodeWav16(const std::vector<double>& samples, int32_t sampleRate, int32_t channels) {
    // The data size counts samples, not frames, so interleaved channels are already included.
    const uint32_t dataBytes = uint32_t(samples.size()) * 2;
    const uint32_t frameBytes = 2 * uint32_t(channels);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    AppendLittleEndian(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    AppendLittleEndian(out, 16, 4);                      // fmt chunk size
    AppendLittleEndian(out, 1, 2);                       // PCM
    AppendLittleEndian(out, uint32_t(channels), 2);
    AppendLittleEndian(out, uint32_t(sampleRate), 4);
    // Byte rate is rate times frame size, so stereo at 22050 Hz gives 88200.
    AppendLittleEndian(out, uint32_t(sampleRate) * frameBytes, 4);  // bytes a second
    AppendLittleEndian(out, frameBytes, 2);              // bytes a frame
    AppendLittleEndian(out, 16, 2);                      // bits a sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    AppendLittleEndian(out, dataBytes, 4);
    for (double s : samples) {
        // 0.5 becomes lround(16383.5) = 16384. -1 becomes -32767, never -32768. The int16 is
        // written as its two's-complement bits, low byte first.
        long value = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        AppendLittleEndian(out, uint32_t(uint16_t(int16_t(value))), 2);
    }
    return out;
}
