/*
 * Turns a SongPlan into MIDI tracks in three passes. ArrangeSong first places each section named
 * in plan.order after the one before and reads its chords into one song-wide ChordSpan list, so
 * later steps can find the chord under any tick or the one after it. Each placed section is then
 * arranged in song order into per-part Note lists in the shared Arranger. The last melody key,
 * counter key and voicings carry across sections. Finally a conductor track and one track per
 * non-empty part are emitted, with swing, gating and overlap trimming.
 */
#include "tools/assetgen/midi_arrange.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "tools/assetgen/midi_drums.h"

namespace {

// Pattern steps, drum steps and motif lengths are all counted in this unit.
constexpr uint32_t StepTicks = MidiTicksPerQuarter / 4;  // a sixteenth
// General MIDI's percussion channel, counting from zero.
constexpr int32_t DrumChannel = 9;

// This order indexes PartChannels, PartNames, parts and lastVoicing, and it is the order in which
// tracks are emitted.
enum PartIndex : int32_t { PartMelody, PartCounter, PartHarmony, PartTexture, PartBass, PartDrums, PartCount };
constexpr int32_t PartChannels[PartCount] = {0, 1, 2, 3, 4, DrumChannel};
constexpr const char* PartNames[PartCount] = {"Melody", "Counter", "Harmony", "Texture", "Bass", "Drums"};

struct Note {
    uint32_t tick;
    uint32_t length;
    int32_t key;
    int32_t velocity;
};

// Covers [start, end). ReadChords lays the spans end to end in song order.
struct ChordSpan {
    uint32_t start, end;
    Chord chord;
};

// step counts scale steps from the previous sounding note, and 0 repeats it. A rest only advances
// time.
struct MotifNote {
    uint32_t length;
    int32_t step;
    bool rest;
};

// Small deterministic generator for the composer's choices; the game's own generator is not involved.
struct Rng {
    uint32_t state;
};

// Each call shifts and xors the state in place. A zero state would stay zero forever, which is why
// SeededRng replaces it.
uint32_t NextRandom(Rng& rng) {
    rng.state ^= rng.state << 13;
    rng.state ^= rng.state >> 17;
    rng.state ^= rng.state << 5;
    return rng.state;
}

// bound must be positive. A bound of 3 gives 0, 1 or 2.
int32_t RandomBelow(Rng& rng, int32_t bound) { return int32_t(NextRandom(rng) % uint32_t(bound)); }

// Mixes the song seed with two indices, so each (section, pass) pair gets its own stream, and the
// same plan makes the same choices on every build.
Rng SeededRng(uint32_t seed, uint32_t a, uint32_t b) {
    Rng rng{seed * 2654435761u ^ (a + 1) * 40503u ^ (b + 7) * 2246822519u};
    if (rng.state == 0) rng.state = 0x9E3779B9u;
    // The first few outputs are discarded so that nearby seeds drift apart before any choice is
    // made.
    for (int32_t i = 0; i < 4; i += 1) NextRandom(rng);
    return rng;
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    std::string word;
    while (stream >> word) words.push_back(word);
    return words;
}

// "C G|Am" gives {"C G", "Am"}. Empty text gives one empty bar, and a trailing '|' gives an empty
// last bar, which ReadChords rejects.
std::vector<std::string> SplitBars(const char* text) {
    std::vector<std::string> bars;
    std::string current;
    for (const char* c = text; *c != '\0'; c += 1) {
        if (*c == '|') {
            bars.push_back(current);
            current.clear();
        } else {
            current += *c;
        }
    }
    bars.push_back(current);
    return bars;
}

// "4", "2t": sixteenths, t for the triplet value. Returns the characters read, 0 on a fault.
int32_t ReadLength(const char* text, uint32_t& ticks) {
    char* end = nullptr;
    long sixteenths = std::strtol(text, &end, 10);
    // Rejects text with no leading digits and lengths of zero or less.
    if (end == text || sixteenths <= 0) return 0;
    ticks = uint32_t(sixteenths) * StepTicks;
    if (*end == 't') {
        // "2t" gives 2 sixteenths times 2/3, rounded down, and reports 2 characters read. "4"
        // gives 4 StepTicks and reports 1.
        ticks = ticks * 2 / 3;
        end += 1;
    }
    return int32_t(end - text);
}

// Words look like "4+2", "2t-1" or "4r": a length, then a signed step or 'r'. Null text counts as
// empty and fails as an empty motif. Notes are appended, so callers pass an empty vector.
bool ParseMotif(const char* text, std::vector<MotifNote>& notes, std::string& error) {
    for (const std::string& word : SplitWords(text ? text : "")) {
        MotifNote note{0, 0, false};
        int32_t used = ReadLength(word.c_str(), note.length);
        const char* rest = word.c_str() + used;
        if (used == 0) {
            error = "bad motif length in '" + word + "'";
            return false;
        }
        // A rest must be exactly the length followed by 'r'.
        if (*rest == 'r' && rest[1] == '\0') {
            note.rest = true;
        } else if ((*rest == '+' || *rest == '-') && std::isdigit(uint8_t(rest[1]))) {
            note.step = std::atoi(rest);
        } else {
            error = "bad motif step in '" + word + "'";
            return false;
        }
        notes.push_back(note);
    }
    if (notes.empty()) {
        error = "empty motif";
        return false;
    }
    return true;
}

// A varied repeat keeps the motif recognisable: a changed ending, a split note or a turned-round tail.
void VaryMotif(std::vector<MotifNote>& notes, Rng& rng) {
    std::vector<size_t> sounding;
    for (size_t i = 0; i < notes.size(); i += 1) {
        if (!notes[i].rest) sounding.push_back(i);
    }
    if (sounding.size() < 2) return;
    int32_t choice = RandomBelow(rng, 3);
    if (choice == 0) {
        MotifNote& last = notes[sounding.back()];
        last.step += RandomBelow(rng, 2) == 0 ? 1 : -1;
        // A +1 ending nudged by -1 would repeat the previous note, so it is pushed to ±2 to make
        // the ending audibly move.
        if (last.step == 0) last.step = RandomBelow(rng, 2) == 0 ? 2 : -2;
    } else if (choice == 1) {
        // On equal lengths, the first of the longest notes is the one chosen.
        size_t longest = sounding[0];
        for (size_t i : sounding) {
            if (notes[i].length > notes[longest].length) longest = i;
        }
        // Only an even number of sixteenths splits cleanly: a 4-sixteenth note becomes two of 2,
        // the second one step up or down.
        if (notes[longest].length >= 2 * StepTicks && notes[longest].length % (2 * StepTicks) == 0) {
            notes[longest].length /= 2;
            MotifNote echo{notes[longest].length, RandomBelow(rng, 2) == 0 ? 1 : -1, false};
            notes.insert(notes.begin() + long(longest) + 1, echo);
        } else {
            notes[sounding.back()].step = -notes[sounding.back()].step;
        }
    } else {
        // With 5 sounding notes, k runs from 2, so the last 3 steps are negated.
        for (size_t k = sounding.size() / 2; k < sounding.size(); k += 1) notes[sounding[k]].step *= -1;
    }
}

// Holds the plan and the caller's error string by reference. Every method that returns false has
// already written error. barTicks always counts beatsPerBar quarters.
struct Arranger {
    const SongPlan& plan;
    std::string& error;
    uint32_t barTicks = 0;
    int32_t stepsPerBar = 0;
    std::vector<int32_t> scale{};
    std::vector<ChordSpan> chords{};
    std::vector<Note> parts[PartCount]{};
    std::vector<int32_t> lastVoicing[PartCount]{};
    // -1 means no previous note, so the next phrase starts from the middle of the lead's range.
    int32_t lastMelodyKey = -1;
    int32_t lastCounterKey = -1;

