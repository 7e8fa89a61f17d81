// Rival prototype fighters: PeaceMaker, PeaceBringer and their options.
#include <gtest/gtest.h>

#include "tests/harness/behaviour_fixture.h"

namespace {

// Drives PeaceMaker and PeaceBringer masters through the shared behaviour fixture and checks
// several things about them. It covers when each master launches its two options, where the
// options ride and how they fire with it, how its volley speeds climb, and how options end when
// the master's slot is freed or refilled. Each looping test calls ClearField before spawning, so
// units and shots from one case do not carry into the next. Rivals pairs each master type with its
// option type and the ride offset, so both kinds run through the same steps.
class RivalFighters : public BehaviourTest {
protected:
    // Speeds of the first shot of each frame that fired, in frame order.
    std::vector<double> FirstSpeeds() const {
        std::vector<double> speeds;
        // Reads element zero of each firing frame unchecked, so it relies on every frame that
        // FiringFrames reports holding at least one shot.
        for (const int32_t at : FiringFrames()) speeds.push_back(ShotsAt(at)[0].speed);
        return speeds;
    }
};

struct RivalKind {
    const char* name;
    int32_t master;
    int32_t option;
    // Horizontal distance from the master: the option with the plain slot sits at -rideDx and the
    // +100 one at +rideDx.
    int32_t rideDx;
};
constexpr RivalKind Rivals[2] = {
    {"PeaceMaker", PeaceMaker, PeaceMakerOption, 40},
    {"PeaceBringer", PeaceBringer, PeaceBringerOption, 32},
};

TEST_F(RivalFighters, OnlyTheLevelsWithABlockFire) {
    const UnitCase cases[] = {
        {"PeaceMaker", PeaceMaker, 0, 272, 60, 120, 220, 120, LevelsOneToFour},
        {"PeaceBringer", PeaceBringer, 1, -32, 60, 120, 220, 120, LevelsOneToFour},
    };
    for (const UnitCase& unit : cases) ExpectFiringLevels(unit);
}

TEST_F(RivalFighters, OptionsLaunchAt42WithTheMastersSlotAndRideBesideIt) {
    for (const RivalKind& rival : Rivals) {
        ClearField();
        const int32_t master = Spawn(rival.master, 0, 0, 272, 60);
        // Frames 0 to 41 run with no option; the launch shows up only after the next frame.
        Step(42);
        EXPECT_TRUE(SlotsOf(rival.option).empty()) << rival.name;
        // Sampled before the launch frame; the test only requires it to be nonzero.
        const int32_t x = static_cast<int32_t>(Unit(master).x);
        Step();
        const std::vector<int32_t> options = SlotsOf(rival.option);
        ASSERT_EQ(options.size(), 2u) << rival.name;
        // Each option's pattern holds the master's slot, with the second offset by 100, which is
        // how the pair is told apart.
        EXPECT_EQ(Unit(options[0]).pattern, master);
        EXPECT_EQ(Unit(options[1]).pattern, master + 100);
        Step(18);
        for (int32_t side = 0; side < 2; ++side) {
            const EnemyRecord& option = Unit(options[side]);
            const double dx = side == 0 ? -rival.rideDx : rival.rideDx;
            // The option is placed beside the master and then moved by its own velocity in the
            // same frame, and it rides 10 below the master.
            EXPECT_DOUBLE_EQ(option.x, Unit(master).x + dx + option.vx) << rival.name << " side " << side;
            EXPECT_DOUBLE_EQ(option.y, Unit(master).y + 10 + option.vy);
        }
        EXPECT_NE(x, 0);
    }
}

TEST_F(RivalFighters, AFullPoolLeavesTheMasterWithFewerOptions) {
    struct Case {
        int32_t fillers;
        size_t options;
    };
    // Each extra filler costs one option: 39 fillers leave room for both options, 40 for one and
    // 41 for none, and the master stays active in every case.
    const Case cases[] = {{39, 2}, {40, 1}, {41, 0}};
    for (const Case& c : cases) {
        ClearField();
        const int32_t master = Spawn(PeaceMaker, 1, 0, 272, 60);
        for (int32_t i = 0; i < c.fillers; ++i) Spawn(Satellite, 0, 4, 20 + i * 5, 200);
        Step(43);
        EXPECT_EQ(SlotsOf(PeaceMakerOption).size(), c.options) << c.fillers << " fillers";
        EXPECT_EQ(Unit(master).active, 1);
    }
}

TEST_F(RivalFighters, OptionsFireInStepWithTheirMaster) {
    struct Case {
        int32_t level;
        int32_t master, option;  // shots a volley
    };
    // Level 1: 5 + 2 x 3 = 11 shots a volley; level 3: 9 + 2 x 5 = 19.
    const Case cases[] = {{1, 5, 3}, {3, 9, 5}};
    for (const Case& c : cases) {
        ClearField();
        Spawn(PeaceMaker, c.level, 0, 272, 60);
        Step(120);
        std::vector<int32_t> frames;
        // Ten volleys, every 6 frames from 60 to 114.
        for (int32_t t = 60; t < 120; t += 6) frames.push_back(t);
        EXPECT_EQ(FiringFrames(), frames) << "level " << c.level;
        for (const int32_t at : frames) EXPECT_EQ(CountAt(at), c.master + 2 * c.option) << "level " << c.level;
    }
}

TEST_F(RivalFighters, EachSeriesFliesFasterVolleyByVolley) {
    struct Case {
        const char* name;
        int32_t type;
        int32_t frames;
        std::vector<double> speeds;
    };
    // PeaceMaker rises by 0.4 from 1.2 over ten volleys, and PeaceBringer by 0.5 from 2.0 over
    // five.
    const Case cases[] = {
        {"PeaceMaker", PeaceMaker, 120, {1.2, 1.6, 2.0, 2.4, 2.8, 3.2, 3.6, 4.0, 4.4, 4.8}},
        {"PeaceBringer", PeaceBringer, 100, {2.0, 2.5, 3.0, 3.5, 4.0}},
    };
    for (const Case& c : cases) {
        ClearField();
        Spawn(c.type, 2, 0, 272, 60);
        Step(c.frames);
        const std::vector<double> speeds = FirstSpeeds();
        ASSERT_EQ(speeds.size(), c.speeds.size()) << c.name;
        for (size_t i = 0; i < speeds.size(); ++i) EXPECT_NEAR(speeds[i], c.speeds[i], 1e-9) << c.name << " " << i;
        // Every shot of a volley, the options' too, flies at the volley's speed.
        for (const FiredShot& shot : ShotsAt(FiringFrames().back())) EXPECT_NEAR(shot.speed, c.speeds.back(), 1e-9);
    }
}

TEST_F(RivalFighters, PeaceMakerVolleyAndItsLevelThreeSpread) {
    // Pattern 1 enters from the left at x -32.
    Spawn(PeaceMaker, 3, 1, -32, 60);
    Step(60);
    // Frame 60 itself runs only on this extra step, so its volley is recorded only after it.
    Step();
    const std::vector<FiredShot> volley = ShotsAt(60);
    // Nine master shots, then five from each option.
    ASSERT_EQ(volley.size(), 9u + 2 * 5);
    const FiredShot* first = &volley[0];
    // Five go straight down at 64, then two pairs at 64 ± 10.
    EXPECT_EQ(Angles(std::vector<FiredShot>(volley.begin(), volley.begin() + 9)),
              (std::vector<int32_t>{64, 64, 64, 64, 64, 54, 74, 54, 74}));
    // The second shot starts 8 left of and 8 above the first.
    EXPECT_EQ(volley[1].x - first->x, -8);
    EXPECT_EQ(volley[1].y - first->y, -8);
    EXPECT_EQ(first->graphic, 17);
    EXPECT_EQ(first->modifier, Straight);
}

TEST_F(RivalFighters, PeaceBringerStreamsAtTheAimAndItsOptionsLeanInFromTheMaster) {
    const int32_t master = Spawn(PeaceBringer, 3, 0, 272, 60);
    Step(60);
    // Taken before frame 60 runs, which is the position the master fires its own stream from.
    const int32_t aim = AimAt(Unit(master).x, Unit(master).y);
    Step();
    const std::vector<FiredShot> volley = ShotsAt(60);
    ASSERT_EQ(volley.size(), 7u + 2 * 5);
    EXPECT_EQ(Angles(std::vector<FiredShot>(volley.begin(), volley.begin() + 7)),
              (std::vector<int32_t>{aim, aim, aim, Reduced(aim + 20), Reduced(aim + 20), Reduced(aim - 20),
                                    Reduced(aim - 20)}));
    // The options aim from the master, which moved first in the frame, and lean 20 toward it.
    const int32_t f = AimAt(Unit(master).x, Unit(master).y);
    // Left-option shots start at index 7 and right-option shots at 12; the left leans +20, its
    // fourth shot goes along f, and the right leans -20.
    EXPECT_EQ(volley[7].angle, Reduced(f + 20));
    EXPECT_EQ(volley[10].angle, f);
    EXPECT_EQ(volley[12].angle, Reduced(f - 20));
    // The left option rides 32 left of the master; its last shot starts 8 units out at f + 224,
    // an angle past the table reduced before the look-up.
    const double rideX = Unit(master).x - 32;
    const double rideY = Unit(master).y + 10;
    const int32_t turn = Reduced(f + 224);
    EXPECT_EQ(volley[11].x, static_cast<int32_t>(rideX + 8 * EnemyCos[turn]));
    EXPECT_EQ(volley[11].y, static_cast<int32_t>(rideY + 8 * EnemySin[turn]));
}

TEST_F(RivalFighters, OptionsOfAFallenMasterEndWithoutScore) {
    for (const RivalKind& rival : Rivals) {
        ClearField();
        Score = 0;
        const int32_t master = Spawn(rival.master, 1, 0, 272, 60);
        // Frames 0 to 58 run, so the options already exist when the master is switched off by
        // hand.
        Step(59);
        // No damage path is used, which is why Score must stay 0 as the options vanish.
        Unit(master).active = 0;
        Step();
        EXPECT_TRUE(SlotsOf(rival.option).empty()) << rival.name;
        EXPECT_EQ(Score, 0);
    }
}

// A freed master slot that the script refills before the options run: they must not ride on the
// newcomer, and they end without firing.
TEST_F(RivalFighters, OptionsDoNotRideOnAUnitThatRefilledTheMastersSlot) {
    for (const RivalKind& rival : Rivals) {
        ClearField();
        const int32_t master = Spawn(rival.master, 1, 0, 272, 60);
        Step(60);
        const std::vector<int32_t> options = SlotsOf(rival.option);
        ASSERT_EQ(options.size(), 2u);
        const double optionX = Unit(options[0]).x;
        Unit(master).active = 0;
        // Spawning straight after the deactivation reuses the master's slot, before the options
        // get their turn.
        EXPECT_EQ(Spawn(Satellite, 0, 4, 60, 150), master);
        // Counted before the frame, so any shot fired by the options as they end would show.
        const size_t before = shots.size();
        Step();
        EXPECT_TRUE(SlotsOf(rival.option).empty()) << rival.name;
        EXPECT_EQ(shots.size(), before) << rival.name << " options fired in the frame they ended";
        // The option still moved by its velocity in its last frame but did not snap beside the
        // Satellite.
        EXPECT_DOUBLE_EQ(Unit(options[0]).x, optionX + Unit(options[0]).vx) << rival.name;
        EXPECT_EQ(Unit(master).type, Satellite);
    }
}

TEST_F(RivalFighters, MastersEnterBrakeAndLeave) {
    struct Case {
        int32_t type;
        int32_t pattern;
        double vxAt480;
    };
    // Pattern 1 enters from x -32 heading right and pattern 0 from x 272 heading left; by frame
    // 480 PeaceMaker keeps its entry direction and PeaceBringer reverses it.
    const Case cases[] = {
        {PeaceMaker, 0, -3.0}, {PeaceMaker, 1, 3.0}, {PeaceBringer, 0, 3.0}, {PeaceBringer, 1, -3.0},
    };
    for (const Case& c : cases) {
        ClearField();
        const int32_t slot = Spawn(c.type, 0, c.pattern, c.pattern == 1 ? -32 : 272, 60);
        Step();
        EXPECT_EQ(Unit(slot).vx, c.pattern == 1 ? 4.0 : -4.0);
        // After 35 frames the master has braked to a standstill.
        Step(34);
        EXPECT_EQ(Unit(slot).vx, 0.0);
        // 481 frames in all; every case is still active and sinking at 3.
        Step(446);
        ASSERT_EQ(Unit(slot).active, 1);
        EXPECT_EQ(Unit(slot).vx, c.vxAt480) << "type " << c.type << " pattern " << c.pattern;
        EXPECT_EQ(Unit(slot).vy, 3.0);
    }
}

}  // namespace
