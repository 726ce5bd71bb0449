/*
 * Turns a request into one counted release on a later frame, and lists the mesh ids and clip names
 * that scene objects still use. late_frame() ends the wait that request() starts, while collect()
 * walks both scenes afresh at each call.
 */
#include "platform/render/asset_release.h"

#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/render/mesh_filter.h"
#include "platform/world.h"

namespace platform {

void AssetRelease::request() {
    // A repeated request keeps the first one's frame, so the wait is not prolonged.
    if (pending_) return;
    pending_ = true;
    requested_frame_ = world_.time().frame_count;
}

LiveAssets AssetRelease::collect() const {
    LiveAssets live;
    for (const Scene* scene : {&world_.active_scene(), &world_.kept_scene()})
        for (const auto& object : scene->objects()) {
            if (!object) continue;
            for (const auto& c : object->components()) {
                if (const auto* filter = dynamic_cast<const MeshFilter*>(c.get());
                    filter && filter->shared_mesh)
                    live.meshes.insert(filter->shared_mesh->id());
                if (const auto* source = dynamic_cast<const AudioSource*>(c.get());
                    source && !source->clip.name.empty())
                    live.clips.insert(source->clip.name);
            }
        }
    return live;
}

void AssetRelease::late_frame() {
    // The request's own frame still has its deferred destroys to carry out.
    if (!pending_ || world_.time().frame_count <= requested_frame_) return;
    // Asked for in frame 10, the release stays pending through that frame's late_frame() and is
    // counted in frame 11.
    pending_ = false;
    ++releases_;
}

}  // namespace platform
