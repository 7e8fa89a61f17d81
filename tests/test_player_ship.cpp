// The player's ship: movement, volleys, the laser and its stop, the aura, the hit tests, ViewX,
// and the replay input.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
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

// Drives the player's ship one UpdatePlayerShip at a time and checks what it leaves in PlayerShip,
// ShotPool, ViewX, Score and the sound records: the movement speeds and field limits, the volleys
// and their sound, the laser's charge, growth and stop, and the replay input. HitTestLaser and
// HitTestShots are also called directly with a box, to check the damage they return and the shots
// or stop they leave behind. SetUp clears the shared globals these paths read and starts a type A
// ship. StartShip must follow any change of ship type, since it resets and reinitialises the ship.
// Hold sets exactly the buttons for the next update, so tests call it again before each frame.
class PlayerShipTest : public HarnessTest {
protected:
    // The thresholds of 999999 keep both extends out of reach of the small scores these tests
    // make. The enemies, bullets, replay cursor and power-up item are cleared because they are
    // globals that outlive each test.
    void SetUp() override {
        HarnessTest::SetUp();
        LoadSounds();
        SpecialShip = 0;
        DemoPlayback = 0;
        ReplayCursor = 0;
        Score = 0;
        ExtendThresholds = {999999, 0, 999999, 0};
        PowerUpItem.kind = ItemNone;
        ResetEnemies();
        InitBullets();
        StartShip(ShipTypeA);
    }

    // Clears invincibility and every held button, so the first update starts from a still ship
    // with nothing firing.
    static void StartShip(int32_t type) {
        ResetPlayerShip();
        InitPlayerShip(type, 2, 3);
        PlayerShip.invincible = 0;
        Hold({});
    }

    // Holds exactly these buttons for the next update.
    static void Hold(std::initializer_list<int32_t> buttons) {
        // A count of 1 marks a button pressed for the first frame; other tests write larger counts
        // to stand for a button held for a while.
        for (int32_t& frames : HeldFrames) frames = 0;
        for (int32_t b : buttons) HeldFrames[b] = 1;
    }

};

TEST_F(PlayerShipTest, TheLaserChargesThenGrowsASegmentAFrameAndFlickersAtFullLength) {
    struct Case {
        int32_t type;
        int32_t chargeFrames;
    };
    // Type A charges for 3 frames and type B for 6 before the first segment shows. The beam then
    // adds one segment a frame up to 16, and after that alternates between 15 and 16.
    for (const Case c : {Case{ShipTypeA, 3}, Case{ShipTypeB, 6}}) {
        SCOPED_TRACE(c.type);
        StartShip(c.type);
        // For type A the expected run is 3 zeros, 1 to 16, then 15, 16, 15, 16: 23 frames in all.
        std::vector<int32_t> expected(c.chargeFrames, 0);
        for (int32_t s = 1; s <= 16; ++s) expected.push_back(s);
        for (int32_t s : {15, 16, 15, 16}) expected.push_back(s);
        std::vector<int32_t> seen;
        for (size_t frame = 0; frame < expected.size(); ++frame) {
            Hold({ButtonLaser});
            UpdatePlayerShip();
            seen.push_back(PlayerShip.laserSegments);
        }
        EXPECT_EQ(seen, expected);
        // The laser alone never releases a volley.
        EXPECT_EQ(CountActiveShots(), 0);
    }
}

