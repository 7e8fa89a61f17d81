/*
 * Builds Standard MIDI File bytes from tracks whose events may be added in any order. Each MidiAdd
 * call wraps a channel message or meta event in a MidiEvent that carries a tick, a rank and its
 * insertion sequence, and raises the track's endTick. EncodeMidiFile writes the header chunk and
 * then one chunk per track. Each track chunk sorts its events by tick, then rank, then sequence,
 * writes them with delta times and running status, and closes with an end-of-track marker at
 * endTick or at the last event, whichever is later. Only the encoding sorts; the tracks themselves
 * are never reordered.
 */
#include "tools/assetgen/midi_writer.h"

#include <algorithm>
#include <cmath>

namespace {

// Ranks order events that share a tick: set-up messages first, then note-offs, then note-ons. A
// note that ends where another starts on the same key is therefore released before the new one
// sounds.
constexpr int32_t RankSetup = 0;
constexpr int32_t RankNoteOff = 1;
constexpr int32_t RankNoteOn = 2;

// The insertion index becomes the sequence, so events with equal tick and rank keep their call
// order. endTick only ever grows, so adding an earlier event never pulls the end marker back.
void AddEvent(MidiTrack& track, uint32_t tick, int32_t rank, std::vector<uint8_t> data) {
    uint32_t sequence = uint32_t(track.events.size());
    track.events.push_back(MidiEvent{tick, rank, sequence, std::move(data)});
    track.endTick = std::max(track.endTick, tick);
}

// Writes the lowest `bytes` bytes of value, most significant first; value 480 with bytes 2 gives
// 0x01 0xE0.
void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value, int32_t bytes) {
    for (int32_t i = bytes - 1; i >= 0; i -= 1) out.push_back(uint8_t(value >> (8 * i)));
}

// A chunk is its four-character id, then the body length as a 4-byte big-endian count, then the
// body itself; id must point to at least four characters.
void AppendChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
    out.insert(out.end(), id, id + 4);
    AppendBigEndian(out, uint32_t(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
}

// Pointers are sorted so the track itself stays untouched. Sequence is unique within a track, so
// the comparator is a total order and the same calls always give the same bytes.
std::vector<uint8_t> EncodeTrack(const MidiTrack& track) {
    std::vector<const MidiEvent*> order;
    order.reserve(track.events.size());
    for (const MidiEvent& event : track.events) order.push_back(&event);
    std::sort(order.begin(), order.end(), [](const MidiEvent* a, const MidiEvent* b) {
        if (a->tick != b->tick) return a->tick < b->tick;
        if (a->rank != b->rank) return a->rank < b->rank;
        return a->sequence < b->sequence;
    });

    std::vector<uint8_t> body;
    uint32_t now = 0;
    uint8_t runningStatus = 0;
    for (const MidiEvent* event : order) {
        // After the sort, tick is never below now, so this delta cannot wrap around.
        AppendMidiVarLen(body, event->tick - now);
        now = event->tick;
        uint8_t status = event->data[0];
        if (status == 0xFF) {
            // Meta events break running status for some readers; start afresh after one.
            runningStatus = 0;
            body.insert(body.end(), event->data.begin(), event->data.end());
        } else {
            // Running status: the status byte is written only when it differs from the last one.
            // On one channel, a note-on followed by its velocity-0 release therefore sends 0x90
            // only once.
            if (status != runningStatus) body.push_back(status);
            runningStatus = status;
            body.insert(body.end(), event->data.begin() + 1, event->data.end());
        }
    }
    // The end-of-track meta event FF 2F 00 follows a final delta that reaches endTick; with
    // endTick 960 and the last event at 900, that delta is 60.
    AppendMidiVarLen(body, std::max(track.endTick, now) - now);
    body.push_back(0xFF);
    body.push_back(0x2F);
    body.push_back(0x00);
    return body;
}

std::vector<uint8_t> MetaEvent(uint8_t type, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> data{0xFF, type};
    AppendMidiVarLen(data, uint32_t(payload.size()));
    data.insert(data.end(), payload.begin(), payload.end());
    return data;
}

}  // namespace