    // Returns the first span whose end lies past tick. Ticks past the song's end get the last
    // span. chords must not be empty.
    const ChordSpan& ChordAt(uint32_t tick) const {
        for (const ChordSpan& span : chords) {
            if (tick < span.end) return span;
        }
        return chords.back();
    }

    // Because spans cover the whole song, this finds the next section's first chord across a
    // section boundary. It returns null only at the song's end.
    const ChordSpan* ChordAfter(const ChordSpan& span) const {
        for (const ChordSpan& other : chords) {
            if (other.start == span.end) return &other;
        }
        return nullptr;
    }

    // PartDrums falls through to the bass plan, so callers handle drums themselves instead of
    // asking for them here.
    const InstrumentPlan& Instrument(int32_t part) const {
        switch (part) {
            case PartMelody: return plan.melody;
            case PartCounter: return plan.counter;
            case PartHarmony: return plan.harmony;
            case PartTexture: return plan.texture;
            default: return plan.bass;
        }
    }

    // Adds between -3 and +3.
    int32_t Humanise(Rng& rng, int32_t velocity) const { return velocity + RandomBelow(rng, 7) - 3; }

    // Each bar's chord names share the bar evenly. A 4-quarter bar holding "C G" gives two spans
    // of 2 quarters. Three names need barTicks to be divisible by 3. bars is set even when reading
    // fails.
    bool ReadChords(const SectionPlan& section, uint32_t start, int32_t& bars) {
        std::vector<std::string> barTexts = SplitBars(section.chords);
        bars = int32_t(barTexts.size());
        for (int32_t bar = 0; bar < bars; bar += 1) {
            std::vector<std::string> names = SplitWords(barTexts[size_t(bar)]);
            if (names.empty() || barTicks % uint32_t(names.size()) != 0) {
                error = std::string("bar ") + std::to_string(bar + 1) + " of section " + section.name +
                        " cannot share its chords evenly";
                return false;
            }
            uint32_t each = barTicks / uint32_t(names.size());
            for (size_t i = 0; i < names.size(); i += 1) {
                ChordSpan span;
                span.start = start + uint32_t(bar) * barTicks + uint32_t(i) * each;
                span.end = span.start + each;
                if (!ParseChord(names[i].c_str(), span.chord)) {
                    error = "unknown chord '" + names[i] + "'";
                    return false;
                }
                chords.push_back(span);
            }
        }
        return true;
    }