TEST_F(PlayerShipTest, AnEnemyFortyUnitsAboveStopsTheLaserAtTwoSegmentsFromTheNextFrame) {
    for (int32_t type : {ShipTypeA, ShipTypeB}) {
        SCOPED_TRACE(type);
        StartShip(type);
        for (int32_t frame = 0; frame < 12; ++frame) {
            Hold({ButtonLaser});
            UpdatePlayerShip();
        }
        // After 12 frames type A has 12 - 3 = 9 segments and type B has 12 - 6 = 6, both enough to
        // cross a target 40 units up.
        ASSERT_GE(PlayerShip.laserSegments, 3);
        const int32_t shipX = static_cast<int32_t>(PlayerShip.x);
        const int32_t shipY = static_cast<int32_t>(PlayerShip.y);
        // A 16 x 16 box whose bottom edge lies 40 units above the ship.
        EXPECT_EQ(HitTestLaser(shipX, shipY - 40 - 8, 8, 8, 0), 5);
        EXPECT_EQ(PlayerShip.laserStop, 2);
        // The cut lands on the next update: the beam drops to the stop, and the stop returns to
        // -1, so each frame's targets have to report again.
        Hold({ButtonLaser});
        UpdatePlayerShip();
        EXPECT_EQ(PlayerShip.laserSegments, 2);
        EXPECT_EQ(PlayerShip.laserStop, -1);
        // Nothing in the way: the beam grows again from where it stopped.
        Hold({ButtonLaser});
        UpdatePlayerShip();
        EXPECT_EQ(PlayerShip.laserSegments, 3);
    }
}

TEST_F(PlayerShipTest, TheFirstVolleyAfterTheLaserWaitsForTheChargeToRunDown) {
    struct Case {
        int32_t type;
        int32_t firstVolleyFrame;
    };
    // The first volley comes one frame after the charge length, at frame 4 for type A and frame 7
    // for type B. The beam is gone from the first frame the laser is released.
    for (const Case c : {Case{ShipTypeA, 4}, Case{ShipTypeB, 7}}) {
        SCOPED_TRACE(c.type);
        StartShip(c.type);
        for (int32_t frame = 0; frame < 20; ++frame) {
            Hold({ButtonLaser, ButtonShot});
            UpdatePlayerShip();
        }
        // With the laser held, SHOT fires nothing unless SpecialShip is set.
        ASSERT_EQ(CountActiveShots(), 0);
        int32_t volleyFrame = 0;
        // The loop stops at the first frame that holds any shot, so volleyFrame is that frame's
        // number.
        for (int32_t frame = 1; frame <= 10 && volleyFrame == 0; ++frame) {
            Hold({ButtonShot});
            UpdatePlayerShip();
            EXPECT_EQ(PlayerShip.laserSegments, 0);
            if (CountActiveShots() > 0) volleyFrame = frame;
        }
        EXPECT_EQ(volleyFrame, c.firstVolleyFrame);
    }
}

TEST_F(PlayerShipTest, ShotHeldFiresEveryOtherFrameWithTheSoundEveryFourth) {
    std::vector<int32_t> shots;
    std::vector<int32_t> sounds;
    for (int32_t frame = 0; frame < 9; ++frame) {
        Hold({ButtonShot});
        UpdatePlayerShip();
        shots.push_back(CountActiveShots());
        sounds.push_back(SoundsPlayed("sound/tm2_shoot000.wav"));
    }
    // Each volley adds 4 shots, every other frame starting with the first.
    EXPECT_EQ(shots, (std::vector<int32_t>{4, 4, 8, 8, 12, 12, 16, 16, 20}));
    // The sound plays on every second volley: frames 0, 4 and 8.
    EXPECT_EQ(sounds, (std::vector<int32_t>{1, 1, 1, 1, 2, 2, 2, 2, 3}));
}

