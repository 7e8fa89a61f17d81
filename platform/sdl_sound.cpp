// WAV sound effects over SDL_mixer, each handle with its own voices (mixer channels).
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/mix_levels.h"
#include "platform/mix_limiter.h"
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

// The game's effects are a few hundred kilobytes at most; a file far larger is not one of them.
constexpr size_t LargestSoundFile = size_t(64) << 20;

// The file's bytes as SDL reads a file (null for an empty one, which no loader takes).
SDL_RWops* ReadFrom(const std::vector<uint8_t>& bytes) {
    return bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
}

// Without an audio device a sound still gets its handle when the file is a WAV that loads, so
// that the game behaves the same with and without sound.
bool WavLoads(const std::vector<uint8_t>& bytes) {
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = ReadFrom(bytes);
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length)) return false;
    SDL_FreeWAV(buffer);
    return true;
}

// Whether a RIFF WAVE file ends before the end of the sound its data chunk announces. SDL loads
// such a file and plays what it holds, so the file would sound cut off without a word.
bool WavCutShort(const std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = ReadFrom(bytes);
    if (!rw) return false;
    const Sint64 size = SDL_RWsize(rw);
    uint8_t riff[12];
    bool cut = false;
    if (SDL_RWread(rw, riff, 1, sizeof riff) == sizeof riff && SDL_memcmp(riff, "RIFF", 4) == 0 &&
        SDL_memcmp(riff + 8, "WAVE", 4) == 0) {
        Sint64 at = sizeof riff;
        uint8_t chunk[8];
        while (SDL_RWseek(rw, at, RW_SEEK_SET) == at && SDL_RWread(rw, chunk, 1, sizeof chunk) == sizeof chunk) {
            const Sint64 length = Sint64(chunk[4]) | Sint64(chunk[5]) << 8 | Sint64(chunk[6]) << 16 | Sint64(chunk[7]) << 24;
            at += Sint64(sizeof chunk);
            if (SDL_memcmp(chunk, "data", 4) == 0) {
                cut = length > size - at;
                break;
            }
            at += length + (length & 1);  // chunks are padded to an even length
        }
    }
    SDL_RWclose(rw);
    return cut;
}

// The whole mix, effects and song together, passes the limiter on its way to the device (see mix_limiter.h).
MixLimiter OutputLimiter;
bool LimiterOn = false;

// On the mixer's thread, after the channels are summed; Mix_SetPostMix holds the mixer's lock while it sets or
// clears this, so the limiter is never reset under a running block.
void LimitMixedOutput(void*, Uint8* stream, int bytes) {
    MixLimiterRun(OutputLimiter, reinterpret_cast<int16_t*>(stream), bytes / 4);
}

}  // namespace

// Only on a device that took the mix the game asked for: 16-bit stereo.
void SoundStartMix() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (LimiterOn || !Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS || channels != 2) return;
    MixLimiterReset(OutputLimiter, MixMakeUpDb, MixCeilingDb, MixReleaseMs, rate);
    Mix_SetPostMix(LimitMixedOutput, nullptr);
    LimiterOn = true;
}

int32_t SoundSetMidiMode(int32_t) {
    // Songs go through the MIDI player; the kit's own MIDI playback stays unused.
    return 0;
}

int32_t SoundLoad(const char* file, int32_t voices, int32_t) {
    if (!file) return -1;
    if (voices < 1) voices = 1;
    // Read once, from a regular file only; every check and the mixer take these bytes.
    std::vector<uint8_t> bytes;
    if (FileRead(file, LargestSoundFile, bytes) == FileReadResult::Unreadable) return -1;  // already named
    Mix_Chunk* chunk = nullptr;
    if (Platform.audioOpen) {
        SDL_RWops* rw = ReadFrom(bytes);
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            ReportFileProblem(file, "is not a sound the game can play");
            return -1;
        }
        Mix_VolumeChunk(chunk, EffectMixVolume);
    } else if (!WavLoads(bytes)) {
        ReportFileProblem(file, "is not a sound the game can play");
        return -1;
    }
    if (WavCutShort(bytes)) ReportFileProblem(file, "is shorter than its header says, only what it holds plays");
    SoundEffect effect{chunk, ChannelsTaken, voices, 0, file};
    ChannelsTaken += voices;
    if (Platform.audioOpen) Mix_AllocateChannels(ChannelsTaken);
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
    if (LimiterOn) Mix_SetPostMix(nullptr, nullptr);
    LimiterOn = false;
    for (SoundEffect& effect : Sounds) {
        if (effect.chunk) Mix_FreeChunk(effect.chunk);
        effect = SoundEffect{nullptr, 0, 0, 0, std::string()};
    }
    ChannelsTaken = 0;
}
