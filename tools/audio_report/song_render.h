// A song rendered the way the game plays it: SDL_mixer hands the MIDI file to FluidSynth at the mixer's
// 44100 Hz, with the General MIDI soundfont, at full music volume.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* GameSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int32_t GameMixRate = 44100;
// SDL_mixer sets FluidSynth's gain to 1.2 at full music volume (FluidSynth's own default is 0.2). The game
// plays its songs at SongMixVolume (platform/mix_levels.h): scale a render by SongMixVolume / 128 to hear it
// as the game mixes it.
constexpr float GameMusicGain = 1.2f;

struct RenderedSong {
    bool ok = false;
    std::string error;
    int32_t rate = GameMixRate;
    std::vector<float> stereo;  // interleaved left and right, full scale at 1.0 (the mixer clips beyond)
};

// One pass of the file, from its start to its end marker (to the nearest 12 ms block), at most maxSeconds.
RenderedSong RenderSong(const std::string& midiFile, const std::string& soundFont, double maxSeconds);
// The same from `fromTick` on: the synthesizer takes every program and controller change before it, but no
// note, so a note struck before fromTick is not heard.
RenderedSong RenderSongFrom(const std::string& midiFile, const std::string& soundFont, int32_t fromTick,
                            double maxSeconds);
// The last ticksBeforeEnd ticks of the pass, as RenderSongFrom plays them: how the song ends where it loops.
RenderedSong RenderSongEnding(const std::string& midiFile, const std::string& soundFont, int32_t ticksBeforeEnd);
