// Standard MIDI Files, format 1: a conductor track and one track per part.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Ticks per quarter note of every song.
constexpr int32_t MidiTicksPerQuarter = 480;

// Appends value (at most 0x0FFFFFFF) as a variable-length quantity: seven bits a byte, most significant
// group first, the high bit set on every byte but the last.
inline void AppendMidiVarLen(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[4];
    int32_t count = 0;
    do {
        groups[count] = uint8_t(value & 0x7F);
        count += 1;
        value >>= 7;
    } while (value != 0 && count < 4);
    for (int32_t i = count - 1; i >= 0; i -= 1) {
        out.push_back(uint8_t(groups[i] | (i > 0 ? 0x80 : 0x00)));
    }
}

struct MidiEvent {
    uint32_t tick;
    // Among events at one tick, lower ranks go first: set-up, then note-offs, then note-ons.
    int32_t rank;
    uint32_t sequence;  // insertion order, the last tie-break, so the file never depends on sort stability
    std::vector<uint8_t> data;  // status byte and data bytes, or 0xFF, type and payload for a meta event
};

struct MidiTrack {
    std::vector<MidiEvent> events;
    uint32_t endTick = 0;  // where the track's end marker stands; at least its last event
};

void MidiAddTrackName(MidiTrack& track, const std::string& name);
void MidiAddTempo(MidiTrack& track, uint32_t tick, double beatsPerMinute);
void MidiAddTimeSignature(MidiTrack& track, uint32_t tick, int32_t numerator, int32_t denominator);
void MidiAddProgram(MidiTrack& track, uint32_t tick, int32_t channel, int32_t program);
void MidiAddControl(MidiTrack& track, uint32_t tick, int32_t channel, int32_t controller, int32_t value);
// A note from tick to tick + length (length at least 1).
void MidiAddNote(MidiTrack& track, uint32_t tick, uint32_t length, int32_t channel, int32_t key,
                 int32_t velocity);

// The whole file: header chunk and one chunk per track, events in time order with running status.
std::vector<uint8_t> EncodeMidiFile(const std::vector<MidiTrack>& tracks);
