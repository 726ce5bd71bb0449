/*
 * Drives the UI system with taps, presses, drags, further fingers and object paths, and checks
 * which widget answers. Input calls only queue; the next world.step() dispatches them, so the
 * tests queue input, step, and then look at counters and event lists. The fixture owns one world
 * and builds canvases, image widgets and counting buttons in it, placed by plain screen-like
 * rectangles. Listeners capture locals of the test body by reference, so nothing may be dispatched
 * after that body has returned.
 */
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include "platform/event.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_trigger.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/test_world.h"

namespace {

using platform::Button;
using platform::Canvas;
using platform::GameObject;
using platform::Image;
using platform::PointerTrigger;
using platform::Rect;
using platform::ScrollRect;
using platform::UiRect;
using platform::UiSystem;
using platform::Vec2;
using testing_support::Recorder;
using testing_support::TestWorld;

// A rect placed by its bottom-left corner in its parent.
UiRect& place(GameObject& o, Rect r) {
    auto& rect = o.add_component<UiRect>();
    // With both anchors and the pivot on the parent's corner, anchoredPosition is the rect's own
    // bottom-left corner and sizeDelta its full size, so a test can read hit areas straight from
    // the numbers it passes.
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0, 0);
    rect.anchoredPosition = r.position();
    rect.sizeDelta = r.size();
    return rect;
}

class UiFixture : public ::testing::Test {
protected:
    GameObject& canvas(const char* name, int sort_order = 0) {
        GameObject& o = world.create_object(name);
        o.add_component<Canvas>().sortOrder = sort_order;
        return o;
    }
    // The Image is what makes the rect something a tap can hit: without a button it still stops
    // taps from reaching widgets below it.
    GameObject& widget(GameObject& parent, const char* name, Rect r) {
        GameObject& o = world.create_object(name, &parent.transform());
        place(o, r);
        o.add_component<Image>();
        return o;
    }
    // The listener keeps a reference to the caller's counter, so the counter must live as long as
    // clicks can arrive.
    Button& button(GameObject& parent, const char* name, Rect r, int& clicks) {
        GameObject& o = widget(parent, name, r);
        auto& b = o.add_component<Button>();
        b.onClick.add_listener([&clicks] { ++clicks; });
        return b;
    }
    UiSystem& ui() { return world.system<UiSystem>(); }

    TestWorld world;
};

// Each case gets a fresh world instead of the fixture's, so that no button of an earlier case can
// take the tap.
TEST_F(UiFixture, ButtonClicksOnlyWhenInteractableEnabledAndActive) {
    struct Case {
        bool interactable, enabled, active;
        int clicks;
    };
    const Case cases[] = {{true, true, true, 1},
                          {false, true, true, 0},
                          {true, false, true, 0},
                          {true, true, false, 0}};
    for (const Case& c : cases) {
        TestWorld w;
        GameObject& root = w.create_object("Canvas");
        root.add_component<Canvas>();
        GameObject& o = w.create_object("Button", &root.transform());
        place(o, {100, 100, 200, 80});
        auto& b = o.add_component<Button>();
        int clicks = 0;
        b.onClick.add_listener([&] { ++clicks; });
        b.interactable = c.interactable;
        b.set_enabled(c.enabled);
        o.set_active(c.active);
        // The point lies inside the button, which spans 100..300 by 100..180. The direct click()
        // below must obey the same three conditions as the tap, hence two clicks per case or none.
        w.system<UiSystem>().tap({150, 120});
        w.step();
        b.click();
        EXPECT_EQ(clicks, 2 * c.clicks) << c.interactable << c.enabled << c.active;
    }
}

// The point (50, 50) lies in First alone, while (150, 150) lies in both buttons and must count for
// Second only. Both taps wait in the queue for the same step, and each is still resolved by its
// own point.
TEST_F(UiFixture, TopmostButtonTakesTheTap) {
    GameObject& low = canvas("Low", 0);
    GameObject& high = canvas("High", 5);
    int first = 0, second = 0, on_high = 0;
    button(low, "First", {0, 0, 300, 300}, first);
    button(low, "Second", {100, 100, 300, 300}, second);  // later sibling: drawn over First
    ui().tap({50, 50});
    ui().tap({150, 150});
    world.step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // A canvas of a higher sort order wins even though it was created earlier in the hierarchy.
    button(high, "Over", {120, 120, 50, 50}, on_high);
    // Putting the high canvas before the low one in sibling order rules out hierarchy order as the
    // reason it wins. Its button spans 120..170 both ways, so the tap at 150 hits it and Second
    // keeps its count of 1.
    high.transform().set_sibling_index(0);
    ui().tap({150, 150});
    world.step();
    EXPECT_EQ(on_high, 1);
    EXPECT_EQ(second, 1);
}

