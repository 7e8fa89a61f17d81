// Kakka Goddess, the final boss: a staged entry that drives the ground, the overlay and her own
// song; a first form of three 3600-frame cycles; a transformation; a second form with two hands
// over three 2880-frame cycles; a dash; and a last stand that ends only when she is destroyed.
#include "behaviours/boss_kakka_goddess.h"

#include "behaviours/boss_common.h"
#include "behaviours/bosses.h"
#include "behaviours/fire_patterns.h"
#include "core/songs.h"
#include "core/sound_table.h"
#include "engine/background.h"
#include "engine/bosses.h"
#include "engine/enemy_bullets.h"
#include "stages/operator_messages.h"

namespace {

// The fields of the fight kept in the right hand's record, which stays a plain record until the
// second form makes it a hand.
int32_t& Stage() { return BossParts[1].work2; }
int32_t& Cycles() { return BossParts[1].work0; }
int32_t& Pose() { return BossParts[1].work1; }

bool Within(int32_t c, int32_t a, int32_t b) { return InWindow(c, {a, b, 1}); }

// At level 0 the goddess keeps her whole timeline but lets no bullet go.
void ShootFrom(int32_t x, int32_t y, double speed, int32_t angle, int32_t graphic,
               int32_t modifier = Straight) {
    if (BossBody.level == 0) {
        return;
    }
    SpawnBullet(x, y, speed, angle, graphic, modifier);
}

void Shoot(Muzzle gun, double speed, int32_t angle, int32_t graphic, int32_t modifier = Straight) {
    const FieldPoint start = MuzzlePoint(BossBody, gun);
    ShootFrom(start.x, start.y, speed, angle, graphic, modifier);
}

void ShootFan(Muzzle gun, int32_t count, int32_t first, int32_t step, double speed, int32_t graphic) {
    for (int32_t i = 0; i < count; ++i) {
        Shoot(gun, speed, first + step * i, graphic);
    }
}

int32_t Aim(Muzzle gun) { return AimFrom(BossBody, gun); }

// A new stored angle closer than `gap` steps to its neighbour's (the difference taken the short
// way round) is pushed `gap` steps further from it; an equal one goes the lower way.
int32_t KeepApart(int32_t angle, int32_t neighbour, int32_t gap) {
    const int32_t d = ReduceAngle(angle - neighbour + 128) - 128;
    if (d > -gap && d < gap) {
        return ReduceAngle(d <= 0 ? angle - gap : angle + gap);
    }
    return angle;
}

// A layout change always stops the sideways scroll; the ground drifts down at 0.5 unless the
// moment asks for another speed.
void SetLayout(int32_t layout, double vertical = 0.5) {
    BackgroundLayout = layout;
    HorizontalScrollSpeed = 0;
    VerticalScrollSpeed = vertical;
}

// Timed cues of the ground, the overlay, messages, songs, sounds and poses.
enum CueKind : int32_t { CueOverlay, CueLayout, CueMessage, CueSong, CuePose, CueSound };
struct Cue {
    int32_t age;
    int32_t kind;
    int32_t value;
};

void PlayCues(const Cue* cues, int32_t count, int32_t age) {
    for (int32_t i = 0; i < count; ++i) {
        const Cue& cue = cues[i];
        if (cue.age != age) {
            continue;
        }
        switch (cue.kind) {
            case CueOverlay: BackgroundOverlay = cue.value; break;
            case CueLayout: SetLayout(cue.value); break;
            case CueMessage: StartOperatorMessage(cue.value); break;
            // Her song rises out of silence over two seconds.
            case CueSong: PlaySong(cue.value, 2000); break;
            case CuePose: Pose() = cue.value; break;
            case CueSound: PlaySoundEntry(cue.value); break;
        }
    }
}

template <int32_t N>
void PlayCues(const Cue (&cues)[N], int32_t age) {
    PlayCues(cues, N, age);
}

// ---------------------------------------------------------------------------------------------
// Stage 0, the entry: the ground flickers between two layouts under the overlay while she forms.

constexpr int32_t EntryFrames = 600;
constexpr Cue EntryCues[] = {
    {0, CuePose, 8},         {0, CueLayout, 8},       {0, CueOverlay, 1},
    {18, CueOverlay, 0},     {90, CueOverlay, 1},     {108, CueLayout, 3},
    {150, CueLayout, 8},     {168, CueOverlay, 0},    {240, CueOverlay, 1},
    {258, CueLayout, 3},     {390, CueLayout, 8},     {450, CueOverlay, 0},
    {480, CueMessage, 232},  {480, CueSong, SongFinalBoss},
};

void StartFirstForm() {
    BossBody.halfWidth = 80;
    BossBody.halfHeight = 48;
    OpenBossGate();
    BossBody.age = 0;
    Cycles() = 0;
    Stage() = KakkaFirstForm;
}

void Entry() {
    const int32_t a = BossBody.age;
    if (a == 0) {
        BossBody.vx = 0;
        BossBody.vy = 0;
    }
    PlayCues(EntryCues, a);
    if (a == EntryFrames) {
        StartFirstForm();
    }
}

// ---------------------------------------------------------------------------------------------
// Stage 1, the first form.

constexpr int32_t FirstCycleFrames = 3600;
constexpr int32_t FirstFormCycles = 3;
constexpr int32_t FirstFormEndHp = 15000;

// Muzzles, left and right (x, y the body after this frame's bob).
constexpr Muzzle HandL{-74, 26}, HandR{74, 26};
constexpr Muzzle FingersL[3] = {{-68, -25}, {-79, -19}, {-90, -14}};
constexpr Muzzle FingersR[3] = {{68, -25}, {79, -19}, {90, -14}};
constexpr Muzzle EyeL{-10, -21}, EyeR{10, -21};
constexpr Muzzle Mouth{0, 12};
constexpr Muzzle Brow{0, -21};

// The six finger-stream angles: left F1, right F1, left F2, right F2, left F3, right F3.
int32_t& StreamAngle(int32_t finger, int32_t side) {
    int32_t* const fields[3][2] = {{&BossBody.work0, &BossBody.work1},
                                   {&BossBody.work2, &BossParts[0].work0},
                                   {&BossParts[0].work1, &BossParts[0].work2}};
    return *fields[finger][side];
}
const Muzzle& Finger(int32_t finger, int32_t side) {
    return side == 0 ? FingersL[finger] : FingersR[finger];
}

// The sweeping lines: centres A (left) and W (right), their rates, the half-spread s.
double& LineA() { return BossBody.auxB; }
double& RateA() { return BossBody.auxA; }
double& LineW() { return BossParts[0].auxB; }
double& RateW() { return BossParts[0].auxA; }
int32_t& Spread() { return BossBody.work0; }
int32_t& SideFlag() { return BossParts[0].work1; }

// A rate that carries the line centres from where they are to (a, w) in n frames.
void AimLines(double a, double w, int32_t frames) {
    RateA() = (a - LineA()) / frames;
    RateW() = (w - LineW()) / frames;
}

int32_t Truncated(double angle) { return static_cast<int32_t>(angle); }

void HandFans(int32_t) {
    ShootFan(HandL, 16, Aim(HandL), 16, 1.0, 13);
    ShootFan(HandR, 16, Aim(HandR), 16, 1.0, 13);
}

// The ring comes from the hand on the player's far side first, then from the near one.
void RingFarHand(int32_t) {
    const bool right = BossBody.x > EnemyPlayerX;
    ShootFan(right ? FingersR[1] : FingersL[1], 16, 0, 16, 1.0, 13);
}
void RingNearHand(int32_t) {
    const bool right = BossBody.x > EnemyPlayerX;
    ShootFan(right ? FingersL[1] : FingersR[1], 16, 0, 16, 1.0, 13);
}

void MouthFan(int32_t) { ShootFan(Mouth, 7, Aim(Mouth) - 9, 3, 1.0, 10); }

void HandSpirals(int32_t a) {
    for (int32_t i = 0; i < 4; ++i) Shoot(HandL, 1.0, a + 64 * i, 13);
    for (int32_t i = 0; i < 4; ++i) Shoot(HandR, 1.0, -a + 64 * i, 13);
}

// The aims are taken at a mod 180 = 0 and fired again at 10, 20, 30 and 40.
void EyePairs(int32_t a) {
    if (a % 180 == 0) {
        BossBody.work0 = Aim(EyeL);
        BossBody.work1 = Aim(EyeR);
    }
    Shoot(EyeL, 1.5, BossBody.work0, 16);
    Shoot(EyeL, 1.5, BossBody.work0 + 8, 16);
    Shoot(EyeR, 1.5, BossBody.work1, 16);
    Shoot(EyeR, 1.5, BossBody.work1 - 8, 16);
}

void FingerRings(int32_t a) {
    const int32_t m = (a % 80) * 4;
    const int32_t finger = (a % 60) / 20;
    for (int32_t i = 0; i < 16; ++i) Shoot(FingersL[finger], 1.0, m + 16 * i, 13);
    for (int32_t i = 0; i < 16; ++i) Shoot(FingersR[finger], 1.0, 16 * i - m, 13);
}

// Finger streams: each finger takes its aim when it joins (F1 at 930, F2 at 1020, F3 at 1110),
// kept apart from the finger before it, and streams bouncing shots every 3 frames.
constexpr int32_t StreamStart[3] = {930, 1020, 1110};
constexpr int32_t StreamGap[3] = {0, 8, 16};

void FingerStreams(int32_t a) {
    for (int32_t f = 0; f < 3; ++f) {
        if (a != StreamStart[f]) {
            continue;
        }
        for (int32_t side = 0; side < 2; ++side) {
            const int32_t aim = ReduceAngle(Aim(Finger(f, side)));
            StreamAngle(f, side) =
                f == 0 ? aim : KeepApart(aim, StreamAngle(f - 1, side), StreamGap[f]);
        }
    }
    if (a % 3 == 0) {
        for (int32_t f = 0; f < 3; ++f) {
            if (a < StreamStart[f]) {
                continue;
            }
            for (int32_t side = 0; side < 2; ++side) {
                Shoot(Finger(f, side), 4.0, StreamAngle(f, side), 3, BounceOnce);
            }
        }
    }
    if (a == 1200 || a == 1216 || a == 1232 || a == 1248) {
        const int32_t turn = EnemyPlayerX < 120 ? 1 : -1;
        for (int32_t f = 0; f < 3; ++f) {
            for (int32_t side = 0; side < 2; ++side) {
                StreamAngle(f, side) = ReduceAngle(StreamAngle(f, side) + turn);
            }
        }
    }
}

void StreamBursts(int32_t) {
    for (int32_t f = 0; f < 3; ++f) {
        for (int32_t side = 0; side < 2; ++side) {
            Shoot(Finger(f, side), 4.0, StreamAngle(f, side), 2, SpinEmitterBounce);
        }
    }
}

// The sweeping lines: the two centres glide in four stretches while the spread narrows and
// widens; the eyes throw fans between them.
struct Span {
    int32_t from, to;
};
constexpr Span LineGlides[] = {{1521, 1640}, {1861, 1950}, {2011, 2190}, {2251, 2340}};
constexpr int32_t SpreadWidens[] = {1810, 1820, 1830, 2250, 2260, 2270, 2280, 2290, 2300};

void SweepingLines(int32_t a) {
    if (a == 1520) {
        LineA() = Aim(FingersL[1]);
        LineW() = Aim(FingersR[1]);
        Spread() = 32;
        RateA() = (40 - LineA()) / 120;
        RateW() = (88 - LineW()) / 120;
        return;
    }
    for (const Span& glide : LineGlides) {
        if (Within(a, glide.from, glide.to)) {
            LineA() += RateA();
            LineW() += RateW();
        }
    }
    if (InWindow(a, {1521, 1744, 8})) {
        Spread() -= 1;
    }
    for (int32_t widen : SpreadWidens) {
        if (a == widen) {
            Spread() += 1;
        }
    }
    if (a == 1860) {
        SideFlag() = EnemyPlayerX < 120 ? 1 : 0;
        if (SideFlag() == 1) {
            AimLines(56, 100, 90);
        } else {
            AimLines(28, 72, 90);
        }
    }
    if (a == 2010) {
        if (SideFlag() == 1) {
            AimLines(28, 72, 180);
        } else {
            AimLines(56, 100, 180);
        }
    }
    if (a == 2250) {
        AimLines(40, 88, 90);
    }
    const int32_t s = Spread();
    if (InWindow(a, {1560, 2357, 2})) {
        Shoot(FingersL[1], 5.0, Truncated(LineA() + s), 16);
        Shoot(FingersL[1], 5.0, Truncated(LineA() - s), 16);
        Shoot(FingersL[0], 5.0, Truncated(LineA() - 2 * s), 16);
        Shoot(FingersL[2], 5.0, Truncated(LineA() + 2 * s), 16);
        Shoot(FingersR[1], 5.0, Truncated(LineW() + s), 16);
        Shoot(FingersR[1], 5.0, Truncated(LineW() - s), 16);
        Shoot(FingersR[0], 5.0, Truncated(LineW() + 2 * s), 16);
        Shoot(FingersR[2], 5.0, Truncated(LineW() - 2 * s), 16);
    }
    if (Within(a, 1560, 2219)) {
        const int32_t c = a % 120;
        if (c == 0 || c == 60) {
            const Muzzle eye = c == 0 ? EyeL : EyeR;
            BossBody.work1 = Aim(eye);
            ShootFan(eye, 9, BossBody.work1 - 24, 6, 1.1, 2);
        }
        if (c == 12 || c == 72) {
            ShootFan(c == 12 ? EyeL : EyeR, 8, BossBody.work1 - 21, 6, 1.1, 4);
        }
    }
}

void TrailPair(int32_t) {
    const int32_t s = Spread();
    Shoot(FingersL[1], 2.8, Truncated(LineA() + s), 0, TrailEmitter);
    Shoot(FingersR[1], 2.8, Truncated(LineW() - s), 0, TrailEmitter);
}

void TrailQuartet(int32_t) {
    const int32_t s = Spread();
    Shoot(FingersL[2], 2.8, Truncated(LineA() + 2 * s), 0, TrailEmitter);
    Shoot(FingersR[2], 2.8, Truncated(LineW() - 2 * s), 0, TrailEmitter);
    Shoot(FingersL[0], 2.8, Truncated(LineA() - 2 * s), 0, TrailEmitter);
    Shoot(FingersR[0], 2.8, Truncated(LineW() + 2 * s), 0, TrailEmitter);
}

// Hand spirals: one hand, chosen at the start of the window, spins a six-armed spiral that
// swings back and forth every 48 frames; the mouth and the brow add aimed fans and pairs.
void HandSpiralWindow(int32_t a) {
    int32_t& side = BossBody.work0;
    int32_t& spiral = BossBody.work1;
    if (a == 2530 || a == 3010) {
        side = BossBody.x > EnemyPlayerX ? 0 : 1;
        spiral = Aim(EyeL) + 21;
    }
    const bool firstHalf = (a - 34) % 96 <= 47;
    spiral += (firstHalf == (side == 0)) ? -1 : 1;
    if (a % 3 == 0) {
        for (int32_t i = 0; i < 6; ++i) Shoot(side == 1 ? HandR : HandL, 1.6, spiral + 43 * i, 3);
    }
    int32_t& q = BossBody.work2;
    if (a % 30 == 10) {
        q = Aim(Mouth);
        ShootFan(Mouth, 7, q - 63, 21, 1.3, 6);
    }
    if (a % 30 == 20) {
        ShootFan(Mouth, 6, q - 52, 21, 1.3, 2);
    }
    int32_t& o = BossParts[0].work0;
    const int32_t r = a % 60;
    if (r == 40) {
        o = Aim(Brow);
    }
    if (r == 40 || r == 45 || r == 50) {
        Shoot(EyeL, 1.8, o + 2, 16);
        Shoot(EyeR, 1.8, o - 2, 16);
    }
}

constexpr FiringRow FirstFormFire[] = {
    {{0, 0, 1}, HandFans},
    {{60, 60, 1}, RingFarHand},
    {{90, 90, 1}, RingNearHand},
    {{150, 749, 60, 30}, MouthFan},
    {{150, 749, 6}, HandSpirals},
    {{150, 749, 180, 0}, EyePairs},
    {{150, 749, 180, 10}, EyePairs},
    {{150, 749, 180, 20}, EyePairs},
    {{150, 749, 180, 30}, EyePairs},
    {{150, 749, 180, 40}, EyePairs},
    {{150, 749, 20}, FingerRings},
    {{930, 1309, 1}, FingerStreams},
    {{1310, 1310, 1}, StreamBursts},
    {{1520, 2357, 1}, SweepingLines},
    {{2358, 2358, 1}, TrailPair},
    {{2388, 2388, 1}, TrailQuartet},
    {{2530, 2889, 1}, HandSpiralWindow},
    {{3010, 3369, 1}, HandSpiralWindow},
};

// Poses of the first form: her arms open with each hand-spiral window and close after it.
void FirstFormPose(int32_t a) {
    if (a == 0) {
        Pose() = 3;
    }
    if (a == 750 || a == 2890 || a == 3370) {
        Pose() = 0;
    }
    if (a == 2530 || a == 3010) {
        Pose() = BossBody.x > EnemyPlayerX ? 1 : 2;
    }
}

void FirstFormBackground(int32_t a) {
    const int32_t r = a % 240;
    if (r == 0) BackgroundOverlay = 0;
    if (r == 120) BackgroundOverlay = 1;
    if (r == 150) SetLayout(3);
    if (r == 210) SetLayout(8);
}

// The break runs the rest of the frame at age 0: the age-0 volley fires, and the transformation
// takes its first step in the same frame.
constexpr PhaseBreak FirstFormBreak{KeepPhase, 1, FirstFormEndHp, 3, {234, 234}};

void FirstForm() {
    BossBody.y -= EnemySin[ReduceAngle(BossBody.age)] * 0.15;
    if (BossBody.age == FirstCycleFrames) {
        Cycles() += 1;
        BossBody.age = 0;
    }
    const int32_t a = BossBody.age;
    FirstFormPose(a);
    if (a == 1740) {
        StartOperatorMessage(233);
    }
    FirstFormBackground(a);
    if (Cycles() >= FirstFormCycles || BossBody.hp <= FirstFormEndHp) {
        BreakBossPhase(FirstFormBreak);
        BossBody.halfWidth = 48;
        BossBody.halfHeight = 48;
        Cycles() = 0;
        Stage() = KakkaTransformation;
    }
    RunFiringTable(BossBody.age, FirstFormFire);
}

// ---------------------------------------------------------------------------------------------
// Stage 2, the transformation: she sinks, the ground stops, and she splits into her second form.

constexpr int32_t TransformationFrames = 130;
constexpr Cue TransformationCues[] = {
    {0, CuePose, 0},          {0, CueOverlay, 1},     {30, CueLayout, 3},
    {90, CueSound, SoundBurst}, {90, CueMessage, 235}, {90, CuePose, 6},
    {108, CueSound, SoundFreeze}, {108, CueOverlay, 0}, {108, CuePose, 4},
};

void StartSecondForm() {
    Stage() = KakkaSecondForm;
    BossBody.age = 0;
    for (EnemyRecord& hand : BossParts) {
        hand.active = 1;
        hand.halfWidth = 28;
        hand.halfHeight = 28;
    }
    OpenBossGate();
}

void Transformation() {
    const int32_t e = BossBody.age;
    PlayCues(TransformationCues, e);
    if (e == 0) {
        BossBody.vx = 0;
        BossBody.vy = (56 - BossBody.y) / 30;
    }
    if (e == 30) {
        BossBody.vx = 0;
        BossBody.vy = 0;
    }
    if (e == 90) {
        SetLayout(2, 0);
    }
    if (e == TransformationFrames) {
        StartSecondForm();
    }
}

// ---------------------------------------------------------------------------------------------
// Stage 3, the second form.

constexpr int32_t SecondCycleFrames = 2880;
constexpr int32_t SecondFormCycles = 2;  // the form ends when the count exceeds this
constexpr int32_t SecondFormEndHp = 3000;
constexpr int32_t LastStandHp = 2999;

constexpr Muzzle HandHL{-92, -42}, HandHR{92, -42};
constexpr Muzzle ClawsL[3] = {{-36, -14}, {-47, -20}, {-57, -24}};
constexpr Muzzle ClawsR[3] = {{36, -14}, {47, -20}, {57, -24}};
constexpr Muzzle Chest{0, 14};

int32_t& SideD() { return BossBody.work0; }
int32_t& AimB() { return BossBody.work1; }
int32_t& WeaveFlag() { return BossBody.work1; }
int32_t& AimQ() { return BossBody.work2; }
int32_t& AimO() { return BossParts[0].work0; }

void PlaceHands() {
    BossParts[0].x = BossBody.x - 84;
    BossParts[0].y = BossBody.y - 28;
    BossParts[1].x = BossBody.x + 84;
    BossParts[1].y = BossBody.y - 28;
}

// The ground of the second form, the same in every cycle.
struct GroundChange {
    int32_t layout;
    double vertical;
    int32_t ages[9];
};
constexpr GroundChange SecondFormGround[] = {
    {10, -2, {420, 570, 870, 1236, 1308, 1380, 1452, 1770, 2610}},
    {9, -4, {450, 660, 900, 1218, 1290, 1362, 1434, 1890, 2490}},
    {2, -4, {600, 750, 960, 1254, 1326, 1398, 1470, 2130, 2730}},
    {11, -2, {630, 720, 930, 1200, 1272, 1344, 1416, 2010, 2370}},
};

void SecondFormBackground(int32_t e) {
    // The field starts to race backwards, once.
    if (Cycles() == 0 && InWindow(e, {12, 96, 12})) {
        SetLayout(2, -0.5 * (e / 12));
    }
    for (const GroundChange& change : SecondFormGround) {
        for (int32_t age : change.ages) {
            if (age == e) {
                SetLayout(change.layout, change.vertical);
            }
        }
    }
}

// A move to P sets v = (P - position) / 60; in the 6-frame ramp the velocity is doubled at +6
// and +12 and halved at +18 and +24, so that the move ends on P after 30 frames.
void MoveTo(double px, double py) {
    BossBody.vx = (px - BossBody.x) / 60;
    BossBody.vy = (py - BossBody.y) / 60;
}

void Ramp(int32_t since) {
    if (since == 6 || since == 12) {
        BossBody.vx *= 2;
        BossBody.vy *= 2;
    }
    if (since == 18 || since == 24) {
        BossBody.vx /= 2;
        BossBody.vy /= 2;
    }
}

// The ramped moves: from each start the boss glides to its point in 30 frames.
struct RampedMove {
    int32_t start;
    double xRight, xLeft;  // for d = 1 and d = 0
    double y;
};
constexpr RampedMove SecondFormMoves[] = {
    {270, 168, 72, 68},
    {300, 88, 152, 80},
    {810, 176, 64, 68},
    {900, 64, 176, 56},
    {990, 120, 120, 56},
};

// The weave of 1860-2039: x moves by a ramp, y only half way.
constexpr double HoldX = -1;  // vx 0
struct Weave {
    int32_t start;
    double xFlag, xOther;
    double y;
};
constexpr Weave SecondFormWeave[] = {
    {1860, 180, 60, 32},  {1890, HoldX, HoldX, 48}, {1920, 120, 120, 64},
    {1950, 60, 180, 48},  {1980, HoldX, HoldX, 32}, {2010, 120, 120, 56},
};

// The stops after the ramped moves, and the dive: a divisor of 204 where the ramp wants 240
// carries her past y 150.
constexpr BossEvent SecondFormEvents[] = {
    StopAt(330),
    StopAt(840),
    StopAt(930),
    StopAt(1020),
    GlideToAt(2040, 120, 150, 204),
    ScaleVelocityAt(2052, 2),
    ScaleVelocityAt(2064, 2),
    ScaleVelocityAt(2106, 0.5),
    ScaleVelocityAt(2118, 0.5),
    StopAt(2130),
    StopAt(2672),
};

void SecondFormMovement(int32_t e) {
    if (e == 270) {
        SideD() = EnemyPlayerX >= 120 ? 1 : 0;
    }
    for (const RampedMove& move : SecondFormMoves) {
        if (e == move.start) {
            MoveTo(SideD() == 1 ? move.xRight : move.xLeft, move.y);
        }
        Ramp(e - move.start);
    }
    RunBossEvents(e, SecondFormEvents);
    if (e == 1860) {
        WeaveFlag() = EnemyPlayerX <= 120 ? 1 : 0;
    }
    for (const Weave& weave : SecondFormWeave) {
        if (e == weave.start) {
            const double x = WeaveFlag() == 1 ? weave.xFlag : weave.xOther;
            BossBody.vx = x == HoldX ? 0 : (x - BossBody.x) / 60;
            BossBody.vy = (weave.y - BossBody.y) / 60;
        }
    }
    if (Within(e, 1860, 2039)) {
        const int32_t r = e % 30;
        if (r == 6 || r == 12) BossBody.vx *= 2;
        if (r == 18 || r == 24) BossBody.vx /= 2;
    }
    if (e == 2160) {
        SideD() = EnemyPlayerX > 120 ? 1 : -1;
        BossBody.vy = (56 - BossBody.y) / 512;
    }
    if (Within(e, 2160, 2671)) {
        BossBody.vx = 3 * SideD() * EnemyCos[ReduceAngle(e - 2160)];
    }
}

void HandWalls(int32_t) {
    SideD() = Aim(HandHL);
    AimB() = Aim(HandHR);
    ShootFan(HandHL, 13, SideD() - 42, 7, 2.7, 13);
    ShootFan(HandHR, 13, AimB() - 42, 7, 2.7, 13);
}

void ClawShots(const Muzzle (&claws)[3], double speed) {
    for (const Muzzle& claw : claws) Shoot(claw, speed, Aim(claw), 2);
}

void LeftClawsSpeeding(int32_t e) { ClawShots(ClawsL, (e - 60) * 0.15 + 1.5); }
void RightClawsSpeeding(int32_t e) { ClawShots(ClawsR, (e - 90) * 0.15 + 1.5); }
void AllClawsSpeeding(int32_t e) {
    ClawShots(ClawsL, (e - 120) * 0.15 + 1.5);
    ClawShots(ClawsR, (e - 120) * 0.15 + 1.5);
}
void AllClawsFast(int32_t) {
    ClawShots(ClawsL, 4.2);
    ClawShots(ClawsR, 4.2);
}

// Eight bullets of rising speed from one hand, sweeping two steps a frame.
void HandSweep(int32_t e, int32_t rightBase, int32_t leftBase) {
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t angle = SideD() == 1 ? 2 * (e + i) - rightBase : leftBase - 2 * (e + i);
        Shoot(SideD() == 1 ? HandHR : HandHL, 0.6 + 0.3 * i, angle, 7);
    }
}
void HandSweepEarly(int32_t e) { HandSweep(e, 468, 852); }
void HandSweepLate(int32_t e) { HandSweep(e, 708, 1092); }

