// Bombs, invincibility and the barrier, the item pick-up, collision, death, respawn and game over,
// and the bomb's drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "core/input.h"
#include "core/shared_state.h"
#include "core/sound_table.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/headless.h"
#include "tests/harness/harness.h"
#include "tests/screen_checks.h"

namespace {

class PlayerBombTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        LoadSounds();
        SpecialShip = 0;
        DemoPlayback = 0;
        PowerUpItem.kind = ItemNone;
        ExtendItemTaken = 0;
        ResetEnemies();
        InitBullets();
        StartShip();
    }
    void TearDown() override {
        SpecialShip = 0;
    }

    static void StartShip() {
        // The stage start leaves the toggles and counters as the last stage left them.
        PlayerShip = {};
        ResetPlayerShip();
        InitPlayerShip(ShipTypeA, 2, 3);
        PlayerShip.invincible = 0;
        for (BulletSlot& bullet : BulletPool) bullet.state = BulletFree;
        SetBomb(false);
    }

    static void SetBomb(bool held) {
        for (int32_t& frames : HeldFrames) frames = 0;
        HeldFrames[ButtonBomb] = held ? 1 : 0;
    }

    static void PlaceBullet(int32_t slot, double dx, double dy) {
        BulletSlot& bullet = BulletPool[slot];
        bullet.state = BulletLive;
        bullet.x = static_cast<int32_t>(PlayerShip.x) + dx;
        bullet.y = static_cast<int32_t>(PlayerShip.y) + dy;
        bullet.vx = 0.0;
        bullet.vy = 0.0;
    }


    static std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> DrawnBomb() {
        HeadlessClearRecords();
        DrawBomb();
        std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> calls;
        // Pictures by their tile (bomb2 tiles from 100), since every stage start loads new handles.
        for (const HeadlessDrawCall& c : HeadlessDrawCalls()) {
            const int32_t* one = std::find(std::begin(Bomb1Pictures), std::end(Bomb1Pictures), c.handle);
            const int32_t* two = std::find(std::begin(Bomb2Pictures), std::end(Bomb2Pictures), c.handle);
            const int32_t tile = one != std::end(Bomb1Pictures) ? static_cast<int32_t>(one - Bomb1Pictures)
                                                                 : 100 + static_cast<int32_t>(two - Bomb2Pictures);
            calls.emplace_back(tile, c.x, c.y, c.blendValue);
        }
        return calls;
    }
};

TEST_F(PlayerBombTest, TheBombTimelineSoundsCancelsAndDamagesOnItsFrames) {
    PlayerShip.bombs = 2;
    std::vector<int32_t> blastFrames;
    std::vector<int32_t> cancelFrames;
    int32_t damageFrames = 0;
    for (int32_t frame = 1; frame <= 160; ++frame) {
        SetBomb(frame == 1);
        const int32_t blasts = SoundsPlayed("sound/bom32.wav");
        UpdatePlayerShip();
        if (frame == 1) {
            EXPECT_EQ(PlayerShip.bombs, 1);
            EXPECT_EQ(PlayerShip.bombTimer, 150);
            EXPECT_EQ(PlayerShip.invincible, 209);
            EXPECT_EQ(SoundsPlayed("sound/eco01.wav"), 1);
        }
        if (SoundsPlayed("sound/bom32.wav") > blasts) blastFrames.push_back(frame);
        if (BulletCancel == 1) cancelFrames.push_back(frame);
        // Enemies lose HP in every update whose ship update left the timer above 0.
        if (PlayerShip.bombTimer > 0) ++damageFrames;
    }
    EXPECT_EQ(blastFrames, (std::vector<int32_t>{95, 103, 111, 119, 127, 135, 143, 151}));
    ASSERT_EQ(cancelFrames.size(), 149u);
    EXPECT_EQ(cancelFrames.front(), 1);
    EXPECT_EQ(cancelFrames.back(), 149);
    EXPECT_EQ(damageFrames, 150);
    EXPECT_EQ(SoundsPlayed("sound/eco01.wav"), 1);
    EXPECT_EQ(PlayerShip.bombs, 1);
}

