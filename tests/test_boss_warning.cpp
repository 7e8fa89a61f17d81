// The boss warning cut-in: its 200 frames of slide, fade, scan line and beeps, and what each
// frame draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/sound_table.h"
#include "platform/headless.h"
#include "stages/boss_warning.h"
#include "tests/harness/harness.h"

namespace {

// Each test starts with sounds loaded, the warning reset by InitBossWarning and the headless
// records empty, so the sound and draw lists hold only what the test causes.
class BossWarningTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        LoadSounds();
        InitBossWarning();
        HeadlessClearRecords();
    }
    // The warning's pictures are released after each test.
    void TearDown() override { ReleaseWarningPictures(); }

    // Counts draw calls from warning.png that use the given tile.
    static int32_t CountTile(const std::vector<HeadlessDrawCall>& calls, int32_t tile) {
        int32_t n = 0;
        for (const HeadlessDrawCall& call : calls) n += call.file == "picture/warning.png" && call.tile == tile ? 1 : 0;
        return n;
    }

    // One frame as the in-game scene runs it: the update, then the draw. Returns the draw calls.
    static std::vector<HeadlessDrawCall> Frame() {
        UpdateBossWarning();
        HeadlessClearRecords();
        DrawBossWarning();
        return HeadlessDrawCalls();
    }
};

TEST_F(BossWarningTest, TheBeepSoundsFourTimesEveryThirtySixFrames) {
    StartBossWarning();
    std::vector<int32_t> beeps;
    for (int32_t e = 0; e < BossWarningFrames; ++e) {
        const size_t before = HeadlessSoundCalls().size();
        UpdateBossWarning();
        // e counts updates from 0; a beep shows as a new sound record during that update.
        if (HeadlessSoundCalls().size() > before) {
            EXPECT_EQ(HeadlessSoundCalls().back().handle, SoundTable[SoundWarning]);
            beeps.push_back(e);
        }
    }
    // 12 plus multiples of 36, four times, and the timer is 0 after BossWarningFrames updates.
    EXPECT_EQ(beeps, (std::vector<int32_t>{12, 48, 84, 120}));
    EXPECT_EQ(BossWarning.timer, 0);
    UpdateBossWarning();
    EXPECT_EQ(BossWarning.timer, 0) << "an idle warning stays idle";
}

TEST_F(BossWarningTest, TheBandFadesInToTwoFortyEightAndOutToZero) {
    StartBossWarning();
    int32_t highest = 0;
    for (int32_t e = 0; e < BossWarningFrames; ++e) {
        UpdateBossWarning();
        highest = std::max(highest, BossWarning.alpha);
        // The band reaches 248 by e = 42 and is gone by e = 186; highest shows 248 is never
        // passed.
        if (e == 42) {
            EXPECT_EQ(BossWarning.alpha, 248);
        }
        if (e == 186) {
            EXPECT_EQ(BossWarning.alpha, 0);
        }
    }
    EXPECT_EQ(highest, 248);
}

TEST_F(BossWarningTest, TheScanLineStepsEveryThreeFramesAndWrapsAfterThirtySix) {
    StartBossWarning();
    // 48 updates (e 0..47) leave letterFrame at 0, 36 more bring it round to 0 again, and 7 more
    // reach 7.
    for (int32_t e = 0; e <= 47; ++e) UpdateBossWarning();
    EXPECT_EQ(BossWarning.letterFrame, 0);
    for (int32_t e = 48; e <= 83; ++e) UpdateBossWarning();
    EXPECT_EQ(BossWarning.letterFrame, 0) << "36 steps come back to the start";
    for (int32_t e = 84; e <= 90; ++e) UpdateBossWarning();
    EXPECT_EQ(BossWarning.letterFrame, 7);
    HeadlessClearRecords();
    DrawBossWarning();
    // Tile 4 at y0 + 112 and its two echoes at half strength, 8 pixels a step of three frames.
    std::vector<int32_t> ys;
    // Tile 4 at x 16 gives three calls: the main one at 128, then echoes at 120 and 136.
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
        if (call.tile == 4 && call.x == 16) ys.push_back(call.y);
    }
    EXPECT_EQ(ys, (std::vector<int32_t>{16 + 112, 16 + 104, 16 + 120}));
}