// The clusters, for d = 1 (base - e) and d = 0 (e - base), each shot at its offset: the two
// sides are not mirrors of each other.
struct ClusterShot {
    int32_t baseRight, baseLeft;
    int32_t offset;
    double speed;
};
constexpr ClusterShot Clusters[] = {
    {473, 99, 0, 2.48},  {478, 94, 0, 2.5},   {478, 94, 5, 2.52},  {478, 94, -3, 2.21},
    {478, 94, 3, 2.21},  {476, 92, 0, 2.79},  {480, 96, 0, 2.79},  {573, 199, 0, 2.48},
    {573, 199, 5, 2.5},  {573, 199, 10, 2.52}, {573, 199, 2, 2.21}, {573, 199, 8, 2.21},
    {576, 192, 0, 2.79}, {580, 196, 0, 2.79},
};

void ChestClusters(int32_t e) {
    for (const ClusterShot& shot : Clusters) {
        const int32_t base = SideD() == 1 ? shot.baseRight - e : e - shot.baseLeft;
        Shoot(Chest, shot.speed, base + shot.offset, 6);
    }
}

void ClawCrossAims(int32_t) {
    AimB() = Aim(Chest);
    AimQ() = Aim(ClawsL[1]);
    AimO() = Aim(ClawsR[1]);
}

