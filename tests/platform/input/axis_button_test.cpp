/*
 * Checks that on-screen buttons push an input axis while they are held and give it back when they
 * stop being held. The fixture builds two pedals under a canvas; presses go in through the UI
 * system, by screen point or by object path, and the result is read from the axis in Input. A step
 * follows each change before the axis is read.
 */
#include "platform/input/axis_button.h"

#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_trigger.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "tests/support/test_world.h"

namespace {

using platform::AxisButton;
using platform::GameObject;
using platform::Vec2;
using testing_support::TestWorld;

// Two pedals side by side on a full-screen canvas: gas on the right half, brake on the left.
struct Pedals : ::testing::Test {
    TestWorld world;
    // The order of these members matters: the canvas is created in the world, and both pedals are
    // created under the canvas.
    GameObject& canvas = make_canvas();
    AxisButton& gas = pedal("Gas", 0.5f, 1);
    AxisButton& brake = pedal("Brake", 0, -1);

    GameObject& make_canvas() {
        GameObject& o = world.create_object("Canvas");
        o.add_component<platform::Canvas>();
        return o;
    }
    // The anchors span half the canvas width from left and its full height. With a zero sizeDelta
    // the rectangle is exactly that area, so for the gas it runs from 0.5 to 1.
    AxisButton& pedal(const char* name, float left, float value) {
        GameObject& o = world.create_object(name, &canvas.transform());
        auto& rect = o.add_component<platform::UiRect>();
        rect.anchorMin = {left, 0};
        rect.anchorMax = {left + 0.5f, 1};
        rect.sizeDelta = {0, 0};
        o.add_component<platform::Image>();
        o.add_component<platform::PointerTrigger>();
        auto& b = o.add_component<AxisButton>();
        b.axis = "Vertical";
        b.value = value;
        return b;
    }
    float vertical() { return world.system<platform::Input>().get_axis("Vertical"); }
    platform::UiSystem& ui() { return world.system<platform::UiSystem>(); }
};

TEST_F(Pedals, WorkTheAxisWhileHeldAsTheKeysDo) {
    world.step();
    // The point has to fall on the right half, which holds for a screen more than 900 and less
    // than 1800 wide.
    ui().press(Vec2(900, 100));
    world.step();
    EXPECT_TRUE(gas.held());
    EXPECT_EQ(vertical(), 1);
    ui().release(Vec2(900, 100));
    world.step();
    EXPECT_EQ(vertical(), 0);

    // A script's fingers: both pedals at once cancel, and one let go leaves the other.
    ui().hold_object("Canvas/Gas");
    ui().hold_object("Canvas/Brake");
    world.step();
    EXPECT_EQ(vertical(), 0);
    ui().release_object("Canvas/Gas");
    world.step();
    EXPECT_EQ(vertical(), -1);
    EXPECT_FALSE(gas.held());
}

TEST_F(Pedals, HiddenOrDestroyedWhileHeldTheyLetGoOfTheAxis) {
    world.step();
    ui().hold_object("Canvas/Brake");
    world.step();
    ASSERT_EQ(vertical(), -1);
    canvas.set_active(false);  // a hand-over hides the car's controls
    world.step();
    EXPECT_EQ(vertical(), 0);
    ui().release_object("Canvas/Brake");  // the finger lifts later: nothing more
    world.step();
    // The brake's -1 was already taken back when the canvas was hidden. Taking it back a second
    // time would leave the axis at 1.
    EXPECT_EQ(vertical(), 0);

    canvas.set_active(true);
    ui().hold_object("Canvas/Gas");
    world.step();
    ASSERT_EQ(vertical(), 1);
    // Destroyed with the finger still down and no release to follow, so the button itself has to
    // take its 1 off the axis.
    world.destroy(gas.game_object());
    world.step();
    EXPECT_EQ(vertical(), 0);
}

// The missing component does not stop the world from stepping; it is reported in the log with the
// name of the object.
TEST_F(Pedals, WithoutAPointerTriggerItSaysSo) {
    GameObject& o = world.create_object("Bare", &canvas.transform());
    o.add_component<AxisButton>().axis = "Vertical";
    world.step();
    EXPECT_TRUE(
        world.log().contains("input: [Bare] an AxisButton needs a PointerTrigger on its object"));
}

}  // namespace
