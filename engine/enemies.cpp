/*
 * Keeps the 42-slot enemy pool and the per-frame rules every enemy shares. SpawnEnemy fills the
 * first free slot from EnemyTypeStats and then places any companions in later free slots.
 * UpdateEnemies copies the view, scroll speeds and player position into shared state. For each
 * active slot it then runs the type's behaviour hook, applies velocity and ground scroll, tracks
 * visibility, the RAS countdown and escape, and applies laser, shot and bomb damage. A unit at
 * zero HP is scored by its RAS factor and explodes; it may then go on in its slot as a wreck or
 * second form, drop an item or fire revenge bullets.
 */
#include "engine/enemies.h"

#include <cassert>

#include "core/pictures.h"
#include "core/save_record.h"
#include "core/shared_state.h"
#include "core/sound_table.h"
#include "engine/background.h"
#include "engine/bosses.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/field.h"
#include "engine/hooks.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "engine/stage_clock.h"
#include "platform/graphics.h"

// Slot order is update order: UpdateEnemies walks the pool from slot 0 up, and SpawnEnemy takes
// the lowest inactive slot.
EnemyRecord EnemyPool[EnemySlotCount];
EnemyFieldRecord EnemyField = {};
int32_t EnemyViewX = 0;
double EnemyCos[AngleSteps];
double EnemySin[AngleSteps];
int32_t EnemyPicturesSmall[EnemyPicturesSmallCount];
int32_t EnemyPicturesMedium[EnemyPicturesMediumCount];
int32_t EnemyPicturesLarge[EnemyPicturesLargeCount];
int32_t BossHpPictures[BossHpPictureCount];

// Values of isGround: Touches only matches units with 0, and MoveWithGround scrolls units with 1.
constexpr int32_t Air = 0;
constexpr int32_t Ground = 1;
// All zeros, so exists is 0 and TypeHasStats refuses these rows; SpawnWorth still returns their
// zero worth.
constexpr EnemyTypeStatsRow None = {0, 0, 0, 0, 0, 0, 0, 0};

