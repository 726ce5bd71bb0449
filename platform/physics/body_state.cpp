// A body's velocities, forces and sleep, as Rigidbody reads and changes them.
#include "platform/physics/internal/physics_impl.h"
#include "platform/physics/rigidbody.h"

namespace platform {

using namespace physics_detail;

Vec3 PhysicsWorld::velocity(const BodySlot& s) const { return vec(s.body->getLinearVelocity()); }

// Waking the body matters: a sleeping one is not integrated, so the new velocity would not move
// it.
void PhysicsWorld::set_velocity(BodySlot& s, const Vec3& v) {
    s.body->setLinearVelocity(bt(v));
    s.body->activate(true);
}

Vec3 PhysicsWorld::angular_velocity(const BodySlot& s) const {
    return vec(s.body->getAngularVelocity());
}

void PhysicsWorld::set_angular_velocity(BodySlot& s, const Vec3& w) {
    s.body->setAngularVelocity(bt(w));
    s.body->activate(true);
}

// Bullet wants the offset from the centre of mass in world axes and returns v + ω × r: at rest but
// spinning at (0, 2, 0), a point 3 along x moves at (0, 0, -6).
Vec3 PhysicsWorld::point_velocity(BodySlot& s, const Vec3& world_point) {
    impl_->sync_pose(s);
    return vec(
        s.body->getVelocityInLocalPoint(bt(world_point) - s.body->getCenterOfMassPosition()));
}

// A null world_point acts through the centre of mass and adds no spin.
void PhysicsWorld::apply_force(BodySlot& s, const Vec3& force, const Vec3* world_point,
                               ForceMode mode) {
    impl_->sync_pose(s);
    // The slot holds isKinematic as last read, the component as it is now; either one being set
    // stops the force.
    if (s.kinematic || s.rb->isKinematic) return;
    btRigidBody& body = *s.body;
    const float m = std::max(s.rb->mass, kMinMass);
    const btVector3 rel =
        world_point ? bt(*world_point) - body.getCenterOfMassPosition() : btVector3(0, 0, 0);
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(bt(force), rel);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division by it: an acceleration of 2 on
            // mass 5 goes in as a force of 10.
            body.applyForce(bt(force * m), rel);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(bt(force), rel);
            break;
        case ForceMode::VelocityChange:
            body.applyImpulse(bt(force * m), rel);
            break;
    }
    body.activate(true);
}

void PhysicsWorld::apply_torque(BodySlot& s, const Vec3& torque, ForceMode mode) {
    impl_->flush();
    if (s.kinematic || s.rb->isKinematic) return;
    btRigidBody& body = *s.body;
    const btVector3 t = bt(torque);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse inertia gives the world inertia tensor, and inertia times the
            // wanted angular acceleration is the torque that produces it.
            body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Setting the velocity directly bypasses the angular factor, so it is applied here:
            // with rotation about y frozen, a change of (0, 3, 0) adds nothing.
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
    body.activate(true);
}

// A body outside the world counts as not sleeping, whatever its activation state.
bool PhysicsWorld::sleeping(const BodySlot& s) const { return s.in_world && !s.body->isActive(); }

void PhysicsWorld::wake(BodySlot& s) { s.body->activate(true); }

}  // namespace platform
