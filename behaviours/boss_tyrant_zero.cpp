// Tyrant Zero, a giant space-jumper: it rises from below the field, fights with two arms through
// a 1320-frame cycle, dashes away when it breaks and ends in a random spray until its time runs out.
#include "behaviours/behaviours.h"
#include "behaviours/boss_common.h"
#include "behaviours/bosses.h"
#include "behaviours/common.h"
#include "behaviours/fire_patterns.h"
#include "engine/bosses.h"
#include "engine/enemy_bullets.h"
#include "engine/field.h"
#include "engine/player_ship.h"
#include "platform/random.h"

namespace {

constexpr int32_t Entry = 0;
constexpr int32_t AttackCycle = 1;
constexpr int32_t Dash = 2;
constexpr int32_t LastStand = 3;

constexpr int32_t CycleLength = 1320;
constexpr int32_t AttackLimit = 5400;
constexpr int32_t BreakHp = 1200;
constexpr int32_t LastStandLimit = 3600;
constexpr int32_t ArmReach = 72;

constexpr Muzzle Centre = {0, 9};
constexpr Muzzle LeftSide = {-32, 26};
constexpr Muzzle RightSide = {32, 26};
constexpr Muzzle LeftArm = {-ArmReach, 23};
constexpr Muzzle RightArm = {ArmReach, 23};

// ---- Entry: up from below the field to y 24, then down to y 60 ------------------------------

constexpr BossEvent EntryTimeline[] = {
    VelocityAt(0, 0, -5),
    VyAt(48, -4), VyAt(52, -3), VyAt(56, -2), VyAt(60, -1), VyAt(64, 0),
    VyAt(96, 0.5), VyAt(100, 1), VyAt(104, 1.5),
    VyAt(120, 1), VyAt(124, 0.5), VyAt(128, 0),
};
constexpr int32_t EntryEnd = 128;

void RunEntry() {
    RunBossEvents(BossBody.age, EntryTimeline);
    if (BossBody.age != EntryEnd) {
        return;
    }
    EnterBossPhase(AttackCycle);
    OpenBossGate();
    BossBody.halfWidth = 38;
    BossBody.halfHeight = 32;
    // Both arms start at the left; each places itself at its own side before anything hits it.
    const FieldPoint left = MuzzlePoint(BossBody, {-ArmReach, 0});
    SpawnEnemy(TyrantZeroArm, BossBody.level, 0, left.x, left.y);
    SpawnEnemy(TyrantZeroArm, BossBody.level, 1, left.x, left.y);
}

// ---- Arms: present until lost; a lost arm knocks the body away from its side -----------------

// BossParts[0].work0 and .work1 count the frames since the left and the right arm were lost.
bool LeftArmPresent() { return BossParts[0].work0 == 0; }
bool RightArmPresent() { return BossParts[0].work1 == 0; }

struct Knock {
    int32_t firstCount, lastCount;
    double dx, dy;  // away from the left arm; mirrored for the right
};
constexpr Knock ArmLostKnocks[] = {
    {1, 5, 1, -2},
    {6, 9, 0.75, -1.5},
    {10, 13, 0.75, -1.5},
    {14, 17, 0.25, -0.5},
};
constexpr int32_t KnockEnd = 18;

void KnockAwayFromLostArm(int32_t& counter, double side) {
    if (counter < 1 || counter >= KnockEnd) {
        return;
    }
    for (const Knock& knock : ArmLostKnocks) {
        if (knock.firstCount <= counter && counter <= knock.lastCount) {
            BossBody.x += side * knock.dx;
            BossBody.y += knock.dy;
        }
    }
    counter += 1;
}

// ---- Phase 1: the attack cycle -------------------------------------------------------------

constexpr PhaseBreak IntoDash = {Dash, 1, BreakHp, 3, {154, 256}};

// The body dives 48 and climbs back in two steps of 24 in every cycle.
constexpr BossEvent CycleMoves[] = {
    VyAt(840, 0.25), VyAt(846, 0.5), VyAt(852, 0.75), VyAt(858, 1),
    VyAt(888, 0.75), VyAt(894, 0.5), VyAt(900, 0.25), VyAt(906, 0),
    VyAt(960, -2), VyAt(968, -1.5), VyAt(971, -1), VyAt(973, -0.5), VyAt(976, 0),
    VyAt(1050, -2), VyAt(1058, -1.5), VyAt(1061, -1), VyAt(1063, -0.5), VyAt(1066, 0),
};

// Aimed shots that speed up through their window.
void FireAimedQuickening(Muzzle gun, int32_t c, int32_t windowStart) {
    FireAimedFromMuzzle(BossBody, gun, (c - windowStart) / 20.0 + 1.5, 7);
}

void FireCentreVolley(int32_t c) { FireAimedQuickening(Centre, c, 30); }

void FireLeftArmVolley(int32_t c) {
    if (LeftArmPresent()) FireAimedQuickening(LeftArm, c, 100);
}

void FireRightArmVolley(int32_t c) {
    if (RightArmPresent()) FireAimedQuickening(RightArm, c, 170);
}

void FireEveryGun(int32_t c) {
    FireAimedQuickening(Centre, c, 260);
    FireAimedQuickening(LeftSide, c, 260);
    FireAimedQuickening(RightSide, c, 260);
    if (LeftArmPresent()) FireAimedQuickening(LeftArm, c, 260);
    if (RightArmPresent()) FireAimedQuickening(RightArm, c, 260);
}

void StoreBurstAim(int32_t) { BossBody.work2 = AimFrom(BossBody, Centre); }

void FireBurst(int32_t c) {
    if (c % 60 <= 24) FireFromMuzzle(BossBody, Centre, 2.2, BossBody.work2, 0);
}

void FireSideFan(Muzzle gun) {
    FireFan(BossBody, gun, 5, AimFrom(BossBody, gun) - 48, 24, 1.8, 7);
}
void FireRightSideFan(int32_t) { FireSideFan(RightSide); }
void FireLeftSideFan(int32_t) { FireSideFan(LeftSide); }

void FireArmFan(Muzzle gun) {
    FireFan(BossBody, gun, 9, AimFrom(BossBody, gun) - 12, 3, 1.5, 1);
}
void FireLeftArmFan(int32_t) {
    if (LeftArmPresent()) FireArmFan(LeftArm);
}
void FireRightArmFan(int32_t) {
    if (RightArmPresent()) FireArmFan(RightArm);
}

// The two sweeping streams keep their angle in auxB and their rate in auxA of a part record
// (the parts stay inactive for this boss): part 0 the left stream, part 1 the right.
EnemyRecord& LeftStream() { return BossParts[0]; }
EnemyRecord& RightStream() { return BossParts[1]; }

void SetSweeps(int32_t) {
    LeftStream().auxB = AimFrom(BossBody, LeftSide) + 48;
    RightStream().auxB = AimFrom(BossBody, RightSide) - 48;
    LeftStream().auxA = (80 - LeftStream().auxB) / 60;
    RightStream().auxA = (48 - RightStream().auxB) / 60;
}

void TurnSweeps(int32_t) {
    LeftStream().auxB += LeftStream().auxA;
    RightStream().auxB += RightStream().auxA;
}

void FireSweeps(int32_t) {
    FireFromMuzzle(BossBody, LeftSide, 5.0, Whole(LeftStream().auxB), 16);
    FireFromMuzzle(BossBody, RightSide, 5.0, Whole(RightStream().auxB), 16);
}

void FireSlowAimed(int32_t) { FireAimedFromMuzzle(BossBody, Centre, 1.4, 0); }

void DropBlock(Muzzle arm) {
    const FieldPoint drop = MuzzlePoint(BossBody, arm);
    SpawnEnemy(TyrantZeroBlock, BossBody.level, 0, drop.x, drop.y);
}
void DropLeftBlock(int32_t) {
    if (LeftArmPresent()) DropBlock(LeftArm);
}
void DropRightBlock(int32_t) {
    if (RightArmPresent()) DropBlock(RightArm);
}

// The cycle's firing, by c = age mod 1320, at levels 1 to 4 alike.
constexpr FiringRow CycleFiring[] = {
    {{30, 70, 6}, FireCentreVolley},
    {{100, 140, 6}, FireLeftArmVolley},
    {{170, 210, 6}, FireRightArmVolley},
    {{260, 320, 6}, FireEveryGun},
    {{360, 750, 60}, StoreBurstAim},
    {{360, 750, 6}, FireBurst},
    {AtFrame(420), FireRightSideFan},
    {AtFrame(720), FireRightSideFan},
    {AtFrame(540), FireLeftSideFan},
    {AtFrame(660), FireLeftSideFan},
    {AtFrame(480), FireLeftArmFan},
    {AtFrame(690), FireLeftArmFan},
    {AtFrame(600), FireRightArmFan},
    {AtFrame(750), FireRightArmFan},
    {AtFrame(810), SetSweeps},
    {{840, 900, 1}, TurnSweeps},
    {{810, 1200, 2}, FireSweeps},
    {{900, 1200, 60}, FireSlowAimed},
    {AtFrame(960), DropLeftBlock},
    {AtFrame(1050), DropRightBlock},
};

void RunAttackCycle() {
    SwayBoss(BossBody.age, 0.15, 0.3);
    if (BossBody.age > AttackLimit || BossBody.hp <= BreakHp) {
        BreakBossPhase(IntoDash);
        // The arms and blocks go with the break, worth nothing.
        EndEnemiesOfType(TyrantZeroArm);
        EndEnemiesOfType(TyrantZeroBlock);
        return;
    }
    const int32_t c = BossBody.age % CycleLength;
    RunBossEvents(c, CycleMoves);
    if (LevelIn(BossBody.level, 1, 4)) {
        RunFiringTable(c, CycleFiring);
    }
}

// ---- Phase 2: the dash, shut to damage ------------------------------------------------------

constexpr BossEvent DashTimeline[] = {
    SideVelocityAt(0, 3, -3, -3),
    ScaleVelocityAt(6, 0.5), ScaleVelocityAt(12, 0.5), ScaleVelocityAt(18, 0.5),
    StopAt(24),
    GlideToAt(54, 120, 80, 240),
    ScaleVelocityAt(60, 2), ScaleVelocityAt(66, 2), ScaleVelocityAt(72, 2),
    ScaleVelocityAt(92, 0.5), ScaleVelocityAt(98, 0.5), ScaleVelocityAt(104, 0.5),
    VariantMessageAt(110, 1, 257),
    StopAt(110),
    OpenGateAt(110),
};
constexpr int32_t DashEnd = 110;

void RunDash() {
    RunBossEvents(BossBody.age, DashTimeline);
    if (BossBody.age == DashEnd) {
        EnterBossPhase(LastStand);
        RandomSeed(EnemyPlayerY * 100 + EnemyPlayerX);
    }
}

// ---- Phase 3: the last stand ---------------------------------------------------------------

// One shot of the spray: the angle is drawn before the speed.
void FireSprayShot(int32_t speedSteps, double baseSpeed) {
    const int32_t angle = RandomUpTo(256);
    const int32_t steps = RandomUpTo(speedSteps);
    FireFromMuzzle(BossBody, Centre, steps / 10.0 + baseSpeed, angle, 17, StopSpinAim);
}

void FireSlowFans(int32_t age) {
    const int32_t beat = (age + 60) % 240;
    if (beat == 120) {
        FireFan(BossBody, Centre, 7, 16, 16, 0.8, 7);
    } else if (beat == 0) {
        FireFan(BossBody, Centre, 8, 8, 16, 0.8, 7);
    }
}

// Half rings centred on the player with gaps every 30 steps; the second volley shifts them.
void FireGappedHalfRing(bool first) {
    const int32_t a = Whole(BossParts[0].auxB);
    for (int32_t i = 0; i < 64; ++i) {
        const int32_t k = a + 2 * i;
        const int32_t place = (k + 256) % 30;
        if (first ? place < 20 : place > 10) {
            FireFromMuzzle(BossBody, Centre, 1.2, k, 7);
        }
    }
}

void FireHalfRings(int32_t age) {
    const int32_t beat = (age + 30) % 60;
    if (beat == 0) {
        BossParts[0].auxB = AimFrom(BossBody, Centre) - 64;
        FireGappedHalfRing(true);
    } else if (beat == 30) {
        FireGappedHalfRing(false);
    }
}

void RunLastStand() {
    SwayBoss(BossBody.age, 0.15, 0.3);
    EndBossAfter(BossBody.age, LastStandLimit);
    const int32_t age = BossBody.age;
    if (LevelIn(BossBody.level, 1, 2)) {
        if (age % 2 == 0) FireSprayShot(30, 0.5);
        FireSlowFans(age);
    } else if (LevelIn(BossBody.level, 3, 4)) {
        if (age % 2 == 0) FireSprayShot(35, 1.0);
        FireHalfRings(age);
    }
}

// ---- Arm boxes ------------------------------------------------------------------------------

constexpr Muzzle LowerBox = {0, 21};
constexpr Muzzle UpperBox = {0, -21};
constexpr int32_t LowerHalfWidth = 23;
constexpr int32_t UpperHalfWidth = 25;
constexpr int32_t ArmBoxHalfHeight = 5;
// What a laser hit on an arm costs the body.
constexpr int32_t ArmLaserCost = 5;

}  // namespace

