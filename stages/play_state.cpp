/*
 * Keeps one list of every record that a frame of play changes, and drives both the stage reset and
 * the state hash from it, so a record added to ForEachPlayRecord is reset and hashed with no other
 * change. The reset value-initialises each record, array slots one by one, then puts back the
 * ship's carried fields. The hash walks the records in list order, field by field through
 * VisitRecordFields. It gives each pool slot an in-use byte first and mixes in the random
 * generator's own hash last.
 */
#include "stages/play_state.h"

#include <cstring>
#include <type_traits>

#include "core/record_fields.h"
#include "core/shared_state.h"
#include "engine/background.h"
#include "engine/bosses.h"
#include "engine/effects.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "engine/pause_menu.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "engine/stage_clock.h"
#include "platform/random.h"
#include "stages/boss_warning.h"
#include "stages/talk_window.h"

namespace {

// The one list of play records (single records and pools), in the order the hash reads them.
template <typename Visit>
void ForEachPlayRecord(Visit&& visit) {
    // The hash reads the records in this order, so moving a line changes every hash.
    visit(StageClock);
    visit(StageMarks);
    visit(PlayerShip);
    visit(ShipView);
    visit(ShotPool);
    visit(ReplayPlace);
    visit(ScoreMarks);
    visit(ExtendThresholds);
    visit(PowerUpItem);
    visit(BulletPool);
    visit(BulletSlotsTaken);
    visit(BulletField);
    visit(EnemyPool);
    visit(EnemyField);
    visit(BossBody);
    visit(BossParts);
    visit(BossField);
    visit(FatalFeminePositionHistory.vx);
    visit(FatalFeminePositionHistory.vy);
    visit(EffectPool);
    visit(EffectField);
    visit(GroundScroll);
    visit(PauseMenu);
    visit(MessageWindow);
    visit(FieldNoise);
    visit(BossWarning);
}

// Whether a slot holds something; what an earlier occupant left in a free slot is not part of
// the game.
bool InUse(const EnemyRecord& unit) { return unit.active == 1; }
bool InUse(const BulletSlot& bullet) { return bullet.state != BulletFree; }
bool InUse(const EffectSlot& effect) { return effect.active == 1; }
bool InUse(const ShotSlot& shot) { return shot.active == 1; }
bool InUse(const PowerUpItemRecord& item) { return item.kind != ItemNone; }

template <typename Record>
concept Slot = requires(const Record& record) { InUse(record); };

template <typename Record>
void ResetRecord(Record& record) {
    // An array cannot be assigned Record{}, so each slot, and each element of a nested array, is
    // reset on its own.
    if constexpr (std::is_array_v<Record>) {
        for (auto& slot : record) ResetRecord(slot);
    } else {
        record = Record{};
    }
}

// FNV-1a over the values one by one (never over raw records, whose padding is undefined).
struct Hasher {
    // These are the standard 64-bit FNV offset basis and, below, its prime: each byte is XORed in,
    // then the value is multiplied.
    uint64_t value = 14695981039346656037ull;

    void Bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
    void Add(int32_t v) { Bytes(&v, sizeof v); }
    void Add(uint8_t v) { Bytes(&v, sizeof v); }
    void Add(int8_t v) { Bytes(&v, sizeof v); }
    void Add(uint64_t v) { Bytes(&v, sizeof v); }
    // A double goes in by its bit pattern, so 0.0 and -0.0 hash differently.
    void Add(double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Bytes(&bits, sizeof bits);
    }

    template <typename Record>
    void AddRecord(const Record& record) {
        if constexpr (std::is_array_v<Record>) {
            for (const auto& slot : record) AddRecord(slot);
        } else if constexpr (std::is_arithmetic_v<Record>) {
            Add(record);
        } else {
            // A free slot adds a single 0 byte and nothing else, so two pools that differ only in
            // what dead slots left behind hash the same.
            if constexpr (Slot<Record>) {
                const uint8_t used = InUse(record) ? 1 : 0;
                Add(used);
                if (used == 0) return;
            }
            VisitRecordFields(record, [this](auto field) { Add(field); });
        }
    }
};

}  // namespace

void ResetPlayState() {
    // Copied before the reset wipes PlayerShip. Only type, lives and bombs are put back, and
    // ResetPlayerShip then runs with them in place.
    const PlayerShipRecord carried = PlayerShip;
    ForEachPlayRecord([](auto& record) { ResetRecord(record); });
    PlayerShip.type = carried.type;
    PlayerShip.lives = carried.lives;
    PlayerShip.bombs = carried.bombs;
    ResetPlayerShip();
    EnemyStageNumber = CurrentStage;
}

uint64_t GameStateHash() {
    Hasher h;
    ForEachPlayRecord([&h](const auto& record) { h.AddRecord(record); });
    h.Add(RandomStateHash());
    return h.value;
}