TEST_F(PlayerShipTest, AVolleyLandsOnItsBasePointsInTheFrameItIsFired) {
    struct Case {
        int32_t type;
        // ShotSlot is read in the order active, kind, x, y, vx, vy.
        ShotSlot expected[4];
    };
    // Type B splays its shots, but each velocity still has a length of 16: 1.5328² + 15.9264² ≈
    // 256, and 5.6032² + 14.9842² ≈ 256.
    const Case cases[] = {
        {ShipTypeA,
         {{1, ShotInner, 107, 201, 0.0, -16.0},
          {1, ShotInner, 133, 201, 0.0, -16.0},
          {1, ShotOuterA, 89, 210, 0.0, -16.0},
          {1, ShotOuterA, 151, 210, 0.0, -16.0}}},
        {ShipTypeB,
         {{1, ShotInner, 107, 201, -1.5328, -15.9264},
          {1, ShotInner, 133, 201, 1.5328, -15.9264},
          {1, ShotLeftOuterB, 94, 213, -5.6032, -14.9842},
          {1, ShotRightOuterB, 146, 213, 5.6032, -14.9842}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        StartShip(c.type);
        Hold({ButtonShot});
        UpdatePlayerShip();
        for (int32_t group = 0; group < 4; ++group) {
            // Each of the four groups takes one shot per volley, in the group's first slot.
            const ShotSlot& shot = ShotPool[group * ShotGroupSize];
            EXPECT_EQ(shot.active, 1);
            EXPECT_EQ(shot.kind, c.expected[group].kind);
            // The positions are the base points themselves, not yet moved by their velocity. They
            // are compared to within 1e-9, while the velocities must match exactly.
            EXPECT_NEAR(shot.x, c.expected[group].x, 1e-9);
            EXPECT_NEAR(shot.y, c.expected[group].y, 1e-9);
            EXPECT_EQ(shot.vx, c.expected[group].vx);
            EXPECT_EQ(shot.vy, c.expected[group].vy);
        }
    }
}

TEST_F(PlayerShipTest, AStageStartsFromTheSameShipWhateverTheLastStageLeft) {
    // The last stage ended with SHOT held mid-volley, the laser's sound cycle and the animations running.
    PlayerShip.volleyToggle = 1;
    PlayerShip.volleyFired = 1;
    PlayerShip.shotSoundToggle = 1;
    PlayerShip.laserSoundCycle = 9;
    PlayerShip.bitAnim = 17;
    PlayerShip.laserAnim = 11;
    PlayerShip.laserHeadAnim = 6;
    PlayerShip.autoBombShort = 1;
    PlayerShip.bank = -1;
    PlayerShip.laserCharge = 2;
    PlayerShip.bombTimer = 40;
    ResetPlayerShip();
    // autoBombShort is cast because its type differs from the other fields'.
    for (int32_t field : {PlayerShip.volleyToggle, PlayerShip.volleyFired, PlayerShip.shotSoundToggle,
                          PlayerShip.laserSoundCycle, PlayerShip.bitAnim, PlayerShip.laserAnim,
                          PlayerShip.laserHeadAnim, static_cast<int32_t>(PlayerShip.autoBombShort), PlayerShip.bank,
                          PlayerShip.laserCharge, PlayerShip.bombTimer}) {
        EXPECT_EQ(field, 0);
    }
    // So the first volley and its sound leave in the first frame of SHOT, as in a fresh game.
    HeadlessClearRecords();
    Hold({ButtonShot});
    UpdatePlayerShip();
    EXPECT_EQ(CountActiveShots(), 4);
    EXPECT_EQ(SoundsPlayed("sound/tm2_shoot000.wav"), 1);
}

TEST_F(PlayerShipTest, AFullGroupFiresNothingWhileTheOthersFire) {
    // Fills group 0 with active shots and leaves the other three groups empty.
    for (int32_t i = 0; i < ShotGroupSize; ++i) ShotPool[i] = {1, ShotInner, 120, 100, 0.0, 0.0};
    Hold({ButtonShot});
    UpdatePlayerShip();
    // Only group 0 is skipped; the other three groups each add their one shot.
    EXPECT_EQ(CountActiveShots(), ShotGroupSize + 3);
}

TEST_F(PlayerShipTest, SpeedsDependOnTypeAndButtonsAndDiagonalsDivideBy141) {
    struct Case {
        int32_t type;
        std::vector<int32_t> buttons;
        double straight;
    };
    // The laser slows both types, and the laser with SHOT slows them more. SHOT alone leaves type
    // A at its full speed.
    const Case cases[] = {
        {ShipTypeA, {}, 4.0},
        {ShipTypeA, {ButtonLaser}, 3.0},
        {ShipTypeA, {ButtonLaser, ButtonShot}, 2.0},
        {ShipTypeA, {ButtonShot}, 4.0},
        {ShipTypeB, {}, 3.0},
        {ShipTypeB, {ButtonLaser}, 2.0},
        {ShipTypeB, {ButtonLaser, ButtonShot}, 1.5},
    };
    for (const Case& c : cases) {
        StartShip(c.type);
        std::vector<int32_t> held = c.buttons;
        held.push_back(ButtonUp);
        for (int32_t& frames : HeldFrames) frames = 0;
        // A count of 5 stands for buttons held for a while, not freshly pressed.
        for (int32_t b : held) HeldFrames[b] = 5;
        UpdatePlayerShip();
        EXPECT_DOUBLE_EQ(ShipStartY - PlayerShip.y, c.straight);
        EXPECT_EQ(PlayerShip.x, ShipStartX);
        // Adding LEFT to the held UP makes the next move diagonal.
        HeldFrames[ButtonLeft] = 5;
        const double x0 = PlayerShip.x;
        const double y0 = PlayerShip.y;
        UpdatePlayerShip();
        // Each axis moves the straight speed divided by 1.41, so the diagonal step of type A is 4
        // / 1.41 ≈ 2.8369 on each axis.
        EXPECT_NEAR(x0 - PlayerShip.x, c.straight / 1.41, 1e-12);
        EXPECT_NEAR(y0 - PlayerShip.y, c.straight / 1.41, 1e-12);
    }
    EXPECT_NEAR(4.0 / 1.41, 2.8369, 1e-4);
}

TEST_F(PlayerShipTest, UpWinsOverDownAndRightOverLeftAndTheShipStaysInsideTheField) {
    // UP and DOWN together move up the full 4 units, from 236 to 232. A vertical move leaves bank
    // at 0.
    PlayerShip.y = 236.0;
    Hold({ButtonUp, ButtonDown});
    UpdatePlayerShip();
    EXPECT_EQ(PlayerShip.y, 232.0);
    EXPECT_EQ(PlayerShip.bank, 0);
    // RIGHT wins over LEFT: 236 + 4 = 240 is held at 237, and the ship banks to 1.
    PlayerShip.x = 236.0;
    Hold({ButtonRight, ButtonLeft});
    UpdatePlayerShip();
    EXPECT_EQ(PlayerShip.x, 237.0);
    EXPECT_EQ(PlayerShip.bank, 1);
    // The diagonal step takes x from 4 to about 1.16 and y from 5 to about 2.16. Both are held at
    // 3, and bank turns to -1 for a move to the left.
    PlayerShip.x = 4.0;
    PlayerShip.y = 5.0;
    Hold({ButtonLeft, ButtonUp});
    UpdatePlayerShip();
    EXPECT_EQ(PlayerShip.x, 3.0);
    EXPECT_EQ(PlayerShip.y, 3.0);
    EXPECT_EQ(PlayerShip.bank, -1);
}

TEST_F(PlayerShipTest, ViewXFollowsTheShipAndStopsAtTheEdges) {
    struct Case {
        double x;
        int32_t viewX;
    };
    // The cases fit ViewX = (x - 8) / 7 rounded down, kept within 0 to 32. For example, 120 gives
    // 112 / 7 = 16, 231.9 gives 31.98, which drops to 31, and 237 is held at 32.
    for (const Case c : {Case{3.0, 0}, Case{14.9, 0}, Case{15.0, 1}, Case{120.0, 16}, Case{231.9, 31},
                         Case{232.0, 32}, Case{237.0, 32}}) {
        PlayerShip.x = c.x;
        Hold({});
        UpdatePlayerShip();
        EXPECT_EQ(ViewX, c.viewX) << c.x;
    }
}

TEST_F(PlayerShipTest, ShotsConsumedByABoxWithTheirOwnMarginOf12) {
    struct Case {
        int32_t dx, dy;
        int32_t damage;
    };
    // A box of half size 4 x 6 at (100, 100) against a single shot at (100 + dx, 100 + dy).
    for (const Case c : {Case{0, 0, 2}, Case{16, 0, 2}, Case{-16, 0, 2}, Case{17, 0, 0}, Case{0, 18, 2},
                         Case{0, -18, 2}, Case{0, 19, 0}, Case{-17, -19, 0}}) {
        for (ShotSlot& shot : ShotPool) shot.active = 0;
        // The extra 0.75 shows that a shot's fraction does not push it out of a box it touches at
        // the edge. Slot 3 is used to show that the scan is not limited to the first slot.
        ShotPool[3] = {1, ShotInner, 100.0 + c.dx + 0.75, 100.0 + c.dy + 0.75, 0.0, -16.0};
        EXPECT_EQ(HitTestShots(100, 100, 4, 6), c.damage) << c.dx << "," << c.dy;
        // A hit deals 2 damage and takes the shot out of the pool. A miss leaves the shot active.
        EXPECT_EQ(ShotPool[3].active, c.damage == 0 ? 1 : 0);
    }
    // Five shots on the same point all hit and are all consumed: 5 × 2 = 10.
    for (int32_t i = 0; i < 5; ++i) ShotPool[i] = {1, ShotInner, 100.0, 100.0, 0.0, -16.0};
    EXPECT_EQ(HitTestShots(100, 100, 4, 6), 10);
    EXPECT_EQ(CountActiveShots(), 0);
}

TEST_F(PlayerShipTest, TheAuraPaysAThreeHundredthOfTheValueAndThreeDamageOnlyWhileTheLaserIsOn) {
    PlayerShip.x = 120.5;
    PlayerShip.y = 200.5;
    struct Case {
        int32_t segments;
        int32_t x, y;
        int32_t result;
        int32_t points;
    };
    // The result adds 5 for the column and 3 for the aura, so both together give 8. Only the aura
    // pays points: 3000 / 300 = 10.
    for (const Case c : {
             Case{0, 120, 190, 0, 0},     // laser off: nothing at all
             Case{4, 120, 190, 8, 10},    // in the column and the aura
             Case{4, 120, 120, 5, 0},     // in the column, far from the ship
             Case{4, 148, 200, 3, 10},    // beside the ship: the aura alone
             Case{4, 149, 200, 0, 0},     // just outside the aura
             Case{4, 120, 216, 0, 0},     // below the aura
         }) {
        PlayerShip.laserSegments = c.segments;
        // With no stop pending, each case starts clean; Score is also reset, so each case's points
        // stand alone.
        PlayerShip.laserStop = -1;
        Score = 0;
        EXPECT_EQ(HitTestLaser(c.x, c.y, 4, 4, 3000), c.result) << c.x << "," << c.y;
        EXPECT_EQ(Score, c.points);
    }
}

TEST_F(PlayerShipTest, TheLaserStopKeepsTheNearestTargetOfTheFrame) {
    PlayerShip.laserSegments = 10;
    const int32_t y = static_cast<int32_t>(PlayerShip.y);
    // Targets are reported far, near, far. The stop keeps the nearest whatever the order: (60 - 4
    // + 2) / 16 = 3, against 6 for the target 100 up and 8 for the one 140 up.
    HitTestLaser(120, y - 100, 4, 4, 0);
    HitTestLaser(120, y - 60, 4, 4, 0);
    HitTestLaser(120, y - 140, 4, 4, 0);
    EXPECT_EQ(PlayerShip.laserStop, (60 - 4 + 2) / 16);
    // The stop is cleared so the next target is not compared with the one 60 up.
    PlayerShip.laserStop = -1;
    // A target touching the muzzle still lets one segment out.
    HitTestLaser(120, y - 10, 4, 4, 0);
    EXPECT_EQ(PlayerShip.laserStop, 1);
}

TEST_F(PlayerShipTest, AReplayDrivesTheShipAndNothingIsReadPastItsInput) {
    DemoPlayback = 1;
    // Only the byte under ReplayCursor is read, so it is set at slot 100 to show that the cursor
    // picks it.
    ReplayBuffer[100] = ReplayUp | ReplayRight | ReplayShot;
    ReplayCursor = 100;
    UpdatePlayerShip();
    // The replay moves the ship diagonally at full type A speed and fires a volley, while the live
    // buttons, all released, are ignored.
    EXPECT_NEAR(PlayerShip.x, ShipStartX + 4.0 / 1.41, 1e-12);
    EXPECT_NEAR(PlayerShip.y, ShipStartY - 4.0 / 1.41, 1e-12);
    EXPECT_EQ(CountActiveShots(), 4);
    // The bytes after the recording hold the ship type, not input.
    for (int32_t i = ReplayInputBytes; i < ReplayFileBytes; ++i) ReplayBuffer[i] = 0xFF;
    // Live UP and LASER are held too, to show that playback ignores them.
    Hold({ButtonUp, ButtonLaser});
    const double x0 = PlayerShip.x;
    const double y0 = PlayerShip.y;
    // These cursors sit at the end of the input, inside the trailer and past the whole file; none
    // of them moves the ship or charges the laser.
    for (int32_t cursor : {ReplayInputBytes, ReplayInputBytes + 3, ReplayFileBytes + 50}) {
        ReplayCursor = cursor;
        UpdatePlayerShip();
        EXPECT_EQ(PlayerShip.x, x0);
        EXPECT_EQ(PlayerShip.y, y0);
        EXPECT_EQ(PlayerShip.laserCharge, 0);
    }
    // SetUp clears DemoPlayback and the cursor but not ReplayBuffer, so the test clears the buffer
    // itself.
    for (int32_t i = 0; i < ReplayFileBytes; ++i) ReplayBuffer[i] = 0;
    DemoPlayback = 0;
}

TEST_F(PlayerShipTest, TheSpecialShipFiresEveryFrameWithTheLaser) {
    SpecialShip = 1;
    std::vector<int32_t> shots;
    for (int32_t frame = 0; frame < 5; ++frame) {
        Hold({ButtonLaser, ButtonShot});
        UpdatePlayerShip();
        shots.push_back(CountActiveShots());
    }
    // With SpecialShip set, a volley of 4 leaves on every frame, even with the laser held, and the
    // beam still grows.
    EXPECT_EQ(shots, (std::vector<int32_t>{4, 8, 12, 16, 20}));
    EXPECT_GT(PlayerShip.laserSegments, 0);
}

TEST_F(PlayerShipTest, ShotsLeaveBeyondTheVisibleWindow) {
    ViewX = 16;
    // Shots move before the limits are checked. The shot at y -15 lands at -31 and stays, while
    // the one at -17 lands at -33 and goes.
    ShotPool[0] = {1, ShotInner, 100.0, -15.0, 0.0, -16.0};   // y -31: stays
    ShotPool[1] = {1, ShotInner, 100.0, -17.0, 0.0, -16.0};   // y -33: gone
    // The horizontal limits are taken against ViewX: 250 + 5 - 16 = 239 stays, while 241 and -33
    // are outside.
    ShotPool[7] = {1, ShotInner, 250.0, 100.0, 5.0, 0.0};     // x - ViewX 239: stays
    ShotPool[8] = {1, ShotInner, 252.0, 100.0, 5.0, 0.0};     // x - ViewX 241: gone
    ShotPool[13] = {1, ShotInner, -12.0, 100.0, -5.0, 0.0};   // x - ViewX -33: gone
    Hold({});
    // A ship at x 120 keeps ViewX at 16 through this update.
    PlayerShip.x = 120.0;
    UpdatePlayerShip();
    EXPECT_EQ(ShotPool[0].active, 1);
    EXPECT_EQ(ShotPool[1].active, 0);
    EXPECT_EQ(ShotPool[7].active, 1);
    EXPECT_EQ(ShotPool[8].active, 0);
    EXPECT_EQ(ShotPool[13].active, 0);
}

}  // namespace
