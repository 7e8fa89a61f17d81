// Boss tests by update: the boss fixture's frames numbered from the spawn (0 for the first
// update, the boss's own age for the bosses whose age never resets), with every bullet also in
// the behaviour fixture's list by that number, and the operator messages and sounds of each
// update.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/boss_fixture.h"

struct HeardSound {
    int32_t frame;
    std::string file;
};

class BossTimelineTest : public BossTest {
protected:
    void StartBoss(int32_t boss, int32_t level, int32_t variant) {
        BossTest::StartBoss(boss, level, variant);
        talk.clear();
        sounds.clear();
        Score = 0;
    }

    // One frame of play for the boss and whatever it launched.
    void StepBoss(int32_t frames = 1) {
        for (int32_t i = 0; i < frames; ++i) {
            const size_t heard = HeadlessSoundCalls().size();
            const size_t fired = bossShots.size();
            const size_t started = messages.size();
            const int32_t update = frame;
            Frame();
            for (size_t s = heard; s < HeadlessSoundCalls().size(); ++s) {
                sounds.push_back({update, HeadlessSoundCalls()[s].file});
            }
            for (size_t s = fired; s < bossShots.size(); ++s) shots.push_back(bossShots[s].shot);
            for (size_t m = started; m < messages.size(); ++m) talk.emplace_back(update, messages[m].message);
        }
    }

    // Steps until the next update is number `target`, or the boss is gone.
    void StepBossTo(int32_t target) {
        while (frame < target && BossActive == 1) StepBoss();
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

    std::vector<std::pair<int32_t, int32_t>> talk;
    std::vector<HeardSound> sounds;
};
