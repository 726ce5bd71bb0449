/*
 * Connects SceneBuilder to the world as its scene source and keeps a cache of prefab templates.
 * Building a scene or template may ask template_lookup for another template, which calls prefab
 * again with a builder of its own; building_ records that chain. Builder exceptions end here and
 * become a null or false result with a message.
 */
#include "platform/assets/json_scene_source.h"

#include <algorithm>

#include "platform/assets/asset_tables.h"
#include "platform/assets/json_document.h"
#include "platform/assets/scene_builder.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace platform {

// anchor_ is made through templates_, so templates_ has to stay declared before it in the class.
JsonSceneSource::JsonSceneSource(World& world)
    : world_(world),
      templates_(std::make_unique<Scene>(world, "PrefabTemplates")),
      anchor_(&templates_->create_object("PrefabTemplates")) {}

JsonSceneSource::~JsonSceneSource() = default;

bool JsonSceneSource::build(World& world, std::string_view name, Scene& into, std::string& error) {
    try {
        SceneBuilder builder(world, world.config().asset_dir, template_lookup());
        builder.build_scene(name, into);
        return true;
    } catch (const AssetError& e) {
        error = e.message;
        return false;
    }
}

SceneBuilder::TemplateLookup JsonSceneSource::template_lookup() {
    return [this](std::string_view path) -> GameObject& {
        std::string error;
        GameObject* t = prefab(path, error);
        // The builder needs a reference, so a template that cannot be built is reported by
        // exception, carrying the message of the prefab that failed.
        if (!t) throw AssetError{error};
        return *t;
    };
}

GameObject* JsonSceneSource::prefab(std::string_view path, std::string& error) {
    // An entry whose Ref has become null counts as a miss, and the template is built again.
    if (auto it = cache_.find(path); it != cache_.end() && it->second) return it->second.get();
    const std::string file = "prefabs/" + std::string(path) + ".json";
    // A field in prefab "a" that refers to "@a" comes back here while "a" is still being built and
    // not yet cached. Without this check it would recurse.
    if (std::find(building_.begin(), building_.end(), path) != building_.end()) {
        error = "assets: [" + file + "] the prefab refers to its own template";
        return nullptr;
    }
    if (building_.size() >= kMaxPrefabNesting) {
        error = "assets: [" + file + "] templates refer to templates deeper than " +
                std::to_string(kMaxPrefabNesting) + " levels";
        return nullptr;
    }
    building_.emplace_back(path);
    // Built apart and moved in only when complete, so a broken prefab leaves no objects behind.
    Scene staging(world_);
    GameObject* root = nullptr;
    try {
        SceneBuilder builder(world_, world_.config().asset_dir, template_lookup());
        root = &builder.build_prefab(path, staging);
    } catch (const AssetError& e) {
        error = e.message;
    }
    building_.pop_back();
    if (!root) return nullptr;
    // Parenting to the anchor takes the root out of the staging scene, which ends with this call;
    // clearing the parent then leaves it as a root beside the anchor.
    root->transform().set_parent(&anchor_->transform(), false);
    root->transform().set_parent(nullptr, false);
    cache_[std::string(path)] = Ref<GameObject>(root);
    return root;
}

bool use_json_assets(World& world, std::string& error) {
    // Scene files may give layers by name, so the layer table has to be in place before a scene is
    // built.
    if (!load_layer_names(world, error) || !load_build_list(world, error)) return false;
    world.set_scene_source(&world.system<JsonSceneSource>());
    return true;
}

GameObject* load_prefab(World& world, std::string_view path) {
    std::string error;
    GameObject* t = world.system<JsonSceneSource>().prefab(path, error);
    if (!t) world.log().error(error);
    return t;
}

}  // namespace platform
