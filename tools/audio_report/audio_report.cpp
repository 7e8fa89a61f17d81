// trenova_audio_report: the figures of every sound effect and song the game plays, as Markdown tables.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/manifest.h"
#include "tools/assetgen/audio_wav.h"
#include "tools/audio_report/audio_measure.h"
#include "tools/audio_report/song_render.h"

namespace {

namespace fs = std::filesystem;

// Printed to stdout for --help and to stderr for any other rejected command line.
constexpr const char* Usage =
    "usage: trenova_audio_report [options]\n"
    "Prints, for every sound effect of the game, its length, peak and RMS level, the share of its energy\n"
    "in each band and its onset (the time it takes to reach 97 % of its peak); and for every song, rendered\n"
    "through FluidSynth the way the game plays it, its integrated loudness (LUFS) over one pass and over its\n"
    "first 12 seconds and over its loudest 3 seconds, RMS and peak, the jump in level where its end loops back\n"
    "to its start (RMS of the last 100 ms less that of the first 100 ms) and the shares of its energy below\n"
    "100 Hz and above 2 kHz.\n"
    "  --game DIR        runtime folder holding sound/ and music/ (default: this build's)\n"
    "  --against DIR     another runtime folder: its figures are printed above each row, marked 'before'\n"
    "  --soundfont FILE  General MIDI soundfont (default: the game's)\n"
    "  --seconds N       render at most N seconds of each song (default 600)\n"
    "  --renders DIR     also write each song's render there as <name>.wav, to listen to\n"
    "  --capture FILE    only this: the length, integrated loudness, true peak (4x oversampled), sample peak and\n"
    "                    samples at full scale of FILE, the game's mixed output as SDL's disk audio driver\n"
    "                    writes it (16-bit stereo at 44100 Hz; see tools/audio_report/demo_capture.sh)\n"
    "  --marks FILE      with --capture: the parts of the capture, one line each, 'FRAME KIND LABEL' where the\n"
    "                    part begins (menu: a screen without a song, song: a screen's song, play: a DEMO PLAY\n"
    "                    or a stage played, end: where the last part ends), as tools/audio_report/session_capture.sh\n"
    "                    writes them: each part's loudness, its loudest 3 s and true peak, and the mix's goals\n"
    "                    for a session\n"
    "  --sounds          sound effects only\n"
    "  --songs           songs only\n"
    "  --help            this text\n";

// Defaults come from build-time macros and manifest constants. --sounds and --songs each clear the
// other flag.
struct Options {
    std::string game = TRENOVA_GAME_DIR;
    std::string against;
    std::string soundFont = GameSoundFont;
    std::string renders;
    std::string capture;
    std::string marks;
    double seconds = 600.0;
    bool sounds = true, songs = true;
};

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    // A file that cannot be opened yields an empty vector, which DecodeWav then reports as
    // invalid.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<const AssetEntry*> Entries(AssetKind kind) {
    // Keeps manifest order, so the table rows follow it.
    std::vector<const AssetEntry*> entries;
    for (int32_t i = 0; i < AssetManifestCount; i += 1) {
        if (AssetManifest[i].kind == kind) entries.push_back(&AssetManifest[i]);
    }
    return entries;
}

void PrintSoundRow(const std::string& dir, const AssetEntry& entry, const char* mark) {
    // Only the first channel is measured. An unreadable file still prints a row whose empty cells
    // fill out the table's ten columns.
    WavFile wav = DecodeWav(ReadBytes(fs::path(dir) / entry.file));
    if (!wav.valid) {
        std::printf("| %s%s | unreadable |||||||||\n", entry.file, mark);
        return;
    }
    SoundFigures f = MeasureSound(WavFirstChannel(wav), double(wav.rate));
    std::printf("| %s%s | %.2f | %.1f | %.1f |", entry.file, mark, f.seconds, f.peakDb, f.rmsDb);
    // Shares print as whole percentages in AudioBands order, matching the header.
    for (double share : f.bandShare) std::printf(" %.0f |", 100.0 * share);
    std::printf(" %.2f |\n", f.onsetMs);
}

