// The generated pictures, sound effects and songs against the manifest, and the manifest against the
// picture ids and the sound and song tables through which the game loads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/songs.h"
#include "core/sound_table.h"
#include "assets/manifest.h"

namespace {

namespace fs = std::filesystem;

const AssetEntry* FindEntry(const std::string& file) {
    for (int32_t i = 0; i < AssetManifestCount; i += 1) {
        if (file == AssetManifest[i].file) return &AssetManifest[i];
    }
    return nullptr;
}

struct PngHeader {
    bool valid;
    uint32_t width, height;
    uint8_t bitDepth, colourType;
};

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The PNG signature and the IHDR chunk, which always comes first.
PngHeader ReadPngHeader(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char bytes[26] = {};
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (in.gcount() != std::streamsize(sizeof bytes) || !std::equal(signature, signature + 8, bytes) ||
        std::string(reinterpret_cast<char*>(bytes + 12), 4) != "IHDR") {
        return {false, 0, 0, 0, 0};
    }
    return {true, BigEndian32(bytes + 16), BigEndian32(bytes + 20), bytes[24], bytes[25]};
}

TEST(AssetManifest, EveryRowIsWellFormedAndNamedOnce) {
    std::set<std::string> seen;
    for (int32_t i = 0; i < AssetManifestCount; i += 1) {
        const AssetEntry& e = AssetManifest[i];
        SCOPED_TRACE(e.file);
        EXPECT_TRUE(seen.insert(e.file).second) << "listed twice";
        EXPECT_NE(std::string(e.shows), "");
        std::string file = e.file;
        switch (e.kind) {
            case AssetKind::Picture:
                EXPECT_EQ(file.rfind("picture/", 0), 0u);
                EXPECT_EQ(file.substr(file.size() - 4), ".png");
                EXPECT_GT(e.tileW, 0);
                EXPECT_GT(e.tileH, 0);
                if (e.count == 0) {
                    EXPECT_EQ(e.columns, 1);
                    EXPECT_EQ(e.rows, 1);
                } else {
                    EXPECT_LE(e.count, e.columns * e.rows);
                    // No row of tiles left entirely unused: the grid is as small as the count allows.
                    EXPECT_GT(e.count, e.columns * (e.rows - 1));
                }
                break;
            case AssetKind::Sound:
                EXPECT_EQ(file.rfind("sound/", 0), 0u);
                EXPECT_EQ(file.substr(file.size() - 4), ".wav");
                break;
            case AssetKind::Song:
                EXPECT_EQ(file.rfind("music/", 0), 0u);
                EXPECT_EQ(file.substr(file.size() - 4), ".mid");
                break;
        }
    }
}

TEST(AssetManifest, ListsTheSoundTableAndTheSongTable) {
    int32_t sounds = 0, songs = 0;
    for (int32_t i = 0; i < AssetManifestCount; i += 1) {
        if (AssetManifest[i].kind == AssetKind::Sound) sounds += 1;
        if (AssetManifest[i].kind == AssetKind::Song) songs += 1;
    }
    // 27 sound table entries, of which two share pi32.wav; 14 songs.
    EXPECT_EQ(sounds, 26);
    EXPECT_EQ(songs, 14);
    EXPECT_NE(FindEntry("picture/icon.png"), nullptr);
}

TEST(GeneratedAssets, EveryPictureHasItsGeometryAndAnAlphaChannel) {
    for (int32_t i = 0; i < AssetManifestCount; i += 1) {
        const AssetEntry& e = AssetManifest[i];
        if (e.kind != AssetKind::Picture) continue;
        SCOPED_TRACE(e.file);
        PngHeader png = ReadPngHeader(fs::path(TRENOVA_GAME_DIR) / e.file);
        ASSERT_TRUE(png.valid) << "missing or not a PNG";
        EXPECT_EQ(png.width, uint32_t(e.columns * e.tileW));
        EXPECT_EQ(png.height, uint32_t(e.rows * e.tileH));
        // Colour type 6 is RGB with alpha, so transparent pixels stay transparent in the game.
        EXPECT_EQ(png.colourType, 6);
        EXPECT_EQ(png.bitDepth, 8);
    }
}

TEST(GeneratedAssets, EverySoundAndSongIsWritten) {
    for (int32_t i = 0; i < AssetManifestCount; i += 1) {
        const AssetEntry& e = AssetManifest[i];
        if (e.kind == AssetKind::Picture) continue;
        SCOPED_TRACE(e.file);
        fs::path path = fs::path(TRENOVA_GAME_DIR) / e.file;
        ASSERT_TRUE(fs::exists(path));
        EXPECT_GT(fs::file_size(path), 44u);
    }
}

// The game names a picture only by its PictureId and takes file and tiling from that row, so every
// id needs exactly one picture row, and a picture row without an id is one the game cannot load.
TEST(GameCode, EveryPictureIdHasOneRowAndEveryPictureRowAnId) {
    std::vector<int32_t> rowsOf(PictureCount, 0);
    for (int32_t i = 0; i < AssetManifestCount; i += 1) {
        const AssetEntry& e = AssetManifest[i];
        SCOPED_TRACE(e.file);
        if (e.kind != AssetKind::Picture) {
            EXPECT_EQ(e.picture, NoPicture);
            continue;
        }
        ASSERT_GE(e.picture, 0);
        ASSERT_LT(e.picture, PictureCount);
        rowsOf[e.picture] += 1;
    }
    for (int32_t id = 0; id < PictureCount; id += 1) {
        EXPECT_EQ(rowsOf[id], 1) << "picture id " << id;
        const AssetEntry& row = PictureEntry(static_cast<PictureId>(id));
        EXPECT_EQ(row.picture, id);
        EXPECT_EQ(row.kind, AssetKind::Picture);
    }
    EXPECT_STREQ(PictureEntry(NoPicture).file, "");
}

// A case slip ("breakdraft1.wav" for "breakDraft1.wav") loads nothing on Linux, silently: every
// sound and song file the game's tables name must be a manifest row, letter for letter.
TEST(GameCode, TheSoundAndSongTablesNameOnlyFilesOfTheManifest) {
    for (const char* file : SoundFiles) {
        const AssetEntry* e = FindEntry(file);
        ASSERT_NE(e, nullptr) << file;
        EXPECT_EQ(e->kind, AssetKind::Sound) << file;
    }
    for (const char* file : SongFiles) {
        const AssetEntry* e = FindEntry(file);
        ASSERT_NE(e, nullptr) << file;
        EXPECT_EQ(e->kind, AssetKind::Song) << file;
    }
}

}  // namespace
