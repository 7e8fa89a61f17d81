// Bombs, invincibility and the barrier, the item pick-up, collision, death, respawn and game over,
// and the bomb's drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "core/buttons.h"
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
    // Each test starts with sounds loaded, the special ship and demo playback off, no item out and
    // the extend flag clear. It also starts with no enemies, fresh bullets and a newly started
    // ship with the bomb button up.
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
        // SpecialShip is shared global state. Clearing it after each test keeps a special-ship
        // test from changing how ships in later tests react to a hit.
        SpecialShip = 0;
    }

    // This is called again inside the table loops, so each case gets a fresh type A ship with no
    // invincibility, no live bullets left from the previous case and the bomb button up.
    static void StartShip() {
        ResetPlayerShip();
        InitPlayerShip(ShipTypeA, 2, 3);
        // Invincibility is cleared so that a bullet on the ship can hit it; the barrier test sets
        // it again itself.
        PlayerShip.invincible = 0;
        FreeAllBullets();
        SetBomb(false);
    }

    // Zeroes every button's held count, then gives bomb a count of 1. Each call writes 1 again
    // rather than counting up, so a bomb held over several calls has a count of 1 in every update.
    static void SetBomb(bool held) {
        for (int32_t& frames : HeldFrames) frames = 0;
        HeldFrames[ButtonBomb] = held ? 1 : 0;
    }

    // Offsets are taken from the ship's truncated point. With the ship at (120.7, 200.2) and dx 3,
    // the bullet sits at x 123.0, three units from 120, which is the point the hit test measures
    // from.
    static void PlaceBullet(int32_t slot, double dx, double dy) {
        SetBulletState(slot, BulletLive);
        BulletSlot& bullet = BulletPool[slot];
        bullet.x = static_cast<int32_t>(PlayerShip.x) + dx;
        bullet.y = static_cast<int32_t>(PlayerShip.y) + dy;
        bullet.vx = 0.0;
        bullet.vy = 0.0;
    }


    // Records what DrawBomb issues as (tile, screen x, screen y, blend value). Screen points are
    // twice the field point less ViewX, so field (156, 208) with ViewX 16 arrives as (280, 416).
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

// The bomb is pressed on frame 1 only: that update takes a bomb (2 to 1), sets the timer to 150
// and invincibility to 209, and plays eco01 once. The timer then counts down and is above 0 after
// frames 1 to 150, giving 150 damage frames. BulletCancel is 1 after frames 1 to 149, and bom32
// sounds every 8 frames from 95 to 151.
TEST_F(PlayerBombTest, TheBombTimelineSoundsCancelsAndDamagesOnItsFrames) {
    PlayerShip.bombs = 2;
    std::vector<int32_t> blastFrames;
    std::vector<int32_t> cancelFrames;
    int32_t damageFrames = 0;
    for (int32_t frame = 1; frame <= 160; ++frame) {
        SetBomb(frame == 1);
        // The count is taken before the update, so a rise afterwards pins the blast to this
        // frame's update.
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

// Holding bomb through 151 updates starts only one bomb: its timer reaches 0 in update 151, and no
// second bomb starts in that same update. The next update with the button down starts the second
// one, taking bombs from 1 to 0.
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

// The ship's point truncates to (120, 200), and a hit needs a squared distance under 10. (3, 0)
// gives 9 and (2, 2) gives 8, both hits; (3, 1) and (1, -3) give exactly 10, both misses; (3.1, 0)
// gives 9.61, a hit; (0, 3.2) gives 10.24, a miss.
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
        // A hit sets the death timer to 60, takes control away and sets BulletSpawnLock; a miss
        // leaves all three at their fresh values.
        EXPECT_EQ(PlayerShip.deathTimer, c.hit ? 60 : 0) << c.dx << "," << c.dy;
        EXPECT_EQ(PlayerShip.control, c.hit ? 0 : 1);
        EXPECT_EQ(BulletSpawnLock, c.hit ? 1 : 0);
    }
    // Five of the eight cases hit. The sound records are not cleared inside the loop, so mecha07
    // is counted once per hit.
    EXPECT_EQ(SoundsPlayed("sound/mecha07.wav"), 5);
}

