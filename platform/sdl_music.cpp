// The MIDI song player: Standard MIDI Files played through FluidSynth with a General MIDI soundfont,
// one song at a time.
//
// The synthesizer never runs inside the mixer's callback. A thread of the player's own renders the
// song some 190 ms ahead into a ring of blocks, and the mixer's callback only copies from that ring,
// so every sound call of the game waits at most for a copy, whatever a song asks of the
// synthesizer. A song that costs the synthesizer more processor time than it lasts can never be
// played in time: once it is a quarter of a second behind, the song thread lets it go, it is named
// once, and the music stays silent until the next song is asked for, while the effects play on.
// Meanwhile, or while the synthesizer is caught in one call for seconds, the ring runs dry and the
// callback plays silence. Starts, stops and fades are heard at once, through the ring
// (song_stream.h).
//
// A song is read once, when it is registered, and played from the very bytes that were checked, so
// a file changed on disk later never reaches the synthesizer. The synthesizer's own complaints name
// the song that provoked them once, as every damaged file is named.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/music.h"
#include "platform/sdl_internal.h"
#include "platform/song_stream.h"
#include "platform/song_synth.h"

namespace {

// A song whose blocks have cost the synthesizer this much processor time beyond the time they last
// (what a block costs under its length pays some of it back) can never be played in time. Processor
// time, not the clock's: a busy machine that leaves the thread waiting is not the song's fault.
constexpr int64_t LongestLagNs = 250'000'000;
// Quitting waits this long for a song thread caught inside the synthesizer, then ends without it.
constexpr int32_t LongestQuitWaitMs = 200;

using SongBytes = std::shared_ptr<const std::vector<uint8_t>>;

struct Command {
    enum Kind { Play, Stop, Quit } kind;
    uint32_t session;  // every play and every immediate stop opens a session of its own
    SongBytes bytes;
    std::string file;
};

// Shared by the main thread, the song thread and the mixer's callback. It lives on the heap and
// the song thread holds it too, so that a thread the game could not wait for at quitting keeps
// what it touches.
struct SongStream {
    SongRing ring;
    // The song thread's commands; the callback never takes this lock.
    SDL_mutex* lock = nullptr;
    SDL_cond* wake = nullptr;
    std::deque<Command> commands;
    std::atomic<bool> finished{false};   // the song thread has returned
    std::atomic<bool> abandoned{false};  // the game quit without it: it must say nothing more

