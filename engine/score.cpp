/*
 * Keeps the score with its two one-time extend rewards, and runs the single power-up item:
 * dropping it, moving it each update and drawing it. AddScore checks both extend thresholds after
 * every addition, each paying once through its given flag. The item is one shared record, so a new
 * drop replaces any item still on the field.
 */
#include "engine/score.h"

#include "core/pictures.h"
#include "core/sound_table.h"
#include "engine/player_ship.h"
#include "platform/graphics.h"

ScoreMarksRecord ScoreMarks = {};
ExtendThresholdsRecord ExtendThresholds = {};
PowerUpItemRecord PowerUpItem = {};
int32_t ItemPictures[ItemPictureCount];

namespace {

// The item bounces inside these bounds for its first 30 seconds, then drifts away.
constexpr int32_t ItemBounceFrames = 1800;
constexpr double ItemBounceLow = 16.0;
constexpr double ItemBounceHigh = 224.0;
constexpr double ItemGoneLow = -16.0;
constexpr double ItemGoneHigh = 256.0;
constexpr int32_t ItemAnimFrames = 48;
// A wave 0-1-2-1 of each item's three tiles.
constexpr int32_t ItemTileOfPhase[4] = {0, 1, 2, 1};

// The given flag stays 1 after paying, so later scores past the same threshold add nothing.
void GiveExtend(int32_t* given, int32_t threshold) {
    if (*given == 0 && Score >= threshold) {
        PlayerShip.lives += 1;
        *given = 1;
        PlaySoundEntry(SoundExtend);
    }
}

}  // namespace

void AddScore(int32_t points) {
    Score += points;
    // Both are checked on each call, so one large award crossing both thresholds gives two lives
    // at once.
    GiveExtend(&ExtendThresholds.firstGiven, ExtendThresholds.first);
    GiveExtend(&ExtendThresholds.secondGiven, ExtendThresholds.second);
}

void LoadItemPictures() {
    LoadPictureTiles(PictureItem, ItemPictures);
}

void ReleaseItemPictures() {
    for (int32_t handle : ItemPictures) GraphicsDeleteHandle(handle, 0);
}

void DropPowerUpItem(int32_t kind, double x, double y) {
    PowerUpItem.kind = kind;
    PowerUpItem.x = x;
    PowerUpItem.y = y;
    // Restarting age gives every drop a fresh 1800-frame bounce period.
    PowerUpItem.age = 0;
    PowerUpItem.frame = 0;
    PowerUpItem.vx = -1.0;
    PowerUpItem.vy = 0.5;
}

void UpdatePowerUpItem() {
    PowerUpItemRecord& item = PowerUpItem;
    if (item.kind == ItemNone) return;
    item.frame = (item.frame + 1) % ItemAnimFrames;
    item.age += 1;
    item.x += item.vx;
    item.y += item.vy;
    // Direction flips only after the step, so the item can stand just past a bound for a frame: x
    // 16.5 with vx -1 moves to 15.5, then vx becomes 1.
    if (item.age < ItemBounceFrames) {
        if (item.x < ItemBounceLow) item.vx = 1.0;
        if (item.x > ItemBounceHigh) item.vx = -1.0;
        if (item.y < ItemBounceLow) item.vy = 0.5;
        if (item.y > ItemBounceHigh) item.vy = -0.5;
        return;
    }
    // Past the bounce period the velocity no longer changes, so the item drifts out and is cleared
    // beyond -16 or 256.
    if (item.x < ItemGoneLow || item.x > ItemGoneHigh || item.y < ItemGoneLow || item.y > ItemGoneHigh) {
        item.kind = ItemNone;
    }
}

void DrawPowerUpItem() {
    PowerUpItemRecord& item = PowerUpItem;
    if (item.kind == ItemNone) return;
    const int32_t first = item.kind == ItemExtend ? 3 : 0;
    // frame runs 0..47, so frame / 12 is 0..3; frame 30 gives phase 2, tile 2 for a bomb or 5 for
    // an extend.
    const int32_t tile = first + ItemTileOfPhase[item.frame / 12];
    GraphicsDrawScaledRotated(2 * static_cast<int32_t>(item.x - ViewX), 2 * static_cast<int32_t>(item.y), 2.0,
                              0.0, ItemPictures[tile], 1, 0);
}