// For 59 updates after the hit, the destroyed ship takes neither input nor hits: a held bomb
// leaves bombs at 7 and the timer at 0. The 60th update respawns it with one life fewer, bombs cut
// from 7 to 3, control back and invincibility at 180. The spawn lock then lasts 120 more updates,
// after which invincibility is 180 - 120 = 60.
TEST_F(PlayerBombTest, DeathWithSevenBombsRespawnsWithThreeAndTheEnemiesHoldFireFor120Frames) {
    PlayerShip.bombs = 7;
    PlaceBullet(0, 0, 0);
    UpdatePlayerShip();
    ASSERT_EQ(PlayerShip.deathTimer, 60);
    // Freeing the fatal bullet leaves only bullet 1 to show that the destroyed ship is not hit
    // again.
    SetBulletState(0, BulletFree);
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

// With no lives left, the 60th update after the hit returns 1 and leaves the death timer at 1
// instead of respawning. It keeps returning 1 while lives stay at 0.
TEST_F(PlayerBombTest, TheLastLifeLostReportsGameOverInEveryLaterUpdate) {
    PlayerShip.lives = 0;
    PlaceBullet(0, 0, 0);
    UpdatePlayerShip();
    // ASSERT stops the test at the first early game over, since the later checks rely on the exact
    // frame.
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

// The barrier erases a bullet when both offsets are under 16: an offset of 15.9 is erased and 16
// is kept. (-15.5, 15.5), about 21.9 away in a straight line, is still erased, so the area is a
// square, not a circle. A bullet right on the ship is erased too, and no death follows.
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

// Pick-up uses the same square test with 24: (-23.9, 23.9) is taken, while 24 on either axis is
// not. A bomb item adds a bomb (2 to 3), but 7 stays 7. An extend adds a life (0 to 1, 6 to 7) and
// sets ExtendItemTaken. Invincibility of 150 does not stop a pick-up, and a miss plays nothing.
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
        // Clearing the records makes the sound-call count below cover only this case's update.
        HeadlessClearRecords();
        ExtendItemTaken = 0;
        PlayerShip.invincible = c.invincible;
        PlayerShip.bombs = c.bombs;
        PlayerShip.lives = c.lives;
        // The item is dropped relative to the truncated ship point, as PlaceBullet does for
        // bullets.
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

// A special ship holding a bomb survives the hit by bombing on its own: bombs go from 1 to 0, the
// timer is 151 rather than a pressed bomb's 150, invincibility is 70 and autoBombShort is set.
// From the next update it sounds eco01, cancels bullets and is drawn. Its timer reaches 0 in the
// 41st update, with BulletCancel back at 0 and one blast sound.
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
    // The loop stops at the update that brings the timer to 0, so endFrame records that update.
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

// With no bomb to spend, the special ship dies like any other: the death timer is 60 and no bomb
// is started.
TEST_F(PlayerBombTest, TheSpecialShipWithoutBombsDies) {
    SpecialShip = 1;
    PlayerShip.bombs = 0;
    PlaceBullet(0, 0, 0);
    UpdatePlayerShip();
    EXPECT_EQ(PlayerShip.deathTimer, 60);
    EXPECT_EQ(PlayerShip.bombTimer, 0);
}

// Each step draws before it updates. Draws 0 to 23 show SelfBombPictures entry k / 4, so each
// entry is held for four draws (draw 9 shows entry 2). From draw 24 on, nothing is drawn.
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

// One update with the bomb pressed leaves the timer at 150, which is step 0, and the 16 comet
// copies and 32 ring tiles are drawn. For point 3, 96 cos 3pi/8 is about 36.7, truncated to 36,
// and 96 sin 3pi/8 is about 88.7, truncated to 88.
TEST_F(PlayerBombTest, TheCometStartsOnItsCircleAndTheRingAroundTheCentre) {
    SetBomb(true);
    UpdatePlayerShip();
    // The screen checks below subtract 16, so ViewX must be 16 for them to hold.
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
    // The ring's first tile (call 16) uses tile 3, the same picture as point 3.
    EXPECT_EQ(std::get<0>(calls[0]), 3);
    EXPECT_EQ(std::get<0>(calls[12]), 0);
    EXPECT_EQ(std::get<0>(calls[16]), 3);
}

// Drawing three times per update leaves the same final picture as drawing once. DrawBomb's output
// therefore depends only on what the updates did, not on how often it is called.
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
            // Only the last draw of each update is kept, so both runs compare what the seventh
            // update leaves.
            for (int32_t d = 0; d < draws; ++d) (draws == 1 ? drawnOnce : drawnThrice) = DrawnBomb();
        }
    }
    ASSERT_FALSE(drawnOnce.empty());
    EXPECT_EQ(drawnOnce, drawnThrice);
}

