#include "platform/song_sequencer.h"

#include <algorithm>

namespace {

// What an event puts into the synthesizer's event queue, as measured on FluidSynth 2.3: a note
// struck starts a voice or two at some 16 entries each, and may steal one; a note released ends
// the voices of its key, which no other note-off then finds sounding; a controller reaches every
// voice of its channel, a reset of all controllers at some 9 entries a voice; a system exclusive
// such as a General MIDI reset reaches every voice. The costs are set above what was measured, and
// a block hands over at most half the queue.
constexpr int32_t NoteOnCost = 48;
constexpr int32_t PerVoiceCost = 10;
constexpr int32_t EventCost = 16;

// The frame at `rate` of a time of `song`'s.
uint64_t FrameOf(int32_t rate, const SongScore& song, uint64_t time) {
    return uint64_t((unsigned __int128)time * uint32_t(rate) / (uint64_t(1'000'000) * song.division));
}

int32_t VoicesOn(const SongSequencer& s) {
    int32_t all = 0;
    for (int32_t count : s.voicesOn) all += count;
    return all;
}

// Only a controller, a bend, a pressure or an exclusive reaches every voice of its channel (or of
// all); those need the voices counted.
bool ReachesVoices(const SongScoreEvent& event) {
    const uint8_t kind = event.status & 0xF0;
    return kind == 0xA0 || kind == 0xB0 || kind == 0xD0 || kind == 0xE0 || kind == 0xF0;
}

int32_t CostOf(SongSequencer& s, const SongScoreEvent& event) {
    const uint8_t kind = event.status & 0xF0, channel = event.status & 0x0F;
    if (kind == 0x90 && event.data2 > 0) {
        s.voicesOn[channel] += 2;
        return NoteOnCost;
    }
    if (!ReachesVoices(event)) return EventCost;
    if (kind == 0xF0) return EventCost + PerVoiceCost * VoicesOn(s);
    return EventCost + PerVoiceCost * s.voicesOn[channel];
}

// The frame, from the song's start, from which the next thing to hand over is due: the pass's next
// event, or the turn of the pass at its end.
uint64_t NextDue(const SongSequencer& s) {
    const uint64_t inPass = s.next < s.eventFrames.size() ? s.eventFrames[s.next] : s.passFrames;
    return s.passStart + inPass;
}

}  // namespace

void SequencerStart(SongSequencer& s, SharedSongScore song, int32_t rate, int32_t queueRoom) {
    SequencerStop(s);
    if (!song) return;
    s.rate = rate;
    s.queueRoom = queueRoom;
    s.eventFrames.clear();
    for (const SongScoreEvent& event : song->events) s.eventFrames.push_back(FrameOf(rate, *song, event.time));
    s.passFrames = std::max<uint64_t>(1, FrameOf(rate, *song, song->length));
    s.song = std::move(song);
}

void SequencerStop(SongSequencer& s) {
    s.song.reset();
    s.played = 0;
    s.passStart = 0;
    s.next = 0;
}

bool SequencerFeed(SongSequencer& s, const SongSink& sink) {
    if (!s.song) return true;
    const std::vector<SongScoreEvent>& events = s.song->events;
    int32_t room = s.queueRoom;
    bool counted = false;
    for (;;) {
        if (NextDue(s) + SynthBlockFrames > s.played) break;
        if (s.next == events.size()) {
            s.passStart += s.passFrames;
            s.next = 0;
            sink.passTurns(sink.to);
            continue;
        }
        const SongScoreEvent& event = events[s.next];
        if (!counted && ReachesVoices(event)) {
            sink.countVoices(sink.to, s.voicesOn);
            counted = true;
        }
        const int32_t cost = CostOf(s, event);
        // One event always goes, so that the song moves on.
        if (cost > room && room < s.queueRoom) break;
        room -= cost;
        sink.hand(sink.to, event, event.status == 0xF0 ? s.song->exclusives.data() + event.exclusiveAt : nullptr);
        ++s.next;
    }
    const uint64_t lagFrames = uint64_t(LongestEventLagMs) * uint32_t(s.rate) / 1000;
    return NextDue(s) + lagFrames >= s.played;
}

int32_t SequencerFramesAtOnce(const SongSequencer& s, int32_t most) {
    if (!s.song) return most;
    const uint64_t due = NextDue(s) + SynthBlockFrames;
    const uint64_t until = due > s.played ? (due - s.played + SynthBlockFrames - 1) / SynthBlockFrames * SynthBlockFrames : SynthBlockFrames;
    return int32_t(std::min<uint64_t>(uint64_t(most), std::max<uint64_t>(until, SynthBlockFrames)));
}

void SequencerAdvance(SongSequencer& s, int32_t frames) {
    if (s.song) s.played += uint64_t(frames);
}
