// Effects: the pool, each script's life, sounds and bullet cancel, the wreck motions, revenge
// bullets by distance, and the drawing of flashes and percentage pop-ups.
#include "tests/enemy_engine_fixture.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/hud.h"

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
    // The kind cycles with i to stay below ExplosionKindCount. The point (i, i) lets each slot
    // show which spawn it received, with slot i holding the i-th.
    for (int32_t i = 0; i < EffectSlotCount; ++i) SpawnExplosion(i % ExplosionKindCount, 50, i, i);
    // Slot 41 holding kind 41 % ExplosionKindCount shows that spawns fill slots in order. An
    // effect that has not been updated has timer -1, and exactX keeps the spawn x as a double.
    EXPECT_EQ(EffectPool[41].kind, 41 % ExplosionKindCount);
    EXPECT_EQ(EffectPool[5].timer, -1);
    EXPECT_EQ(EffectPool[5].exactX, 5.0);
    // One spawn too many: with every slot taken it must be dropped, and no slot may end up holding
    // its x of 100.
    SpawnExplosion(3, 0, 100, 100);
    for (const EffectSlot& e : EffectPool) EXPECT_NE(e.x, 100);
    // After one update every slot is still live, so the dropped spawn displaced nothing.
    UpdateEffects();
    EXPECT_EQ(LiveEffectCount, EffectSlotCount);
}

// Kind 0 lives 30. Its timer starts at -1, so 30 updates bring it to 29 and the pop-up still
// draws. The 31st update reaches 30, counts the effect in LiveEffectCount and frees it in the same
// call. From then on DrawEffects draws nothing for it.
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

// Each script's sounds, by the timer of the update that plays them, and the update that frees it.
TEST_F(EffectsTest, EveryScriptPlaysItsSoundsOnScheduleAndEndsWithItsLife) {
    using Plays = std::vector<std::pair<int32_t, std::string>>;
    // Kinds 4, 6 and 12 share this script: bom06 every 18 updates three times, then bom33 and
    // crash26 together at 54, thirty updates before the life of 84 frees them.
    const Plays fortress = {{0, "bom06"}, {18, "bom06"}, {36, "bom06"}, {54, "bom33"}, {54, "crash26"}};
    // The script of kinds 7, 13, 15 and 17: bom00 at the start, bom06 at 60, 84, 96, 102 and 108,
    // then the closing pair at 150, thirty updates before the life of 180.
    const Plays boss = {{0, "bom00"},   {60, "bom06"},  {84, "bom06"},   {96, "bom06"},
                        {102, "bom06"}, {108, "bom06"}, {150, "bom33"}, {150, "crash26"}};
    // Kinds 11, 14 and 16 open with bom33 rather than a heavy blast and close at 102, thirty
    // updates before the life of 132.
    const Plays settle = {{0, "bom33"}, {48, "bom06"}, {66, "bom06"}, {84, "bom06"}, {102, "bom33"}, {102, "crash26"}};
    // life is the timer of the update that frees the effect. plays lists each sound with the timer
    // of the update that played it, in play order, so two sounds of one update appear in the order
    // issued.
    struct Case {
        int32_t kind;
        int32_t life;
        Plays plays;
    };
    const Case cases[] = {
        {0, 30, {{0, "tm2_bom000"}}},
        {1, 30, {{0, "bom06"}}},
        {2, 33, {{0, "bom33"}}},
        {3, 30, {{0, "bom33"}}},
        {4, 84, fortress},
        {5, 30, {{0, "bom06"}}},
        {6, 84, fortress},
        {7, 180, boss},
        {8, 30, {{0, "tm2_bom000"}}},
        {9, 102, {{0, "bom33"}, {42, "bom06"}, {54, "bom06"}, {72, "bom33"}, {72, "crash26"}}},
        {10, 30, {{0, "bom06"}}},
        {11, 132, settle},
        {12, 84, fortress},
        {13, 180, boss},
        {14, 132, settle},
        {15, 180, boss},
        {16, 132, settle},
        {17, 180, boss},
    };
    // Each kind starts from an empty pool, so its effect takes slot 0. It is updated until that
    // slot goes inactive, and every update's sounds are collected.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        InitEffects();
        PlaceShip(120, 120);
        SpawnExplosion(c.kind, 50, 60, 60);
        Plays heard;
        // t numbers the updates from 0, which is also the effect's timer after that update, since
        // the timer starts at -1.
        int32_t t = 0;
        for (; EffectPool[0].active == 1; ++t) {
            HeadlessClearRecords();
            UpdateEffects();
            for (const HeadlessSoundCall& call : HeadlessSoundCalls()) {
                // Reduces the recorded path to the bare name. For "sound/bom06.wav" the slash is
                // at 5 and the length is 15, so substr(6, 15 - 5 - 5) gives "bom06"; the 5 drops
                // the slash and a four-character extension.
                const size_t slash = call.file.rfind('/');
                heard.push_back({t, call.file.substr(slash + 1, call.file.size() - slash - 5)});
            }
            // The longest life is 180, so passing 200 means the effect never freed. ASSERT then
            // ends the test instead of looping on.
            ASSERT_LE(t, 200);
        }
        // The loop's last ++t runs after the freeing update, so t - 1 is that update's timer.
        EXPECT_EQ(t - 1, c.life) << "freed by the update whose timer reaches its life";
        EXPECT_EQ(heard, c.plays);
    }
}