void ClawCross(int32_t e) {
    const int32_t n = e - (e - 720) % 90;  // the start of this window: 720, 810 or 900
    if (e % 12 == 0) ShootFan(Chest, 7, AimB() - 48, 16, 1.8, 0);
    if (e % 12 == 6) ShootFan(Chest, 5, AimB() - 40, 16, 1.8, 0);
    if (e % 3 == 0) {
        const double speed = (e - n) * 0.1 + 1.1;
        Shoot(ClawsL[1], speed, AimQ(), 16);
        Shoot(ClawsL[0], speed, AimQ() - 8, 16);
        Shoot(ClawsL[2], speed, AimQ() + 8, 16);
        Shoot(ClawsR[1], speed, AimO(), 16);
        Shoot(ClawsR[0], speed, AimO() + 8, 16);
        Shoot(ClawsR[2], speed, AimO() - 8, 16);
    }
}

void PickSpearSide(int32_t) { SideD() = EnemyPlayerX < 120 ? 1 : -1; }

// The spearhead: a slow fan behind a head of fast bullets that spreads as it flies.
constexpr VolleyShot SpearHead[] = {
    {3.0, 0, 18},   {2.92, -1, 18}, {2.92, 1, 18}, {2.84, -1, 18}, {2.84, 1, 18},
    {2.76, -2, 18}, {2.76, 2, 18},  {2.68, -2, 18}, {2.68, 2, 18}, {2.61, -3, 18},
    {2.61, 3, 18},  {2.53, -4, 18}, {2.53, 4, 18},  {2.46, -5, 18}, {2.46, 5, 18},
    {2.38, -5, 18}, {2.38, 5, 18},  {2.31, -6, 18}, {2.31, 6, 18},  {2.24, -7, 18},
    {2.24, 7, 18},  {2.17, -8, 18}, {2.17, 8, 18},  {2.1, -9, 18},  {2.1, 9, 18},
};

