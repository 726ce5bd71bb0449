/*
 * Keeps scene objects consistent while their tags, components, activity and place in the hierarchy
 * change. Transforms store only local values: world ones are computed up the parent chain on each
 * call, and the world setters convert back through the parent. A child is listed by its parent and
 * a root by its scene, so moving an object must update the right list. Lifecycle is told of a
 * change only once the object's new state is in place.
 */
#include "platform/game_object.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace platform {

// The handle's slot keeps this object's address, so the object must stay at one place in memory
// until the destructor releases the id.
GameObject::GameObject(World& world, std::string name)
    : world_(world), id_(Handles::acquire(this)), name_(std::move(name)) {}

GameObject::~GameObject() { Handles::release(id_); }

void GameObject::set_tag(std::string tag) {
    if (tag == tag_) return;
    // Only objects of live scenes are in the tag index; a staging scene's join when it goes live.
    const bool indexed = scene_ && scene_->live();
    // Removal runs while tag_ still holds the old tag, and the addition below once it holds the
    // new one.
    if (indexed) world_.tag_removed(*this);
    tag_ = std::move(tag);
    if (indexed) world_.tag_added(*this);
}

void GameObject::set_layer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) {
        world_.log().error("objects: [" + name_ + "] no layer " + std::to_string(layer) + "; it stays on layer " +
                           std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

Component& GameObject::add_component(const TypeInfo& type) {
    std::unique_ptr<Component> owned = type.create();
    Component& c = *owned;
    c.object_ = this;
    c.world_ = &world_;
    components_.push_back(std::move(owned));
    // The owner, the world and the list entry are set first, so the lifecycle receives a component
    // that is already reachable from its object.
    world_.lifecycle_.attached(c);
    return c;
}

// Matches the exact type by the address of its TypeInfo; unlike the template overload, it does not
// find subclasses.
Component* GameObject::get_component(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->destroying_ && &c->type() == &type) return c.get();
    return nullptr;
}

bool GameObject::scene_live() const { return scene_ && scene_->live(); }

// The flag is stored even under an inactive parent, where the object stays inactive until the
// parent is activated.
void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    const Transform* p = transform_.parent_;
    world_.lifecycle_.refresh_active(*this, p ? p->owner_.active_in_hierarchy_ : scene_live());
}

void GameObject::destroy() { world_.lifecycle_.destroy_later(*this); }

// Transform

Mat4 Transform::local_to_world() const {
    // Scale applies first, then rotation, then translation, then the parent. A child at (1, 0, 0)
    // under an unrotated root at (10, 0, 0) with scale 2 lands at (12, 0, 0).
    Mat4 m = glm::translate(Mat4(1), local_position_) * glm::mat4_cast(local_rotation_) *
             glm::scale(Mat4(1), local_scale_);
    return parent_ ? parent_->local_to_world() * m : m;
}

Vec3 Transform::position() const {
    return parent_ ? Vec3(parent_->local_to_world() * Vec4(local_position_, 1)) : local_position_;
}

void Transform::set_position(const Vec3& p) {
    local_position_ = parent_ ? Vec3(glm::inverse(parent_->local_to_world()) * Vec4(p, 1)) : p;
}

Quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * local_rotation_) : local_rotation_;
}

void Transform::set_rotation(const Quat& q) {
    // Solves parent * local = q for local, so the inverse must stand on the left.
    local_rotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Multiplies per axis and ignores rotation, so it is exact only while rotated objects have no
// unevenly scaled ancestors.
Vec3 Transform::lossy_scale() const { return parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_; }

Vec3 Transform::transform_point(const Vec3& p) const { return Vec3(local_to_world() * Vec4(p, 1)); }

Vec3 Transform::inverse_transform_point(const Vec3& p) const {
    return Vec3(glm::inverse(local_to_world()) * Vec4(p, 1));
}

void Transform::look_at(const Vec3& target, const Vec3& up) {
    const Vec3 dir = target - position();
    // A target at the object's own position gives no direction to normalise, so the rotation
    // stays.
    if (glm::length(dir) < 1e-6f) return;
    set_rotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::sibling_index() const {
    if (parent_) {
        const auto& list = parent_->children_;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    if (!owner_.scene_) return 0;
    const auto& roots = owner_.scene_->roots();
    return static_cast<int>(std::find(roots.begin(), roots.end(), &owner_) - roots.begin());
}

void Transform::set_sibling_index(int index) {
    if (parent_) {
        auto& list = parent_->children_;
        std::erase(list, this);
        // Clamped after removal: among four siblings, index 10 becomes 3, the last place.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
    } else if (owner_.scene_) {
        owner_.scene_->remove_root(owner_);
        owner_.scene_->add_root(owner_, index);
    }
}

// Counts a transform as its own child, which set_parent relies on to refuse self-parenting as well
// as cycles.
bool Transform::is_child_of(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform* Transform::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_.name_ != head || c->owner_.destroying_) continue;
        if (slash == std::string_view::npos) return c;
        // When the rest of the path fails here, the search goes on to later siblings of the same
        // name.
        if (Transform* t = c->find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

void Transform::set_parent(Transform* parent, bool keep_world) {
    if (parent == parent_ || (parent && parent->is_child_of(*this))) return;
    // The world pose must be taken before the links change, as it depends on the old parent.
    const Vec3 world_pos = position();
    const Quat world_rot = rotation();
    const Vec3 world_scale = lossy_scale();
    Scene* scene = owner_.scene_;
    if (parent_)
        std::erase(parent_->children_, this);
    else if (scene)
        scene->remove_root(owner_);
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        // An object joins its parent's scene (a kept-alive root's children stay with it).
        Scene* target = parent_->owner_.scene_;
        if (target && scene && target != scene) owner_.world_.move_subtree(owner_, *target);
    } else if (scene) {
        scene->add_root(owner_);
    }
    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
        const Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3(1);
        // A world scale of 6 under a parent scale of 2 gives 3; the floor avoids dividing by zero.
        local_scale_ = world_scale / glm::max(ps, Vec3(1e-6f));
    }
    // Comes last because a root's activity depends on the scene it has ended up in.
    owner_.world_.lifecycle_.refresh_active(owner_, parent_ ? parent_->owner_.active_in_hierarchy_ : owner_.scene_live());
}

}  // namespace platform