// exists, HP, half width, half height, base score, RAS full, RAS timer, layer.
const EnemyTypeStatsRow EnemyTypeStats[EnemyTypeCount] = {
    None,                                          // 0
    {1, 6, 11, 13, 160, 150, 210, Air},            // 1 Satellite
    {1, 6, 14, 13, 120, 180, 250, Ground},         // 2 Tank
    None,                                          // 3 TankWreck
    {1, 80, 28, 16, 900, 240, 330, Air},           // 4 Raster
    {1, 100, 20, 20, 600, 360, 520, Air},          // 5 FreightEdda
    {1, 6, 11, 11, 200, 110, 160, Air},            // 6 HeavensRoad
    {1, 6, 10, 10, 180, 110, 160, Air},            // 7 Fighter
    {1, 6, 12, 13, 150, 170, 240, Ground},         // 8 SinglePointer
    None,                                          // 9 SinglePointerWreck
    {1, 1500, 104, 24, 8400, 330, 690, Air},       // 10 LongLongAngela
    {1, 120, 40, 20, 1200, 240, 340, Ground},      // 11 ArkCommand
    {1, 65000, 24, 26, 3000, 1, 0, Air},           // 12 RootBlocks
    {1, 140, 36, 22, 600, 240, 330, Air},          // 13 Multiplane
    None,                                          // 14 MultiplaneSecondForm
    {1, 100, 38, 15, 1200, 210, 300, Air},         // 15 FunctionMale
    {1, 100, 38, 15, 1200, 210, 300, Air},         // 16 FunctionFemale
    {1, 120, 10, 22, 1200, 160, 250, Air},         // 17 FluffSeed
    {1, 140, 24, 24, 900, 240, 340, Ground},       // 18 DoublePointer
    {1, 6, 14, 20, 240, 120, 180, Air},            // 19 HeavensFloat
    {1, 140, 24, 24, 1200, 240, 340, Ground},      // 20 QuadPointer
    {1, 6, 14, 14, 120, 180, 250, Ground},         // 21 Tank35
    None,                                          // 22 Tank35Wreck
    {1, 6, 15, 14, 180, 130, 190, Air},            // 23 Attacker
    {1, 270, 14, 2, 1800, 250, 430, Ground},       // 24 ArkSoldier
    {1, 80, 6, 6, 600, 210, 300, Ground},          // 25 ArkSoldierTurret
    {1, 6, 13, 8, 190, 150, 240, Ground},          // 26 CyberDiver
    {1, 1000, 32, 20, 2100, 230, 530, Air},        // 27 MalfunctionNeutral
    {1, 450, 12, 30, 1200, 200, 420, Air},         // 28 MalfunctionNeutralPart
    {1, 6, 7, 14, 300, 180, 380, Air},             // 29 ScatterBomb
    {1, 950, 24, 8, 2700, 210, 470, Air},          // 30 GrownSeed
    {1, 840, 60, 80, 5100, 250, 460, Ground},      // 31 Station
    {1, 2400, 30, 16, 6000, 900, 2200, Air},       // 32 TyrantZeroArm
    {1, 65000, 11, 6, 12000, 1, 0, Air},           // 33 TyrantZeroBlock
    {1, 6, 8, 8, 300, 150, 230, Air},              // 34 SphereBeat
    {1, 80, 24, 16, 900, 240, 330, Air},           // 35 AlseaFocal
    {1, 900, 20, 44, 3300, 250, 510, Air},         // 36 FermOrca
    None,                                          // 37 FermOrcaSecondForm
    {1, 300, 24, 8, 2400, 180, 380, Ground},       // 38 SideGiraffe
    {1, 200, 17, 16, 1500, 150, 210, Ground},      // 39 FlowerSeed
    {1, 120, 24, 32, 600, 240, 540, Ground},       // 40 Bunker
    {1, 80, 22, 14, 1200, 240, 330, Air},          // 41 Vector
    {1, 120, 16, 26, 1200, 250, 430, Ground},      // 42 LaserArtillery
    {1, 1440, 24, 24, 9000, 200, 500, Air},        // 43 GatlingLaser
    {1, 40, 8, 8, 300, 60, 100, Air},              // 44 FemineBit
    {1, 450, 38, 28, 1800, 250, 460, Air},         // 45 ImperialOrder
    {1, 125, 16, 16, 900, 250, 350, Air},          // 46 Streamer
    {1, 2700, 44, 52, 8100, 400, 1100, Ground},    // 47 Dogaku
    {1, 1000, 38, 44, 4200, 300, 900, Ground},     // 48 DogakuPod
    {1, 65535, 8, 8, 15000, 1, 0, Air},            // 49 DogakuOrb
    {1, 80, 8, 8, 900, 180, 100, Air},             // 50 ReiletaShell
    {1, 400, 8, 8, 2700, 330, 600, Air},           // 51 PeaceMaker
    {1, 150, 4, 4, 900, 180, 330, Air},            // 52 PeaceMakerOption
    {1, 400, 8, 8, 2700, 330, 600, Air},           // 53 PeaceBringer
    {1, 150, 4, 4, 900, 180, 330, Air},            // 54 PeaceBringerOption
};

namespace {

// Companions a master brings: they take the next free slots after it and fly at its level.
struct Companion {
    // The type that brings this companion; a master type listed on two rows gets two companions.
    int32_t master;
    int32_t type;
    int32_t patternPerSlot;  // the pattern is slot x this + patternOffset
    int32_t patternOffset;
    // Offset of the companion from the master's truncated position.
    int32_t dx, dy;
};
// A MalfunctionNeutral spawned into slot 3 brings parts with patterns 300 and 301, placed 51 units
// right or left of it and 233 above it. Dogaku pods get patterns 1 and 2 whatever the slot.
// Turrets get the master's slot number.
constexpr Companion Companions[] = {
    {ArkSoldier, ArkSoldierTurret, 1, 0, 24, 2},
    {ArkSoldier, ArkSoldierTurret, 1, 0, -24, 2},
    {MalfunctionNeutral, MalfunctionNeutralPart, 100, 0, 51, -233},
    {MalfunctionNeutral, MalfunctionNeutralPart, 100, 1, -51, -233},
    {Dogaku, DogakuPod, 0, 1, -83, 0},
    {Dogaku, DogakuPod, 0, 2, 83, 0},
};

// The explosion each type dies with; -1 where it depends on the unit's level.
constexpr int32_t LevelDependent = -1;
// Indexed by type. The three LevelDependent entries (ScatterBomb, SphereBeat, ReiletaShell) are
// never read, because ExplosionKindOf answers those types in its switch first.
constexpr int32_t DeathExplosion[EnemyTypeCount] = {
    0,                                                    // 0
    0, 0, 0, 1, 1, 0, 0, 0, 0, 4,                         // 1..10
    1, 1, 1, 1, 1, 1, 1, 1, 0, 1,                         // 11..20
    0, 0, 0, 1, 0, 0, 2, 1, LevelDependent, 2,            // 21..30
    6, 2, 0, LevelDependent, 1, 2, 2, 1, 1, 1,            // 31..40
    1, 1, 1, 0, 1, 1, 12, 2, 10, LevelDependent,          // 41..50
    0, 0, 0, 0,                                           // 51..54
};

// Scroll speeds copied at the start of each UpdateEnemies; MoveWithGround adds them to
// ground-bound units once per frame.
double FrameGroundDx = 0.0;
double FrameGroundDy = 0.0;

}  // namespace