// The timer is set directly to 150 - t to reach step t without running updates, and point k shows
// the head of step t - k. For example, at t 20 the head is on the second lap (R 72, centre x 96).
// There, 72 cos(1.25 pi) is about -50.9, truncated to -50, giving x 46, and 120 - 50 gives y 70.
TEST_F(PlayerBombTest, TheCometsPointsAreWhereItsHeadWasOneTwoAndThreeStepsAgo) {
    struct Case {
        int32_t t, point;
        int32_t x, y;
    };
    // Heads: (R, c) = (96, 120) up to 16, (72, 96) up to 32, (48, 120) up to 48, (24, 96) up to 63;
    // before the head has moved k steps, point k is still one of the starting points.
    const Case cases[] = {
        {2, 0, 208, 156},   // head of step 2
        {2, 1, 214, 138},   // head of step 1
        {2, 2, 216, 120},   // starting point 0
        {2, 3, 208, 156},   // starting point 1
        {20, 0, 46, 70},    // 96 + int(72 cos(20 pi / 16)), 120 + int(72 sin(20 pi / 16))
        {20, 3, 26, 106},   // head of step 17: already on the second lap
        {34, 1, 167, 129},  // head of step 33: third lap, centre back at 120
        {50, 0, 74, 111},   // last lap
        {63, 0, 119, 116},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " point " << c.point);
        PlayerShip.bombTimer = 150 - c.t;
        const auto calls = DrawnBomb();
        // The ring is drawn only for steps under 32, so later cases expect the 16 comet copies
        // alone.
        ASSERT_EQ(calls.size(), c.t < 32 ? 16u + 32u : 16u);
        // Points 3 to 0, each in four copies turned a quarter about (120, 120).
        const size_t first = 4 * static_cast<size_t>(3 - c.point);
        // Each quarter turn about (120, 120) maps (x, y) to (240 - y, x). Point 0 at (216, 120)
        // thus turns to (120, 216), (24, 120) and (120, 24).
        const int32_t turned[4][2] = {{c.x, c.y}, {240 - c.y, c.x}, {240 - c.x, 240 - c.y}, {c.y, 240 - c.x}};
        for (size_t copy = 0; copy < 4; ++copy) {
            EXPECT_EQ(std::get<0>(calls[first + copy]), c.point);
            EXPECT_EQ(std::get<1>(calls[first + copy]), 2 * (turned[copy][0] - 16));
            EXPECT_EQ(std::get<2>(calls[first + copy]), 2 * turned[copy][1]);
        }
    }
}

