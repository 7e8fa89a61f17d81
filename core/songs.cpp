/*
 * Opens the MIDI device on the game window, registers each song file under its id, and starts,
 * stops or fades out songs through the GGS4 calls.
 */
#include "core/songs.h"

#include "platform/music.h"
#include "platform/window.h"

const char* const SongFiles[SongCount] = {
    "music/event11_n31.mid",   "music/sol_fanfare009.mid", "music/sol_fanfare007.mid",
    "music/trailblazer.mid",   "music/sol_battle062.mid",  "music/teardrop.mid",
    "music/eastyle.mid",       "music/seablinker.mid",     "music/sol_battle053.mid",
    "music/dancein.mid",       "music/event20_v20.mid",    "music/noblemadness.mid",
    "music/chasethedragon.mid", "music/lightningdeity.mid",
};

void RegisterSongs() {
    GGS4OpenDevice(-1100, WindowGetHandle());
    // Ids run from 1 to SongCount, so the file for id n is SongFiles[n - 1]: id 1 takes the first
    // file and id 14 the last.
    for (int32_t id = 1; id <= SongCount; id++) GGS4AddListFromFileA(SongFiles[id - 1], 1, id);
}

void PlaySong(int32_t id, int32_t fadeInMs) { GGS4Play(17, id, 0, fadeInMs, 0); }

void StopSong() { GGS4Stop(0); }

void FadeOutSong() { GGS4Stop(3000); }
