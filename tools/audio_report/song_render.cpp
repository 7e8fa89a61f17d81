#include "tools/audio_report/song_render.h"

#include <fluidsynth.h>

#include <algorithm>
#include <mutex>

namespace {

// FluidSynth warns about every drum-channel program change; only its errors are worth seeing here.
void QuietWarnings() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
    });
}

}  // namespace

RenderedSong RenderSong(const std::string& midiFile, const std::string& soundFont, double maxSeconds) {
    return RenderSongFrom(midiFile, soundFont, 0, maxSeconds);
}

RenderedSong RenderSongEnding(const std::string& midiFile, const std::string& soundFont, int32_t ticksBeforeEnd) {
    return RenderSongFrom(midiFile, soundFont, -ticksBeforeEnd, 600.0);
}

RenderedSong RenderSongFrom(const std::string& midiFile, const std::string& soundFont, int32_t fromTick,
                            double maxSeconds) {
    QuietWarnings();
    RenderedSong song;
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", double(song.rate));
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_player_t* player = nullptr;
    if (synth == nullptr) {
        song.error = "FluidSynth would not start";
    } else if (fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        song.error = "cannot load the soundfont " + soundFont;
    } else {
        fluid_synth_set_gain(synth, GameMusicGain);
        player = new_fluid_player(synth);
        if (player == nullptr || fluid_player_add(player, midiFile.c_str()) != FLUID_OK) {
            song.error = "cannot read " + midiFile;
        }
    }
    if (song.error.empty()) {
        // Small blocks, so that the render stops within a few milliseconds of the end marker.
        constexpr int32_t BlockFrames = 512;
        std::vector<float> left(BlockFrames), right(BlockFrames);
        size_t maxFrames = size_t(maxSeconds * song.rate);
        fluid_player_play(player);
        if (fromTick != 0) {
            // The player reads the file on its first tick; a start counted back from the end needs its length.
            // The block rendered before the seek holds no note yet and is left out.
            fluid_synth_write_float(synth, 64, left.data(), 0, 1, right.data(), 0, 1);
            int32_t total = fluid_player_get_total_ticks(player);
            fluid_player_seek(player, fromTick > 0 ? fromTick : std::max(0, total + fromTick));
        }
        // The game loops the song, so the pass ends at the file's end marker: the last notes ring on into the
        // next pass rather than into silence.
        auto playing = [&] {
            int32_t total = fluid_player_get_total_ticks(player);
            return fluid_player_get_status(player) == FLUID_PLAYER_PLAYING &&
                   (total <= 0 || fluid_player_get_current_tick(player) < total);
        };
        while (playing() && song.stereo.size() / 2 < maxFrames) {
            fluid_synth_write_float(synth, BlockFrames, left.data(), 0, 1, right.data(), 0, 1);
            for (int32_t i = 0; i < BlockFrames; i += 1) {
                song.stereo.push_back(left[size_t(i)]);
                song.stereo.push_back(right[size_t(i)]);
            }
        }
        song.ok = true;
    }
    if (player != nullptr) delete_fluid_player(player);
    if (synth != nullptr) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return song;
}