FieldPoint WholePosition(const EnemyRecord& unit) { return {Whole(unit.x), Whole(unit.y)}; }

FieldPoint Along(FieldPoint from, int32_t radius, int32_t angle) {
    const int32_t a = ReduceAngle(angle);
    return {from.x + Whole(radius * EnemyCos[a]), from.y + Whole(radius * EnemySin[a])};
}

FieldPoint AlongExact(double x, double y, double radius, int32_t angle) {
    const int32_t a = ReduceAngle(angle);
    return {Whole(x + radius * EnemyCos[a]), Whole(y + radius * EnemySin[a])};
}

namespace {

// Rejects 0, out-of-range numbers and the None rows (3, 9, 14, 22, 37).
bool TypeHasStats(int32_t type) {
    return type >= 1 && type < EnemyTypeCount && EnemyTypeStats[type].exists == 1;
}

// Pool records are wholly zeroed, but the boss body and parts only lose their active flag and
// type. Their other fields keep their last values until something writes them.
void FreeAllSlots() {
    for (EnemyRecord& unit : EnemyPool) {
        unit = EnemyRecord{};
    }
    BossBody.active = 0;
    BossBody.type = 0;
    for (EnemyRecord& part : BossParts) {
        part.active = 0;
        part.type = 0;
    }
}

void SpawnCompanions(int32_t masterSlot) {
    const EnemyRecord& master = EnemyPool[masterSlot];
    const int32_t x = Whole(master.x);
    const int32_t y = Whole(master.y);
    for (const Companion& companion : Companions) {
        if (companion.master != master.type) {
            continue;
        }
        // With patternPerSlot 1 or 100 the pattern carries the master's slot; with 0 it is just
        // patternOffset.
        const int32_t pattern = masterSlot * companion.patternPerSlot + companion.patternOffset;
        // The companion inherits the master's level. SpawnEnemy takes the first free slot, which
        // lies after the master because every lower slot was already active.
        SpawnEnemy(companion.type, master.level, pattern, x + companion.dx, y + companion.dy);
    }
}

// Mission 12 is flown without letting anything escape or scoring a kill below 100 %.
void BreakMissionTwelveCondition() {
    if (EnemyStageNumber != 12) {
        return;
    }
    // The beep sounds only while ConditionBroken is still 0; later breaks just keep the flag at 1.
    if (ConditionBroken == 0) {
        PlaySoundEntry(SoundBeep);
    }
    ConditionBroken = 1;
}

void MoveWithGround(EnemyRecord& unit) {
    if (unit.type == HeavensFloat) {
        // An air unit that keeps to a ground line: its behaviour places y from that line.
        unit.x += FrameGroundDx;
        unit.auxB += FrameGroundDy;
    } else if (unit.isGround == 1 || unit.type == RootBlocks || unit.type == GatlingLaser) {
        unit.x += FrameGroundDx;
        unit.y += FrameGroundDy;
    }
}

// Tests the exact double position against 0..240 inclusive, so a unit counts as visible only once
// its centre, not its edge, is inside the field.
bool InsideField(const EnemyRecord& unit) {
    return unit.x >= 0 && unit.x <= 240 && unit.y >= 0 && unit.y <= 240;
}

// Uses the truncated centre plus the half size plus a margin of 4. For example, a Satellite (half
// width 11) is out once its whole x reaches -16 or 256.
bool BeyondEdge(const EnemyRecord& unit) {
    const int32_t x = Whole(unit.x);
    const int32_t y = Whole(unit.y);
    return x + unit.halfWidth + 4 < 0 || x - unit.halfWidth - 4 > 240 ||
           y + unit.halfHeight + 4 < 0 || y - unit.halfHeight - 4 > 240;
}

void ApplyDamage(EnemyRecord& unit) {
    const int32_t x = Whole(unit.x);
    const int32_t y = Whole(unit.y);
    const int32_t laser = HitTestLaser(x, y, unit.halfWidth, unit.halfHeight, unit.baseScore);
    const int32_t shots = HitTestShots(x, y, unit.halfWidth, unit.halfHeight);
    if (unit.firstVisibleAge == -1) {
        // Not yet in the field: the shots are spent and the laser stops here, but nothing hurts.
        unit.damage = laser + shots;
        return;
    }
    // While a bomb is running, every visible unit loses 3 HP per frame on top of its hits, and
    // damage records the full total.
    const int32_t total = laser + shots + (PlayerShip.bombTimer > 0 ? 3 : 0);
    unit.hp -= total;
    unit.damage = total;
}

// Revenge shot on death, aimed along the heading in work0. Headings below 49 move the muzzle 5
// right and those above 79 move it 5 left, both 5 below the centre; any other heading fires from 7
// below. Level 0 fires nothing, and levels 3 and 4 add a second, slower bullet from the centre.
void FireHeavensRoadParting(const EnemyRecord& unit, int32_t x, int32_t y) {
    const int32_t heading = unit.work0;
    int32_t mx = x;
    int32_t my = y + 7;
    if (heading < 49) {
        mx = x + 5;
        my = y + 5;
    } else if (heading > 79) {
        mx = x - 5;
        my = y + 5;
    }
    if (unit.level == 1 || unit.level == 2) {
        SpawnBullet(mx, my, 1.6, heading, 14, Straight);
    } else if (unit.level == 3 || unit.level == 4) {
        SpawnBullet(mx, my, 2.0, heading, 14, Straight);
        SpawnBullet(x, y, 1.9, heading, 14, Straight);
    }
}

// A ring of 16 that starts `back` units behind the centre on each bullet's own line, 8 lower,
// so that the bullets cross the wreck and spread.
void FireScatterRing(int32_t x, int32_t y, int32_t firstHeading, int32_t back, double speed, int32_t graphic) {
    for (int32_t heading = firstHeading; heading < AngleSteps; heading += 16) {
        const int32_t sx = x - Whole(back * EnemyCos[heading]);
        const int32_t sy = y + 8 - Whole(back * EnemySin[heading]);
        SpawnBullet(sx, sy, speed, heading, graphic, Straight);
    }
}

void FireScatterBombRings(const EnemyRecord& unit, int32_t x, int32_t y) {
    // Distance from the player's whole position to the exact unit position, kept squared so the
    // thresholds need no square root.
    const double dx = EnemyPlayerX - unit.x;
    const double dy = EnemyPlayerY - unit.y;
    const double distance2 = dx * dx + dy * dy;
    // Squared distances beyond which each ring comes, by level (0: never).
    constexpr double RingA[5] = {-1, -1, 5184, 2304, 1024};
    constexpr double RingB[5] = {-1, -1, -1, 5184, 2304};
    // Levels outside 0..4 would index past the tables, so they fire nothing.
    if (unit.level < 0 || unit.level > 4) {
        return;
    }
    if (RingA[unit.level] >= 0 && distance2 > RingA[unit.level]) {
        FireScatterRing(x, y, 0, 16, 1.5, 14);
    }
    if (RingB[unit.level] >= 0 && distance2 > RingB[unit.level]) {
        // The second ring is offset by 8 headings, starts further back and flies slower.
        FireScatterRing(x, y, 8, 24, 1.3, 5);
    }
}

void FireReiletaShellRings(const EnemyRecord& unit, int32_t x, int32_t y) {
    // Level 4 fires at 1.6 instead of 1.5 and adds a second ring at 1.2.
    FireRing(x, y, 16, 0, unit.level == 4 ? 1.6 : 1.5, 10, Straight);
    if (unit.level == 4) {
        FireRing(x, y, 16, 8, 1.2, 10, Straight);
    }
}

void LoseTyrantZeroArm(const EnemyRecord& arm, int32_t x, int32_t y) {
    // BossParts[0].work0 and work1 mark the loss of the arms with pattern 0 and pattern 1,
    // recorded only while BossBody.work0 is below 2. Whenever both marks are set, the arm's death
    // drops a bomb item.
    EnemyRecord& marks = BossParts[0];
    if (BossBody.work0 < 2) {
        if (arm.pattern == 0) {
            marks.work0 = 1;
        } else if (arm.pattern == 1) {
            marks.work1 = 1;
        }
    }
    if (marks.work0 >= 1 && marks.work1 >= 1) {
        DropPowerUpItem(ItemBomb, x, y);
        if (BossBody.pattern == 1) {
            OperatorMessageHook(255);
        }
    }
}

// Continues the dead unit in place as its wreck or second form.
void Become(EnemyRecord& unit, int32_t type, const UnitWorth& worth) {
    // Die has just cleared active, so this sets it back to 1. Position, velocity, level, work
    // fields, firstVisibleAge and maxHp stay from the destroyed form, so the new form's RAS timer
    // runs from the next frame.
    unit.active = 1;
    unit.type = type;
    unit.hp = worth.hp;
    unit.baseScore = worth.baseScore;
    unit.rasFull = worth.rasFull;
    unit.rasTimer = worth.rasTimer;
}

int32_t ExplosionKindOf(const EnemyRecord& unit) {
    switch (unit.type) {
        case ScatterBomb:
            return unit.level == 0 ? 0 : 5;
        case SphereBeat:
            return unit.level >= 3 ? 8 : 0;
        case ReiletaShell:
            return unit.level == 4 ? 5 : 1;
        // Every other type reads DeathExplosion; the assert stops a debug build, and a release
        // build falls back to kind 0.
        default:
            if (unit.type < 0 || unit.type >= EnemyTypeCount) {
                assert(false && "enemy type outside the explosion table");
                return 0;
            }
            return DeathExplosion[unit.type];
    }
}

void DeathAftermath(EnemyRecord& unit, int32_t percent) {
    const int32_t x = Whole(unit.x);
    const int32_t y = Whole(unit.y);
    // The explosion uses the position truncated before any change. A full effect pool skips it,
    // but the wreck, item or bullets below still follow.
    SpawnExplosion(ExplosionKindOf(unit), percent, x, y);
    switch (unit.type) {
        case Tank:
            Become(unit, TankWreck, TankWreckOfTank);
            break;
        case Tank35:
            Become(unit, TankWreck, TankWreckOfTank35);
            break;
        case SinglePointer:
            Become(unit, SinglePointerWreck, SinglePointerWreckWorth);
            break;
        case Multiplane:
            Become(unit, MultiplaneSecondForm, MultiplaneSecondFormWorth);
            // Second forms restart their age at 0; the Multiplane's second form also gets a new,
            // narrower box of 9 by 29.
            unit.age = 0;
            unit.halfWidth = 9;
            unit.halfHeight = 29;
            break;
        case FermOrca:
            Become(unit, FermOrcaSecondForm, FermOrcaSecondFormWorth);
            unit.age = 0;
            break;
        case FreightEdda:
            DropPowerUpItem(ItemBomb, x, y);
            break;
        case HeavensRoad:
            FireHeavensRoadParting(unit, x, y);
            break;
        case ScatterBomb:
            FireScatterBombRings(unit, x, y);
            break;
        case ReiletaShell:
            FireReiletaShellRings(unit, x, y);
            break;
        case TyrantZeroArm:
            LoseTyrantZeroArm(unit, x, y);
            break;
        default:
            break;
    }
}

void Die(EnemyRecord& unit) {
    // The factor is read before anything changes. A Satellite (full 150) killed with rasTimer 75
    // scores 160 × 0.5 = 80 and its pop-up reads 50; with rasTimer 150 or more it scores the whole
    // 160.
    const double factor = RasFactor(unit.rasTimer, unit.rasFull);
    unit.active = 0;
    if (factor != 1.0) {
        BreakMissionTwelveCondition();
    }
    AddScore(Whole(unit.baseScore * factor));
    // Demo playback still scores but leaves the dictionary untouched.
    if (DemoPlayback == 0) {
        MarkDictionarySeen(unit.type);
    }
    DeathAftermath(unit, RasPercent(factor));
}

void UpdateEnemySlot(int32_t slot) {
    EnemyRecord& unit = EnemyPool[slot];
    // Type 0 and out-of-range types get no behaviour; the assert stops a debug build, and a
    // release build still moves and tests the unit.
    if (unit.type >= 1 && unit.type < EnemyTypeCount) {
        EnemyBehaviourHook[unit.type](slot);
    } else {
        assert(false && "enemy type outside the behaviour table");
    }
    // A behaviour that clears its own active flag takes its unit away at once: it is not moved,
    // counted, hit or scored in that frame.
    if (unit.active != 1) {
        return;
    }
    // Velocity is applied after the behaviour, so new vx and vy values set by a behaviour take
    // effect in the same frame.
    unit.x += unit.vx;
    unit.y += unit.vy;
    unit.age += 1;
    ++LiveEnemyCount;
    MoveWithGround(unit);
    // firstVisibleAge becomes the already incremented age of the first frame inside the field.
    // Until then the RAS timer does not run and the unit cannot escape, so a unit spawned outside
    // the field is not removed before it enters.
    if (unit.firstVisibleAge == -1) {
        if (InsideField(unit)) {
            unit.firstVisibleAge = unit.age;
        }
    } else {
        if (unit.rasTimer > 0) {
            unit.rasTimer -= 1;
        }
        // Leaving the field after having been visible removes the unit and counts as an escape for
        // mission 12.
        if (BeyondEdge(unit)) {
            unit.active = 0;
            BreakMissionTwelveCondition();
        }
    }
    ApplyDamage(unit);
    // Die can bring the slot back as a wreck or second form, which is first updated in the next
    // frame.
    if (unit.hp <= 0) {
        Die(unit);
    }
}

}  // namespace

