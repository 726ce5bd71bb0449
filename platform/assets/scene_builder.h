#pragma once
// Turns scene and prefab files into objects of a scene that is not live, in three steps: read the
// files into a plan (prefab instances expanded, overrides applied), create every object and
// component of the plan, then read the fields, so a reference may point to any object of its file.
// Any fault in an asset throws AssetError; objects made before it stay in their staging scene,
// which the caller throws away.
//
// Ids and references. Every object may have an "id", unique in its file. "#car" refers to the
// object with id "car" of the same file; "#car:Rigidbody" to its first Rigidbody; "#car" in a
// component field to its first component of a fitting type. A prefab instance with id "hud" is the
// prefab's root, and the objects inside it are "#hud/<inner id>" from the instance's file
// ("#hud/a/b" through a nested instance "a"); its "overrides" are keyed by the inner ids the same
// way ("b/x"). A prefab's own references stay inside it. "@weapons/bullet" (or
// "@weapons/bullet:Type") refers to the template of a prefab, for fields that hold something to
// instantiate. Ids therefore contain none of "/", ":", "#" and "@".
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace platform {

class Component;
class GameObject;
class Scene;
class TypeInfo;
class World;
struct FieldInfo;

struct AssetError {
    std::string message;
};

// Caps on what one build may make, so a few small files cannot ask for millions of objects.
inline constexpr std::size_t kMaxBuildObjects = 100000;
inline constexpr std::size_t kMaxBuildComponents = 200000;
inline constexpr std::size_t kMaxBuildFields = 1000000;
inline constexpr std::size_t kMaxPrefabNesting = 16;

class SceneBuilder {
public:
    // Gives the template of a prefab for "@path" references; throws AssetError when it cannot.
    using TemplateLookup = std::function<GameObject&(std::string_view path)>;

    SceneBuilder(World& world, std::filesystem::path asset_dir, TemplateLookup templates);
    ~SceneBuilder();

    // The objects of scenes/<name>.json as roots of `into`.
    void build_scene(std::string_view name, Scene& into);
    // The hierarchy of prefabs/<path>.json as one root of `into`.
    GameObject& build_prefab(std::string_view path, Scene& into);

private:
    struct PlannedComponent {
        const TypeInfo* type = nullptr;
        bool enabled = true;
        Component* made = nullptr;
    };
    struct PlannedObject {
        std::string name = "GameObject";
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        Vec3 position{0};
        Vec3 euler{0};
        Vec3 scale{1};
        std::vector<std::size_t> children;
        std::vector<PlannedComponent> components;
        GameObject* made = nullptr;
    };
    struct FieldWrite {
        std::size_t object;
        std::size_t component;
        const FieldInfo* field;
        const nlohmann::json* value;
        std::string scope;  // the id prefix of the file the value was written in
        std::string where;  // names the file, object, component and field in messages
    };
    // One file being read: its name for messages and the prefix of its ids.
    struct FileScope {
        std::string file;
        std::string prefix;
    };
    class Resolver;

    const nlohmann::json& document(const std::string& file);
    static const nlohmann::json& objects_of(const nlohmann::json& doc, const std::string& file, bool single_root);
    void read_scene_objects(const nlohmann::json& doc, const std::string& file);
    std::size_t read_object(const nlohmann::json& j, const FileScope& scope, const std::size_t* parent,
                            const std::string& index_path);
    std::size_t read_instance(const nlohmann::json& j, const FileScope& scope, const std::size_t* parent,
                              const std::string& where, const std::string& index_path);
    std::size_t read_prefab_root(const std::string& path, const std::string& prefix, const std::size_t* parent,
                                 const std::string& where);
    void read_properties(const nlohmann::json& j, std::size_t object, const std::string& where);
    void read_components(const nlohmann::json& j, std::size_t object, const FileScope& scope,
                         const std::string& where);
    void read_overrides(const nlohmann::json& j, const FileScope& scope, const std::string& inner_prefix,
                        const std::string& prefab, const std::string& where);
    void read_children(const nlohmann::json& j, std::size_t object, const FileScope& scope,
                       const std::string& where, const std::string& index_path);
    void add_field(std::size_t object, std::size_t component, const std::string& name, const nlohmann::json& value,
                   const std::string& scope, const std::string& where);
    std::size_t new_object(const std::size_t* parent, const std::string& where);
    void register_id(const std::string& key, std::size_t object, const std::string& where);

    void create(Scene& into);
    void make_object(std::size_t index, GameObject* parent, Scene& into);
    void read_fields();

    World& world_;
    std::filesystem::path asset_dir_;
    TemplateLookup templates_;
    std::map<std::string, std::unique_ptr<nlohmann::json>> documents_;
    std::vector<PlannedObject> objects_;
    std::vector<std::size_t> roots_;
    std::unordered_map<std::string, std::size_t> ids_;
    std::vector<FieldWrite> fields_;
    std::vector<std::string> prefab_stack_;
    std::size_t component_count_ = 0;
    std::size_t unnamed_instances_ = 0;
};

}  // namespace platform