void MidiAddTrackName(MidiTrack& track, const std::string& name) {
    AddEvent(track, 0, RankSetup, MetaEvent(0x03, std::vector<uint8_t>(name.begin(), name.end())));
}

void MidiAddTempo(MidiTrack& track, uint32_t tick, double beatsPerMinute) {
    // Tempo is stored as microseconds per quarter note in three bytes: 120 bpm gives 60000000 /
    // 120 = 500000.
    uint32_t microsecondsPerQuarter = uint32_t(std::lround(60000000.0 / beatsPerMinute));
    AddEvent(track, tick, RankSetup,
             MetaEvent(0x51, {uint8_t(microsecondsPerQuarter >> 16), uint8_t(microsecondsPerQuarter >> 8),
                              uint8_t(microsecondsPerQuarter)}));
}

void MidiAddTimeSignature(MidiTrack& track, uint32_t tick, int32_t numerator, int32_t denominator) {
    // The denominator is stored as a power of two: 4 gives 2 and 8 gives 3. A denominator that is
    // not a power of two rounds up, so 6 gives 3.
    uint8_t power = 0;
    while ((1 << power) < denominator) power += 1;
    // A metronome click every quarter note (24 clocks), eight 32nds to the quarter.
    AddEvent(track, tick, RankSetup, MetaEvent(0x58, {uint8_t(numerator), power, 24, 8}));
}

void MidiAddProgram(MidiTrack& track, uint32_t tick, int32_t channel, int32_t program) {
    // The channel goes in the low nibble of 0xC0, and the program is masked to seven bits, so 128
    // wraps to 0.
    AddEvent(track, tick, RankSetup, {uint8_t(0xC0 | channel), uint8_t(program & 0x7F)});
}

void MidiAddControl(MidiTrack& track, uint32_t tick, int32_t channel, int32_t controller, int32_t value) {
    // The controller number is masked to seven bits, but the value is clamped, so a value of 200
    // becomes 127 instead of wrapping.
    AddEvent(track, tick, RankSetup,
             {uint8_t(0xB0 | channel), uint8_t(controller & 0x7F), uint8_t(std::clamp(value, 0, 127))});
}

void MidiAddNote(MidiTrack& track, uint32_t tick, uint32_t length, int32_t channel, int32_t key,
                 int32_t velocity) {
    // A key outside 0..127 is moved to the nearest edge rather than dropped. Velocity is clamped
    // to at least 1 because a velocity-0 note-on would end the note at once.
    uint8_t note = uint8_t(std::clamp(key, 0, 127));
    // The release lands at tick + length, with length raised to at least 1, so even a zero-length
    // note gets its note-off after its note-on.
    AddEvent(track, tick, RankNoteOn,
             {uint8_t(0x90 | channel), note, uint8_t(std::clamp(velocity, 1, 127))});
    // A note-on of velocity 0 ends the note, which keeps running status across a whole part.
    AddEvent(track, tick + std::max<uint32_t>(length, 1), RankNoteOff, {uint8_t(0x90 | channel), note, 0});
}

std::vector<uint8_t> EncodeMidiFile(const std::vector<MidiTrack>& tracks) {
    // The header body holds format, track count and ticks per quarter, two bytes each; 480 is
    // positive, which makes it metrical time.
    std::vector<uint8_t> header;
    AppendBigEndian(header, 1, 2);  // format 1: simultaneous tracks
    AppendBigEndian(header, uint32_t(tracks.size()), 2);
    AppendBigEndian(header, MidiTicksPerQuarter, 2);
    std::vector<uint8_t> file;
    AppendChunk(file, "MThd", header);
    // Tracks are written in vector order.
    for (const MidiTrack& track : tracks) AppendChunk(file, "MTrk", EncodeTrack(track));
    return file;
}