void InitEnemies() {
    LoadPictureTiles(PictureEnemys, EnemyPicturesSmall);
    LoadPictureTiles(PictureEnemym, EnemyPicturesMedium);
    LoadPictureTiles(PictureEnemyl, EnemyPicturesLarge);
    LoadPictureTiles(PictureBosshp, BossHpPictures);
    LiveEnemyCount = 0;
    FreeAllSlots();
    // The angle tables are filled only here; ResetEnemies leaves them as they are.
    FillAngleTables(EnemyCos, EnemySin);
    BossActive = 0;
}

void ResetEnemies() {
    LiveEnemyCount = 0;
    FreeAllSlots();
    // Copied so that the mission-12 rule reads the stage that was current at the reset.
    EnemyStageNumber = CurrentStage;
}

void ReleaseEnemyPictures() {
    for (int32_t handle : EnemyPicturesSmall) GraphicsDeleteHandle(handle, 0);
    for (int32_t handle : EnemyPicturesMedium) GraphicsDeleteHandle(handle, 0);
    for (int32_t handle : EnemyPicturesLarge) GraphicsDeleteHandle(handle, 0);
    for (int32_t handle : BossHpPictures) GraphicsDeleteHandle(handle, 0);
    ReleaseBossPictures();
}

void SpawnEnemy(int32_t type, int32_t level, int32_t pattern, int32_t x, int32_t y) {
    if (!TypeHasStats(type)) {
        // Wrecks and second forms only arise in place; nothing else has statistics to spawn with.
        assert(false && "enemy type without statistics");
        return;
    }
    // Takes the first inactive slot; with all 42 in use, the spawn and any companions are dropped
    // without notice.
    int32_t slot = 0;
    while (slot < EnemySlotCount && EnemyPool[slot].active == 1) {
        ++slot;
    }
    if (slot == EnemySlotCount) {
        return;
    }
    EnemyRecord& unit = EnemyPool[slot];
    // Every per-unit field is rewritten, because the slot may still hold a dead unit's values.
    unit.pattern = pattern;
    unit.type = type;
    unit.active = 1;
    unit.level = level;
    unit.age = 0;
    unit.firstVisibleAge = -1;
    unit.work0 = 0;
    unit.work1 = 0;
    unit.work2 = 0;
    unit.damage = 0;
    unit.x = x;
    unit.y = y;
    unit.vx = 0;
    unit.vy = 0;
    unit.auxA = 0;
    unit.auxB = 0;
    const EnemyTypeStatsRow& stats = EnemyTypeStats[type];
    unit.halfWidth = stats.halfWidth;
    unit.halfHeight = stats.halfHeight;
    unit.hp = stats.hp;
    unit.baseScore = stats.baseScore;
    unit.rasFull = stats.rasFull;
    unit.rasTimer = stats.rasTimer;
    unit.isGround = stats.isGround;
    // Companions spawn before maxHp is set; they go into other slots, so this unit's hp is still
    // the table value.
    SpawnCompanions(slot);
    unit.maxHp = unit.hp;
}

