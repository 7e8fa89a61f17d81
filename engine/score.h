// The running score with its two extends, and the one floating power-up item.
#pragma once
#include <cstdint>

struct ScoreMarksRecord {
    int32_t Score;
    // 1 once the extend item was picked up in this stage.
    int32_t ExtendItemTaken;
};
extern ScoreMarksRecord ScoreMarks;
inline int32_t& Score = ScoreMarks.Score;
inline int32_t& ExtendItemTaken = ScoreMarks.ExtendItemTaken;

// Each threshold gives one extra life once; a given flag of 1 means that extend is used up.
struct ExtendThresholdsRecord {
    int32_t first;
    int32_t firstGiven;
    int32_t second;
    int32_t secondGiven;
};
extern ExtendThresholdsRecord ExtendThresholds;

// Adds to the score and gives the extends it reaches (both in one call if need be).
void AddScore(int32_t points);

enum ItemKind : int32_t {
    ItemNone = 0,
    ItemBomb = 1,
    ItemExtend = 2,
};

struct PowerUpItemRecord {
    int32_t kind;  // an ItemKind
    double x;
    double y;
    double vx;
    double vy;
    int32_t age;    // frames since it was dropped
    int32_t frame;  // 0..47, animation
};
extern PowerUpItemRecord PowerUpItem;

// PictureItem: 0..2 the bomb item, 3..5 the extend item.
constexpr int32_t ItemPictureCount = 6;
extern int32_t ItemPictures[ItemPictureCount];

void LoadItemPictures();
void ReleaseItemPictures();

// A dying enemy or boss leaves an item at its position, replacing any item on the field.
void DropPowerUpItem(int32_t kind, double x, double y);
void UpdatePowerUpItem();
void DrawPowerUpItem();
