#include "platform/song_synth.h"

#include <fluidsynth.h>
#include <malloc.h>
#include <omp.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/mix_levels.h"

const char* const SongSoundFonts[2] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

namespace {

// The synthesizer renders in blocks of this many frames and takes new events only between them.
constexpr int32_t SynthBlockFrames = 64;
// A song whose events fall this far behind their time is no longer the song.
constexpr int32_t LongestEventLagMs = 250;
// A sample this far beyond full scale (+18 dB) is no song's: a filter or an effect has run away.
constexpr float RunawayLevel = 8.0f;
// What an event puts into the synthesizer's event queue, as measured on FluidSynth 2.3: a note
// struck starts a voice or two at some 16 entries each, and may steal one; a note released ends
// the voices of its key, which no other note-off then finds sounding; a controller reaches every
// voice of its channel, a reset of all controllers at some 9 entries a voice; a system exclusive
// such as a General MIDI reset reaches every voice. The costs are set above what was measured, and
// a block hands over at most half the queue.
constexpr int32_t NoteOnCost = 48;
constexpr int32_t PerVoiceCost = 10;
constexpr int32_t EventCost = 16;

bool RegularFile(const char* path) {
    struct stat about {};
    return stat(path, &about) == 0 && S_ISREG(about.st_mode);
}

}  // namespace

struct SongSynth {
    int32_t rate = 44100;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    // Half the synthesizer's event queue (FluidSynth makes it 64 entries a voice): what one block
    // of sound may hand it.
    int32_t queueRoom = 0;
    std::vector<fluid_voice_t*> voiceList;
    int32_t voicesOn[16] = {};  // voices sounding by channel, while a block's events are handed over

    std::shared_ptr<const SongScore> song;  // null in silence
    std::vector<uint64_t> eventFrames;      // each of its events' frame in the pass, at this rate
    uint64_t passFrames = 0;  // one pass of the song
    uint64_t played = 0;      // frames of the pass played
    size_t next = 0;          // the song's next event
};