    // Strong notes (the bar's main beats, or long notes on a beat) sit on chord tones, found in the direction
    // the motif moves so that its contour survives; long passing notes never stand a semitone above a chord tone.
    int32_t FitMelodyNote(int32_t key, int32_t previous, int32_t step, uint32_t tick, uint32_t length,
                          bool cadence) const {
        const Chord& chord = ChordAt(tick).chord;
        // Compound time counts dotted quarters; common time leans on beats one and three.
        uint32_t beatTicks = plan.meterDenominator == 8 ? 6 * StepTicks : MidiTicksPerQuarter;
        uint32_t strongEvery = plan.beatsPerBar == 4 ? 2 * beatTicks : beatTicks;
        // Meters other than x/8 and four beats, such as 3/4, count only the downbeat as strong.
        if (plan.meterDenominator != 8 && plan.beatsPerBar != 4) strongEvery = barTicks;
        uint32_t inBar = (tick % barTicks);
        bool onBeat = inBar % beatTicks == 0;
        bool strong = inBar % strongEvery == 0 || (onBeat && length >= MidiTicksPerQuarter);
        if (cadence) return NearestKeyOfClass(chord.root, key);
        if (strong) {
            // A chord tone is kept unless it repeats the previous key after a non-zero step, which
            // would flatten the motif's contour.
            if (ChordHasPitchClass(chord, PitchClassOf(key)) && (key != previous || step == 0)) return key;
            int32_t direction = step < 0 ? -1 : 1;
            int32_t ahead = key + direction;
            while (!ChordHasPitchClass(chord, PitchClassOf(ahead))) ahead += direction;
            int32_t behind = key - direction;
            while (!ChordHasPitchClass(chord, PitchClassOf(behind))) behind -= direction;
            bool behindRepeats = behind == previous && step != 0;
            // The chord tone ahead in the motif's direction wins ties. If ahead lies 3 keys away
            // and behind lies 2, behind wins unless it equals previous.
            return std::abs(behind - key) < std::abs(ahead - key) && !behindRepeats ? behind : ahead;
        }
        int32_t pitchClass = PitchClassOf(key);
        // A weak note of at least a quarter that is not a chord tone but sits a semitone above one
        // drops onto that tone.
        if (!ChordHasPitchClass(chord, pitchClass) && ChordHasPitchClass(chord, PitchClassOf(key - 1)) &&
            length >= MidiTicksPerQuarter) {
            return key - 1;
        }
        return key;
    }

    // The notes of one motif from the chord tone nearest to reference.
    std::vector<Note> RealiseMotif(const std::vector<MotifNote>& motif, uint32_t start, int32_t reference,
                                   bool cadence) const {
        const InstrumentPlan& lead = plan.melody;
        std::vector<Note> notes;
        int32_t key = NearestChordTone(ChordAt(start).chord, reference, lead.low, lead.high);
        uint32_t tick = start;
        // Picks out the last sounding note, the only one a cadence snaps to the chord root.
        size_t lastSounding = 0;
        for (size_t i = 0; i < motif.size(); i += 1) {
            if (!motif[i].rest) lastSounding = i;
        }
        for (size_t i = 0; i < motif.size(); i += 1) {
            const MotifNote& step = motif[i];
            if (!step.rest) {
                // The scale is rebuilt at each note's tick, so steps follow the chord that is
                // sounding at that moment.
                std::vector<int32_t> local = ChordScale(scale, ChordAt(tick).chord);
                int32_t previous = key;
                if (step.step != 0) key = StepInScale(local, key, step.step);
                // The first note passes -1 as previous, so it is never treated as a repeat.
                key = FitMelodyNote(key, notes.empty() ? -1 : previous, step.step, tick, step.length,
                                    cadence && i == lastSounding);
                // Velocity is left at 0 here. AddMelody sets it.
                notes.push_back(Note{tick, step.length, key, 0});
            }
            tick += step.length;
        }
        return notes;
    }

