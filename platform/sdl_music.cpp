// The MIDI song player: Standard MIDI Files played by SDL_mixer through FluidSynth with a
// General MIDI soundfont, one song at a time.
//
// Loading a song builds a synthesizer with the soundfont, some 40 ms and 8 MB each, so songs are
// loaded when played and a few recent ones kept. The loading and every play and stop run in order
// on a thread of the player's own, so that no frame waits for a song: a song starts a few
// milliseconds after GGS4Play returns.
//
// A song is read once, when it is registered, and played from the very bytes that were checked, so
// a file changed on disk later never reaches the synthesizer. The synthesizer's own complaints
// name the song that provoked them once, as every damaged file is named, instead of filling stderr
// with a line for every event it could not queue.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mix_levels.h"
#include "platform/music.h"
#include "platform/sdl_internal.h"

namespace {

const char* const SoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

// Songs kept loaded besides the one playing: a mission, its result screen and the mission select
// come back to the same few.
constexpr size_t SongsKept = 3;

using SongBytes = std::shared_ptr<const std::vector<uint8_t>>;

// A loaded song and the bytes it was loaded from, which SDL_mixer may read for as long as it lives.
struct LoadedSong {
    Mix_Music* music = nullptr;
    SongBytes bytes;
};

struct Song {
    std::string file;
    SongBytes bytes;    // as checked; null for a song that stays silent
    LoadedSong loaded;  // owned by the player thread
    int64_t lastPlayed = 0;
};

struct Command {
    enum Kind { Play, Stop, Quit } kind;
    int32_t id;
    int32_t ms;  // fade-in for Play, fade-out for Stop
};

// Shared with the player thread under Lock.
SDL_mutex* Lock = nullptr;
SDL_cond* Wake = nullptr;
std::deque<Command> Commands;
std::map<int32_t, Song> Songs;
std::vector<LoadedSong> Retired;  // songs registered over, for the player thread to free

SDL_Thread* Player = nullptr;
bool DeviceOpen = false;

// The song the synthesizer works on, loading or playing it, for its complaints to name.
std::mutex ComplaintLock;
std::string SongInSynthesizer;

void SetSongInSynthesizer(const std::string& file) {
    std::lock_guard<std::mutex> guard(ComplaintLock);
    SongInSynthesizer = file;
}

// FluidSynth speaks from the player thread and the audio callback. What it says below a warning
// (files loaded, tempos read) is no fault; a warning or worse names the song once, with the first
// words it provoked. A flood of warnings then costs a lookup each, not a line on stderr.
void HearSynthesizer(int level, const char* message, void*) {
    if (level > FLUID_WARN) return;
    std::lock_guard<std::mutex> guard(ComplaintLock);
    static std::string lastNamed;
    static bool namedWithoutSong = false;
    if (SongInSynthesizer.empty()) {
        if (!namedWithoutSong) ReportPlatformProblem("the synthesizer complained", message ? message : "");
        namedWithoutSong = true;
        return;
    }
    if (SongInSynthesizer == lastNamed) return;
    lastNamed = SongInSynthesizer;
    ReportFileProblem(SongInSynthesizer, (std::string("troubles the synthesizer: ") + (message ? message : "")).c_str());
}

void ListenToSynthesizer() {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, HearSynthesizer, nullptr);
}

void FreeLoadedSong(LoadedSong& song) {
    if (song.music) Mix_FreeMusic(song.music);
    song = LoadedSong{};
}

void Record(const char* op, int32_t a, int32_t b, const std::string& file) {
    if (Platform.headless) HeadlessMusicLog.push_back({op, a, b, file});
}

bool FileExists(const char* path) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (!file) return false;
    SDL_RWclose(file);
    return true;
}

bool ChooseSoundFont() {
    for (const char* path : SoundFonts)
        if (FileExists(path) && Mix_SetSoundFonts(path) == 1) return true;
    return false;
}

// Player thread: frees the songs played longest ago beyond SongsKept, never `keep`.
void ForgetOldSongs(int32_t keep) {
    for (;;) {
        size_t loaded = 0;
        Song* oldest = nullptr;
        SDL_LockMutex(Lock);
        for (auto& entry : Songs) {
            if (!entry.second.loaded.music) continue;
            ++loaded;
            if (entry.first != keep && (!oldest || entry.second.lastPlayed < oldest->lastPlayed)) oldest = &entry.second;
        }
        LoadedSong drop;
        if (loaded > SongsKept + 1 && oldest) {
            drop = oldest->loaded;
            oldest->loaded = LoadedSong{};
        }
        SDL_UnlockMutex(Lock);
        if (!drop.music) return;
        FreeLoadedSong(drop);
    }
}

// Player thread: the loaded song of `id`, loading it when needed; null when it does not load.
Mix_Music* SongToPlay(int32_t id) {
    static int64_t plays = 0;
    SDL_LockMutex(Lock);
    auto found = Songs.find(id);
    LoadedSong song = found != Songs.end() ? found->second.loaded : LoadedSong{};
    SongBytes bytes = found != Songs.end() ? found->second.bytes : nullptr;
    std::string file = found != Songs.end() ? found->second.file : std::string();
    SDL_UnlockMutex(Lock);
    if (!song.music && !bytes) return nullptr;
    SetSongInSynthesizer(file);
    if (!song.music) {
        song.bytes = bytes;
        song.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
        if (!song.music) {
            ReportFileProblem(file, "could not be loaded as a song");
            return nullptr;
        }
    }
    SDL_LockMutex(Lock);
    found = Songs.find(id);
    // Registered over meanwhile: the next play loads what was registered.
    bool current = found != Songs.end() && found->second.bytes == song.bytes;
    if (current) {
        found->second.loaded = song;
        found->second.lastPlayed = ++plays;
    }
    SDL_UnlockMutex(Lock);
    if (!current) {
        FreeLoadedSong(song);
        return nullptr;
    }
    ForgetOldSongs(id);
    return song.music;
}