void PrintSounds(const Options& options) {
    std::printf("## Sound effects\n\n| file | s | peak dBFS | RMS dBFS |");
    // The band columns come from the same AudioBands table as the shares; %% prints a literal
    // percent sign.
    for (const AudioBand& band : AudioBands) std::printf(" %% %s Hz |", band.name);
    std::printf(" onset ms |\n|---|---:|---:|---:|");
    for (int32_t b = 0; b < AudioBandCount; b += 1) std::printf("---:|");
    std::printf("---:|\n");
    for (const AssetEntry* entry : Entries(AssetKind::Sound)) {
        // With --against, each sound's row from the other folder, marked (before), sits directly
        // above its current row.
        if (!options.against.empty()) PrintSoundRow(options.against, *entry, " (before)");
        PrintSoundRow(options.game, *entry, "");
    }
    std::printf("\n");
}

// Returns the loudness, or -200 when the song could not be rendered.
// Writes the render into rendersDir as well unless it is empty.
double PrintSongRow(const std::string& dir, const AssetEntry& entry, const Options& options, const char* mark,
                    const std::string& rendersDir) {
    // Renders at most options.seconds of the song with the chosen soundfont. On failure, the
    // renderer's error text fills the row and -200 is returned.
    RenderedSong song = RenderSong((fs::path(dir) / entry.file).string(), options.soundFont, options.seconds);
    if (!song.ok) {
        std::printf("| %s%s | %s ||||||\n", entry.file, mark, song.error.c_str());
        return -200.0;
    }
    // Peak and RMS cover both channels' samples together.
    double peak = 0.0, sum = 0.0;
    for (float s : song.stereo) {
        peak = std::max(peak, double(std::fabs(s)));
        sum += double(s) * double(s);
    }
    double rms = song.stereo.empty() ? 0.0 : std::sqrt(sum / double(song.stereo.size()));
    if (!rendersDir.empty()) {
        // The render is written as <stem>.wav into rendersDir as 16-bit stereo at the render's
        // rate. A failed write is reported on stderr, but the row is still measured and printed.
        fs::path out = fs::path(rendersDir) / (fs::path(entry.file).stem().string() + ".wav");
        std::vector<double> samples(song.stereo.begin(), song.stereo.end());
        std::vector<uint8_t> bytes = EncodeWav16(samples, song.rate, 2);
        std::ofstream file(out, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!file) std::fprintf(stderr, "trenova_audio_report: cannot write %s\n", out.string().c_str());
    }
    double loudness = IntegratedLoudness(song.stereo, 2, double(song.rate));
    double opening = OpeningLoudness(song.stereo, 2, double(song.rate), 12.0);
    double loudest = LoudestLoudness(song.stereo, 2, double(song.rate), 3.0);
    // The same render serves as opening and ending, so the seam compares its own last 100 ms with
    // its first 100 ms.
    double seam = SeamJumpDb(song.stereo, song.stereo, double(song.rate), 0.1);
    std::array<double, AudioBandCount> shares = BandShares(StereoToMono(song.stereo), double(song.rate));
    // The last two columns merge bands: below 100 Hz is Sub plus Low, above 2 kHz is Presence plus
    // Air.
    std::printf("| %s%s | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f | %.0f | %.0f |\n", entry.file, mark,
                double(song.stereo.size()) / 2.0 / song.rate, loudness, opening, loudest, ToDecibels(rms),
                ToDecibels(peak), seam, 100.0 * (shares[BandSub] + shares[BandLow]),
                100.0 * (shares[BandPresence] + shares[BandAir]));
    return loudness;
}