    // Melody tokens: "." is a silent bar that forgets the last key. "~" stretches a note that ends
    // exactly here by one bar. A letter from a to f picks a motif, and it may be followed by '
    // (vary again, cumulatively), ^ or _ (move the reference 5 keys) and ! (cadence). Example:
    // "b'^!".
    bool AddMelody(const SectionPlan& section, int32_t sectionIndex, int32_t pass, uint32_t start,
                   uint32_t end, std::vector<Note>& out) {
        const InstrumentPlan& lead = plan.melody;
        int32_t centre = (lead.low + lead.high) / 2;
        uint32_t tick = start;
        Rng rng = SeededRng(plan.seed, uint32_t(sectionIndex), uint32_t(pass));
        // A melody that starts with '=' is written out note by note instead of built from motifs.
        if (section.melody[0] == '=') return AddWrittenMelody(section, start, end, out);
        std::vector<std::string> tokens = SplitWords(section.melody);
        for (size_t t = 0; t < tokens.size(); t += 1) {
            const std::string& token = tokens[t];
            if (token == ".") {
                tick += barTicks;
                lastMelodyKey = -1;
                continue;
            }
            if (token == "~") {
                if (!out.empty() && out.back().tick + out.back().length == tick) out.back().length += barTicks;
                tick += barTicks;
                continue;
            }
            int32_t index = token[0] - 'a';
            if (index < 0 || index >= 6 || plan.motifs[index] == nullptr) {
                error = "unknown motif '" + token + "' in section " + section.name;
                return false;
            }
            std::vector<MotifNote> motif;
            if (!ParseMotif(plan.motifs[index], motif, error)) return false;
            int32_t reference = lastMelodyKey < 0 ? centre : lastMelodyKey;
            bool cadence = false;
            for (size_t c = 1; c < token.size(); c += 1) {
                if (token[c] == '\'') VaryMotif(motif, rng);
                else if (token[c] == '^') reference += 5;
                else if (token[c] == '_') reference -= 5;
                else if (token[c] == '!') cadence = true;
                else {
                    error = "bad melody token '" + token + "'";
                    return false;
                }
            }
            uint32_t motifTicks = 0;
            for (const MotifNote& note : motif) motifTicks += note.length;
            // Overrun is checked before realising, so no partial phrase is appended.
            if (tick + motifTicks > end) {
                error = std::string("melody runs past section ") + section.name;
                return false;
            }
            std::vector<Note> notes = RealiseMotif(motif, tick, reference, cadence);
            // The range start values mean only real notes can trip the checks. A phrase out of
            // range is realised up to three more times, with the reference moved a fifth (7 keys)
            // the other way each time.
            for (int32_t attempt = 0; attempt < 3; attempt += 1) {
                int32_t highest = lead.low, lowest = lead.high;
                for (const Note& note : notes) {
                    highest = std::max(highest, note.key);
                    lowest = std::min(lowest, note.key);
                }
                if (highest > lead.high) reference -= 7;
                else if (lowest < lead.low) reference += 7;
                else break;
                notes = RealiseMotif(motif, tick, reference, cadence);
            }
            // Whatever is still out of range is then folded in by octaves, one note at a time.
            for (Note& note : notes) {
                while (note.key > lead.high) note.key -= 12;
                while (note.key < lead.low) note.key += 12;
                // Downbeats are counted from the section's start. They get 8 more velocity before
                // humanising.
                bool downbeat = (note.tick - start) % barTicks == 0;
                note.velocity = Humanise(rng, 90 + (downbeat ? 8 : 0) + section.dynamics);
                out.push_back(note);
            }
            if (!notes.empty()) lastMelodyKey = notes.back().key;
            tick += motifTicks;
        }
        // Phrases fill their section exactly, so every bar count written in the plan is the one heard.
        if (tick != end) {
            error = std::string("melody does not fill section ") + section.name;
            return false;
        }
        return true;
    }

    // Words look like "<name><octave digit>:<length>", or "r:<length>" for a rest. Octave 4 with
    // pitch class 0 gives key 60. Only single-digit octaves are read. These notes are not
    // humanised.
    bool AddWrittenMelody(const SectionPlan& section, uint32_t start, uint32_t end, std::vector<Note>& out) {
        uint32_t tick = start;
        for (const std::string& word : SplitWords(section.melody + 1)) {
            size_t colon = word.find(':');
            uint32_t length = 0;
            if (colon == std::string::npos || ReadLength(word.c_str() + colon + 1, length) == 0) {
                error = "bad written note '" + word + "'";
                return false;
            }
            if (word[0] != 'r') {
                int32_t pitchClass = 0;
                int32_t used = ReadNoteName(word.c_str(), pitchClass);
                if (used == 0 || !std::isdigit(uint8_t(word[size_t(used)]))) {
                    error = "bad written note '" + word + "'";
                    return false;
                }
                int32_t octave = word[size_t(used)] - '0';
                bool downbeat = (tick - start) % barTicks == 0;
                int32_t velocity = 96 + (downbeat ? 8 : 0) + section.dynamics;
                out.push_back(Note{tick, length, 12 * (octave + 1) + pitchClass, velocity});
                lastMelodyKey = out.back().key;
            }
            tick += length;
        }
        if (tick != end) {
            error = std::string("written melody does not fill section ") + section.name;
            return false;
        }
        return true;
    }

