// The MIDI song player: Standard MIDI Files played through FluidSynth with a General MIDI soundfont,
// one song at a time, by the game's own sequencer (song_synth.h, song_sequencer.h).
//
// The synthesizer never runs inside the mixer's callback. A thread of the player's own renders the
// song some 400 to 560 ms ahead into a ring of blocks, and the mixer's callback only copies from that ring,
// so every sound call of the game waits at most for a copy, whatever a song asks of the
// synthesizer, and a busy machine can keep the thread waiting for a quarter of a second without a
// gap in the song. A song that costs the synthesizer more processor time than it lasts, or whose
// events fall a quarter of a second behind, can never be played in time: the song thread lets it
// go, names it once for that, and the music fades out as a stop does and stays silent until the
// next song is asked for, while the effects play on. So does a song that drives the synthesizer out
// of bounds (its output no longer a number), and the synthesizer is then made afresh for the next.
// Every song starts on a clean synthesizer. Starts, stops and fades are heard at once, through the
// ring (song_ring.h).
//
// A song is read once, when it is registered, and played from the very events that were checked,
// so a file changed on disk later never reaches the synthesizer. The synthesizer's own complaints
// name the song that provoked them once, as every damaged file is named.
//
// The song thread touches nothing of SDL's: SDL is shut down at quitting while a thread caught in
// a long call of the synthesizer may still run.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/music.h"
#include "platform/sdl_internal.h"
#include "platform/song_ring.h"
#include "platform/song_synth.h"