void FreeRetiredSongs() {
    SDL_LockMutex(Lock);
    std::vector<LoadedSong> retired;
    retired.swap(Retired);
    SDL_UnlockMutex(Lock);
    for (LoadedSong& song : retired) FreeLoadedSong(song);
}

void RunCommand(const Command& command) {
    FreeRetiredSongs();
    if (command.kind == Command::Stop) {
        if (command.ms > 0 && Mix_PlayingMusic() && Mix_FadingMusic() != MIX_FADING_OUT)
            Mix_FadeOutMusic(command.ms);
        else if (command.ms <= 0)
            Mix_HaltMusic();
        return;
    }
    Mix_Music* music = SongToPlay(command.id);
    // SDL_mixer would wait for a fade-out to end before starting the next song; the new song
    // cuts it short instead.
    Mix_HaltMusic();
    if (!music) return;
    if (command.ms > 0)
        Mix_FadeInMusic(music, -1, command.ms);
    else
        Mix_PlayMusic(music, -1);
}

// A play that a later play or an immediate stop replaces before it could be heard is skipped,
// sparing its load.
bool Overtaken(size_t index) {
    for (size_t later = index + 1; later < Commands.size(); ++later) {
        const Command& next = Commands[later];
        if (next.kind == Command::Play || next.kind == Command::Quit || next.ms <= 0) return true;
    }
    return false;
}

int PlayerThread(void*) {
    for (;;) {
        SDL_LockMutex(Lock);
        while (Commands.empty()) SDL_CondWait(Wake, Lock);
        Command command = Commands.front();
        bool skip = command.kind == Command::Play && Overtaken(0);
        Commands.pop_front();
        SDL_UnlockMutex(Lock);
        if (command.kind == Command::Quit) return 0;
        if (!skip) RunCommand(command);
    }
}

void Send(const Command& command) {
    if (!Player) return;
    SDL_LockMutex(Lock);
    Commands.push_back(command);
    SDL_CondSignal(Wake);
    SDL_UnlockMutex(Lock);
}

}  // namespace

int32_t GGS4OpenDevice(int32_t, void*) {
    Record("open", 0, 0, std::string());
    if (!Platform.audioOpen || DeviceOpen) return 0;
    if (!ChooseSoundFont()) {
        ReportPlatformProblem("no General MIDI soundfont, songs stay silent", "install timgm6mb-soundfont");
        return -1;
    }
    ListenToSynthesizer();
    if (!Lock) Lock = SDL_CreateMutex();
    if (!Wake) Wake = SDL_CreateCond();
    if (Lock && Wake) Player = SDL_CreateThread(PlayerThread, "songs", nullptr);
    if (!Player) {
        ReportPlatformProblem("no song player, songs stay silent", SDL_GetError());
        return -1;
    }
    Mix_VolumeMusic(SongMixVolume);
    DeviceOpen = true;
    return 0;
}

int32_t GGS4AddListFromFileA(const char* file, int32_t, int32_t id) {
    std::string name = file ? file : "";
    Record("add", id, 0, name);
    if (!DeviceOpen) {
        Songs[id].file = name;
        return 0;
    }
    // A song the synthesizer could not play to an end is kept as missing: silent, like a song
    // whose file is not there.
    std::vector<uint8_t> read;
    SongBytes bytes;
    if (MidiSongFilePlayable(name.c_str(), &read))
        bytes = std::make_shared<const std::vector<uint8_t>>(std::move(read));
    else
        ReportFileProblem(name, "is not a song the synthesizer can play through, it stays silent");
    // An id registered again with other bytes is loaded afresh when next played.
    SDL_LockMutex(Lock);
    Song& song = Songs[id];
    if (song.loaded.music && !(bytes && *bytes == *song.loaded.bytes)) {
        Retired.push_back(song.loaded);
        song.loaded = LoadedSong{};
    }
    if (song.loaded.music) bytes = song.loaded.bytes;
    song.file = name;
    song.bytes = bytes;
    SDL_UnlockMutex(Lock);
    return 0;
}

int32_t GGS4Play(int32_t, int32_t id, int32_t, int32_t fadeInMs, int32_t) {
    if (Platform.headless) {
        auto song = Songs.find(id);
        Record("play", id, fadeInMs, song != Songs.end() ? song->second.file : std::string());
    }
    Send(Command{Command::Play, id, fadeInMs});
    return 0;
}

int32_t GGS4Stop(int32_t fadeOutMs) {
    Record("stop", fadeOutMs, 0, std::string());
    Send(Command{Command::Stop, 0, fadeOutMs});
    return 0;
}

int32_t GGS4CloseDevice() {
    Record("close", 0, 0, std::string());
    MusicDropAll();
    return 0;
}

void MusicDropAll() {
    if (Player) {
        SDL_LockMutex(Lock);
        Commands.clear();
        Commands.push_back(Command{Command::Quit, 0, 0});
        SDL_CondSignal(Wake);
        SDL_UnlockMutex(Lock);
        SDL_WaitThread(Player, nullptr);
        Player = nullptr;
    }
    if (DeviceOpen) Mix_HaltMusic();
    for (auto& entry : Songs) FreeLoadedSong(entry.second.loaded);
    for (LoadedSong& song : Retired) FreeLoadedSong(song);
    Retired.clear();
    SetSongInSynthesizer(std::string());
    Songs.clear();
    DeviceOpen = false;
}
