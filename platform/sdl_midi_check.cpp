// A song is checked before the synthesizer ever sees it, and the song player plays the very events
// that were checked, with the game's own sequencer. The check reads a song as a strict Standard
// MIDI File reader does and refuses what it cannot read (SMPTE time, a header of another size, a
// system message other than a system exclusive, a tempo, time or key signature or end of track of
// the wrong length, any chunk but a track before the last track), and then refuses what no song of
// the game asks and what would ask more of the synthesizer than the sound it makes: 128 tracks or
// more, a tempo of 0, a pass too short to be heard, too many events in a pass, too many events at
// once, and SoundFont NRPNs, which reach into the soundfont's sample generators (a sample's loop
// shrunk to nothing, a filter tuned until it rings out to infinity). What gets past it and still
// outruns the synthesizer is let go by the song player itself.
#include <algorithm>
#include <vector>

#include "platform/files.h"
#include "platform/sdl_internal.h"
#include "platform/song_score.h"

namespace {

// No song of the game comes near this; a bigger file is not one of ours.
constexpr size_t LargestSongBytes = 1 << 20;
// No song of the game has more than a handful of tracks.
constexpr uint32_t MostTracks = 127;
// A song's ticks stay well inside an int.
constexpr uint64_t LongestSongTicks = uint64_t(1) << 30;
// Microseconds per quarter note until a tempo says otherwise.
constexpr uint64_t DefaultTempo = 500000;
// The shortest pass of a song that loops; every pass resets the synthesizer's controllers.
constexpr uint64_t ShortestPassMicroseconds = 250000;
// The game's songs hold at most 9,900 events.
constexpr size_t MostEventsPerPass = 32768;
// Events that come together are worked through in one block of sound: every channel event costs
// up to some 40 microseconds, a system exclusive such as a General MIDI reset some 100. Thousands of
// them would keep the synthesizer busier than the sound lasts; the busiest song within these bounds
// keeps it under 3 ms for 23 ms of sound. Tempos and texts count among the events. Full chords and a
// set-up of every channel fit (the game's songs reach 45 events and 13 notes in a stretch, and no
// exclusive).
constexpr uint64_t CrowdMicroseconds = 10000;
constexpr size_t MostNotesAtOnce = 64;
constexpr size_t MostEventsAtOnce = 128;  // channel events, exclusives, tempos and texts, notes among them
constexpr size_t MostExclusivesAtOnce = 8;

struct Reader {
    const uint8_t* at;
    const uint8_t* end;