TEST_F(BossWarningTest, TheFrameLinesSlideInAndOut) {
    StartBossWarning();
    // The update at e = 0 only starts the slide; its draw (d = 1) shows one segment per line.
    std::vector<HeadlessDrawCall> calls = Frame();
    EXPECT_EQ(BossWarning.stripeOffset, 1);
    EXPECT_EQ(CountTile(calls, 0), 4);
    for (int32_t e = 1; e <= 10; ++e) Frame();
    calls = Frame();
    EXPECT_EQ(BossWarning.stripeOffset, 12);
    EXPECT_EQ(CountTile(calls, 0), 4 * 13) << "from d = 12 the band is up with its full lines";
    // The full band is 13 columns of 7 tile-2 pieces, plus three calls among tiles 5 to 7.
    EXPECT_EQ(CountTile(calls, 2), 13 * 7);
    EXPECT_EQ(CountTile(calls, 5) + CountTile(calls, 6) + CountTile(calls, 7), 3);
    for (int32_t e = 12; e <= 186; ++e) Frame();
    Frame();  // e = 187
    calls = Frame();  // e = 188: the lines are full again and slide out
    // On the way out the offset counts down: 12 at e = 188 with 48 segments and no band, then 44
    // segments at e = 189.
    EXPECT_EQ(BossWarning.stripeOffset, 12);
    EXPECT_EQ(CountTile(calls, 0), 4 * 12);
    EXPECT_EQ(CountTile(calls, 2), 0);
    calls = Frame();
    EXPECT_EQ(CountTile(calls, 0), 4 * 11);
    for (int32_t e = 190; e <= 198; ++e) Frame();
    calls = Frame();  // e = 199, the last
    EXPECT_EQ(BossWarning.timer, 0);
    // At e = 199 the timer is 0 and the draw produces nothing.
    EXPECT_TRUE(calls.empty());
}

TEST_F(BossWarningTest, TheStripesRunRightAboveAndLeftBelow) {
    StartBossWarning();
    // 21 updates in; every tile-3 stripe is drawn at the band's alpha.
    for (int32_t e = 0; e <= 20; ++e) UpdateBossWarning();
    const int32_t offset = BossWarning.stripeOffset;
    HeadlessClearRecords();
    DrawBossWarning();
    std::vector<int32_t> upper, lower;
    for (const HeadlessDrawCall& call : HeadlessDrawCalls()) {
        if (call.tile != 3) continue;
        (call.y == 104 ? upper : lower).push_back(call.x);
        EXPECT_EQ(call.blendValue, BossWarning.alpha);
    }
    ASSERT_EQ(upper.size(), 15u);
    ASSERT_EQ(lower.size(), 15u);
    // The two rows start at (offset - 16) * 2 + 16 and (-16 - offset) * 2 + 16, so they move apart
    // as the offset grows; at offset 12 that is 8 and -40.
    EXPECT_EQ(upper[0], (offset - 16) * 2 + 16);
    EXPECT_EQ(lower[0], (-16 - offset) * 2 + 16);
}

TEST_F(BossWarningTest, AStartWhileOneRunsRestartsIt) {
    StartBossWarning();
    for (int32_t e = 0; e < 60; ++e) UpdateBossWarning();
    // A second start partway through resets timer, offset, letter frame and alpha.
    StartBossWarning();
    EXPECT_EQ(BossWarning.timer, BossWarningFrames);
    EXPECT_EQ(BossWarning.stripeOffset, 0);
    EXPECT_EQ(BossWarning.letterFrame, 0);
    EXPECT_EQ(BossWarning.alpha, 0);
    InitBossWarning();
    EXPECT_EQ(BossWarning.timer, 0) << "every stage start stops it";
}

}  // namespace
