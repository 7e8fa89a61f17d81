#include "platform/song_synth.h"

#include <fluidsynth.h>
#include <malloc.h>
#include <sys/stat.h>

#include "platform/mix_levels.h"

const char* const SongSoundFonts[2] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

struct SongSynth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;  // the song playing; null in silence
};

namespace {

bool RegularFile(const char* path) {
    struct stat about {};
    return stat(path, &about) == 0 && S_ISREG(about.st_mode);
}

}  // namespace

bool SongSoundFontPresent() {
    for (const char* path : SongSoundFonts)
        if (RegularFile(path)) return true;
    return false;
}

SongSynth* SongSynthOpen(int32_t rate) {
    SongSynth* song = new SongSynth;
    song->settings = new_fluid_settings();
    if (song->settings) {
        fluid_settings_setnum(song->settings, "synth.sample-rate", double(rate));
        song->synth = new_fluid_synth(song->settings);
    }
    bool loaded = false;
    for (const char* path : SongSoundFonts)
        if (!loaded && song->synth && RegularFile(path)) loaded = fluid_synth_sfload(song->synth, path, 1) != FLUID_FAILED;
    if (!loaded) {
        SongSynthClose(song);
        return nullptr;
    }
    // FluidSynth's gain of 1.2 is a song at full volume; the game mixes its songs at SongMixVolume of 128.
    fluid_synth_set_gain(song->synth, float(1.2 * SongMixVolume / 128.0));
#ifdef __GLIBC__
    // Reading the soundfont leaves some megabytes of freed buffers that the process would hold on to.
    malloc_trim(0);
#endif
    return song;
}

void SongSynthClose(SongSynth* song) {
    if (!song) return;
    if (song->player) delete_fluid_player(song->player);
    if (song->synth) delete_fluid_synth(song->synth);
    if (song->settings) delete_fluid_settings(song->settings);
    delete song;
}

bool SongSynthStart(SongSynth* song, const std::vector<uint8_t>& bytes) {
    SongSynthStop(song);
    fluid_player_t* player = new_fluid_player(song->synth);
    if (!player) return false;
    if (bytes.empty() || fluid_player_add_mem(player, bytes.data(), bytes.size()) != FLUID_OK ||
        fluid_player_set_loop(player, -1) != FLUID_OK || fluid_player_play(player) != FLUID_OK) {
        delete_fluid_player(player);
        return false;
    }
    song->player = player;
    return true;
}

void SongSynthStop(SongSynth* song) {
    if (song->player) {
        delete_fluid_player(song->player);
        song->player = nullptr;
    }
    // The last song's voices, reverb tail, programs and controllers go with it, so the next song
    // starts as it would on a fresh synthesizer.
    fluid_synth_system_reset(song->synth);
}

void SongSynthRender(SongSynth* song, float* left, float* right, int32_t frames) {
    fluid_synth_write_float(song->synth, frames, left, 0, 1, right, 0, 1);
}