// Scans only the pool, not the boss records; several units of one type still give 1.
int32_t IsEnemyTypeAlive(int32_t type) {
    int32_t alive = 0;
    for (const EnemyRecord& unit : EnemyPool) {
        if (unit.active == 1 && unit.type == type) {
            alive = 1;
        }
    }
    return alive;
}

void UpdateEnemies() {
    // Copied once per frame, so every behaviour in the loop below reads the same view, scroll and
    // player position.
    EnemyViewX = ViewX;
    FrameGroundDx = HorizontalScrollSpeed;
    FrameGroundDy = VerticalScrollSpeed;
    EnemyPlayerX = Whole(PlayerShip.x);
    EnemyPlayerY = Whole(PlayerShip.y);
    // Recounted from zero: UpdateEnemySlot adds one for each unit that is still active after its
    // behaviour has run.
    LiveEnemyCount = 0;
    for (int32_t slot = 0; slot < EnemySlotCount; ++slot) {
        if (EnemyPool[slot].active == 1) {
            UpdateEnemySlot(slot);
        }
    }
}

namespace {

bool Touches(const EnemyRecord& unit, int32_t px, int32_t py) {
    if (unit.active != 1 || unit.isGround != 0) {
        return false;
    }
    // The box is shrunk by 3 on each side. A Satellite (11 by 13) is touched for dx within -8..8
    // and dy within -10..10.
    const double dx = px - unit.x;
    const double dy = py - unit.y;
    return 3 - unit.halfWidth <= dx && dx <= unit.halfWidth - 3 && 3 - unit.halfHeight <= dy &&
           dy <= unit.halfHeight - 3;
}

}  // namespace

