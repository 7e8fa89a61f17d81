// Enemies: the 42-slot pool, the spawner with each type's statistics, the per-frame update.
#pragma once
#include <cstdint>

#include "engine/angles.h"

constexpr int32_t EnemySlotCount = 42;
constexpr int32_t EnemyTypeCount = 55;  // types 1..54; 0 is never spawned
constexpr int32_t EnemyPicturesSmallCount = 120;
constexpr int32_t EnemyPicturesMediumCount = 45;
constexpr int32_t EnemyPicturesLargeCount = 8;
constexpr int32_t BossHpPictureCount = 5;

enum EnemyType : int32_t {
    Satellite = 1,
    Tank = 2,
    TankWreck = 3,
    Raster = 4,
    FreightEdda = 5,
    HeavensRoad = 6,
    Fighter = 7,
    SinglePointer = 8,
    SinglePointerWreck = 9,
    LongLongAngela = 10,
    ArkCommand = 11,
    RootBlocks = 12,
    Multiplane = 13,
    MultiplaneSecondForm = 14,
    FunctionMale = 15,
    FunctionFemale = 16,
    FluffSeed = 17,
    DoublePointer = 18,
    HeavensFloat = 19,
    QuadPointer = 20,
    Tank35 = 21,
    Tank35Wreck = 22,
    Attacker = 23,
    ArkSoldier = 24,
    ArkSoldierTurret = 25,
    CyberDiver = 26,
    MalfunctionNeutral = 27,
    MalfunctionNeutralPart = 28,
    ScatterBomb = 29,
    GrownSeed = 30,
    Station = 31,
    TyrantZeroArm = 32,
    TyrantZeroBlock = 33,
    SphereBeat = 34,
    AlseaFocal = 35,
    FermOrca = 36,
    FermOrcaSecondForm = 37,
    SideGiraffe = 38,
    FlowerSeed = 39,
    Bunker = 40,
    Vector = 41,
    LaserArtillery = 42,
    GatlingLaser = 43,
    FemineBit = 44,
    ImperialOrder = 45,
    Streamer = 46,
    Dogaku = 47,
    DogakuPod = 48,
    DogakuOrb = 49,
    ReiletaShell = 50,
    PeaceMaker = 51,
    PeaceMakerOption = 52,
    PeaceBringer = 53,
    PeaceBringerOption = 54,
};

// One enemy, and also the boss body and its two parts.
struct EnemyRecord {
    int32_t active;  // 1 in use; every test compares with 1
    int32_t type;    // EnemyType (the boss number in BossBody)
    int32_t level;   // 0..4: the behaviour's firing block
    int32_t pattern; // movement pattern, side, angle or master's slot (the boss variant)
    int32_t isGround;
    int32_t hp;
    double x, y;
    double vx, vy;
    double auxA, auxB;
    int32_t halfWidth, halfHeight;  // a negative half size makes the unit unhittable
    int32_t age;
    int32_t baseScore;
    int32_t rasFull;
    int32_t rasTimer;
    int32_t firstVisibleAge;  // -1 until the unit has stood inside the field
    int32_t work0, work1, work2;
    int32_t damage;  // taken in the current frame
    int32_t maxHp;
};
static_assert(sizeof(EnemyRecord) == 120, "one record layout of 120 bytes");

// What SpawnEnemy writes for a type; exists = 0 for the types that only arise in place.
struct EnemyTypeStatsRow {
    int32_t exists;
    int32_t hp;
    int32_t halfWidth, halfHeight;
    int32_t baseScore;
    int32_t rasFull;
    int32_t rasTimer;
    int32_t isGround;
};
extern const EnemyTypeStatsRow EnemyTypeStats[EnemyTypeCount];

// What a unit is worth and how long it takes to destroy: its hit points, base score and RAS
// full value and timer.
struct UnitWorth {
    int32_t hp;
    int32_t baseScore;
    int32_t rasFull;
    int32_t rasTimer;
};
// A type's worth as SpawnEnemy writes it.
UnitWorth SpawnWorth(int32_t type);

// What a destroyed unit goes on with, in its place, as its wreck or second form. The Tank35
// leaves the same wreck as the Tank, worth more.
constexpr UnitWorth TankWreckOfTank = {6, 80, 60, 90};
constexpr UnitWorth TankWreckOfTank35 = {6, 100, 60, 90};
constexpr UnitWorth SinglePointerWreckWorth = {6, 100, 60, 90};
constexpr UnitWorth MultiplaneSecondFormWorth = {95, 2100, 90, 150};
constexpr UnitWorth FermOrcaSecondFormWorth = {600, 2700, 180, 360};

extern EnemyRecord EnemyPool[EnemySlotCount];
struct EnemyFieldRecord {
    // Active slots met by the last UpdateEnemies (frame pacing reads it).
    int32_t LiveEnemyCount;
    // The CurrentStage of this stage (the mission-12 rule reads it).
    int32_t EnemyStageNumber;
    // The player's position in whole units, copied at the start of every enemy update; every
    // behaviour aims at it.
    int32_t EnemyPlayerX;
    int32_t EnemyPlayerY;
};
extern EnemyFieldRecord EnemyField;
inline int32_t& LiveEnemyCount = EnemyField.LiveEnemyCount;
inline int32_t& EnemyStageNumber = EnemyField.EnemyStageNumber;
inline int32_t& EnemyPlayerX = EnemyField.EnemyPlayerX;
inline int32_t& EnemyPlayerY = EnemyField.EnemyPlayerY;
// The enemy module's copy of ViewX, taken at the start of every enemy update and used to draw.
extern int32_t EnemyViewX;
extern double EnemyCos[AngleSteps];
extern double EnemySin[AngleSteps];

// A point in whole field units.
struct FieldPoint {
    int32_t x;
    int32_t y;
};
// The unit's position in whole units, truncated toward zero: where its shots and pictures start.
FieldPoint WholePosition(const EnemyRecord& unit);
// The point `radius` units along an angle from `from`, each product truncated before it is added.
FieldPoint Along(FieldPoint from, int32_t radius, int32_t angle);
// The point `radius` units along an angle from the exact point (x, y), the sums truncated.
FieldPoint AlongExact(double x, double y, double radius, int32_t angle);

extern int32_t EnemyPicturesSmall[EnemyPicturesSmallCount];
extern int32_t EnemyPicturesMedium[EnemyPicturesMediumCount];
extern int32_t EnemyPicturesLarge[EnemyPicturesLargeCount];
extern int32_t BossHpPictures[BossHpPictureCount];

// Stage start from the in-game set-ups: pictures, pool, boss records, angle tables.
void InitEnemies();
// Stage start from the stage start-up: pool and boss records only, and the stage number.
void ResetEnemies();
// Deletes every enemy, HP-bar and boss picture.
void ReleaseEnemyPictures();
// A full pool spawns nothing; types 24, 27 and 47 bring their companions.
void SpawnEnemy(int32_t type, int32_t level, int32_t pattern, int32_t x, int32_t y);
int32_t IsEnemyTypeAlive(int32_t type);
void UpdateEnemies();
// 1 when the ship's point lies inside the shrunken box of an air unit or of the boss.
int32_t TouchesEnemy(int32_t px, int32_t py);

// The share of its base score a kill earns: min(1, rasTimer / rasFull), in doubles
// (1 exactly when the timer is at or above the full value; 0 for a zero full value).
double RasFactor(int32_t rasTimer, int32_t rasFull);
// The pop-up percentage of a factor, truncated: 29 / 50 reads 57.
int32_t RasPercent(double factor);

void DrawEnemiesGround();
void DrawEnemiesAir();