// Steps 64 to 91 draw the sweep. Its 30 row tiles lose 8 opacity per step from 255 at step 64 (247
// at 65, 159 at 76, 127 at 80, 39 at 91), and head tiles are added on even steps. From step 92 the
// fronts replace the sweep: 16 tiles at 92, none at the odd step 93, 48 at 104 and 128 at 148.
TEST_F(PlayerBombTest, TheSweepAndTheFrontsDrawOnTheirFrames) {
    struct Expected {
        int32_t tile;  // bomb2 tiles from 100
        int32_t x, y;  // field units
        int32_t alpha;
    };
    struct Case {
        int32_t t;
        size_t count;
        std::vector<Expected> present;
        std::vector<Expected> absent;
    };
    const Case cases[] = {
        // The two heads start at the centre; their trails are not beyond it yet. Rows meet at 120.
        {64, 2 + 30, {{0, 120, 120, 0}, {4, 0, 120, 255}, {4, 224, 120, 255}}, {{1, 80, 120, 0}, {1, 160, 120, 0}}},
        // Odd steps: the rows alone, spreading and fading.
        {65, 30, {{4, 0, 124, 247}, {4, 224, 116, 247}}, {{0, 128, 120, 0}}},
        // Tile 3 reaches the centre exactly and is still held back.
        {76, 6 + 30, {{0, 216, 120, 0}, {2, 144, 120, 0}, {0, 24, 120, 0}, {2, 96, 120, 0}, {4, 16, 168, 159}},
         {{3, 120, 120, 0}}},
        {80, 8 + 30, {{0, 248, 120, 0}, {3, 152, 120, 0}, {0, -8, 120, 0}, {3, 88, 120, 0}, {4, 0, 56, 127}}, {}},
        {91, 30, {{4, 224, 228, 39}, {4, 224, 12, 39}}, {}},
        // The fronts: n = (t - 92) / 5 tiles spreading up and down from 120 in eight columns.
        {92, 16, {{100, 15, 120, 0}, {100, 225, 120, 0}}, {}},
        {93, 0, {}, {}},
        {104, 48, {{100, 45, 180, 0}, {100, 45, 60, 0}, {101, 45, 150, 0}, {102, 45, 120, 0}}, {{103, 45, 210, 0}}},
        {148, 128, {{107, 15, 240, 0}, {107, 15, 0, 0}, {100, 15, 450, 0}, {100, 15, -210, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t);
        PlayerShip.bombTimer = 150 - c.t;
        const auto calls = DrawnBomb();
        EXPECT_EQ(calls.size(), c.count);
        const auto drawn = [&](const Expected& e) {
            return std::any_of(calls.begin(), calls.end(), [&](const auto& call) {
                // A table point is turned into screen units the same way the draw does, 2 × (x -
                // 16) and 2 × y. An alpha of 0 in the table accepts any opacity.
                return std::get<0>(call) == e.tile && std::get<1>(call) == 2 * (e.x - 16) &&
                       std::get<2>(call) == 2 * e.y && (e.alpha == 0 || std::get<3>(call) == e.alpha);
            });
        };
        for (const Expected& e : c.present) EXPECT_TRUE(drawn(e)) << e.tile << " at " << e.x << "," << e.y;
        for (const Expected& e : c.absent) EXPECT_FALSE(drawn(e)) << e.tile << " at " << e.x << "," << e.y;
    }
}

// One drawn picture: file, tile, field point (ViewX 16), opacity.
struct ShipSprite {
    // Only the file name is kept, without its directory, so the expectations do not depend on
    // where the pictures are stored.
    std::string file;
    int32_t tile;
    int32_t x, y;
    int32_t alpha;
    // Defaulted equality lets whole vectors of sprites be compared with EXPECT_EQ.
    bool operator==(const ShipSprite&) const = default;
};

// googletest uses this PrintTo when it prints a ShipSprite in a failure message, so a mismatch
// shows readable fields.
void PrintTo(const ShipSprite& s, std::ostream* os) {
    *os << "{" << s.file << " " << s.tile << " at " << s.x << "," << s.y << " alpha " << s.alpha << "}";
}

// The ship of the drawing tests, at (100.6, 150.3): its point truncates to (100, 150).
void PlaceDrawnShip(int32_t type) {
    PlayerShip.type = type;
    PlayerShip.x = 100.6;
    PlayerShip.y = 150.3;
}

// Converts each draw back to field units, screen x / 2 + 16 and y / 2, and checks that every call
// is drawn at scale 2. A blend mode of 0 is reported as opacity 255, and any other mode as its
// blend value.
std::vector<ShipSprite> DrawnSprites(void (*draw)()) {
    HeadlessClearRecords();
    draw();
    std::vector<ShipSprite> sprites;
    for (const HeadlessDrawCall& c : HeadlessDrawCalls()) {
        EXPECT_EQ(c.scale, 2.0);
        sprites.push_back({c.file.substr(c.file.rfind('/') + 1), c.tile, c.x / 2 + 16, c.y / 2,
                           c.blendMode == 0 ? 255 : c.blendValue});
    }
    return sprites;
}

// Ship tiles follow bank: 0, 1 and 2 for banks 0, 1 and -1 on type A, and 3, 4 and 5 on type B.
// Option offsets depend on type and charge; for example, type A at charge 0 sits 31 to each side
// and 9 below. Type A draws a flame first at 160 in two cases, and type B adds a second type tile
// at 192 after the ship in two cases. The hit point comes last in every case, at 192.
TEST_F(PlayerBombTest, TheShipItsOptionsFlameAndHitPointFollowTypeBankChargeAndAnimation) {
    struct Case {
        int32_t type, shipAnim, bitAnim, bank, charge;
        std::vector<ShipSprite> sprites;
    };
    // Options at (100 -/+ dx, 150 + dy).
    const Case cases[] = {
        {ShipTypeA, 0, 0, 0, 0,
         {{"type.png", 12, 100, 150, 160}, {"bit.png", 0, 69, 159, 255}, {"bit.png", 0, 131, 159, 255},
          {"type.png", 0, 100, 150, 255}, {"weak.png", 8, 100, 150, 192}}},
        {ShipTypeA, 9, 12, -1, 3,
         {{"type.png", 17, 100, 150, 160}, {"bit.png", 1, 96, 137, 255}, {"bit.png", 1, 104, 137, 255},
          {"type.png", 2, 100, 150, 255}, {"weak.png", 12, 100, 150, 192}}},
        {ShipTypeA, 5, 23, 1, 2,
         {{"bit.png", 1, 86, 145, 255}, {"bit.png", 1, 114, 145, 255}, {"type.png", 1, 100, 150, 255},
          {"weak.png", 15, 100, 150, 192}}},
        {ShipTypeB, 2, 5, 1, 0,
         {{"bit.png", 2, 81, 160, 255}, {"bit.png", 4, 119, 160, 255}, {"type.png", 4, 100, 150, 255},
          {"type.png", 8, 100, 150, 192}, {"weak.png", 1, 100, 150, 192}}},
        {ShipTypeB, 10, 20, -1, 6,
         {{"bit.png", 3, 96, 137, 255}, {"bit.png", 5, 104, 137, 255}, {"type.png", 5, 100, 150, 255},
          {"type.png", 11, 100, 150, 192}, {"weak.png", 6, 100, 150, 192}}},
        {ShipTypeB, 12, 11, 0, 4,
         {{"bit.png", 2, 88, 141, 255}, {"bit.png", 4, 112, 141, 255}, {"type.png", 3, 100, 150, 255},
          {"weak.png", 3, 100, 150, 192}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " shipAnim " << c.shipAnim << " charge " << c.charge);
        PlaceDrawnShip(c.type);
        PlayerShip.shipAnim = c.shipAnim;
        PlayerShip.bitAnim = c.bitAnim;
        PlayerShip.bank = c.bank;
        PlayerShip.laserCharge = c.charge;
        EXPECT_EQ(DrawnSprites(DrawPlayerShip), c.sprites);
    }
}

// Beam segments go up from y 128 in steps of 16, and their tiles rise then fall. From laserAnim 1
// the ten tiles run 0, 1, 2, 3, 4, 3, 2, 1, 0, 1; from laserAnim 6 the three run 8, 7, 6. The head
// (laser3) sits 8 above the top segment, and laser2 is drawn last at 144. With no segments,
// nothing at all is drawn.
TEST_F(PlayerBombTest, TheLaserRunsItsWaveUpTheBeamUnderItsHead) {
    struct Case {
        int32_t type, segments, laserAnim, headAnim;
        std::vector<ShipSprite> sprites;
    };
    const Case cases[] = {
        {ShipTypeB, 3, 6, 5,
         {{"laser1.png", 8, 100, 128, 255}, {"laser1.png", 7, 100, 112, 255}, {"laser1.png", 6, 100, 96, 255},
          {"laser3.png", 3, 100, 88, 255}, {"laser2.png", 3, 100, 144, 255}}},
        {ShipTypeA, 10, 1, 3,
         {{"laser1.png", 0, 100, 128, 255}, {"laser1.png", 1, 100, 112, 255}, {"laser1.png", 2, 100, 96, 255},
          {"laser1.png", 3, 100, 80, 255}, {"laser1.png", 4, 100, 64, 255}, {"laser1.png", 3, 100, 48, 255},
          {"laser1.png", 2, 100, 32, 255}, {"laser1.png", 1, 100, 16, 255}, {"laser1.png", 0, 100, 0, 255},
          // Above the field the points truncate towards zero: 150.3 - 166 is -15.7, drawn at -15.
          {"laser1.png", 1, 100, -15, 255}, {"laser3.png", 0, 100, -23, 255}, {"laser2.png", 0, 100, 144, 255}}},
        {ShipTypeA, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " segments " << c.segments);
        PlaceDrawnShip(c.type);
        PlayerShip.laserSegments = c.segments;
        PlayerShip.laserAnim = c.laserAnim;
        PlayerShip.laserHeadAnim = c.headAnim;
        EXPECT_EQ(DrawnSprites(DrawLaser), c.sprites);
    }
}

// Opacity holds at 128 and 255 while invincibility is 64 or more. Below 64 it scales by invincible
// / 64 with truncation: 10 gives 128 × 10 / 64 = 20 and 255 × 10 / 64 = 39.8, drawn as 39, and 1
// gives 2 and 3. With no invincibility there is no barrier.
TEST_F(PlayerBombTest, TheBarrierFadesOverItsLast64FramesAndShotsShowTheirKind) {
    struct Case {
        int32_t invincible, barrierAnim;
        std::vector<ShipSprite> sprites;
    };
    const Case cases[] = {
        {100, 5, {{"barrier.png", 2, 100, 150, 128}, {"barrier.png", 1, 100, 150, 255}, {"barrier.png", 4, 100, 150, 255}}},
        {64, 2, {{"barrier.png", 2, 100, 150, 128}, {"barrier.png", 0, 100, 150, 255}, {"barrier.png", 3, 100, 150, 255}}},
        {10, 13, {{"barrier.png", 2, 100, 150, 20}, {"barrier.png", 1, 100, 150, 39}}},
        {1, 8, {{"barrier.png", 2, 100, 150, 2}, {"barrier.png", 0, 100, 150, 3}, {"barrier.png", 5, 100, 150, 3}}},
        {0, 0, {}},
    };
    PlaceDrawnShip(ShipTypeA);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invincible);
        PlayerShip.invincible = c.invincible;
        PlayerShip.barrierAnim = c.barrierAnim;
        EXPECT_EQ(DrawnSprites(DrawBarrier), c.sprites);
    }
    // Slots 0, 5, 10 and 15 get kinds 0 to 3 at x 40 to 43 and y 60.9. The drawing shows kinds 0
    // to 2 as tiles 0 to 2 and kind 3 as tile 0, with y truncated to 60, all at opacity 196.
    for (int32_t kind = 0; kind < 4; ++kind) ShotPool[5 * kind] = {1, kind, 40.0 + kind, 60.9, 0.0, -16.0};
    EXPECT_EQ(DrawnSprites(DrawShots),
              (std::vector<ShipSprite>{{"shot.png", 0, 40, 60, 196}, {"shot.png", 1, 41, 60, 196},
                                       {"shot.png", 2, 42, 60, 196}, {"shot.png", 0, 43, 60, 196}}));
}

}  // namespace
