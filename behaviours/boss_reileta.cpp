// Reileta: a land battleship. It slides in and backs up, runs an attack cycle of 1560 frames
// (shells, a triangle run with turning fans, and from the second cycle scatter bombs) until
// its HP falls to 4000 or 5400 frames have passed, then lays sweeping streams until it sinks,
// by damage or after 5000 frames. Reileta Shell: the shells it launches, which burst at the
// edges of the visible field.
#include "behaviours/behaviours.h"
#include "behaviours/boss_common.h"
#include "behaviours/bosses.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "engine/bosses.h"
#include "engine/enemy_bullets.h"
#include "engine/field.h"
#include "stages/operator_messages.h"

namespace {

EnemyRecord& Ship() { return BossBody; }

enum ReiletaPhase : int32_t {
    SlidingIn = 0,
    BackingUp = 1,
    AttackCycle = 2,
    LastPhase = 3,
};

// Where the behaviour keeps its state.
int32_t& Side() { return BossBody.work2; }          // 1 when the player was right of 120
int32_t& StoredAim() { return BossBody.work1; }     // deck volleys and turning fans
double& TrioSpeed() { return BossBody.auxB; }
int32_t& LowerAim() { return BossParts[1].work0; }  // reused in the last phase as the offset f
int32_t& StreamOffset() { return BossParts[1].work0; }

constexpr Muzzle Bow = {0, -44};
constexpr Muzzle SideLeft = {-54, -58};
constexpr Muzzle SideRight = {54, -58};
constexpr Muzzle DeckLeft = {-32, 0};
constexpr Muzzle DeckRight = {32, 0};
constexpr Muzzle LowerLeft = {-64, 40};
constexpr Muzzle LowerRight = {64, 40};
constexpr Muzzle FlankLeft = {-68, 12};
constexpr Muzzle FlankRight = {68, 12};

// ---- Entry ---------------------------------------------------------------------------------

constexpr BossEvent EntryEvents[] = {
    MessageAt(0, 268),
    VelocityAt(0, 0, 1),
    MessageAt(240, 269),
    VyAt(240, -1),
};

// The ship slides in to y 132 and backs up to 72; then the cycle starts in the same frame.
void EnterReileta(int32_t age) {
    EnemyRecord& ship = Ship();
    if (age == 0) {
        ship.halfWidth = -32;
        ship.halfHeight = -32;
    }
    RunBossEvents(age, EntryEvents);
    if (age == 240) {
        ship.work0 = BackingUp;
    } else if (age == 300) {
        EnterBossPhase(AttackCycle);
        ship.vy = 0;
        ship.halfWidth = 72;
        ship.halfHeight = 90;
        OpenBossGate();
    }
}

// ---- Attack cycle --------------------------------------------------------------------------

constexpr PhaseBreak IntoLastPhase = {LastPhase, 1, 4000, 3, {273, 273}};

void LaunchShell() {
    const FieldPoint bow = MuzzlePoint(Ship(), Bow);
    SpawnEnemy(ReiletaShell, Ship().level, 0, bow.x, bow.y);
}

// The triangle run of 900 to 1259 that brings the ship back to its place, mirrored by side.
struct TriangleLeg {
    int32_t c;
    double vx, vy;  // for side 0; side 1 runs vx the other way
};
constexpr TriangleLeg TriangleLegs[] = {{900, 0.5, 1}, {1020, -1, 0}, {1140, 0.5, -1}, {1260, 0, 0}};

void RunCycleEvents(int32_t e, int32_t c) {
    EnemyRecord& ship = Ship();
    if (c == 540) {
        StartOperatorMessage(270);
    }
    if (c == 540 || c == 660 || c == 720 || c == 780) {
        LaunchShell();
    }
    if (c == 900) {
        Side() = EnemyPlayerX > 120 ? 1 : 0;
    }
    for (const TriangleLeg& leg : TriangleLegs) {
        if (leg.c == c) {
            ship.vx = Side() == 1 ? -leg.vx : leg.vx;
            ship.vy = leg.vy;
        }
    }
    if (e == 1380) {
        StartOperatorMessage(271);
    } else if (e == 1560) {
        StartOperatorMessage(272);
    }
    if (e > 1560) {
        // From the second cycle: a launch shot straight up, then a scatter bomb falls in from
        // above the field on that side, left then right.
        const int32_t k = e % 240;
        if (k == 60 || k == 180) {
            SpawnEnemy(ScatterBomb, ship.level, 0, MuzzlePoint(ship, {k == 60 ? -54 : 54, 0}).x, -60);
        } else if ((k == 0 || k == 120) && LevelIn(ship.level, 1, 4)) {
            FireFromMuzzle(ship, k == 0 ? SideLeft : SideRight, 3.0, 192, 0);
        }
    }
}

// A lower gun: its aim stored at the first of three shots 10 frames apart.
void FireLowerGun(int32_t m, Muzzle gun) {
    if (m % 90 == 0) {
        LowerAim() = AimFrom(Ship(), gun);
    }
    FireFromMuzzle(Ship(), gun, 1.6, LowerAim(), 13);
}

// Nine bullets at one aim in the shape of a ring, flying as one.
constexpr Muzzle BowRing[9] = {{0, -44},  {0, -24},  {0, -64},  {-20, -44}, {20, -44},
                               {-14, -30}, {14, -30}, {-14, -58}, {14, -58}};

void FireBowRing() {
    const int32_t aim = AimFrom(Ship(), Bow);
    for (const Muzzle& at : BowRing) {
        FireFromMuzzle(Ship(), at, 2.3, aim, 6);
    }
}

// The side and deck guns at one stored aim, the left ones also 16 clockwise and the right ones
// 16 anticlockwise.
struct DeckShot {
    Muzzle gun;
    int32_t offset;
};
constexpr DeckShot DeckVolley[8] = {
    {SideLeft, 0}, {SideRight, 0}, {SideLeft, 16}, {SideRight, -16},
    {DeckLeft, 0}, {DeckRight, 0}, {DeckLeft, 16}, {DeckRight, -16},
};

void FireDeckVolley(int32_t c) {
    if (c % 120 == 0) {
        StoredAim() = AimFrom(Ship(), Bow);
    }
    if (c % 120 < 60 && c % 6 == 0) {
        for (const DeckShot& shot : DeckVolley) {
            FireFromMuzzle(Ship(), shot.gun, 3.0, StoredAim() + shot.offset, 14);
        }
    }
}

// Two opposite fans of five that turn 8 steps a volley, clockwise for side 0.
constexpr int32_t TurningFan[10] = {-8, -4, 0, 4, 8, 120, 124, 128, 132, 136};

// Their angle r is taken at 900 and again, a quarter turn on, at 1140 (neither a volley frame).
void AimTurningFans(int32_t c) {
    if (c == 900) {
        StoredAim() = AimFrom(Ship(), Bow);
    } else if (c == 1140) {
        StoredAim() = AimFrom(Ship(), Bow) + 64;
    }
}

void FireTurningFans() {
    StoredAim() = ReduceAngle(StoredAim() + (Side() == 0 ? 8 : -8));
    FireSpread(Ship(), Bow, StoredAim(), TurningFan, 10, 2.5, 3);
}

// Trios: three bullets from a muzzle at its own aim and aim ± 1, faster with every volley.
constexpr int32_t Trio[3] = {0, 1, -1};
struct TrioWindow {
    int32_t first, last;
    Muzzle side0[2];
    Muzzle side1[2];
};
constexpr TrioWindow TrioWindows[] = {
    {900, 959, {SideLeft, DeckRight}, {SideRight, DeckLeft}},
    {1050, 1109, {DeckLeft, DeckRight}, {DeckLeft, DeckRight}},
    {1140, 1199, {SideRight, DeckLeft}, {SideLeft, DeckRight}},
};

void FireTrios(int32_t c) {
    for (const TrioWindow& window : TrioWindows) {
        if (c == window.first) {
            TrioSpeed() = 1.5;
        }
        if (!InWindow(c, {window.first, window.last, 6})) {
            continue;
        }
        for (const Muzzle& gun : Side() == 0 ? window.side0 : window.side1) {
            FireSpread(Ship(), gun, AimFrom(Ship(), gun), Trio, 3, TrioSpeed(), 14);
        }
        TrioSpeed() += 0.3;
    }
}

// Two bouncing emitters from the bow, turned away from the player's side.
void FireDropEmitters() {
    const bool right = EnemyPlayerX >= 120;
    FireFromMuzzle(Ship(), Bow, 4.5, right ? 248 : 8, 0, DropEmitterBounce);
    FireFromMuzzle(Ship(), Bow, 4.5, right ? 120 : 136, 0, DropEmitterBounce);
}

void FireCycle(int32_t c, int32_t m) {
    if (m == 0 || m == 10 || m == 20) {
        FireLowerGun(m, LowerLeft);
    } else if (m == 90 || m == 100 || m == 110) {
        FireLowerGun(m, LowerRight);
    } else if ((m == 180 || m == 190 || m == 200) && (c < 900 || c > 1260)) {
        FireFromMuzzle(Ship(), FlankLeft, 1.6, 64, 16);
        FireFromMuzzle(Ship(), FlankRight, 1.6, 64, 16);
    }
    if ((c < 120 || (c >= 280 && c <= 479)) && c % 40 == 0) {
        FireBowRing();
    }
    if (c >= 120 && c <= 479) {
        FireDeckVolley(c);
    }
    AimTurningFans(c);
    if (InWindow(c, {900, 1259, 8})) {
        FireTurningFans();
    }
    FireTrios(c);
    if (c == 1320) {
        FireDropEmitters();
    }
}

// ---- Last phase ----------------------------------------------------------------------------

constexpr BossEvent LastPhaseEvents[] = {
    MessageAt(90, 274),
    VelocityAt(90, 0, 0),
    MessageAt(180, 275),
    OpenGateAt(180),
};

// Each stream bullet is an emitter that lays a turning stream; the offset f falls from 64 to
// 32, so the emitters start ever closer to straight down.
void StepStreamOffset() {
    if (StreamOffset() > 32) {
        StreamOffset() -= 1;
    }
}

void FireStream(int32_t angle, int32_t modifier) {
    FireFromMuzzle(Ship(), Bow, 3.0, angle, 0, modifier);
}

void FireStreams(int32_t d) {
    const int32_t level = Ship().level;
    const int32_t g = d % 60;
    if (g == 0) {
        FireStream(StreamOffset() + 64, SweepStreamAnticlockwise);
        StepStreamOffset();
    } else if (g == 30) {
        StepStreamOffset();
        FireStream(64 - StreamOffset(), SweepStreamClockwise);
    } else if (g == 15 && LevelIn(level, 3, 4)) {
        FireStream(StreamOffset() + 40, SweepStreamAnticlockwise);
    } else if (g == 45 && LevelIn(level, 3, 4)) {
        FireStream(88 - StreamOffset(), SweepStreamClockwise);
    }
}

void RunLastPhase(int32_t d) {
    EnemyRecord& ship = Ship();
    // A ship that is still running its triangle heads back to the middle; one at rest stays.
    if (d == 0 && (ship.vx != 0 || ship.vy != 0)) {
        ship.vx = (120 - ship.x) / 90;
        ship.vy = (80 - ship.y) / 90;
    }
    if (d == 180) {
        StreamOffset() = 64;
    }
    RunBossEvents(d, LastPhaseEvents);
    EndBossAfter(d, 5000);
    if (d >= 180 && LevelIn(ship.level, 1, 4)) {
        FireStreams(d);
    }
}

}  // namespace