namespace {

// The frame at `rate` of a time of `song`'s.
uint64_t FrameOf(int32_t rate, const SongScore& song, uint64_t time) {
    return uint64_t((unsigned __int128)time * uint32_t(rate) / (uint64_t(1'000'000) * song.division));
}

void CountVoices(SongSynth& s) {
    std::fill(std::begin(s.voicesOn), std::end(s.voicesOn), 0);
    fluid_synth_get_voicelist(s.synth, s.voiceList.data(), int(s.voiceList.size()), -1);
    for (fluid_voice_t* voice : s.voiceList) {
        if (!voice) break;
        s.voicesOn[fluid_voice_get_channel(voice) & 15]++;
    }
}

int32_t VoicesOn(const SongSynth& s) {
    int32_t all = 0;
    for (int32_t count : s.voicesOn) all += count;
    return all;
}

// What `event` may put into the event queue. Only a controller, a bend, a pressure or an exclusive
// reaches every voice of its channel (or of all); those need the voices counted.
bool ReachesVoices(const SongScoreEvent& event) {
    const uint8_t kind = event.status & 0xF0;
    return kind == 0xA0 || kind == 0xB0 || kind == 0xD0 || kind == 0xE0 || kind == 0xF0;
}

int32_t CostOf(SongSynth& s, const SongScoreEvent& event) {
    const uint8_t kind = event.status & 0xF0, channel = event.status & 0x0F;
    if (kind == 0x90 && event.data2 > 0) {
        s.voicesOn[channel] += 2;
        return NoteOnCost;
    }
    if (!ReachesVoices(event)) return EventCost;
    if (kind == 0xF0) return EventCost + PerVoiceCost * VoicesOn(s);
    return EventCost + PerVoiceCost * s.voicesOn[channel];
}

void Hand(SongSynth& s, const SongScoreEvent& event) {
    fluid_synth_t* synth = s.synth;
    const int channel = event.status & 0x0F;
    switch (event.status & 0xF0) {
        case 0x80: fluid_synth_noteoff(synth, channel, event.data1); break;
        case 0x90:
            if (event.data2 > 0)
                fluid_synth_noteon(synth, channel, event.data1, event.data2);
            else
                fluid_synth_noteoff(synth, channel, event.data1);
            break;
        case 0xA0: fluid_synth_key_pressure(synth, channel, event.data1, event.data2); break;
        case 0xB0: fluid_synth_cc(synth, channel, event.data1, event.data2); break;
        case 0xC0: fluid_synth_program_change(synth, channel, event.data1); break;
        case 0xD0: fluid_synth_channel_pressure(synth, channel, event.data1); break;
        case 0xE0: fluid_synth_pitch_bend(synth, channel, event.data1 | event.data2 << 7); break;
        case 0xF0:
            fluid_synth_sysex(synth, reinterpret_cast<const char*>(s.song->exclusives.data() + event.exclusiveAt),
                              int(event.exclusiveSize), nullptr, nullptr, nullptr, 0);
            break;
    }
}

// Hands over the events due, as far as the queue takes them; false when the song has fallen too
// far behind. An event sounds from the first block that starts a whole block after its time: the
// songs were made and balanced on FluidSynth's own player, which takes its events so, and they keep
// its timing to the block.
bool Feed(SongSynth& s) {
    const std::vector<SongScoreEvent>& events = s.song->events;
    int32_t room = s.queueRoom;
    bool counted = false;
    for (; s.next < events.size(); ++s.next) {
        const SongScoreEvent& event = events[s.next];
        if (s.eventFrames[s.next] + SynthBlockFrames > s.played) break;
        if (!counted && ReachesVoices(event)) {
            CountVoices(s);
            counted = true;
        }
        const int32_t cost = CostOf(s, event);
        // One event always goes, so that the song moves on.
        if (cost > room && room < s.queueRoom) break;
        room -= cost;
        Hand(s, event);
    }
    const uint64_t lagFrames = uint64_t(LongestEventLagMs) * uint32_t(s.rate) / 1000;
    return s.next == events.size() || s.eventFrames[s.next] + lagFrames >= s.played;
}

void Advance(SongSynth& s, int32_t frames) {
    s.played += uint64_t(frames);
    if (s.next < s.song->events.size() || s.played < s.passFrames) return;
    // The song loops. Each pass starts with the controllers and programs the song sets at its
    // start, as on a synthesizer just reset, while the notes still sounding ring on into it.
    s.played -= s.passFrames;
    s.next = 0;
    fluid_synth_system_reset(s.synth);
}

// The frames, in whole blocks, that can be rendered at one go before the next event is handed
// over (at the first block that starts a whole block after its time) or the song loops.
int32_t FramesUntilNextEvent(const SongSynth& s, int32_t most) {
    const uint64_t due = s.next < s.eventFrames.size() ? s.eventFrames[s.next] + SynthBlockFrames : s.passFrames;
    const uint64_t until = due > s.played ? (due - s.played + SynthBlockFrames - 1) / SynthBlockFrames * SynthBlockFrames : SynthBlockFrames;
    return int32_t(std::min<uint64_t>(uint64_t(most), std::max<uint64_t>(until, SynthBlockFrames)));
}

void Silence(float* left, float* right, int32_t frames) {
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
}

bool InBounds(const float* samples, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (!(std::fabs(samples[i]) <= RunawayLevel)) return false;  // NaN fails too
    return true;
}

void DropSynth(SongSynth* s) {
    if (s->synth) delete_fluid_synth(s->synth);
    s->synth = nullptr;
}

}  // namespace

bool SongSoundFontPresent() {
    for (const char* path : SongSoundFonts)
        if (RegularFile(path)) return true;
    return false;
}

