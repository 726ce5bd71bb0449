#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform in a hierarchy, and the
// components attached to them. Objects are owned by their scene and reached through Ref<GameObject>.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace platform {

class Scene;
class World;
class TypeInfo;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& game_object() const { return owner_; }

    Vec3 local_position() const { return local_position_; }
    void set_local_position(const Vec3& p) { local_position_ = p; }
    Quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(const Quat& q) { local_rotation_ = glm::normalize(q); }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(const Vec3& s) { local_scale_ = s; }
    Vec3 local_euler_angles() const { return euler_from_quat(local_rotation_); }
    void set_local_euler_angles(const Vec3& e) { local_rotation_ = quat_from_euler(e); }

    Vec3 position() const;
    void set_position(const Vec3& p);
    Quat rotation() const;
    void set_rotation(const Quat& q);
    Vec3 euler_angles() const { return euler_from_quat(rotation()); }
    void set_euler_angles(const Vec3& e) { set_rotation(quat_from_euler(e)); }
    Vec3 lossy_scale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 local_to_world() const;
    Vec3 transform_point(const Vec3& p) const;
    Vec3 inverse_transform_point(const Vec3& p) const;
    Vec3 transform_direction(const Vec3& d) const { return rotation() * d; }
    Vec3 inverse_transform_direction(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    void translate(const Vec3& world_offset) { set_position(position() + world_offset); }
    // Turns by Euler angles about the object's own axes.
    void rotate(const Vec3& euler_degrees) { set_local_rotation(local_rotation_ * quat_from_euler(euler_degrees)); }
    void look_at(const Vec3& world_target, const Vec3& up = Vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    // Keeps the world pose unless `keep_world` is false. Activity follows the new parent.
    void set_parent(Transform* parent, bool keep_world = true);
    Transform* root();
    std::size_t child_count() const { return children_.size(); }
    Transform& child(std::size_t i) const { return *children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    int sibling_index() const;
    void set_sibling_index(int index);
    bool is_child_of(const Transform& other) const;
    // Finds a descendant by a name path "a/b/c", active or not.
    Transform* find(std::string_view path) const;

private:
    friend class GameObject;
    friend class World;
    friend class Lifecycle;
    friend class Scene;

    GameObject& owner_;
    Vec3 local_position_{0};
    Quat local_rotation_{1, 0, 0, 0};
    Vec3 local_scale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Handles::Id handle_id() const { return id_; }
    World& world() const { return world_; }
    Scene* scene() const { return scene_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Layers are 0 to 31; any other value is refused with an error and the layer stays.
    void set_layer(int layer);

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <class T>
    T& add_component() {
        return static_cast<T&>(add_component(T::static_type()));
    }
    Component& add_component(const TypeInfo& type);

    template <class T>
    T* get_component() const {
        for (const auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void get_components(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Searches this object, then its descendants depth first.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) return nullptr;
        if (auto* t = get_component<T>()) return t;
        for (Transform* child : transform_.children_)
            if (auto* t = child->game_object().get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <class T>
    void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) return;
        get_components(out);
        for (Transform* child : transform_.children_)
            child->game_object().get_components_in_children(out, include_inactive);
    }
    Component* get_component(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Deferred: carried out at the end of the frame.
    void destroy();
    bool is_destroying() const { return destroying_; }

private:
    friend class World;
    friend class Lifecycle;
    friend class Scene;
    friend class Transform;
    friend class Component;

    // Whether this object's root is in a live scene: what a root's activity follows.
    bool scene_live() const;

    World& world_;
    Scene* scene_ = nullptr;
    Handles::Id id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;  // becomes true when the object enters a live scene
    bool destroying_ = false;
    std::size_t scene_slot_ = 0;
    std::size_t tag_slot_ = 0;  // position in the world's list of objects with this tag
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::get_component() const {
    return object_->get_component<T>();
}

// Shows or hides the object a handle names (a component's: its object). An empty handle is a no-op,
// as scenes leave optional panels unset.
template <class T>
void show(const Ref<T>& target, bool on) {
    if (!target) return;
    if constexpr (std::is_same_v<T, GameObject>)
        target->set_active(on);
    else
        target->game_object().set_active(on);
}

}  // namespace platform
