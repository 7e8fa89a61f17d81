/*
 * Generates every sound and song listed in the asset manifest. A sound's base name selects an
 * effect recipe, which is rendered and encoded as 16-bit WAV. A song's path selects a song plan,
 * which is arranged and encoded as a MIDI file. Both are written through WriteAssetFile, so
 * unchanged outputs are not rewritten. A missing recipe or plan, or an arrangement error, is
 * printed and counts as a failure.
 */
#include "tools/assetgen/audio.h"

#include <cstdio>
#include <vector>

#include "tools/assetgen/asset_file.h"
#include "tools/assetgen/audio_wav.h"
#include "assets/manifest.h"
#include "tools/assetgen/midi_arrange.h"
#include "tools/assetgen/midi_songs.h"
#include "tools/assetgen/midi_writer.h"
#include "tools/assetgen/synth_effects.h"

namespace {

// "sound/kachi05.wav" -> "kachi05".
std::string EffectName(const std::string& file) {
    size_t slash = file.find_last_of('/');
    size_t dot = file.find_last_of('.');
    size_t from = slash == std::string::npos ? 0 : slash + 1;
    // The extension is cut only when its dot comes after the last slash, so "dir.v2/tone" gives
    // "tone" whole.
    return file.substr(from, dot == std::string::npos || dot < from ? std::string::npos : dot - from);
}

bool GenerateSound(const std::string& outDir, const AssetEntry& entry) {
    const EffectRecipe* recipe = FindEffectRecipe(EffectName(entry.file));
    if (recipe == nullptr) {
        std::fprintf(stderr, "assetgen: no sound recipe for %s\n", entry.file);
        return false;
    }
    return WriteAssetFile(outDir, entry.file, EncodeWav16(RenderEffect(*recipe), recipe->sampleRate));
}

bool GenerateSong(const std::string& outDir, const AssetEntry& entry) {
    const SongPlan* plan = FindSongPlan(entry.file);
    if (plan == nullptr) {
        std::fprintf(stderr, "assetgen: no song plan for %s\n", entry.file);
        return false;
    }
    ArrangedSong song;
    std::string error;
    if (!ArrangeSong(*plan, song, error)) {
        std::fprintf(stderr, "assetgen: %s: %s\n", entry.file, error.c_str());
        return false;
    }
    return WriteAssetFile(outDir, entry.file, EncodeMidiFile(song.tracks));
}

}  // namespace

bool GenerateAudio(const std::string& outDir) {
    bool ok = true;
    for (int32_t i = 0; i < AssetManifestCount; i += 1) {
        const AssetEntry& entry = AssetManifest[i];
        // The generator is called before the && so that one failure does not stop later entries
        // from being generated.
        if (entry.kind == AssetKind::Sound) ok = GenerateSound(outDir, entry) && ok;
        if (entry.kind == AssetKind::Song) ok = GenerateSong(outDir, entry) && ok;
    }
    return ok;
}
