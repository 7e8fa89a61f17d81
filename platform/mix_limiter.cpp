#include "platform/mix_limiter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int32_t RingMask = LimiterRing - 1;
static_assert((LimiterRing & RingMask) == 0 && LimiterRing > LimiterLookAheadFrames + 2 * LimiterReach);

// The three points a quarter, a half and three quarters of the way from one sample to the next, each from the
// LimiterReach samples on either side through a windowed sinc: enough to find where a wave near the top of the
// band turns between two samples, cheap enough for the mixer's thread.
struct QuarterTaps {
    float at[3][2 * LimiterReach];
};

const QuarterTaps& Taps() {
    static const QuarterTaps taps = [] {
        QuarterTaps t{};
        for (int32_t p = 0; p < 3; p += 1) {
            for (int32_t i = 0; i < 2 * LimiterReach; i += 1) {
                double x = double(i - LimiterReach + 1) - double(p + 1) / 4.0;  // samples from the point
                double window = std::cos(Pi * x / (2.0 * LimiterReach + 1.0));
                t.at[p][i] = float(window * window * std::sin(Pi * x) / (Pi * x));
            }
        }
        return t;
    }();
    return taps;
}

float& Input(MixLimiter& limiter, int32_t frame, int32_t channel) { return limiter.input[frame & RingMask][channel]; }

// No point between two samples rises above the sum of a point's taps' sizes times the largest of the
// samples it is drawn from.
float LargestTapSum() {
    float largest = 0.0f;
    for (int32_t p = 0; p < 3; p += 1) {
        float sum = 0.0f;
        for (int32_t i = 0; i < 2 * LimiterReach; i += 1) sum += std::fabs(Taps().at[p][i]);
        largest = std::max(largest, sum);
    }
    return largest;
}

bool Loud(MixLimiter& limiter, int32_t frame) {
    return std::fabs(Input(limiter, frame, 0)) >= limiter.loudLevel || std::fabs(Input(limiter, frame, 1)) >= limiter.loudLevel;
}

// The highest |value| of the wave from frame k to frame k + 1, both included, over both channels.
float StretchPeak(MixLimiter& limiter, int32_t k) {
    const QuarterTaps& taps = Taps();
    float peak = 0.0f;
    for (int32_t c = 0; c < 2; c += 1) {
        peak = std::max({peak, std::fabs(Input(limiter, k, c)), std::fabs(Input(limiter, k + 1, c))});
        for (int32_t p = 0; p < 3; p += 1) {
            float sum = 0.0f;
            for (int32_t i = 0; i < 2 * LimiterReach; i += 1) sum += taps.at[p][i] * Input(limiter, k + i - LimiterReach + 1, c);
            peak = std::max(peak, std::fabs(sum));
        }
    }
    return peak;
}

int16_t ToSample(float value) {
    float scaled = std::round(value * 32768.0f);
    return int16_t(std::clamp(scaled, -32767.0f, 32767.0f));
}

}  // namespace

void MixLimiterReset(MixLimiter& limiter, double makeUpDb, double ceilingDb, double releaseMs, double rate) {
    limiter.makeUp = float(std::pow(10.0, makeUpDb / 20.0));
    limiter.ceiling = float(std::pow(10.0, ceilingDb / 20.0));
    limiter.release = float(1.0 - std::exp(-1000.0 / (releaseMs * rate)));
    limiter.at = 0;
    limiter.stretchPeak = 0.0f;
    for (int32_t i = 0; i < LimiterRing; i += 1) {
        limiter.input[i][0] = limiter.input[i][1] = 0.0f;
        limiter.needed[i] = 1.0f;
        limiter.envelope[i] = 1.0f;
    }
    limiter.envelopeSum = LimiterHoldFrames;
    // A little under the bound, so that the rounding of the sums never lets a peak through unseen.
    limiter.loudLevel = limiter.ceiling / (LargestTapSum() * 1.001f);
    limiter.loudFrames = 0;
    limiter.turnedDownFrames = 0;
}

// Frame n comes in; the peak between frames k - 1 and k + 1 (k = n - LimiterReach) is known now, so frame k's
// need is. The held envelope is the least need of the last LimiterHoldFrames frames, rising back to 1 no faster
// than the release allows; its mean over as many frames is the gain. Every envelope value in that mean holds
// frame k - LimiterHoldFrames + 1 = n - LimiterLookAheadFrames in its window, so the gain on that frame, the
// one that goes out now, never exceeds what the frame needs: the ceiling holds, and the gain moves in ramps
// of LimiterHoldFrames frames rather than in steps a player would hear as clicks.
void MixLimiterRun(MixLimiter& limiter, int16_t* stereo, int32_t frames) {
    for (int32_t f = 0; f < frames; f += 1) {
        const int32_t n = limiter.at;
        // The frame that leaves the stretch's reach goes out of the count before frame n takes its place.
        limiter.loudFrames -= Loud(limiter, n - 2 * LimiterReach);
        for (int32_t c = 0; c < 2; c += 1) Input(limiter, n, c) = limiter.makeUp * float(stereo[2 * f + c]) / 32768.0f;
        limiter.loudFrames += Loud(limiter, n);
        const int32_t k = n - LimiterReach;
        // With no loud frame within reach, no point of the stretch comes near the ceiling: its peak
        // matters only as less than the ceiling, and 0 is.
        const float stretch = limiter.loudFrames > 0 ? StretchPeak(limiter, k) : 0.0f;
        const float peak = std::max(limiter.stretchPeak, stretch);
        limiter.stretchPeak = stretch;
        limiter.turnedDownFrames -= limiter.needed[(k - LimiterHoldFrames) & RingMask] < 1.0f;
        limiter.needed[k & RingMask] = peak > limiter.ceiling ? limiter.ceiling / peak : 1.0f;
        limiter.turnedDownFrames += limiter.needed[k & RingMask] < 1.0f;
        float held = 1.0f;
        if (limiter.turnedDownFrames > 0) {
            for (int32_t i = 0; i < LimiterHoldFrames; i += 1) held = std::min(held, limiter.needed[(k - i) & RingMask]);
        }
        const float last = limiter.envelope[(k - 1) & RingMask];
        const float envelope = std::min(held, last + (1.0f - last) * limiter.release);
        limiter.envelopeSum += double(envelope) - double(limiter.envelope[(k - LimiterHoldFrames) & RingMask]);
        limiter.envelope[k & RingMask] = envelope;
        const float gain = MixLimiterGain(limiter);
        const int32_t out = n - LimiterLookAheadFrames;
        for (int32_t c = 0; c < 2; c += 1) stereo[2 * f + c] = ToSample(gain * Input(limiter, out, c));
        limiter.at = (n + 1) & RingMask;
    }
}

float MixLimiterGain(const MixLimiter& limiter) {
    return std::min(1.0f, float(limiter.envelopeSum / LimiterHoldFrames));
}
