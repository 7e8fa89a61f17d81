/*
 * Runs the single boss as three enemy records outside the pool: a body and two parts. SpawnBoss
 * resets all three, loads the boss's pictures and copies its start values from a table indexed by
 * boss number. UpdateBoss then runs once a frame: it calls the behaviour hook, moves the active
 * records, counts the RAS timer down and charges every hit on any record to the body's hp. When hp
 * falls below 1, EndBoss scores the kill, spawns the boss's closing explosions and message, and
 * clears BossActive. Picture handles are kept per boss in BossPictures and are deleted before each
 * reload.
 */
#include "engine/bosses.h"

#include <cassert>

#include "core/pictures.h"
#include "core/save_record.h"
#include "core/shared_state.h"
#include "engine/effects.h"
#include "engine/field.h"
#include "engine/hooks.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "engine/stage_clock.h"
#include "platform/graphics.h"

EnemyRecord BossBody;
FatalFemineHistory FatalFeminePositionHistory;
EnemyRecord BossParts[BossPartCount];
BossFieldRecord BossField = {};
int32_t BossPictures[LastBossNumber + 1][BossPictureFiles][BossPictureTiles];

namespace {

// The picture files of each boss, whole or tiled as the manifest says.
constexpr PictureId BossPictureFilesOf[LastBossNumber + 1][BossPictureFiles] = {
    {NoPicture, NoPicture},
    {NoPicture, NoPicture},
    {PictureXerant, PictureXparts},
    {PictureOctrooper1, PictureOctrooper2},
    {PictureFemine1, PictureFemine2},
    {PictureKakkaMain, PictureKakkaParts},
    {PictureSurprise, NoPicture},
    {PictureReileta, NoPicture},
    {PictureBreakDraft1, PictureBreakDraft2},
    {PictureProtoBeat1, PictureProtoBeat2},
};

// Start values of one part. A part whose active is not 1 is skipped by SpawnBoss, so it stays
// inactive at (-32, -32) with half sizes -16, exactly as ResetBossRecord left it.
struct BossPartStart {
    int32_t active;
    int32_t x, y;
    int32_t halfWidth, halfHeight;
    int32_t isGround;
};
constexpr BossPartStart PartAbsent = {0, -32, -32, -16, -16, 0};

struct BossStats {
    int32_t x, y;
    int32_t halfWidth, halfHeight;
    int32_t isGround;
    int32_t hp;
    int32_t baseScore;
    int32_t rasFull;
    int32_t rasTimer;
    BossPartStart parts[BossPartCount];
};
// Rows 0 and 1 are empty because boss numbers start at 2, and IsBossNumber keeps every lookup in
// rows 2..9. hp is written to both hp and maxHp. Example, boss 4: the body starts at (326, 150)
// and its two ground parts at (262, 174) and (390, 174).
constexpr BossStats BossStatsTable[LastBossNumber + 1] = {
    {},
    {},
    {120, 304, -16, -16, 0, 8400, 23000, 1200, 3300, {PartAbsent, PartAbsent}},
    {-48, 88, 42, 40, 1, 5400, 25000, 600, 1800, {{1, -96, 70, 32, 24, 0}, PartAbsent}},
    {326, 150, 48, 30, 1, 7700, 35000, 600, 2200, {{1, 262, 174, 24, 40, 1}, {1, 390, 174, 24, 40, 1}}},
    {120, 64, -32, -32, 0, 30000, 100000, 2400, 9600, {PartAbsent, PartAbsent}},
    {120, -40, 36, 36, 0, 4800, 10000, 600, 1620, {PartAbsent, PartAbsent}},
    {120, -108, 72, 90, 1, 14400, 30000, 1800, 4800, {PartAbsent, PartAbsent}},
    {120, -52, 72, 40, 0, 8000, 30000, 600, 2400, {PartAbsent, PartAbsent}},
    {120, -64, 24, 48, 0, 20000, 40000, 1800, 6100, {{1, -60, -60, 20, 20, 0}, {1, -60, -60, 20, 20, 0}}},
};

// How each boss goes: its explosion at the body (or at part 0), small bursts at both parts,
// and the operator's closing message.
constexpr int32_t AtBody = 0;
constexpr int32_t AtPart0 = 1;
// where picks the record the explosion is centred on, read at the moment of death; for boss 3 that
// is part 0 rather than the body.
struct BossEnding {
    int32_t kind;
    int32_t where;
    int32_t partBursts;       // kind 10 at both parts
    int32_t message;          // -1 none
    int32_t onlyInVariant1;   // the message comes only in the variant that uses it
    int32_t messageFirst;     // started before the explosion
};
// Example: boss 3 in variant 1 starts message 279 before its kind-9 explosion at part 0, and in
// any other variant it gets no message. Boss 9 spawns kind 17 at the body, kind 10 at both parts,
// then message 285 in any variant.
constexpr BossEnding BossEndings[LastBossNumber + 1] = {
    {},
    {},
    {7, AtBody, 0, -1, 0, 0},
    {9, AtPart0, 0, 279, 1, 1},
    {11, AtBody, 1, 322, 1, 0},
    {13, AtBody, 0, -1, 0, 0},
    {14, AtBody, 0, 251, 0, 0},
    {15, AtBody, 0, 276, 0, 0},
    {16, AtBody, 0, 282, 0, 0},
    {17, AtBody, 1, 285, 0, 0},
};

bool IsBossNumber(int32_t boss) { return boss >= FirstBossNumber && boss <= LastBossNumber; }

// Each handle is set to -1 after its delete, so a later delete of the same boss passes -1 rather
// than a stale handle.
void DeleteBossPictures(int32_t boss) {
    for (auto& file : BossPictures[boss]) {
        for (int32_t& handle : file) {
            GraphicsDeleteHandle(handle, 0);
            handle = -1;
        }
    }
}

void LoadBossPictures(int32_t boss) {
    // A boss met twice in a stage loads again; its earlier handles go first.
    DeleteBossPictures(boss);
    LoadBossPictureFiles(boss, BossPictures[boss]);
}

// The half sizes -16 and the position (-32, -32) match PartAbsent, so a part the table leaves out
// keeps the same values whether it is reset or skipped.
void ResetBossRecord(EnemyRecord& record, int32_t boss, int32_t level, int32_t variant) {
    // Nothing of an earlier boss (layer, hp, RAS values, marks) may survive into this one.
    record = EnemyRecord{};
    record.type = boss;
    record.level = level;
    record.pattern = variant;
    record.halfWidth = -16;
    record.halfHeight = -16;
    record.firstVisibleAge = -1;
    record.x = -32;
    record.y = -32;
}

// This order (body, part 0, part 1) is the order of reset, movement and hit tests.
EnemyRecord* const BossRecords[3] = {&BossBody, &BossParts[0], &BossParts[1]};

// The hit tests run for every active record even before the boss is open (firstVisibleAge still
// -1); only the hp loss waits for that. Laser and shot hits on either part come off BossBody.hp,
// so a part never loses hp of its own here.
void ApplyBossDamage() {
    const bool open = BossBody.firstVisibleAge != -1;
    for (EnemyRecord* record : BossRecords) {
        if (record->active != 1) {
            continue;
        }
        const int32_t x = Whole(record->x);
        const int32_t y = Whole(record->y);
        const int32_t laser = HitTestLaser(x, y, record->halfWidth, record->halfHeight, 6000);
        const int32_t shots = HitTestShots(x, y, record->halfWidth, record->halfHeight);
        if (open) {
            BossBody.hp -= laser + shots;
        }
    }
    if (open && PlayerShip.bombTimer > 0) {
        // One bomb hurts the boss once a frame, however many boxes it has.
        BossBody.hp -= 3;
        // This mark is set once and never cleared here; EndBoss reads it to decide whether the
        // extra life is dropped.
        if (BossBody.type == FatalFemine && BossParts[1].work0 == 0) {
            BossParts[1].work0 = 1;
        }
    }
}

// The score is baseScore scaled by RasFactor of the timer left and rasFull. The same factor, as
// RasPercent, goes to every explosion so its pop-up can show it.
void EndBoss() {
    const int32_t boss = BossBody.type;
    BossActive = 0;
    ScriptBossAlive = 0;
    const double factor = RasFactor(BossBody.rasTimer, BossBody.rasFull);
    AddScore(Whole(BossBody.baseScore * factor));
    if (DemoPlayback == 0) {
        MarkDictionarySeen(100 + boss);
    }
    // The score and the dictionary mark come before this check, so only the ending-table lookup is
    // guarded.
    if (!IsBossNumber(boss)) {
        return;
    }
    const BossEnding& ending = BossEndings[boss];
    const int32_t percent = RasPercent(factor);
    const bool message = ending.message >= 0 && (ending.onlyInVariant1 == 0 || BossBody.pattern == 1);
    // messageFirst decides whether the message comes before or after the explosions; it is started
    // once either way.
    if (message && ending.messageFirst == 1) {
        OperatorMessageHook(ending.message);
    }
    const EnemyRecord& at = ending.where == AtPart0 ? BossParts[0] : BossBody;
    SpawnExplosion(ending.kind, percent, Whole(at.x), Whole(at.y));
    if (ending.partBursts == 1) {
        for (const EnemyRecord& part : BossParts) {
            SpawnExplosion(10, percent, Whole(part.x), Whole(part.y));
        }
    }
    if (message && ending.messageFirst == 0) {
        OperatorMessageHook(ending.message);
    }
    // Fatal Femine beaten without a single bomb leaves an extra life behind.
    if (boss == FatalFemine && BossParts[1].work0 == 0) {
        DropPowerUpItem(ItemExtend, Whole(BossBody.x), Whole(BossBody.y));
    }
}

}  // namespace