TEST_F(PlayerBombTest, BombHeldThroughFiresTheNextBombTheFrameAfterTheFirstEnds) {
    PlayerShip.bombs = 2;
    for (int32_t frame = 1; frame <= 151; ++frame) {
        SetBomb(true);
        UpdatePlayerShip();
    }
    EXPECT_EQ(PlayerShip.bombTimer, 0);
    EXPECT_EQ(PlayerShip.bombs, 1);
    SetBomb(true);
    UpdatePlayerShip();
    EXPECT_EQ(PlayerShip.bombTimer, 150);
    EXPECT_EQ(PlayerShip.bombs, 0);
    EXPECT_EQ(PlayerShip.invincible, 209);
}

TEST_F(PlayerBombTest, ABulletCloserThanTheRootOfTenDestroysTheShip) {
    struct Case {
        double dx, dy;
        bool hit;
    };
    for (const Case c : {Case{3, 0, true}, Case{3, 1, false}, Case{-3, 0, true}, Case{0, -3, true},
                         Case{2, 2, true}, Case{1, -3, false}, Case{3.1, 0, true}, Case{0, 3.2, false}}) {
        StartShip();
        PlayerShip.x = 120.7;
        PlayerShip.y = 200.2;
        PlaceBullet(9, c.dx, c.dy);
        UpdatePlayerShip();
        EXPECT_EQ(PlayerShip.deathTimer, c.hit ? 60 : 0) << c.dx << "," << c.dy;
        EXPECT_EQ(PlayerShip.control, c.hit ? 0 : 1);
        EXPECT_EQ(BulletSpawnLock, c.hit ? 1 : 0);
    }
    EXPECT_EQ(SoundsPlayed("sound/mecha07.wav"), 5);
}

TEST_F(PlayerBombTest, DeathWithSevenBombsRespawnsWithThreeAndTheEnemiesHoldFireFor120Frames) {
    PlayerShip.bombs = 7;
    PlaceBullet(0, 0, 0);
    UpdatePlayerShip();
    ASSERT_EQ(PlayerShip.deathTimer, 60);
    BulletPool[0].state = BulletFree;
    // Destroyed: no input, no collision.
    PlaceBullet(1, 0, 0);
    for (int32_t frame = 1; frame < 60; ++frame) {
        SetBomb(true);
        EXPECT_EQ(UpdatePlayerShip(), 0);
    }
    EXPECT_EQ(PlayerShip.lives, 2);
    EXPECT_EQ(PlayerShip.bombs, 7);
    EXPECT_EQ(PlayerShip.bombTimer, 0);
    EXPECT_EQ(UpdatePlayerShip(), 0);
    EXPECT_EQ(PlayerShip.deathTimer, 0);
    EXPECT_EQ(PlayerShip.lives, 1);
    EXPECT_EQ(PlayerShip.bombs, 3);
    EXPECT_EQ(PlayerShip.control, 1);
    EXPECT_EQ(PlayerShip.invincible, 180);
    SetBomb(false);
    for (int32_t frame = 1; frame < 120; ++frame) UpdatePlayerShip();
    EXPECT_EQ(BulletSpawnLock, 1);
    UpdatePlayerShip();
    EXPECT_EQ(BulletSpawnLock, 0);
    EXPECT_EQ(PlayerShip.invincible, 60);
}

TEST_F(PlayerBombTest, TheLastLifeLostReportsGameOverInEveryLaterUpdate) {
    PlayerShip.lives = 0;
    PlaceBullet(0, 0, 0);
    UpdatePlayerShip();
    for (int32_t frame = 1; frame < 60; ++frame) ASSERT_EQ(UpdatePlayerShip(), 0);
    EXPECT_EQ(UpdatePlayerShip(), 1);
    EXPECT_EQ(PlayerShip.deathTimer, 1);
    EXPECT_EQ(UpdatePlayerShip(), 1);
    // A continue's three lives bring the ship back in the next update and take one of them.
    PlayerShip.lives = 3;
    EXPECT_EQ(UpdatePlayerShip(), 0);
    EXPECT_EQ(PlayerShip.lives, 2);
    EXPECT_EQ(PlayerShip.control, 1);
}