    ~SongStream() {
        if (wake) SDL_DestroyCond(wake);
        if (lock) SDL_DestroyMutex(lock);
    }
};

struct Song {
    std::string file;
    SongBytes bytes;  // as checked; null for a song that stays silent
};

// Main thread only.
std::map<int32_t, Song> Songs;
std::shared_ptr<SongStream> Stream;
SDL_Thread* SongThread = nullptr;
uint32_t LastSession = 0;
bool DeviceOpen = false;

// The song the synthesizer works on, for its complaints to name. Plain data, so that a song thread
// left behind at quitting never meets it destroyed.
std::mutex ComplaintLock;
char SongInSynthesizer[512];
std::atomic<bool> SynthesizerHeard{true};

void SetSongInSynthesizer(const std::string& file) {
    std::lock_guard<std::mutex> guard(ComplaintLock);
    SDL_strlcpy(SongInSynthesizer, file.c_str(), sizeof SongInSynthesizer);
}

// FluidSynth speaks from the song thread. A warning or worse names the song once, with the first
// words it provoked; a flood of warnings then costs a lookup each, not a line on stderr. What it
// says below a warning (files loaded, tempos read, voices stolen) it is not even asked to write.
void HearSynthesizer(int, const char* message, void*) {
    if (!SynthesizerHeard) return;
    std::lock_guard<std::mutex> guard(ComplaintLock);
    static char lastNamed[sizeof SongInSynthesizer];
    static bool namedWithoutSong = false;
    if (!SongInSynthesizer[0]) {
        if (!namedWithoutSong) ReportPlatformProblem("the synthesizer complained", message ? message : "");
        namedWithoutSong = true;
        return;
    }
    if (SDL_strcmp(SongInSynthesizer, lastNamed) == 0) return;
    SDL_strlcpy(lastNamed, SongInSynthesizer, sizeof lastNamed);
    ReportFileProblem(SongInSynthesizer, (std::string("troubles the synthesizer: ") + (message ? message : "")).c_str());
}

void ListenToSynthesizer() {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN}) fluid_set_log_function(level, HearSynthesizer, nullptr);
    for (int level : {FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
}

void Record(const char* op, int32_t a, int32_t b, const std::string& file) {
    if (Platform.headless) HeadlessMusicLog.push_back({op, a, b, file});
}

// SDL_mixer calls this first in every callback, into a buffer of silence, before it adds the
// effects.
void MixSong(void* data, Uint8* bytes, int length) {
    SongRing& ring = static_cast<SongStream*>(data)->ring;
    SongRingMix(ring, reinterpret_cast<int16_t*>(bytes), length / int32_t(sizeof(int16_t) * size_t(ring.channels)));
}

int RunSongThread(void* data) {
    std::unique_ptr<std::shared_ptr<SongStream>> held(static_cast<std::shared_ptr<SongStream>*>(data));
    SongStream& stream = **held;
    SongRing& ring = stream.ring;
    SongSynth* synth = SongSynthOpen(ring.rate);
    if (!synth) ReportPlatformProblem("the soundfont would not load, songs stay silent", SongSoundFonts[0]);
    uint32_t session = 0;      // the session rendered, 0 for none
    uint32_t sessionFirst = 0;  // the ring index of its first block
    int64_t lagNs = 0;          // how far its rendering has fallen behind its sound
    const int64_t blockNs = int64_t(SongBlockFrames) * 1'000'000'000 / ring.rate;
    std::string file;
    bool quit = false;
    while (!quit) {
        std::deque<Command> commands;
        SDL_LockMutex(stream.lock);
        commands.swap(stream.commands);
        SDL_UnlockMutex(stream.lock);
        for (const Command& command : commands) quit = quit || command.kind == Command::Quit;
        if (quit) break;
        // Each command replaces what came before it, so of several that came together only the
        // last is heard.
        if (!commands.empty() && synth) {
            const Command& last = commands.back();
            session = 0;
            SongSynthStop(synth);
            if (last.kind == Command::Play) {
                file = last.file;
                SetSongInSynthesizer(file);
                if (SongSynthStart(synth, *last.bytes)) {
                    session = last.session;
                    sessionFirst = ring.written.load(std::memory_order_relaxed);
                    lagNs = 0;
                } else {
                    ReportFileProblem(file, "could not be loaded as a song");
                }
            }
        }
        if (session && (ring.fadedOut == session || lagNs > LongestLagNs)) {
            if (lagNs > LongestLagNs && !stream.abandoned)
                ReportFileProblem(file, "asks more of the synthesizer than it can play in time, its music stops");
            SongSynthStop(synth);
            session = 0;
        }
        if (session && SongRingHasRoom(ring, sessionFirst)) {
            lagNs = std::max<int64_t>(0, lagNs + SongRingRender(ring, synth, session) - blockNs);
            continue;
        }
        SDL_LockMutex(stream.lock);
        if (stream.commands.empty()) SDL_CondWaitTimeout(stream.wake, stream.lock, 10);
        SDL_UnlockMutex(stream.lock);
    }
    SongSynthClose(synth);
    stream.finished = true;
    return 0;
}

void Send(Command command) {
    SDL_LockMutex(Stream->lock);
    Stream->commands.push_back(std::move(command));
    SDL_CondSignal(Stream->wake);
    SDL_UnlockMutex(Stream->lock);
}

}  // namespace

