/*
 * Runs an animator inside a small test world and follows its states step by step. A JSON
 * controller is parsed for each scene, with object references resolved through a lookup that the
 * test fills; the test then sets parameters or asks for fades and steps the world at 60 steps a
 * second. A recorder on a second object counts the calls fired on entering the fall state. A
 * separate test feeds broken controllers to the same reader and expects errors that name the
 * fault.
 */
#include "platform/render/animator.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "tests/support/test_world.h"

namespace {

using namespace platform;
using testing_support::Recorder;
using testing_support::TestWorld;

// Resolves "#id" and "#id:Type" against objects the test names.
struct Refs : FieldReader {
    // Keyed without the "#". The objects belong to the world, and std::less<> lets find() take a
    // string_view without building a string.
    std::map<std::string, GameObject*, std::less<>> objects;
    GameObject* object(std::string_view ref) override {
        // Drops the leading "#", so "#log" looks up "log". The reference must not be empty, or
        // substr itself throws.
        auto it = objects.find(ref.substr(1));
        if (it == objects.end()) throw FieldError{"no object \"" + std::string(ref) + "\""};
        return it->second;
    }
    Component* component(std::string_view ref, bool (*accepts)(const Component*),
                         std::string_view) override {
        // For "#log:Recorder" the colon is at 4, which gives the object "#log" and the type
        // "Recorder". Without a colon, npos + 1 wraps to 0 and the whole reference is compared as
        // a type name, so it ends in the error below unless a type has that very name.
        const auto colon = ref.find(':');
        GameObject* o = object(ref.substr(0, colon));
        for (const auto& c : o->components())
            if (c->type().name == ref.substr(colon + 1) && accepts(c.get())) return c.get();
        throw FieldError{"no component \"" + std::string(ref) + "\""};
    }
};

// A walker that falls when "Dead" is set and gets up once the fall has played; a second layer
// of arm poses that only cross-fades.
constexpr const char* kController = R"({
  "parameters": {"Dead": false},
  "layers": [
    {"name": "Base", "defaultState": "Walk",
     "states": [{"name": "Idle", "length": 2}, {"name": "Walk", "length": 1},
                {"name": "Fall", "length": 0.5, "onEnter": [{"target": "#log", "component": "Recorder", "call": "Count"}]}],
     "transitions": [{"to": "Fall", "conditions": {"Dead": true}, "duration": 0.2},
                     {"from": "Fall", "to": "Idle", "conditions": {"Dead": false}, "exitTime": 1}]},
    {"name": "Arms", "states": [{"name": "Null", "length": 0}, {"name": "Wave", "length": 2}]}
  ]
})";

// The world is declared first because the members after it are references to things it creates.
struct AnimatorScene : ::testing::Test {
    TestWorld world;
    GameObject& log = world.create_object("log");
    Recorder& entered = log.add_component<Recorder>();
    GameObject& person = world.create_object("person");
    Animator& animator = person.add_component<Animator>();

    // The reader resolves "#log" while it parses, so the lookup can be a local that is gone before
    // the first step.
    AnimatorScene() {
        Refs refs;
        refs.objects["log"] = &log;
        animator.set_controller(read_animator_controller(nlohmann::json::parse(kController), refs));
    }
};

TEST_F(AnimatorScene, BoolParametersDriveTransitionsThatCrossFade) {
    EXPECT_EQ(animator.current_state(0), "Walk");
    EXPECT_FALSE(animator.get_bool("Dead"));
    world.step(30);
    EXPECT_EQ(animator.current_state(0), "Walk");

    animator.set_bool("Dead", true);
    // One step is enough to start the fade. The state's onEnter call fires here, at the start of
    // the fade, while "Walk" is still the current state.
    world.step();
    EXPECT_TRUE(animator.in_transition(0));
    EXPECT_EQ(animator.current_state(0), "Walk");  // until the fade ends
    EXPECT_EQ(animator.next_state(0), "Fall");
    EXPECT_EQ(entered.calls, 1);  // the scene's animation event
    world.step(12);               // 0.2 s
    EXPECT_FALSE(animator.in_transition(0));
    EXPECT_EQ(animator.current_state(0), "Fall");
    // "Dead" is still true and the transition to "Fall" names no "from", so it applies in "Fall"
    // too. If it fired again, the count would rise above 1.
    world.step(60);  // any-state transitions do not restart the state they lead to
    EXPECT_EQ(entered.calls, 1);

    // Back up only once the bool is cleared and the fall has played through.
    animator.set_bool("Dead", false);
    // The exit time of 1 means one full play of the 0.5 s fall, and 72 steps, or 1.2 s, have
    // passed since the fade began. The transition has no duration, so a single step lands in
    // "Idle" with no fade.
    world.step();
    EXPECT_EQ(animator.current_state(0), "Idle");
    EXPECT_EQ(animator.current_state(1), "Null");  // the other layer never moved

    // A misspelt name is logged with the object's name and does not throw.
    animator.set_bool("Deadd", true);
    EXPECT_TRUE(world.log().contains("animator: [person] no parameter \"Deadd\""));
}