TEST_F(PlayerBombTest, TheBarrierErasesBulletsWithin16UnitsInsteadOfBeingHit) {
    PlayerShip.invincible = 100;
    PlaceBullet(0, 15.9, 0);
    PlaceBullet(1, 16, 0);
    PlaceBullet(2, -15.5, 15.5);
    PlaceBullet(3, 0, -16.5);
    PlaceBullet(4, 0, 0);
    UpdatePlayerShip();
    EXPECT_EQ(BulletPool[0].state, BulletErasing);
    EXPECT_EQ(BulletPool[1].state, BulletLive);
    EXPECT_EQ(BulletPool[2].state, BulletErasing);
    EXPECT_EQ(BulletPool[3].state, BulletLive);
    EXPECT_EQ(BulletPool[4].state, BulletErasing);
    EXPECT_EQ(PlayerShip.deathTimer, 0);
}

TEST_F(PlayerBombTest, TheItemIsPickedUpWithin24UnitsEvenWhileInvincible) {
    struct Case {
        int32_t kind;
        double dx, dy;
        int32_t invincible;
        int32_t bombs, lives;
        bool picked;
        int32_t bombsAfter, livesAfter;
        const char* sound;
    };
    const Case cases[] = {
        {ItemBomb, 0, 0, 0, 2, 1, true, 3, 1, "sound/power22.wav"},
        {ItemBomb, -23.9, 23.9, 0, 7, 1, true, 7, 1, "sound/power22.wav"},
        {ItemBomb, 24, 0, 0, 2, 1, false, 2, 1, nullptr},
        {ItemBomb, 0, -24, 0, 2, 1, false, 2, 1, nullptr},
        {ItemExtend, 10, 10, 0, 2, 0, true, 2, 1, "sound/power32.wav"},
        {ItemExtend, 0, 0, 150, 2, 6, true, 2, 7, "sound/power32.wav"},
    };
    for (const Case& c : cases) {
        StartShip();
        HeadlessClearRecords();
        ExtendItemTaken = 0;
        PlayerShip.invincible = c.invincible;
        PlayerShip.bombs = c.bombs;
        PlayerShip.lives = c.lives;
        DropPowerUpItem(c.kind, static_cast<int32_t>(PlayerShip.x) + c.dx, static_cast<int32_t>(PlayerShip.y) + c.dy);
        UpdatePlayerShip();
        EXPECT_EQ(PowerUpItem.kind, c.picked ? ItemNone : c.kind) << c.dx << "," << c.dy;
        EXPECT_EQ(PlayerShip.bombs, c.bombsAfter);
        EXPECT_EQ(PlayerShip.lives, c.livesAfter);
        EXPECT_EQ(ExtendItemTaken, c.picked && c.kind == ItemExtend ? 1 : 0);
        EXPECT_EQ(HeadlessSoundCalls().size(), c.sound != nullptr ? 1u : 0u);
        if (c.sound != nullptr) {
            EXPECT_EQ(SoundsPlayed(c.sound), 1);
        }
    }
}

TEST_F(PlayerBombTest, TheSpecialShipBombsAutomaticallyAndTheBombEndsEarly) {
    SpecialShip = 1;
    PlayerShip.bombs = 1;
    PlaceBullet(0, 0, 0);
    UpdatePlayerShip();
    EXPECT_EQ(PlayerShip.deathTimer, 0);
    EXPECT_EQ(PlayerShip.bombs, 0);
    EXPECT_EQ(PlayerShip.bombTimer, 151);
    EXPECT_EQ(PlayerShip.invincible, 70);
    EXPECT_EQ(PlayerShip.autoBombShort, 1);
    // It starts after this update's timer step: nothing is drawn for it yet, also while paused.
    EXPECT_TRUE(DrawnBomb().empty());
    EXPECT_TRUE(DrawnBomb().empty());
    int32_t endFrame = 0;
    for (int32_t frame = 1; frame <= 60 && endFrame == 0; ++frame) {
        UpdatePlayerShip();
        if (frame == 1) {
            EXPECT_EQ(SoundsPlayed("sound/eco01.wav"), 1);
            EXPECT_EQ(BulletCancel, 1);
            EXPECT_FALSE(DrawnBomb().empty());
        }
        if (PlayerShip.bombTimer == 0) endFrame = frame;
    }
    EXPECT_EQ(endFrame, 41);
    EXPECT_EQ(BulletCancel, 0);
    EXPECT_EQ(SoundsPlayed("sound/bom32.wav"), 1);
}

