// The radars park the marker they are not showing on the "Invisible" layer, which no camera may
// draw: a camera that sees it puts the minimap's spare markers into the 3D view. Checked on every
// scene of the build list, as authored, a few frames in (once the radars have sorted their markers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "tests/support/game_build_list.h"
#include "tests/support/json_scene_world.h"

namespace {

TEST(MarkerLayers, NoCameraOfAnySceneDrawsTheInvisibleLayer) {
    const std::vector<std::string> scenes = testing_support::game_build_list();
    ASSERT_FALSE(scenes.empty());
    int scenes_with_hidden_markers = 0;
    for (const std::string& scene : scenes) {
        SCOPED_TRACE("scene " + scene);
        testing_support::JsonSceneWorld world{TOLVANEER_ASSET_DIR};
        world.load_scene(scene);
        world.step(3);
        const int invisible = world.layers().name_to_layer("Invisible");
        ASSERT_GE(invisible, 0);
        bool hides_markers = false;
        std::vector<const platform::Camera*> cameras;
        for (const auto& object : world.active_scene().objects()) {
            if (!object || !object->active_in_hierarchy()) continue;
            if (object->layer() == invisible) hides_markers = true;
            if (const auto* camera = object->get_component<platform::Camera>(); camera && camera->enabled())
                cameras.push_back(camera);
        }
        if (!hides_markers) continue;
        ++scenes_with_hidden_markers;
        for (const platform::Camera* camera : cameras)
            EXPECT_FALSE(camera->sees_layer(invisible)) << camera->game_object().name();
    }
    EXPECT_GE(scenes_with_hidden_markers, 2) << "both plane levels park radar markers there";
}

}  // namespace
