/*
 * Provides the pitch arithmetic the arranger builds on: scales from a mode table, chords read from
 * names such as "Am7/G", and the choice of keys for melody notes and voicings. Pitch classes run 0
 * to 11 with C at 0, while keys are MIDI note numbers. PitchClassOf folds any key into a class,
 * negative keys too. Chord tones are always root plus interval modulo 12, so a ninth of 14 reads
 * as class 2.
 */
#include "tools/assetgen/midi_theory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

struct ModeSteps {
    Mode mode;
    int32_t steps[7];
};

constexpr ModeSteps ModeTable[] = {
    {Mode::Major, {0, 2, 4, 5, 7, 9, 11}},
    {Mode::Minor, {0, 2, 3, 5, 7, 8, 10}},
    {Mode::HarmonicMinor, {0, 2, 3, 5, 7, 8, 11}},
    {Mode::Dorian, {0, 2, 3, 5, 7, 9, 10}},
    {Mode::Mixolydian, {0, 2, 4, 5, 7, 9, 10}},
    {Mode::Phrygian, {0, 1, 3, 5, 7, 8, 10}},
    {Mode::Lydian, {0, 2, 4, 6, 7, 9, 11}},
};

struct Quality {
    const char* suffix;
    int32_t count;
    int32_t intervals[6];
};

// Longer suffixes first, so that "m7b5" is not read as "m".
constexpr Quality QualityTable[] = {
    {"7sus4", 4, {0, 5, 7, 10}},
    {"madd9", 4, {0, 3, 7, 14}},
    {"maj7", 4, {0, 4, 7, 11}},
    {"maj9", 5, {0, 4, 7, 11, 14}},
    {"m7b5", 4, {0, 3, 6, 10}},
    {"dim7", 4, {0, 3, 6, 9}},
    {"add9", 4, {0, 4, 7, 14}},
    {"sus2", 3, {0, 2, 7}},
    {"sus4", 3, {0, 5, 7}},
    {"dim", 3, {0, 3, 6}},
    {"aug", 3, {0, 4, 8}},
    {"m7", 4, {0, 3, 7, 10}},
    {"m9", 5, {0, 3, 7, 10, 14}},
    {"m6", 4, {0, 3, 7, 9}},
    {"m", 3, {0, 3, 7}},
    {"7", 4, {0, 4, 7, 10}},
    {"9", 5, {0, 4, 7, 10, 14}},
    {"6", 4, {0, 4, 7, 9}},
    {"5", 2, {0, 7}},
    {"", 3, {0, 4, 7}},
};

int32_t Distance(int32_t a, int32_t b) { return std::abs(a - b); }

}  // namespace

// Returns the characters used, or 0 without touching pitchClass when the first is not 'A' to 'G'.
// A flat adds 11 rather than subtracting 1, so the value stays non-negative before the modulo:
// "Bb" gives 22 % 12 = 10 and "Cb" gives 11.
int32_t ReadNoteName(const char* text, int32_t& pitchClass) {
    static constexpr int32_t Letters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text[0] < 'A' || text[0] > 'G') return 0;
    pitchClass = Letters[text[0] - 'A'];
    int32_t used = 1;
    if (text[1] == '#') {
        pitchClass += 1;
        used = 2;
    } else if (text[1] == 'b') {
        pitchClass += 11;
        used = 2;
    }
    pitchClass %= 12;
    return used;
}

// The result starts at the tonic, not at 0: tonic 9 in Minor gives 9, 11, 0, 2, 4, 5, 7. A mode
// absent from the table gives an empty vector.
std::vector<int32_t> ScalePitchClasses(int32_t tonic, Mode mode) {
    std::vector<int32_t> scale;
    for (const ModeSteps& entry : ModeTable) {
        if (entry.mode != mode) continue;
        for (int32_t step : entry.steps) scale.push_back((tonic + step) % 12);
    }
    return scale;
}

// The quality must match a suffix of exactly its own length. "Am7/G" gives root 9, the "m7"
// intervals and bass 7, and "C/E" takes the empty suffix as a major triad over bass 4. On false
// the chord may already be partly written.
bool ParseChord(const char* text, Chord& chord) {
    int32_t used = ReadNoteName(text, chord.root);
    if (used == 0) return false;
    const char* rest = text + used;
    const char* slash = std::strchr(rest, '/');
    size_t qualityLength = slash ? size_t(slash - rest) : std::strlen(rest);
    const Quality* quality = nullptr;
    for (const Quality& candidate : QualityTable) {
        bool sameLength = std::strlen(candidate.suffix) == qualityLength;
        if (sameLength && std::strncmp(candidate.suffix, rest, qualityLength) == 0) {
            quality = &candidate;
            break;
        }
    }
    if (quality == nullptr) return false;
    chord.count = quality->count;
    for (int32_t i = 0; i < 6; i += 1) chord.intervals[i] = quality->intervals[i];
    chord.bass = chord.root;
    if (slash != nullptr) {
        int32_t bassUsed = ReadNoteName(slash + 1, chord.bass);
        // The slash bass must be a note name that ends the text, so "C/" fails.
        if (bassUsed == 0 || slash[1 + bassUsed] != '\0') return false;
    }
    return true;
}

bool ChordHasPitchClass(const Chord& chord, int32_t pitchClass) {
    for (int32_t i = 0; i < chord.count; i += 1) {
        if ((chord.root + chord.intervals[i]) % 12 == pitchClass) return true;
    }
    return false;
}