// Each big kind raises BulletCancel from its first update and lowers it at timer lowerAt; the
// value is checked after every update. Kind 2, a medium burst, never raises it.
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
        // For kind 3, the updates with timers 0 to 11 leave BulletCancel at 1, and the update at
        // timer 12 leaves it at 0.
        for (int32_t t = 0; t <= c.lowerAt; ++t) {
            UpdateEffects();
            ASSERT_EQ(BulletCancel, t < c.lowerAt ? 1 : 0) << "t " << t;
        }
    }
    // Kind 2 lives 33, so 40 updates cover its whole life without BulletCancel ever leaving 0.
    InitEffects();
    SpawnExplosion(2, 0, 100, 100);
    for (int32_t t = 0; t < 40; ++t) {
        UpdateEffects();
        EXPECT_EQ(BulletCancel, 0);
    }
}

// The first bullet is updated once before the kind 3 explosion raises the cancel; the second is
// spawned and updated while the cancel is up. Both end up erasing, yet Score is only 30, which the
// name credits to the first: the bullet born under the cancel pays nothing.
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

// 181 updates cover timers 0 to 180, the whole life of kind 7. Over them bom06 is heard at exactly
// the five timers of the boss script, and bom00, bom33 and crash26 once each.
TEST_F(EffectsTest, TheBossWreckPlaysItsSoundsOnSchedule) {
    SpawnExplosion(7, 100, 100, 100);
    std::vector<int32_t> heavy;
    for (int32_t t = 0; t < 181; ++t) {
        // Counting bom06 plays before and after each update ties every new play to that update's
        // timer t.
        const int32_t before = CountSounds("bom06");
        UpdateEffects();
        if (CountSounds("bom06") > before) heavy.push_back(t);
    }
    EXPECT_EQ(heavy, (std::vector<int32_t>{60, 84, 96, 102, 108}));
    EXPECT_EQ(CountSounds("bom00"), 1);
    EXPECT_EQ(CountSounds("bom33"), 1);
    EXPECT_EQ(CountSounds("crash26"), 1);
}

// Kind 5's revenge fires only on updates where the ship is farther away than a radius that shrinks
// over the effect's life. From 60 units below, only the last three steps qualify; from far away,
// all 15 steps do.
TEST_F(EffectsTest, ScatterRevengeFiresOnlyWhileThePlayerIsFartherThanTheShrinkingRadius) {
    // Player 60 units below: inside every radius until 56, 48 and 40 at t 24, 26 and 28.
    PlaceShip(100, 160);
    SpawnExplosion(5, 100, 100, 100);
    std::vector<int32_t> fired;
    // 31 updates take the timer from 0 to 30, kind 5's whole life.
    for (int32_t t = 0; t < 31; ++t) {
        if (UpdateAndCountNewBullets() > 0) fired.push_back(t);
    }
    EXPECT_EQ(fired, (std::vector<int32_t>{24, 26, 28}));

    // Far away, all 15 come, every second update, aimed within -3..+2 steps.
    InitBullets();
    InitEffects();
    // The ship at (230, 235) is far beyond every radius from the spawn at (20, 20). With both
    // pools emptied, the 15 revenge bullets take slots 0 to 14 in firing order.
    PlaceShip(230, 235);
    SpawnExplosion(5, 100, 20, 20);
    // Every revenge bullet is aimed from the spawn point towards the ship, along the vector (210,
    // 215).
    const int32_t aim = AngleFromVector(230 - 20, 235 - 20);
    for (int32_t t = 0; t < 31; ++t) UpdateEffects();
    EXPECT_EQ(CountBullets(BulletLive), 15);
    // Bullet n turns by n % 6 - 3 steps, so headings cycle from aim - 3 to aim + 2. Its x offset
    // is entry n of RevengeOffsetX and its y offset is entry (235 + n) % 15 of RevengeOffsetY, so
    // the ship's y picks where that table starts. Bullet 0 uses x entry 0 and y entry 10, each
    // less 24.
    for (int32_t n = 0; n < 15; ++n) {
        const BulletSlot& b = BulletPool[n];
        EXPECT_EQ(b.angle, aim + n % 6 - 3);
        EXPECT_EQ(b.graphic, 8);
        EXPECT_EQ(b.x, 20 + RevengeOffsetX[n % 15] - 24);
        EXPECT_EQ(b.y, 20 + RevengeOffsetY[(235 + n) % 15] - 24);
        EXPECT_EQ(b.speed, 1.9);
    }
}

