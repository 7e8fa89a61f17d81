// Proto Beat: a fighter with two wing guns that turns into a bee whose wings circle it on an
// ellipse, with SphereBeat escorts. It drives the ground scroll, fires only at levels 1 and 2, and
// ends by damage or 8000 frames into its bee form.
#include "behaviours/boss_proto_beat.h"

#include "behaviours/behaviours.h"
#include "behaviours/boss_common.h"
#include "behaviours/bosses.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "core/sound_table.h"
#include "engine/background.h"
#include "engine/bosses.h"
#include "engine/enemy_bullets.h"
#include "engine/field.h"
#include "engine/player_ship.h"
#include "stages/operator_messages.h"


namespace {

constexpr int32_t EntryFrames = 136;
constexpr int32_t FighterFrames = 5400;
constexpr int32_t FighterEndHp = 12000;
constexpr int32_t FighterCycle = 1620;
constexpr int32_t ChangeFrames = 138;
constexpr int32_t BeeCycle = 2360;
constexpr int32_t BeeFrames = 8000;
constexpr int32_t LowHp = 2000;

bool Within(int32_t c, int32_t a, int32_t b) { return InWindow(c, {a, b, 1}); }

// Every change of the ground keeps layout 23 and stops the sideways scroll.
void SetScroll(double vertical) {
    BackgroundLayout = 23;
    HorizontalScrollSpeed = 0;
    VerticalScrollSpeed = vertical;
}

// The operators speak to the pilot of the ship that flies: the A-TYPE's line or the B-TYPE's.
void ShipMessage(int32_t typeA, int32_t typeB) {
    StartOperatorMessage(PlayerShip.type == ShipTypeA ? typeA : typeB);
}


struct ScrollStep {
    int32_t age;
    double vertical;
};

template <int32_t N>
void ScrollAt(const ScrollStep (&steps)[N], int32_t age) {
    for (const ScrollStep& step : steps) {
        if (age == step.age) SetScroll(step.vertical);
    }
}

// ---------------------------------------------------------------------------------------------
// The fighter form.

constexpr Muzzle WingL{-40, 36}, WingR{40, 36};
constexpr Muzzle Nose{0, 0};
constexpr Muzzle Tail{0, -48};

int32_t& RingA1() { return BossBody.work2; }
int32_t& RingA2() { return BossParts[0].work1; }
int32_t& Side() { return BossParts[0].work2; }  // also the right cross angle
int32_t& RateR1() { return BossParts[0].work1; }
int32_t& RateR2() { return BossParts[1].work1; }
int32_t& FighterAim() { return BossParts[1].work2; }

void StandPartsAtWings() {
    for (int32_t p = 0; p < BossPartCount; ++p) {
        const Muzzle wing = p == 0 ? WingL : WingR;
        BossParts[p].x = BossBody.x + wing.dx;
        BossParts[p].y = BossBody.y + wing.dy;
        BossParts[p].vx = 0;
        BossParts[p].vy = 0;
    }
}

// The ground speeds up as the fighter comes in.
constexpr ScrollStep EntryScroll[] = {{30, 2.5}, {60, 3.0}, {90, 3.5}, {120, 4.0}};

constexpr BossEvent EntryMoves[] = {
    MessageAt(0, 284), VelocityAt(0, 0, 1), VyAt(EntryFrames, 0), OpenGateAt(EntryFrames),
};

void Entry() {
    const int32_t a = BossBody.age;
    if (a == 0) {
        ProtoBeatLowHpMessageDone = 0;
    }
    RunBossEvents(a, EntryMoves);
    ScrollAt(EntryScroll, a);
    StandPartsAtWings();
    if (a == EntryFrames) {
        EnterBossPhase(ProtoBeatFighter);
    }
}

// The two rings of the first 420 frames turn by these steps after each second ring, by side.
struct RingTurn {
    int32_t until;  // the last c of the stretch
    int32_t a1Left, a2Left;    // s = 0
    int32_t a1Right, a2Right;  // s = 1
};
constexpr RingTurn RingTurns[] = {
    {123, 3, 3, -4, -4},
    {187, 3, 2, -3, -2},
    {243, 0, 0, 0, 0},
    {419, -3, -1, 3, 1},
};

void TakeRingAims(int32_t) {
    RingA1() = AimFrom(BossBody, Nose);
    RingA2() = RingA1() + 8;
    Side() = BossBody.x <= EnemyPlayerX ? 1 : 0;
}

void FirstRing(int32_t) { FireFan(BossBody, Nose, 16, RingA1(), 16, 2.4, 14); }

// The second ring, then both turn.
void SecondRing(int32_t c) {
    FireFan(BossBody, Nose, 16, RingA2(), 16, 2.4, 16);
    for (const RingTurn& turn : RingTurns) {
        if (c <= turn.until) {
            RingA1() = ReduceAngle(RingA1() + (Side() == 1 ? turn.a1Right : turn.a1Left));
            RingA2() = ReduceAngle(RingA2() + (Side() == 1 ? turn.a2Right : turn.a2Left));
            break;
        }
    }
}

void AimLeftWing(int32_t) { RingA1() = AimFrom(BossBody, WingL); }
void AimRightWing(int32_t) { RingA2() = AimFrom(BossBody, WingR); }
void LeftWingFan(int32_t) { FireFan(BossBody, WingL, 11, RingA1() - 30, 6, 2.2, 16); }
void RightWingFan(int32_t) { FireFan(BossBody, WingR, 11, RingA2() - 30, 6, 2.2, 16); }

void ResetSweep(int32_t) { RingA1() = 0; }

void WingSweep(int32_t) {
    for (const Muzzle& wing : {WingL, WingR}) {
        FireSpread(BossBody, wing, RingA1(), {-10, 10, 118, 138}, 1.5, 16);
    }
    RingA1() = ReduceAngle(RingA1() + 8);
}

void WingAimedFans(int32_t) {
    for (const Muzzle& wing : {WingL, WingR}) {
        FireSpread(BossBody, wing, AimFrom(BossBody, wing), {0, -12, 12, -24, 24}, 2.4, 6);
    }
}

// Two crosses that turn 8 steps a volley in opposite senses, then slow down and turn back.
void StartCrosses(int32_t) {
    RingA1() = 0;
    Side() = 0;
    RateR1() = 264;
    RateR2() = 248;
}

void Crosses(int32_t c) {
    FireFan(BossBody, WingL, 4, RingA1(), 64, 2.0, 2);
    FireFan(BossBody, WingR, 4, Side(), 64, 2.0, 2);
    RingA1() = ReduceAngle(RingA1() + RateR1());
    Side() = ReduceAngle(Side() + RateR2());
    if (c > 1109) {
        RateR1() -= 1;
        RateR2() += 1;
    }
}

void TailShots(int32_t c) {
    if (c % 30 == 0) FighterAim() = AimFrom(BossBody, Tail);
    FireFromMuzzle(BossBody, Tail, 2.5, FighterAim(), 16);
}

constexpr FiringRow FighterFire[] = {
    {AtFrame(0), TakeRingAims},
    {{0, 419, 8, 0}, FirstRing},
    {{0, 419, 8, 4}, SecondRing},
    {AtFrame(480), AimLeftWing},
    {AtFrame(540), AimLeftWing},
    {AtFrame(600), AimLeftWing},
    {AtFrame(510), AimRightWing},
    {AtFrame(570), AimRightWing},
    {AtFrame(630), AimRightWing},
    {AtFrame(480), LeftWingFan},
    {{540, 569, 4}, LeftWingFan},
    {{600, 659, 4}, LeftWingFan},
    {AtFrame(510), RightWingFan},
    {{570, 599, 4}, RightWingFan},
    {{630, 689, 4}, RightWingFan},
    {AtFrame(750), ResetSweep},
    {{750, 869, 3}, WingSweep},
    {{876, 935, 3}, WingAimedFans},
    {AtFrame(990), StartCrosses},
    {{990, 1499, 2}, Crosses},
    {{1290, 1499, 3}, TailShots},
};

// The change of form starts in the next frame.
constexpr PhaseBreak FighterBreak{ProtoBeatChange, 1, FighterEndHp, 3, {284, 284}};

void FighterForm() {
    if (BossBody.age > FighterFrames || BossBody.hp <= FighterEndHp) {
        BreakBossPhase(FighterBreak);
        return;
    }
    if (!LevelIn(BossBody.level, 1, 2)) {
        return;
    }
    RunFiringTable(BossBody.age % FighterCycle, FighterFire);
}

// ---------------------------------------------------------------------------------------------
// The change of form: the ground slows to a stop while the wings come off and take their orbits.

int32_t& OrbitW() { return BossParts[0].work0; }
int32_t& OrbitF() { return BossParts[1].work0; }

struct Point {
    double x, y;
};
// A point of the ellipse the wings circle on.
Point Orbit(int32_t theta) {
    const int32_t a = ReduceAngle(theta);
    return {BossBody.x + 72 * EnemyCos[a], BossBody.y - 16 + 56 * EnemySin[a]};
}

constexpr ScrollStep ChangeScroll[] = {
    {15, 3.5}, {30, 3.0}, {45, 2.5}, {60, 2.0}, {75, 1.5}, {90, 1.0}, {105, 0.5}, {120, 0},
};

void Change() {
    const int32_t t = BossBody.age;
    ScrollAt(ChangeScroll, t);
    if (t == 90) {
        PlaySoundEntry(SoundBurst);
    }
    if (t == 114) {
        PlaySoundEntry(SoundBurst);
        OrbitW() = 95;
        OrbitF() = 33;
        for (int32_t p = 0; p < BossPartCount; ++p) {
            const Point to = Orbit(p == 0 ? OrbitW() : OrbitF());
            BossParts[p].vx = (to.x - BossParts[p].x) / 24;
            BossParts[p].vy = (to.y - BossParts[p].y) / 24;
        }
    }
    if (t == ChangeFrames) {
        PlaySoundEntry(SoundFreeze);
        EnterBossPhase(ProtoBeatBee);
        OpenBossGate();
    }
}

// ---------------------------------------------------------------------------------------------
// The bee form.

int32_t& BobPhase() { return BossBody.work1; }
int32_t& Step() { return BossParts[1].work2; }
int32_t& BeeAimA() { return BossBody.work2; }
int32_t& BeeAimB() { return BossParts[0].work2; }

void BeeMovement(int32_t c) {
    EnemyRecord& body = BossBody;
    if (c == 0 || c == 30) body.vy = -1;
    if (c == 60) body.vy = -0.5;
    if (c == 90) {
        body.vy = 2.8;
        body.vx = (EnemyPlayerX - body.x) / 75;
    }
    if (c == 165) SetVelocity(body, 0, 0);
    if (c == 230) {
        body.vx = (120 - body.x) / 240;
        body.vy = (72 - body.y) / 130;
    }
    if (c == 290) body.vx *= 2;
    if (c == 350) {
        body.vx /= 2;
        body.vy /= 2;
    }
    if (c == 370) body.vy = 0;
    if (c == 410) body.vx = 0;
}

// Wing strokes that depend on the side chosen at c 400: steps per frame of F and w.
struct WingStroke {
    int32_t from, to;
    int32_t fSide1, wSide1;  // h = 1
    int32_t fSide0, wSide0;  // h = 0
};
constexpr WingStroke SidedStrokes[] = {
    {400, 419, -3, 0, 0, 3},  {480, 543, 3, 0, 0, -3}, {560, 579, 0, 3, -3, 0},
    {560, 603, -3, 0, 0, 3},  {640, 703, 0, -3, 3, 0}, {704, 723, -3, 0, 0, 3},
    {704, 767, 0, 3, -3, 0},
};
// Strokes the same for both sides.
struct BothStroke {
    int32_t from, to;
    int32_t f, w;
};
constexpr BothStroke Strokes[] = {
    {828, 891, 3, -3},    {990, 1373, 16, 16},  {1380, 1389, 3, -3},  {1390, 1399, 2, -2},
    {1400, 1409, 1, -1},  {1420, 1429, -3, 3},  {1812, 1819, 16, 16}, {1932, 1939, 16, 16},
    {2052, 2059, 16, 16}, {2300, 2329, -1, 1},
};


int32_t AimFromCentre() { return AimFrom(BossBody.x, BossBody.y - 16); }

void Wings(int32_t c) {
    int32_t& w = OrbitW();
    int32_t& f = OrbitF();
    int32_t& h = Step();
    if (c == 400) h = EnemyPlayerX <= 120 ? 1 : 0;
    for (const WingStroke& stroke : SidedStrokes) {
        if (Within(c, stroke.from, stroke.to)) {
            f += h == 1 ? stroke.fSide1 : stroke.fSide0;
            w += h == 1 ? stroke.wSide1 : stroke.wSide0;
        }
    }
    for (const BothStroke& stroke : Strokes) {
        if (Within(c, stroke.from, stroke.to)) {
            f += stroke.f;
            w += stroke.w;
        }
    }
    if (Within(c, 892, 949)) {
        if (w < 128 || w > 192) w += 3;
        if (f < 252) f -= 3;
    }
    // While the wings spin, the body weaves.
    if (Within(c, 990, 1373)) {
        BossBody.x += 1.4 * EnemyCos[ReduceAngle(4 * c - 120)];
        BossBody.y += 0.5 * EnemySin[ReduceAngle(2 * c - 124)];
    }
    if (c == 1430) {
        f = 0;
        w = 128;
    }
    // The left wing swings towards the player, follows it, and swings back.
    if (c == 1460) {
        h = w - AimFromCentre();
        h = (h > 128 || h < -128) ? h / 30 : h / -30;
    }
    if (Within(c, 1460, 1489)) {
        f -= 1;
        w += h;
    }
    if (Within(c, 1490, 1699)) w = AimFromCentre();
    if (c == 1700) h = (128 - w) / 30;
    if (Within(c, 1700, 1729)) {
        f += 1;
        w += h;
    }
    if (c == 1730) w = 128;
    if (Within(c, 1740, 2291)) BossBody.x += 0.4 * EnemyCos[ReduceAngle(2 * c + 104)];
    if (c == 2330) {
        f = 33;
        w = 95;
    }
}

struct EscortCall {
    int32_t c;
    int32_t x, y;
};
constexpr EscortCall Escorts[] = {
    {1430, 50, 130},  {1430, 190, 130}, {1490, 24, 120}, {1490, 56, 100},
    {1550, 216, 120}, {1550, 184, 100}, {1610, 24, 120}, {1610, 56, 100},
    {1610, 216, 120}, {1610, 184, 100},
};

void CallEscorts(int32_t c) {
    for (const EscortCall& escort : Escorts) {
        if (c == escort.c) SpawnEnemy(SphereBeat, BossBody.level, 0, escort.x, escort.y);
    }
}

// A wall of bullets rising from the bottom edge, with gaps in a pattern of eight.
void BottomWall(int32_t) {
    const int32_t x = Whole(BossBody.x);
    for (int32_t n = 0; n < 64; ++n) {
        const int32_t angle = 128 + 2 * n;
        if (n % 8 < 5) {
            SpawnBullet(x, 239, 1.3, angle, 10, Straight);
            SpawnBullet(x, 239, 0.9, angle, 10, Straight);
        }
        if (n % 8 > 2) {
            SpawnBullet(x, 239, 1.1, angle, 10, Straight);
            SpawnBullet(x, 239, 0.7, angle, 10, Straight);
        }
    }
    SpawnBullet(x, 239, 1.1, 0, 10, Straight);
    SpawnBullet(x, 239, 0.7, 0, 10, Straight);
}

constexpr Muzzle Sting{0, 52};
constexpr Muzzle Head{0, -34};

void StingRing(int32_t) { FireFan(BossBody, Sting, 16, 0, 16, 1.8, 18); }

// A wing at orbit angle theta fires two bullets along theta, 3 units to either side of its point.
void TwinStream(int32_t p) {
    const EnemyRecord& part = BossParts[p];
    const int32_t theta = p == 0 ? OrbitW() : OrbitF();
    for (int32_t side : {64, 192}) {
        const int32_t across = ReduceAngle(theta + side);
        SpawnBullet(Whole(part.x + 3 * EnemyCos[across]), Whole(part.y + 3 * EnemySin[across]), 2.2,
                    theta, 7, WallBurst);
    }
}

// The wing chosen at c 400 streams first, then the other, then both.
int32_t FirstStreamer() { return Step() == 1 ? 1 : 0; }
void StreamsOfFirst(int32_t) { TwinStream(FirstStreamer()); }
void StreamsOfOther(int32_t) { TwinStream(1 - FirstStreamer()); }
void StreamsOfBoth(int32_t) {
    TwinStream(0);
    TwinStream(1);
}

// Bullets from the points of the wings' ellipse, `step` steps apart round it.
void FromOrbit(int32_t step, double speed, int32_t graphic, int32_t (*heading)(int32_t, Point)) {
    for (int32_t theta = 0; theta < 256; theta += step) {
        const Point o = Orbit(theta);
        SpawnBullet(Whole(o.x), Whole(o.y), speed, heading(theta, o), graphic, Straight);
    }
}

// A wall of parallel bullets, all at the aim from the centre.
int32_t CentreAim(int32_t, Point) { return AimFromCentre(); }
void DenseParallelWall(int32_t) { FromOrbit(4, 1.1, 9, CentreAim); }
void SparseParallelWall(int32_t) { FromOrbit(8, 1.1, 9, CentreAim); }

void InwardRing(int32_t) {
    FromOrbit(8, 2.0, 0, [](int32_t theta, Point) { return theta + 128; });
}

// Every point aims at a spot a third of the way from the player towards the bee.
Point ThirdWay() {
    return {EnemyPlayerX + Whole(BossBody.x - EnemyPlayerX) / 3.0,
            EnemyPlayerY + Whole(BossBody.y - EnemyPlayerY) / 3.0};
}
void ConvergingRing(int32_t) {
    FromOrbit(4, 1.8, 8, [](int32_t, Point o) {
        const Point p = ThirdWay();
        return AngleFromVector(p.x - o.x, p.y - o.y);
    });
}

void AimLeftWingHigh(int32_t) {
    BeeAimA() = AimFrom(BossParts[0].x, BossParts[0].y - 16);
}

// c mod 60 < 24: a pair about the stored aim, four from c 1610 on.
void LeftWingBursts(int32_t c) {
    if (c % 60 >= 24) {
        return;
    }
    static constexpr int32_t Pair[] = {-10, 10};
    static constexpr int32_t Four[] = {-5, 5, -15, 15};
    const int32_t* offsets = c <= 1609 ? Pair : Four;
    const int32_t count = c <= 1609 ? 2 : 4;
    const EnemyRecord& left = BossParts[0];
    for (int32_t i = 0; i < count; ++i) {
        SpawnBullet(Whole(left.x), Whole(left.y), 2.1, BeeAimA() + offsets[i], 16, Straight);
    }
}

// c mod 24 < 12: both wings spin four-armed crosses in opposite senses.
void WingCrosses(int32_t c) {
    if (c % 24 >= 12) {
        return;
    }
    const int32_t turn = c % 256;
    FireFan(Whole(BossParts[0].x), Whole(BossParts[0].y), 4, turn, 64, 1.7, 14, Straight);
    FireFan(Whole(BossParts[1].x), Whole(BossParts[1].y), 4, 256 - turn, 64, 1.7, 14, Straight);
}

void HeadFan(int32_t) {
    FireFan(BossBody, Head, 9, AimFrom(BossBody, Head) - 48, 16, 1.9, 7);
}

// The aim is taken at c mod 48 = 0 and held for five shots.
void StingBursts(int32_t c) {
    if (c % 48 == 0) BeeAimB() = AimFrom(BossBody, Sting);
    if (c % 48 < 30) FireFromMuzzle(BossBody, Sting, 1.8, BeeAimB(), 18);
}

constexpr FiringRow BeeFire[] = {
    {AtFrame(165), BottomWall},
    {{240, 360, 20}, StingRing},
    {{420, 543, 2}, StreamsOfFirst},
    {{580, 703, 2}, StreamsOfOther},
    {{768, 891, 2}, StreamsOfBoth},
    {AtFrame(1020), DenseParallelWall},
    {AtFrame(1200), DenseParallelWall},
    {AtFrame(1816), SparseParallelWall},
    {AtFrame(1936), SparseParallelWall},
    {AtFrame(2056), SparseParallelWall},
    {AtFrame(1080), InwardRing},
    {AtFrame(1230), InwardRing},
    {AtFrame(1290), InwardRing},
    {AtFrame(1140), ConvergingRing},
    {AtFrame(1260), ConvergingRing},
    {AtFrame(1320), ConvergingRing},
    {AtFrame(1490), AimLeftWingHigh},
    {AtFrame(1550), AimLeftWingHigh},
    {AtFrame(1610), AimLeftWingHigh},
    {AtFrame(1670), AimLeftWingHigh},
    {{1490, 1699, 6}, LeftWingBursts},
    {{1740, 2291, 2}, WingCrosses},
    {{1950, 2291, 20}, HeadFan},
    {{2040, 2291, 6}, StingBursts},
};

void Bee() {
    const int32_t t = BossBody.age;
    const int32_t c = t % BeeCycle;
    BobPhase() = (BobPhase() + 4) % 256;
    BossBody.y += EnemyCos[BobPhase()];
    BossParts[0].vx = BossParts[0].vy = BossParts[1].vx = BossParts[1].vy = 0;
    const Point w = Orbit(OrbitW());
    const Point f = Orbit(OrbitF());
    BossParts[0].x = w.x;
    BossParts[0].y = w.y;
    BossParts[1].x = f.x;
    BossParts[1].y = f.y;
    EndBossAfter(t, BeeFrames);
    if ((t > BeeFrames || BossBody.hp <= LowHp) && ProtoBeatLowHpMessageDone == 0) {
        ProtoBeatLowHpMessageDone = 1;
        ShipMessage(316, 306);
    }
    if (t == 0) {
        ShipMessage(315, 305);
    }
    // The ground runs backwards, set once at the start of the form.
    if (InWindow(t, {15, 120, 15})) {
        SetScroll(-0.5 * (t / 15));
    }
    BeeMovement(c);
    Wings(c);
    CallEscorts(c);
    if (LevelIn(BossBody.level, 1, 2)) {
        RunFiringTable(c, BeeFire);
    }
    OrbitW() = ReduceAngle(OrbitW());
    OrbitF() = ReduceAngle(OrbitF());
}

}  // namespace

void UpdateProtoBeat() {
    switch (BossPhase()) {
        case ProtoBeatEntry:
            Entry();
            // The fighter form starts in the frame the entry ends, at its age 0.
            if (BossPhase() == ProtoBeatFighter) FighterForm();
            break;
        case ProtoBeatFighter: FighterForm(); break;
        case ProtoBeatChange:
            Change();
            // The bee form starts in the frame the change ends.
            if (BossPhase() == ProtoBeatBee) Bee();
            break;
        case ProtoBeatBee: Bee(); break;
    }
}
