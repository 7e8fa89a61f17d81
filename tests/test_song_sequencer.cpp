// The game's sequencer, driven as the synthesizer drives it but into a record of what it hands
// over and when: every event at the first block a whole block after its time, the repeats of a
// loop as late as any other event, the events of one tick in the order of their tracks, system
// exclusives without their framing bytes, and never more in a block than the synthesizer takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl_internal.h"
#include "platform/song_sequencer.h"

namespace {

constexpr int32_t Rate = 44100;
constexpr int32_t BlockFrames = 256;  // what the song thread renders at a time

struct Handed {
    uint64_t at;  // frames played when it was handed over
    SongScoreEvent event;
    std::vector<uint8_t> exclusive;
    bool passTurn = false;
};

struct Record {
    std::vector<Handed> handed;
    int32_t voices[16] = {};
};

void RecordEvent(void* to, const SongScoreEvent& event, const uint8_t* exclusive) {
    Record& record = *static_cast<Record*>(to);
    Handed handed{0, event, {}};
    if (exclusive) handed.exclusive.assign(exclusive, exclusive + event.exclusiveSize);
    record.handed.push_back(handed);
}

void RecordPassTurn(void* to) { static_cast<Record*>(to)->handed.push_back(Handed{0, {}, {}, true}); }

void RecordVoices(void* to, int32_t byChannel[16]) { std::copy(std::begin(static_cast<Record*>(to)->voices), std::end(static_cast<Record*>(to)->voices), byChannel); }

// Plays `frames` frames of the sequencer's song as the synthesizer does, noting when each thing
// was handed over; false when the song fell behind on the way.
bool Play(SongSequencer& sequencer, Record& record, int32_t frames) {
    const SongSink sink{&record, RecordEvent, RecordPassTurn, RecordVoices};
    bool kept = true;
    for (int32_t block = 0; block < frames; block += BlockFrames) {
        for (int32_t done = 0; done < BlockFrames;) {
            const size_t before = record.handed.size();
            kept = SequencerFeed(sequencer, sink) && kept;
            for (size_t i = before; i < record.handed.size(); ++i) record.handed[i].at = sequencer.played;
            const int32_t stretch = SequencerFramesAtOnce(sequencer, BlockFrames - done);
            EXPECT_EQ(stretch % SynthBlockFrames, 0);
            SequencerAdvance(sequencer, stretch);
            done += stretch;
        }
    }
    return kept;
}

// The frame an event of time `microseconds` (a division of 1) falls on.
uint64_t FrameAt(uint64_t microseconds) { return microseconds * Rate / 1'000'000; }

// The first block start a whole block after `frame`.
uint64_t DueAt(uint64_t frame) { return (frame + SynthBlockFrames + SynthBlockFrames - 1) / SynthBlockFrames * SynthBlockFrames; }

std::shared_ptr<SongScore> Score(uint64_t lengthMicroseconds) {
    auto score = std::make_shared<SongScore>();
    score->division = 1;
    score->length = lengthMicroseconds;
    return score;
}

TEST(SongSequencer, HandsEveryEventAtTheFirstBlockAWholeBlockAfterItsTime) {
    // Times on a block's start, just after it, just before the next, and far in.
    const uint64_t times[] = {0, 1451, 1452, 1500, 2902, 2903, 4330, 100'000, 333'333, 499'999};
    auto score = Score(600'000);
    for (uint64_t time : times) score->events.push_back({time, 0x90, 60, 100, 0, 0});
    SongSequencer sequencer;
    SequencerStart(sequencer, score, Rate, 1 << 20);
    Record record;
    ASSERT_TRUE(Play(sequencer, record, Rate / 2));
    ASSERT_EQ(record.handed.size(), std::size(times));
    for (size_t i = 0; i < std::size(times); ++i) {
        SCOPED_TRACE("at " + std::to_string(times[i]) + " us");
        EXPECT_EQ(record.handed[i].at, DueAt(FrameAt(times[i])));
        EXPECT_EQ(record.handed[i].event.time, times[i]);
    }
}

// Every pass turns at the song's length: the events at its very end go first, then the reset of
// the pass, then the new pass's first events, each as late after its time as any other, pass after
// pass, with no drift.
TEST(SongSequencer, ALoopsRepeatsComeAsLateAsAnyOtherEvent) {
    const uint64_t length = 500'000;
    auto score = Score(length);
    score->events = {{0, 0x90, 61, 100, 0, 0}, {120'000, 0x90, 64, 100, 0, 0}, {length, 0x80, 61, 0, 0, 0}, {length, 0x80, 64, 0, 0, 0}};
    SongSequencer sequencer;
    SequencerStart(sequencer, score, Rate, 1 << 20);
    Record record;
    ASSERT_TRUE(Play(sequencer, record, Rate * 3));
    const uint64_t passFrames = FrameAt(length);
    size_t events = 0, turns = 0;
    for (size_t i = 0; i < record.handed.size(); ++i) {
        const Handed& handed = record.handed[i];
        if (handed.passTurn) {
            SCOPED_TRACE("turn " + std::to_string(turns));
            ++turns;
            EXPECT_EQ(handed.at, DueAt(turns * passFrames));
            // The end's events first, the new pass's after.
            ASSERT_GE(i, 2u);
            EXPECT_EQ(record.handed[i - 1].event.time, length);
            EXPECT_EQ(record.handed[i - 2].event.time, length);
            continue;
        }
        const uint64_t pass = events / score->events.size();
        const uint64_t frame = pass * passFrames + FrameAt(handed.event.time);
        SCOPED_TRACE("event " + std::to_string(events) + " of pass " + std::to_string(pass));
        EXPECT_EQ(handed.at, DueAt(frame));
        EXPECT_GE(handed.at - frame, uint64_t(SynthBlockFrames));
        EXPECT_LT(handed.at - frame, uint64_t(2 * SynthBlockFrames));
        ++events;
    }
    EXPECT_EQ(turns, 5u);
    EXPECT_GE(events, 5 * score->events.size());
}

// A flood of notes is handed over as far as the synthesizer's queue takes it in a block, in order,
// none lost; one that falls a quarter second behind says so.
TEST(SongSequencer, AFloodIsHandedOverAsTheQueueTakesItInOrderAndNoneLost) {
    auto score = Score(2'000'000);
    for (uint32_t i = 0; i < 3000; ++i) score->events.push_back({uint64_t(i / 64) * 10'000, uint8_t(0x90 | i % 16), uint8_t(i % 128), 100, 0, 0});
    const int32_t room = 48 * 4;  // four notes struck a block
    SongSequencer sequencer;
    SequencerStart(sequencer, score, Rate, room);
    Record record;
    const bool kept = Play(sequencer, record, Rate * 2);
    EXPECT_FALSE(kept) << "6,400 notes a second at four a block (2,756 a second) fall behind";
    ASSERT_GT(record.handed.size(), 1000u);
    for (size_t i = 0; i < record.handed.size(); ++i) {
        ASSERT_EQ(record.handed[i].event.data1, score->events[i].data1) << "event " << i;
        ASSERT_EQ(record.handed[i].event.status, score->events[i].status) << "event " << i;
    }
    for (size_t i = 0; i + 4 < record.handed.size(); ++i)
        ASSERT_LT(record.handed[i].at, record.handed[i + 4].at) << "more than four in the block of event " << i;
}

// A Standard MIDI File of `tracks`, each a list of (delta, bytes) events, at a division of 96.
std::vector<uint8_t> MidiFile(const std::vector<std::vector<std::vector<uint8_t>>>& tracks) {
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, uint8_t(tracks.size()), 0, 96};
    for (const auto& track : tracks) {
        std::vector<uint8_t> body;
        for (const auto& event : track) body.insert(body.end(), event.begin(), event.end());
        body.insert(body.end(), {0, 0xFF, 0x2F, 0});
        file.insert(file.end(), {'M', 'T', 'r', 'k', uint8_t(body.size() >> 24), uint8_t(body.size() >> 16), uint8_t(body.size() >> 8),
                                 uint8_t(body.size())});
        file.insert(file.end(), body.begin(), body.end());
    }
    return file;
}

// Read from a file, the events of one tick come in the order of their tracks and, within a track,
// in its own order; a system exclusive comes without its F0 and closing F7, so that the
// synthesizer knows a General MIDI reset when it sees one.
TEST(SongSequencer, ASongReadFromAFileIsHandedOverInTrackOrderWithItsExclusives) {
    std::vector<std::vector<std::vector<uint8_t>>> tracks(3);
    for (uint8_t track = 0; track < 3; ++track) {
        // Forty controllers at tick 0, each telling its track and place by its controller and value.
        for (uint8_t i = 0; i < 40; ++i) tracks[track].push_back({0, uint8_t(0xB0 | track), uint8_t(20 + track), i});
        tracks[track].push_back({0x60, uint8_t(0x90 | track), 60, 100});
        tracks[track].push_back({0x60, uint8_t(0x80 | track), 60, 0});
    }
    tracks[0].insert(tracks[0].begin(), {0, 0xF0, 5, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
    const std::vector<uint8_t> file = MidiFile(tracks);
    auto score = std::make_shared<SongScore>();
    ASSERT_TRUE(MidiSongRead(file.data(), file.size(), score.get()));
    SongSequencer sequencer;
    SequencerStart(sequencer, score, Rate, 1 << 20);
    Record record;
    // One pass lasts two beats, a second: its end's events come a block after it.
    Play(sequencer, record, Rate * 21 / 20);
    ASSERT_GE(record.handed.size(), 1 + 3 * 42u);
    EXPECT_EQ(record.handed[0].event.status, 0xF0);
    EXPECT_EQ(record.handed[0].exclusive, (std::vector<uint8_t>{0x7E, 0x7F, 0x09, 0x01}));
    for (uint8_t track = 0; track < 3; ++track) {
        for (uint8_t i = 0; i < 40; ++i) {
            const SongScoreEvent& event = record.handed[1 + track * 40 + i].event;
            EXPECT_EQ(event.status, 0xB0 | track) << "track " << int(track) << ", event " << int(i);
            EXPECT_EQ(event.data2, i) << "track " << int(track) << ", event " << int(i);
        }
    }
    // Then the notes of a beat later, track by track, and their ends.
    for (uint8_t track = 0; track < 3; ++track) EXPECT_EQ(record.handed[121 + track].event.status, 0x90 | track);
    for (uint8_t track = 0; track < 3; ++track) EXPECT_EQ(record.handed[124 + track].event.status, 0x80 | track);
}

}  // namespace
