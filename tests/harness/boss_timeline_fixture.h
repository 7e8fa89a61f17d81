// Boss tests by update: the boss fixture's frames numbered from the spawn (0 for the first
// update, the boss's own age for the bosses whose age never resets), with every bullet also in
// the behaviour fixture's list by that number, the operator messages and sounds of each update,
// and a log of what each update changed (messages, songs, sounds, explosions, the boss's stage
// or phase, pose, gate, box and hp, its parts, the ground settings, its end) that tests hold
// against tables of (update, event).
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/background.h"
#include "engine/effects.h"
#include "tests/harness/boss_fixture.h"

struct HeardSound {
    int32_t frame;
    std::string file;
};

struct TimelineEvent {
    int32_t frame;  // the update, counted from the spawn
    std::string what;
};

class BossTimelineTest : public BossTest {
protected:
    void StartBoss(int32_t boss, int32_t level, int32_t variant) {
        BackgroundLayout = 0;
        BackgroundOverlay = 0;
        VerticalScrollSpeed = 0;
        BulletSpawnLock = 0;
        BossTest::StartBoss(boss, level, variant);
        talk.clear();
        sounds.clear();
        log.clear();
        Score = 0;
    }

    // One frame of play for the boss and whatever it launched.
    void StepBoss(int32_t frames = 1) {
        for (int32_t i = 0; i < frames; ++i) StepOnce();
    }

    // Steps until the next update is number `target`, or the boss is gone; `beforeEach` runs
    // before each update.
    void StepBossTo(int32_t target, const std::function<void()>& beforeEach = nullptr) {
        while (frame < target && BossActive == 1) {
            if (beforeEach) beforeEach();
            StepOnce();
        }
    }

    // Steps until the boss is gone (at most `limit` updates); returns the updates it ran.
    int32_t RunBossOut(int32_t limit) {
        while (BossActive == 1 && frame < limit) StepBoss();
        return frame;
    }

    // Every message started so far as (update, message).
    const std::vector<std::pair<int32_t, int32_t>>& MessagesStarted() const { return talk; }

    int32_t CountSoundsNamed(const std::string& name) const {
        int32_t n = 0;
        for (const HeardSound& s : sounds) n += s.file.find(name) != std::string::npos ? 1 : 0;
        return n;
    }

    // Shots of one update that started at one point, or of one graphic.
    std::vector<FiredShot> ShotsFrom(int32_t at, int32_t x, int32_t y) const {
        std::vector<FiredShot> found;
        for (const FiredShot& shot : ShotsAt(at)) {
            if (shot.x == x && shot.y == y) found.push_back(shot);
        }
        return found;
    }
    std::vector<FiredShot> ShotsOfGraphicAt(int32_t at, int32_t graphic) const {
        std::vector<FiredShot> found;
        for (const FiredShot& shot : ShotsAt(at)) {
            if (shot.graphic == graphic) found.push_back(shot);
        }
        return found;
    }
    // The shots of the last update.
    std::vector<FiredShot> LastShots() const { return ShotsAt(frame - 1); }

    static std::string Text(const char* format, double value) {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }

    bool Logged(int32_t at, const std::string& what) const {
        for (const TimelineEvent& e : log) {
            if (e.frame == at && e.what == what) return true;
        }
        return false;
    }

    std::vector<int32_t> FramesOf(const std::string& what) const {
        std::vector<int32_t> frames;
        for (const TimelineEvent& e : log) {
            if (e.what == what) frames.push_back(e.frame);
        }
        return frames;
    }

    // Every (update, event) of the table is in the log.
    void ExpectTimeline(const std::vector<TimelineEvent>& expected) const {
        for (const TimelineEvent& e : expected) {
            EXPECT_TRUE(Logged(e.frame, e.what)) << "update " << e.frame << ": " << e.what;
        }
    }

    // The fields that hold the boss's stage or phase and its pose, for the log (unset: none).
    std::function<int32_t()> stageOf;
    std::function<int32_t()> poseOf;
    std::vector<std::pair<int32_t, int32_t>> talk;
    std::vector<HeardSound> sounds;
    std::vector<TimelineEvent> log;

private:
    void Note(int32_t update, const std::string& what) { log.push_back({update, what}); }

    void StepOnce() {
        const size_t heard = HeadlessSoundCalls().size();
        const size_t played = HeadlessMusicCalls().size();
        const size_t fired = bossShots.size();
        const size_t started = messages.size();
        bool effectWasActive[EffectSlotCount];
        for (int32_t e = 0; e < EffectSlotCount; ++e) effectWasActive[e] = EffectPool[e].active == 1;
        const int32_t stage = stageOf ? stageOf() : 0;
        const int32_t pose = poseOf ? poseOf() : 0;
        const int32_t gate = BossBody.firstVisibleAge;
        const int32_t box = BossBody.halfWidth * 1000 + BossBody.halfHeight;
        const int32_t hp = BossBody.hp;
        const int32_t layout = BackgroundLayout;
        const int32_t overlay = BackgroundOverlay;
        const double scroll = VerticalScrollSpeed;
        const int32_t parts = BossParts[0].active + BossParts[1].active;
        const int32_t alive = BossActive;
        const int32_t update = frame;

        Frame();

        for (size_t m = started; m < messages.size(); ++m) {
            talk.emplace_back(update, messages[m].message);
            Note(update, "message " + std::to_string(messages[m].message));
        }
        for (size_t s = played; s < HeadlessMusicCalls().size(); ++s) {
            const HeadlessMusicCall& call = HeadlessMusicCalls()[s];
            Note(update, call.op + " " + std::to_string(call.a) + " " + std::to_string(call.b));
        }
        for (size_t s = heard; s < HeadlessSoundCalls().size(); ++s) {
            const std::string& file = HeadlessSoundCalls()[s].file;
            sounds.push_back({update, file});
            const size_t slash = file.rfind('/');
            Note(update, "sound " + file.substr(slash == std::string::npos ? 0 : slash + 1));
        }
        for (size_t s = fired; s < bossShots.size(); ++s) shots.push_back(bossShots[s].shot);
        for (int32_t e = 0; e < EffectSlotCount; ++e) {
            if (EffectPool[e].active == 1 && !effectWasActive[e]) {
                Note(update, "explosion " + std::to_string(EffectPool[e].kind));
            }
        }
        if (stageOf && stageOf() != stage) Note(update, "stage " + std::to_string(stageOf()));
        if (poseOf && poseOf() != pose) Note(update, "pose " + std::to_string(poseOf()));
        if (BossBody.firstVisibleAge != gate) {
            Note(update, BossBody.firstVisibleAge == -1 ? "gate shut" : "gate open");
        }
        if (BossBody.halfWidth * 1000 + BossBody.halfHeight != box) {
            Note(update, "box " + std::to_string(BossBody.halfWidth) + "x" + std::to_string(BossBody.halfHeight));
        }
        if (BossBody.hp != hp) Note(update, "hp " + std::to_string(BossBody.hp));
        if (BackgroundLayout != layout) Note(update, "layout " + std::to_string(BackgroundLayout));
        if (BackgroundOverlay != overlay) Note(update, "overlay " + std::to_string(BackgroundOverlay));
        if (VerticalScrollSpeed != scroll) Note(update, Text("scroll %g", VerticalScrollSpeed));
        if (BossParts[0].active + BossParts[1].active != parts) {
            Note(update, "parts " + std::to_string(BossParts[0].active + BossParts[1].active));
        }
        if (BossActive != alive) Note(update, "gone");
    }
};
