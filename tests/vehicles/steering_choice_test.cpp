// The on-screen steering choice: a drag's sideways distance as steering, the choice read from the
// preferences when a level's HUD starts, and a drag zone working the steering axis.
#include "vehicles/steering_choice.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/saved_state.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_trigger.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "tests/support/test_world.h"
#include "vehicles/drag_steer.h"

namespace {

// `dx` and `full_lock` share one unit, and `steer` is the signed result, from -1 to 1, with its
// sign taken from `dx`.
struct DragCase {
    float dx, full_lock, steer;
};

TEST(DragSteerValue, SteersInProportionUpToFullLock) {
    // Within the lock the result is dx / full_lock, so 48 of 192 gives 0.25. Beyond it the result
    // is held at 1 or -1, as for 500. A full lock of zero or less gives 0, so there is never a
    // division by zero or a reversed sign.
    const DragCase cases[] = {
        {0, 192, 0},   {48, 192, 0.25f}, {-96, 192, -0.5f}, {192, 192, 1},
        {500, 192, 1}, {-500, 192, -1},  {30, 0, 0},        {30, -10, 0},
    };
    for (const DragCase& c : cases)
        EXPECT_FLOAT_EQ(game::drag_steer_value(c.dx, c.full_lock), c.steer)
            << "a drag of " << c.dx << " with full lock at " << c.full_lock;
}

struct StoredCase {
    std::optional<int> stored;  // none: a first run
    bool drag;                  // the drag zone shows instead of the buttons
    bool error;
};

TEST(SteeringChoice, ShowsTheStoredChoiceAndTheButtonsForAnythingElse) {
    // Only a stored 1 brings up the drag zone. A missing value and 0 both mean the buttons,
    // without complaint, while 7 and -1 fall back to the buttons and log an error.
    const StoredCase cases[] = {{std::nullopt, false, false},
                                {0, false, false},
                                {1, true, false},
                                {7, false, true},
                                {-1, false, true}};
    for (const StoredCase& c : cases) {
        // A new world for each case keeps the stored choice and the logged errors of one case out
        // of the next.
        testing_support::TestWorld world;
        if (c.stored) world.prefs().set_int(game::keys::kControls, *c.stored);
        platform::GameObject& left = world.create_object("Left");
        platform::GameObject& right = world.create_object("Right");
        platform::GameObject& zone = world.create_object("DragZone");
        // Hidden at the start, so when it shows for a stored 1 the component must have switched it
        // on.
        zone.set_active(false);
        auto& choice = world.create_object("Controls").add_component<game::SteeringChoice>();
        choice.steeringButtons = {left, right};
        choice.dragZone = zone;
        // The preference and the component's references have to be set before this step, because
        // the choice is read when the component starts.
        world.step();
        const std::string stored = c.stored ? std::to_string(*c.stored) : "nothing";
        EXPECT_EQ(left.active_self(), !c.drag) << stored;
        EXPECT_EQ(right.active_self(), !c.drag) << stored;
        EXPECT_EQ(zone.active_self(), c.drag) << stored;
        EXPECT_EQ(world.log().lines(platform::LogLevel::Error).empty(), !c.error) << stored;
    }
}

TEST(DragSteer, ADragOnTheZoneSteersAndLettingGoStraightens) {
    testing_support::TestWorld world;
    platform::GameObject& canvas = world.create_object("Canvas");
    canvas.add_component<platform::Canvas>();
    auto& full = canvas.add_component<platform::UiRect>();
    // Anchors from 0 to 1 with no extra size stretch the canvas rectangle over the whole screen,
    // so the zone's own anchors are fractions of the screen.
    full.anchorMin = platform::Vec2(0);
    full.anchorMax = platform::Vec2(1);
    full.sizeDelta = platform::Vec2(0);
    platform::GameObject& zone = world.create_object("DragZone");
    zone.transform().set_parent(&canvas.transform());
    auto& rect = zone.add_component<platform::UiRect>();
    rect.anchorMin = platform::Vec2(0);
    // Full width but only the lower half: the press at y 100 lands inside, the later one at y 500
    // above it.
    rect.anchorMax = platform::Vec2(1, 0.5f);
    rect.sizeDelta = platform::Vec2(0);
    zone.add_component<platform::Image>();
    zone.add_component<platform::PointerTrigger>();
    zone.add_component<game::DragSteer>();  // full lock at a fifth of 960 pixels: 192
    world.step();

    auto& input = world.system<platform::Input>();
    auto& ui = world.system<platform::UiSystem>();
    const platform::Vec2 down(400, 100);
    // Each pointer event goes to both the input and the UI at the same position, and a step
    // follows before the axis is read.
    input.pointer_down(down);
    ui.press(down);
    world.step();
    EXPECT_EQ(input.get_axis("Horizontal"), 0) << "no movement yet";
    // 96 / 192 gives 0.5; the 30 pixels upwards must not count.
    input.pointer_move(down + platform::Vec2(96, 30));
    ui.move(down + platform::Vec2(96, 30));
    world.step();
    EXPECT_FLOAT_EQ(input.get_axis("Horizontal"), 0.5f);
    // The offset is taken from the press point: -400 / 192 is about -2.1, held at -1.
    input.pointer_move(down + platform::Vec2(-400, 0));
    ui.move(down + platform::Vec2(-400, 0));
    world.step();
    EXPECT_FLOAT_EQ(input.get_axis("Horizontal"), -1);
    input.pointer_up(down + platform::Vec2(-400, 0));
    ui.release(down + platform::Vec2(-400, 0));
    world.step(2);
    EXPECT_EQ(input.get_axis("Horizontal"), 0);

    // Above the zone a press steers nothing.
    const platform::Vec2 high(400, 500);
    input.pointer_down(high);
    ui.press(high);
    world.step();
    // Taken as a drag, 150 pixels would steer about 0.78, so an axis of 0 shows the press was
    // ignored.
    input.pointer_move(high + platform::Vec2(150, 0));
    ui.move(high + platform::Vec2(150, 0));
    world.step();
    EXPECT_EQ(input.get_axis("Horizontal"), 0);
}

}  // namespace