    // Guide tones: the third or seventh of each chord, whichever lies nearest the line's last note.
    void AddCounterLine(const SectionPlan& section, uint32_t start, uint32_t end) {
        const InstrumentPlan& part = plan.counter;
        if (lastCounterKey < 0) lastCounterKey = (part.low + part.high) / 2;
        for (const ChordSpan& span : chords) {
            if (span.start < start || span.start >= end) continue;
            const Chord& chord = span.chord;
            int32_t best = -1;
            // Intervals 1 and 3 are clamped to the chord's last interval, so a three-note chord
            // offers intervals 1 and 2.
            int32_t tones[2] = {chord.intervals[std::min(1, chord.count - 1)],
                                chord.intervals[std::min(3, chord.count - 1)]};
            for (int32_t interval : tones) {
                int32_t key = NearestKeyOfClass((chord.root + interval) % 12, lastCounterKey);
                while (key < part.low) key += 12;
                while (key > part.high) key -= 12;
                // The first candidate wins a tie in distance.
                if (best < 0 || std::abs(key - lastCounterKey) < std::abs(best - lastCounterKey)) best = key;
            }
            parts[PartCounter].push_back(Note{span.start, span.end - span.start, best, 84 + section.dynamics});
            lastCounterKey = best;
        }
    }

    // With third false, each melody note is doubled an octave below. With true, it is doubled two
    // steps lower in the chord's scale. Either way the note is folded into the counter's range at
    // 10 less velocity, and a rest in the melody stays a rest here.
    void AddShadow(const std::vector<Note>& melody, bool third) {
        const InstrumentPlan& part = plan.counter;
        for (const Note& note : melody) {
            int32_t key = note.key - 12;
            if (third) key = StepInScale(ChordScale(scale, ChordAt(note.tick).chord), note.key, -2);
            while (key < part.low) key += 12;
            while (key > part.high) key -= 12;
            parts[PartCounter].push_back(Note{note.tick, note.length, key, note.velocity - 10});
        }
    }

    int32_t BassKey(const Chord& chord, char symbol, const ChordSpan& span, int32_t low) const {
        // The root's pitch class is placed relative to low. The symbols below build on this key.
        int32_t rootKey = low + PitchClassOf(chord.root - low);
        // Upper and lower case pick the same note. Case only sets the accent in AddPatternPart.
        switch (std::tolower(uint8_t(symbol))) {
            case 'r': return low + PitchClassOf(chord.bass - low);
            // A diminished fifth (6) is used when the chord holds that class, otherwise a perfect
            // fifth (7).
            case 'f': return rootKey + (ChordHasPitchClass(chord, (chord.root + 6) % 12) ? 6 : 7);
            case 'o': return rootKey + 12;
            case 't': return rootKey + chord.intervals[std::min(1, chord.count - 1)];
            // Chords with three notes get 10 semitones above the root.
            case 's': return rootKey + (chord.count >= 4 ? chord.intervals[3] : 10);
            case 'a': {
                // A leading note into the next chord's bass; the fifth when the bass stays.
                const ChordSpan* next = ChordAfter(span);
                if (next == nullptr || next->chord.bass == chord.bass) return rootKey + 7;
                int32_t target = low + PitchClassOf(next->chord.bass - low);
                // When the target sits exactly at low, the semitone below would fall out of range,
                // so low + 11 is used instead.
                return target - 1 >= low ? target - 1 : target + 11;
            }
            default: return rootKey;
        }
    }

