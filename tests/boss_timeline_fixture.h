// A boss flown frame by frame with a log of what each frame did: messages, songs and sounds,
// explosions, its stage or phase, pose, gate, box, hp, the ground settings and the bullets it
// fired. Tests hold the log against tables of (frame, event).
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "stages/talk_window.h"
#include "tests/enemy_engine_fixture.h"

struct TimelineEvent {
    int32_t frame;  // UpdateBoss calls since the spawn before this one
    std::string what;
};

class BossTimelineTest : public EnemyEngineTest {
protected:
    // The field that holds the boss's stage or phase, and its pose (nullptr when it has none).
    std::function<int32_t()> stageOf;
    std::function<int32_t()> poseOf;
    std::vector<TimelineEvent> log;
    int32_t frame = 0;
    // Bullets fired in the last frame (the pool is emptied before each frame).
    std::vector<BulletSlot> fired;
    int32_t totalFired = 0;

    void Spawn(int32_t boss, int32_t level, int32_t variant = 0) {
        BackgroundLayout = 0;
        BackgroundOverlay = 0;
        VerticalScrollSpeed = 0;
        BulletSpawnLock = 0;
        SpawnBoss(boss, level, variant);
        frame = 0;
        log.clear();
        totalFired = 0;
    }

    static std::string Text(const char* format, double value) {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }

    void Note(const std::string& what) { log.push_back({frame, what}); }

    // One UpdateBoss, logging what changed.
    void Step() {
        FreeAllBullets();
        bool effectWasActive[EffectSlotCount];
        for (int32_t i = 0; i < EffectSlotCount; ++i) effectWasActive[i] = EffectPool[i].active == 1;
        HeadlessClearRecords();
        MessageWindow.message = 0;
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

        UpdateBoss();

        if (MessageWindow.message != 0) Note("message " + std::to_string(MessageWindow.message));
        for (const HeadlessMusicCall& call : HeadlessMusicCalls()) {
            Note(call.op + " " + std::to_string(call.a) + " " + std::to_string(call.b));
        }
        for (const HeadlessSoundCall& call : HeadlessSoundCalls()) {
            const size_t slash = call.file.rfind('/');
            Note("sound " + call.file.substr(slash == std::string::npos ? 0 : slash + 1));
        }
        for (int32_t i = 0; i < EffectSlotCount; ++i) {
            if (EffectPool[i].active == 1 && !effectWasActive[i]) {
                Note("explosion " + std::to_string(EffectPool[i].kind));
            }
        }
        if (stageOf && stageOf() != stage) Note("stage " + std::to_string(stageOf()));
        if (poseOf && poseOf() != pose) Note("pose " + std::to_string(poseOf()));
        if (BossBody.firstVisibleAge != gate) Note(BossBody.firstVisibleAge == -1 ? "gate shut" : "gate open");
        if (BossBody.halfWidth * 1000 + BossBody.halfHeight != box) {
            Note("box " + std::to_string(BossBody.halfWidth) + "x" + std::to_string(BossBody.halfHeight));
        }
        if (BossBody.hp != hp) Note("hp " + std::to_string(BossBody.hp));
        if (BackgroundLayout != layout) Note("layout " + std::to_string(BackgroundLayout));
        if (BackgroundOverlay != overlay) Note("overlay " + std::to_string(BackgroundOverlay));
        if (VerticalScrollSpeed != scroll) Note(Text("scroll %g", VerticalScrollSpeed));
        if (BossParts[0].active + BossParts[1].active != parts) {
            Note("parts " + std::to_string(BossParts[0].active + BossParts[1].active));
        }
        if (BossActive != alive) Note("gone");
        fired.clear();
        for (const BulletSlot& b : BulletPool) {
            if (b.state == BulletLive) fired.push_back(b);
        }
        totalFired += static_cast<int32_t>(fired.size());
        ++frame;
    }

    void Run(int32_t frames, const std::function<void()>& eachFrame = nullptr) {
        for (int32_t i = 0; i < frames && BossActive == 1; ++i) {
            if (eachFrame) eachFrame();
            Step();
        }
    }

    // Runs until the frame `target` is the next to be stepped.
    void RunTo(int32_t target, const std::function<void()>& eachFrame = nullptr) {
        Run(target - frame, eachFrame);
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

    // Every (frame, event) of the table is in the log.
    void ExpectTimeline(const std::vector<TimelineEvent>& expected) const {
        for (const TimelineEvent& e : expected) {
            EXPECT_TRUE(Logged(e.frame, e.what)) << "frame " << e.frame << ": " << e.what;
        }
    }
};
