// The stage dispatcher and the timeline interpreter: when a script runs, how the clock advances,
// holds and jumps, how rows are matched and guarded, how spawn loops expand, and how a stage ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/save_record.h"
#include "core/shared_state.h"
#include "engine/background.h"
#include "engine/bosses.h"
#include "engine/enemies.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/headless.h"
#include "stages/boss_warning.h"
#include "stages/operator_messages.h"
#include "stages/script_engine.h"
#include "stages/stage_dispatcher.h"
#include "stages/stage_scripts.h"
#include "stages/talk_window.h"
#include "tests/enemy_engine_fixture.h"

namespace {

// A stage number whose script slot the tests borrow.
constexpr int32_t TestStage = 30;

// Test fixture for the stage dispatcher. Each test borrows the script slot of TestStage and drives
// either RunStageScript, one call per update frame, or RunScript, one pass of the timeline at
// whatever StageClock.tick has been set to.
class DispatcherTest : public EnemyEngineTest {
protected:
    // Resets the shared dispatcher state so every test starts at tick 0, still running, with no
    // branch, message, boss warning or overlay. The enemy pool and the other engine state come
    // from the base fixture's SetUp, which has to run first.
    void SetUp() override {
        EnemyEngineTest::SetUp();
        // Saved before any Fly call overwrites the slot, so TearDown can put back the real stage's
        // script.
        saved = StageScripts[TestStage];
        StageClock = {};
        StageOutcome = StageRunning;
        ScriptBranch = 0;
        ExtendItemTaken = 0;
        ChosenShip = 0;
        MessageWindow = {};
        BossWarning = {};
        NoiseOverlay = 0;
        BackgroundOverlay = 0;
    }
    // Restores the borrowed slot and clears DemoPlayback, because several tests turn demo play on
    // and later tests expect it off.
    void TearDown() override {
        StageScripts[TestStage] = saved;
        DemoPlayback = 0;
    }

    // Only a pointer is stored in the slot, so the script must outlive the test. Every script here
    // is a namespace-scope constexpr, which does.
    void Fly(const StageScript& script) {
        StageScripts[TestStage] = &script;
        CurrentStage = TestStage;
    }

    // Runs `frames` dispatcher frames; returns the last outcome.
    static int32_t Run(int32_t frames) {
        int32_t outcome = StageRunning;
        // Each call is one update frame. A script tick runs only on the first frame of that tick.
        for (int32_t i = 0; i < frames; ++i) outcome = RunStageScript();
        return outcome;
    }

    // Counts pool slots whose active flag is exactly 1.
    static int32_t ActiveEnemies() {
        int32_t n = 0;
        for (const EnemyRecord& e : EnemyPool) n += e.active == 1 ? 1 : 0;
        return n;
    }

    // Counts recorded headless music calls that match both the operation name and the first
    // argument, for example MusicCalls("play", 5) for the boss song.
    static int32_t MusicCalls(const std::string& op, int32_t a) {
        int32_t n = 0;
        for (const HeadlessMusicCall& call : HeadlessMusicCalls()) n += call.op == op && call.a == a ? 1 : 0;
        return n;
    }