namespace {

// A song whose blocks have cost the synthesizer this much processor time beyond the time they last
// (what a block costs under its length pays some of it back) can never be played in time. Processor
// time, not the clock's: a busy machine that leaves the thread waiting is not the song's fault.
constexpr int64_t LongestLagNs = 250'000'000;
// The song thread renders this many blocks (186 ms) at a time, once the mixer has taken them, and
// sleeps in between: each time it wakes, the synthesizer's voices and samples have to be fetched
// into the processor's caches again, so it wakes seldom.
constexpr int64_t BlocksAtOnce = 32;
constexpr auto RefillEvery = std::chrono::milliseconds(160);
// Quitting waits this long for a song thread caught inside the synthesizer, then ends without it.
constexpr auto LongestQuitWait = std::chrono::milliseconds(200);

struct Command {
    enum Kind { Play, Stop, Quit } kind;
    uint32_t session;  // every play and every immediate stop opens a session of its own
    SharedSongScore score;
    std::string file;
};

// The song player: shared by the main thread, the song thread and the mixer's callback. It lives on
// the heap and the song thread holds it too, so that a thread the game could not wait for at
// quitting keeps what it touches.
struct SongPlayer {
    SongRing ring;
    SongSynth* synth = nullptr;  // the song thread's from its start
    // The song thread's commands; the callback never takes this lock.
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Command> commands;
    bool finished = false;               // the song thread is done with the synthesizer
    std::condition_variable ended;
    std::atomic<bool> abandoned{false};  // the game quit without it: it must say nothing more
    std::atomic<int32_t> holdMs{0};      // the tests keep the thread off its work this long
    std::atomic<int64_t> burdenNs{0};    // and make each block cost this much more
    std::atomic<bool> spoil{false};      // and drive the synthesizer out of bounds
};

struct Song {
    std::string file;
    SharedSongScore score;  // as checked; null for a song that stays silent
};

// Main thread only.
std::map<int32_t, Song> Songs;
std::shared_ptr<SongPlayer> Player;
std::thread SongThread;
uint32_t LastSession = 0;
bool DeviceOpen = false;

// The song the synthesizer works on, for its complaints to name. Plain data, so that a song thread
// left behind at quitting never meets it destroyed.
std::mutex ComplaintLock;
char SongInSynthesizer[512];
std::atomic<bool> SynthesizerHeard{true};

void SetSongInSynthesizer(const std::string& file) {
    std::lock_guard<std::mutex> guard(ComplaintLock);
    std::snprintf(SongInSynthesizer, sizeof SongInSynthesizer, "%s", file.c_str());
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
    if (std::strcmp(SongInSynthesizer, lastNamed) == 0) return;
    std::snprintf(lastNamed, sizeof lastNamed, "%s", SongInSynthesizer);
    ReportFileProblem(SongInSynthesizer, (std::string("troubles the synthesizer: ") + (message ? message : "")).c_str(),
                      "synthesizer");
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
    SongRing& ring = static_cast<SongPlayer*>(data)->ring;
    SongRingMix(ring, reinterpret_cast<int16_t*>(bytes), length / int32_t(sizeof(int16_t) * size_t(ring.channels)));
}

// SDL raises its audio thread to the highest priority the system grants; the song thread feeds
// that thread and takes the same, as far as it is allowed (the nice value RLIMIT_NICE permits,
// any for a privileged player), and keeps the one it has otherwise.
void RaiseSongThreadPriority() {
    const id_t thread = id_t(syscall(SYS_gettid));
    for (int nice = -20; nice < 0; ++nice)
        if (setpriority(PRIO_PROCESS, thread, nice) == 0) return;
}

int64_t ThreadProcessorNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void RunSongThread(std::shared_ptr<SongPlayer> held) {
    SongPlayer& player = *held;
    SongRing& ring = player.ring;
    SongSynth* synth = player.synth;
    pthread_setname_np(pthread_self(), "songs");
    RaiseSongThreadPriority();
    bool loaded = SongSynthLoad(synth);
    if (!loaded && !player.abandoned)
        ReportPlatformProblem("the soundfont would not load, songs stay silent", SongSoundFonts[0]);
    uint32_t session = 0;       // the session rendered, 0 for none
    uint32_t sessionFirst = 0;  // the ring index of its first block
    int64_t lagNs = 0;          // how far its rendering has fallen behind its sound
    const int64_t blockNs = int64_t(SongBlockFrames) * 1'000'000'000 / ring.rate;
    std::string file;
    // The song is let go, named for `why` once for each kind of trouble, and fades out over what
    // the ring holds of it.
    auto letGo = [&](const char* why, const char* kind) {
        if (!player.abandoned) ReportFileProblem(file, why, kind);
        SongRingLetGo(ring, session);
        session = 0;
    };
    // A synthesizer that could not be made afresh leaves the songs silent, and says so once.
    auto keepLoaded = [&](bool stillLoaded) {
        if (loaded && !stillLoaded && !player.abandoned)
            ReportPlatformProblem("the soundfont would not load again, songs stay silent", SongSoundFonts[0]);
        loaded = stillLoaded;
    };
    std::deque<Command> commands;
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(player.lock);
            if (!player.commands.empty()) commands.swap(player.commands);
        }
        bool quit = false;
        for (const Command& command : commands) quit = quit || command.kind == Command::Quit;
        if (quit) break;
        // Each command replaces what came before it, so of several that came together only the
        // last is heard.
        if (!commands.empty() && loaded) {
            const Command& last = commands.back();
            session = 0;
            if (last.kind == Command::Play) {
                file = last.file;
                SetSongInSynthesizer(file);
                keepLoaded(SongSynthStart(synth, last.score));
                session = last.session;
                sessionFirst = ring.written.load(std::memory_order_relaxed);
                lagNs = 0;
            } else {
                keepLoaded(SongSynthStop(synth));
            }
        }
        commands.clear();
        if (session && ring.fadedOut == session) {
            keepLoaded(SongSynthStop(synth));
            session = 0;
        }
        if (const int32_t hold = player.holdMs.exchange(0)) std::this_thread::sleep_for(std::chrono::milliseconds(hold));
        if (session && SongRingHasRoom(ring, sessionFirst)) {
            // The blocks of a batch are timed together; commands are looked at between batches.
            const int64_t from = ThreadProcessorNs();
            SongRendered rendered = SongRendered::Sound;
            int64_t blocks = 0;
            for (; rendered == SongRendered::Sound && blocks < BlocksAtOnce && SongRingHasRoom(ring, sessionFirst); ++blocks) {
                if (player.spoil.exchange(false)) SongSynthSpoil(synth);
                rendered = SongRingRender(ring, synth, session);
                if (const int64_t burden = player.burdenNs.load()) {
                    for (const int64_t start = ThreadProcessorNs(); ThreadProcessorNs() - start < burden;) {
                    }
                }
            }
            lagNs = std::max<int64_t>(0, lagNs + ThreadProcessorNs() - from - blocks * blockNs);
            // A song that cannot be played is named as soon as the blocks that show it are done,
            // before any song asked for meanwhile.
            if (rendered == SongRendered::OutOfBounds) {
                letGo("drives the synthesizer out of bounds, its music stops", "out of bounds");
                // Whatever state of the synthesizer's the song left behind goes with it.
                keepLoaded(SongSynthLoad(synth));
            } else if (rendered == SongRendered::Behind || lagNs > LongestLagNs) {
                letGo("asks more of the synthesizer than it can play in time, its music stops", "let go");
                keepLoaded(SongSynthStop(synth));
            }
            continue;
        }
        // With a song, the thread looks again once the mixer has taken a batch's worth; in silence
        // it sleeps until it is told what to play.
        std::unique_lock<std::mutex> waiting(player.lock);
        if (session)
            player.wake.wait_for(waiting, RefillEvery, [&] { return !player.commands.empty(); });
        else
            player.wake.wait(waiting, [&] { return !player.commands.empty(); });
    }
    SongSynthClose(synth);
    {
        std::lock_guard<std::mutex> guard(player.lock);
        player.finished = true;
    }
    player.ended.notify_all();
}