// Each chord tone missing from the scale replaces the first scale note a semitone away that is not
// itself a chord tone. The classes are then sorted from 0. For C major under an E chord, G#
// replaces G, giving 0, 2, 4, 5, 8, 9, 11. A tone with no such neighbour stays out.
std::vector<int32_t> ChordScale(const std::vector<int32_t>& scale, const Chord& chord) {
    std::vector<int32_t> result = scale;
    for (int32_t i = 0; i < chord.count; i += 1) {
        int32_t tone = (chord.root + chord.intervals[i]) % 12;
        if (std::find(result.begin(), result.end(), tone) != result.end()) continue;
        for (int32_t& note : result) {
            bool neighbour = (note + 1) % 12 == tone || (tone + 1) % 12 == note;
            if (neighbour && !ChordHasPitchClass(chord, note)) {
                note = tone;
                break;
            }
        }
    }
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

// Adding 12 before the second modulo folds -1 to 11.
int32_t PitchClassOf(int32_t key) { return ((key % 12) + 12) % 12; }

// A tie goes to the lower key. For class 0, target 66 gives 60 (6 against 6) and target 67 gives
// 72 (7 against 5).
int32_t NearestKeyOfClass(int32_t pitchClass, int32_t target) {
    int32_t below = target - PitchClassOf(target - pitchClass);
    int32_t above = below + 12;
    if (below == target) return target;
    return target - below <= above - target ? below : above;
}

// Keys from an octave below low to an octave above high are scored by distance from target plus
// 100 per semitone outside the register, and ties keep the lower key. For C major, register 60 to
// 72 and target 65, key 64 scores 1 and key 67 scores 2, so 64 is chosen. Returns -1 if no scanned
// key is a chord tone.
int32_t NearestChordTone(const Chord& chord, int32_t target, int32_t low, int32_t high) {
    int32_t best = -1;
    int32_t bestScore = std::numeric_limits<int32_t>::max();
    for (int32_t key = low - 12; key <= high + 12; key += 1) {
        if (!ChordHasPitchClass(chord, PitchClassOf(key))) continue;
        int32_t outside = key < low ? low - key : (key > high ? key - high : 0);
        int32_t score = Distance(key, target) + 100 * outside;
        if (score < bestScore) {
            bestScore = score;
            best = key;
        }
    }
    return best;
}

// Each step moves to the next key whose class is listed. In C major, 64 with 2 steps gives 67, 61
// with -1 gives 60, and 0 steps returns key unchanged.
int32_t StepInScale(const std::vector<int32_t>& pitchClasses, int32_t key, int32_t steps) {
    auto inScale = [&](int32_t k) {
        return std::find(pitchClasses.begin(), pitchClasses.end(), PitchClassOf(k)) != pitchClasses.end();
    };
    int32_t direction = steps > 0 ? 1 : -1;
    int32_t remaining = std::abs(steps);
    while (remaining > 0) {
        key += direction;
        while (!inScale(key)) key += direction;
        remaining -= 1;
    }
    return key;
}

// Every inversion starting on every key in the register is tried as a close stack, and among equal
// scores the first found is kept. An empty result means no stack fits under high.
std::vector<int32_t> VoiceChord(const Chord& chord, int32_t voices, int32_t low, int32_t high,
                                const std::vector<int32_t>& previous) {
    // The tones to sound: drop the fifth first, then the root, when there are more tones than voices.
    std::vector<int32_t> tones;
    for (int32_t i = 0; i < chord.count; i += 1) tones.push_back((chord.root + chord.intervals[i]) % 12);
    // C9 with four voices drops G, leaving C, E, Bb, D. With three voices C goes next, since the
    // fifth is already gone.
    while (int32_t(tones.size()) > voices) {
        auto fifth = std::find(tones.begin(), tones.end(), (chord.root + 7) % 12);
        tones.erase(fifth != tones.end() && tones.size() > 2 ? fifth : tones.begin());
    }

    std::vector<int32_t> best;
    int32_t bestScore = std::numeric_limits<int32_t>::max();
    int32_t middle = (low + high) / 2;
    int32_t count = int32_t(tones.size());
    for (int32_t rotation = 0; rotation < count; rotation += 1) {
        for (int32_t start = low; start <= high; start += 1) {
            if (PitchClassOf(start) != tones[size_t(rotation)]) continue;
            // A close stack of the chord's tones from this inversion...
            std::vector<int32_t> stack{start};
            for (int32_t i = 1; i < count; i += 1) {
                int32_t pitchClass = tones[size_t((rotation + i) % count)];
                int32_t next = stack.back() + 1;
                while (PitchClassOf(next) != pitchClass) next += 1;
                stack.push_back(next);
            }
            // ...with its lowest notes doubled an octave up when more voices are asked for.
            for (int32_t i = 0; int32_t(stack.size()) < voices; i += 1) stack.push_back(stack[size_t(i)] + 12);
            if (stack.back() > high) continue;
            int32_t score = 0;
            // Voices are compared lowest with lowest, which needs both voicings to have the same
            // size.
            if (previous.size() == stack.size()) {
                for (size_t i = 0; i < stack.size(); i += 1) score += Distance(stack[i], previous[i]);
            } else {
                // For C major, four voices, register 48 to 72 and no previous voicing, the middle
                // is 60. 48-52-55-60 scores 6, 52-55-60-64 scores 2, and 55-60-64-67 scores 1 and
                // wins.
                score = Distance((stack.front() + stack.back()) / 2, middle);
            }
            if (score < bestScore) {
                bestScore = score;
                best = stack;
            }
        }
    }
    return best;
}
