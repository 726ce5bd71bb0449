// The HUD's speed readout follows the level's active vehicle, the enemy count follows the level
// manager's, and the heading names the level and its objective.
#include <gtest/gtest.h>

#include "core/enemy_counter.h"
#include "core/game_manager_script.h"
#include "core/level_heading.h"
#include "core/speedometer.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/support/test_world.h"

namespace {

using platform::Vec3;

// The meter is given only its text, never a vehicle, so it has to find the current one through the
// manager.
TEST(Speedometer, ShowsTheActiveVehiclesSpeedInKilometresAnHour) {
    testing_support::TestWorld world;
    // Without gravity no fall adds to the velocities set below.
    world.system<platform::PhysicsWorld>().set_gravity(Vec3(0));
    auto& manager =
        world.create_object("GameManagerPrefab").add_component<game::GameManagerScript>();
    platform::Rigidbody* bodies[2];
    for (int i = 0; i < 2; ++i) {
        auto& v = world.create_object(i == 0 ? "truck" : "car");
        v.add_component<platform::BoxCollider>();
        bodies[i] = &v.add_component<platform::Rigidbody>();
        manager.Vehicles.emplace_back(&v);
    }
    // The truck is the sole active vehicle for the first reading, and the test assigns no
    // manager.Vehicle until the hand-over.
    manager.Vehicles[1]->set_active(false);
    auto& text = world.create_object("Speed").add_component<platform::Text>();
    auto& meter = text.game_object().add_component<game::Speedometer>();
    meter.text = &text;
    world.set_time_scale(1);
    world.step();
    // 20 metres a second times 3.6 gives 72.
    bodies[0]->set_velocity(Vec3(0, 0, 20));  // 72 km/h
    world.step();
    EXPECT_EQ(text.text, "72 km/h");
    // The hand-over: the car comes and becomes the manager's vehicle; the truck stays, parked.
    manager.Vehicles[1]->set_active(true);
    manager.Vehicle = manager.Vehicles[1];
    // 5 times 3.6 gives 18. The motion is along x where the truck's was along z, so the reading
    // can't depend on one axis. The truck's velocity isn't cleared, so a meter still following it
    // would not show 18.
    bodies[1]->set_velocity(Vec3(5, 0, 0));
    world.step();
    EXPECT_EQ(text.text, "18 km/h");
}

TEST(EnemyCounter, ShowsTheWreckedEnemiesAgainstTheLevelsTotal) {
    testing_support::TestWorld world;
    auto& manager =
        world.create_object("GameManagerPrefab").add_component<game::GameManagerScript>();
    // Set before the first step, so the total is already there when the counter first writes its
    // text.
    manager.Total_Enemies = 3;
    auto& text = world.create_object("Enemies").add_component<platform::Text>();
    text.game_object().add_component<game::EnemyCounter>().text = &text;
    world.set_time_scale(1);
    world.step();
    EXPECT_EQ(text.text, "Wrecked 0 of 3");
    // The count changes at once, but the text is checked only after a further step has let the
    // counter refresh it.
    manager.IncreamentEnemies();
    world.step();
    EXPECT_EQ(text.text, "Wrecked 1 of 3");
}

TEST(LevelHeading, NamesTheLevelAndItsObjective) {
    struct Case {
        const char* scene;
        const char* objective;
        const char* line;
    };
    // The cases cover a numbered scene, which gains the word Level; an empty objective, which must
    // leave no trailing colon; and a scene name that isn't a number, which stands as it is.
    for (const Case& c :
         {Case{"3", "Land on the runway", "Level 3: Land on the runway"},
          Case{"12", "", "Level 12"}, Case{"Stunts", "Jump the ramps", "Stunts: Jump the ramps"}}) {
        testing_support::TestWorld world;
        platform::Text* text = nullptr;
        // The builder captures locals by reference, so it must run within this pass of the loop,
        // while the world, text and case still exist.
        world.scenes.add(c.scene, [&](platform::Scene& scene) {
            text = &scene.create_object("Heading").add_component<platform::Text>();
            auto& heading = text->game_object().add_component<game::LevelHeading>();
            heading.text = text;
            heading.objective = c.objective;
        });
        world.load_scene(c.scene);
        world.step(2);
        // Shows that the builder ran before the pointer is used; a failure here ends the whole
        // test, including the cases still to come.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, c.line);
    }
}

TEST(LevelHeading, StepsAsideWhileAnyPanelItGivesWayToIsShown) {
    testing_support::TestWorld world;
    platform::GameObject& line = world.create_object("Heading");
    auto& text = line.add_component<platform::Text>();
    // The image is never handed to the heading, yet it must hide and return together with the
    // text.
    auto& backing = line.add_component<platform::Image>();
    auto& heading = line.add_component<game::LevelHeading>();
    heading.text = text;
    platform::GameObject& cue = world.create_object("Cue");
    platform::GameObject& hurry = world.create_object("HurryUp");
    cue.set_active(false);
    hurry.set_active(false);
    heading.giveWayTo = {cue, hurry};
    world.step();
    EXPECT_TRUE(text.enabled() && backing.enabled());
    // Each panel is shown alone, so a heading that looked only at the first, or waited for both,
    // would fail.
    for (platform::GameObject* panel : {&cue, &hurry}) {
        SCOPED_TRACE(panel->name());
        panel->set_active(true);
        world.step();
        // Both components must be off here, and both on again after the panel closes.
        EXPECT_FALSE(text.enabled() || backing.enabled());
        panel->set_active(false);
        world.step();
        EXPECT_TRUE(text.enabled() && backing.enabled());
    }
}

}  // namespace