void UpdateReileta() {
    EnemyRecord& ship = Ship();
    if (BossPhase() == SlidingIn || BossPhase() == BackingUp) {
        EnterReileta(ship.age);
    }
    if (BossPhase() == AttackCycle) {
        const int32_t e = ship.age;
        const bool breaks = e > 5400 || ship.hp <= 4000;
        if (breaks) {
            BreakBossPhase(IntoLastPhase);
        }
        // The break frame still runs the cycle at its old count; the last phase starts after it.
        RunCycleEvents(e, e % 1560);
        if (LevelIn(ship.level, 1, 4)) {
            FireCycle(e % 1560, e % 270);
        }
        if (!breaks) {
            return;
        }
    }
    if (BossPhase() == LastPhase) {
        RunLastPhase(ship.age);
    }
}

// A shell: fired at the player and braking, it bursts at the edges of the visible field; above
// level 2 it fires a ring every 60 frames with a fresh aim.
void UpdateReiletaShell(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    const int32_t age = unit.age;
    if (age == 0) {
        unit.work0 = AimFrom(unit.x, unit.y);
        SetVelocityAlong(unit, 4, unit.work0);
    } else if (age == 6 || age == 12 || age == 18) {
        unit.vx *= 0.8;
        unit.vy *= 0.8;
    }
    if (unit.y > 232 || unit.y < 8 || unit.x < EnemyViewX + 8 || unit.x > EnemyViewX + 200) {
        unit.hp = 0;
    }
    if (unit.level > 2 && age % 60 == 30) {
        FireRing(WholeX(unit), WholeY(unit), 8, AimFrom(unit.x, unit.y), 1.2, 13, Straight);
    }
}