    const StageScript* saved = nullptr;
};

// One message on each of ticks 0, 1 and 2, so the last message shown tells which tick ran most
// recently.
constexpr ScriptStep MessagesEveryTick[] = {
    At(0), Message(10),
    At(1), Message(11),
    At(2), Message(12),
};
constexpr StageScript MessagesEveryTickScript = MakeStageScript(MessagesEveryTick);

// After one frame the clock already reads tick 1, frame 1. After FramesPerTick frames in total,
// frameInTick has wrapped back to 0, and the next frame runs tick 1.
TEST_F(DispatcherTest, TheScriptRunsOnTheFirstFrameOfEachTick) {
    Fly(MessagesEveryTickScript);
    RunStageScript();
    EXPECT_EQ(MessageWindow.message, 10) << "tick 0 runs in the very first update frame";
    EXPECT_EQ(StageClock.tick, 1);
    EXPECT_EQ(StageClock.frameInTick, 1);
    Run(FramesPerTick - 1);
    EXPECT_EQ(MessageWindow.message, 10);
    EXPECT_EQ(StageClock.frameInTick, 0);
    RunStageScript();
    EXPECT_EQ(MessageWindow.message, 11) << "tick 1 runs 30 frames later";
    // This span holds exactly one more tick run (tick 2), leaving the clock at 3.
    Run(FramesPerTick);
    EXPECT_EQ(MessageWindow.message, 12);
    EXPECT_EQ(StageClock.tick, 3);
}

// A null script slot ends the stage as failed on the very first frame.
TEST_F(DispatcherTest, AStageWithoutAScriptEndsAtOnceAsFailed) {
    StageScripts[TestStage] = nullptr;
    CurrentStage = TestStage;
    EXPECT_EQ(RunStageScript(), StageFailed);
}

constexpr ScriptStep ClearAtTwo[] = {
    At(2), Cleared(),
};
constexpr StageScript ClearAtTwoScript = MakeStageScript(ClearAtTwo);

// Both passes reset the replay cursor, clock and outcome, because the first pass ends the stage. 2
// * FramesPerTick frames run ticks 0 and 1; the next frame runs tick 2 and its Cleared.
TEST_F(DispatcherTest, AClearReadsAsAFailureInADemoPlay) {
    for (int32_t demo : {0, 1}) {
        SCOPED_TRACE(demo);
        DemoPlayback = demo;
        ReplayCursor = 0;
        StageClock = {};
        StageOutcome = StageRunning;
        Fly(ClearAtTwoScript);
        EXPECT_EQ(Run(2 * FramesPerTick), StageRunning);
        EXPECT_EQ(RunStageScript(), demo == 1 ? StageFailed : StageCleared);
    }
}

// The recording counts as run out only when the cursor reaches ReplayInputBytes. One byte short,
// the stage is still running.
TEST_F(DispatcherTest, ADemoPlayWhoseRecordingRunsOutEndsAsFailed) {
    Fly(MessagesEveryTickScript);
    DemoPlayback = 1;
    ReplayCursor = ReplayInputBytes - 1;
    EXPECT_EQ(RunStageScript(), StageRunning);
    ReplayCursor = ReplayInputBytes;
    EXPECT_EQ(RunStageScript(), StageFailed);
    // Outside a DEMO PLAY the cursor means nothing.
    DemoPlayback = 0;
    // The outcome is cleared again before checking that the cursor is ignored outside demo play.
    StageOutcome = StageRunning;
    EXPECT_EQ(RunStageScript(), StageRunning);
}

// A boss at tick 2 holds the clock; the resume adds a message, tick 3 another.
constexpr ScriptStep HeldBoss[] = {
    At(2, IfClockFree()), BossHold(TyrantZero, 1, 0), Message(153),
    At(3),                Message(155),
    Resume(),             Message(154),
};
// Tick 2 spawns TyrantZero with a hold and shows 153. The Resume row shows 154 when the hold ends,
// and tick 3 shows 155.
constexpr StageScript HeldBossScript = MakeStageScript(HeldBoss);

// 2 * FramesPerTick + 1 frames reach the first run of tick 2. The boss song ("play", 5) must start
// exactly once there.
TEST_F(DispatcherTest, ABossHoldsTheClockUntilTheFirstRunAfterItFalls) {
    Fly(HeldBossScript);
    Run(2 * FramesPerTick + 1);
    EXPECT_EQ(ScriptBossAlive, 1);
    EXPECT_EQ(StageClock.stopped, 1);
    EXPECT_EQ(StageClock.tick, 2);
    EXPECT_EQ(MessageWindow.message, 153);
    EXPECT_EQ(MusicCalls("play", 5), 1);
    // The boss tick runs again every 30 frames, and spawns nothing more.
    MessageWindow.message = 0;
    Run(3 * FramesPerTick);
    EXPECT_EQ(StageClock.tick, 2);
    EXPECT_EQ(MessageWindow.message, 0);
    EXPECT_EQ(MusicCalls("play", 5), 1);
    // The boss dies 5 frames after a run: nothing happens until the next run, 25 frames later.
    Run(4);
    ScriptBossAlive = 0;
    Run(FramesPerTick - 5);
    EXPECT_EQ(StageClock.stopped, 1);
    EXPECT_EQ(MusicCalls("stop", 0), 0);
    RunStageScript();
    EXPECT_EQ(StageClock.stopped, 0);
    EXPECT_EQ(StageClock.tick, 3);
    EXPECT_EQ(MusicCalls("stop", 0), 1);
    EXPECT_EQ(MessageWindow.message, 154);
    // Tick 3 comes 30 frames after the resume.
    Run(FramesPerTick - 1);
    EXPECT_EQ(MessageWindow.message, 154);
    RunStageScript();
    EXPECT_EQ(MessageWindow.message, 155);
}

// FramesPerTick + 10 frames have run tick 1. FramesPerTick - 10 more, plus one, make 2 *
// FramesPerTick + 1 frames in all, the frame that runs tick 2. So the gap delays the timeline
// without losing any tick.
TEST_F(DispatcherTest, APauseDelaysEveryLaterTickAndSkipsNothing) {
    Fly(MessagesEveryTickScript);
    Run(FramesPerTick + 10);
    EXPECT_EQ(MessageWindow.message, 11);
    // No update frame runs during a pause: the clock simply waits.
    Run(FramesPerTick - 10);
    EXPECT_EQ(MessageWindow.message, 11);
    RunStageScript();
    EXPECT_EQ(MessageWindow.message, 12);
}

// A score above 100 in ticks 5 to 10 jumps to 12; tick 12's own message never runs.
constexpr ScriptStep ScoreJump[] = {
    At(5),                              Message(20),
    Window(5, 10, IfScoreAbove(100)),   Jump(12), Message(21),
    At(12),                             Message(22),
    At(13),                             Message(23),
};
// Score 0 keeps the window silent on ticks 5 to 7. Once Score is 101, the tick-8 run fires it:
// Jump(12) and Message(21) both run, and the clock lands on 13, so tick 12's message 22 never
// appears.
constexpr StageScript ScoreJumpScript = MakeStageScript(ScoreJump);

TEST_F(DispatcherTest, AJumpToNCountsNAsDoneAndNeverRunsItsActions) {
    Fly(ScoreJumpScript);
    Run(7 * FramesPerTick + 1);
    EXPECT_EQ(StageClock.tick, 8);
    EXPECT_EQ(MessageWindow.message, 20);
    Score = 101;
    Run(FramesPerTick);
    EXPECT_EQ(MessageWindow.message, 21) << "the jump's own actions run";
    EXPECT_EQ(StageClock.tick, 13) << "the next run is tick 13";
    Run(FramesPerTick);
    EXPECT_EQ(MessageWindow.message, 23);
}

// With the score left at 0 the window never fires, and 12 * FramesPerTick + 1 frames reach tick 12
// in the ordinary way.
TEST_F(DispatcherTest, AWaitWindowThatNeverFiresLetsTheTimelineReachNByItself) {
    Fly(ScoreJumpScript);
    Run(12 * FramesPerTick + 1);
    EXPECT_EQ(MessageWindow.message, 22);
}

// After a jump only rows written to look at the new tick are tried.
constexpr ScriptStep ItemCheck[] = {
    Window(1, 5, IfBossDown()),         Jump(30),
    WindowAfterJump(0, 199, IfItemTaken()), Jump(60), Message(30),
    At(3),                              Message(31),
};
// Each RunScript call is a single pass at the preset tick. A jump moves StageClock.tick, and later
// rows are matched against the new tick.
constexpr StageScript ItemCheckScript = MakeStageScript(ItemCheck);

// Case 1: the boss is down, so tick 3 jumps to 30. The WindowAfterJump row sees 30 with the item
// taken and jumps again to 60 with message 30, and At(3) is skipped. Case 2: the clock stays at 30
// and At(3) is still skipped. Case 3: the boss is alive, so there is no jump and At(3) shows 31.
TEST_F(DispatcherTest, RowsAfterAJumpAreSkippedUnlessTheyLookAtTheNewTick) {
    StageClock.tick = 3;
    ScriptBossAlive = 0;
    ExtendItemTaken = 1;
    RunScript(ItemCheckScript);
    EXPECT_EQ(StageClock.tick, 60);
    EXPECT_EQ(MessageWindow.message, 30);
    ExtendItemTaken = 0;
    MessageWindow.message = 0;
    StageClock.tick = 3;
    RunScript(ItemCheckScript);
    EXPECT_EQ(StageClock.tick, 30);
    EXPECT_EQ(MessageWindow.message, 0) << "tick 3's message is left out once the clock has moved";
    ScriptBossAlive = 1;
    StageClock.tick = 3;
    RunScript(ItemCheckScript);
    EXPECT_EQ(MessageWindow.message, 31);
}

constexpr ScriptStep Guards[] = {
    At(1, IfStage(TestStage)),            Message(40),
    At(1, IfStage(TestStage - 1)),        Message(41),
    At(2),                                MessageByShip(42, 43),
    At(3, IfBroken()),                    Message(44),
    At(3, IfNotBroken()),                 Message(45),
    At(4, IfBranch(2), IfScoreBelow(10)), Message(46),
    At(5, IfTypeGone(Satellite)),         Message(47),
    At(6, IfDemo()),                      Message(48),
    At(6, IfNotDemo()),                   Message(49),
    At(7, IfLivesBelow(2)),               Message(50),
    At(8, IfNotBranch(0)),                Message(51),
    At(9, IfTypeAlive(Satellite)),        Message(52),
};
constexpr StageScript GuardsScript = MakeStageScript(Guards);

// messageAt clears the message, sets the tick and runs one pass. Each tick's rows are written so
// that at most one of them fires.
TEST_F(DispatcherTest, GuardsChooseTheRowsThatRun) {
    CurrentStage = TestStage;
    const auto messageAt = [](int32_t tick) {
        MessageWindow.message = 0;
        StageClock.tick = tick;
        RunScript(GuardsScript);
        return MessageWindow.message;
    };
    EXPECT_EQ(messageAt(1), 40);
    ChosenShip = 0;
    EXPECT_EQ(messageAt(2), 42);
    ChosenShip = 1;
    EXPECT_EQ(messageAt(2), 43);
    ConditionBroken = 1;
    EXPECT_EQ(messageAt(3), 44);
    ConditionBroken = 0;
    EXPECT_EQ(messageAt(3), 45);
    ScriptBranch = 2;
    Score = 9;
    EXPECT_EQ(messageAt(4), 46);
    Score = 10;
    // IfScoreBelow is strict: a score of 10 is not below 10.
    EXPECT_EQ(messageAt(4), 0) << "both guards must hold";
    EXPECT_EQ(messageAt(8), 51);
    ScriptBranch = 0;
    EXPECT_EQ(messageAt(8), 0);
    EXPECT_EQ(messageAt(5), 47);
    EXPECT_EQ(messageAt(9), 0);
    // One live Satellite turns IfTypeGone false and IfTypeAlive true.
    SpawnEnemy(Satellite, 0, 0, 120, -70);
    EXPECT_EQ(messageAt(5), 0);
    EXPECT_EQ(messageAt(9), 52);
    DemoPlayback = 1;
    EXPECT_EQ(messageAt(6), 48);
    DemoPlayback = 0;
    EXPECT_EQ(messageAt(6), 49);
    PlayerShip.lives = 1;
    EXPECT_EQ(messageAt(7), 50);
    // IfLivesBelow is strict too: 2 lives are not below 2.
    PlayerShip.lives = 2;
    EXPECT_EQ(messageAt(7), 0);
}

// Every third tick of 10 to 20, and the odd ticks of 30 to 40.
constexpr ScriptStep Windows[] = {
    WindowEvery(10, 20, 3, 0),        Message(60),
    WindowEvery(30, 40, 2, 1),        Message(61),
};
// Trace for the first window: ticks 10 to 20 with tick % 3 == 0 give 12, 15 and 18. For the
// second: ticks 30 to 40 with tick % 2 == 1 give 31 through 39.
constexpr StageScript WindowsScript = MakeStageScript(Windows);

TEST_F(DispatcherTest, WindowsRunOnEveryKthTickInsideTheirBounds) {
    std::vector<int32_t> ran;
    for (int32_t tick = 0; tick <= 45; ++tick) {
        MessageWindow.message = 0;
        StageClock.tick = tick;
        RunScript(WindowsScript);
        if (MessageWindow.message != 0) ran.push_back(tick);
    }
    EXPECT_EQ(ran, (std::vector<int32_t>{12, 15, 18, 31, 33, 35, 37, 39}));
}

constexpr ScriptStep Loops[] = {
    At(0), SpawnGrid(Tank, 1, 2, 60, 180, 120, -316, -16, 150),
           SpawnLine(Tank35, 2, 3, 3, 112, -16, 20, -20),
           SpawnRow(Fighter, 0, 2, 104, -16, -80, -32),
           SpawnColumn(Satellite, 0, 0, 40, -60, -120, -30),
};
constexpr StageScript LoopsScript = MakeStageScript(Loops);

// The grid's y loop is outer and x inner: y runs -316, -166, -16 in steps of 150, and x runs 60,
// 180. The line steps (+20, -20) three times from (112, -16). The row steps x by -32 at y 104, and
// the column steps y by -30 at x 40. Fifteen spawns fill pool slots 0 to 14 in order.
TEST_F(DispatcherTest, SpawnLoopsExpandInTheListedOrderYOuterXInner) {
    RunScript(LoopsScript);
    struct Expected {
        int32_t type, level, pattern, x, y;
    };
    const Expected expected[] = {
        {Tank, 1, 2, 60, -316},   {Tank, 1, 2, 180, -316},   {Tank, 1, 2, 60, -166},
        {Tank, 1, 2, 180, -166},  {Tank, 1, 2, 60, -16},     {Tank, 1, 2, 180, -16},
        {Tank35, 2, 3, 112, -16}, {Tank35, 2, 3, 132, -36},  {Tank35, 2, 3, 152, -56},
        {Fighter, 0, 2, -16, 104}, {Fighter, 0, 2, -48, 104}, {Fighter, 0, 2, -80, 104},
        {Satellite, 0, 0, 40, -60}, {Satellite, 0, 0, 40, -90}, {Satellite, 0, 0, 40, -120},
    };
    ASSERT_EQ(ActiveEnemies(), 15);
    for (int32_t slot = 0; slot < 15; ++slot) {
        SCOPED_TRACE(slot);
        const EnemyRecord& e = EnemyPool[slot];
        EXPECT_EQ(e.type, expected[slot].type);
        EXPECT_EQ(e.level, expected[slot].level);
        EXPECT_EQ(e.pattern, expected[slot].pattern);
        EXPECT_EQ(e.x, expected[slot].x);
        EXPECT_EQ(e.y, expected[slot].y);
    }
}

// Only the last four slots are free. The grid's first four spawns take them, ending with (180,
// -166) in the last slot, and every later spawn is dropped. A second pass finds no free slot and
// adds nothing.
TEST_F(DispatcherTest, ASpawnIntoAFullPoolIsDroppedAndTheRestOfTheLoopFillsWhatIsFree) {
    for (int32_t i = 0; i < EnemySlotCount - 4; ++i) SpawnEnemy(RootBlocks, 0, 0, 8 + i, 100);
    RunScript(LoopsScript);
    EXPECT_EQ(ActiveEnemies(), EnemySlotCount);
    // The first four spawns of the loop took the free slots; the other eleven came to nothing.
    EXPECT_EQ(EnemyPool[EnemySlotCount - 4].x, 60);
    EXPECT_EQ(EnemyPool[EnemySlotCount - 1].x, 180);
    EXPECT_EQ(EnemyPool[EnemySlotCount - 1].y, -166);
    RunScript(LoopsScript);
    EXPECT_EQ(ActiveEnemies(), EnemySlotCount);
}

constexpr ScriptStep Actions[] = {
    At(0), Ground(7, 2.5, Drift05), OverlayOn(), Noise(2), Dictionary(12), Sound(20), FadeOut(),
           BossWarningCutIn(), SetBranch(2), BreakCondition(),
    At(1), OverlayOff(), Boss(Surprise, 1, 0),
    At(2), HoldClock(),
    At(3), DropBoss(), Failed(),
};
constexpr StageScript ActionsScript = MakeStageScript(Actions);

// The tick-0 pass checks each action's single effect. Drift05 gives a horizontal speed of 0.5 /
// 1.41, Sound(20) plays "mizu06" once, and FadeOut stops the music with argument 3000. The later
// passes show three more things. A Boss without a hold leaves the clock running. HoldClock stops
// the clock. DropBoss with Failed ends the stage and lets the clock resume.
TEST_F(DispatcherTest, EachActionDoesExactlyItsOneThing) {
    RunScript(ActionsScript);
    EXPECT_EQ(BackgroundLayout, 7);
    EXPECT_EQ(VerticalScrollSpeed, 2.5);
    EXPECT_EQ(HorizontalScrollSpeed, 0.5 / 1.41);
    EXPECT_EQ(BackgroundOverlay, 1);
    EXPECT_EQ(NoiseOverlay, 2);
    EXPECT_EQ(DictionarySessionFlags[12], 1);
    EXPECT_EQ(CountSounds("mizu06"), 1);
    EXPECT_EQ(MusicCalls("stop", 3000), 1);
    EXPECT_EQ(BossWarning.timer, BossWarningFrames);
    EXPECT_EQ(ScriptBranch, 2);
    EXPECT_EQ(ConditionBroken, 1);
    EXPECT_EQ(StageOutcome, StageRunning);
    StageClock.tick = 1;
    RunScript(ActionsScript);
    EXPECT_EQ(BackgroundOverlay, 0);
    EXPECT_EQ(ScriptBossAlive, 1);
    EXPECT_EQ(BossActive, 1);
    EXPECT_EQ(StageClock.stopped, 0) << "a boss without a hold leaves the clock running";
    EXPECT_EQ(MusicCalls("play", 5), 0) << "and brings no boss song";
    StageClock.tick = 2;
    RunScript(ActionsScript);
    EXPECT_EQ(StageClock.stopped, 1);
    StageClock.tick = 3;
    RunScript(ActionsScript);
    EXPECT_EQ(ScriptBossAlive, 0);
    EXPECT_EQ(StageOutcome, StageFailed);
    EXPECT_EQ(StageClock.stopped, 0) << "the resume test finds the boss given up";
}

}  // namespace
