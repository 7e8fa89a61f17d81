/*
 * Provides the shared building blocks of every boss. The phase number lives in BossBody.work0, and
 * age serves as the phase's clock. The damage gate is firstVisibleAge, with -1 meaning shut. Boss
 * files build on this: firing tables fire rows by their frame windows, and event timelines apply
 * velocity, message, gate and escape events at a matching clock. Phase breaks, escapes and timed
 * deaths then write straight onto BossBody.
 */
#include "behaviours/boss_common.h"

#include "behaviours/common.h"
#include "engine/bosses.h"
#include "engine/effects.h"
#include "engine/field.h"
#include "stages/operator_messages.h"
#include "stages/stage_dispatcher.h"

int32_t BossPhase() { return BossBody.work0; }

// Resetting age to 0 makes the new phase's timelines and firing tables count from their own frame
// 0.
void EnterBossPhase(int32_t phase) {
    BossBody.work0 = phase;
    BossBody.age = 0;
}

bool BossGateOpen() { return BossBody.firstVisibleAge != -1; }

void OpenBossGate() { BossBody.firstVisibleAge = 0; }

void ShutBossGate() { BossBody.firstVisibleAge = -1; }

// Damage is dropped unless the boss is active and its gate is open. HP has no floor here, so it
// can go below zero.
void PassDamageToBoss(int32_t damage) {
    if (BossActive == 1 && BossGateOpen()) {
        BossBody.hp -= damage;
    }
}

// Every row whose window holds c fires, in table order. Rows that share state depend on this
// order, for example a start row and a fire row at the same frame.
void RunFiringTable(int32_t c, std::span<const FiringRow> rows) {
    for (const FiringRow& row : rows) {
        if (InWindow(c, row.when)) {
            row.fire(c);
        }
    }
}

namespace {

void StartBossMessage(int32_t message, int32_t variant) {
    // No message starts for NoMessage, or when the event's variant is neither EveryVariant nor the
    // boss's pattern.
    if (message != NoMessage && (variant == EveryVariant || variant == BossBody.pattern)) {
        StartOperatorMessage(message);
    }
}

void ApplyBossEvent(EnemyRecord& body, const BossEvent& event) {
    switch (event.kind) {
        case EventVx:
            body.vx = event.a;
            break;
        case EventVy:
            body.vy = event.a;
            break;
        case EventVelocity:
            body.vx = event.a;
            body.vy = event.b;
            break;
        // A factor of 0 sets both speeds to exactly zero, since repeated halving would never reach
        // it.
        case EventScaleVelocity:
            if (event.a == 0) {
                body.vx = 0;
                body.vy = 0;
            } else {
                body.vx *= event.a;
                body.vy *= event.a;
            }
            break;
        // For example, x 100, a 160 and c 30 give vx 2, so the body arrives in 30 frames if
        // nothing else changes its velocity.
        case EventGlideTo:
            body.vx = (event.a - body.x) / event.c;
            body.vy = (event.b - body.y) / event.c;
            break;
        case EventSideVelocity:
            body.vx = BossRightOfPlayer() ? event.a : event.b;
            body.vy = event.c;
            break;
        case EventMessage:
            StartBossMessage(event.message, event.variant);
            break;
        case EventOpenGate:
            OpenBossGate();
            break;
        case EventShutGate:
            ShutBossGate();
            break;
        case EventEscape:
            EscapeBoss();
            break;
    }
}

}  // namespace

int32_t RunBossEvents(int32_t clock, std::span<const BossEvent> rows) {
    return RunPartEvents(BossBody, clock, rows);
}

// Returns 0 at once when an event leaves the boss inactive, such as an escape, so later rows with
// the same clock are skipped. Returns 1 when nothing matched.
int32_t RunPartEvents(EnemyRecord& unit, int32_t clock, std::span<const BossEvent> rows) {
    for (const BossEvent& event : rows) {
        if (event.age != clock) {
            continue;
        }
        ApplyBossEvent(unit, event);
        if (BossActive != 1) {
            return 0;
        }
    }
    return 1;
}

// The steps run in this order: shut the gate, reset the clock, set the phase, set the HP, start
// the explosion, then the message.
void BreakBossPhase(const PhaseBreak& rule) {
    EnemyRecord& body = BossBody;
    if (rule.shutGate == 1) {
        ShutBossGate();
    }
    body.age = 0;
    if (rule.nextPhase != KeepPhase) {
        body.work0 = rule.nextPhase;
    }
    if (rule.hp != KeepHp) {
        body.hp = rule.hp;
    }
    if (rule.explosion != NoExplosion) {
        SpawnExplosion(rule.explosion, 0, Whole(body.x), Whole(body.y));
    }
    // Pattern 1 takes the second message, and any other pattern takes the first.
    StartBossMessage(rule.messages[body.pattern == 1 ? 1 : 0], EveryVariant);
}

void EndEnemiesOfType(int32_t type) {
    for (EnemyRecord& unit : EnemyPool) {
        if (unit.active == 1 && unit.type == type) {
            EndWithoutScore(unit);
        }
    }
}

// HP is left untouched, so the boss leaves without dying.
void EscapeBoss() {
    BossActive = 0;
    ScriptBossAlive = 0;
}

// The limit is strict: with a limit of 600, HP becomes 0 at clock 601.
void EndBossAfter(int32_t clock, int32_t limit) {
    if (clock > limit) {
        BossBody.hp = 0;
    }
}

// Integer halving makes the sideways sway run at half the bob's rate; clock 3 reads the sway table
// at step 1.
void SwayBoss(int32_t clock, double bob, double sway) {
    EnemyRecord& body = BossBody;
    body.y += EnemyCos[ReduceAngle(clock)] * bob;
    body.x += EnemyCos[ReduceAngle(clock / 2)] * sway;
}

// A boss at exactly the player's x counts as left of the player.
bool BossRightOfPlayer() { return BossBody.x > EnemyPlayerX; }
