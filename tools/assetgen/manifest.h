// Every file the game reads from picture/, sound/ and music/: one table.
#pragma once
#include <cstdint>

enum class AssetKind { Picture, Sound, Song };

struct AssetEntry {
    AssetKind kind;
    const char* file;      // relative to the runtime folder, e.g. "picture/bullet.png"
    int32_t count;         // tiles; 0 for a picture loaded whole, a sound or a song
    int32_t columns, rows;
    int32_t tileW, tileH;  // for a picture loaded whole: its width and height
    const char* shows;     // what it shows or plays
};

extern const AssetEntry AssetManifest[];
extern const int32_t AssetManifestCount;
