// The generated pictures, sound effects and songs against the manifest, and the manifest against the
// file names and tilings that the game's code loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tools/assetgen/manifest.h"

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

// Every source file of the game proper (not the tools that make the data, not the tests).
std::vector<std::string> GameSources() {
    std::vector<std::string> texts;
    for (const char* dir : {"core", "engine", "behaviours", "stages", "screens", "platform"}) {
        fs::path root = fs::path(TRENOVA_SOURCE_DIR) / dir;
        if (!fs::exists(root)) continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
            std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(e.path(), std::ios::binary);
            texts.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
    }
    return texts;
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

// A case slip ("breakdraft1.png" for "breakDraft1.png") loads nothing on Linux, silently: every data
// file name written in the game's code must be a manifest row, letter for letter.
TEST(GameCode, LoadsOnlyFilesOfTheManifest) {
    std::regex literal("\"((picture|sound|music)/[A-Za-z0-9_]+\\.(png|wav|mid))\"");
    int32_t found = 0;
    for (const std::string& text : GameSources()) {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
            std::string file = (*it)[1].str();
            found += 1;
            EXPECT_NE(FindEntry(file), nullptr) << file << " is loaded by the game but not in the manifest";
        }
    }
    EXPECT_GT(found, 0) << "no file names found in the game's code";
}

// Where the code writes a tiling with literal numbers, it must be the manifest's.
TEST(GameCode, TilingsWrittenInTheCodeMatchTheManifest) {
    std::regex call("GraphicsLoadImageTiles\\(\\s*\"(picture/[A-Za-z0-9_]+\\.png)\"\\s*,\\s*[^,]+,\\s*(\\d+)\\s*,"
                    "\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,");
    for (const std::string& text : GameSources()) {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
            std::string file = (*it)[1].str();
            SCOPED_TRACE(file);
            const AssetEntry* e = FindEntry(file);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(std::stoi((*it)[2].str()), e->columns);
            EXPECT_EQ(std::stoi((*it)[3].str()), e->rows);
            EXPECT_EQ(std::stoi((*it)[4].str()), e->tileW);
            EXPECT_EQ(std::stoi((*it)[5].str()), e->tileH);
        }
    }
}

}  // namespace
