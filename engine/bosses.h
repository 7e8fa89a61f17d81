// The boss: its body and two parts (enemy records outside the pool), spawner and update.
#pragma once
#include <cstdint>

#include "engine/enemies.h"

constexpr int32_t BossPartCount = 2;

// The boss numbers kept in BossBody.type.
enum BossNumber : int32_t {
    TyrantZero = 2,
    Octroopers = 3,
    FatalFemine = 4,
    KakkaGoddess = 5,
    Surprise = 6,
    Reileta = 7,
    BreakDraft = 8,
    ProtoBeat = 9,
};
constexpr int32_t FirstBossNumber = TyrantZero;
constexpr int32_t LastBossNumber = ProtoBeat;

// type: the boss number; level; pattern: the variant; hp: the whole boss; work0: its phase.
extern EnemyRecord BossBody;
// Extra boxes or moving pieces; their damage goes to the body. Their work fields carry marks:
// BossParts[0].work0/work1 the lost arms of boss 2, BossParts[1].work0 a bomb hit on boss 4.
extern EnemyRecord BossParts[BossPartCount];
struct BossFieldRecord {
    // 1 from SpawnBoss until the boss dies or its behaviour ends it.
    int32_t BossActive;
    // 1 once the low-HP message of this Proto Beat has been started; cleared as it enters.
    int8_t ProtoBeatLowHpMessageDone;
};
extern BossFieldRecord BossField;
inline int32_t& BossActive = BossField.BossActive;
inline int8_t& ProtoBeatLowHpMessageDone = BossField.ProtoBeatLowHpMessageDone;

// Picture handles of each boss: its first and second file, a whole picture in tile 0.
constexpr int32_t BossPictureFiles = 2;
constexpr int32_t BossPictureTiles = 16;
extern int32_t BossPictures[LastBossNumber + 1][BossPictureFiles][BossPictureTiles];

// Writes the boss's statistics and loads its pictures. Returns 1 (scripts keep it in
// ScriptBossAlive).
int32_t SpawnBoss(int32_t boss, int32_t level, int32_t variant);
void UpdateBoss();
// The boss's worth as SpawnBoss writes it; all 0 for a number that is no boss.
UnitWorth BossSpawnWorth(int32_t boss);
// Loads a boss's picture files into `handles` (a whole picture in tile 0 of its file).
void LoadBossPictureFiles(int32_t boss, int32_t handles[BossPictureFiles][BossPictureTiles]);
// Deletes every boss picture of every boss.
void ReleaseBossPictures();

void DrawBoss();
void DrawBossHpBar();

// Fatal Femine's guns repeat the body's velocity four frames late: the oldest entry is the
// guns' next velocity, the body's current one enters at the back.
constexpr int32_t FatalFemineHistoryLength = 4;
struct FatalFemineHistory {
    double vx[FatalFemineHistoryLength];
    double vy[FatalFemineHistoryLength];
};
extern FatalFemineHistory FatalFeminePositionHistory;
