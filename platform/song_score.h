// A song as the song player plays it: the channel events and system exclusives of every track,
// merged in the order of their time, with the length of one pass. The song check reads it from
// the very bytes it checked (sdl_midi_check.cpp).
#pragma once
#include <cstdint>
#include <vector>

struct SongScoreEvent {
    // From the start of the pass, in microseconds times the song's division (exact, whatever the
    // tempos).
    uint64_t time;
    uint8_t status;  // a channel message's status byte, or 0xF0 for a system exclusive
    uint8_t data1;
    uint8_t data2;
    uint32_t exclusiveAt;    // a system exclusive's bytes in SongScore::exclusives, without
    uint32_t exclusiveSize;  // its F0 and closing F7
};

struct SongScore {
    uint32_t division = 96;
    uint64_t length = 0;  // one pass, to the last end of track, in the events' unit
    std::vector<SongScoreEvent> events;
    std::vector<uint8_t> exclusives;
};
