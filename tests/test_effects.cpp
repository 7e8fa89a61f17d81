// Effects: the pool, each script's life, sounds and bullet cancel, the wreck motions, revenge
// bullets by distance, and the drawing of flashes and percentage pop-ups.
#include "tests/enemy_engine_fixture.h"

#include <cmath>
#include <vector>

namespace {

class EffectsTest : public EnemyEngineTest {
protected:
    // Live bullets spawned by one effect update.
    static int32_t UpdateAndCountNewBullets() {
        const int32_t before = CountBullets(BulletLive);
        UpdateEffects();
        return CountBullets(BulletLive) - before;
    }
};

TEST_F(EffectsTest, AFullPoolStartsNothing) {
    for (int32_t i = 0; i < EffectSlotCount; ++i) SpawnExplosion(i % ExplosionKindCount, 50, i, i);
    EXPECT_EQ(EffectPool[41].kind, 41 % ExplosionKindCount);
    EXPECT_EQ(EffectPool[5].timer, -1);
    EXPECT_EQ(EffectPool[5].exactX, 5.0);
    SpawnExplosion(3, 0, 100, 100);
    for (const EffectSlot& e : EffectPool) EXPECT_NE(e.x, 100);
    UpdateEffects();
    EXPECT_EQ(LiveEffectCount, EffectSlotCount);
}

TEST_F(EffectsTest, AnEffectIsCountedInItsLastUpdateButNoLongerDrawn) {
    SpawnExplosion(0, 100, 100, 100);
    for (int32_t t = 0; t < 30; ++t) UpdateEffects();
    EXPECT_EQ(EffectPool[0].timer, 29);
    HeadlessClearRecords();
    DrawEffects();
    EXPECT_FALSE(HeadlessDrawCalls().empty()) << "the pop-up still shows at t 29";
    UpdateEffects();
    EXPECT_EQ(LiveEffectCount, 1);
    EXPECT_EQ(EffectPool[0].active, 0);
    HeadlessClearRecords();
    DrawEffects();
    EXPECT_TRUE(HeadlessDrawCalls().empty());
}

TEST_F(EffectsTest, BigExplosionsHoldTheBulletCancelForTheirWindow) {
    struct Case {
        int32_t kind;
        int32_t lowerAt;
    };
    // Kinds 9, 11, 14 and 16 lower it in the update that frees them.
    const Case cases[] = {{3, 12}, {4, 18}, {6, 18}, {7, 12}, {12, 36}, {13, 12}, {15, 12},
                          {17, 12}, {9, 102}, {11, 132}, {14, 132}, {16, 132}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        InitEffects();
        SpawnExplosion(c.kind, 0, 100, 100);
        for (int32_t t = 0; t <= c.lowerAt; ++t) {
            UpdateEffects();
            ASSERT_EQ(BulletCancel, t < c.lowerAt ? 1 : 0) << "t " << t;
        }
    }
    InitEffects();
    SpawnExplosion(2, 0, 100, 100);
    for (int32_t t = 0; t < 40; ++t) {
        UpdateEffects();
        EXPECT_EQ(BulletCancel, 0);
    }
}

TEST_F(EffectsTest, BulletsBornUnderAPhaseBreakVanishWithoutPaying) {
    SpawnBullet(100, 50, 1.0, 64, 0, Straight);
    UpdateBullets();
    SpawnExplosion(3, 0, 120, 100);
    UpdateEffects();
    SpawnBullet(80, 50, 1.0, 64, 0, Straight);
    UpdateBullets();
    EXPECT_EQ(Score, 30);
    EXPECT_EQ(CountBullets(BulletErasing), 2);
}

TEST_F(EffectsTest, TheBossWreckPlaysItsSoundsOnSchedule) {
    SpawnExplosion(7, 100, 100, 100);
    std::vector<int32_t> heavy;
    for (int32_t t = 0; t < 181; ++t) {
        const int32_t before = CountSounds("bom06");
        UpdateEffects();
        if (CountSounds("bom06") > before) heavy.push_back(t);
    }
    EXPECT_EQ(heavy, (std::vector<int32_t>{60, 84, 96, 102, 108}));
    EXPECT_EQ(CountSounds("bom00"), 1);
    EXPECT_EQ(CountSounds("bom33"), 1);
    EXPECT_EQ(CountSounds("crash26"), 1);
}

TEST_F(EffectsTest, ScatterRevengeFiresOnlyWhileThePlayerIsFartherThanTheShrinkingRadius) {
    // Player 60 units below: inside every radius until 56, 48 and 40 at t 24, 26 and 28.
    PlaceShip(100, 160);
    SpawnExplosion(5, 100, 100, 100);
    std::vector<int32_t> fired;
    for (int32_t t = 0; t < 31; ++t) {
        if (UpdateAndCountNewBullets() > 0) fired.push_back(t);
    }
    EXPECT_EQ(fired, (std::vector<int32_t>{24, 26, 28}));

    // Far away, all 15 come, every second update, aimed within -3..+2 steps.
    InitBullets();
    InitEffects();
    PlaceShip(230, 235);
    SpawnExplosion(5, 100, 20, 20);
    const int32_t aim = AngleFromVector(230 - 20, 235 - 20);
    for (int32_t t = 0; t < 31; ++t) UpdateEffects();
    EXPECT_EQ(CountBullets(BulletLive), 15);
    for (int32_t n = 0; n < 15; ++n) {
        const BulletSlot& b = BulletPool[n];
        EXPECT_EQ(b.angle, aim + n % 6 - 3);
        EXPECT_EQ(b.graphic, 8);
        EXPECT_EQ(b.x, 20 + RevengeOffsetX[n % 15] - 24);
        EXPECT_EQ(b.y, 20 + RevengeOffsetY[(235 + n) % 15] - 24);
        EXPECT_EQ(b.speed, 1.9);
    }
}

TEST_F(EffectsTest, SphereRevengeIsShortAndComesFromHalvedOffsets) {
    PlaceShip(100, 160);
    SpawnExplosion(8, 100, 100, 100);
    std::vector<int32_t> fired;
    for (int32_t t = 0; t < 31; ++t) {
        if (UpdateAndCountNewBullets() > 0) fired.push_back(t);
    }
    // Radii from (152 - 48)^2 down to (152 - 112)^2: 60 units is beyond 56, 48 and 40 only.
    EXPECT_EQ(fired, (std::vector<int32_t>{12, 14, 16}));
    EXPECT_EQ(BulletPool[0].x, 100 + RevengeOffsetX[6] / 2 - 24);
    EXPECT_EQ(BulletPool[0].y, 100 + RevengeOffsetY[(160 + 6) % 15] / 2 - 24);
}

TEST_F(EffectsTest, BossWrecksDriftAwayFromThePlayerThenSink) {
    struct Case {
        double px, py;
        int32_t dx, dy;
    };
    for (const Case c : {Case{20, 20, 36, 36}, Case{200, 200, -36, -36}, Case{100, 200, 36, -36}}) {
        SCOPED_TRACE(testing::Message() << c.px << ", " << c.py);
        InitEffects();
        PlaceShip(c.px, c.py);
        SpawnExplosion(13, 100, 100, 100);
        for (int32_t t = 0; t < 18; ++t) UpdateEffects();
        EXPECT_EQ(EffectPool[0].x, 100 + c.dx);
        EXPECT_EQ(EffectPool[0].y, 100 + c.dy);
        for (int32_t t = 18; t <= 150; ++t) UpdateEffects();
        EXPECT_EQ(EffectPool[0].y, 100 + c.dy + 22) << "91 steps of a quarter unit";
        UpdateEffects();
        EXPECT_EQ(EffectPool[0].y, 100 + c.dy + 22);
    }
}

TEST_F(EffectsTest, GroundWrecksRideTheScrollAndOthersRiseOrSettle) {
    HorizontalScrollSpeed = 0.5;
    VerticalScrollSpeed = 1.25;
    SpawnExplosion(6, 100, 100, 100);
    SpawnExplosion(11, 100, 100, 100);
    SpawnExplosion(14, 100, 100, 100);
    for (int32_t t = 0; t < 4; ++t) UpdateEffects();
    EXPECT_EQ(EffectPool[0].x, 102);
    EXPECT_EQ(EffectPool[0].y, 105);
    for (int32_t t = 4; t < 131; ++t) UpdateEffects();
    EXPECT_EQ(EffectPool[1].y, 100 - 24 + 27) << "up 24 in 12 updates, then down 27";
    EXPECT_EQ(EffectPool[2].y, 127);
}

TEST_F(EffectsTest, TheTowedTankFliesTowardsTheKitesWreck) {
    SpawnExplosion(9, 100, 60, 100);
    for (int32_t t = 0; t < 72; ++t) UpdateEffects();
    // 6 updates at v, 8 at 2v and 16 at 4v: 86 / 96 of the way to (192, 88).
    EXPECT_EQ(EffectPool[0].x, static_cast<int32_t>(60 + 86 * (132.0 / 96)));
    EXPECT_NEAR(EffectPool[0].y, 100 - 86 * (12.0 / 96), 1.0);
    EXPECT_GT(EffectPool[0].vx, 0.0);
}

TEST_F(EffectsTest, TheFlashCoversTheFieldRisingThenFading) {
    ViewX = 16;
    SpawnExplosion(7, 100, 100, 100);
    struct Case {
        int32_t updates, alpha;
    };
    for (const Case c : {Case{1, 0}, Case{16, 60}, Case{17, 255}, Case{32, 195}}) {
        SCOPED_TRACE(c.updates);
        while (EffectPool[0].timer < c.updates - 1) UpdateEffects();
        HeadlessClearRecords();
        DrawEffects();
        // The flash is the only translucent picture of the wreck.
        int32_t flashes = 0;
        for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
            if (call.blendMode != 1) continue;
            ++flashes;
            EXPECT_EQ(call.handle, FlashPicture);
            EXPECT_EQ(call.blendValue, c.alpha);
        }
        EXPECT_EQ(flashes, 13 * 15);
    }
    UpdateEffects();
    HeadlessClearRecords();
    DrawEffects();
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) EXPECT_EQ(call.blendMode, 0);
}

