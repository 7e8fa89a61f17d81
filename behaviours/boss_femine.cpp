// Fatal Femine: a body with two gun pods on one fixed timeline of the body's age. It swings in,
// sprays acid and rain, turns its water wheel, launches Femine Bits, throws bullet boxes, drops
// on the player's column, sweeps the field firing huge beams and flies off the top at 1900.
// In the missions it notices a bomb, which breaks the mission's condition.
#include "behaviours/behaviours.h"
#include "behaviours/boss_common.h"
#include "behaviours/bosses.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "core/sound_table.h"
#include "engine/bosses.h"
#include "engine/enemy_bullets.h"
#include "engine/field.h"
#include "platform/random.h"
#include "stages/operator_messages.h"
#include "stages/stage_dispatcher.h"


namespace {

EnemyRecord& Body() { return BossBody; }
EnemyRecord& LeftGun() { return BossParts[0]; }
EnemyRecord& RightGun() { return BossParts[1]; }
EnemyRecord& Gun(int32_t side) { return BossParts[side == 0 ? 0 : 1]; }
EnemyRecord* const Records[3] = {&BossBody, &BossParts[0], &BossParts[1]};

// Where the behaviour keeps its state.
int32_t& Side() { return BossParts[0].work0; }          // s: 0 left, 1 right
int32_t& StoredBoxAim() { return BossParts[0].work1; }
int32_t& LeftMark() { return BossBody.work0; }          // the gun glows before its beam
int32_t& RightMark() { return BossBody.work1; }
int32_t& RainHeading() { return BossBody.work2; }
int32_t& SweepState() { return BossParts[1].work2; }
int32_t& SweepTick() { return BossParts[1].work1; }
int32_t& BombMark() { return BossParts[1].work0; }      // 1 from the boss update, 2 once noticed

constexpr Muzzle BodyLeft = {-36, -24};
constexpr Muzzle BodyRight = {36, -24};
constexpr Muzzle GunMuzzle = {0, 20};
constexpr Muzzle WheelCentre = {0, -28};
constexpr int32_t WheelRadius = 64;

// A point on the wheel around (x, y - 28).
FieldPoint OnWheel(int32_t angle) {
    const EnemyRecord& body = Body();
    return AlongExact(body.x + WheelCentre.dx, body.y + WheelCentre.dy, WheelRadius, angle);
}

// ---- Movement ------------------------------------------------------------------------------

constexpr BossEvent BodyEvents[] = {
    VelocityAt(0, -8, -0.9),
    VelocityAt(112, 0, 0),
    OpenGateAt(112),
    VariantMessageAt(120, 1, 319),
    // A climb of 54.
    VyAt(744, -1),
    VyAt(750, -2),
    VyAt(756, -3),
    VyAt(762, -2),
    VyAt(768, -1),
    VyAt(774, 0),
    // The drop on the player's column: 56 frames' worth of the way at 1170's velocity.
    ScaleVelocityAt(1174, 2),
    ScaleVelocityAt(1178, 2),
    ScaleVelocityAt(1186, 0.5),
    ScaleVelocityAt(1190, 0.5),
    StopAt(1194),
    VariantMessageAt(1240, 1, 320),
    VariantMessageAt(1500, 1, 321),
    VelocityAt(1702, 0, 0),
    VariantMessageAt(1900, 1, 322),
    ShutGateAt(1900),
    VyAt(1900, -3),
    EscapeAt(1960),
};

// The swing in: the body goes left, right and settles near (120, 49).
struct Ramp {
    int32_t first, last;
    double dvx;
};
constexpr Ramp EntryRamps[] = {{30, 61, 0.5}, {72, 103, -0.5}, {104, 111, 0.5}};

// The guns moved directly: lifted and returned, closed in and spread out.
struct GunShift {
    int32_t first, last;
    double leftDx, rightDx, dy;
};
constexpr GunShift GunShifts[] = {
    {202, 231, -0.5, 0.5, -2},
    {440, 469, 0.5, -0.5, 2},
    {1170, 1193, 0.9, -0.9, 0},
    {1678, 1701, -0.9, 0.9, 0},
};

// All three records sway together; each clock is halved into the table.
void SwayAll(int32_t bobClock, int32_t swayClock) {
    const double dy = EnemySin[(bobClock / 2) % AngleSteps] * 0.13;
    const double dx = EnemyCos[(swayClock / 2) % AngleSteps] * 0.25;
    for (EnemyRecord* record : Records) {
        record->y += dy;
        record->x += dx;
    }
}

// +1 while the sweep heads for the far wall on the right (s = 0), -1 for s = 1.
double SweepDirection() { return Side() == 0 ? 1.0 : -1.0; }

void MoveFatalFemine(int32_t a) {
    EnemyRecord& body = Body();
    if (a == 0) {
        RandomSeed(3333);
        RainHeading() = 32;
        LeftMark() = 0;
        RightMark() = 0;
        FatalFeminePositionHistory = FatalFemineHistory{};
    }
    for (const Ramp& ramp : EntryRamps) {
        if (a >= ramp.first && a <= ramp.last) {
            body.vx += ramp.dvx;
        }
    }
    if (a == 112) {
        for (EnemyRecord* record : Records) {
            record->isGround = 0;
        }
    }
    if (a >= 113 && a <= 1169) {
        SwayAll(a - 113, a + 143);
    }
    if (a >= 1672) {
        SwayAll(a - 1672, a - 1402);
    }
    for (const GunShift& shift : GunShifts) {
        if (a >= shift.first && a <= shift.last) {
            LeftGun().x += shift.leftDx;
            RightGun().x += shift.rightDx;
            LeftGun().y += shift.dy;
            RightGun().y += shift.dy;
        }
    }
    if (a == 1170) {
        body.vx = (EnemyPlayerX - body.x) / 56;
        body.vy = (EnemyPlayerY - 80 - body.y) / 56;
    }
    if (a == 1212) {
        Side() = body.x < 120 ? 0 : 1;
        body.vx = 0.5 * SweepDirection();
        body.vy = (60 - body.y) / 1656;
        SweepState() = 0;
        SweepTick() = 0;
    }
    if (a == 1218 || a == 1230 || a == 1242) {
        body.vx += 0.5 * SweepDirection();
    }
    if (a == 1228 || a == 1244) {
        body.vy *= 2;
    }
}

// The final sweep: out to the far wall, back to the near one and out again to a third of the
// way, turning 0.5 every 12 ticks. The tick runs once in each state block, so twice in a frame
// that changes state.
void AdvanceSweepTick() { SweepTick() = (SweepTick() + 1) % 12; }

void TurnSweep(double step, double limit) {
    EnemyRecord& body = Body();
    if (SweepTick() != 0) {
        return;
    }
    body.vx += step;
    if (body.vx > limit) {
        body.vx = limit;
    } else if (body.vx < -limit) {
        body.vx = -limit;
    }
}

void SweepFatalFemine() {
    EnemyRecord& body = Body();
    const double out = SweepDirection();
    // Beyond a line in the direction of travel: x > line going right, x < line going left.
    const auto beyond = [&](double line, double direction) {
        return direction > 0 ? body.x > line : body.x < line;
    };
    if (SweepState() == 0) {
        if (beyond(out > 0 ? 220 : 20, out)) {
            SweepState() = 1;
        }
        AdvanceSweepTick();
    }
    if (SweepState() == 1) {
        TurnSweep(-0.5 * out, 2.0);
        if (beyond(out > 0 ? 20 : 220, -out)) {
            SweepState() = 2;
        }
        AdvanceSweepTick();
    }
    if (SweepState() == 2) {
        TurnSweep(0.5 * out, 2.0);
        if (beyond(out > 0 ? 80 : 160, out)) {
            SweepState() = 3;
        }
        AdvanceSweepTick();
    }
    if (SweepState() == 3) {
        if (SweepTick() == 0) {
            if (body.vx > 0) {
                body.vx = body.vx - 0.5 < 0 ? 0 : body.vx - 0.5;
            } else if (body.vx < 0) {
                body.vx = body.vx + 0.5 > 0 ? 0 : body.vx + 0.5;
            }
        }
        AdvanceSweepTick();
    }
}

// A gun kicks up 36 as it fires its beam (t = 0) and settles back over the next 18 frames.
void KickGun(EnemyRecord& gun, int32_t& mark, int32_t t) {
    if (t == 0) {
        PlaySoundEntry(SoundDon);
        mark = 0;
    }
    if (t >= 0 && t <= 11) {
        gun.y -= 3;
    } else if (t >= 12 && t <= 29) {
        gun.y += 2;
    }
}

// The first gun fires at c = 0 and the second at 30 of each 60 frames from 1260; each glows
// from 18 frames before its beam. c is C's remainder, so the frames before 1260 run none of it.
void RecoilGuns(int32_t a) {
    const bool leftFirst = Side() == 1;
    int32_t& firstMark = leftFirst ? LeftMark() : RightMark();
    int32_t& secondMark = leftFirst ? RightMark() : LeftMark();
    const int32_t c = (a - 1260) % 60;
    if (a == 1242) {
        firstMark = 1;
    }
    KickGun(leftFirst ? LeftGun() : RightGun(), firstMark, c);
    KickGun(leftFirst ? RightGun() : LeftGun(), secondMark, c - 30);
    if (c == 12) {
        secondMark = 1;
    }
    if (c == 42 && a != 1662) {
        firstMark = 1;
    }
}

// A bomb on the boss in a mission breaks its condition: the operator says so once, with a beep
// only for the bomb that broke it.
void NoticeBomb() {
    if (Body().pattern != 0 || BombMark() != 1) {
        return;
    }
    StartOperatorMessage(215);
    if (ConditionBroken == 0) {
        PlaySoundEntry(SoundBeep);
    }
    ConditionBroken = 1;
    BombMark() = 2;
}

// The guns repeat the body's velocity four frames late.
void TrailGuns() {
    FatalFemineHistory& history = FatalFeminePositionHistory;
    for (EnemyRecord* gun : {&LeftGun(), &RightGun()}) {
        gun->vx = history.vx[0];
        gun->vy = history.vy[0];
    }
    for (int32_t i = 0; i + 1 < FatalFemineHistoryLength; ++i) {
        history.vx[i] = history.vx[i + 1];
        history.vy[i] = history.vy[i + 1];
    }
    history.vx[FatalFemineHistoryLength - 1] = Body().vx;
    history.vy[FatalFemineHistoryLength - 1] = Body().vy;
}

// ---- Fire ----------------------------------------------------------------------------------

void PlayMizu(int32_t) { PlaySoundEntry(SoundMizu); }
void PlayRain(int32_t) { PlaySoundEntry(SoundRain); }

// Acid sprayed upwards.
void SprayAcid(Muzzle from) {
    const int32_t angle = 160 + RandomUpTo(64);
    FireFromMuzzle(Body(), from, 5.0, angle, 14);
}
void SprayLeft(int32_t) { SprayAcid(BodyLeft); }
void SprayRight(int32_t) { SprayAcid(BodyRight); }

// Rain from the edges of the visible field, its heading swinging between 32 and 96: Z runs
// up the left edge, along the top and down the right edge.
void FireRain(int32_t a) {
    const int32_t w = RainHeading();
    const int32_t lo = w < 64 ? (w - 32) * 5 : 160;
    const int32_t hi = w <= 64 ? 368 : 5 * w + 48;
    const int32_t z = lo + RandomUpTo(hi - lo);
    int32_t x = EnemyViewX + 205;
    int32_t y = z - 368;
    if (z < 160) {
        x = EnemyViewX + 3;
        y = 160 - z;
    } else if (z < 368) {
        x = EnemyViewX + z - 160;
        y = 3;
    }
    SpawnBullet(x, y, 1.3, w, 14, Straight);
    RainHeading() = ((a - 160) / 15) % 128 < 64 ? w + 1 : w - 1;
}

// Two points run round the wheel, each firing along the turn of its own heading.
void FireWaterWheel(int32_t a) {
    const int32_t k = (a - 202) % 28;
    const FieldPoint p1 = OnWheel(8 + 4 * k);
    const FieldPoint p2 = OnWheel(128 - 4 * k);
    const bool firstHalf = (a - 202) % 56 < 28;
    SpawnBullet(p1.x, p1.y, 2.2, firstHalf ? 72 + 4 * k : 4 * k - 56, 13, Straight);
    SpawnBullet(p2.x, p2.y, 2.2, firstHalf ? 56 - 4 * k : 184 - 4 * k, 13, Straight);
}

// The rings come from the gun on the player's side first (x 120 counts as right).
void FireRingFrom(const EnemyRecord& gun) {
    const FieldPoint muzzle = MuzzlePoint(gun, GunMuzzle);
    FireRing(muzzle.x, muzzle.y, 16, 0, 1.2, 6, Straight);
}
bool PlayerOnRight() { return EnemyPlayerX >= 120; }
void FireNearRing(int32_t) { FireRingFrom(PlayerOnRight() ? LeftGun() : RightGun()); }
void FireFarRing(int32_t) { FireRingFrom(PlayerOnRight() ? RightGun() : LeftGun()); }

constexpr int32_t FiveWay[] = {0, 8, -8, 32, -32};
void FireFiveWay(const EnemyRecord& gun) {
    FireSpread(gun, GunMuzzle, AimFrom(gun, GunMuzzle), FiveWay, 5, 2.2, 1);
}
void FireFiveWayRight(int32_t) { FireFiveWay(RightGun()); }
void FireFiveWayLeft(int32_t) { FireFiveWay(LeftGun()); }
void FireFiveWayBoth(int32_t) {
    FireFiveWay(LeftGun());
    FireFiveWay(RightGun());
}

// Femine Bits: level 1 the three-gun kind, level 2 the opening streams; an angle, or aimed.
constexpr int32_t AimedBit = -1;
struct BitLaunch {
    int32_t age;
    int32_t level;
    int32_t angle;
    int32_t side;  // 0 from the left gun, 1 from the right
};
constexpr BitLaunch BitLaunches[] = {
    {800, 1, AimedBit, 0}, {842, 2, AimedBit, 1}, {884, 1, 24, 0},       {908, 2, 104, 1},
    {932, 1, AimedBit, 0}, {956, 1, 96, 1},       {980, 2, 32, 0},       {1004, 2, AimedBit, 1},
};

void LaunchBits(int32_t a) {
    for (const BitLaunch& launch : BitLaunches) {
        if (launch.age != a) {
            continue;
        }
        const EnemyRecord& gun = Gun(launch.side);
        const int32_t angle = launch.angle == AimedBit ? AimFrom(gun, GunMuzzle) : launch.angle;
        const FieldPoint muzzle = MuzzlePoint(gun, GunMuzzle);
        SpawnEnemy(FemineBit, launch.level, angle, muzzle.x, muzzle.y);
    }
}

// A box: 20 bullets at one angle, a hollow rectangle flying as one.
void FireBox(const EnemyRecord& gun, int32_t angle) {
    for (int32_t i = 0; i < 5; ++i) {
        FireFromMuzzle(gun, {-12 + 6 * i, -4}, 2.8, angle, 5);
        FireFromMuzzle(gun, {-12 + 6 * i, 28}, 2.8, angle, 5);
    }
    for (int32_t j = 0; j < 5; ++j) {
        FireFromMuzzle(gun, {-12, 1 + 5 * j}, 2.8, angle, 5);
        FireFromMuzzle(gun, {12, 1 + 5 * j}, 2.8, angle, 5);
    }
}

void FireAimedBox() {
    const EnemyRecord& gun = Gun(Side());
    StoredBoxAim() = AimFrom(gun, GunMuzzle);
    FireBox(gun, StoredBoxAim());
}
void FireBoxOnPlayerSide(int32_t) {
    Side() = EnemyPlayerX < 120 ? 0 : 1;
    FireAimedBox();
}
void FireBoxOnOtherSide(int32_t) {
    Side() = 1 - Side();
    FireAimedBox();
}
// The second and third boxes go 20 to either side of the stored aim, the left gun's first box
// turned anticlockwise, the right gun's clockwise.
void FireSecondBox(int32_t) { FireBox(Gun(Side()), StoredBoxAim() + (Side() == 0 ? -20 : 20)); }
void FireThirdBox(int32_t) { FireBox(Gun(Side()), StoredBoxAim() + (Side() == 0 ? 20 : -20)); }

// Streams that wag with the frame and lean against the body's sideways speed.
void FireWaggingStreams(int32_t a) {
    const int32_t u = a % 32;
    const int32_t v = Whole(18 * Body().vx);
    if (a % 64 >= 32) {
        FireFromMuzzle(Body(), BodyLeft, 2.9, 144 - 2 * u - v, 16);
        FireFromMuzzle(Body(), BodyRight, 2.9, 2 * u - 16 - v, 16);
    } else {
        FireFromMuzzle(Body(), BodyLeft, 2.9, 2 * u + 80 - v, 16);
        FireFromMuzzle(Body(), BodyRight, 2.9, 48 - 2 * u - v, 16);
    }
}

// A beam: five columns of 18 additive bullets that stretch downwards as they fly.
struct BeamBullet {
    int32_t dy;
    double vy;
};
constexpr BeamBullet BeamColumn[18] = {
    {26, 10},  {24, 9.5}, {22, 9},   {20, 8.5}, {18, 8},   {16, 7.5}, {14, 7},  {12, 6.5}, {10, 6},
    {8, 5.66}, {8, 5.33}, {6, 5},    {4, 4.66}, {4, 4.33}, {2, 4},    {0, 3.66}, {0, 3.33}, {-2, 3},
};

void FireBeam(int32_t a) {
    const bool firstGun = (a - 1260) % 60 == 0;
    const EnemyRecord& gun = (Side() == 0) == firstGun ? RightGun() : LeftGun();
    for (int32_t i = 0; i < 5; ++i) {
        for (const BeamBullet& bullet : BeamColumn) {
            const FieldPoint start = MuzzlePoint(gun, {-12 + 6 * i, bullet.dy});
            SpawnBulletVelocity(start.x, start.y, 11, Straight, gun.vx, bullet.vy);
        }
    }
}

// The half-wheel fans of the leaving climb: the headings open and close about each point's own.
constexpr int32_t HalfWheelOffsets[13] = {0, 8, 16, 24, 16, 8, 0, 8, 16, 24, 16, 8, 0};

void FireHalfWheel(int32_t a) {
    const int32_t d = HalfWheelOffsets[(a - 1702) / 15];
    for (int32_t angle = 8; angle <= 120; angle += 8) {
        const FieldPoint p = OnWheel(angle);
        if (d == 0) {
            SpawnBullet(p.x, p.y, 1.7, angle, 13, Straight);
        } else {
            SpawnBullet(p.x, p.y, 1.7, angle - d, 13, Straight);
            SpawnBullet(p.x, p.y, 1.7, angle + d, 13, Straight);
        }
    }
}

constexpr FiringRow FatalFemineFire[] = {
    {AtFrame(118), PlayMizu},
    {AtFrame(136), PlayMizu},
    {AtFrame(160), PlayRain},
    {{118, 153, 1}, SprayLeft},
    {{136, 171, 1}, SprayRight},
    {{202, 445, 2}, FireWaterWheel},
    {AtFrame(258), FireNearRing},
    {AtFrame(314), FireFarRing},
    {AtFrame(370), FireNearRing},
    {{564, 594, 6}, FireFiveWayLeft},
    {{636, 696, 6}, FireFiveWayBoth},
    {{800, 1004, 1}, LaunchBits},
    {AtFrame(1058), FireBoxOnPlayerSide},
    {AtFrame(1074), FireSecondBox},
    {AtFrame(1092), FireThirdBox},
    {AtFrame(1110), FireBoxOnOtherSide},
    {AtFrame(1128), FireSecondBox},
    {AtFrame(1146), FireThirdBox},
    {{1170, 1671, 4}, FireWaggingStreams},
    {{1260, 1679, 30}, FireBeam},
};

// Volleys counted from their first frame: 160, 175, 190, ...; 502, 508, ..., 532; 1702, ...
struct Series {
    int32_t first, last, step;
    void (*fire)(int32_t a);
};
constexpr Series FatalFemineSeries[] = {
    {160, 1959, 15, FireRain},  // until it leaves
    {502, 532, 6, FireFiveWayRight},
    {1702, 1882, 15, FireHalfWheel},
};

void FireFatalFemine(int32_t a) {
    RunFiringTable(a, FatalFemineFire);
    for (const Series& series : FatalFemineSeries) {
        if (InWindow(a - series.first, {0, series.last - series.first, series.step})) {
            series.fire(a);
        }
    }
}

}  // namespace

