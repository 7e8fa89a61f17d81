// The 14 songs, registered with the MIDI player under ids 1 to 14.
#pragma once
#include <cstdint>

enum SongId : int32_t {
    SongMissionSelect = 1,
    SongResultMission = 2,
    SongResultSubGame = 3,
    SongNovice = 4,
    SongBoss = 5,
    SongMiddle = 6,
    SongAdvanced = 7,
    SongDictionary = 8,
    SongFinalBoss = 9,
    SongPlayerSelect = 10,
    SongNameEntry = 11,
    SongSubGame1 = 12,
    SongSubGame2 = 13,
    SongSubGame3 = 14,
    SongCount = 14,
};

// Index id - 1.
extern const char* const SongFiles[SongCount];

void RegisterSongs();
// GGS4Play(17, id, 0, fadeInMs, 0): the song starts at once, or rises from silence over
// fadeInMs milliseconds.
void PlaySong(int32_t id, int32_t fadeInMs = 0);
// GGS4Stop(0).
void StopSong();
// GGS4Stop(3000).
void FadeOutSong();