// An unknown number asserts in debug builds and returns 0 with nothing changed. Otherwise all
// three records are reset before any stats are written.
int32_t SpawnBoss(int32_t boss, int32_t level, int32_t variant) {
    if (!IsBossNumber(boss)) {
        assert(false && "no such boss");
        return 0;
    }
    for (EnemyRecord* record : BossRecords) {
        ResetBossRecord(*record, boss, level, variant);
    }
    LoadBossPictures(boss);
    const BossStats& stats = BossStatsTable[boss];
    BossBody.x = stats.x;
    BossBody.y = stats.y;
    BossBody.halfWidth = stats.halfWidth;
    BossBody.halfHeight = stats.halfHeight;
    BossBody.isGround = stats.isGround;
    BossBody.hp = stats.hp;
    BossBody.maxHp = stats.hp;
    BossBody.baseScore = stats.baseScore;
    BossBody.rasFull = stats.rasFull;
    BossBody.rasTimer = stats.rasTimer;
    for (int32_t p = 0; p < BossPartCount; ++p) {
        const BossPartStart& start = stats.parts[p];
        if (start.active != 1) {
            continue;
        }
        EnemyRecord& part = BossParts[p];
        part.active = 1;
        part.x = start.x;
        part.y = start.y;
        part.halfWidth = start.halfWidth;
        part.halfHeight = start.halfHeight;
        part.isGround = start.isGround;
    }
    BossBody.active = 1;
    BossActive = 1;
    return 1;
}

