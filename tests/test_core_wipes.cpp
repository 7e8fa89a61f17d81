// The two screen wipes and the protocol every screen follows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/wipes.h"
#include "platform/headless.h"
#include "tests/harness/harness.h"

namespace {

class CoreWipes : public HarnessTest {
protected:
    // Zeroing both timers and then clearing the draw records gives each test a wipe that has not
    // started and no draws yet.
    void SetUp() override {
        HarnessTest::SetUp();
        LoadWipePictures();
        WipeInTimer = 0;
        WipeOutTimer = 0;
        HeadlessClearRecords();
    }
};

// The x of every draw, checking the column's rows, scale and picture on the way.
std::vector<int32_t> ColumnXs(int32_t picture) {
    std::vector<int32_t> xs;
    const std::vector<HeadlessDrawCall>& calls = HeadlessDrawCalls();
    for (size_t i = 0; i < calls.size(); i++) {
        EXPECT_EQ(calls[i].handle, picture);
        EXPECT_EQ(calls[i].y, 16 + 32 * static_cast<int32_t>(i % 15));
        EXPECT_EQ(calls[i].scale, 2.0);
        EXPECT_EQ(calls[i].angle, 0.0);
        if (i % 15 == 0) xs.push_back(calls[i].x);
    }
    EXPECT_EQ(calls.size() % 15, 0u);
    return xs;
}

// Between the checked timers x falls by 32 per frame: from timer 1 to 17 it drops 512, and from 17
// to 34 it drops 544. So x = 542 - 32 * timer.
TEST_F(CoreWipes, TheWipeInSlidesLeftFromTheRightEdge) {
    ASSERT_GT(WipeInPicture, 0);
    for (int32_t timer : {1, 17, 34}) {
        WipeInTimer = timer;
        DrawWipeIn();
    }
    EXPECT_EQ(ColumnXs(WipeInPicture), (std::vector<int32_t>{510, -2, -546}));
}

// Here x = 1184 - 32 * timer: timer 20 gives 544 and timer 34 gives 96.
TEST_F(CoreWipes, TheWipeOutSlidesInFromTheRight) {
    ASSERT_GT(WipeOutPicture, 0);
    for (int32_t timer : {0, 20, 34}) {
        WipeOutTimer = timer;
        DrawWipeOut();
    }
    EXPECT_EQ(ColumnXs(WipeOutPicture), (std::vector<int32_t>{1184, 544, 96}));
}

// The 35th step returns true and sets both timers back to 0, including the WipeOutTimer set to 3
// before the loop. Stepping the wipe-in draws nothing.
TEST_F(CoreWipes, TheWipeInEndsOnItsThirtyFifthFrame) {
    WipeOutTimer = 3;
    for (int32_t frame = 1; frame < WipeFrames; frame++) {
        ASSERT_FALSE(StepWipeIn());
        ASSERT_EQ(WipeInTimer, frame);
    }
    EXPECT_TRUE(StepWipeIn());
    EXPECT_EQ(WipeInTimer, 0);
    EXPECT_EQ(WipeOutTimer, 0);
    EXPECT_TRUE(HeadlessDrawCalls().empty());
}

// The 35 columns run from timer 0 (x 1184) to timer 34 (x 96), so each step draws its frame. The
// stray WipeInTimer of 9 is cleared at the end as well.
TEST_F(CoreWipes, TheWipeOutDrawsEachFrameAndEndsOnItsThirtyFifth) {
    WipeInTimer = 9;
    for (int32_t frame = 1; frame < WipeFrames; frame++) ASSERT_FALSE(StepWipeOut());
    EXPECT_TRUE(StepWipeOut());
    EXPECT_EQ(WipeInTimer, 0);
    EXPECT_EQ(WipeOutTimer, 0);
    std::vector<int32_t> xs = ColumnXs(WipeOutPicture);
    ASSERT_EQ(xs.size(), 35u);
    EXPECT_EQ(xs.front(), 1184);
    EXPECT_EQ(xs.back(), 96);
}

}  // namespace
