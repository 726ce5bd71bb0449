// The still props of the stunt scenes stand on something. A prop is a drawn object at the top of a
// scene with no body of its own, that is neither land (tagged "Terrain": the ground, the dunes, the
// ramps) nor a pickup (it has a trigger). Straight under the middle of its drawn bottom the physics
// world must have a solid surface no more than 2 cm below that bottom, and no more than 10 cm
// above it (sunk deeper, or hanging in the air, it looks misplaced). A drum set on a dune's smooth
// curve instead of the facets it is drawn and solid with hangs in the air by up to a quarter metre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "tests/support/json_scene_world.h"
#include "tests/support/named_case.h"

namespace {

using platform::Collider;
using platform::GameObject;
using platform::Vec3;

constexpr float kMaxGap = 0.02f;   // how far below its bottom the surface may lie
constexpr float kMaxSunk = 0.10f;  // how far above it (the prop sunk into it)

struct StuntSceneCase : testing_support::NamedCase {
    const char* scene;
    int drums;  // how many drums it has: all of them are among the props checked
};

const StuntSceneCase kScenes[] = {
    {"DesertJumps", "Desert Jumps", 12},
    {"StuntPark", "Stunt Park", 6},
};

bool is_prop(const GameObject& o) {
    if (o.transform().parent() || !o.active_in_hierarchy() || o.compare_tag("Terrain"))
        return false;
    const auto* filter = o.get_component<platform::MeshFilter>();
    const auto* renderer = o.get_component<platform::MeshRenderer>();
    if (!filter || !filter->shared_mesh || filter->shared_mesh->vertex_count() == 0) return false;
    if (!renderer || !renderer->enabled() || o.get_component<platform::Rigidbody>()) return false;
    std::vector<Collider*> colliders;
    o.get_components(colliders);
    return std::none_of(colliders.begin(), colliders.end(),
                        [](const Collider* c) { return c->isTrigger; });
}

// The middle of the object's drawn extent across the ground, at the height of its lowest point.
Vec3 middle_of_bottom(const GameObject& o) {
    const auto& vertices = o.get_component<platform::MeshFilter>()->shared_mesh->vertices();
    Vec3 lo(INFINITY), hi(-INFINITY);
    for (const Vec3& v : vertices) {
        const Vec3 w = o.transform().transform_point(v);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {(lo.x + hi.x) / 2, lo.y, (lo.z + hi.z) / 2};
}

// To the millimetre.
std::string metres(float d) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f m", d);
    return text;
}
std::string point(const Vec3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", p.x, p.y, p.z);
    return text;
}

class StuntSceneProps : public testing::TestWithParam<StuntSceneCase> {};

TEST_P(StuntSceneProps, EveryStillPropStandsOnASolidSurface) {
    const StuntSceneCase& c = GetParam();
    testing_support::JsonSceneWorld world{TOLVANEER_ASSET_DIR};
    world.load_scene(c.scene);
    world.step();
    ASSERT_EQ(world.active_scene_name(), c.scene) << testing::PrintToString(world.log().lines());
    auto& physics = world.system<platform::PhysicsWorld>();

    std::vector<platform::MeshRenderer*> drawn;
    world.find_objects_of_type(drawn);
    int drums = 0, props = 0;
    for (const platform::MeshRenderer* r : drawn) {
        GameObject& prop = r->game_object();
        if (!is_prop(prop)) continue;
        ++props;
        drums += prop.name() == "Drum";
        const Vec3 bottom = middle_of_bottom(prop);
        const Vec3 from = bottom + Vec3(0, kMaxSunk, 0);
        // The prop's own colliders are out of the way of the rays while they look under it.
        std::vector<Collider*> own;
        prop.get_components(own);
        for (Collider* collider : own) collider->set_enabled(false);
        const bool stands = physics.linecast(from, bottom - Vec3(0, kMaxGap, 0)).has_value();
        const auto below = physics.raycast(from, Vec3(0, -1, 0), 100);
        for (Collider* collider : own) collider->set_enabled(true);

        EXPECT_TRUE(stands) << prop.name() << " at " << point(prop.transform().position())
                            << ", its bottom at " << point(bottom) << ": "
                            << (below ? "the first surface under a point " + metres(kMaxSunk) +
                                            " above it lies " + metres(bottom.y - below->point.y) +
                                            " below the bottom, on " +
                                            below->collider->game_object().name()
                                      : std::string("nothing solid under it"));
    }
    EXPECT_GE(drums, c.drums) << "of " << props << " props checked";
}

INSTANTIATE_TEST_SUITE_P(Scenes, StuntSceneProps, testing::ValuesIn(kScenes),
                         testing_support::case_name);

}  // namespace