    // The pattern restarts at each section's first step and repeats every strlen(pattern) steps.
    // '-' holds the symbol before it, and '.' or space is silence. A '-' at the very start of the
    // pattern is silent.
    bool AddPatternPart(int32_t part, const char* pattern, uint32_t start, uint32_t end, int32_t dynamics,
                        Rng& rng) {
        const InstrumentPlan& instrument = Instrument(part);
        size_t length = std::strlen(pattern);
        if (length == 0) {
            error = std::string("part ") + PartNames[part] + " has no pattern";
            return false;
        }
        uint32_t totalSteps = (end - start) / StepTicks;
        for (uint32_t step = 0; step < totalSteps; step += 1) {
            char symbol = pattern[step % length];
            if (symbol == '-' || symbol == '.' || symbol == ' ') continue;
            uint32_t holdSteps = 1;
            while (step + holdSteps < totalSteps && pattern[(step + holdSteps) % length] == '-') holdSteps += 1;
            uint32_t noteStart = start + step * StepTicks;
            uint32_t noteEnd = noteStart + holdSteps * StepTicks;
            bool accent = std::isupper(uint8_t(symbol)) != 0;
            int32_t velocity = (accent ? 100 : 84) + dynamics;
            // A held note is struck again where the chord changes under it.
            for (const ChordSpan& span : chords) {
                uint32_t from = std::max(noteStart, span.start);
                uint32_t to = std::min(noteEnd, span.end);
                if (from >= to) continue;
                // The part struck again after a chord change is 8 softer than the first strike.
                int32_t hitVelocity = Humanise(rng, from == noteStart ? velocity : velocity - 8);
                if (!AddPatternNotes(part, instrument, symbol, span, from, to - from, hitVelocity)) return false;
            }
        }
        return true;
    }

    bool AddPatternNotes(int32_t part, const InstrumentPlan& instrument, char symbol, const ChordSpan& span,
                         uint32_t tick, uint32_t length, int32_t velocity) {
        std::vector<Note>& notes = parts[part];
        // A bass line plays one key. It is folded down below high only, since BassKey starts from
        // low.
        if (instrument.kind == PatternKind::BassLine) {
            if (std::strchr("rfotsaRFOTSA", symbol) == nullptr) {
                error = std::string("bad bass step '") + symbol + "'";
                return false;
            }
            int32_t key = BassKey(span.chord, symbol, span, instrument.low);
            while (key > instrument.high) key -= 12;
            notes.push_back(Note{tick, length, key, velocity});
            return true;
        }
        if (instrument.kind == PatternKind::PowerChords) {
            if (symbol != 'x' && symbol != 'X') {
                error = std::string("bad chord step '") + symbol + "'";
                return false;
            }
            int32_t root = instrument.low + PitchClassOf(span.chord.root - instrument.low);
            // Root, fifth and octave, with the root placed from the instrument's low key.
            for (int32_t interval : {0, 7, 12}) notes.push_back(Note{tick, length, root + interval, velocity});
            return true;
        }
        std::vector<int32_t> voicing =
            VoiceChord(span.chord, instrument.voices, instrument.low, instrument.high, lastVoicing[part]);
        if (voicing.empty()) {
            error = std::string("part ") + PartNames[part] + " has no room for its chords";
            return false;
        }
        lastVoicing[part] = voicing;
        if (instrument.kind == PatternKind::Chords) {
            if (symbol != 'x' && symbol != 'X') {
                error = std::string("bad chord step '") + symbol + "'";
                return false;
            }
            for (int32_t key : voicing) notes.push_back(Note{tick, length, key, velocity});
            return true;
        }
        if (!std::isdigit(uint8_t(symbol))) {
            error = std::string("bad arpeggio step '") + symbol + "'";
            return false;
        }
        int32_t index = symbol - '0';
        int32_t count = int32_t(voicing.size());
        // Digits past the voicing's size go up by octaves. With three voices, '4' plays voicing[1]
        // + 12.
        notes.push_back(Note{tick, length, voicing[size_t(index % count)] + 12 * (index / count), velocity});
        return true;
    }

    // 'D' plays the six-line groove and 'd' the four-line light pattern, with 'D' winning if both
    // appear. 'F' turns the last bar into the fill even when neither is set. 'K' adds a crash at
    // the section's start.
    void AddDrums(const SectionPlan& section, int32_t style, uint32_t start, int32_t bars, Rng& rng) {
        bool full = std::strchr(section.parts, 'D') != nullptr;
        bool light = std::strchr(section.parts, 'd') != nullptr;
        bool fill = std::strchr(section.parts, 'F') != nullptr;
        const DrumStyle& drums = DrumStyles[style];
        for (int32_t bar = 0; bar < bars; bar += 1) {
            const DrumLine* lines = full ? drums.groove : drums.light;
            int32_t lineCount = full ? 6 : 4;
            if (fill && bar == bars - 1) {
                lines = drums.fill;
                lineCount = 6;
            } else if (!full && !light) {
                continue;
            }
            uint32_t barStart = start + uint32_t(bar) * barTicks;
            for (int32_t l = 0; l < lineCount; l += 1) {
                if (lines[l].steps == nullptr) continue;
                size_t length = std::strlen(lines[l].steps);
                // Each line's steps repeat within every bar, and a step whose velocity is 0 is
                // silent.
                for (int32_t step = 0; step < stepsPerBar; step += 1) {
                    int32_t velocity = DrumStepVelocity(lines[l].steps[size_t(step) % length]);
                    if (velocity == 0) continue;
                    velocity = DrumMixVelocity(lines[l].key, velocity);
                    parts[PartDrums].push_back(Note{barStart + uint32_t(step) * StepTicks, StepTicks, lines[l].key,
                                                    Humanise(rng, velocity + section.dynamics)});
                }
            }
        }
        if (std::strchr(section.parts, 'K') != nullptr) {
            parts[PartDrums].push_back(Note{start, StepTicks, Crash, 112 + section.dynamics});
        }
    }

