/*
 * Checks how raw key, button, axis and pointer input turns into what game code reads in a frame.
 * The tests feed events into Input between steps, and the next step makes them visible as held
 * states, one-frame edges, axis values or swipe and movement events. A hook component samples the
 * input from inside fixed_update, update and on_gui, since an edge is gone again by the time step
 * returns. Listeners collect the pointer events in the order they arrive.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "tests/support/test_world.h"

namespace {

using platform::Input;
using platform::Key;
using platform::Vec2;
using testing_support::TestWorld;

// Samples the input at chosen points of the frame.
class InputHook : public platform::Component {
    TOLVANEER_COMPONENT(InputHook)
public:
    // Each test sets the callbacks it needs; an empty one is skipped in call(), because calling an
    // empty std::function throws.
    std::function<void(const Input&)> on_fixed, on_update, on_gui_pass;
    void fixed_update() override { call(on_fixed); }
    void update() override { call(on_update); }
    void on_gui() override { call(on_gui_pass); }

private:
    void call(const std::function<void(const Input&)>& f) {
        if (f) f(world().system<Input>());
    }
};

TOLVANEER_DESCRIBE(InputHook, "InputHook") {}

class InputFixture : public ::testing::Test {
protected:
    Input& input() { return world.system<Input>(); }
    TestWorld world;
    // Declared after world because it is created in it.
    InputHook& hook = world.create_object("hook").add_component<InputHook>();
};

TEST_F(InputFixture, KeyDownLastsExactlyOneFrameFromInputToTheGuiPass) {
    std::vector<std::string> seen;
    // This callback is expected to stay silent: the edge shows in update and in the GUI pass of
    // the frame, but not in fixed_update.
    hook.on_fixed = [&](const Input& in) {
        if (in.get_key_down(Key::K)) seen.push_back("fixed");
    };
    hook.on_update = [&](const Input& in) {
        if (in.get_key_down(Key::K)) seen.push_back("update");
    };
    hook.on_gui_pass = [&](const Input& in) {
        if (in.get_key_down(Key::K)) seen.push_back("gui");
    };
    world.step();
    input().press_key(Key::K);
    world.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"update", "gui"}));
    EXPECT_TRUE(input().get_key(Key::K));
    // The step has returned, so the edge is over although the key is still held.
    EXPECT_FALSE(input().get_key_down(Key::K));
    world.step(3);
    EXPECT_EQ(seen.size(), 2u);  // held, but it went down only once
    EXPECT_TRUE(input().get_key(Key::K));

    bool up = false;
    // Replaces the earlier update callback. The release edge also lasts one frame, so it is
    // gathered with or and not read after the step.
    hook.on_update = [&](const Input& in) { up = up || in.get_key_up(Key::K); };
    input().release_key(Key::K);
    world.step();
    EXPECT_TRUE(up);
    EXPECT_FALSE(input().get_key(Key::K));
}

TEST_F(InputFixture, BackKeyAndButtonsPressedAndReleasedWithinOneFrameStillCount) {
    int back = 0, fire = 0, fire_up = 0;
    hook.on_update = [&](const Input& in) {
        back += in.back_key_down();
        fire += in.get_button_down("Fire1");
        fire_up += in.get_button_up("Fire1");
    };
    // Press and release both arrive before any frame has run. The press must still be seen by one
    // update, though the key is no longer held by then.
    input().press_key(Key::Escape);
    input().release_key(Key::Escape);
    input().press_button("Fire1");
    input().press_button("Fire1");  // a repeat of a held button is no new press
    // The second frame shows that an edge is not reported twice: each counter would reach 2.
    world.step(2);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(fire, 1);
    EXPECT_TRUE(input().get_button("Fire1"));
    EXPECT_FALSE(input().get_button("Jump"));
    input().release_button("Fire1");
    world.step(2);
    EXPECT_EQ(fire_up, 1);
    EXPECT_FALSE(input().get_button("Fire1"));
}

TEST_F(InputFixture, AxesAddTheSetValueAndHeldKeysWithinMinusOneToOne) {
    struct Case {
        const char* axis;
        float set;
        std::vector<Key> held;
        float expected;
    };
    // Keys add 1 or -1 to the set value and the sum is limited: 0.5 with D gives 1.5 and reads 1,
    // and a set -3 reads -1. A and D together make 0. Rows that expect 0 for a held key check that
    // it does not leak into another axis, as W drives Throttle but not Pitch.
    const Case cases[] = {
        {"Horizontal", 0, {}, 0},
        {"Horizontal", 0, {Key::RightArrow}, 1},
        {"Horizontal", 0, {Key::A}, -1},
        {"Horizontal", 0, {Key::A, Key::D}, 0},
        {"Horizontal", 0.4f, {}, 0.4f},
        {"Horizontal", 0.5f, {Key::D}, 1},
        {"Vertical", 0, {Key::W}, 1},
        {"Vertical", -3, {}, -1},
        {"Vertical", 0, {Key::S, Key::DownArrow}, -1},
        {"Throttle", 0.75f, {Key::D}, 0.75f},
        // The plane's: throttle on W/S, pitch on the arrows, the idle cut on X.
        {"Throttle", 0, {Key::W}, 1},
        {"Throttle", 0, {Key::S}, -1},
        {"Throttle", 0, {Key::UpArrow}, 0},
        {"Pitch", 0, {Key::UpArrow}, 1},
        {"Pitch", 0, {Key::DownArrow}, -1},
        {"Pitch", 0, {Key::W}, 0},
        {"Idle", 0, {Key::X}, 1},
        {"Idle", 0, {Key::S}, 0},
    };
    for (const Case& c : cases) {
        // A fresh world for each row keeps held keys and set values from carrying over into the
        // next.
        TestWorld w;
        Input& in = w.system<Input>();
        in.set_axis(c.axis, c.set);
        for (Key k : c.held) in.press_key(k);
        w.step();
        EXPECT_FLOAT_EQ(in.get_axis(c.axis), c.expected) << c.axis << " " << c.set;
    }
    // An axis that has not been set or named before reads as 0.
    EXPECT_FLOAT_EQ(input().get_axis("NobodySetThis"), 0);
}

TEST_F(InputFixture, HeldControlsAddToAnAxisBesideTheKeysAndTheGamepad) {
    input().set_axis("Vertical", 0.25f);
    input().add_to_axis("Vertical", 1);  // the gas pedal
    // No step is needed here: set and added amounts count at once, while the key pressed further
    // down is read after a step.
    EXPECT_FLOAT_EQ(input().get_axis("Vertical"), 1);
    input().add_to_axis("Vertical", -1);  // let go
    // The limit applies when the axis is read, not to the stored sum. The sum was 1.25 and read as
    // 1; taking 1 off leaves 0.25. Had the stored sum been cut to 1, this would read 0.
    EXPECT_FLOAT_EQ(input().get_axis("Vertical"), 0.25f);
    input().add_to_axis("Horizontal", -1);  // left and right held together cancel
    input().add_to_axis("Horizontal", 1);
    input().press_key(Key::D);
    world.step();
    // The two held controls sum to zero, so only the 1 from the D key remains.
    EXPECT_FLOAT_EQ(input().get_axis("Horizontal"), 1);
    input().add_to_axis("Steering", -1);  // an axis no key names
    EXPECT_FLOAT_EQ(input().get_axis("Steering"), -1);
    // A NaN is ignored. Once added, it would make the sum NaN, and no later amount could bring it
    // back.
    input().add_to_axis("Steering", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(input().get_axis("Steering"), -1);
}

TEST_F(InputFixture, DragsBecomeSwipesNamedByTheirLargerDirection) {
    struct Case {
        Vec2 to;
        const char* direction;
    };
    // Each drag starts at (300, 300), and the axis with the larger movement names it: (200, 310)
    // is -100 by 10, so Left. A larger y is Up. The last row moves 100 on both axes, and the tie
    // goes to the horizontal direction.
    const Case cases[] = {{{400, 300}, "Right"},
                          {{200, 310}, "Left"},
                          {{330, 400}, "Up"},
                          {{290, 200}, "Down"},
                          {{400, 400}, "Right"}};
    for (const Case& c : cases) {
        TestWorld w;
        Input& in = w.system<Input>();
        std::vector<std::string> events;
        in.swipe_start.add_listener([&](const std::string& d) { events.push_back("start " + d); });
        in.swipe.add_listener([&](const std::string& d) { events.push_back("swipe " + d); });
        in.swipe_end.add_listener([&](const std::string& d) {
            events.push_back("end " + d);
            // The gesture still holds the full movement while the end event is being delivered,
            // (100, 0) in the first row.
            EXPECT_EQ(in.gesture().swipe_vector(), c.to - Vec2(300, 300));
        });
        // The whole drag is fed in before the step, so one frame delivers start, swipe and end in
        // that order.
        in.drag({300, 300}, c.to);
        w.step();
        const std::string d = c.direction;
        EXPECT_EQ(events, (std::vector<std::string>{"start " + d, "swipe " + d, "end " + d})) << d;
    }

    // A short drag is a tap, not a swipe.
    int swipes = 0;
    input().swipe_end.add_listener([&](const std::string&) { ++swipes; });
    // Moves 10 by 5, about 11 units, which is too short to count.
    input().drag({300, 300}, {310, 305});
    world.step();
    EXPECT_EQ(swipes, 0);
}

TEST_F(InputFixture, PointerMovedReportsEachFramesMovementWhileThePointerIsHeld) {
    std::vector<Vec2> moves;
    input().pointer_moved.add_listener([&](float x, float y) { moves.push_back({x, y}); });
    // The pointer is already here when it goes down, so pressing adds no movement of its own.
    input().pointer_move({100, 100});  // hovering turns nothing
    world.step();
    input().pointer_down({100, 100});
    input().pointer_move({110, 95});
    // Two moves within one frame are reported as one event, from (100, 100) to (130, 90), which is
    // (30, -10).
    input().pointer_move({130, 90});
    world.step();
    world.step();  // no movement, no event
    // The release happens 5 units to the left of the last position. That final movement is still
    // reported, although the pointer is no longer held afterwards.
    input().pointer_up({125, 90});
    world.step();
    EXPECT_EQ(moves, (std::vector<Vec2>{{30, -10}, {-5, 0}}));
    EXPECT_EQ(input().pointer_position(), Vec2(125, 90));
    EXPECT_FALSE(input().pointer_held());
}

TEST(InputKeys, NamesReadBackToTheirKeys) {
    EXPECT_EQ(platform::key_from_name("K"), Key::K);
    EXPECT_EQ(platform::key_from_name("Escape"), Key::Escape);
    // Digit keys go by the bare digit, not by their enumerator's name.
    EXPECT_EQ(platform::key_from_name("7"), Key::Digit7);
    EXPECT_EQ(platform::key_name(Key::LeftArrow), "LeftArrow");
    EXPECT_EQ(platform::key_from_name("Esc"), std::nullopt);
    // Relies on the keys being numbered from 0 to kKeyCount - 1 without gaps. A key without a
    // name, or two keys sharing one, fails the round trip.
    for (std::size_t i = 0; i < platform::kKeyCount; ++i) {
        const auto k = static_cast<Key>(i);
        EXPECT_EQ(platform::key_from_name(platform::key_name(k)), k);
    }
}

}  // namespace
