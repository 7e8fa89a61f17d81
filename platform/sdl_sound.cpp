// WAV sound effects over SDL_mixer, each handle with its own voices (mixer channels).
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "platform/mix_levels.h"
#include "platform/sdl_internal.h"
#include "platform/sound.h"

namespace {

struct SoundEffect {
    Mix_Chunk* chunk;      // null when there is no audio device
    int32_t firstChannel;  // the handle's voices are channels firstChannel .. + voices - 1
    int32_t voices;
    int32_t nextVoice;
    std::string file;
};

// Handle h lives at index h - 1; ids never repeat.
std::vector<SoundEffect> Sounds;
int32_t ChannelsTaken = 0;

// Without an audio device a sound still gets its handle when the file is a WAV that loads, so
// that the game behaves the same with and without sound.
bool WavLoads(const char* file) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file, &spec, &buffer, &length)) return false;
    SDL_FreeWAV(buffer);
    return true;
}

}  // namespace

int32_t SoundSetMidiMode(int32_t) {
    // Songs go through the MIDI player; the kit's own MIDI playback stays unused.
    return 0;
}

int32_t SoundLoad(const char* file, int32_t voices, int32_t) {
    if (!file) return -1;
    if (voices < 1) voices = 1;
    Mix_Chunk* chunk = nullptr;
    if (Platform.audioOpen) {
        chunk = Mix_LoadWAV(file);
        if (!chunk) {
            ReportFileProblem(file, "is not a sound the game can play");
            return -1;
        }
    } else if (!WavLoads(file)) {
        ReportFileProblem(file, "is not a sound the game can play");
        return -1;
    }
    SoundEffect effect{chunk, ChannelsTaken, voices, 0, file};
    ChannelsTaken += voices;
    if (Platform.audioOpen) {
        Mix_AllocateChannels(ChannelsTaken);
        Mix_Volume(-1, EffectMixVolume);
    }
    Sounds.push_back(effect);
    return int32_t(Sounds.size());
}

int32_t SoundPlay(int32_t handle, int32_t, int32_t) {
    SoundEffect* effect = nullptr;
    if (handle > 0 && handle <= int32_t(Sounds.size()) && Sounds[size_t(handle - 1)].voices > 0)
        effect = &Sounds[size_t(handle - 1)];
    if (Platform.headless)
        HeadlessSoundLog.push_back({handle, effect ? effect->nextVoice : -1, effect ? effect->file : std::string()});
    if (!effect) return -1;
    int32_t voice = effect->nextVoice;
    effect->nextVoice = (voice + 1) % effect->voices;
    // Playing on a channel that still sounds restarts it from the beginning.
    if (effect->chunk) Mix_PlayChannel(effect->firstChannel + voice, effect->chunk, 0);
    return 0;
}

void SoundDropAll() {
    if (Platform.audioOpen) Mix_HaltChannel(-1);
    for (SoundEffect& effect : Sounds) {
        if (effect.chunk) Mix_FreeChunk(effect.chunk);
        effect = SoundEffect{nullptr, 0, 0, 0, std::string()};
    }
    ChannelsTaken = 0;
}