void UpdateTyrantZero() {
    if (BossPhase() == Entry) RunEntry();
    // A break in the attack cycle starts the dash in the same frame.
    if (BossPhase() == AttackCycle) RunAttackCycle();
    // The dash hands over to the last stand, which first runs in the next frame.
    if (BossPhase() == Dash) {
        RunDash();
    } else if (BossPhase() == LastStand) {
        RunLastStand();
    }
    KnockAwayFromLostArm(BossParts[0].work0, 1);
    KnockAwayFromLostArm(BossParts[0].work1, -1);
}

void UpdateTyrantZeroArm(int32_t slot) {
    EnemyRecord& arm = EnemyPool[slot];
    arm.x = BossBody.x + (arm.pattern == 0 ? -ArmReach : ArmReach);
    arm.y = BossBody.y;
    const int32_t x = WholeX(arm);
    const int32_t y = WholeY(arm);
    const int32_t lowerY = y + LowerBox.dy;
    const int32_t upperY = y + UpperBox.dy;
    // The laser stops at the nearest of the three boxes.
    HitTestLaser(x, lowerY, LowerHalfWidth, ArmBoxHalfHeight, 0);
    HitTestLaser(x, upperY, UpperHalfWidth, ArmBoxHalfHeight, 0);
    if (HitTestLaser(x, y, arm.halfWidth, arm.halfHeight, 0) != 0) {
        // The arm's own box: its own HP takes the laser in the enemy update.
        PassDamageToBoss(ArmLaserCost);
    } else {
        int32_t damage = HitTestLaser(x, lowerY, LowerHalfWidth, ArmBoxHalfHeight, 6000);
        if (damage < 1) {
            damage = HitTestLaser(x, upperY, UpperHalfWidth, ArmBoxHalfHeight, 6000);
        }
        if (damage > 0) {
            arm.hp -= damage;
            PassDamageToBoss(ArmLaserCost);
        }
    }
    const int32_t shots[3] = {
        HitTestShots(x, y, arm.halfWidth, arm.halfHeight),
        HitTestShots(x, lowerY, LowerHalfWidth, ArmBoxHalfHeight),
        HitTestShots(x, upperY, UpperHalfWidth, ArmBoxHalfHeight),
    };
    for (const int32_t damage : shots) {
        if (damage > 0) {
            arm.hp -= damage;
            PassDamageToBoss(damage);
        }
    }
}

void UpdateTyrantZeroBlock(int32_t slot) {
    EnemyRecord& block = EnemyPool[slot];
    const int32_t age = block.age;
    if (age == 0) {
        SetVelocity(block, 0, 1.5);
    }
    if (LevelIn(block.level, 1, 2) && age % 18 == 0) {
        FireSpread(block, {0, 0}, 0, {0, 128}, 1.8, 14);
    } else if (LevelIn(block.level, 3, 4) && age % 6 == 0 && age % 30 <= 12) {
        FireSpread(block, {0, 0}, 0, {0, 128, -16, 144, 16, 112}, 1.8, 14);
    }
}