    bool ArrangeSection(const SectionPlan& section, int32_t sectionIndex, int32_t pass, uint32_t start,
                        int32_t bars) {
        uint32_t end = start + uint32_t(bars) * barTicks;
        // section.parts is a set of flag letters, checked by presence only.
        auto has = [&](char flag) { return std::strchr(section.parts, flag) != nullptr; };
        // The seed differs from AddMelody's, so pattern and drum choices don't repeat the
        // melody's. One rng feeds H, T, B and the drums in that order, so adding a part changes
        // the humanising of the parts after it.
        Rng rng = SeededRng(plan.seed ^ 0xA5A5u, uint32_t(sectionIndex), uint32_t(pass));
        std::vector<Note> melody;
        // The melody is built when either 'M' or 'N' is present. 'N' routes it to the counter
        // channel. 'O' and 'L' shadow it, and are empty without one of those flags.
        if ((has('M') || has('N')) && !AddMelody(section, sectionIndex, pass, start, end, melody)) return false;
        if (has('M')) parts[PartMelody].insert(parts[PartMelody].end(), melody.begin(), melody.end());
        if (has('N')) parts[PartCounter].insert(parts[PartCounter].end(), melody.begin(), melody.end());
        if (has('C')) AddCounterLine(section, start, end);
        if (has('O')) AddShadow(melody, false);
        if (has('L')) AddShadow(melody, true);
        struct PatternUse {
            char flag;
            int32_t part;
            const char* pattern;
        };
        const PatternUse uses[] = {
            {'H', PartHarmony, section.harmonyPattern ? section.harmonyPattern : plan.harmony.pattern},
            {'T', PartTexture, section.texturePattern ? section.texturePattern : plan.texture.pattern},
            {'B', PartBass, section.bassPattern ? section.bassPattern : plan.bass.pattern},
        };
        for (const PatternUse& use : uses) {
            if (!has(use.flag)) continue;
            // A negative program marks a part the song does not have, so a section using it fails.
            if (Instrument(use.part).program < 0) {
                error = std::string("section ") + section.name + " uses a part the song does not have";
                return false;
            }
            if (!AddPatternPart(use.part, use.pattern, start, end, section.dynamics, rng)) return false;
        }
        AddDrums(section, section.drumStyle >= 0 ? section.drumStyle : plan.drumStyle, start, bars, rng);
        return true;
    }

    uint32_t Swung(uint32_t tick) const {
        // Only the off-beat eighth, halfway through a quarter, is delayed, by swing percent of a
        // sixteenth. Swing 50 adds half a StepTicks.
        if (plan.swing == 0 || tick % MidiTicksPerQuarter != MidiTicksPerQuarter / 2) return tick;
        return tick + StepTicks * uint32_t(plan.swing) / 100;
    }

    void EmitPart(int32_t part, MidiTrack& track, uint32_t songEnd) const {
        const int32_t channel = PartChannels[part];
        MidiAddTrackName(track, PartNames[part]);
        std::vector<Note> notes = parts[part];
        // Stable sort keeps insertion order among notes at one tick, which the duplicate check
        // below depends on.
        std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.tick < b.tick; });
        int32_t gate = part == PartDrums ? 100 : Instrument(part).gate;
        for (size_t i = 0; i < notes.size(); i += 1) {
            const Note& note = notes[i];
            // The same key struck twice at one tick on one channel sounds once.
            bool repeated = false;
            for (size_t j = i; j > 0 && notes[j - 1].tick == note.tick; j -= 1) {
                repeated = repeated || notes[j - 1].key == note.key;
            }
            if (repeated) continue;
            uint32_t start = Swung(note.tick);
            uint32_t finish = Swung(note.tick + note.length);
            // gate is a percentage of the swung length, with 30 ticks as the floor. Gate 80 on 240
            // ticks gives 192.
            uint32_t length = std::max<uint32_t>((finish - start) * uint32_t(gate) / 100, 30);
            // A key sounds once at a time on a channel: a note ends where the same key starts again.
            for (size_t j = i + 1; j < notes.size(); j += 1) {
                uint32_t otherStart = Swung(notes[j].tick);
                if (otherStart >= start + length) break;
                if (notes[j].key == note.key && otherStart > start) length = otherStart - start;
            }
            // Notes never sound past the loop point.
            length = std::min(length, songEnd - start);
            MidiAddNote(track, start, length, channel, note.key, std::clamp(note.velocity, 1, 127));
        }
    }
};

}  // namespace