int32_t GGS4OpenDevice(int32_t, void*) {
    Record("open", 0, 0, std::string());
    if (!Platform.audioOpen || DeviceOpen) return 0;
    if (!SongSoundFontPresent()) {
        ReportPlatformProblem("no General MIDI soundfont, songs stay silent", "install timgm6mb-soundfont");
        return -1;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS) {
        ReportPlatformProblem("no song player, songs stay silent", "the sound device does not take 16-bit samples");
        return -1;
    }
    ListenToSynthesizer();
    SynthesizerHeard = true;
    auto stream = std::make_shared<SongStream>();
    stream->ring.rate = rate;
    stream->ring.channels = channels;
    stream->lock = SDL_CreateMutex();
    stream->wake = SDL_CreateCond();
    if (stream->lock && stream->wake) {
        // The thread loads the soundfont itself, so that the game's start does not wait for it.
        auto* held = new std::shared_ptr<SongStream>(stream);
        SongThread = SDL_CreateThread(RunSongThread, "songs", held);
        if (!SongThread) delete held;
    }
    if (!SongThread) {
        ReportPlatformProblem("no song player, songs stay silent", SDL_GetError());
        return -1;
    }
    Stream = stream;
    Mix_HookMusic(MixSong, Stream.get());
    DeviceOpen = true;
    return 0;
}

int32_t GGS4AddListFromFileA(const char* file, int32_t, int32_t id) {
    std::string name = file ? file : "";
    Record("add", id, 0, name);
    Song& song = Songs[id];
    song.file = name;
    song.bytes = nullptr;
    if (!DeviceOpen) return 0;
    // A song the synthesizer could not play to an end is kept as missing: silent, like a song
    // whose file is not there.
    std::vector<uint8_t> read;
    if (MidiSongFilePlayable(name.c_str(), &read))
        song.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(read));
    else
        ReportFileProblem(name, "is not a song the synthesizer can play through, it stays silent");
    return 0;
}

int32_t GGS4Play(int32_t, int32_t id, int32_t, int32_t fadeInMs, int32_t) {
    auto found = Songs.find(id);
    const Song* song = found != Songs.end() ? &found->second : nullptr;
    Record("play", id, fadeInMs, song ? song->file : std::string());
    if (!Stream) return 0;
    const uint32_t session = ++LastSession;
    const bool heard = song && song->bytes;
    SongRingPlay(Stream->ring, session, heard, fadeInMs);
    if (heard)
        Send(Command{Command::Play, session, song->bytes, song->file});
    else
        Send(Command{Command::Stop, session, nullptr, std::string()});
    return 0;
}

int32_t GGS4Stop(int32_t fadeOutMs) {
    Record("stop", fadeOutMs, 0, std::string());
    if (!Stream) return 0;
    if (fadeOutMs > 0) {
        SongRingFadeOut(Stream->ring, fadeOutMs);
        return 0;
    }
    const uint32_t session = ++LastSession;
    SongRingStop(Stream->ring, session);
    Send(Command{Command::Stop, session, nullptr, std::string()});
    return 0;
}

int32_t GGS4CloseDevice() {
    Record("close", 0, 0, std::string());
    MusicDropAll();
    return 0;
}

void MusicDropAll() {
    if (Stream) {
        Mix_HookMusic(nullptr, nullptr);
        SDL_LockMutex(Stream->lock);
        Stream->commands.clear();
        Stream->commands.push_back(Command{Command::Quit, 0, nullptr, std::string()});
        SDL_CondSignal(Stream->wake);
        SDL_UnlockMutex(Stream->lock);
        // A thread caught inside the synthesizer by some song could keep the game from ending for
        // seconds: the game waits a moment, then goes on without it.
        for (int32_t waited = 0; !Stream->finished && waited < LongestQuitWaitMs; ++waited) SDL_Delay(1);
        if (Stream->finished) {
            SDL_WaitThread(SongThread, nullptr);
        } else {
            Stream->abandoned = true;
            SynthesizerHeard = false;
            SDL_DetachThread(SongThread);
        }
        SongThread = nullptr;
        Stream.reset();
    }
    SetSongInSynthesizer(std::string());
    Songs.clear();
    DeviceOpen = false;
}
