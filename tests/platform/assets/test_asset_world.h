#pragma once
// A test world reading its scenes, prefabs and layer names from the test asset folder.
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/asset_tables.h"
#include "platform/assets/json_scene_source.h"
#include "tests/support/test_world.h"

namespace testing_support {

class TestAssetWorld : public TestWorld {
public:
    TestAssetWorld() : TestWorld({.asset_dir = TOLVANEER_TEST_DIR "/assets"}) {
        std::string error;
        EXPECT_TRUE(platform::load_layer_names(*this, error)) << error;
        set_scene_source(&system<platform::JsonSceneSource>());
    }
};

}  // namespace testing_support
