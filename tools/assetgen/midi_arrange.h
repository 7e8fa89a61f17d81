// The song composer: a song is a table row (key, tempo, instruments, motifs, sections with chords) that
// ArrangeSong turns into melody, counter line, harmony, texture, bass and drum tracks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/midi_theory.h"
#include "tools/assetgen/midi_writer.h"

// How a pattern part turns its step pattern into notes. A pattern holds one character a sixteenth; a note
// starts at a letter or digit, '-' holds it, '.' is silence; the pattern repeats to fill the bar.
enum class PatternKind {
    Chords,     // 'x' (or 'X', accented): the whole chord, voiced within the register
    PowerChords,  // 'x' or 'X': root, fifth and octave, the way a distorted guitar plays them
    Arpeggio,   // '0' to '9': that note of the voicing counted upwards, on into the octaves above
    BassLine,   // 'r' root (or slash bass), 'f' fifth, 'o' octave, 't' third, 's' seventh, 'a' a semitone below
                // the next chord's root; upper case accents
};

struct InstrumentPlan {
    int32_t program = -1;  // General MIDI program 0 to 127; -1: the song has no such part
    int32_t volume = 100;  // controller 7
    int32_t pan = 64;      // controller 10
    int32_t reverb = 40;   // controller 91
    int32_t low = 0, high = 127;  // register
    int32_t gate = 90;     // percent of each note's written length that sounds
    PatternKind kind = PatternKind::Chords;
    int32_t voices = 4;    // notes of a chord voicing
    const char* pattern = "";
};

struct SectionPlan {
    char name = 0;           // how the song's order names it
    const char* chords = ""; // bars separated by '|'; the chords of one bar share it evenly
    // One token per bar or motif. A motif letter ('a' to 'f') plays that motif from the chord tone nearest the
    // melody's last note; after it, ' varies it, ^ and _ lean the start up or down, ! lands the last note
    // on the chord's root. '.' rests a bar, '~' holds the last note a bar. A melody starting with '='
    // is written out instead: tokens "C5:4" (note, octave, length) and "r:4".
    const char* melody = "";
    // Which parts play: M melody, N melody on the counter instrument, C counter line of guide tones,
    // O counter doubling the melody an octave below, L counter a third below the melody, H harmony,
    // T texture, B bass, D drums, d light drums, F a drum fill in the last bar, K a crash on the first beat.
    const char* parts = "";
    int32_t dynamics = 0;            // added to every velocity of the section
    // The section's level against the song's, in dB, through controller 11: the whole band plays it louder or
    // softer while the touch (the velocities, and with them the instruments' colour) stays as it is.
    double levelDb = 0.0;
    const char* harmonyPattern = nullptr;  // replaces the instrument's pattern in this section
    const char* texturePattern = nullptr;
    const char* bassPattern = nullptr;
    int32_t drumStyle = -1;          // replaces the song's drum style
};

struct SongPlan {
    const char* file = "";   // "music/<name>.mid"
    const char* title = "";
    uint32_t seed = 1;
    double bpm = 120.0;
    int32_t beatsPerBar = 4;  // quarter notes a bar
    int32_t meterNumerator = 4, meterDenominator = 4;  // as written in the file (6/8 has 3 quarter beats)
    int32_t swing = 0;        // percent of a sixteenth by which off-beat eighths come late
    int32_t tonic = 0;        // pitch class
    Mode mode = Mode::Major;
    InstrumentPlan melody{}, counter{}, harmony{}, texture{}, bass{};
    int32_t drumStyle = 0;    // index into the drum styles
    int32_t drumVolume = 100;
    // Controller 11 of every part: the song's level as a whole, the parts' balance staying in their volumes.
    // Set so that every song plays equally loud through the game's synthesizer, about -20 LUFS, a little
    // under the sound effects (trenova_audio_report measures it); 40 log10 of its ratio is the change in dB.
    int32_t expression = 88;
    const char* motifs[6] = {};  // 'a' to 'f': tokens "<sixteenths>[t]<step>" (t: triplet), "<sixteenths>r"
    SectionPlan sections[7] = {};
    const char* order = "";  // section names in playing order
};

struct ArrangedSong {
    std::vector<MidiTrack> tracks;
    uint32_t totalTicks = 0;
    double seconds = 0.0;
};

// false with a reason when the plan does not read (an unknown chord, a motif past the bar, ...).
bool ArrangeSong(const SongPlan& plan, ArrangedSong& song, std::string& error);