void Spear(int32_t) {
    const Muzzle point{47 * SideD(), -20};
    const int32_t b = Aim(point);
    ShootFan(point, 13, b - 48, 8, 1.6, 2);
    for (const VolleyShot& shot : SpearHead) Shoot(point, shot.speed, b + shot.offset, shot.graphic);
    SideD() = -SideD();
}

void ClawWhips(int32_t e) {
    SideD() = Aim(ClawsL[1]);
    AimB() = Aim(ClawsR[1]);
    if (e % 8 == 0) {
        for (int32_t i = 0; i < 5; ++i) Shoot(ClawsL[1], 2.8, SideD() + 8 * i - (e - 1680), 13);
        for (int32_t i = 0; i < 5; ++i) Shoot(ClawsR[1], 2.8, AimB() + 8 * i + (e - 1712), 13);
    }
}

void ClawWhipsBack(int32_t e) {
    for (int32_t i = 0; i < 5; ++i) Shoot(ClawsL[1], 2.8, SideD() + 8 * i + (e - 1776), 13);
    for (int32_t i = 0; i < 5; ++i) Shoot(ClawsR[1], 2.8, AimB() + 8 * i - (e - 1744), 13);
}

// A wall with regular gaps, the doubled bullets in it slower.
void ChestWall(int32_t) {
    const int32_t a = Aim(Chest);
    for (int32_t i = 0; i < 64; ++i) {
        if (i % 10 < 5) Shoot(Chest, 2.8, a - 32 + i, 14);
        if (i % 10 == 2) Shoot(Chest, 2.5, a - 32 + i, 14);
    }
}

