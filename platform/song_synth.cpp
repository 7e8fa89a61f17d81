#include "platform/song_synth.h"

#include <fluidsynth.h>
#include <malloc.h>
#include <omp.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/mix_levels.h"

const char* const SongSoundFonts[2] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

namespace {

// Half a step of the game's 16-bit output: a sample below it is silence there.
constexpr float SilentBelow = 0.5f / 32768.0f;
// A voice ended is taken off only at the next block, which it still renders: so many blocks at
// most before a stop finds every voice gone.
constexpr int32_t MostBlocksToEndVoices = 8;
// A reset leaves some of what the reverb and chorus held ringing on, and some of it comes round
// again after tens of milliseconds of silence: they are rendered until they have been silent for
// this long, which takes some milliseconds. A synthesizer that is not still within the longest
// is made afresh.
constexpr int32_t StillMs = 250;
constexpr int32_t LongestStillingMs = 3000;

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
    SongSequencer sequencer;
    bool spoiled = false;  // for the tests: the next block goes out of bounds
};

namespace {

void Hand(void* to, const SongScoreEvent& event, const uint8_t* exclusive) {
    fluid_synth_t* synth = static_cast<SongSynth*>(to)->synth;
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
            fluid_synth_sysex(synth, reinterpret_cast<const char*>(exclusive), int(event.exclusiveSize), nullptr, nullptr, nullptr, 0);
            break;
    }
}

void TurnPass(void* to) { fluid_synth_system_reset(static_cast<SongSynth*>(to)->synth); }

// The voices the synthesizer lists as playing, or all of them when `byChannel` is null.
int32_t ListVoices(SongSynth& s, int32_t byChannel[16]) {
    fluid_synth_get_voicelist(s.synth, s.voiceList.data(), int(s.voiceList.size()), -1);
    int32_t all = 0;
    for (fluid_voice_t* voice : s.voiceList) {
        if (!voice) break;
        if (byChannel) byChannel[fluid_voice_get_channel(voice) & 15]++;
        ++all;
    }
    return all;
}

void CountVoices(void* to, int32_t byChannel[16]) {
    std::fill(byChannel, byChannel + 16, 0);
    ListVoices(*static_cast<SongSynth*>(to), byChannel);
}

void Silence(float* left, float* right, int32_t frames) {
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
}

// Renders one of the synthesizer's blocks; true when it is digital silence in the game's 16-bit
// output (the reverb of a synthesizer at rest hums some millionths of a step below it).
bool RenderedSilence(SongSynth& s) {
    float left[SynthBlockFrames], right[SynthBlockFrames];
    fluid_synth_write_float(s.synth, SynthBlockFrames, left, 0, 1, right, 0, 1);
    for (int32_t i = 0; i < SynthBlockFrames; ++i)
        if (!(std::fabs(left[i]) < SilentBelow && std::fabs(right[i]) < SilentBelow)) return false;
    return true;
}

// No voice is listed or counted as playing.
bool NoVoices(SongSynth& s) { return fluid_synth_get_active_voice_count(s.synth) == 0 && ListVoices(s, nullptr) == 0; }

}  // namespace

bool SongSamplesInBounds(const float* samples, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (!(std::fabs(samples[i]) <= SongRunawayLevel)) return false;  // NaN fails too
    return true;
}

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
    SequencerStop(s->sequencer);
    if (s->synth) delete_fluid_synth(s->synth);
    s->synth = new_fluid_synth(s->settings);
    if (!s->synth) return false;
    // FluidSynth reads the soundfont's samples in parallel on every processor, and the threads it
    // starts for that would idle for the rest of the game; one processor reads it in a moment.
    omp_set_num_threads(1);
    bool loaded = false;
    for (const char* path : SongSoundFonts)
        if (!loaded && RegularFile(path)) loaded = fluid_synth_sfload(s->synth, path, 1) != FLUID_FAILED;
    if (!loaded) {
        delete_fluid_synth(s->synth);
        s->synth = nullptr;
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
    if (s->synth) delete_fluid_synth(s->synth);
    delete_fluid_settings(s->settings);
    delete s;
}

bool SongSynthStart(SongSynth* s, SharedSongScore song) {
    if (!SongSynthStop(s)) return false;
    SequencerStart(s->sequencer, std::move(song), s->rate, s->queueRoom);
    return true;
}

bool SongSynthStop(SongSynth* s) {
    SequencerStop(s->sequencer);
    if (!s->synth) return false;
    // Every voice ends at once and renders its last block, into the reverb and chorus too; a voice
    // started or stolen in the block the stop came in ends only at a second call. Only then are
    // the controllers, programs and effects reset, and the effects rendered until they are still:
    // so nothing of the song is left to sound under the next one.
    for (int32_t block = 0; block < MostBlocksToEndVoices && fluid_synth_get_active_voice_count(s->synth) > 0; ++block) {
        fluid_synth_all_sounds_off(s->synth, -1);
        RenderedSilence(*s);
    }
    fluid_synth_system_reset(s->synth);
    const int32_t stillBlocks = StillMs * s->rate / 1000 / SynthBlockFrames;
    const int32_t mostBlocks = LongestStillingMs * s->rate / 1000 / SynthBlockFrames;
    int32_t stillFor = 0;
    for (int32_t block = 0; block < mostBlocks && stillFor < stillBlocks; ++block)
        stillFor = RenderedSilence(*s) ? stillFor + 1 : 0;
    // A synthesizer some flood has left with a voice it no longer ends goes, and a fresh one comes.
    return (stillFor == stillBlocks && NoVoices(*s)) || SongSynthLoad(s);
}

SongRendered SongSynthRender(SongSynth* s, float* left, float* right, int32_t frames) {
    if (!s->synth) {
        Silence(left, right, frames);
        return SongRendered::Sound;
    }
    bool behind = false;
    const SongSink sink{s, Hand, TurnPass, CountVoices};
    // The synthesizer renders from one event to the next in one call: events only ever start a
    // block, so the sound is the same as rendering block by block, at a fraction of the calls.
    for (int32_t done = 0; done < frames;) {
        if (!SequencerFeed(s->sequencer, sink)) behind = true;
        const int32_t stretch = SequencerFramesAtOnce(s->sequencer, frames - done);
        fluid_synth_write_float(s->synth, stretch, left + done, 0, 1, right + done, 0, 1);
        SequencerAdvance(s->sequencer, stretch);
        done += stretch;
    }
    if (s->spoiled) {
        s->spoiled = false;
        left[frames / 2] = std::numeric_limits<float>::quiet_NaN();
    }
    if (!SongSamplesInBounds(left, frames) || !SongSamplesInBounds(right, frames)) {
        Silence(left, right, frames);
        return SongRendered::OutOfBounds;
    }
    return behind ? SongRendered::Behind : SongRendered::Sound;
}

void SongSynthSpoil(SongSynth* s) {
    if (!s->synth) return;
    s->spoiled = true;
    fluid_synth_set_gain(s->synth, fluid_synth_get_gain(s->synth) * 3.16f);
}

int32_t SongSynthVoices(const SongSynth* s) { return s->synth ? fluid_synth_get_active_voice_count(s->synth) : 0; }

int32_t SongSynthListedVoices(SongSynth* s) { return s->synth ? ListVoices(*s, nullptr) : 0; }