// Kind 8 fires at timers 12, 14 and 16. Its first shot is step 6 of the every-second-update
// sequence, so BulletPool[0] takes x entry 6 and y entry (160 + 6) % 15 = 1, each offset halved
// before 24 is taken off.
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

// A boss wreck drifts 36 units on each axis away from the ship over its first 18 updates, then
// sinks. The cases put the ship above left, below right, and straight below; in the last, the
// equal x still sends the wreck to +x.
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
        // 18 updates take the timer to 17, by which point the drift is complete.
        for (int32_t t = 0; t < 18; ++t) UpdateEffects();
        EXPECT_EQ(EffectPool[0].x, 100 + c.dx);
        EXPECT_EQ(EffectPool[0].y, 100 + c.dy);
        // Updates up to timer 150 complete the 22-unit sink that the message names.
        for (int32_t t = 18; t <= 150; ++t) UpdateEffects();
        EXPECT_EQ(EffectPool[0].y, 100 + c.dy + 22) << "91 steps of a quarter unit";
        // The update after timer 150 moves it no further.
        UpdateEffects();
        EXPECT_EQ(EffectPool[0].y, 100 + c.dy + 22);
    }
}

// Kind 6 rides the scroll: four updates at 0.5 and 1.25 units move it from (100, 100) to (102,
// 105). Kinds 11 and 14, in slots 1 and 2, follow their own scripts and do not take the 1.25 a
// frame of vertical scroll.
TEST_F(EffectsTest, GroundWrecksRideTheScrollAndOthersRiseOrSettle) {
    HorizontalScrollSpeed = 0.5;
    VerticalScrollSpeed = 1.25;
    SpawnExplosion(6, 100, 100, 100);
    SpawnExplosion(11, 100, 100, 100);
    SpawnExplosion(14, 100, 100, 100);
    for (int32_t t = 0; t < 4; ++t) UpdateEffects();
    EXPECT_EQ(EffectPool[0].x, 102);
    EXPECT_EQ(EffectPool[0].y, 105);
    // 131 updates in all leave the timer at 130, still inside the life of 132 of both settling
    // kinds.
    for (int32_t t = 4; t < 131; ++t) UpdateEffects();
    EXPECT_EQ(EffectPool[1].y, 100 - 24 + 27) << "up 24 in 12 updates, then down 27";
    // Kind 14 ends 27 below its start, without the 24-unit rise that kind 11 makes first.
    EXPECT_EQ(EffectPool[2].y, 127);
}

// Kind 9's towed tank heads from (60, 100) for the point (192, 88), a path of 132 across and 12
// up.
TEST_F(EffectsTest, TheTowedTankFliesTowardsTheKitesWreck) {
    SpawnExplosion(9, 100, 60, 100);
    for (int32_t t = 0; t < 72; ++t) UpdateEffects();
    // 6 updates at v, 8 at 2v and 16 at 4v: 86 / 96 of the way to (192, 88).
    EXPECT_EQ(EffectPool[0].x, static_cast<int32_t>(60 + 86 * (132.0 / 96)));
    EXPECT_NEAR(EffectPool[0].y, 100 - 86 * (12.0 / 96), 1.0);
    // After 72 updates it is still moving right, short of its target.
    EXPECT_GT(EffectPool[0].vx, 0.0);
}

