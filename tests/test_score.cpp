// The score with its two extends, and the power-up item's flight and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/sound_table.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/headless.h"
#include "tests/harness/harness.h"

namespace {

// Each test starts with no item out (kind ItemNone) and the headless call records cleared, with
// sounds and item pictures loaded; TearDown releases the pictures again.
class ScoreTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        LoadSounds();
        LoadItemPictures();
        PowerUpItem.kind = ItemNone;
        HeadlessClearRecords();
    }
    void TearDown() override {
        ReleaseItemPictures();
    }
};

TEST_F(ScoreTest, EachExtendIsGivenOnceWhenTheScoreReachesIt) {
    struct Case {
        ExtendThresholdsRecord thresholds;
        int32_t start;
        int32_t points;
        int32_t livesGained;
    };
    // Worked cases: 290000 + 720000 = 1010000 passes both 300000 and 1000000, so two lives; 290000
    // + 10000 lands on 300000 exactly and counts, while 9999 stops at 299999. A nonzero second or
    // fourth value marks that extend as already given.
    const Case cases[] = {
        {{300000, 0, 1000000, 0}, 290000, 720000, 2},  // both in one kill
        {{300000, 0, 1000000, 0}, 290000, 10000, 1},   // exactly on the threshold
        {{300000, 0, 1000000, 0}, 290000, 9999, 0},
        {{300000, 1, 1000000, 0}, 350000, 700000, 1},  // the first was carried in already used
        {{300000, 1, 1000000, 1}, 350000, 900000, 0},
        {{105000, 0, 999999, 0}, 0, 105000, 1},
    };
    for (const Case& c : cases) {
        // Cleared per case, so the sound count below holds only this case's extends.
        HeadlessClearRecords();
        ExtendThresholds = c.thresholds;
        Score = c.start;
        PlayerShip.lives = 1;
        AddScore(c.points);
        EXPECT_EQ(Score, c.start + c.points);
        EXPECT_EQ(PlayerShip.lives, 1 + c.livesGained) << c.start << "+" << c.points;
        // One sound per life gained, each of them sound/power32.wav.
        EXPECT_EQ(static_cast<int32_t>(HeadlessSoundCalls().size()), c.livesGained);
        for (const HeadlessSoundCall& call : HeadlessSoundCalls()) EXPECT_EQ(call.file, "sound/power32.wav");
        // Used up: more points give nothing more.
        AddScore(2000000);
        // 2000000 more passes both thresholds, so lives end at 1 plus one for each extend not
        // already given, e.g. {300000, 1, 1000000, 0} ends at 2.
        EXPECT_EQ(PlayerShip.lives, 1 + (c.thresholds.firstGiven == 0) + (c.thresholds.secondGiven == 0));
    }
}

