// A song is checked before the synthesizer ever sees it: FluidSynth spins for ever on a file it
// cannot play to an end (empty, cut short, or whole but without a note or a length), and the
// mixer holds its lock meanwhile, so the next sound effect would freeze the game.
#include <cstdio>
#include <vector>

#include "platform/sdl_internal.h"

namespace {

// No song of the game comes near this; a bigger file is not one of ours.
constexpr size_t LargestSongBytes = 1 << 20;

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

// Walks one track chunk's events; false when an event is malformed or the track never ends.
bool WalkTrack(Reader track, uint64_t* length, uint32_t* notes) {
    uint64_t tick = 0;
    uint8_t running = 0;
    while (track.Has(1)) {
        uint32_t delta = 0;
        if (!track.Vlq(&delta)) return false;
        tick += delta;
        if (!track.Has(1)) return false;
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
            track.at += size;
            if (type == 0x2F) {
                if (tick > *length) *length = tick;
                return true;
            }
            running = 0;
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t size = 0;
            if (!track.Vlq(&size) || !track.Has(size)) return false;
            track.at += size;
            running = 0;
        } else if (status >= 0xF1) {
            return false;  // system messages have no place in a file
        } else {
            uint8_t kind = status & 0xF0u;
            size_t dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (!track.Has(dataBytes)) return false;
            for (size_t i = 0; i < dataBytes; i++)
                if (track.at[i] & 0x80u) return false;
            if (kind == 0x90 && track.at[1] > 0) ++*notes;
            track.at += dataBytes;
            running = status;
        }
    }
    return false;
}

}  // namespace

bool MidiSongPlayable(const uint8_t* bytes, size_t size) {
    if (!bytes || size < 14 || size > LargestSongBytes) return false;
    Reader file{bytes, bytes + size};
    if (SDL_memcmp(file.at, "MThd", 4) != 0) return false;
    file.at += 4;
    uint32_t headerSize = file.Big32();
    if (headerSize < 6 || !file.Has(headerSize)) return false;
    const uint8_t* afterHeader = file.at + headerSize;
    uint32_t format = file.Big16();
    uint32_t tracks = file.Big16();
    uint32_t division = file.Big16();
    if (format > 2 || tracks == 0 || (division & 0x7FFFu) == 0) return false;
    file.at = afterHeader;

    uint64_t length = 0;
    uint32_t notes = 0;
    uint32_t found = 0;
    while (found < tracks) {
        if (!file.Has(8)) return false;  // cut short before its last track
        bool isTrack = SDL_memcmp(file.at, "MTrk", 4) == 0;
        file.at += 4;
        uint32_t chunkSize = file.Big32();
        if (!file.Has(chunkSize)) return false;
        if (isTrack) {
            if (!WalkTrack(Reader{file.at, file.at + chunkSize}, &length, &notes)) return false;
            ++found;
        }
        file.at += chunkSize;
    }
    return notes > 0 && length > 0;
}

bool MidiSongFilePlayable(const char* path) {
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    std::vector<uint8_t> bytes(LargestSongBytes + 1);
    size_t size = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return MidiSongPlayable(bytes.data(), size);
}