TEST_F(PlayerBombTest, TheSpecialShipWithoutBombsDies) {
    SpecialShip = 1;
    PlayerShip.bombs = 0;
    PlaceBullet(0, 0, 0);
    UpdatePlayerShip();
    EXPECT_EQ(PlayerShip.deathTimer, 60);
    EXPECT_EQ(PlayerShip.bombTimer, 0);
}

TEST_F(PlayerBombTest, TheDestroyedShipShowsSixExplosionFramesThenNothing) {
    PlaceBullet(0, 0, 0);
    UpdatePlayerShip();
    std::vector<int32_t> tiles;
    for (int32_t frame = 0; frame < 30; ++frame) {
        HeadlessClearRecords();
        DrawPlayerShip();
        const std::vector<HeadlessDrawCall>& calls = HeadlessDrawCalls();
        if (calls.empty()) {
            tiles.push_back(-1);
        } else {
            ASSERT_EQ(calls.size(), 1u);
            const int32_t* tile = std::find(std::begin(SelfBombPictures), std::end(SelfBombPictures), calls[0].handle);
            tiles.push_back(static_cast<int32_t>(tile - SelfBombPictures));
        }
        UpdatePlayerShip();
    }
    std::vector<int32_t> expected;
    for (int32_t k = 0; k < 30; ++k) expected.push_back(k < 24 ? k / 4 : -1);
    EXPECT_EQ(tiles, expected);
}

TEST_F(PlayerBombTest, TheCometStartsOnItsCircleAndTheRingAroundTheCentre) {
    SetBomb(true);
    UpdatePlayerShip();
    ASSERT_EQ(ViewX, 16);
    const auto calls = DrawnBomb();
    // Points 3 to 0 in four turned copies each, then the 32 tiles of the ring.
    ASSERT_EQ(calls.size(), 16u + 32u);
    // Point 3 at (120 + int(96 cos 3pi/8), 120 + int(96 sin 3pi/8)) = (156, 208).
    EXPECT_EQ(std::get<1>(calls[0]), 2 * (156 - 16));
    EXPECT_EQ(std::get<2>(calls[0]), 2 * 208);
    // Point 0 at (216, 120) and its quarter turn (120, 216).
    EXPECT_EQ(std::get<1>(calls[12]), 2 * (216 - 16));
    EXPECT_EQ(std::get<2>(calls[12]), 2 * 120);
    EXPECT_EQ(std::get<1>(calls[13]), 2 * (120 - 16));
    EXPECT_EQ(std::get<2>(calls[13]), 2 * 216);
    EXPECT_EQ(std::get<0>(calls[0]), 3);
    EXPECT_EQ(std::get<0>(calls[12]), 0);
    EXPECT_EQ(std::get<0>(calls[16]), 3);
}

TEST_F(PlayerBombTest, DrawingWhilePausedDoesNotMoveTheComet) {
    // The same bomb drawn once per update, and three times per update as while paused.
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> drawnOnce;
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> drawnThrice;
    for (int32_t draws : {1, 3}) {
        StartShip();
        PlayerShip.bombs = 3;
        for (int32_t frame = 0; frame < 7; ++frame) {
            SetBomb(frame == 0);
            UpdatePlayerShip();
            for (int32_t d = 0; d < draws; ++d) (draws == 1 ? drawnOnce : drawnThrice) = DrawnBomb();
        }
    }
    ASSERT_FALSE(drawnOnce.empty());
    EXPECT_EQ(drawnOnce, drawnThrice);
}

}  // namespace
