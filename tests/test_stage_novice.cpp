// The NOVICE missions 1 to 8: their timelines tick by tick (what each wave places, in which order,
// and when the instructor speaks), then flown through the in-game update with a ship that cannot
// be hit: each reaches its clear tick, says its messages, fades its song at the right tick, and a
// frame of mission 1 with the instructor talking is drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/buttons.h"
#include "core/shared_state.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "screens/in_game.h"
#include "engine/player_ship.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "stages/operator_messages.h"
#include "stages/script_engine.h"
#include "stages/stage_dispatcher.h"
#include "stages/talk_window.h"
#include "tests/harness/harness.h"
#include "tests/screen_checks.h"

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

class NoviceMissionTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        HarnessSetGameFont();
        DemoPlayback = 0;
        ChosenShip = 0;
        CarriedScore = 0;
    }
    void TearDown() override {
        InGameTeardown();
        ScreenTest::TearDown();
        DemoPlayback = 0;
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

// One unit as the script placed it.
struct Placed {
    int32_t type, level, pattern, x, y;
    bool operator==(const Placed&) const = default;
};

// Runs the script of `stage` alone at `tick` on an empty pool; returns what it placed, in slot
// order, and the message it started (0 for none).
std::vector<Placed> RunTick(int32_t stage, int32_t tick, int32_t* message) {
    CurrentStage = stage;
    ResetEnemies();
    StageClock = {tick, 0, 0};
    MessageWindow = {};
    RunScript(*StageScripts[stage]);
    std::vector<Placed> placed;
    for (const EnemyRecord& e : EnemyPool) {
        if (e.active == 1) {
            placed.push_back({e.type, e.level, e.pattern, static_cast<int32_t>(e.x), static_cast<int32_t>(e.y)});
        }
    }
    *message = MessageWindow.active == 1 ? MessageWindow.message : 0;
    return placed;
}

// The busiest rows of the timelines: how many units each places, the first and the last in the
// order of placement (rows, columns and grids y outer, x inner, groups in the listed order).
struct WaveRow {
    int32_t stage, tick, count;
    Placed first, last;
};
const WaveRow Waves[] = {
    {1, 30, 24, {Tank, 0, 4, 120, -16}, {Tank, 0, 0, -164, -48}},
    {1, 71, 12, {Raster, 0, 2, -32, 10}, {ArkCommand, 0, 1, 440, 0}},
    {1, 74, 6, {Raster, 0, 0, 60, -316}, {Raster, 0, 0, 180, -16}},
    {2, 49, 24, {Satellite, 0, 0, 24, -50}, {Tank, 0, 3, 304, -112}},
    {3, 68, 19, {Raster, 0, 0, 208, -30}, {Tank, 0, 2, 136, -16}},
    {2, 78, 31, {Tank, 0, 0, -16, 0}, {ArkCommand, 0, 0, 120, -80}},
    {3, 88, 35, {Fighter, 0, 1, 256, 136}, {Raster, 0, 1, 288, 50}},
    {2, 107, 15, {RootBlocks, 0, 0, 56, 40}, {RootBlocks, 0, 0, 248, -200}},
    {3, 122, 10, {RootBlocks, 0, 0, 120, 0}, {RootBlocks, 0, 0, 16, -190}},
    {4, 53, 4, {Tank, 1, 4, 224, -48}, {Tank, 1, 4, 256, -16}},
    {4, 59, 4, {Fighter, 1, 2, -16, 60}, {Fighter, 1, 2, -112, 60}},
    {5, 22, 13, {Raster, 1, 0, 60, -32}, {Tank, 3, 4, 248, -48}},
    {5, 26, 6, {Satellite, 2, 1, 290, 90}, {Satellite, 2, 1, -114, 26}},
    {5, 35, 27, {Fighter, 2, 5, 256, 30}, {Satellite, 2, 0, 216, -70}},
    {6, 101, 3, {FunctionFemale, 4, 0, 120, 30}, {FunctionFemale, 4, 0, 60, 60}},
    {7, 70, 33, {FunctionFemale, 4, 0, 120, 40}, {Fighter, 3, 6, -464, 16}},
    {7, 74, 4, {Satellite, 4, 0, 70, -90}, {Satellite, 4, 0, 190, -60}},
    {8, 4, 22, {RootBlocks, 0, 0, 8, -16}, {RootBlocks, 0, 0, 72, -512}},
    {8, 32, 5, {RootBlocks, 0, 2, 8, 24}, {RootBlocks, 0, 2, 8, 250}},
    {8, 43, 12, {Tank, 1, 0, -176, 16}, {Tank, 1, 0, -16, 48}},
    {8, 70, 12, {Tank, 3, 3, 180, -48}, {SinglePointer, 3, 0, 136, -48}},
    {8, 107, 33, {Raster, 4, 0, 60, -32}, {Fighter, 4, 1, 704, 48}},
    {8, 111, 9, {Raster, 4, 0, 60, -32}, {Satellite, 4, 0, 150, -32}},
};

TEST_F(NoviceMissionTest, TheBusiestWavesPlaceTheirUnitsInTheListedOrder) {
    for (const WaveRow& w : Waves) {
        SCOPED_TRACE(testing::Message() << "mission " << w.stage << " tick " << w.tick);
        int32_t message = 0;
        const std::vector<Placed> placed = RunTick(w.stage, w.tick, &message);
        ASSERT_EQ(static_cast<int32_t>(placed.size()), w.count);
        EXPECT_EQ(placed.front(), w.first);
        EXPECT_EQ(placed.back(), w.last);
    }
}

// Every message of a timeline with its tick, and how many units the whole timeline places.
struct Timeline {
    int32_t stage, clearTick, units;
    std::vector<std::pair<int32_t, int32_t>> messages;  // tick, message
};

TEST_F(NoviceMissionTest, EachTimelineSpeaksAndSpawnsAtItsTicks) {
    const Timeline timelines[] = {
        {1, 128, 90, {{3, 4}, {13, 5}, {23, 6}, {32, 7}, {42, 8}, {51, 9}, {64, 10}, {70, 11}, {80, 12},
                      {90, 13}, {100, 14}, {108, 15}, {118, 16}}},
        {2, 142, 174, {{3, 17}, {11, 18}, {19, 19}, {27, 20}, {37, 21}, {48, 22}, {57, 23}, {67, 24},
                       {77, 25}, {87, 26}, {97, 27}, {107, 28}, {122, 29}, {132, 30}}},
        {3, 162, 174, {{3, 31}, {11, 32}, {19, 33}, {27, 20}, {37, 21}, {48, 34}, {57, 35}, {67, 36},
                       {77, 37}, {87, 38}, {97, 27}, {107, 39}, {122, 40}, {132, 41}, {142, 42}, {152, 43}}},
        {4, 100, 52, {{4, 44}, {14, 45}, {24, 46}, {34, 47}, {44, 48}, {54, 49}, {64, 50}, {74, 51}, {88, 52}}},
        {5, 63, 85, {{3, 53}, {11, 54}, {21, 55}, {25, 56}, {33, 57}, {43, 58}, {53, 59}}},
        {6, 141, 30, {{3, 60}, {11, 61}, {21, 62}, {31, 63}, {39, 64}, {49, 65}, {57, 66}, {65, 67},
                      {75, 68}, {85, 69}, {93, 70}, {101, 71}, {111, 72}, {121, 73}, {131, 74}}},
        {7, 94, 71, {{3, 75}, {11, 76}, {19, 77}, {34, 78}, {54, 79}, {69, 80}, {84, 81}}},
        {8, 130, 166, {{4, 82}, {39, 83}, {59, 84}, {79, 85}, {99, 86}, {120, 87}}},
    };
    for (const Timeline& t : timelines) {
        SCOPED_TRACE(t.stage);
        StageOutcome = StageRunning;
        int32_t units = 0;
        std::vector<std::pair<int32_t, int32_t>> messages;
        for (int32_t tick = 0; tick <= t.clearTick + 10; ++tick) {
            int32_t message = 0;
            units += static_cast<int32_t>(RunTick(t.stage, tick, &message).size());
            if (message != 0) messages.emplace_back(tick, message);
            EXPECT_EQ(StageOutcome, tick >= t.clearTick ? StageCleared : StageRunning) << tick;
        }
        EXPECT_EQ(units, t.units);
        EXPECT_EQ(messages, t.messages);
    }
}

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
