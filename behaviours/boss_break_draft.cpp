// Break Draft, a local-defence weapon: it flies a fixed figure from the end of its entry, fires a
// 900-frame cycle at levels 1 and 2, dodges once at 3000 HP, then sprays at every level until
// its flight counter makes it climb away and escape.
#include "behaviours/boss_common.h"
#include "behaviours/bosses.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "engine/bosses.h"
#include "engine/enemy_bullets.h"

namespace {

constexpr int32_t Entry = 0;
constexpr int32_t AttackCycle = 1;
constexpr int32_t Dodge = 2;
constexpr int32_t LastSpray = 3;

constexpr int32_t DodgeHp = 3000;
constexpr int32_t CycleLength = 900;

constexpr Muzzle Centre = {0, 20};
constexpr Muzzle LeftGun = {-41, -30};
constexpr Muzzle RightGun = {41, -30};
constexpr Muzzle LeftWing = {-60, -1};
constexpr Muzzle RightWing = {60, -1};

// BossBody.work1: the flight counter k, 16 at the end of the entry, +1 in every flight frame.
int32_t& Flight() { return BossBody.work1; }
// BossBody.work2: the dodge side, later the turning angle m of the last spray.
int32_t& DodgeSide() { return BossBody.work2; }
int32_t& SprayM() { return BossBody.work2; }
// BossParts[0].work0 / work1: the aims q and o stored for the side guns (q turns in the spray).
int32_t& AimQ() { return BossParts[0].work0; }
int32_t& AimO() { return BossParts[0].work1; }

// ---- Entry and flight ----------------------------------------------------------------------

constexpr BossEvent EntryTimeline[] = {
    MessageAt(0, 280), VelocityAt(0, 0, 3.5),
    OpenGateAt(36), VyAt(36, 0),  // it stands at y 74
};
constexpr int32_t EntryEnd = 36;
constexpr int32_t FlightStart = 16;

void RunEntry() {
    RunBossEvents(BossBody.age, EntryTimeline);
    if (BossBody.age == EntryEnd) {
        EnterBossPhase(AttackCycle);
        Flight() = FlightStart;
    }
}

// The flight counter's own timeline: the boss climbs away, shut to damage, and is gone.
constexpr BossEvent LeavingTimeline[] = {
    ShutGateAt(1900), VyAt(1900, -3), MessageAt(1900, 283),
    EscapeAt(1980),
};

// A Lissajous figure, one step along it per flight frame. Returns 0 once the boss has escaped.
int32_t Fly() {
    const int32_t k = Flight();
    BossBody.x += 3.5 * EnemySin[ReduceAngle(4 * k)];
    BossBody.y += 3.5 * EnemyCos[ReduceAngle(8 * k)];
    Flight() = k + 1;
    return RunBossEvents(Flight(), LeavingTimeline);
}

// ---- Phase 1: the attack cycle, fired at levels 1 and 2 ----------------------------------

constexpr PhaseBreak IntoDodge = {Dodge, 0, KeepHp, 3, {281, 281}};

// Two opposite fans from the centre that turn with the cycle.
void FireTurningFans(int32_t g, int32_t count, int32_t start, double speed) {
    for (int32_t i = 0; i < count; ++i) {
        FireFromMuzzle(BossBody, Centre, speed, g + start + 8 * i, 14);
        FireFromMuzzle(BossBody, Centre, speed, g + start + 128 + 8 * i, 14);
    }
}
void FireWideFans(int32_t g) { FireTurningFans(g, 8, -32, 2.0); }
void FireNarrowFans(int32_t g) { FireTurningFans(g, 7, -34, 2.2); }

void FireSideGunTriples(int32_t g) {
    if (g % 120 == 60) {
        AimQ() = AimFrom(BossBody, LeftGun);
        AimO() = AimFrom(BossBody, RightGun);
    }
    FireSpread(BossBody, LeftGun, AimQ(), {0, 8, -8}, 2.4, 16);
    FireSpread(BossBody, RightGun, AimO(), {0, 8, -8}, 2.4, 16);
}
// Six volleys, three frames apart, from g mod 120 = 60 (in both halves of the first 240).
void FireSideGunVolleys(int32_t g) {
    if (g % 120 >= 60 && g % 120 <= 75) FireSideGunTriples(g);
}

// A ring of 16 and a ring between its bullets, a little slower.
void FireDoubleRing(Muzzle gun, double speed, double betweenSpeed) {
    const FieldPoint muzzle = MuzzlePoint(BossBody, gun);
    FireRing(muzzle.x, muzzle.y, 16, 0, speed, 0, Straight);
    FireRing(muzzle.x, muzzle.y, 16, 8, betweenSpeed, 2, Straight);
}
void FireCentreRings(int32_t) { FireDoubleRing(Centre, 2.2, 2.0); }
void FireLeftWingRings(int32_t) { FireDoubleRing(LeftWing, 2.4, 2.2); }
void FireRightWingRings(int32_t) { FireDoubleRing(RightWing, 2.4, 2.2); }
void FireRightGunRings(int32_t) { FireDoubleRing(RightGun, 2.4, 2.2); }
void FireLeftGunRings(int32_t) { FireDoubleRing(LeftGun, 2.4, 2.2); }

void FireGunStreams(int32_t) {
    FireFromMuzzle(BossBody, LeftGun, 3.0, 68, 7);
    FireFromMuzzle(BossBody, RightGun, 3.0, 60, 7);
    FireFromMuzzle(BossBody, LeftGun, 2.0, -16, 7, Fall38);
    FireFromMuzzle(BossBody, RightGun, 2.0, 144, 7, Fall38);
}

void FirePulseTriple(Muzzle gun) {
    FireSpread(BossBody, gun, AimFrom(BossBody, gun), {0, 2, -2}, 3.8, 6, PulseSpeed);
}
void FireCentrePulses(int32_t) { FirePulseTriple(Centre); }
void FireLeftWingPulses(int32_t) { FirePulseTriple(LeftWing); }
void FireRightWingPulses(int32_t) { FirePulseTriple(RightWing); }

// By g = age mod 900; a row with a remainder fires at that h = g mod 30.
constexpr FiringRow CycleFiring[] = {
    {{0, 239, 30}, FireWideFans},
    {{0, 239, 30, 6}, FireNarrowFans},
    {{0, 239, 3}, FireSideGunVolleys},
    {AtFrame(300), FireCentreRings},
    {AtFrame(400), FireCentreRings},
    {AtFrame(320), FireLeftWingRings},
    {AtFrame(360), FireRightWingRings},
    {AtFrame(340), FireRightGunRings},
    {AtFrame(420), FireRightGunRings},
    {AtFrame(380), FireLeftGunRings},
    {AtFrame(440), FireLeftGunRings},
    {{480, 839, 2}, FireGunStreams},
    {{480, 839, 30, 0}, FireCentrePulses},
    {{480, 839, 30, 5}, FireLeftWingPulses},
    {{480, 839, 30, 10}, FireRightWingPulses},
};

void RunAttackCycle() {
    if (BossBody.hp <= DodgeHp) {
        // The dodge is still open to damage and keeps whatever HP is left.
        BreakBossPhase(IntoDodge);
        return;
    }
    if (LevelIn(BossBody.level, 1, 2)) {
        RunFiringTable(BossBody.age % CycleLength, CycleFiring);
    }
}

// ---- Phase 2: the dodge (no flight) --------------------------------------------------------

constexpr BossEvent DodgeTimeline[] = {
    ScaleVelocityAt(12, 0.5), ScaleVelocityAt(18, 0.5), StopAt(24),
    ScaleVelocityAt(48, 0.5), ScaleVelocityAt(54, 0.5), StopAt(60),
};
constexpr int32_t DodgeTurn = 36;
constexpr int32_t DodgeEnd = 60;

void RunDodge() {
    const int32_t c = BossBody.age;
    if (c == 0) {
        // Up and towards the player's side, then back down and away again.
        DodgeSide() = BossRightOfPlayer() ? 0 : 1;
        BossBody.vx = DodgeSide() == 0 ? -2 : 2;
        BossBody.vy = -5;
    } else if (c == DodgeTurn) {
        BossBody.vx = DodgeSide() == 1 ? -2 : 2;
        BossBody.vy = 5;
    }
    RunBossEvents(c, DodgeTimeline);
    if (c == DodgeEnd) {
        EnterBossPhase(LastSpray);
    }
}

// ---- Phase 3: the last spray, at every level -----------------------------------------------

void StartSpiral(int32_t) { SprayM() = AimFrom(BossBody, Centre); }

// A spiral of four steps a frame, clockwise when the first aim pointed right of straight down.
void FireSpiral(int32_t c) {
    const int32_t angle = SprayM() < 64 ? 4 * c + 3 : -4 * c + 3;
    FireFromMuzzle(BossBody, Centre, 1.8, angle, 6);
}

void FireAimedLine(int32_t) {
    const int32_t a = AimFrom(BossBody, Centre);
    FireFromMuzzle(BossBody, Centre, 2.2, a, 13);
    FireFromMuzzle(BossBody, LeftWing, 2.2, a - 16, 13);
    FireFromMuzzle(BossBody, RightWing, 2.2, a + 16, 13);
    FireFromMuzzle(BossBody, LeftGun, 2.2, a - 32, 13);
    FireFromMuzzle(BossBody, RightGun, 2.2, a + 32, 13);
}

// The second turning spray starts where the player is when the sprays begin, as the first
// started where the player was when the dodge ended.
void StartCounterSpray(int32_t) { AimQ() = AimFrom(BossBody, Centre); }

// Two sprays that turn against each other, 8 steps every 3 frames.
void FireCounterSprays(int32_t) {
    const int32_t m = SprayM();
    const int32_t q = AimQ();
    FireFromMuzzle(BossBody, Centre, 3.6, q, 14, BrakeThenSink);
    FireFromMuzzle(BossBody, LeftWing, 3.6, m + 64, 14, BrakeThenSink);
    FireFromMuzzle(BossBody, RightWing, 3.6, q + 64, 14, BrakeThenSink);
    FireFromMuzzle(BossBody, LeftGun, 3.6, m, 14, BrakeThenSink);
    FireFromMuzzle(BossBody, RightGun, 3.6, q, 14, BrakeThenSink);
    SprayM() = ReduceAngle(m + 8);
    AimQ() = ReduceAngle(q - 8);
}

constexpr int32_t Forever = 0x7fffffff;
constexpr FiringRow SprayFiring[] = {
    {AtFrame(0), StartSpiral},
    {{0, 179, 2}, FireSpiral},
    {{0, 179, 4}, FireAimedLine},
    {AtFrame(240), StartCounterSpray},
    {{240, Forever, 3}, FireCounterSprays},
};

void RunLastSpray() { RunFiringTable(BossBody.age, SprayFiring); }

}  // namespace

void UpdateBreakDraft() {
    const int32_t phase = BossPhase();
    if ((phase == AttackCycle || phase == LastSpray) && Fly() == 0) {
        return;
    }
    if (BossPhase() == Entry) RunEntry();
    // The entry, the break and the end of the dodge each hand over within the frame.
    if (BossPhase() == AttackCycle) RunAttackCycle();
    if (BossPhase() == Dodge) RunDodge();
    if (BossPhase() == LastSpray) RunLastSpray();
}