// A tap goes to the topmost hit and stops there, even if that widget does nothing with it; it does
// not fall through to the next button.
TEST_F(UiFixture, PanelOrLockedButtonOnTopShieldsWhatLiesBeneath) {
    GameObject& root = canvas("Canvas");
    int below = 0, locked_clicks = 0;
    button(root, "Below", {0, 0, 400, 400}, below);
    GameObject& panel = widget(root, "Panel", {0, 0, 200, 200});
    Button& locked = button(root, "Locked", {300, 300, 100, 100}, locked_clicks);
    locked.interactable = false;
    ui().tap({100, 100});  // on the panel's image
    ui().tap({350, 350});  // on the locked button
    world.step();
    EXPECT_EQ(below, 0);
    EXPECT_EQ(locked_clicks, 0);

    // The same point as before reaches the lower button once the panel is inactive, which shows
    // that the panel alone was in the way.
    panel.set_active(false);
    ui().tap({100, 100});
    world.step();
    EXPECT_EQ(below, 1);
}

TEST_F(UiFixture, TapOnALabelClicksTheButtonItBelongsTo) {
    GameObject& root = canvas("Canvas");
    int clicks = 0;
    Button& b = button(root, "Start", {100, 100, 200, 80}, clicks);
    GameObject& label = world.create_object("Label", &b.game_object().transform());
    // The label has no UiRect and so fills its button. The tap at the button's centre hits the
    // text first, and the click has to find its way up to the parent.
    label.add_component<platform::Text>().text = "Start";
    ui().tap({200, 140});
    world.step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, PersistentClickCallsTheBoundOperation) {
    GameObject& root = canvas("Canvas");
    int unused = 0;
    Button& b = button(root, "Play", {0, 0, 100, 100}, unused);
    GameObject& target = world.create_object("Controller");
    auto& recorder = target.add_component<Recorder>();
    // Persistent entries name their operation by string and carry their arguments along, as
    // opposed to listeners added in code. One tap runs both entries in this list: Count adds 1 and
    // Add adds 10, which gives the 11 below.
    b.onClick.persistent.push_back({platform::Ref<GameObject>(target),
                                    platform::Ref<platform::Component>(recorder),
                                    "Count",
                                    {}});
    b.onClick.persistent.push_back({platform::Ref<GameObject>(target),
                                    platform::Ref<platform::Component>(recorder),
                                    "Add",
                                    {platform::Value(10)}});
    ui().tap({50, 50});
    world.step();
    EXPECT_EQ(recorder.calls, 11);
}

// A click needs press and release on the same button. Letting go elsewhere still ends the pressed
// state, so the button cannot stay stuck down.
TEST_F(UiFixture, PressShowsPressedAndReleaseElsewhereDoesNotClick) {
    GameObject& root = canvas("Canvas");
    int clicks = 0;
    Button& b = button(root, "Button", {0, 0, 100, 100}, clicks);
    ui().press({50, 50});
    world.step();
    EXPECT_TRUE(b.pressed());
    ui().release({500, 500});
    world.step();
    EXPECT_FALSE(b.pressed());
    EXPECT_EQ(clicks, 0);

    ui().press({50, 50});
    // A small movement within the button, here 10 units each way, does not cancel the click.
    ui().move({60, 60});
    ui().release({60, 60});
    world.step();
    EXPECT_EQ(clicks, 1);
}

// The trigger that took the press owns the release too, whatever lies under the pointer by then
// and even if it has become inactive. Otherwise a held control would stay held after the pause.
TEST_F(UiFixture, HeldControlGetsItsReleaseWhereverThePointerComesUp) {
    GameObject& root = canvas("Canvas");
    GameObject& accel = widget(root, "Accelerate", {0, 0, 100, 100});
    auto& trigger = accel.add_component<PointerTrigger>();
    std::vector<std::string> events;
    trigger.onPointerDown.add_listener([&] { events.push_back("down"); });
    trigger.onPointerUp.add_listener([&] { events.push_back("up"); });

    ui().press({50, 50});
    world.step();
    EXPECT_TRUE(trigger.held());
    // The HUD is hidden while the control is held (a pause), and the finger lifts elsewhere.
    root.set_active(false);
    ui().release({700, 500});
    world.step();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(trigger.held());
}

TEST_F(UiFixture, TapByObjectPathActsAsATapOnThatObject) {
    GameObject& root = canvas("HUD");
    GameObject& panel = world.create_object("Panel", &root.transform());
    int clicks = 0;
    button(panel, "Start", {0, 0, 100, 100}, clicks);
    widget(root, "Cover", {0, 0, 960, 640});  // the runner's path tap is not shielded
    // Cover is the later sibling and lies over the button, so a tap by point would stop at it; the
    // path names its target directly and skips that search.
    EXPECT_EQ(ui().tap_object("HUD/Panel/Start"), "");
    world.step();
    EXPECT_EQ(clicks, 1);

    EXPECT_EQ(ui().tap_object("HUD/Panel/Missing"), "no active object at that path");
    // Cover has only an Image, and neither it nor its parent canvas has anything that handles a
    // tap.
    EXPECT_EQ(ui().tap_object("HUD/Cover"), "nothing there takes taps");
    // Queued, then hidden before the frame dispatches it.
    EXPECT_EQ(ui().tap_object("HUD/Panel/Start"), "");
    panel.set_active(false);
    world.step();
    EXPECT_EQ(clicks, 1);
    // The path is checked when the tap is queued and again when it is dispatched. By the second
    // check there is no caller left to answer, so the refusal goes to the log.
    EXPECT_TRUE(world.log().contains("ui: [HUD/Panel/Start] no active object at that path"));
}