void UpdateFatalFemine() {
    const int32_t a = BossBody.age;
    MoveFatalFemine(a);
    if (RunBossEvents(a, BodyEvents) == 0) {
        return;
    }
    if (a >= 1242) {
        SweepFatalFemine();
    }
    if (a >= 1242 && a <= 1679) {
        RecoilGuns(a);
    }
    NoticeBomb();
    if (LevelIn(BossBody.level, 1, 4)) {
        FireFatalFemine(a);
    }
    TrailGuns();
}

// A drone launched along its angle θ (the pattern), gaining speed over its first 18 frames.
void UpdateFemineBit(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    const int32_t theta = ReduceAngle(unit.pattern);
    const int32_t age = unit.age;
    if (age == 0) {
        unit.work0 = 0;
    }
    if (age == 0 || age == 6 || age == 12 || age == 18) {
        SetVelocityAlong(unit, age / 6 + 1, theta);
    }
    if (age < 120) {
        unit.work0 += 1;
    }
    // The side guns sit 12 along theta + 85 and theta + 170 from its exact position.
    const FieldPoint centre = WholePosition(unit);
    const FieldPoint right = AlongFromExact(unit, 12, theta + 85);
    const FieldPoint left = AlongFromExact(unit, 12, theta + 170);
    if (unit.level == 1 && age % 3 == 0) {
        if (age % 2 == 0) {
            SpawnBullet(centre.x, centre.y, 2.0, theta, 16, Straight);
            SpawnBullet(right.x, right.y, 2.0, theta + 32, 3, Straight);
            SpawnBullet(left.x, left.y, 2.0, theta - 32, 3, Straight);
        }
        SpawnBullet(centre.x, centre.y, 1.5, theta + 128, 16, Straight);
    } else if (unit.level == 2 && age % 6 == 0) {
        // Two streams that open alike as the bit ages, half a step for each frame it has lived
        // (in whole steps).
        const int32_t h = unit.work0 / 2;
        SpawnBullet(right.x, right.y, 1.5, theta + 2 + h, 15, Straight);
        SpawnBullet(left.x, left.y, 1.5, theta - 2 - h, 15, Straight);
    }
}
