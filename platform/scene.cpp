/*
 * Keeps a scene's objects in owning slots, with a separate list of raw pointers to the roots. Each
 * object knows its slot, so take() finds it directly and leaves a null hole until compact() runs.
 * Only a live scene reports tags and components to the world.
 */
#include "platform/scene.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/world.h"

namespace platform {

Scene::~Scene() = default;

GameObject& Scene::create_object(std::string name) {
    auto owned = std::make_unique<GameObject>(world_, std::move(name));
    GameObject& o = *owned;
    add(std::move(owned));
    add_root(o);
    if (live_) world_.lifecycle_.refresh_active(o, true);
    return o;
}

// Leaves roots_ alone: the caller adds a parentless object with add_root(), whereas take() removes
// it from there itself.
void Scene::add(std::unique_ptr<GameObject> object) {
    GameObject& o = *object;
    o.scene_ = this;
    o.scene_slot_ = objects_.size();
    objects_.push_back(std::move(object));
    if (live_) {
        world_.tag_added(o);
        for (auto& c : o.components_) world_.lifecycle_.add(*c);
    }
}

std::unique_ptr<GameObject> Scene::take(GameObject& object) {
    std::unique_ptr<GameObject> owned = std::move(objects_[object.scene_slot_]);
    ++holes_;
    if (live_) {
        world_.tag_removed(object);
        for (auto& c : object.components_) world_.lifecycle_.remove(*c);
    }
    if (!object.transform_.parent_) remove_root(object);
    object.scene_ = nullptr;
    return owned;
}

void Scene::remove_root(GameObject& object) { std::erase(roots_, &object); }

void Scene::add_root(GameObject& object, int index) {
    // The default index of -1 appends, as does one past the end.
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(&object);
    else
        roots_.insert(roots_.begin() + index, &object);
}

void Scene::compact() {
    if (holes_ == 0) return;
    std::erase_if(objects_, [](const auto& o) { return !o; });
    // Closing the holes shifts later objects, so each stored slot must be renumbered.
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->scene_slot_ = i;
    holes_ = 0;
}

}  // namespace platform
