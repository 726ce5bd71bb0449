#include "platform/physics/physics_world.h"

#include <atomic>
#include <cstdlib>

#include "platform/physics/internal/physics_impl.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace platform {

using namespace physics_detail;

namespace {

std::atomic<std::size_t> g_bullet_allocations{0};

void* counting_alloc(std::size_t size) {
    g_bullet_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void plain_free(void* p) { std::free(p); }

// Installed before any Bullet object exists, so every block it frees is one it handed out.
bool install_counting_allocator() {
    btAlignedAllocSetCustom(counting_alloc, plain_free);
    return true;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) {
    static const bool installed = install_counting_allocator();
    (void)installed;
    impl_ = std::make_unique<Impl>(world);
}

std::size_t PhysicsWorld::bullet_allocations() {
    return g_bullet_allocations.load(std::memory_order_relaxed);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::fixed_step(double dt) { impl_->step(dt); }

void PhysicsWorld::scene_unloaded() {
    // The old scene's colliders have left one by one as they were destroyed; what remains
    // survives the load. An empty world starts the new scene with a fresh broadphase.
    if (impl_->colliders.empty() && impl_->bodies.empty()) {
        impl_->tracker.clear();
        impl_->broadphase.resetPool(&impl_->dispatcher);
    }
}

Vec3 PhysicsWorld::gravity() const { return vec(impl_->dynamics.getGravity()); }

void PhysicsWorld::set_gravity(const Vec3& g) {
    impl_->dynamics.setGravity(bt(g));
    for (auto& b : impl_->bodies) {
        impl_->apply_mass(*b);
        b->body->activate(true);
    }
}

void PhysicsWorld::ignore_layer_collision(int a, int b, bool ignore) {
    impl_->world.layers().set_collision(a, b, !ignore);
    // Pairs asleep on both sides would otherwise keep their old verdict.
    for (auto& body : impl_->bodies) body->body->activate(true);
}

bool PhysicsWorld::layers_collide(int a, int b) const { return impl_->layers_ok(a, b); }

void* PhysicsWorld::native_world() { return &impl_->dynamics; }

void* PhysicsWorld::native_body(Rigidbody& body) {
    if (!body.slot_) return nullptr;
    impl_->sync_pose(*body.slot_);
    return body.slot_ ? body.slot_->body.get() : nullptr;
}

bool PhysicsWorld::native_collides(const void* native_object, int layer) const {
    return impl_->layers_ok(clamp_layer(layer),
                            Impl::live_layer(static_cast<const btCollisionObject*>(native_object)));
}

void PhysicsWorld::add_wheel_contact(Rigidbody& vehicle, const void* native_ground,
                                     const Vec3& point, const Vec3& normal) {
    const ColliderSlot* ground =
        Impl::slot_of(static_cast<const btCollisionObject*>(native_ground), -1);
    if (!ground || !vehicle.slot_) return;
    impl_->wheel_contacts.push_back(
        {Ref<Collider>(ground->collider), Ref<Rigidbody>(&vehicle), point, normal});
}

std::size_t PhysicsWorld::body_count() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::collider_count() const { return impl_->colliders.size(); }

}  // namespace platform
