/*
 * Checks how an event reaches its two kinds of listener: persistent calls, stored as a target, a
 * method name and optional constants, and callbacks added at run time. One invoke serves both. A
 * call whose target is gone is skipped, and one whose arguments do not fit is logged instead of
 * made.
 */
#include "platform/event.h"

#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace {

using platform::Event;
using platform::GameObject;
using platform::PersistentCall;
using platform::Ref;
using testing_support::Recorder;
using testing_support::TestWorld;

TEST(Event, PersistentCallsUseTheirConstantsOrTheEventsOwnArguments) {
    TestWorld world;
    GameObject& o = world.create_object("o");
    auto& rec = o.add_component<Recorder>();
    Event<int> changed;
    changed.persistent.push_back({Ref<GameObject>(&o), Ref<platform::Component>(&rec), "Add", {10}});
    changed.persistent.push_back({Ref<GameObject>(&o), Ref<platform::Component>(&rec), "Add", {}});
    int runtime_seen = 0;
    const auto token = changed.add_listener([&](int v) { runtime_seen = v; });
    // The first call adds its constant 10 and ignores the 3; the second has no constants and takes
    // the event's value, so the total is 10 + 3 = 13.
    changed.invoke(3);
    EXPECT_EQ(rec.calls, 13);
    EXPECT_EQ(runtime_seen, 3);
    changed.remove_listener(token);
    changed.remove_all_listeners();
    EXPECT_EQ(changed.persistent.size(), 2u) << "removing listeners keeps the scene's calls";
}

TEST(Event, SetActiveOnAnObjectAndCallsToDestroyedTargetsAreSkipped) {
    TestWorld world;
    GameObject& panel = world.create_object("panel");
    GameObject& gone = world.create_object("gone");
    auto& rec = gone.add_component<Recorder>();
    Event<> click;
    // With an empty component reference the call goes to the object itself.
    click.persistent.push_back({Ref<GameObject>(&panel), {}, "SetActive", {false}});
    click.persistent.push_back({Ref<GameObject>(&gone), Ref<platform::Component>(&rec), "Count", {}});
    gone.destroy();
    // The step completes the deferred destruction, so the second call's target is really gone when
    // the event fires.
    world.step();
    click.invoke();
    EXPECT_FALSE(panel.active_self());
}

TEST(Event, ArgumentsThatDoNotFitAreReportedNotCalled) {
    TestWorld world;
    GameObject& o = world.create_object("o");
    auto& rec = o.add_component<Recorder>();
    Event<> click;
    click.persistent.push_back({Ref<GameObject>(&o), Ref<platform::Component>(&rec), "Add", {"ten"}});
    click.invoke();
    EXPECT_EQ(rec.calls, 0);
    EXPECT_TRUE(world.log().contains("events: [Recorder.Add] arguments do not fit"));
}

}  // namespace