UnitWorth SpawnWorth(int32_t type) {
    // Out-of-range types give all zeros; the exists flag is not checked, so wreck types return
    // their zero row.
    if (type < 0 || type >= EnemyTypeCount) return {};
    const EnemyTypeStatsRow& row = EnemyTypeStats[type];
    return {row.hp, row.baseScore, row.rasFull, row.rasTimer};
}

double RasFactor(int32_t rasTimer, int32_t rasFull) {
    // Checked before the zero test, so a zero or negative rasFull still gives 1 while the timer is
    // above it.
    if (rasTimer > rasFull) {
        return 1.0;
    }
    if (rasFull <= 0) {
        return 0.0;
    }
    return static_cast<double>(rasTimer) / rasFull;
}

int32_t RasPercent(double factor) { return Whole(factor * 100); }

int32_t TouchesEnemy(int32_t px, int32_t py) {
    int32_t touched = 0;
    for (const EnemyRecord& unit : EnemyPool) {
        if (Touches(unit, px, py)) {
            touched = 1;
        }
    }
    // The boss body and both parts are tested only while BossActive is 1, under the same air-only,
    // shrunken-box rule.
    if (BossActive == 1) {
        if (Touches(BossBody, px, py) || Touches(BossParts[0], px, py) || Touches(BossParts[1], px, py)) {
            touched = 1;
        }
    }
    return touched;
}
