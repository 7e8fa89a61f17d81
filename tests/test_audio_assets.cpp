// The generated sound effects and songs: their formats, levels and lengths, what SDL_mixer makes of them,
// and the MIDI writer's number encoding.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl_internal.h"
#include "platform/song_score.h"
#include "tests/audio_test_files.h"
#include "tools/assetgen/audio_wav.h"
#include "tools/assetgen/midi_writer.h"
#include "tools/audio_report/audio_measure.h"
#include "tools/audio_report/song_render.h"

namespace {

// The result screens' songs: a fanfare, then a calm section while the screen waits.
const std::set<std::string> FanfareFiles = {"music/sol_fanfare009.mid", "music/sol_fanfare007.mid"};
constexpr int32_t DrumChannel = 9;

uint32_t Big(const std::vector<uint8_t>& b, size_t at, int32_t bytes) {
    uint32_t value = 0;
    for (int32_t i = 0; i < bytes; i += 1) value = (value << 8) | b[at + size_t(i)];
    return value;
}

struct MidiNote {
    int32_t channel, key;
    uint32_t on, off;
    int32_t velocity;
};

struct Midi {
    bool valid = false;
    uint32_t format = 0, division = 0;
    uint32_t endTick = 0;
    std::map<uint32_t, uint32_t> tempos;  // tick -> microseconds per quarter
    std::vector<MidiNote> notes;
    int32_t unfinishedNotes = 0;
    std::map<int32_t, uint32_t> firstProgramTick;  // channel -> tick of its first program change
    std::map<int32_t, int32_t> programs;           // channel -> program
};

bool ReadVarLen(const std::vector<uint8_t>& b, size_t& at, size_t end, uint32_t& value) {
    value = 0;
    for (int32_t i = 0; i < 4 && at < end; i += 1) {
        uint8_t byte = b[at++];
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

Midi ReadMidi(const std::vector<uint8_t>& b) {
    Midi midi;
    if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd" || Big(b, 4, 4) != 6) return midi;
    midi.format = Big(b, 8, 2);
    uint32_t tracks = Big(b, 10, 2);
    midi.division = Big(b, 12, 2);
    size_t at = 14;
    for (uint32_t t = 0; t < tracks; t += 1) {
        if (at + 8 > b.size() || std::string(b.begin() + long(at), b.begin() + long(at) + 4) != "MTrk") return midi;
        size_t end = at + 8 + Big(b, at + 4, 4);
        if (end > b.size()) return midi;
        at += 8;
        uint32_t tick = 0;
        uint8_t status = 0;
        bool ended = false;
        std::map<std::pair<int32_t, int32_t>, std::pair<uint32_t, int32_t>> sounding;  // (channel, key) -> on, velocity
        while (at < end && !ended) {
            uint32_t delta = 0;
            if (!ReadVarLen(b, at, end, delta) || at >= end) return midi;
            tick += delta;
            if (b[at] == 0xFF) {
                uint8_t type = b[at + 1];
                at += 2;
                uint32_t length = 0;
                if (!ReadVarLen(b, at, end, length) || at + length > end) return midi;
                if (type == 0x51 && length == 3) midi.tempos[tick] = Big(b, at, 3);
                if (type == 0x2F) ended = true;
                at += length;
                status = 0;
                continue;
            }
            if (b[at] & 0x80) status = b[at++];
            if (status == 0 || status >= 0xF0) return midi;
            int32_t channel = status & 0x0F;
            int32_t kind = status & 0xF0;
            int32_t dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (at + size_t(dataBytes) > end) return midi;
            uint8_t d1 = b[at], d2 = dataBytes == 2 ? b[at + 1] : 0;
            at += size_t(dataBytes);
            if (kind == 0xC0) {
                midi.programs.emplace(channel, d1);
                midi.firstProgramTick.emplace(channel, tick);
            } else if (kind == 0x90 && d2 > 0) {
                sounding[{channel, d1}] = {tick, d2};
            } else if (kind == 0x80 || kind == 0x90) {
                auto it = sounding.find({channel, d1});
                if (it == sounding.end()) continue;
                midi.notes.push_back(MidiNote{channel, d1, it->second.first, tick, it->second.second});
                sounding.erase(it);
            }
        }
        if (!ended) return midi;
        midi.unfinishedNotes += int32_t(sounding.size());
        midi.endTick = std::max(midi.endTick, tick);
        at = end;
    }
    midi.valid = true;
    return midi;
}

double SecondsAt(const Midi& midi, uint32_t tick) {
    double seconds = 0.0;
    uint32_t lastTick = 0;
    uint32_t tempo = 500000;  // the standard's default, 120 beats a minute
    for (const auto& [at, microseconds] : midi.tempos) {
        if (at >= tick) break;
        seconds += double(at - lastTick) * tempo / 1e6 / midi.division;
        lastTick = at;
        tempo = microseconds;
    }
    return seconds + double(tick - lastTick) * tempo / 1e6 / midi.division;
}

double Decibels(double level) { return 20.0 * std::log10(std::max(level, 1e-9) / 32768.0); }

TEST(MidiWriter, EncodesVariableLengthQuantities) {
    struct Case {
        uint32_t value;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {0, {0x00}},
        {0x40, {0x40}},
        {127, {0x7F}},
        {128, {0x81, 0x00}},
        {0x2000, {0xC0, 0x00}},  // 8192
        {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x81, 0x80, 0x00}},
        {0x1FFFFF, {0xFF, 0xFF, 0x7F}},
        {0x200000, {0x81, 0x80, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out{0xAA};  // appends after what is already there
        AppendMidiVarLen(out, c.value);
        std::vector<uint8_t> expected{0xAA};
        for (uint8_t b : c.bytes) expected.push_back(b);
        EXPECT_EQ(out, expected) << "value " << c.value;
        size_t at = 1;
        uint32_t decoded = 0;
        ASSERT_TRUE(ReadVarLen(out, at, out.size(), decoded));
        EXPECT_EQ(decoded, c.value);
        EXPECT_EQ(at, out.size());
    }
}

TEST(MidiWriter, WritesAFileThatReadsBack) {
    MidiTrack conductor;
    MidiAddTempo(conductor, 0, 150.0);
    conductor.endTick = 1920;
    MidiTrack part;
    MidiAddProgram(part, 0, 2, 40);
    // Written out of order: the file still lists them in time, and the same key restruck ends first.
    MidiAddNote(part, 480, 480, 2, 64, 100);
    MidiAddNote(part, 0, 480, 2, 64, 90);
    MidiAddNote(part, 0, 960, 9, 36, 110);
    part.endTick = 1920;
    Midi midi = ReadMidi(EncodeMidiFile({conductor, part}));
    ASSERT_TRUE(midi.valid);
    EXPECT_EQ(midi.format, 1u);
    EXPECT_EQ(midi.division, uint32_t(MidiTicksPerQuarter));
    EXPECT_EQ(midi.tempos.at(0), 400000u);
    EXPECT_EQ(midi.programs.at(2), 40);
    EXPECT_EQ(midi.endTick, 1920u);
    EXPECT_EQ(midi.unfinishedNotes, 0);
    ASSERT_EQ(midi.notes.size(), 3u);
    std::sort(midi.notes.begin(), midi.notes.end(),
              [](const MidiNote& a, const MidiNote& b) { return a.on != b.on ? a.on < b.on : a.channel < b.channel; });
    EXPECT_EQ(midi.notes[0].off, 480u);
    EXPECT_EQ(midi.notes[1].channel, DrumChannel);
    EXPECT_EQ(midi.notes[1].off, 960u);
    EXPECT_EQ(midi.notes[2].on, 480u);
    EXPECT_EQ(midi.notes[2].off, 960u);
    EXPECT_DOUBLE_EQ(SecondsAt(midi, midi.endTick), 1.6);
}

TEST(WavWriter, WritesSamplesThatReadBack) {
    struct Case {
        int32_t channels, rate;
    };
    const Case cases[] = {{1, 44100}, {2, 44100}, {2, 22050}};
    // Full scale either way is clamped; the rest round to the nearest step.
    const std::vector<double> samples = {0.0, 0.5, -0.5, 1.0, -1.0, 1.7, -3.0, 0.25};
    const std::vector<int16_t> expected = {0, 16384, -16384, 32767, -32767, 32767, -32767, 8192};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        WavFile wav = DecodeWav(EncodeWav16(samples, c.rate, c.channels));
        ASSERT_TRUE(wav.valid);
        EXPECT_EQ(wav.format, 1u);
        EXPECT_EQ(wav.channels, uint32_t(c.channels));
        EXPECT_EQ(wav.rate, uint32_t(c.rate));
        EXPECT_EQ(wav.bits, 16u);
        EXPECT_EQ(wav.samples, expected);
        std::vector<double> first = WavFirstChannel(wav);
        ASSERT_EQ(first.size(), expected.size() / size_t(c.channels));
        EXPECT_DOUBLE_EQ(first[1], expected[size_t(c.channels)] / 32768.0);
    }
}

TEST(SoundEffects, AreShortLevelledMonoPcm) {
    std::vector<std::string> files = ManifestFiles(AssetKind::Sound);
    ASSERT_EQ(files.size(), 26u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        WavFile wav = DecodeWav(ReadBytes(file));
        ASSERT_TRUE(wav.valid);
        EXPECT_EQ(wav.format, 1u);
        EXPECT_EQ(wav.channels, 1u);
        EXPECT_EQ(wav.bits, 16u);
        EXPECT_TRUE(wav.rate == 44100 || wav.rate == 22050) << wav.rate;
        ASSERT_FALSE(wav.samples.empty());
        double seconds = double(wav.samples.size()) / wav.rate;
        EXPECT_LE(seconds, 3.0);

        int32_t peak = 0;
        int32_t run = 0, longestRun = 0;
        double sum = 0.0;
        for (int16_t s : wav.samples) {
            int32_t level = std::abs(int32_t(s));
            peak = std::max(peak, level);
            run = level >= 32700 ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
            sum += double(s) * s;
        }
        double rms = std::sqrt(sum / double(wav.samples.size()));
        std::printf("%-24s %5.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", file.c_str(), seconds, Decibels(peak),
                    Decibels(rms));
        EXPECT_EQ(longestRun, 0) << "clipped";
        EXPECT_LE(Decibels(peak), -2.0);
        EXPECT_GE(Decibels(peak), -16.0) << "too quiet to hear over the music";
        EXPECT_GE(Decibels(rms), -32.0) << "almost silent";
        // A sound must begin and end at rest, or it clicks.
        EXPECT_LE(std::abs(int32_t(wav.samples.front())), 64);
        EXPECT_LE(std::abs(int32_t(wav.samples.back())), 64);
    }
}

TEST(SoundEffects, FitTheGapsBetweenTheirRepeats) {
    // Sounds that repeat on a timer stop before they would start again, so they never pile up into a drone.
    struct Case {
        const char* file;
        double seconds;
    };
    const Case cases[] = {
        {"sound/tm2_shoot000.wav", 4 / 60.0},   // a volley sound at most every four frames
        {"sound/mecha30.wav", 21 / 60.0},       // the laser restarts it every 21 frames
        {"sound/mecha05.wav", 36 / 60.0},       // the boss warning beeps every 36 frames
        {"sound/coin07.wav", 24 / 60.0},        // a tally step every 24 frames
        {"sound/bom32.wav", 0.5},               // the bomb's blasts every 8 frames, three voices deep
        {"sound/kachi05.wav", 12 / 60.0},       // a held cursor repeats every 12 frames
    };
    for (const Case& c : cases) {
        WavFile wav = DecodeWav(ReadBytes(c.file));
        ASSERT_TRUE(wav.valid) << c.file;
        EXPECT_LE(double(wav.samples.size()) / wav.rate, c.seconds) << c.file;
    }
}

TEST(SoundEffects, NoneJumpsToItsPeak) {
    // A sound that reaches nearly its peak within a millisecond of starting clicks on some speakers.
    for (const std::string& file : ManifestFiles(AssetKind::Sound)) {
        WavFile wav = DecodeWav(ReadBytes(file));
        ASSERT_TRUE(wav.valid) << file;
        EXPECT_GE(OnsetSeconds(WavFirstChannel(wav), double(wav.rate), 0.97), 0.001) << file;
    }
}

TEST(SoundEffects, ExplosionsCarryOnSmallSpeakers) {
    // Laptop speakers give next to nothing below 100 Hz: a blast must hold most of its energy between
    // 100 Hz and 2 kHz, and waste little of its headroom under 60 Hz.
    const char* const blasts[] = {
        "sound/tm2_bom000.wav", "sound/bom06.wav", "sound/bom33.wav", "sound/bom00.wav", "sound/bom32.wav",
        "sound/eco01.wav",      "sound/mecha07.wav", "sound/don21.wav", "sound/burst00.wav",
    };
    for (const char* file : blasts) {
        SCOPED_TRACE(file);
        WavFile wav = DecodeWav(ReadBytes(file));
        ASSERT_TRUE(wav.valid);
        std::array<double, AudioBandCount> shares = BandShares(WavFirstChannel(wav), double(wav.rate));
        EXPECT_GE(shares[BandBody], 0.5);
        EXPECT_LE(shares[BandSub], 0.1);
    }
}

class MixerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        ASSERT_EQ(Mix_SetSoundFonts(GameSoundFont), 1);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_Quit();
    }
};

TEST_F(MixerTest, LoadsEverySoundEffect) {
    for (const std::string& file : ManifestFiles(AssetKind::Sound)) {
        std::string path = GamePath(file);
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        EXPECT_NE(chunk, nullptr) << file << ": " << Mix_GetError();
        if (chunk != nullptr) {
            EXPECT_GT(chunk->alen, 0u);
            Mix_FreeChunk(chunk);
        }
    }
}

// What the song player plays of each song is what the file holds: every note struck, in the order
// of its time, at the time its tempos give it, and a pass as long as the song.
TEST(Songs, ReadIntoTheEventsTheSongPlayerPlays) {
    for (const std::string& file : ManifestFiles(AssetKind::Song)) {
        SCOPED_TRACE(file);
        const Midi midi = ReadMidi(ReadBytes(file));
        ASSERT_TRUE(midi.valid);
        SongScore score;
        ASSERT_TRUE(MidiSongFilePlayable(GamePath(file).c_str(), &score));
        // Microseconds times the division at each tick, the tempos taken as they come.
        auto timeOf = [&](uint32_t tick) {
            uint64_t time = 0, tempo = 500000;
            uint32_t from = 0;
            for (const auto& [at, microseconds] : midi.tempos) {
                if (at >= tick) break;
                time += uint64_t(at - from) * tempo;
                from = at;
                tempo = microseconds;
            }
            return time + uint64_t(tick - from) * tempo;
        };
        EXPECT_EQ(score.division, midi.division);
        EXPECT_EQ(score.length, timeOf(midi.endTick));
        std::multiset<uint64_t> struck, expected;
        for (const SongScoreEvent& event : score.events)
            if ((event.status & 0xF0) == 0x90 && event.data2 > 0) struck.insert(event.time);
        for (const MidiNote& note : midi.notes) expected.insert(timeOf(note.on));
        EXPECT_EQ(struck, expected);
        EXPECT_TRUE(std::is_sorted(score.events.begin(), score.events.end(),
                                   [](const SongScoreEvent& a, const SongScoreEvent& b) { return a.time < b.time; }));
    }
}

TEST(Songs, AreCompleteGeneralMidiArrangements) {
    std::vector<std::string> files = ManifestFiles(AssetKind::Song);
    ASSERT_EQ(files.size(), 14u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Midi midi = ReadMidi(ReadBytes(file));
        ASSERT_TRUE(midi.valid);
        EXPECT_EQ(midi.format, 1u);
        ASSERT_FALSE(midi.tempos.empty());
        EXPECT_EQ(midi.tempos.begin()->first, 0u);
        EXPECT_EQ(midi.unfinishedNotes, 0);

        std::set<int32_t> channels;
        for (const MidiNote& note : midi.notes) {
            channels.insert(note.channel);
            EXPECT_LE(note.off, midi.endTick);
            // Every melodic part names its instrument before it plays.
            if (note.channel != DrumChannel) {
                ASSERT_TRUE(midi.firstProgramTick.count(note.channel)) << "channel " << note.channel;
                EXPECT_LE(midi.firstProgramTick.at(note.channel), note.on);
            }
        }
        EXPECT_TRUE(channels.count(DrumChannel)) << "no drums on channel 10";
        EXPECT_GE(channels.size() - channels.count(DrumChannel), 3u) << "melody, harmony and bass";

        double seconds = SecondsAt(midi, midi.endTick);
        std::printf("%-26s %6.1f s  %zu notes  %zu channels\n", file.c_str(), seconds, midi.notes.size(),
                    channels.size());
        // Every song loops until it is stopped, the result fanfares too.
        EXPECT_GE(seconds, 60.0) << "a looping song runs a minute before it repeats";
    }
}

TEST(Songs, NeverFallSilentBeforeTheyLoop) {
    // A song loops from its end straight back to its start: a rest at the end, or anywhere, is a hole in
    // the music the player sits through every time round.
    for (const std::string& file : ManifestFiles(AssetKind::Song)) {
        Midi midi = ReadMidi(ReadBytes(file));
        ASSERT_TRUE(midi.valid) << file;
        ASSERT_FALSE(midi.notes.empty()) << file;
        std::vector<MidiNote> notes = midi.notes;
        std::sort(notes.begin(), notes.end(), [](const MidiNote& a, const MidiNote& b) { return a.on < b.on; });
        double longest = 0.0;
        double soundingUntil = SecondsAt(midi, notes.front().on);
        for (const MidiNote& note : notes) {
            longest = std::max(longest, SecondsAt(midi, note.on) - soundingUntil);
            soundingUntil = std::max(soundingUntil, SecondsAt(midi, note.off));
        }
        double acrossTheLoop = SecondsAt(midi, midi.endTick) - soundingUntil + SecondsAt(midi, notes.front().on);
        longest = std::max(longest, acrossTheLoop);
        std::printf("%-26s longest rest %.2f s\n", file.c_str(), longest);
        EXPECT_LE(longest, 0.5) << file;
    }
}

TEST(Songs, FanfaresOpenLoudThenSettle) {
    // The fanfare rings out over the first bars; the calm section after it is played clearly softer, and
    // lasts, so that the fanfare comes round again only after the player has waited a good while.
    for (const std::string& file : FanfareFiles) {
        SCOPED_TRACE(file);
        Midi midi = ReadMidi(ReadBytes(file));
        ASSERT_TRUE(midi.valid);
        double fanfareSum = 0.0, calmSum = 0.0;
        int32_t fanfareCount = 0, calmCount = 0;
        for (const MidiNote& note : midi.notes) {
            double at = SecondsAt(midi, note.on);
            if (at < 8.0) {
                fanfareSum += note.velocity;
                fanfareCount += 1;
            } else if (at >= 12.0) {
                calmSum += note.velocity;
                calmCount += 1;
            }
        }
        ASSERT_GT(fanfareCount, 0);
        ASSERT_GT(calmCount, 0);
        EXPECT_GE(fanfareSum / fanfareCount - calmSum / calmCount, 12.0);
        EXPECT_GE(SecondsAt(midi, midi.endTick) - 12.0, 45.0);
    }
}

// Every song, rendered by FluidSynth as the game plays it, stands at one loudness, so that no screen's music
// sounds softer or louder than the next; the fanfares open louder, their calm sections under it.
constexpr double MusicLoudness = -20.0;  // LUFS over one pass
// The loudest 3 seconds of any song, a fanfare's opening included, stay under the loudest moments of play
// (a wave of blasts over the stage's song), so that the result screen never sends the player to the volume.
constexpr double MusicLoudestMoment = MusicLoudness + 4.0;
// The screens where the song is all there is; the player often leaves them within seconds.
const char* const MenuSongs[] = {"music/event11_n31.mid", "music/seablinker.mid", "music/dancein.mid",
                                 "music/event20_v20.mid"};

class SongLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(SongLevel, MatchesEveryOtherSong) {
    std::string path = GamePath(GetParam());
    RenderedSong song = RenderSong(path, GameSoundFont, 300.0);
    ASSERT_TRUE(song.ok) << song.error;
    EXPECT_NEAR(IntegratedLoudness(song.stereo, 2, song.rate), MusicLoudness, 1.0);
    // The opening is what the player hears each time the screen starts its song; on a menu it is most of what
    // the player hears of it.
    EXPECT_GE(OpeningLoudness(song.stereo, 2, song.rate, 12.0), MusicLoudness - 2.0);
    if (std::find(std::begin(MenuSongs), std::end(MenuSongs), GetParam()) != std::end(MenuSongs)) {
        EXPECT_GE(OpeningLoudness(song.stereo, 2, song.rate, 8.0), MusicLoudness - 1.5) << "a menu song opens soft";
    }
    EXPECT_LE(LoudestLoudness(song.stereo, 2, song.rate, 3.0), MusicLoudestMoment);
    float peak = 0.0f;
    for (float s : song.stereo) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(ToDecibels(peak), SongPeakCeilingDb) << "the mix's headroom is reckoned with songs under this";
    // Bright enough to carry on small speakers: cymbals, bells and the leads' overtones hold a tenth of the
    // energy above 2 kHz, and the kick and bass under 100 Hz, which such speakers barely play, no more than
    // a third.
    std::array<double, AudioBandCount> shares = BandShares(StereoToMono(song.stereo), song.rate);
    EXPECT_GE(shares[BandPresence] + shares[BandAir], 0.10) << "dull";
    EXPECT_LE(shares[BandSub] + shares[BandLow], 0.35) << "boomy";
}

INSTANTIATE_TEST_SUITE_P(EverySong, SongLevel, ::testing::ValuesIn(ManifestFiles(AssetKind::Song)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return FileTestName(info.param); });

TEST(Songs, NoTwoAlike) {
    std::map<uint32_t, std::string> byTempo;
    std::map<std::map<int32_t, int32_t>, std::string> byInstruments;
    for (const std::string& file : ManifestFiles(AssetKind::Song)) {
        Midi midi = ReadMidi(ReadBytes(file));
        ASSERT_TRUE(midi.valid) << file;
        ASSERT_FALSE(midi.tempos.empty()) << file;
        auto [tempo, freshTempo] = byTempo.emplace(midi.tempos.begin()->second, file);
        EXPECT_TRUE(freshTempo) << file << " has the tempo of " << tempo->second;
        auto [band, freshBand] = byInstruments.emplace(midi.programs, file);
        EXPECT_TRUE(freshBand) << file << " has the instruments of " << band->second;
    }
}

}  // namespace