    bool Has(size_t n) const { return size_t(end - at) >= n; }
    uint32_t Big32() {
        uint32_t v = uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
        at += 4;
        return v;
    }
    uint32_t Big16() {
        uint32_t v = uint32_t(at[0]) << 8 | uint32_t(at[1]);
        at += 2;
        return v;
    }
    // A variable-length quantity of at most four bytes; false when it runs off the end or on.
    bool Vlq(uint32_t* value) {
        *value = 0;
        for (int i = 0; i < 4; i++) {
            if (!Has(1)) return false;
            uint8_t byte = *at++;
            *value = *value << 7 | (byte & 0x7Fu);
            if (!(byte & 0x80u)) return true;
        }
        return false;
    }
};

struct TempoChange {
    uint64_t tick;
    uint32_t tempo;  // microseconds per quarter note
};

// The kinds of event the synthesizer works through, as bits: an event may be of several.
enum EventKind : uint8_t {
    EventMessage = 1,    // a channel event, a system exclusive, a tempo or a text
    EventNote = 2,       // a note struck
    EventExclusive = 4,  // a system exclusive
};

// How many events of one kind may come within CrowdMicroseconds.
struct CrowdBound {
    uint8_t kind;
    size_t most;
};
constexpr CrowdBound CrowdBounds[] = {
    {EventMessage, MostEventsAtOnce},
    {EventNote, MostNotesAtOnce},
    {EventExclusive, MostExclusivesAtOnce},
};

// NRPN parameter number 120 (controller 99) opens the SoundFont generators to the song.
constexpr uint8_t NrpnNumberHigh = 99;
constexpr uint8_t SoundFontNrpn = 120;

struct SongEvent {
    uint64_t tick;
    uint8_t kinds;
    // What the synthesizer is handed: a channel message's status and data, or a system exclusive
    // (status 0xF0) and where its bytes lie in the file; status 0 for a tempo or a text.
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint32_t exclusiveAt = 0;
    uint32_t exclusiveSize = 0;
};

// What the walk of the tracks gathers.
struct SongShape {
    uint64_t length = 0;              // ticks, to the last end of track
    size_t events = 0;                // every event, meta events included
    bool hasNotes = false;
    std::vector<SongEvent> messages;  // every channel event, system exclusive, tempo and text
    std::vector<TempoChange> tempos;  // in track order; sorted by tick afterwards
};

// The length the reader wants for a meta event of `type`, or -1 for any length.
int32_t MetaLength(uint8_t type) {
    switch (type) {
        case 0x2F: return 0;  // end of track
        case 0x51: return 3;  // tempo
        case 0x54: return 5;  // SMPTE offset
        case 0x58: return 4;  // time signature
        case 0x59: return 2;  // key signature
        default: return -1;
    }
}

// Walks one track chunk's events; false when an event is malformed or the track never ends.
// `file` is where the song's bytes begin.
bool WalkTrack(const uint8_t* file, Reader track, SongShape* shape) {
    uint64_t tick = 0;
    uint8_t running = 0;
    while (track.Has(1)) {
        uint32_t delta = 0;
        if (!track.Vlq(&delta)) return false;
        tick += delta;
        if (tick >= LongestSongTicks) return false;
        if (!track.Has(1) || ++shape->events > MostEventsPerPass) return false;
        uint8_t status = *track.at;
        if (status & 0x80u) {
            track.at++;
        } else if (running) {
            status = running;
        } else {
            return false;  // data with no status to run on
        }
        if (status == 0xFF) {
            if (!track.Has(1)) return false;
            uint8_t type = *track.at++;
            uint32_t size = 0;
            if (!track.Vlq(&size) || !track.Has(size)) return false;
            int32_t wanted = MetaLength(type);
            if (wanted >= 0 && size != uint32_t(wanted)) return false;
            if (type == 0x51) {
                uint32_t tempo = uint32_t(track.at[0]) << 16 | uint32_t(track.at[1]) << 8 | track.at[2];
                if (tempo == 0) return false;
                shape->tempos.push_back({tick, tempo});
            }
            if (type == 0x51 || (type >= 0x01 && type <= 0x0F)) shape->messages.push_back({tick, EventMessage});
            track.at += size;
            if (type == 0x2F) {
                shape->length = std::max(shape->length, tick);
                return true;
            }
            running = 0;
        } else if (status == 0xF0) {
            uint32_t size = 0;
            if (!track.Vlq(&size) || !track.Has(size)) return false;
            // The synthesizer takes an exclusive's bytes without its closing F7.
            const uint32_t bytes = size > 0 && track.at[size - 1] == 0xF7 ? size - 1 : size;
            shape->messages.push_back({tick, uint8_t(EventMessage | EventExclusive), 0xF0, 0, 0, uint32_t(track.at - file), bytes});
            track.at += size;
            running = 0;
        } else if (status >= 0xF1) {
            return false;  // the reader knows no other system message, escapes (F7) included
        } else {
            uint8_t kind = status & 0xF0u;
            size_t dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (!track.Has(dataBytes)) return false;
            for (size_t i = 0; i < dataBytes; i++)
                if (track.at[i] & 0x80u) return false;
            const bool struck = kind == 0x90 && track.at[1] > 0;
            if (kind == 0xB0 && track.at[0] == NrpnNumberHigh && track.at[1] == SoundFontNrpn) return false;
            shape->hasNotes = shape->hasNotes || struck;
            shape->messages.push_back({tick, uint8_t(EventMessage | (struck ? EventNote : 0)), status, track.at[0],
                                       uint8_t(dataBytes == 2 ? track.at[1] : 0)});
            track.at += dataBytes;
            running = status;
        }
    }
    return false;
}

// The time of ticks in increasing order, in microseconds times the division (so no rounding),
// with the tempo changes of every track taken in tick order.
struct TempoClock {
    const std::vector<TempoChange>& changes;
    size_t next = 0;
    uint64_t tick = 0;
    uint64_t scaled = 0;
    uint64_t tempo = DefaultTempo;

