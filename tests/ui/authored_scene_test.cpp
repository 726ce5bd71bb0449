// Every UI animation component reads its fields from a scene file and runs from there.
#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/render/animator.h"
#include "platform/render/cloth.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "tests/support/json_scene_world.h"
#include "ui/disable_me.h"
#include "ui/env.h"
#include "ui/flag_animation.h"
#include "ui/jerky_animation.h"
#include "ui/planet_rotate.h"
#include "ui/play_animation_script.h"
#include "ui/rotate_loading.h"

namespace game {
namespace {


// Loads one scene file, steps it once, and reads the authored fields back from the objects by
// name. The same world then runs on: a button press gives the animator new states, and 2.6 seconds
// of play let the temporary object go, so the checks depend on their order. The error log is read
// last and so covers the load as well as the run.
TEST(UiAnimationScene, AuthoredComponentsLoadWithTheirFieldsAndRun) {
    testing_support::JsonSceneWorld world(TOLVANEER_TEST_DIR "/ui/assets");
    world.load_scene("ui_anims");
    world.step();
    ASSERT_EQ(world.active_scene_name(), "ui_anims") << testing::PrintToString(world.log().lines());
    // Searches again on each call, so a name that gave an object earlier gives null once that
    // object is destroyed.
    auto get = [&](const char* name) { return world.find(name); };

    auto* model = get("Model")->get_component<platform::Animator>();
    EXPECT_EQ(get("Model")->get_component<PlayAnimationScript>()->stateNames,
              (std::vector<std::string>{"Wave", ""}));
    // The second authored name is empty, yet its layer gets a target too: an empty name leads to
    // the state "Null".
    EXPECT_EQ(model->next_state(0), "Wave");
    EXPECT_EQ(model->next_state(1), "Null");

    EXPECT_TRUE(get("Logo")->get_component<JerkyAnimation>()->img);
    EXPECT_FLOAT_EQ(get("Spinner")->get_component<RotateLoading>()->speed, 150);
    const auto* planet = get("Planet")->get_component<planetRotate>();
    EXPECT_EQ(planet->rotateFactorZ, 3);
    EXPECT_FLOAT_EQ(planet->rotateFactorY, 0.5f);
    EXPECT_FLOAT_EQ(planet->rotateFactorX, 0.25f);
    EXPECT_FLOAT_EQ(planet->speed, 2);
    const auto* flag = get("Flag")->get_component<FlagAnimation>();
    EXPECT_TRUE(flag->flag);
    EXPECT_FLOAT_EQ(flag->x, 3);
    EXPECT_FLOAT_EQ(flag->speedZ, 0.4f);
    EXPECT_FLOAT_EQ(flag->limit, 1);
    const auto* spark = get("Spark")->get_component<DisableMe>();
    EXPECT_TRUE(spark->destroy);
    EXPECT_FLOAT_EQ(spark->time, 2.5f);
    EXPECT_EQ(Env::instance.get(), get("Env")->get_component<Env>());

    // A bound call passes a list: one state per layer.
    get("FaceButton")->get_component<platform::Button>()->click();
    // The click starts both fades within the call, so the new targets show without a step in
    // between.
    EXPECT_EQ(model->next_state(0), "Idle");
    EXPECT_EQ(model->next_state(1), "Idle");

    // The authored time is 2.5 s, so 2.6 s passes it. The pointer spark must not be used after
    // this, as its object is gone.
    world.step_seconds(2.6);
    EXPECT_EQ(get("Spark"), nullptr);
    EXPECT_TRUE(world.log().lines(platform::LogLevel::Error).empty())
        << testing::PrintToString(world.log().lines());
}

}  // namespace
}  // namespace game