SongSynth* SongSynthCreate(int32_t rate) {
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return nullptr;
    fluid_settings_setnum(settings, "synth.sample-rate", double(rate));
    SongSynth* s = new SongSynth;
    s->rate = rate;
    s->settings = settings;
    return s;
}

bool SongSynthLoad(SongSynth* s) {
    DropSynth(s);
    s->song.reset();
    s->synth = new_fluid_synth(s->settings);
    if (!s->synth) return false;
    // FluidSynth reads the soundfont's samples in parallel on every processor, and the threads it
    // starts for that would idle for the rest of the game; one processor reads it in a moment.
    omp_set_num_threads(1);
    bool loaded = false;
    for (const char* path : SongSoundFonts)
        if (!loaded && RegularFile(path)) loaded = fluid_synth_sfload(s->synth, path, 1) != FLUID_FAILED;
    if (!loaded) {
        DropSynth(s);
        return false;
    }
    // FluidSynth's gain of 1.2 is a song at full volume; the game mixes its songs at SongMixVolume of 128.
    fluid_synth_set_gain(s->synth, float(1.2 * SongMixVolume / 128.0));
    const int32_t voices = std::max(1, fluid_synth_get_polyphony(s->synth));
    s->queueRoom = voices * 64 / 2;
    s->voiceList.assign(size_t(voices), nullptr);
#ifdef __GLIBC__
    // Reading the soundfont leaves some megabytes of freed buffers that the process would hold on to.
    malloc_trim(0);
#endif
    return true;
}

SongSynth* SongSynthOpen(int32_t rate) {
    SongSynth* s = SongSynthCreate(rate);
    if (s && !SongSynthLoad(s)) {
        SongSynthClose(s);
        return nullptr;
    }
    return s;
}

void SongSynthClose(SongSynth* s) {
    if (!s) return;
    DropSynth(s);
    delete_fluid_settings(s->settings);
    delete s;
}

void SongSynthStart(SongSynth* s, std::shared_ptr<const SongScore> song) {
    SongSynthStop(s);
    if (!s->synth || !song) return;
    s->eventFrames.clear();
    for (const SongScoreEvent& event : song->events) s->eventFrames.push_back(FrameOf(s->rate, *song, event.time));
    s->passFrames = std::max<uint64_t>(1, FrameOf(s->rate, *song, song->length));
    s->song = std::move(song);
}

void SongSynthStop(SongSynth* s) {
    s->song.reset();
    s->played = 0;
    s->next = 0;
    if (!s->synth) return;
    // A reset puts back every controller, program and effect but lets the voices ring on; ending
    // them afterwards silences them at once, their reverb and chorus with them.
    fluid_synth_system_reset(s->synth);
    fluid_synth_all_sounds_off(s->synth, -1);
}

SongRendered SongSynthRender(SongSynth* s, float* left, float* right, int32_t frames) {
    if (!s->synth) {
        Silence(left, right, frames);
        return SongRendered::Sound;
    }
    bool behind = false;
    // The synthesizer renders from one event to the next in one call: events only ever start a
    // block, so the sound is the same as rendering block by block, at a fraction of the calls.
    for (int32_t done = 0; done < frames;) {
        int32_t stretch = frames - done;
        if (s->song) {
            if (!Feed(*s)) behind = true;
            stretch = FramesUntilNextEvent(*s, stretch);
        }
        fluid_synth_write_float(s->synth, stretch, left + done, 0, 1, right + done, 0, 1);
        if (s->song) Advance(*s, stretch);
        done += stretch;
    }
    if (!InBounds(left, frames) || !InBounds(right, frames)) {
        Silence(left, right, frames);
        return SongRendered::OutOfBounds;
    }
    return behind ? SongRendered::Behind : SongRendered::Sound;
}

int32_t SongSynthVoices(const SongSynth* s) { return s->synth ? fluid_synth_get_active_voice_count(s->synth) : 0; }