// Kind 7 lays a flash of 195 pictures over the field. Read from the translucent draws, its alpha
// is 0 at timer 0 and 60 at timer 15, then 255 at timer 16 and 195 at timer 31. By timer 32 every
// draw is opaque again.
TEST_F(EffectsTest, TheFlashCoversTheFieldRisingThenFading) {
    ViewX = 16;
    SpawnExplosion(7, 100, 100, 100);
    struct Case {
        int32_t updates, alpha;
    };
    // Each case updates until the timer reaches updates - 1. The cases ascend, so each continues
    // from where the previous one stopped.
    for (const Case c : {Case{1, 0}, Case{16, 60}, Case{17, 255}, Case{32, 195}}) {
        SCOPED_TRACE(c.updates);
        while (EffectPool[0].timer < c.updates - 1) UpdateEffects();
        HeadlessClearRecords();
        DrawEffects();
        // The flash is the only translucent picture of the wreck.
        int32_t flashes = 0;
        for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
            // blendMode 1 marks a translucent draw; the wreck's other pictures are drawn opaque.
            if (call.blendMode != 1) continue;
            ++flashes;
            EXPECT_EQ(call.handle, FlashPicture);
            EXPECT_EQ(call.blendValue, c.alpha);
        }
        EXPECT_EQ(flashes, 13 * 15);
    }
    // Timer 32: the flash is over.
    UpdateEffects();
    HeadlessClearRecords();
    DrawEffects();
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) EXPECT_EQ(call.blendMode, 0);
}

// The pictures of one update: bursts step through their set every 3 updates from their start,
// placed in screen pixels around the effect's point, or at fixed field points.
TEST_F(EffectsTest, EachKindDrawsItsWrecksAndBurstsInPlace) {
    // A picture expected in the draw list. The tile of the set gives the handle, and the offset is
    // added to the effect's screen point unless the picture is fixed.
    struct Picture {
        const int32_t* set;
        int32_t tile;
        int32_t dx, dy;  // from the effect's screen point, or the screen point itself when fixed
        bool fixed;
    };
    struct Case {
        int32_t kind, t;
        std::vector<Picture> pictures;
    };
    const int32_t* S = ExplosionPicturesSmall;
    const int32_t* M = ExplosionPicturesMedium;
    const int32_t* L = ExplosionPicturesLarge;
    const int32_t* W = WreckPictures;
    // With ViewX 16, a field point (x, y) draws at screen (2 × (x - 16), 2 × y) at scale 2, as the
    // expectations below compute.
    ViewX = 16;
    // Kind 0 at timer 17 shows tile 17 / 3 = 5 of the small set. The side bursts of kinds 1 and 10
    // start later, so they show earlier tiles. Kind 8 at 18 draws nothing but the pop-up.
    const Case cases[] = {
        {0, 17, {{S, 5, 0, 0, false}}},
        {8, 18, {}},
        {1, 9, {{M, 3, 0, 0, false}, {S, 1, -48, 32, false}, {S, 0, 32, -40, false}}},
        {10, 12, {{M, 4, 0, 0, false}, {S, 2, -48, 32, false}, {S, 1, 32, -40, false}, {S, 0, 48, 48, false}}},
        {2, 20, {{M, 6, 0, 0, false}, {M, 4, -72, 48, false}, {M, 3, 48, -80, false}, {M, 2, 72, 96, false}}},
        {3, 29, {{L, 9, 0, 0, false}}},
        {4, 21, {{W, 0, -120, 20, false}, {W, 1, 120, 20, false}, {M, 1, 56, -40 + 20, false}}},
        {4, 59, {{W, 0, -120, 58, false}, {W, 1, 120, 58, false}, {L, 1, 0, 54, false}}},
        {6, 0, {{W, 2, 0, -40, false}, {W, 3, 0, 200, false}, {M, 0, 80, 80, false}}},
        {12, 40, {{W, 9, 0, 0, false}, {M, 1, 60, -110, false}}},
        {15, 60, {{W, 15, -120, -120, false}, {W, 16, 120, -120, false}, {W, 20, -120, 120, false},
                  {W, 21, 120, 120, false}, {M, 0, 40, -40, false}}},
        {11, 50, {{W, 10, -120, 0, false}, {W, 11, 120, 0, false}, {M, 0, -60, -20, false}}},
        {14, 104, {{W, 13, 0, 0, false}, {M, 6, -20, -60, false}, {L, 0, 0, 0, false}}},
        {16, 50, {{W, 17, 2 * (60 - 16), 108, true}, {W, 18, 2 * (180 - 16), 108, true},
                  {M, 0, 2 * (90 - 16), 88, true}}},
        {9, 32, {{W, 5, 2 * (192 - 16), 176, true}, {W, 6, 0, 0, false}, {M, 6, 72, 96, false}}},
        {9, 33, {{W, 5, 2 * (192 - 16), 176, true}, {W, 6, 0, 0, false}}},
        {9, 74, {{W, 5, 2 * (192 - 16), 176, true}, {W, 7, 0, 0, false}, {M, 6, 24, 8, false},
                 {L, 0, 2 * (192 - 16), 176, true}}},
    };
    // Each case starts from an empty pool with the ship at (20, 20), above and to the left of the
    // spawn.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " t " << c.t);
        InitEffects();
        PlaceShip(20, 20);
        // Percent 0 from a point the pop-up never reaches in time; its draws come after.
        SpawnExplosion(c.kind, 0, 100, 100);
        // c.t + 1 updates leave the timer at c.t.
        for (int32_t t = 0; t <= c.t; ++t) UpdateEffects();
        // e is read after the updates, so any drift or sink of a wreck is already in e.x and e.y.
        const EffectSlot& e = EffectPool[0];
        HeadlessClearRecords();
        DrawEffects();
        const std::vector<HeadlessDrawCall>& calls = HeadlessDrawCalls();
        // The expected pictures are the frame's first draws, in the listed order.
        ASSERT_GE(calls.size(), c.pictures.size());
        for (size_t i = 0; i < c.pictures.size(); ++i) {
            SCOPED_TRACE(i);
            const Picture& want = c.pictures[i];
            EXPECT_EQ(calls[i].handle, want.set[want.tile]);
            EXPECT_EQ(calls[i].x, want.fixed ? want.dx : 2 * (e.x - 16) + want.dx);
            EXPECT_EQ(calls[i].y, want.fixed ? want.dy : 2 * e.y + want.dy);
            EXPECT_EQ(calls[i].scale, 2.0);
        }
        // Percent 0 draws as the digit 0 followed by the sign. Every remaining call must therefore
        // be NumberPictures[0] except the last, which is the percent sign.
        for (size_t i = c.pictures.size(); i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].handle, NumberPictures[i + 1 == calls.size() ? NumberPercent : 0])
                << "only the pop-up follows";
        }
    }
}

