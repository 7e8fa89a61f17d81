// The NOVICE missions 1 to 8 flown through the in-game update with a ship that cannot be hit:
// each reaches its clear tick, says its messages, fades its song at the right tick, and a frame of
// mission 1 with the instructor talking is drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/save_record.h"
#include "core/shared_state.h"
#include "core/sound_table.h"
#include "core/wipes.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "engine/hud.h"
#include "engine/in_game.h"
#include "engine/player_ship.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "screens/glyph_text.h"
#include "stages/operator_messages.h"
#include "stages/stage_dispatcher.h"
#include "stages/talk_window.h"
#include "tests/harness/harness.h"

namespace {

struct Mission {
    int32_t stage;
    int32_t clearTick;
    int32_t fadeTick;
    int32_t firstMessage, lastMessage;
    std::set<int32_t> alsoMessages;
};

const Mission Missions[] = {
    {1, 128, 122, 4, 16, {}},
    {2, 142, 136, 17, 30, {}},
    {3, 162, 156, 31, 43, {20, 21, 27}},
    {4, 100, 96, 44, 52, {}},
    {5, 63, 57, 53, 59, {}},
    {6, 141, 135, 60, 74, {}},
    {7, 94, 88, 75, 81, {}},
    {8, 130, 124, 82, 87, {}},
};

// What one flight of a mission saw.
struct Flight {
    int32_t endFrame = -1;  // the update frame (from 0) in which the stage left play
    int32_t endState = -1;
    int32_t fadeFrame = -1;
    std::set<int32_t> messages;
    bool anyBullet = false;
};

class NoviceMissionTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        LoadSounds();
        LoadWipePictures();
        LoadNumberPictures();
        LoadGlyphFont();
        FontSetSize(24);
        FontSetFace(Cp932FromUtf8("ＭＳ Ｐゴシック").c_str(), -1);
        FontSetType(2);
        SaveData.messageWait = 0;
        DemoPlayback = 0;
        ChosenShip = 0;
        CarriedScore = 0;
        WipeInTimer = 0;
        WipeOutTimer = 0;
        for (int32_t& frames : HeldFrames) frames = 0;
    }
    void TearDown() override {
        InGameTeardown();
        ReleaseGlyphFont();
        DemoPlayback = 0;
        for (int32_t& frames : HeldFrames) frames = 0;
    }

    // Runs the game update frame by frame, the ship kept invulnerable, until the stage leaves play.
    static Flight Fly(int32_t stage, int32_t frameLimit) {
        CurrentStage = stage;
        InGameSetup();
        HeadlessClearRecords();
        Flight flight;
        size_t musicSeen = 0;
        for (int32_t frame = 0; frame < frameLimit; ++frame) {
            PlayerShip.invincible = 1000;
            RunGameUpdate();
            if (MessageWindow.active == 1 && MessageWindow.timer == 0) flight.messages.insert(MessageWindow.message);
            const std::vector<HeadlessMusicCall>& music = HeadlessMusicCalls();
            for (; musicSeen < music.size(); ++musicSeen) {
                if (music[musicSeen].op == "stop" && music[musicSeen].a == 3000) flight.fadeFrame = frame;
            }
            for (const BulletSlot& bullet : BulletPool) flight.anyBullet = flight.anyBullet || bullet.state != BulletFree;
            if (PlayState != PlayWipeIn && PlayState != PlayPlaying) {
                flight.endFrame = frame;
                flight.endState = PlayState;
                break;
            }
        }
        return flight;
    }
};

TEST_F(NoviceMissionTest, EveryMissionRunsToItsClearTickWithItsMessages) {
    for (const Mission& m : Missions) {
        SCOPED_TRACE(m.stage);
        const Flight flight = Fly(m.stage, 30 * m.clearTick + 100);
        EXPECT_EQ(flight.endState, PlayClearing);
        EXPECT_EQ(flight.endFrame, 30 * m.clearTick) << "the clear tick runs in update frame 30 x tick";
        EXPECT_EQ(flight.fadeFrame, 30 * m.fadeTick);
        std::set<int32_t> expected = m.alsoMessages;
        for (int32_t n = m.firstMessage; n <= m.lastMessage; ++n) expected.insert(n);
        EXPECT_EQ(flight.messages, expected);
        InGameTeardown();
    }
}

TEST_F(NoviceMissionTest, NothingFiresInMissionOne) {
    const Flight flight = Fly(1, 30 * 128 + 1);
    EXPECT_EQ(flight.endState, PlayClearing);
    EXPECT_FALSE(flight.anyBullet);
}

TEST_F(NoviceMissionTest, TheLeftHandSatellitesOfMissionFiveNeverComeIn) {
    const Flight flight = Fly(5, 30 * 63 + 1);
    ASSERT_EQ(flight.endState, PlayClearing);
    // Flying away from the field they are never removed at its edges: six slots stay taken.
    int32_t outside = 0;
    for (const EnemyRecord& e : EnemyPool) {
        outside += e.active == 1 && e.type == Satellite && e.x < 0 && e.firstVisibleAge == -1 ? 1 : 0;
    }
    EXPECT_EQ(outside, 6);
}

TEST_F(NoviceMissionTest, ADemoPlayEndsAtTheClearTickAsAFailure) {
    DemoPlayback = 1;
    const Flight flight = Fly(5, 30 * 63 + 1);
    EXPECT_EQ(flight.endState, PlayFailing);
    EXPECT_EQ(flight.endFrame, 30 * 63);
}

TEST_F(NoviceMissionTest, MissionOneWithTheInstructorTalkingIsDrawn) {
    CurrentStage = 1;
    InGameSetup();
    // Message 6 starts at tick 23 (frame 690); its text is up from frame 720. Fly and shoot.
    for (int32_t frame = 0; frame < 760; ++frame) {
        HeldFrames[ButtonShot] = frame >= 700 ? frame - 699 : 0;
        HeldFrames[ButtonLeft] = frame >= 700 && frame < 715 ? frame - 699 : 0;
        ScreenClear();
        InGameFrame();
    }
    ASSERT_EQ(PlayState, PlayPlaying);
    EXPECT_EQ(PlayerShip.deathTimer, 0);
    EXPECT_EQ(MessageWindow.message, 6);
    std::vector<std::string> lines;
    for (const HeadlessTextCall& call : HeadlessTextCalls()) lines.push_back(call.cp932);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], MessageLines[6][0]);
    EXPECT_GT(IsEnemyTypeAlive(Satellite), 0);
    HarnessScreenshot("stage_mission01_instructor_talking");
    // The text is drawn in white on the panel: some pixel of the first line is bright.
    bool lit = false;
    for (int32_t x = TalkTextX; x < TalkTextX + 80 && !lit; ++x) {
        for (int32_t y = TalkTextTop; y < TalkTextTop + 24 && !lit; ++y) {
            lit = (HeadlessReadPixel(x, y) & 0xFF) > 200 && (HeadlessReadPixel(x, y) >> 16 & 0xFF) > 200;
        }
    }
    EXPECT_TRUE(lit);
}

}  // namespace
