// A temporary object removes itself a set number of scaled seconds after each enabling.
#include "ui/disable_me.h"

#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Ref;
using testing_support::TestWorld;

// Checks when a temporary object goes and in which of two ways: destroyed, or only made inactive.
// The tests set the object inactive before they add the component, then enable it, so that the
// countdown starts at a known moment with its fields in place. From there they step the world to
// just before and just after the due time. Frozen time, a repeated enabling and an enabling in the
// middle of a frame are covered too.
struct Removal {
    bool destroy;
    float time;
};

// Destroyed, or still there but inactive.
bool gone(const Ref<GameObject>& o, bool destroy) {
    // The handle turns false when its object is destroyed, so the inactive case must also show
    // that the object still exists.
    return destroy ? !o : (o && !o->active_self());
}

TEST(DisableMe, RemovesTheObjectAfterItsTimeOfScaledSeconds) {
    for (const Removal& r :
         {Removal{false, 0}, Removal{true, 0}, Removal{false, 0.5f}, Removal{true, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "destroy " << r.destroy << ", time " << r.time);
        TestWorld world;
        GameObject& effect = world.create_object("Effect");
        effect.set_active(false);
        auto& me = effect.add_component<DisableMe>();
        me.destroy = r.destroy;
        me.time = r.time;
        // The reference effect would dangle after a destroying step, so later checks go through
        // this handle.
        const Ref<GameObject> handle(effect);
        effect.set_active(true);

        if (r.time == 0) {
            // Even a time of 0 does not remove the object inside the enabling call.
            EXPECT_TRUE(effect.active_self());
            world.step();  // a wait of 0 ends in the next frame
            EXPECT_TRUE(gone(handle, r.destroy));
            continue;
        }
        // 0.45 s is short of the 0.5 s wait, and the further 0.1 s makes 0.55 s, just past it.
        world.step_seconds(0.45);
        ASSERT_TRUE(handle && handle->active_self());
        world.step_seconds(0.1);
        EXPECT_TRUE(gone(handle, r.destroy));
    }
}

// Shows its target from its own update, as game code shows effects mid-frame.
class ShowInUpdate : public platform::Component {
    TOLVANEER_COMPONENT(ShowInUpdate)
public:
    Ref<GameObject> target;
    void update() override {
        if (!target) return;
        target->set_active(true);
        // Shows the target once. If it were kept, the next frame's update could switch the object
        // on again and hide its removal.
        target.reset();
    }
};
TOLVANEER_DESCRIBE(ShowInUpdate, "DisableMeTestShowInUpdate") {}

TEST(DisableMe, AnObjectShownDuringAFrameStaysForTheRestOfItWithATimeOfZero) {
    TestWorld world;
    GameObject& effect = world.create_object("Effect");
    effect.set_active(false);
    effect.add_component<DisableMe>();
    world.create_object("Shower").add_component<ShowInUpdate>().target = effect;
    world.step();
    // The object was enabled during this very frame, so it must last to the frame's end and go
    // only in the next one.
    EXPECT_TRUE(effect.active_self());
    world.step();
    EXPECT_FALSE(effect.active_self());
}

TEST(DisableMe, StandsStillWhileTheGameIsFrozen) {
    TestWorld world;
    GameObject& effect = world.create_object("Effect");
    effect.set_active(false);
    effect.add_component<DisableMe>().time = 0.5f;
    world.set_time_scale(0);
    effect.set_active(true);
    // Four times the wait passes in frames, but none of it in scaled time, so the whole 0.5 s is
    // still to come afterwards.
    world.step_seconds(2);
    EXPECT_TRUE(effect.active_self());
    world.set_time_scale(1);
    world.step_seconds(0.55);
    EXPECT_FALSE(effect.active_self());
}

TEST(DisableMe, EnablingAgainStartsANewCountdown) {
    TestWorld world;
    GameObject& hint = world.create_object("Hint");
    hint.set_active(false);
    hint.add_component<DisableMe>().time = 0.5f;
    hint.set_active(true);
    world.step_seconds(0.3);
    hint.set_active(false);
    world.step_seconds(0.1);
    hint.set_active(true);
    // The first countdown would have ended at 0.5 s; the new one ends at 0.9 s.
    world.step_seconds(0.4);
    // This is 0.8 s after the first enabling and 0.4 s after the second, so a countdown left over
    // from the first would show here.
    EXPECT_TRUE(hint.active_self());
    world.step_seconds(0.15);
    EXPECT_FALSE(hint.active_self());

    // The component has just switched its own object off, and enabling it once more must still
    // start a full countdown.
    hint.set_active(true);
    world.step_seconds(0.55);
    EXPECT_FALSE(hint.active_self());
}

}  // namespace
}  // namespace game
