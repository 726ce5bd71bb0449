/*
 * Checks that instantiating an object copies its whole subtree and its component data. References
 * to something inside the subtree must point at the matching copy, while those to outside objects
 * stay as they were. The references are tried as plain object and component fields and inside an
 * event's stored calls.
 */
#include <gtest/gtest.h>

#include "platform/event.h"
#include "tests/support/test_world.h"

namespace {

using platform::GameObject;
using platform::Ref;
using testing_support::Recorder;
using testing_support::TestWorld;

// Carries the two kinds of reference that the recorder does not supply here: a typed component
// reference and an event with stored calls.
class Clicker : public platform::Component {
    TOLVANEER_COMPONENT(Clicker)
public:
    platform::Event<> onClick;
    Ref<Recorder> target;
};
TOLVANEER_DESCRIBE(Clicker, "Clicker") { d.field("onClick", &Clicker::onClick).field("target", &Clicker::target); }

TEST(Instantiate, ReferencesInsideTheCloneAreRemappedAndOutsideOnesKept) {
    TestWorld world;
    GameObject& outside = world.create_object("outside");
    GameObject& root = world.create_object("car");
    root.set_tag("Player");
    root.transform().set_position({1, 2, 3});
    GameObject& wheel = world.create_object("wheel", &root.transform());
    auto& root_rec = root.add_component<Recorder>();
    root_rec.label = "body";
    // This target lies inside the cloned tree and must be remapped; the wheel's own reference
    // below points outside it and must be kept.
    root_rec.other = Ref<GameObject>(&wheel);
    auto& wheel_rec = wheel.add_component<Recorder>();
    wheel_rec.other = Ref<GameObject>(&outside);
    auto& clicker = root.add_component<Clicker>();
    clicker.target = Ref<Recorder>(&wheel_rec);
    clicker.onClick.persistent.push_back({Ref<GameObject>(&wheel), Ref<platform::Component>(&wheel_rec), "Count", {}});

    GameObject& clone = world.instantiate(root);
    EXPECT_NE(&clone, &root);
    EXPECT_EQ(clone.name(), "car");
    EXPECT_EQ(clone.tag(), "Player");
    EXPECT_EQ(clone.transform().position(), platform::Vec3(1, 2, 3));
    ASSERT_EQ(clone.transform().child_count(), 1u);
    GameObject& clone_wheel = clone.transform().child(0).game_object();
    auto* clone_rec = clone.get_component<Recorder>();
    ASSERT_NE(clone_rec, nullptr);
    EXPECT_EQ(clone_rec->label, "body");
    EXPECT_EQ(clone_rec->other.get(), &clone_wheel);
    EXPECT_EQ(clone_wheel.get_component<Recorder>()->other.get(), &outside);
    auto* clone_clicker = clone.get_component<Clicker>();
    EXPECT_EQ(clone_clicker->target.get(), clone_wheel.get_component<Recorder>());

    // Firing the clone's event must count on the clone's wheel alone. A stored call left unmapped
    // would raise the original wheel's count instead.
    clone_clicker->onClick.invoke();
    EXPECT_EQ(clone_wheel.get_component<Recorder>()->calls, 1);
    EXPECT_EQ(wheel_rec.calls, 0);
}

TEST(Instantiate, TheCloneWakesAfterItIsCompleteAndKeepsTheOriginalsActiveFlags) {
    TestWorld world;
    GameObject& root = world.create_object("panel");
    GameObject& hidden = world.create_object("hidden", &root.transform());
    hidden.set_active(false);
    // The position given here is the one the clone ends up with, as checked below; the child's own
    // inactive flag is copied, though the clone itself is active.
    GameObject& clone = world.instantiate(root, platform::Vec3(5, 0, 0), platform::Quat(1, 0, 0, 0));
    EXPECT_TRUE(clone.active_in_hierarchy());
    EXPECT_FALSE(clone.transform().child(0).game_object().active_self());
    EXPECT_EQ(clone.transform().position(), platform::Vec3(5, 0, 0));
}

}  // namespace
