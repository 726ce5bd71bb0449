#pragma once
// Scenes and prefabs from the JSON files of the asset folder (WorldConfig::asset_dir):
// scenes/<name>.json and prefabs/<path>.json. The file format and the id and reference scheme are
// described in scene_builder.h. A broken file loads nothing and gives one message naming the file,
// the object id, the component and the field, e.g.
//   assets: [scenes/3.json] object "truck" component "Rigidbody" field "mass": expected a number
//
// The source is a world system, so game code reaches prefab templates through the world.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/scene_builder.h"
#include "platform/handle.h"
#include "platform/system.h"
#include "platform/world.h"

namespace platform {

class JsonSceneSource : public SceneSource, public System {
public:
    explicit JsonSceneSource(World& world);
    ~JsonSceneSource() override;

    bool build(World& world, std::string_view name, Scene& into, std::string& error) override;

    // The template of a prefab for World::instantiate: a hierarchy in a scene of its own that is
    // never live, built on first use and kept for the world's life. Null with a message when the
    // prefab cannot be built.
    GameObject* prefab(std::string_view path, std::string& error);

private:
    SceneBuilder::TemplateLookup template_lookup();

    World& world_;
    std::unique_ptr<Scene> templates_;
    GameObject* anchor_;  // a root of the templates' scene that finished templates are moved through
    std::map<std::string, Ref<GameObject>, std::less<>> cache_;
    std::vector<std::string> building_;  // templates being built, innermost last
};

// Makes the asset folder's JSON the world's scenes: reads the layer names and the build list and
// sets the scene source. False with a message when a table is broken.
bool use_json_assets(World& world, std::string& error);

// The template of a prefab, or null with the error in the world's log.
GameObject* load_prefab(World& world, std::string_view path);

}  // namespace platform