TEST_F(EffectsTest, TheGoddessPopsHerPercentageFortyUnitsLowerThanTyrantZero) {
    ViewX = 16;
    int32_t lastY[2] = {0, 0};
    int32_t lastX[2] = {0, 0};
    const int32_t kinds[2] = {7, 13};
    for (int32_t i = 0; i < 2; ++i) {
        InitEffects();
        PlaceShip(20, 20);
        SpawnExplosion(kinds[i], 100, 100, 100);
        for (int32_t t = 0; t <= 154; ++t) UpdateEffects();
        HeadlessClearRecords();
        DrawEffects();
        ASSERT_FALSE(HeadlessDrawCalls().empty());
        lastY[i] = HeadlessDrawCalls().back().y;
        lastX[i] = HeadlessDrawCalls().back().x;
    }
    EXPECT_EQ(lastY[1] - lastY[0], 80);
    EXPECT_EQ(lastX[1], lastX[0]);
    // "100%" at scale 4: its percent sign 48 px right of the pop-up's point, which opened at
    // the wreck (drifted to 136, sunk to 158) and has moved 2 left and 4 up since.
    EXPECT_EQ(lastX[0], 2 * (136 - 2 - 16) + 48);
    EXPECT_EQ(lastY[0], 2 * (158 + 130 - 154));
}

}  // namespace