// The hand shots of the dive and the swings are placed straight into the pool, exactly as
// SpawnBullet places them.
void HandsOutward(int32_t) {
    Shoot(HandHL, 1.8, 128, 14);
    Shoot(HandHR, 1.8, 0, 14);
}
void HandsClosing(int32_t e) {
    Shoot(HandHL, 1.8, 2194 - e, 17);
    Shoot(HandHR, 1.8, e - 2066, 17);
}
void HandsDown(int32_t) {
    Shoot(HandHL, 1.8, 64, 17);
    Shoot(HandHR, 1.8, 64, 17);
}

void ClawRain(int32_t e) {
    const int32_t h = 2 * (e - 2160) % 32;
    const int32_t t = e % 64 >= 32 ? 96 - h : 32 + h;
    Shoot(ClawsL[1], 0.8, t, 5);
    Shoot(ClawsR[1], 0.8, t, 5);
    Shoot(ClawsL[0], 1.1, t, 7);
    Shoot(ClawsR[0], 1.1, t, 7);
    Shoot(ClawsL[2], 1.4, t, 3);
    Shoot(ClawsR[2], 1.4, t, 3);
}

constexpr FiringRow SecondFormFire[] = {
    {{0, 239, 8}, HandWalls},
    {{60, 77, 3}, LeftClawsSpeeding},
    {{90, 107, 3}, RightClawsSpeeding},
    {{120, 137, 3}, AllClawsSpeeding},
    {{138, 239, 3}, AllClawsFast},
    {{330, 447, 4}, HandSweepEarly},
    {{448, 575, 4}, HandSweepLate},
    {{330, 585, 16}, ChestClusters},
    {{720, 720, 1}, ClawCrossAims},
    {{810, 810, 1}, ClawCrossAims},
    {{900, 900, 1}, ClawCrossAims},
    {{720, 749, 1}, ClawCross},
    {{810, 839, 1}, ClawCross},
    {{900, 929, 1}, ClawCross},
    {{1050, 1050, 1}, PickSpearSide},
    {{1050, 1289, 40, 30}, Spear},
    {{1350, 1509, 20, 10}, Spear},
    {{1600, 1727, 1}, ClawWhips},
    {{1728, 1791, 8}, ClawWhipsBack},
    {{1800, 2039, 15}, ChestWall},
    {{2040, 2065, 4}, HandsOutward},
    {{2066, 2129, 4}, HandsClosing},
    {{2130, 2671, 4}, HandsDown},
    {{2160, 2671, 12}, ClawRain},
};

