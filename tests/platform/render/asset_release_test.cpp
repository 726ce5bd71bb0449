// Releasing unused assets: what counts as used, and when the release is carried out.
#include "platform/render/asset_release.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_primitives.h"
#include "tests/support/test_world.h"

namespace {

using namespace platform;

TEST(AssetRelease, ListsWhatLiveObjectsUseAndRunsAfterTheFramesDestroys) {
    testing_support::TestWorld world;
    // The world owns the object and component; the reference is good until the object is
    // destroyed.
    const auto model = [&](const char* name) -> MeshFilter& {
        auto& f = world.create_object(name).add_component<MeshFilter>();
        f.set_mesh(make_box(Vec3(1)));
        return f;
    };
    MeshFilter& shown = model("shown");
    MeshFilter& hidden = model("hidden wreck");
    // An inactive object still counts as using its mesh.
    hidden.game_object().set_active(false);
    MeshFilter& kept = model("kept");
    world.keep_alive(kept.game_object());
    MeshFilter& doomed = model("doomed");
    doomed.game_object().add_component<AudioSource>().clip = AudioClip("explosion");
    world.create_object("engine").add_component<AudioSource>().clip = AudioClip("engine");
    // A weak pointer watches the mesh without keeping it alive. The id is copied now because the
    // component is gone after the destroy.
    const std::weak_ptr<Mesh> doomed_mesh = doomed.shared_mesh;
    const uint64_t doomed_id = doomed.shared_mesh->id();
    world.step();

    AssetRelease& release = world.system<AssetRelease>();
    // Destroying only marks the object; the next step carries it out. The release has to wait for
    // that, or the doomed mesh and clip would still count as used.
    world.destroy(doomed.game_object());
    release.request();
    release.request();  // asked twice in a frame, released once
    EXPECT_EQ(release.releases(), 0u) << "not before the destroy is carried out";
    world.step();
    EXPECT_EQ(release.releases(), 1u);
    EXPECT_FALSE(release.pending());
    EXPECT_TRUE(doomed_mesh.expired()) << "the mesh went with its last owner";

    // Collected afresh from the objects that remain, so the destroyed object's mesh and clip are
    // absent while the hidden and kept ones are listed.
    const LiveAssets live = release.collect();
    for (const MeshFilter* f : {&shown, &hidden, &kept})
        EXPECT_TRUE(live.meshes.contains(f->shared_mesh->id()));
    EXPECT_FALSE(live.meshes.contains(doomed_id));
    EXPECT_TRUE(live.clips.contains("engine"));
    EXPECT_FALSE(live.clips.contains("explosion"));
}

}  // namespace