TEST_F(AnimatorScene, CrossFadeMovesOneLayerToANamedState) {
    animator.cross_fade("Wave", 0.1f, 1);  // 0.1 of its 2 s length
    EXPECT_EQ(animator.next_state(1), "Wave");
    // The fade lasts 0.1 * 2 s = 0.2 s, or 12 steps: after 11 it is still running, and the twelfth
    // ends it.
    world.step(11);
    EXPECT_TRUE(animator.in_transition(1));
    world.step(1);
    EXPECT_EQ(animator.current_state(1), "Wave");
    EXPECT_EQ(animator.current_state(0), "Walk");

    animator.cross_fade("Null", 0.1f, 1);  // a state of length 0 is entered at once
    EXPECT_EQ(animator.current_state(1), "Null");
    EXPECT_FALSE(animator.in_transition(1));

    // "Fall" exists in layer 0, but a name is looked up only in the layer asked for. Both bad
    // calls leave the current state alone.
    animator.cross_fade("Fall", 0.1f, 1);
    animator.cross_fade("Wave", 0.1f, 2);
    EXPECT_EQ(animator.current_state(1), "Null");
    EXPECT_TRUE(world.log().contains("animator: [person] layer 1 has no state \"Fall\""));
    EXPECT_TRUE(world.log().contains("animator: [person] no layer 2"));

    // Enabling again starts over from the defaults.
    animator.set_bool("Dead", true);
    person.set_active(false);
    person.set_active(true);
    EXPECT_EQ(animator.current_state(0), "Walk");
    EXPECT_FALSE(animator.get_bool("Dead"));

    // An animator whose object has never been active takes parameters all the same.
    GameObject& ghost = world.create_object("ghost");
    // Switched off before the component is added, so the animator is never enabled.
    ghost.set_active(false);
    Animator& unseen = ghost.add_component<Animator>();
    // Assigned directly to the field, not through set_controller. Reads and writes of "Dead" must
    // then work from the controller's declared parameters.
    unseen.controller = animator.controller;
    EXPECT_FALSE(unseen.get_bool("Dead"));
    unseen.set_bool("Dead", true);
    EXPECT_TRUE(unseen.get_bool("Dead"));
    EXPECT_FALSE(world.log().contains("[ghost]"));
}

TEST(AnimatorController, BrokenControllersAreErrorsAtLoad) {
    Refs refs;
    // Each row pairs a controller with a part of the message it must cause. The lookup above is
    // empty, so "#nobody" cannot resolve, and the 0 in the last row shows that a number is not
    // taken for a bool.
    const char* bad[][2] = {
        {R"({"layers": [{"states": []}]})", "expected \"states\" as a list of at least one state"},
        {R"({"layers": [{"name": "B", "states": [{"name": "A"}, {"name": "A"}]}]})",
         "layer 0 \"B\": state 1: a second state named \"A\""},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "Z", "exitTime": 1}]}]})",
         "transition 0: no state \"Z\" in the layer"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": {"Run": true}}]}]})",
         "transition 0: no parameter \"Run\""},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "A"}]}]})",
         "a transition needs \"conditions\" or an \"exitTime\""},
        {R"({"layers": [{"states": [{"name": "A", "length": -1}]}]})",
         "\"length\" to be a number of at least 0"},
        {R"({"layers": [{"states": [{"name": "A", "onEnter": [{"target": "#nobody", "call": "SetActive"}]}]}]})",
         "\"onEnter\": no object \"#nobody\""},
        {R"({"parameters": {"Dead": 0}})", "parameter \"Dead\""},
    };
    for (const auto& [text, message] : bad) {
        try {
            // Errors must come from the read itself, before an animator is involved. An exception
            // of another type is not caught here and fails the test.
            read_animator_controller(nlohmann::json::parse(text), refs);
            ADD_FAILURE() << text << " was accepted";
        } catch (const FieldError& e) {
            EXPECT_NE(e.message.find(message), std::string::npos) << e.message;
        }
    }
}

}  // namespace
