// The 27 sound-effect handles, played by index from everywhere.
#pragma once
#include <cstdint>

enum SoundEntry : int32_t {
    SoundCursor = 0,       // kachi05
    SoundRefuse = 1,       // pi32
    SoundDecide = 2,       // gun08
    SoundChoose = 3,       // kachi42
    SoundExtend = 4,       // power32
    SoundBombItem = 5,     // power22
    SoundShot = 6,         // tm2_shoot000
    SoundLaser = 7,        // mecha30
    SoundBombStart = 8,    // eco01
    SoundBombBlast = 9,    // bom32
    SoundTalkCall1 = 10,   // biri01
    SoundTalkCall2 = 11,   // cursor26
    SoundTalkClose = 12,   // pi32, a handle of its own
    SoundExplosion1 = 13,  // tm2_bom000
    SoundExplosion2 = 14,  // bom06
    SoundExplosion3 = 15,  // bom33
    SoundExplosion4 = 16,  // crash26
    SoundPlayerDown = 17,  // mecha07
    SoundWarning = 18,     // mecha05
    SoundTally = 19,       // coin07
    SoundMizu = 20,        // mizu06
    SoundBeep = 21,        // beep14
    SoundExplosion5 = 22,  // bom00
    SoundRain = 23,        // rain01
    SoundDon = 24,         // don21
    SoundBurst = 25,       // burst00
    SoundFreeze = 26,      // freeze04
    SoundEntryCount = 27,
};

extern int32_t SoundTable[SoundEntryCount];
// The file of each entry, "sound/<name>.wav".
extern const char* const SoundFiles[SoundEntryCount];

void LoadSounds();
// SoundPlay(SoundTable[entry], 1, 1).
void PlaySoundEntry(int32_t entry);
