// The pieces every boss is built from: its phase and damage gate, timelines of events keyed on
// a clock, "every k frames in [a, b]" windows and firing tables, phase breaks, level blocks,
// escapes and timed deaths. A boss file is then its timeline and its firing table in rows.
#pragma once
#include <cstdint>
#include <span>

#include "engine/enemies.h"

// ---- Phase and damage gate -----------------------------------------------------------------

// The phase number, kept in the body's work0 (0 at spawn).
int32_t BossPhase();
// Starts a phase with its own clock: work0 := phase, age := 0.
void EnterBossPhase(int32_t phase);

// The boss takes damage only while its gate is open (firstVisibleAge other than -1).
bool BossGateOpen();
void OpenBossGate();
void ShutBossGate();

// Damage that a unit of the boss (an arm) passes on to the body: it counts only while the boss
// is on the field with its gate open, as the body's own hits do.
void PassDamageToBoss(int32_t damage);

// ---- Windows and level blocks --------------------------------------------------------------

// "Every k frames in [a, b]": the frames whose counter c has a <= c <= b and c mod k == 0
// (or c mod k == r, for a pattern that runs a few frames behind the beat).
struct EveryFrames {
    int32_t first;
    int32_t last;
    int32_t period;
    int32_t remainder = 0;
};
constexpr bool InWindow(int32_t c, EveryFrames window) {
    return window.first <= c && c <= window.last && c % window.period == window.remainder;
}
// One frame of a timeline: the window [age, age] of period 1.
constexpr EveryFrames AtFrame(int32_t age) { return {age, age, 1}; }

// A firing block that fires only at the levels from `low` to `high`.
constexpr bool LevelIn(int32_t level, int32_t low, int32_t high) {
    return low <= level && level <= high;
}

// A firing table: each row fires in the frames of its window, in the order of the rows; the
// row's function gets the counter (and tests whatever else the row names, an arm or a level).
struct FiringRow {
    EveryFrames when;
    void (*fire)(int32_t c);
};
void RunFiringTable(int32_t c, std::span<const FiringRow> rows);

// ---- Timelines of events -------------------------------------------------------------------

enum BossEventKind : int32_t {
    EventVx,             // vx := a
    EventVy,             // vy := a
    EventVelocity,       // vx := a, vy := b
    EventScaleVelocity,  // both times a (0 stops the boss exactly)
    EventGlideTo,        // velocity := ((a - x) / c, (b - y) / c)
    EventSideVelocity,   // vx := a when the boss is right of the player, else b; vy := c
    EventMessage,        // message m, in `variant` only (or in every variant)
    EventOpenGate,
    EventShutGate,
    EventEscape,         // the boss leaves the field for good (no score)
};
constexpr int32_t EveryVariant = -1;

struct BossEvent {
    int32_t age;
    BossEventKind kind;
    double a;
    double b;
    double c;
    int32_t message;
    int32_t variant;
};

constexpr BossEvent VxAt(int32_t age, double vx) {
    return {age, EventVx, vx, 0, 0, 0, EveryVariant};
}
constexpr BossEvent VyAt(int32_t age, double vy) {
    return {age, EventVy, vy, 0, 0, 0, EveryVariant};
}
constexpr BossEvent VelocityAt(int32_t age, double vx, double vy) {
    return {age, EventVelocity, vx, vy, 0, 0, EveryVariant};
}
constexpr BossEvent ScaleVelocityAt(int32_t age, double factor) {
    return {age, EventScaleVelocity, factor, 0, 0, 0, EveryVariant};
}
constexpr BossEvent StopAt(int32_t age) { return ScaleVelocityAt(age, 0); }
// Heads for (x, y) so as to cover the way in `frames` frames at the velocity set here.
constexpr BossEvent GlideToAt(int32_t age, double x, double y, double frames) {
    return {age, EventGlideTo, x, y, frames, 0, EveryVariant};
}
// A sideways start chosen by where the player is (a dash or a dodge).
constexpr BossEvent SideVelocityAt(int32_t age, double vxIfRight, double vxIfLeft, double vy) {
    return {age, EventSideVelocity, vxIfRight, vxIfLeft, vy, 0, EveryVariant};
}
constexpr BossEvent MessageAt(int32_t age, int32_t message) {
    return {age, EventMessage, 0, 0, 0, message, EveryVariant};
}
constexpr BossEvent VariantMessageAt(int32_t age, int32_t variant, int32_t message) {
    return {age, EventMessage, 0, 0, 0, message, variant};
}
constexpr BossEvent OpenGateAt(int32_t age) {
    return {age, EventOpenGate, 0, 0, 0, 0, EveryVariant};
}
constexpr BossEvent ShutGateAt(int32_t age) {
    return {age, EventShutGate, 0, 0, 0, 0, EveryVariant};
}
constexpr BossEvent EscapeAt(int32_t age) { return {age, EventEscape, 0, 0, 0, 0, EveryVariant}; }

// Applies, in row order, every event whose age is the clock. Returns 0 once the boss has
// escaped (nothing more of it may run in the frame), else 1.
int32_t RunBossEvents(int32_t clock, std::span<const BossEvent> rows);
// The same for a part of the boss flown on its own timeline: the moves act on `unit` (messages,
// the gate and the escape are still the boss's own).
int32_t RunPartEvents(EnemyRecord& unit, int32_t clock, std::span<const BossEvent> rows);

// ---- Breaks and ends -----------------------------------------------------------------------

constexpr int32_t KeepHp = -1;
constexpr int32_t KeepPhase = -1;
constexpr int32_t NoExplosion = -1;
constexpr int32_t NoMessage = -1;

// What a phase break does; the phase's age is always set back to 0.
struct PhaseBreak {
    int32_t nextPhase;    // or KeepPhase, for a boss that counts its stages elsewhere
    int32_t shutGate;     // 1: no damage until the next phase opens the gate again
    int32_t hp;           // the boss's HP after the break (extra damage is lost), or KeepHp
    int32_t explosion;    // kind started at the body, or NoExplosion
    int32_t messages[2];  // by variant 0 and 1, or NoMessage
};
void BreakBossPhase(const PhaseBreak& rule);

// Every live enemy of the type ends at once, worth no score (a boss's arms and drops at a break).
void EndEnemiesOfType(int32_t type);

// The boss leaves without dying: no score, no explosion, no closing message.
void EscapeBoss();
// A phase that has lasted past its limit ends the boss through the boss update, with score.
void EndBossAfter(int32_t clock, int32_t limit);

// ---- Movement ------------------------------------------------------------------------------

// A slow bob and sway moved directly on the body: y first, then x with the clock halved.
void SwayBoss(int32_t clock, double bob, double sway);
// The boss stands right of the player (a dash or a dodge picks its side by this).
bool BossRightOfPlayer();
