#include "core/sound_table.h"

#include "platform/sound.h"

int32_t SoundTable[SoundEntryCount];

const char* const SoundFiles[SoundEntryCount] = {
    "sound/kachi05.wav",     "sound/pi32.wav",    "sound/gun08.wav",   "sound/kachi42.wav",
    "sound/power32.wav",     "sound/power22.wav", "sound/tm2_shoot000.wav", "sound/mecha30.wav",
    "sound/eco01.wav",       "sound/bom32.wav",   "sound/biri01.wav",  "sound/cursor26.wav",
    "sound/pi32.wav",        "sound/tm2_bom000.wav", "sound/bom06.wav", "sound/bom33.wav",
    "sound/crash26.wav",     "sound/mecha07.wav", "sound/mecha05.wav", "sound/coin07.wav",
    "sound/mizu06.wav",      "sound/beep14.wav",  "sound/bom00.wav",   "sound/rain01.wav",
    "sound/don21.wav",       "sound/burst00.wav", "sound/freeze04.wav",
};

void LoadSounds() {
    // Three voices per effect: up to three copies overlap and a fourth restarts the oldest.
    // Entries 1 and 12 load the same file as handles of their own, so the talk window's beep
    // never cuts a menu beep short.
    for (int32_t entry = 0; entry < SoundEntryCount; entry++) SoundTable[entry] = SoundLoad(SoundFiles[entry], 3, -1);
}

void PlaySoundEntry(int32_t entry) {
    if (entry < 0 || entry >= SoundEntryCount) return;
    SoundPlay(SoundTable[entry], 1, 1);
}
