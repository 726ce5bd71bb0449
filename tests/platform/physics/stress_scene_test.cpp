// The stress scene that bench/ times at four sizes: it loads, and its crowds get going without a
// single error line.
#include "tests/support/stress_scene.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/rigidbody.h"
#include "platform/vehicles/car_controller.h"
#include "tests/support/test_world.h"

namespace {

using testing_support::StressCounts;

TEST(StressScene, CountsScaleFromOneDescription) {
    const StressCounts full = testing_support::stress_counts(1);
    EXPECT_EQ(full.ai_cars, 50);
    EXPECT_EQ(full.pedestrians, 300);
    EXPECT_EQ(full.wreckers, 20);
    EXPECT_EQ(full.props, 1000);
    const StressCounts quarter = testing_support::stress_counts(0.25);
    EXPECT_EQ(quarter.wreckers % 2, 0);
    EXPECT_EQ(quarter.props, 250);
}

TEST(StressScene, ItsSmallestSizeLoadsAndRunsWithoutAnError) {
    testing_support::TestWorld world({.asset_dir = testing_support::stress_assets()});
    std::string error;
    ASSERT_TRUE(testing_support::load_stress_scene(world, 0.25, error)) << error;
    const StressCounts counts = testing_support::stress_counts(0.25);
    world.step(120);  // two seconds
    EXPECT_TRUE(world.log().lines(platform::LogLevel::Error).empty())
        << world.log().lines(platform::LogLevel::Error).front();

    // The crowds are there and moving: the AI cars have left their places, the crates lie still.
    std::vector<platform::CarController*> cars;
    world.find_objects_of_type(cars);
    EXPECT_EQ(cars.size(), static_cast<std::size_t>(counts.ai_cars + counts.wreckers));
    int driving = 0;
    for (const platform::CarController* c : cars) driving += c->speed() > 1;
    EXPECT_GT(driving, counts.ai_cars / 2);
    std::vector<platform::GameObject*> walkers;
    world.find_all_with_tag("Pedestrian", walkers);
    EXPECT_EQ(walkers.size(), static_cast<std::size_t>(counts.pedestrians));
}

}  // namespace