void PrintSongs(const Options& options) {
    std::printf("## Songs (FluidSynth, %s, gain %.1f, %d Hz)\n\n", options.soundFont.c_str(), double(GameMusicGain),
                GameMixRate);
    std::printf("| file | s | LUFS | first 12 s LUFS | loudest 3 s LUFS | RMS dBFS | peak dBFS | seam dB | %% <100 Hz |"
                " %% >2k Hz |\n|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    double quietest = 0.0, loudest = -200.0;
    for (const AssetEntry* entry : Entries(AssetKind::Song)) {
        // The (before) rows are printed but do not count toward the spread.
        if (!options.against.empty()) PrintSongRow(options.against, *entry, options, " (before)", "");
        double loudness = PrintSongRow(options.game, *entry, options, "", options.renders);
        // Songs that failed to render return -200 and are left out of the spread.
        if (loudness <= -200.0) continue;
        quietest = std::min(quietest, loudness);
        loudest = std::max(loudest, loudness);
    }
    std::printf("\nSpread of the songs' loudness: %.1f LU (%.1f to %.1f LUFS)\n", loudest - quietest, quietest,
                loudest);
}

// What a session of the game should sound like: the loudness that games for home machines aim at, menus whose
// songs do not drop away after play, no song that strikes louder than the blasts of play (a fanfare that
// sends the player to the volume knob), and room under full scale for a converter or an encoder.
constexpr double SessionLoudness = -23.0;     // LUFS integrated over the session
// The integrated goal passes for -24 to -22 LUFS inclusive.
constexpr double SessionTolerance = 1.0;      // LU either side
// E.g. with the busiest play at -20 LUFS, the quietest song part must reach -23 LUFS.
constexpr double MenuSongGap = 3.0;           // LU the quietest menu song may sit under the busiest play
// Compared with the true peak in dBTP; -1 dBTP is about 0.891 of full scale.
constexpr double SessionTruePeakDb = -1.0;    // dBTP

// A half-open span [from, to) of stereo frames, with the kind and label taken from one marks line.
struct CapturePart {
    size_t from = 0, to = 0;  // stereo frames
    std::string kind, label;
};

// Lines 'FRAME KIND LABEL'; each part runs to the next line's frame (the last to the end of the capture).
std::vector<CapturePart> ReadMarks(const std::string& file, size_t frames) {
    // Lines without a space are skipped, and a frame that does not parse reads as 0. Frames are
    // clamped to the capture's length, and the kind is the word after the first space. A line with
    // no second space uses its kind as its label. Lines are taken in file order without sorting,
    // so the spans are well formed only when frames ascend.
    std::vector<CapturePart> parts;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t first = line.find(' '), second = line.find(' ', first + 1);
        if (first == std::string::npos) continue;
        CapturePart part;
        part.from = std::min<size_t>(frames, std::strtoull(line.c_str(), nullptr, 10));
        part.kind = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        part.label = second == std::string::npos ? part.kind : line.substr(second + 1);
        if (!parts.empty()) parts.back().to = part.from;
        parts.push_back(part);
    }
    if (!parts.empty()) parts.back().to = frames;
    // An 'end' line only closes the part before it, so its own span to the capture's end is
    // dropped. E.g. '0 menu Title' and '441000 end' in a 500000-frame capture give one part, [0,
    // 441000).
    if (!parts.empty() && parts.back().kind == "end") parts.pop_back();
    return parts;
}

void PrintGoal(const char* goal, bool met, const std::string& figures, bool& allMet) {
    // Prints one goal row and folds the result into allMet, which starts true in the caller and
    // stays false after any miss.
    std::printf("| %s | %s | %s |\n", goal, figures.c_str(), met ? "met" : "MISSED");
    allMet = allMet && met;
}