TEST_F(UiFixture, AHoldByObjectPathIsAFingerOfItsOwnUntilItsRelease) {
    GameObject& root = canvas("HUD");
    GameObject& climb = widget(root, "Climb", {0, 0, 100, 100});
    auto& trigger = climb.add_component<PointerTrigger>();
    std::vector<std::string> events;
    trigger.onPointerDown.add_listener([&] { events.push_back("down"); });
    trigger.onPointerUp.add_listener([&] { events.push_back("up"); });
    int clicks = 0;
    button(root, "Pause", {200, 0, 100, 100}, clicks);

    EXPECT_EQ(ui().hold_object("HUD/Climb"), "");
    world.step();
    EXPECT_TRUE(trigger.held());
    // The pointer taps elsewhere meanwhile; the hold stays, and a second hold adds nothing.
    ui().tap({250, 50});
    // Repeating a hold that is already in force is accepted but sends no second down event; the
    // event list below would show it.
    EXPECT_EQ(ui().hold_object("HUD/Climb"), "");
    world.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(trigger.held());
    // Hidden meanwhile, the release still reaches it.
    root.set_active(false);
    // Starting a hold needs an active object, but ending one does not. Once released, the path is
    // no longer held, and a further release is answered with an error.
    EXPECT_EQ(ui().release_object("HUD/Climb"), "");
    world.step();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(trigger.held());
    EXPECT_EQ(ui().release_object("HUD/Climb"), "it is not held");

    root.set_active(true);
    EXPECT_EQ(ui().hold_object("HUD/Nothing"), "no active object at that path");
    // A button held by path clicks when it is let go.
    EXPECT_EQ(ui().hold_object("HUD/Pause"), "");
    world.step();
    // The count is still the 1 from the earlier tap: holding alone does not click, and the release
    // brings it to 2.
    EXPECT_EQ(clicks, 1);
    ui().release_object("HUD/Pause");
    world.step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, FurtherFingersHoldTheControlsUnderThemBesideThePointer) {
    GameObject& root = canvas("HUD");
    auto& gas = widget(root, "Gas", {800, 0, 100, 100}).add_component<PointerTrigger>();
    auto& left = widget(root, "Left", {0, 0, 100, 100}).add_component<PointerTrigger>();
    ui().press({850, 50});            // the first finger, on the gas
    ui().finger_down(7, {50, 50});    // a second one on the steering
    ui().finger_down(8, {500, 500});  // a third one on nothing
    world.step();
    EXPECT_TRUE(gas.held());
    EXPECT_TRUE(left.held());
    // A further finger is let go by its id alone, without a position, because the control it
    // pressed is remembered from finger_down. Finger 8 pressed nothing, and its release must leave
    // the others as they are.
    ui().finger_up(7);
    ui().finger_up(8);
    world.step();
    EXPECT_FALSE(left.held());
    EXPECT_TRUE(gas.held());
    ui().release({850, 50});
    world.step();
    EXPECT_FALSE(gas.held());
}

// The view spans 200..600 and the content is 1000 wide, so 600 units can scroll. Dragging from 450
// to 150 moves 300 of them, position 0.5, and puts the content's left edge at 200 - 300 = -100.
// The drag goes on although the finger ends outside the view.
TEST_F(UiFixture, DragInsideAScrollViewScrollsAndClicksNothing) {
    GameObject& root = canvas("Canvas");
    GameObject& view = widget(root, "View", {200, 0, 400, 100});
    auto& scroll = view.add_component<ScrollRect>();
    GameObject& content = world.create_object("Content", &view.transform());
    scroll.content = platform::Ref<UiRect>(place(content, {0, 0, 1000, 100}));
    int clicks = 0;
    button(content, "Tile", {200, 0, 100, 100}, clicks);  // at 400..500 on screen before scrolling
    std::vector<float> changes;
    scroll.onValueChanged.add_listener([&](float v) { changes.push_back(v); });

    ui().press({450, 50});  // on the tile
    ui().move({420, 50});
    ui().move({150, 50});  // 300 units left in all: half of the 600 the content can move
    ui().release({150, 50});
    world.step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(scroll.horizontal_normalized_position(), 0.5f);
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back(), 0.5f);
    EXPECT_FLOAT_EQ(content.get_component<UiRect>()->rect().x, -100);

    // The tile now lies at 100..200, left of the view: clipped, it takes no taps.
    ui().tap({150, 50});
    world.step();
    EXPECT_EQ(clicks, 0);
    // Without clipping the part of the content outside the view can be hit again, so the same tap
    // now reaches the tile.
    scroll.clipping = false;
    ui().tap({150, 50});
    world.step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