// Order each frame: behaviour hook, movement by vx/vy, age, RAS countdown (held at 0), damage,
// then the death check. A hit therefore counts on the frame the boss has just moved.
void UpdateBoss() {
    if (BossActive != 1) {
        return;
    }
    BossBehaviourHook();
    // A boss whose behaviour took it off the field (an escape) is gone at once: it is not moved,
    // hit or scored any more.
    if (BossActive != 1) {
        return;
    }
    for (EnemyRecord* record : BossRecords) {
        if (record->active == 1) {
            record->x += record->vx;
            record->y += record->vy;
        }
    }
    BossBody.age += 1;
    if (BossBody.rasTimer > 0) {
        BossBody.rasTimer -= 1;
    }
    ApplyBossDamage();
    if (BossBody.hp < 1) {
        EndBoss();
    }
}

UnitWorth BossSpawnWorth(int32_t boss) {
    if (!IsBossNumber(boss)) return {};
    const BossStats& stats = BossStatsTable[boss];
    return {stats.hp, stats.baseScore, stats.rasFull, stats.rasTimer};
}

// Bosses 6 and 7 list only one file, so their second row of handles is left untouched.
void LoadBossPictureFiles(int32_t boss, int32_t handles[BossPictureFiles][BossPictureTiles]) {
    if (!IsBossNumber(boss)) return;
    for (int32_t f = 0; f < BossPictureFiles; ++f) {
        const PictureId file = BossPictureFilesOf[boss][f];
        if (file != NoPicture) LoadPictureTiles(file, handles[f]);
    }
}

// Only bosses 2..9 are walked; rows 0 and 1 never hold loaded pictures.
void ReleaseBossPictures() {
    for (int32_t boss = FirstBossNumber; boss <= LastBossNumber; ++boss) {
        DeleteBossPictures(boss);
    }
}
