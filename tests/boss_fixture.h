// A fixture for boss tests: one boss flown frame by frame (the enemy update, then the boss
// update, as the in-game frame does) with the player pinned, recording every bullet, operator
// message and sound with the number of the boss update it came in (0 for the first update
// after the spawn, which is the boss's age for bosses whose age never resets).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/bosses.h"
#include "stages/talk_window.h"
#include "tests/harness/behaviour_fixture.h"

struct HeardSound {
    int32_t frame;
    std::string file;
};
struct StartedMessage {
    int32_t frame;
    int32_t message;
};

class BossTest : public BehaviourTest {
protected:
    void StartBoss(int32_t boss, int32_t level, int32_t variant) {
        ClearField();
        messages.clear();
        sounds.clear();
        MessageWindow = MessageWindowRecord{};
        Score = 0;
        SpawnBoss(boss, level, variant);
        ScriptBossAlive = 1;
    }

    // One frame of play for the boss and whatever it launched.
    void StepBoss(int32_t frames = 1) {
        for (int32_t i = 0; i < frames; ++i) {
            PlaceShip(pinX, pinY);
            const size_t heard = HeadlessSoundCalls().size();
            UpdateEnemies();
            UpdateBoss();
            for (size_t s = heard; s < HeadlessSoundCalls().size(); ++s) {
                sounds.push_back({frame, HeadlessSoundCalls()[s].file});
            }
            if (MessageWindow.timer == -1) {
                messages.push_back({frame, MessageWindow.message});
                MessageWindow.timer = 0;
            }
            RecordBullets();
            UpdateBullets();
            ++frame;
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
    std::vector<std::pair<int32_t, int32_t>> MessagesStarted() const {
        std::vector<std::pair<int32_t, int32_t>> started;
        for (const StartedMessage& m : messages) started.emplace_back(m.frame, m.message);
        return started;
    }

    int32_t CountSoundsAt(int32_t at, const std::string& name) const {
        int32_t n = 0;
        for (const HeardSound& s : sounds) n += s.frame == at && s.file.find(name) != std::string::npos ? 1 : 0;
        return n;
    }

    int32_t CountSoundsNamed(const std::string& name) const {
        int32_t n = 0;
        for (const HeardSound& s : sounds) n += s.file.find(name) != std::string::npos ? 1 : 0;
        return n;
    }

    // Shots of one frame that started at one point.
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

    std::vector<StartedMessage> messages;
    std::vector<HeardSound> sounds;

private:
    void RecordBullets() {
        for (BulletSlot& bullet : BulletPool) {
            if (bullet.state != BulletLive || bullet.age != 0) continue;
            shots.push_back(FiredShot{frame, static_cast<int32_t>(bullet.x), static_cast<int32_t>(bullet.y),
                                      bullet.speed, bullet.angle, bullet.graphic, bullet.modifier, bullet.vx,
                                      bullet.vy});
            if (!keepBullets) bullet.state = BulletFree;
        }
    }
};