void Send(Command command) {
    {
        std::lock_guard<std::mutex> guard(Player->lock);
        Player->commands.push_back(std::move(command));
    }
    Player->wake.notify_one();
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
    auto player = std::make_shared<SongPlayer>();
    player->ring.rate = rate;
    player->ring.channels = channels;
    // FluidSynth's settings are made here, on the main thread, as they ask SDL about its sound
    // devices; the thread loads the soundfont itself, so that the game's start does not wait for it.
    player->synth = SongSynthCreate(rate);
    if (!player->synth) {
        ReportPlatformProblem("no song player, songs stay silent", "FluidSynth would not start");
        return -1;
    }
    try {
        SongThread = std::thread(RunSongThread, player);
    } catch (const std::system_error& error) {
        SongSynthClose(player->synth);
        ReportPlatformProblem("no song player, songs stay silent", error.what());
        return -1;
    }
    Player = player;
    Mix_HookMusic(MixSong, Player.get());
    DeviceOpen = true;
    return 0;
}

int32_t GGS4AddListFromFileA(const char* file, int32_t, int32_t id) {
    std::string name = file ? file : "";
    Record("add", id, 0, name);
    Song& song = Songs[id];
    song.file = name;
    song.score = nullptr;
    if (!DeviceOpen) return 0;
    // A song the synthesizer could not play through is kept as missing: silent, like a song whose
    // file is not there.
    auto score = std::make_shared<SongScore>();
    if (MidiSongFilePlayable(name.c_str(), score.get()))
        song.score = std::move(score);
    else
        ReportFileProblem(name, "is not a song the synthesizer can play through, it stays silent");
    return 0;
}

int32_t GGS4Play(int32_t, int32_t id, int32_t, int32_t fadeInMs, int32_t) {
    auto found = Songs.find(id);
    const Song* song = found != Songs.end() ? &found->second : nullptr;
    Record("play", id, fadeInMs, song ? song->file : std::string());
    if (!Player) return 0;
    const uint32_t session = ++LastSession;
    const bool heard = song && song->score;
    SongRingPlay(Player->ring, session, heard, fadeInMs);
    if (heard)
        Send(Command{Command::Play, session, song->score, song->file});
    else
        Send(Command{Command::Stop, session, nullptr, std::string()});
    return 0;
}

int32_t GGS4Stop(int32_t fadeOutMs) {
    Record("stop", fadeOutMs, 0, std::string());
    if (!Player) return 0;
    if (fadeOutMs > 0) {
        SongRingFadeOut(Player->ring, fadeOutMs);
        return 0;
    }
    const uint32_t session = ++LastSession;
    SongRingStop(Player->ring, session);
    Send(Command{Command::Stop, session, nullptr, std::string()});
    return 0;
}

int32_t GGS4CloseDevice() {
    Record("close", 0, 0, std::string());
    MusicDropAll();
    return 0;
}

void MusicDropAll() {
    if (Player) {
        Mix_HookMusic(nullptr, nullptr);
        {
            std::lock_guard<std::mutex> guard(Player->lock);
            Player->commands.clear();
            Player->commands.push_back(Command{Command::Quit, 0, nullptr, std::string()});
        }
        Player->wake.notify_one();
        // A thread caught inside the synthesizer by some song could keep the game from ending for
        // seconds: the game waits a moment by the clock, then goes on without it.
        bool finished;
        {
            std::unique_lock<std::mutex> waiting(Player->lock);
            finished = Player->ended.wait_for(waiting, LongestQuitWait, [] { return Player->finished; });
        }
        if (finished) {
            SongThread.join();
        } else {
            Player->abandoned = true;
            SynthesizerHeard = false;
            SongThread.detach();
        }
        Player.reset();
    }
    SetSongInSynthesizer(std::string());
    Songs.clear();
    DeviceOpen = false;
}

void MusicHoldSongThread(int32_t ms) {
    if (Player) Player->holdMs = ms;
}

void MusicBurdenSongThread(int64_t nsPerBlock) {
    if (Player) Player->burdenNs = nsPerBlock;
}

void MusicSpoilSongThread() {
    if (Player) Player->spoil = true;
}

int32_t MusicSongAheadMs() {
    if (!Player) return 0;
    const SongRing& ring = Player->ring;
    const uint32_t blocks = ring.written.load(std::memory_order_acquire) - ring.read.load(std::memory_order_acquire);
    return int32_t(int64_t(blocks) * SongBlockFrames * 1000 / ring.rate);
}

bool MusicSongThreadHolding() { return Player && Player->holdMs.load() == 0; }