// Where the percentage pop-up stands (the point DrawPercent is given), and when it shows.
TEST_F(EffectsTest, PopUpsRiseFromTheirKindsStartPoint) {
    ViewX = 16;
    struct Case {
        int32_t kind, t;
        bool shown;
        int32_t x, y;  // view-relative field units
    };
    // Kind 0's pop-up starts on the spawn point and after five updates stands 2 left and 5 up.
    // Kinds 2, 3 and 10 show none at these timers. Kinds 4, 15 and 16 show theirs only from a
    // later timer, then rise one unit per update from their starting point.
    const Case cases[] = {
        {0, 0, true, 100 - 16, 100},           {0, 5, true, 100 - 2 - 16, 95},      {2, 30, false, 0, 0},
        {5, 29, true, 100 - 14 - 16, 71},      {3, 5, false, 0, 0},                 {10, 5, false, 0, 0},
        {4, 53, false, 0, 0},                  {4, 60, true, 100 - 3 - 16, 100 + 81 - 60},
        {6, 55, true, 100 - 16, 100 + 34 - 55}, {12, 83, true, 100 - 14 - 16, 100 + 34 - 83},
        {15, 149, false, 0, 0},                {15, 151, true, 100 - 16, 100 + 130 - 151},
        {16, 110, true, 120 - 4 - 16, 136 - 110}, {9, 80, true, 192 - 4 - 16, 140 - 80},
        {16, 101, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " t " << c.t);
        InitEffects();
        // Percent 50 makes the pop-up "50%", three draws ending in the sign.
        SpawnExplosion(c.kind, 50, 100, 100);
        for (int32_t t = 0; t <= c.t; ++t) UpdateEffects();
        HeadlessClearRecords();
        DrawEffects();
        const std::vector<HeadlessDrawCall>& calls = HeadlessDrawCalls();
        // The pop-up is recognised by the frame's last draw being the percent sign.
        const bool percentSign = !calls.empty() && calls.back().handle == NumberPictures[NumberPercent];
        EXPECT_EQ(percentSign, c.shown);
        if (c.shown && percentSign) {
            // "50%": the sign 16 pixels right of the point, the tens digit 16 left of it.
            EXPECT_EQ(calls.back().x, 2 * c.x + 16);
            EXPECT_EQ(calls.back().y, 2 * c.y);
            // The draws run 5, 0, %, so the third from last is the tens digit.
            EXPECT_EQ(calls[calls.size() - 3].handle, NumberPictures[5]);
        }
    }
}

// Kinds 7 and 13 both reach timer 154 with percent 100. Their pop-ups, the last draws of the
// frame, share x and differ by 80 screen pixels, which is 40 field units at scale 2.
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
