// Enabling the object puts each animator layer into its authored state with a short cross-fade.
#include "ui/play_animation_script.h"

#include <gtest/gtest.h>

#include "platform/render/animator.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using platform::Animator;
using platform::GameObject;
using testing_support::TestWorld;

// Two layers, each idling in its default state, with a 2 s "Spin"/"Glow" state and an empty "Null".
platform::AnimatorController two_layers() {
    // Both layers get the same four states, so a test can send either layer to any of them and
    // tell the two apart by index.
    platform::AnimatorController c;
    for (const char* name : {"Base", "Effects"}) {
        platform::AnimatorLayer layer;
        layer.name = name;
        for (const char* state : {"Idle", "Spin", "Glow", "Null"}) {
            platform::AnimatorState s;
            s.name = state;
            // The fade is a tenth of this length, so 2 s gives the 0.2 s that the timing checks
            // rely on.
            s.length = 2;
            layer.states.push_back(std::move(s));
        }
        c.layers.push_back(std::move(layer));
    }
    return c;
}

// Each test gets a fresh world, and the animators get their controller before any script is added
// to drive them.
struct PlayAnimationScriptTest : ::testing::Test {
    Animator& make_animator(GameObject& on) {
        auto& animator = on.add_component<Animator>();
        animator.set_controller(two_layers());
        return animator;
    }
    std::vector<std::string> errors() { return world.log().lines(platform::LogLevel::Error); }

    TestWorld world;
};

TEST_F(PlayAnimationScriptTest, EnablingCrossFadesEachLayerToItsStateAndAnEmptyNameToNull) {
    GameObject& prop = world.create_object("Prop");
    Animator& animator = make_animator(prop);
    auto& script = prop.add_component<PlayAnimationScript>();
    script.stateNames = {"Spin", ""};
    // The script was added to an active object before it had names. Switching the object off and
    // on runs the enabling again, now with the names set.
    prop.set_active(false);
    prop.set_active(true);

    // The script was given no animator, so it has taken the one on its own object.
    EXPECT_EQ(script.animator.get(), &animator);
    EXPECT_EQ(animator.next_state(0), "Spin");
    EXPECT_EQ(animator.next_state(1), "Null");
    // The fade takes a tenth of the 2 s state.
    world.step_seconds(0.15);
    // 0.15 s is inside the 0.2 s fade; the next step brings the total to 0.25 s, past its end.
    EXPECT_TRUE(animator.in_transition(0));
    world.step_seconds(0.1);
    EXPECT_EQ(animator.current_state(0), "Spin");
    EXPECT_EQ(animator.current_state(1), "Null");
    EXPECT_TRUE(errors().empty()) << testing::PrintToString(errors());
}

TEST_F(PlayAnimationScriptTest, WithoutAnAnimatorOfItsOwnItDrivesTheAuthoredOne) {
    GameObject& model = world.create_object("Model");
    Animator& animator = make_animator(model);
    GameObject& driver = world.create_object("Driver");
    // Inactive until both fields are set, so the first enabling already finds the animator and the
    // name.
    driver.set_active(false);
    auto& script = driver.add_component<PlayAnimationScript>();
    script.animator = animator;
    script.stateNames = {"Glow"};
    driver.set_active(true);

    EXPECT_EQ(animator.next_state(0), "Glow");
    // There is one name for two layers, and a layer without a name is left as it is, unlike one
    // whose name is empty.
    EXPECT_FALSE(animator.in_transition(1));
}

TEST_F(PlayAnimationScriptTest, TheGivenArrayReplacesTheAuthoredNamesForOneCall) {
    GameObject& prop = world.create_object("Prop");
    Animator& animator = make_animator(prop);
    auto& script = prop.add_component<PlayAnimationScript>();
    script.stateNames = {"Spin"};
    // A second is longer than a 0.2 s fade, so none is still running when the call below sets new
    // targets.
    world.step_seconds(1);

    script.PlayAnims({"Glow", "Spin"});
    EXPECT_EQ(animator.next_state(0), "Glow");
    EXPECT_EQ(animator.next_state(1), "Spin");
    // The names passed in served that call alone; the authored list is unchanged for later ones.
    EXPECT_EQ(script.stateNames, std::vector<std::string>{"Spin"});
}

TEST_F(PlayAnimationScriptTest, EmptyNamesOrNoAnimatorChangeNothing) {
    GameObject& prop = world.create_object("Prop");
    Animator& animator = make_animator(prop);
    // The list of names is empty here, which differs from a list holding an empty name: no layer
    // is sent to "Null".
    prop.add_component<PlayAnimationScript>();
    EXPECT_FALSE(animator.in_transition(0));
    EXPECT_EQ(animator.current_state(0), "Idle");

    GameObject& lone = world.create_object("Lone");
    auto& script = lone.add_component<PlayAnimationScript>();
    script.stateNames = {"Spin"};
    // Called directly, with names to play but no animator to play them on; this must pass without
    // an error.
    script.PlayAnims();
    world.step();
    EXPECT_TRUE(errors().empty()) << testing::PrintToString(errors());
}

}  // namespace
}  // namespace game
