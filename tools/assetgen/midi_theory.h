// Keys, scales and chords for the song composer.
#pragma once
#include <cstdint>
#include <vector>

enum class Mode { Major, Minor, HarmonicMinor, Dorian, Mixolydian, Phrygian, Lydian };

struct Chord {
    int32_t root = 0;           // pitch class 0 (C) to 11 (B)
    int32_t bass = 0;           // pitch class of the lowest note: the root, or the note after a slash
    int32_t intervals[6] = {};  // semitones above the root, ascending, the first 0
    int32_t count = 0;
};

// The seven pitch classes of a key, tonic first.
std::vector<int32_t> ScalePitchClasses(int32_t tonic, Mode mode);

// Chord symbols as on a lead sheet: root (C, F#, Bb), a quality ("", m, 7, maj7, m7, dim, dim7, aug, sus2,
// sus4, 7sus4, m7b5, add9, madd9, 6, m6, 9, m9, 5) and an optional slash bass ("C/E").
// false when the text is not a chord symbol.
bool ParseChord(const char* text, Chord& chord);

bool ChordHasPitchClass(const Chord& chord, int32_t pitchClass);

// The key's scale bent to the chord: a scale note a semitone from a chord note that the scale lacks gives
// way to it, so that passing notes never rub against the harmony (G becomes G# over E major in A minor).
std::vector<int32_t> ChordScale(const std::vector<int32_t>& scale, const Chord& chord);

// Reads a note name (C, F#, Bb) at the start of text into its pitch class; returns the characters used,
// 0 when text does not start with one.
int32_t ReadNoteName(const char* text, int32_t& pitchClass);

int32_t PitchClassOf(int32_t key);
// The key of pitch class pc nearest to target (the lower one on a tie).
int32_t NearestKeyOfClass(int32_t pitchClass, int32_t target);
// The key of the chord tone nearest to target, within [low, high] when possible.
int32_t NearestChordTone(const Chord& chord, int32_t target, int32_t low, int32_t high);
// Moves `steps` notes of the given pitch classes up (positive) or down from key, which need not be one of them.
int32_t StepInScale(const std::vector<int32_t>& pitchClasses, int32_t key, int32_t steps);

// A voicing of `voices` notes within [low, high] that moves least from previous (empty: nearest to the middle).
// Missing voices double the lowest notes an octave up (a triad in four voices: C E G C, E G C E, G C E G).
std::vector<int32_t> VoiceChord(const Chord& chord, int32_t voices, int32_t low, int32_t high,
                                const std::vector<int32_t>& previous);
