#pragma once
// A test world whose scenes and prefabs come from the JSON files of an asset folder, with the
// folder's layer names when it has them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/assets/asset_tables.h"
#include "platform/assets/json_scene_source.h"
#include "tests/support/test_world.h"

namespace testing_support {

class JsonSceneWorld : public TestWorld {
public:
    explicit JsonSceneWorld(const std::filesystem::path& asset_dir) : TestWorld({.asset_dir = asset_dir}) {
        std::string error;
        if (std::filesystem::exists(asset_dir / "layers.json")) {
            EXPECT_TRUE(platform::load_layer_names(*this, error)) << error;
        }
        set_scene_source(&system<platform::JsonSceneSource>());
    }
};

}  // namespace testing_support