TEST_F(ScoreTest, TheItemBouncesForThirtySecondsThenDriftsOut) {
    // Dropped at x 100 moving left one unit a frame, it reaches x 15 at frame 85 (100 - 85), where
    // vx first turns positive.
    DropPowerUpItem(ItemBomb, 100.0, 120.0);
    EXPECT_EQ(PowerUpItem.vx, -1.0);
    EXPECT_EQ(PowerUpItem.vy, 0.5);
    int32_t firstTurn = 0;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    // 1799 updates, leaving age at 1799; x reaches exactly 15 and 225, and y stays within 15.5 to
    // 224.5.
    for (int32_t frame = 1; frame < 1800; ++frame) {
        UpdatePowerUpItem();
        if (firstTurn == 0 && PowerUpItem.vx > 0) firstTurn = frame;
        minX = std::min(minX, PowerUpItem.x);
        maxX = std::max(maxX, PowerUpItem.x);
        minY = std::min(minY, PowerUpItem.y);
        maxY = std::max(maxY, PowerUpItem.y);
    }
    EXPECT_EQ(firstTurn, 85);
    EXPECT_EQ(minX, 15.0);
    EXPECT_EQ(maxX, 225.0);
    EXPECT_GE(minY, 15.5);
    EXPECT_LE(maxY, 224.5);
    ASSERT_EQ(PowerUpItem.kind, ItemBomb);
    ASSERT_EQ(PowerUpItem.age, 1799);
    // From here on it keeps its last direction until it is 16 units beyond an edge.
    const double vx = PowerUpItem.vx;
    const double vy = PowerUpItem.vy;
    // The 1000-frame bound ends the loop even if the item never leaves.
    int32_t frames = 0;
    while (PowerUpItem.kind != ItemNone && frames < 1000) {
        // While still out, it is never more than 16 units beyond an edge (-16 to 256).
        const bool outside = PowerUpItem.x < -16 || PowerUpItem.x > 256 || PowerUpItem.y < -16 || PowerUpItem.y > 256;
        EXPECT_FALSE(outside);
        UpdatePowerUpItem();
        ++frames;
        if (PowerUpItem.kind != ItemNone) {
            EXPECT_EQ(PowerUpItem.vx, vx);
            EXPECT_EQ(PowerUpItem.vy, vy);
        }
    }
    EXPECT_EQ(PowerUpItem.kind, ItemNone);
    EXPECT_TRUE(PowerUpItem.x < -16 || PowerUpItem.x > 256 || PowerUpItem.y < -16 || PowerUpItem.y > 256);
}

TEST_F(ScoreTest, TheItemTestsBothAxesWithItsNewPosition) {
    // Both axes turn in the first update: x 16.5 - 1 = 15.5 flips vx to 1, and y 223.8 + 0.5 =
    // 224.3 flips vy to -0.5.
    DropPowerUpItem(ItemExtend, 16.5, 223.8);
    UpdatePowerUpItem();
    EXPECT_EQ(PowerUpItem.x, 15.5);
    EXPECT_EQ(PowerUpItem.vx, 1.0);
    EXPECT_DOUBLE_EQ(PowerUpItem.y, 224.3);
    EXPECT_EQ(PowerUpItem.vy, -0.5);
    EXPECT_EQ(PowerUpItem.frame, 1);
    EXPECT_EQ(PowerUpItem.age, 1);
}

TEST_F(ScoreTest, TheItemAnimatesItsThreeTilesAsAWaveAtTheViewOfTheFrame) {
    struct Case {
        int32_t kind;
        int32_t frame;
        int32_t tile;
    };
    // Drawn at twice scale from the view: x (100.7 - 32) has whole part 68, giving 136, and y 60
    // gives 120.
    ViewX = 32;
    // Every 12 frames the tile steps through the wave 0, 1, 2, 1; bomb uses tiles 0 to 2 and
    // extend tiles 3 to 5, so frame 35 gives bomb tile 2 and frame 24 gives extend tile 5.
    for (const Case c : {Case{ItemBomb, 0, 0}, Case{ItemBomb, 12, 1}, Case{ItemBomb, 35, 2}, Case{ItemBomb, 47, 1},
                         Case{ItemExtend, 11, 3}, Case{ItemExtend, 24, 5}, Case{ItemExtend, 40, 4}}) {
        HeadlessClearRecords();
        DropPowerUpItem(c.kind, 100.7, 60.2);
        PowerUpItem.frame = c.frame;
        DrawPowerUpItem();
        ASSERT_EQ(HeadlessDrawCalls().size(), 1u);
        const HeadlessDrawCall& call = HeadlessDrawCalls()[0];
        EXPECT_EQ(call.handle, ItemPictures[c.tile]) << c.frame;
        EXPECT_EQ(call.x, 2 * 68);
        EXPECT_EQ(call.y, 120);
        EXPECT_EQ(call.scale, 2.0);
    }
    ViewX = 16;
    PowerUpItem.kind = ItemNone;
    // With no item out, nothing is drawn.
    HeadlessClearRecords();
    DrawPowerUpItem();
    EXPECT_TRUE(HeadlessDrawCalls().empty());
}

}  // namespace