// The hand fans of age 0 still fire in the break frame, and the dash starts in it.
constexpr PhaseBreak SecondFormBreak{KeepPhase, 1, LastStandHp, 3, {236, 236}};

void SecondForm() {
    PlaceHands();
    if (BossBody.age == SecondCycleFrames) {
        Cycles() += 1;
        BossBody.age = 0;
    }
    const int32_t e = BossBody.age;
    SecondFormBackground(e);
    if (Cycles() > SecondFormCycles || BossBody.hp <= SecondFormEndHp) {
        BreakBossPhase(SecondFormBreak);
        BossBody.halfWidth = 48;
        BossBody.halfHeight = 48;
        Cycles() = 0;
        Pose() = 7;
        Stage() = KakkaDash;
        for (EnemyRecord& hand : BossParts) hand.active = 0;
        SetLayout(3);
    } else {
        SecondFormMovement(e);
    }
    RunFiringTable(BossBody.age, SecondFormFire);
}

// ---------------------------------------------------------------------------------------------
// Stage 4, the dash (no damage), and stage 5, the last stand.

constexpr int32_t DashFrames = 128;

// She flies off to the side away from the player and up, glides back to (120, 64) and gathers
// herself; no damage until the last stand.
constexpr BossEvent DashMoves[] = {
    SideVelocityAt(0, 3, -3, -3), ScaleVelocityAt(6, 0.5),  ScaleVelocityAt(12, 0.5),
    ScaleVelocityAt(18, 0.5),     StopAt(24),               GlideToAt(54, 120, 64, 240),
    ScaleVelocityAt(60, 2),       ScaleVelocityAt(66, 2),   ScaleVelocityAt(72, 2),
    ScaleVelocityAt(92, 0.5),     ScaleVelocityAt(98, 0.5), ScaleVelocityAt(104, 0.5),
    MessageAt(110, 237),          StopAt(110),
};
constexpr Cue DashCues[] = {
    {24, CueOverlay, 1}, {24, CueLayout, 8}, {54, CueOverlay, 0}, {110, CueSound, SoundBurst},
};