bool ArrangeSong(const SongPlan& plan, ArrangedSong& song, std::string& error) {
    // error is bound by reference, so messages set deep in the arranger reach the caller.
    Arranger arranger{.plan = plan, .error = error};
    arranger.barTicks = uint32_t(plan.beatsPerBar) * MidiTicksPerQuarter;
    arranger.stepsPerBar = plan.beatsPerBar * 4;
    arranger.scale = ScalePitchClasses(plan.tonic, plan.mode);

    struct Placed {
        const SectionPlan* section;
        int32_t index;
        int32_t pass;
        uint32_t start;
        int32_t bars;
    };
    std::vector<Placed> placed;
    uint32_t tick = 0;
    // Each character of plan.order names one section.
    for (const char* name = plan.order; *name != '\0'; name += 1) {
        int32_t found = -1;
        // Seven sections are searched, and the last one with a matching name wins.
        for (int32_t i = 0; i < 7; i += 1) {
            if (plan.sections[i].name == *name) found = i;
        }
        if (found < 0) {
            error = std::string("no section named ") + *name;
            return false;
        }
        int32_t pass = 0;
        // Counts earlier placements of the same section, so "AABA" arranges its third A as pass 2
        // with its own random choices.
        for (const Placed& earlier : placed) pass += earlier.index == found ? 1 : 0;
        int32_t bars = 0;
        // Chords for every section are read before any arranging, so chord lookups and bass
        // approach notes can see across section boundaries.
        if (!arranger.ReadChords(plan.sections[found], tick, bars)) return false;
        placed.push_back(Placed{&plan.sections[found], found, pass, tick, bars});
        tick += uint32_t(bars) * arranger.barTicks;
    }
    if (placed.empty()) {
        error = "the song has no sections";
        return false;
    }
    for (const Placed& p : placed) {
        if (!arranger.ArrangeSection(*p.section, p.index, p.pass, p.start, p.bars)) return false;
    }

    // Every song loops from its end straight back to its start, the fanfares too, so none ends on a rest.
    uint32_t songEnd = tick;
    song.tracks.clear();
    // Holds only the title, the time signature and the tempo at tick 0, plus the song's end.
    MidiTrack conductor;
    MidiAddTrackName(conductor, plan.title);
    MidiAddTimeSignature(conductor, 0, plan.meterNumerator, plan.meterDenominator);
    MidiAddTempo(conductor, 0, plan.bpm);
    conductor.endTick = songEnd;
    song.tracks.push_back(conductor);
    for (int32_t part = 0; part < PartCount; part += 1) {
        if (arranger.parts[part].empty()) continue;
        MidiTrack track;
        int32_t channel = PartChannels[part];
        if (part == PartDrums) {
            // General MIDI controllers: 7 volume, 91 reverb send. For other parts, 0 is bank
            // select and 10 is pan.
            MidiAddProgram(track, 0, channel, 0);
            MidiAddControl(track, 0, channel, 7, plan.drumVolume);
            MidiAddControl(track, 0, channel, 91, 30);
        } else {
            const InstrumentPlan& instrument = arranger.Instrument(part);
            MidiAddControl(track, 0, channel, 0, 0);
            MidiAddProgram(track, 0, channel, instrument.program);
            MidiAddControl(track, 0, channel, 7, instrument.volume);
            MidiAddControl(track, 0, channel, 10, instrument.pan);
            MidiAddControl(track, 0, channel, 91, instrument.reverb);
        }
        // Controller 11 at the start and wherever a section's level differs from the one before it.
        for (size_t i = 0; i < placed.size(); i += 1) {
            if (i > 0 && placed[i].section->levelDb == placed[i - 1].section->levelDb) continue;
            // levelDb / 40 means -6 dB gives about 0.71, so expression 100 becomes 71.
            double gain = std::pow(10.0, placed[i].section->levelDb / 40.0);
            MidiAddControl(track, placed[i].start, channel, 11, int32_t(std::lround(plan.expression * gain)));
        }
        arranger.EmitPart(part, track, songEnd);
        track.endTick = songEnd;
        song.tracks.push_back(track);
    }
    song.totalTicks = songEnd;
    // Ticks over ticks-per-quarter gives quarters, and then bpm converts them to seconds: 32
    // quarters at 120 bpm is 16 s.
    song.seconds = double(songEnd) / MidiTicksPerQuarter * 60.0 / plan.bpm;
    return true;
}