    uint64_t At(uint64_t when) {
        while (next < changes.size() && changes[next].tick <= when) {
            scaled += (changes[next].tick - tick) * tempo;
            tick = changes[next].tick;
            tempo = changes[next].tempo;
            ++next;
        }
        return scaled + (when - tick) * tempo;
    }
};

// Whether no more than each bound's number of events of its kind come within any stretch of
// CrowdMicroseconds; `messages` in the order of their `times`.
bool NeverCrowded(const std::vector<SongEvent>& messages, const std::vector<uint64_t>& times, uint32_t division) {
    const uint64_t stretch = CrowdMicroseconds * division;
    for (const CrowdBound& bound : CrowdBounds) {
        // The events of the kind from `first` to `last`, all within one stretch.
        size_t first = 0;
        size_t within = 0;
        for (size_t last = 0; last < messages.size(); ++last) {
            if (!(messages[last].kinds & bound.kind)) continue;
            ++within;
            for (; times[last] - times[first] >= stretch; ++first)
                if (messages[first].kinds & bound.kind) --within;
            if (within > bound.most) return false;
        }
    }
    return true;
}

}  // namespace

bool MidiSongRead(const uint8_t* bytes, size_t size, SongScore* score) {
    if (!bytes || size < 14 || size > LargestSongBytes) return false;
    Reader file{bytes, bytes + size};
    if (SDL_memcmp(file.at, "MThd", 4) != 0) return false;
    file.at += 4;
    if (file.Big32() != 6) return false;
    uint32_t format = file.Big16();
    uint32_t tracks = file.Big16();
    uint32_t division = file.Big16();
    // A division with its top bit set counts SMPTE frames, which FluidSynth cannot play.
    if (format > 2 || tracks == 0 || tracks > MostTracks || division == 0 || (division & 0x8000u)) return false;

    SongShape shape;
    // FluidSynth reads the tracks one after the other and loses its way at any other chunk among
    // them; what follows the last track it never reads.
    for (uint32_t track = 0; track < tracks; ++track) {
        if (!file.Has(8) || SDL_memcmp(file.at, "MTrk", 4) != 0) return false;
        file.at += 4;
        uint32_t chunkSize = file.Big32();
        if (!file.Has(chunkSize)) return false;
        if (!WalkTrack(bytes, Reader{file.at, file.at + chunkSize}, &shape)) return false;
        file.at += chunkSize;
    }
    if (!shape.hasNotes || shape.length == 0) return false;
    std::stable_sort(shape.tempos.begin(), shape.tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    const uint64_t passTime = TempoClock{shape.tempos}.At(shape.length);
    if (passTime < ShortestPassMicroseconds * division) return false;
    // The tracks play together: their events are taken in the order of their ticks, and those of
    // one tick in the order of the tracks. A song of one track is in order already.
    auto earlier = [](const SongEvent& a, const SongEvent& b) { return a.tick < b.tick; };
    if (!std::is_sorted(shape.messages.begin(), shape.messages.end(), earlier))
        std::stable_sort(shape.messages.begin(), shape.messages.end(), earlier);
    TempoClock clock{shape.tempos};
    std::vector<uint64_t> times;
    times.reserve(shape.messages.size());
    for (const SongEvent& event : shape.messages) times.push_back(clock.At(event.tick));
    if (!NeverCrowded(shape.messages, times, division)) return false;
    if (score) {
        score->division = division;
        score->length = passTime;
        score->events.clear();
        score->exclusives.clear();
        for (size_t i = 0; i < shape.messages.size(); ++i) {
            const SongEvent& event = shape.messages[i];
            if (!event.status) continue;
            SongScoreEvent played{times[i], event.status, event.data1, event.data2, 0, 0};
            if (event.status == 0xF0) {
                played.exclusiveAt = uint32_t(score->exclusives.size());
                played.exclusiveSize = event.exclusiveSize;
                score->exclusives.insert(score->exclusives.end(), bytes + event.exclusiveAt,
                                         bytes + event.exclusiveAt + event.exclusiveSize);
            }
            score->events.push_back(played);
        }
    }
    return true;
}

bool MidiSongPlayable(const uint8_t* bytes, size_t size) { return MidiSongRead(bytes, size, nullptr); }

bool MidiSongFilePlayable(const char* path, SongScore* score) {
    std::vector<uint8_t> read;
    return FileRead(path, LargestSongBytes + 1, read) == FileReadResult::Read && MidiSongRead(read.data(), read.size(), score);
}