void Dash() {
    const int32_t c = BossBody.age;
    RunBossEvents(c, DashMoves);
    PlayCues(DashCues, c);
    if (c == DashFrames) {
        Pose() = 5;
        BossBody.age = 0;
        Stage() = KakkaLastStand;
        OpenBossGate();
    }
}

// Eight emitters on a circle of radius 48: a point at angle theta0 + 2 dir c fires at
// heading0 + 2 dir c (c <= 255) or heading0 + 3 dir c (c >= 256), from age `from` on.
struct Emitter {
    int32_t theta0;
    int32_t dir;
    int32_t heading0;
    int32_t from;
};
constexpr Emitter EmittersEarly[] = {
    {64, -1, 0, 0},     {192, -1, 128, 0},  {0, 1, 64, 64},    {128, 1, 192, 64},
    {128, -1, 64, 128}, {0, -1, 192, 128},  {64, 1, 128, 128}, {192, 1, 0, 128},
};
constexpr Emitter EmittersLate[] = {
    {64, -1, 0, 0},  {192, -1, 128, 0}, {128, -1, 64, 0}, {0, -1, 192, 0},
    {0, 1, 64, 0},   {128, 1, 192, 0},  {64, 1, 128, 0},  {192, 1, 0, 0},
};

void FireEmitters(const Emitter (&emitters)[8], int32_t c, int32_t turn) {
    for (const Emitter& emitter : emitters) {
        if (c < emitter.from) {
            continue;
        }
        // The circle angle grows without bound: reduced before the table lookup.
        const int32_t theta = ReduceAngle(emitter.theta0 + 2 * emitter.dir * c);
        const FieldPoint start = AlongFromExact(BossBody, 48, theta);
        ShootFrom(start.x, start.y, 1.9, emitter.heading0 + turn * emitter.dir * c, 14);
    }
}

void LastStand() {
    const int32_t c = BossBody.age;
    BossBody.y -= EnemySin[ReduceAngle(c)] * 0.15;
    if (c % 2 == 0) {
        if (c <= 255) {
            FireEmitters(EmittersEarly, c, 2);
        } else {
            FireEmitters(EmittersLate, c, 3);
        }
    }
    if (c >= 128 && c % 12 == 0) {
        Shoot(Chest, 2.0, Aim(Chest), 1);
    }
}

}  // namespace

void UpdateKakkaGoddess() {
    // A stage that ends hands over to the next in the same frame, at its age 0.
    if (Stage() == KakkaEntry) Entry();
    if (Stage() == KakkaFirstForm) FirstForm();
    if (Stage() == KakkaTransformation) Transformation();
    if (Stage() == KakkaSecondForm) SecondForm();
    if (Stage() == KakkaDash) Dash();
    if (Stage() == KakkaLastStand) LastStand();
}
