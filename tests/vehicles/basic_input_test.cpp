#include "vehicles/basic_input.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/vehicles/vehicle_controller.h"
#include "tests/support/named_case.h"
#include "tests/support/test_world.h"

namespace {

using game::BasicInput;
using platform::VehicleController;
using testing_support::TestWorld;

constexpr double kStepFrame = 1.0 / 50.0;  // one fixed step per frame

// A controller with no body: it keeps the inputs it is given and moves nothing.
struct InputRig {
    TestWorld world;
    // The references below depend on world and then on vehicle, so this order of members has to
    // stay.
    platform::GameObject& vehicle = world.create_object("vehicle");
    VehicleController& controller = vehicle.add_component<VehicleController>();
    BasicInput& input = vehicle.add_component<BasicInput>();
    platform::Input& engine_input = world.system<platform::Input>();

    void step() { world.step(1, kStepFrame); }
    // Values that BasicInput never writes unless a name is set.
    void mark_inputs() {
        // The numbers all differ, so a value written to the wrong input shows up as well as one
        // that is overwritten. Boost is marked true so that a stray write of false would be
        // noticed.
        controller.set_accelerate_input(0.11f);
        controller.set_brake_input(0.22f);
        controller.set_ebrake_input(0.33f);
        controller.set_yaw_input(0.44f);
        controller.set_roll_input(0.55f);
        controller.set_boost_button(true);
        controller.set_upshift_hold(0.66f);
        controller.set_downshift_hold(0.77f);
    }
};

TEST(BasicInput, FirstFrameZeroesTheButtonValuesAndFindsTheController) {
    InputRig r;
    // Values set before the first step do not survive it, which is why the other tests step once
    // before they press anything.
    r.input.pitch = 1;
    r.input.steer = 1;
    r.step();
    EXPECT_EQ(r.input.pitch, 0);
    EXPECT_EQ(r.input.steer, 0);
    EXPECT_EQ(r.input.vp.get(), &r.controller);
}

struct Press : testing_support::NamedCase {
    // Kept as a function so that the calls run on the rig's own component, after its first step
    // and just before the step under test.
    std::function<void(BasicInput&)> press;
    float pitch, steer;
};

class BasicInputButtons : public testing::TestWithParam<Press> {};

TEST_P(BasicInputButtons, SetPitchAndSteerForwardedEveryStep) {
    InputRig r;
    r.step();
    // The marks go in after the first step and before the press, so the checks below cover the
    // very step that forwards the buttons.
    r.mark_inputs();
    GetParam().press(r.input);
    r.step();
    EXPECT_EQ(r.controller.inputs().pitch, GetParam().pitch);
    EXPECT_EQ(r.controller.inputs().steer, GetParam().steer);
    // The on-screen pedals are pitch, not accelerate or brake, and nothing else is written.
    EXPECT_FLOAT_EQ(r.controller.inputs().accelerate, 0.11f);
    EXPECT_FLOAT_EQ(r.controller.inputs().brake, 0.22f);
    EXPECT_FLOAT_EQ(r.controller.inputs().ebrake, 0.33f);
    EXPECT_FLOAT_EQ(r.controller.inputs().yaw, 0.44f);
    EXPECT_FLOAT_EQ(r.controller.inputs().roll, 0.55f);
    EXPECT_TRUE(r.controller.inputs().boost);
    EXPECT_FLOAT_EQ(r.controller.inputs().upshiftHold, 0.66f);
    EXPECT_FLOAT_EQ(r.controller.inputs().downshiftHold, 0.77f);
}

INSTANTIATE_TEST_SUITE_P(
    OnScreen, BasicInputButtons,
    testing::Values(
        Press{"AccelDown", [](BasicInput& b) { b.AccelDown(); }, 1, 0},
        Press{"BrakeDown", [](BasicInput& b) { b.BrakeDown(); }, -1, 0},
        Press{"AccelThenPitchUp", [](BasicInput& b) { b.AccelDown(), b.PitchUp(); }, 0, 0},
        Press{"RightDown", [](BasicInput& b) { b.RightDown(); }, 0, 1},
        Press{"LeftDownSteersLeft", [](BasicInput& b) { b.LeftDown(); }, 0, -1},
        Press{"RightThenSteerUp", [](BasicInput& b) { b.RightDown(), b.SteerUp(); }, 0, 0},
        Press{"LeftThenSteerUp", [](BasicInput& b) { b.LeftDown(), b.SteerUp(); }, 0, 0},
        Press{"Both", [](BasicInput& b) { b.BrakeDown(), b.LeftDown(); }, -1, -1}),
    testing_support::case_name);

TEST(BasicInput, NamedAxesAndButtonsFeedTheirInputsAndSteerAndPitchAddToTheButtons) {
    InputRig r;
    r.input.accelAxis = "Accel";
    r.input.brakeAxis = "Brake";
    r.input.steerAxis = "Horizontal";
    r.input.ebrakeAxis = "Handbrake";
    r.input.boostButton = "Boost";
    r.input.pitchAxis = "Vertical";
    r.input.yawAxis = "Yaw";
    r.input.rollAxis = "Roll";
    r.input.upshiftButton = "Up";
    r.input.downshiftButton = "Down";
    r.step();
    r.mark_inputs();
    r.engine_input.set_axis("Accel", 0.8f);
    r.engine_input.set_axis("Brake", 0.3f);
    r.engine_input.set_axis("Horizontal", 0.9f);  // added to the buttons' steer
    r.engine_input.set_axis("Handbrake", 1);
    r.engine_input.set_axis("Vertical", -0.7f);  // added to the buttons' pitch
    r.engine_input.set_axis("Yaw", -0.4f);
    r.engine_input.set_axis("Roll", 0.6f);
    r.engine_input.set_axis("Up", 0.25f);  // the shift holds read axes of the buttons' names
    r.engine_input.set_axis("Down", 0.5f);
    r.engine_input.press_button("Boost");
    // With the axes set above, steer becomes 0.9 - 1 = -0.1 and pitch becomes -0.7 + 1 = 0.3.
    r.input.LeftDown();
    r.input.AccelDown();
    r.step();
    r.step();
    const auto& in = r.controller.inputs();
    EXPECT_FLOAT_EQ(in.accelerate, 0.8f);
    EXPECT_FLOAT_EQ(in.brake, 0.3f);
    EXPECT_FLOAT_EQ(in.steer, -0.1f);
    EXPECT_FLOAT_EQ(in.ebrake, 1);
    EXPECT_TRUE(in.boost);
    EXPECT_FLOAT_EQ(in.pitch, 0.3f);
    EXPECT_FLOAT_EQ(in.yaw, -0.4f);
    EXPECT_FLOAT_EQ(in.roll, 0.6f);
    EXPECT_FLOAT_EQ(in.upshiftHold, 0.25f);
    EXPECT_FLOAT_EQ(in.downshiftHold, 0.5f);

    // Buttons let go, the keys alone steer and pitch; both ways together never pass full.
    r.engine_input.release_button("Boost");
    r.input.SteerUp();
    r.input.PitchUp();
    r.step();
    r.step();
    EXPECT_FALSE(r.controller.inputs().boost);
    EXPECT_FLOAT_EQ(r.controller.inputs().steer, 0.9f);
    EXPECT_FLOAT_EQ(r.controller.inputs().pitch, -0.7f);
    // Button and key now pull the same way: steer sums to 0.9 + 1 = 1.9 and pitch to -0.7 - 1 =
    // -1.7, and the controller must end up with 1 and -1.
    r.input.RightDown();
    r.input.BrakeDown();
    r.step();
    EXPECT_EQ(r.controller.inputs().steer, 1);
    EXPECT_EQ(r.controller.inputs().pitch, -1);
}

TEST(BasicInput, ShiftButtonsPressedThisFrameShiftOnce) {
    InputRig r;
    // With the automatic gearbox off, the gear changes only through the shift buttons, so the gear
    // number counts the shifts.
    r.controller.automaticGearbox = false;
    r.input.upshiftButton = "Up";
    r.input.downshiftButton = "Down";
    r.step();
    ASSERT_EQ(r.controller.current_gear(), 1);
    r.engine_input.press_button("Up");
    r.step();
    EXPECT_EQ(r.controller.current_gear(), 2);
    r.step();  // still held: no second shift
    EXPECT_EQ(r.controller.current_gear(), 2);
    r.engine_input.release_button("Up");
    // Letting go and pressing again between two steps counts as a new press, which takes the gear
    // from 2 to 3.
    r.engine_input.press_button("Up");
    r.step();
    EXPECT_EQ(r.controller.current_gear(), 3);
    // Up is still held here, yet only the fresh press of Down acts, so the gear goes from 3 back
    // to 2.
    r.engine_input.press_button("Down");
    r.step();
    EXPECT_EQ(r.controller.current_gear(), 2);
}

TEST(BasicInput, UnnamedShiftButtonsAreNotRead) {
    InputRig r;
    r.controller.automaticGearbox = false;
    r.step();
    // The button is pressed in the engine, but no shift name was set on the component, so the gear
    // stays at 1.
    r.engine_input.press_button("Up");
    r.step();
    EXPECT_EQ(r.controller.current_gear(), 1);
}

}  // namespace
