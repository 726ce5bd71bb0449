#pragma once
// Releasing the assets no live object uses any more. The game asks for it after it removes
// objects (a destroyed wreck, three seconds on); the release is carried out in the next frame,
// once the frame's deferred destroys are done, so what was destroyed counts as gone. Meshes are
// freed with their last owner already; caches that keep copies (the window's GPU meshes, the sound
// output's samples) watch `releases()` and, when it moves on, free at once what `collect()` no
// longer lists instead of waiting for it to age out. Textures in this build are descriptions drawn as shapes, with
// nothing to free.
#include <cstdint>
#include <string>
#include <unordered_set>

#include "platform/system.h"

namespace platform {

class World;

// What the objects of the live scenes (the active one and the kept one) use, inactive ones too.
struct LiveAssets {
    std::unordered_set<uint64_t> meshes;  // Mesh ids
    std::unordered_set<std::string> clips;
};

class AssetRelease : public System {
public:
    explicit AssetRelease(World& world) : world_(world) {}

    void request();
    bool pending() const { return pending_; }
    // How many releases have been carried out.
    uint64_t releases() const { return releases_; }
    LiveAssets collect() const;

    void late_frame() override;

private:
    World& world_;
    bool pending_ = false;
    uint64_t requested_frame_ = 0;
    uint64_t releases_ = 0;
};

}  // namespace platform