std::string Figures(const char* format, double a, double b = 0.0) {
    // Formats up to two numbers, truncated by snprintf past 95 characters; formats with one
    // conversion ignore b.
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// A clipped mix shows as samples stuck at the ends of the 16-bit range.
int PrintCapture(const std::string& file, const std::string& marks) {
    // The capture is read from byte 0 as raw little-endian 16-bit stereo, four bytes per frame,
    // and a trailing partial frame is dropped. Returns 1 for a file under one frame, 0 when every
    // check passes, and 3 otherwise.
    std::vector<uint8_t> bytes = ReadBytes(file);
    if (bytes.size() < 4) {
        std::fprintf(stderr, "trenova_audio_report: %s holds no sound\n", file.c_str());
        return 1;
    }
    size_t samples = bytes.size() / 4 * 2, fullScale = 0;
    int32_t peak = 0;
    std::vector<float> stereo(samples);
    for (size_t i = 0; i < samples; i += 1) {
        // Bytes are joined little-endian and reinterpreted as signed; e.g. 0x00 0x80 gives -32768.
        int32_t s = int16_t(uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
        peak = std::max(peak, std::abs(s));
        // Both ends count from magnitude 32767, so 32767, -32767 and -32768 are all at full scale.
        if (s >= 32767 || s <= -32767) fullScale += 1;
        stereo[i] = float(s / 32768.0);
    }
    // Loudness assumes the capture runs at GameMixRate.
    double loudness = IntegratedLoudness(stereo, 2, GameMixRate);
    double truePeak = ToDecibels(TruePeakLevel(stereo, 2));
    std::printf("%s: %.1f s, %.1f LUFS, true peak %.2f dBTP, peak %.2f dBFS, %zu samples at full scale (%.4f %%)\n",
                file.c_str(), double(samples) / 2.0 / GameMixRate, loudness, truePeak, ToDecibels(peak / 32768.0),
                fullScale, 100.0 * double(fullScale) / double(samples));
    // Without marks, the exit code reflects only full-scale samples.
    if (marks.empty()) return fullScale == 0 ? 0 : 3;

    // samples / 2 is the frame count, which bounds every mark.
    std::vector<CapturePart> parts = ReadMarks(marks, samples / 2);
    std::printf("\n| part | kind | from s | s | LUFS | loudest 3 s LUFS | true peak dBTP |\n"
                "|---|---|---:|---:|---:|---:|---:|\n");
    // With no 'song' part, quietestSong stays 0; with no 'play' part, both play figures stay -200.
    double quietestSong = 0.0, busiestPlay = -200.0, loudestSongMoment = -200.0, loudestPlayMoment = -200.0;
    for (const CapturePart& part : parts) {
        // Each part is measured on its own copy of frames [from, to).
        std::vector<float> stretch(stereo.begin() + long(2 * part.from), stereo.begin() + long(2 * part.to));
        double partLoudness = IntegratedLoudness(stretch, 2, GameMixRate);
        double loudestMoment = LoudestLoudness(stretch, 2, GameMixRate, 3.0);
        std::printf("| %s | %s | %.1f | %.1f | %.1f | %.1f | %.2f |\n", part.label.c_str(), part.kind.c_str(),
                    double(part.from) / GameMixRate, double(part.to - part.from) / GameMixRate, partLoudness,
                    loudestMoment, ToDecibels(TruePeakLevel(stretch, 2)));
        // Only 'song' and 'play' parts feed the goals; other kinds, such as 'menu', are listed but
        // not compared.
        if (part.kind == "song") {
            quietestSong = std::min(quietestSong, partLoudness);
            loudestSongMoment = std::max(loudestSongMoment, loudestMoment);
        }
        if (part.kind == "play") {
            busiestPlay = std::max(busiestPlay, partLoudness);
            loudestPlayMoment = std::max(loudestPlayMoment, loudestMoment);
        }
    }
    bool allMet = true;
    std::printf("\n| goal | measured | |\n|---|---|---|\n");
    PrintGoal("integrated -23 LUFS within 1 LU", std::fabs(loudness - SessionLoudness) <= SessionTolerance,
              Figures("%.1f LUFS", loudness), allMet);
    // E.g. a quietest song of -25 against a busiest play of -21 is missed, since -25 < -24.
    PrintGoal("menus' songs no more than 3 LU under the busiest play", quietestSong >= busiestPlay - MenuSongGap,
              Figures("quietest song %.1f, busiest play %.1f LUFS", quietestSong, busiestPlay), allMet);
    PrintGoal("no song's loudest 3 s above the busiest play's", loudestSongMoment <= loudestPlayMoment,
              Figures("loudest song %.1f, loudest play %.1f LUFS", loudestSongMoment, loudestPlayMoment), allMet);
    PrintGoal("no sample at full scale", fullScale == 0, Figures("%.0f", double(fullScale)), allMet);
    PrintGoal("true peak at or below -1 dBTP", truePeak <= SessionTruePeakDb, Figures("%.2f dBTP", truePeak), allMet);
    // Any missed goal, including full scale or true peak, gives exit code 3.
    return allMet ? 0 : 3;
}

bool ReadOptions(int argc, char** argv, Options& options) {
    // Options with a value consume the next argument. Any unknown argument, including --help, or a
    // value option given last, rejects the command line.
    for (int i = 1; i < argc; i += 1) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--game" && hasValue) options.game = argv[++i];
        else if (arg == "--against" && hasValue) options.against = argv[++i];
        else if (arg == "--soundfont" && hasValue) options.soundFont = argv[++i];
        else if (arg == "--seconds" && hasValue) options.seconds = std::atof(argv[++i]);
        else if (arg == "--renders" && hasValue) options.renders = argv[++i];
        else if (arg == "--capture" && hasValue) options.capture = argv[++i];
        else if (arg == "--marks" && hasValue) options.marks = argv[++i];
        else if (arg == "--sounds") options.songs = false;
        else if (arg == "--songs") options.sounds = false;
        else return false;
    }
    // --seconds goes through atof, so a non-number reads as 0 and fails this check.
    return options.seconds > 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        // Only --help as the first argument prints usage to stdout and exits 0; any other
        // rejection goes to stderr with exit 2.
        std::fputs(Usage, argc > 1 && std::string(argv[1]) == "--help" ? stdout : stderr);
        return argc > 1 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    // --capture replaces the tables entirely, and --marks is read only with it.
    if (!options.capture.empty()) return PrintCapture(options.capture, options.marks);
    if (options.sounds) PrintSounds(options);
    if (options.songs) PrintSongs(options);
    return 0;
}
