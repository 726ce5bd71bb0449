#pragma once
// A scene owns its objects. A world has the active scene and the scene of objects kept alive
// across loads; the loader and instantiate build into a staging scene that is not live (no
// lifecycle calls) and hand it over when it is complete.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class World;

class Scene {
public:
    explicit Scene(World& world, std::string name = {}, int build_index = -1, bool live = false)
        : world_(world), name_(std::move(name)), build_index_(build_index), live_(live) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    int build_index() const { return build_index_; }
    bool live() const { return live_; }

    // A new root object in this scene. In a live scene it is active at once (awake, on_enable).
    GameObject& create_object(std::string name);
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Every object, including destroyed ones awaiting removal (null slots).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t object_count() const { return objects_.size() - holes_; }

private:
    friend class World;
    friend class Lifecycle;
    friend class GameObject;
    friend class Transform;

    void add(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> take(GameObject& object);
    void remove_root(GameObject& object);
    void add_root(GameObject& object, int index = -1);
    void compact();

    World& world_;
    std::string name_;
    int build_index_;
    bool live_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::size_t holes_ = 0;
};

}  // namespace platform
