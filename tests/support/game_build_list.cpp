/*
 * Reads the list through a temporary world over the asset folder and returns it by value.
 */
#include "tests/support/game_build_list.h"

#include <gtest/gtest.h>

#include "platform/assets/asset_tables.h"
#include "tests/support/test_world.h"

namespace testing_support {

std::vector<std::string> game_build_list() {
    TestWorld world({.asset_dir = TOLVANEER_ASSET_DIR});
    std::string error;
    // A fatal ASSERT_TRUE would not compile in a function that returns a value.
    EXPECT_TRUE(platform::load_build_list(world, error)) << error;
    return world.build_list();
}

}  // namespace testing_support
