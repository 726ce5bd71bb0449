#include "platform/vehicles/raycast_wheels.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

namespace {

constexpr float kTwoPi = 6.2831853f;
// Share of a wheel's sideways slip its tyre takes out in one step; the rest is what makes a car
// feel light rather than on rails.
constexpr float kSlipCancel = 0.6f;
constexpr float kRollingResistance = 0.15f;  // m/s²
// At most this share of a wheel's closing speed is taken out in one step.
constexpr float kMaxDamperShare = 0.5f;
// Wheels this far clear of the ground, beyond their reach, are off it in a flight rather than a
// bounce.
constexpr float kAirborneClearance = 0.5f;
constexpr float kAirborneTime = 0.1f;  // seconds
// The box searched for the ground around the wheels' rays reaches this far past them, so that
// rounding never leaves out a leaf a ray touches.
constexpr float kNearSlack = 0.01f;  // metres

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The nearest solid surface the vehicle collides with, skipping its own body and every trigger
// (a wreck on a layer that ignores vehicles carries no wheels either).
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* self,
             const PhysicsWorld& physics, int layer)
        : ClosestRayResultCallback(from, to), self_(self), physics_(physics), layer_(layer) {
        // Bullet's default ray against a convex shape is approximate, off by tenths of a metre on
        // a large ground box: enough to shake a suspension. The exact cast costs a little more.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self_ || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) ||
            !physics_.native_collides(o, layer_))
            return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }

    const btCollisionObject* self_;
    const PhysicsWorld& physics_;
    int layer_;
};

// The mass a push at `at` along `dir` moves: at most the wheel's share of the body's, less out on
// a narrow body's side.
float mass_moved(const btRigidBody& body, const Vec3& at, const Vec3& dir, float wheel_mass) {
    const float denominator = body.computeImpulseDenominator(bt(at), bt(dir));
    return denominator > 0 ? std::min(wheel_mass, 1.0f / denominator) : wheel_mass;
}

// The broadphase entries a vehicle's rays may meet: one store for every vehicle, as they step one
// after another, roomy enough from the start that a car driving into a crowd seldom makes it grow.
thread_local std::vector<const btBroadphaseProxy*> near_entries = [] {
    std::vector<const btBroadphaseProxy*> v;
    v.reserve(256);
    return v;
}();

// The broadphase entries whose bounds overlap [lo, hi] and pass the wheels' filter.
const std::vector<const btBroadphaseProxy*>& gather_near(btBroadphaseInterface& broadphase,
                                                         const btVector3& lo, const btVector3& hi,
                                                         const WheelRay& filter) {
    struct Gather : btBroadphaseAabbCallback {
        const WheelRay& filter;
        std::vector<const btBroadphaseProxy*>& out;
        Gather(const WheelRay& f, std::vector<const btBroadphaseProxy*>& o) : filter(f), out(o) {}
        bool process(const btBroadphaseProxy* proxy) override {
            if (filter.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
                out.push_back(proxy);
            return true;
        }
    };
    near_entries.clear();
    Gather gather(filter, near_entries);
    broadphase.aabbTest(lo, hi, gather);
    return near_entries;
}

// The ray from `from` to `to` against the gathered entries it touches, nearest hit kept in `ray`:
// what a cast through the whole world finds, as the ray meets no entry outside them.
void cast_near(const std::vector<const btBroadphaseProxy*>& near, const btVector3& from,
               const btVector3& to, WheelRay& ray) {
    btVector3 dir = to - from;
    dir.normalize();
    btVector3 inverse;
    for (int i = 0; i < 3; ++i) inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    unsigned int signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
    const btScalar length = dir.dot(to - from);
    const btTransform from_t(btMatrix3x3::getIdentity(), from);
    const btTransform to_t(btMatrix3x3::getIdentity(), to);
    for (const btBroadphaseProxy* entry : near) {
        if (ray.m_closestHitFraction == 0) return;
        const btVector3 bounds[2] = {entry->m_aabbMin, entry->m_aabbMax};
        btScalar enter = 1;
        if (!btRayAabb2(from, inverse, signs, bounds, enter, 0, length)) continue;
        auto* o = static_cast<btCollisionObject*>(entry->m_clientObject);
        btCollisionWorld::rayTestSingle(from_t, to_t, o, o->getCollisionShape(),
                                        o->getWorldTransform(), ray);
    }
}

}  // namespace

float wheel_base(const std::vector<Vec3>& mounts) {
    if (mounts.empty()) return 0;
    const auto [lo, hi] = std::minmax_element(
        mounts.begin(), mounts.end(), [](const Vec3& a, const Vec3& b) { return a.z < b.z; });
    return hi->z - lo->z;
}

float grip_limited_steer(float max_degrees, float wheel_base, float speed, float max_lateral) {
    const float v2 = speed * speed;
    if (v2 < 1e-6f) return max_degrees;
    return std::min(max_degrees, glm::degrees(std::atan(wheel_base * max_lateral / v2)));
}

void RaycastWheels::configure(const std::vector<Vec3>& mounts, const SuspensionSetup& setup,
                              bool front_driven, bool rear_driven) {
    setup_ = setup;
    wheels_.clear();
    for (const Vec3& m : mounts) {
        WheelState w;
        w.mount = m;
        w.front = m.z > 0;
        w.driven = w.front ? front_driven : rear_driven;
        wheels_.push_back(w);
    }
}

int RaycastWheels::grounded_count() const {
    return static_cast<int>(std::count_if(wheels_.begin(), wheels_.end(),
                                          [](const WheelState& w) { return w.grounded; }));
}

void* RaycastWheels::cast(PhysicsWorld& physics, Rigidbody& body, float steer_degrees, float dt) {
    if (wheels_.empty() || body.isKinematic || !(dt > 0)) return nullptr;
    auto* world = static_cast<btCollisionWorld*>(physics.native_world());
    auto* self = static_cast<btRigidBody*>(physics.native_body(body));
    if (!world || !self) return nullptr;

    const Transform& t = body.transform();
    const Vec3 up = t.up();
    const float reach = setup_.travel + setup_.radius;

    // Only the first touch after a flight counts: a wheel bouncing on its spring, or rolling on
    // from one piece of ground onto the next, makes no new contact. So the rays look a little
    // further than the wheels reach, to tell a flight from a bounce.
    const bool touching_down = setup_.touchDownContacts && airborne_;
    const float look = reach + (setup_.touchDownContacts ? kAirborneClearance : 0.0f);
    const int layer = body.game_object().layer();
    // One broadphase query finds what all the wheels' rays may meet, instead of one a wheel.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (const WheelState& w : wheels_) {
        const Vec3 from = t.transform_point(w.mount);
        for (const btVector3& p : {bt(from), bt(from - up * look)}) {
            lo.setMin(p);
            hi.setMax(p);
        }
    }
    const btVector3 slack(kNearSlack, kNearSlack, kNearSlack);
    const WheelRay filter(lo, hi, self, physics, layer);
    const auto& near = gather_near(*world->getBroadphase(), lo - slack, hi + slack, filter);

    bool near_ground = false;
    for (WheelState& w : wheels_) {
        w.steerDegrees = w.front ? steer_degrees : 0;
        const Vec3 from = t.transform_point(w.mount);
        const Vec3 to = from - up * look;
        WheelRay ray(bt(from), bt(to), self, physics, layer);
        cast_near(near, bt(from), bt(to), ray);
        const float distance = look * static_cast<float>(ray.m_closestHitFraction);
        near_ground = near_ground || ray.hasHit();
        w.grounded = ray.hasHit() && distance <= reach;
        if (!w.grounded) {
            w.compression = 0;
            continue;
        }
        w.contactPoint = vec(ray.m_hitPointWorld);
        w.contactNormal = glm::normalize(vec(ray.m_hitNormalWorld));
        w.compression = reach - distance;
        if (touching_down)
            physics.add_wheel_contact(body, ray.m_collisionObject, w.contactPoint, w.contactNormal);
    }
    // Off the ground once clear of it for a moment (a ray now and then misses the ground for a
    // step), back on it once a wheel touches.
    clear_for_ = near_ground ? 0.0f : clear_for_ + dt;
    if (clear_for_ >= kAirborneTime)
        airborne_ = true;
    else if (grounded_count() > 0)
        airborne_ = false;
    return self;
}

void RaycastWheels::step(PhysicsWorld& physics, Rigidbody& body, const WheelCommand& command,
                         float dt) {
    auto* self = static_cast<btRigidBody*>(cast(physics, body, command.steerDegrees, dt));
    if (!self) return;
    const Transform& t = body.transform();
    const Vec3 up = t.up();
    const float wheel_mass = std::max(body.mass, 1e-3f) / static_cast<float>(wheels_.size());
    const float omega = kTwoPi * setup_.frequency;
    const float stiffness = omega * omega;                  // per second², per kilogram
    const float damping = 2 * setup_.dampingRatio * omega;  // per second
    const Quat steer = glm::angleAxis(glm::radians(command.steerDegrees), Vec3(0, 1, 0));
    const int driven_on_ground =
        static_cast<int>(std::count_if(wheels_.begin(), wheels_.end(), [](const WheelState& w) {
            return w.grounded && w.driven;
        }));

    // Wheel by wheel, each push changes the body's motion at once, so the next wheel works on
    // what is left: three wheels cancelling the same sway together would overshoot it.
    self->activate(true);
    const float mass = std::max(body.mass, 1e-3f);
    const btVector3 bt_up = bt(up);
    for (WheelState& w : wheels_) {
        // A wheel in the air spins on at the rate it last had.
        w.spinDegrees = std::fmod(w.spinDegrees + w.spinRate * dt + 360.0f, 360.0f);
        if (!w.grounded) continue;
        const btVector3 com = self->getCenterOfMassPosition();
        const Vec3 mount = t.transform_point(w.mount);
        const btVector3 contact = bt(w.contactPoint) - com;

        // Suspension: pushes along the body's up axis, never pulls. The damper works on the mass
        // the wheel actually moves there (little, out on a narrow body's side).
        const float closing =
            -static_cast<float>(self->getVelocityInLocalPoint(contact).dot(bt_up));
        const float up_mass = mass_moved(*self, w.contactPoint, up, wheel_mass);
        const float damper = std::min(up_mass * damping, kMaxDamperShare * up_mass / dt);
        const float load =
            std::max(wheel_mass * stiffness * w.compression + damper * closing, 0.0f);
        self->applyImpulse(bt_up * (load * dt), contact);

        // Tyre frame on the ground plane.
        const Vec3 n = w.contactNormal;
        Vec3 heading = t.rotation() * (w.front ? steer * Vec3(0, 0, 1) : Vec3(0, 0, 1));
        heading -= n * glm::dot(heading, n);
        if (glm::dot(heading, heading) < 1e-8f) continue;
        heading = glm::normalize(heading);
        const Vec3 side = glm::cross(n, heading);

        // Traction acts near the mount's height, so hard cornering does not roll a car over.
        const Vec3 centre = vec(com);
        const Vec3 at = setup_.tractionAtCentre
                            ? w.contactPoint + up * glm::dot(centre - w.contactPoint, up)
                            : mount - up * glm::dot(mount - w.contactPoint, up) * 0.3f;
        const btVector3 rel = bt(at) - com;
        const Vec3 v = vec(self->getVelocityInLocalPoint(rel));
        const float v_long = glm::dot(v, heading);
        const float v_side = glm::dot(v, side);
        w.spinRate = glm::degrees(v_long / std::max(setup_.radius, 0.01f));
        const float max_tyre = setup_.grip * load;

        const float side_denominator = self->computeImpulseDenominator(bt(at), bt(side));
        const float side_mass = side_denominator > 0 ? 1.0f / side_denominator : wheel_mass;
        const float grip = w.front ? 1.0f : command.rearGrip;
        const float lateral = std::clamp(-v_side * side_mass / dt * kSlipCancel * grip,
                                         -max_tyre * grip, max_tyre * grip);

        self->applyImpulse(bt(side * (lateral * dt)), rel);

        // Drive and brakes go on after every wheel's sideways grip, so the push of one wheel is
        // not read as slip by the next, which would steer a car driving straight.
        float longitudinal = 0;
        if (w.driven && driven_on_ground > 0)
            longitudinal += command.drive * mass / static_cast<float>(driven_on_ground);
        const float decel =
            command.brake + (w.front ? 0.0f : command.handbrake) + kRollingResistance;
        // Braking never reverses the wheel's motion within a step, nor rocks the body on its
        // springs: it works on the mass the wheel moves along its heading, as the grip does.
        const float long_mass = mass_moved(*self, at, heading, wheel_mass);
        const float stop =
            std::min(decel * wheel_mass, std::fabs(v_long) * long_mass / dt * kSlipCancel);
        longitudinal -= std::copysign(stop, v_long);
        longitudinal = std::clamp(longitudinal, -max_tyre * 1.5f, max_tyre * 1.5f);
        pushes_.push_back({heading * (longitudinal * dt), at});
    }
    for (const Push& p : pushes_)
        self->applyImpulse(bt(p.impulse), bt(p.at) - self->getCenterOfMassPosition());
    pushes_.clear();
}

void RaycastWheels::skid(PhysicsWorld& physics, Rigidbody& body, float deceleration, float dt) {
    // A body at rest stays at rest, asleep or not: the scrape only ever takes motion out.
    auto* native = static_cast<btRigidBody*>(physics.native_body(body));
    if (!native || !native->isActive()) return;
    auto* self = static_cast<btRigidBody*>(cast(physics, body, 0, dt));
    if (!self) return;
    const Vec3 up = body.transform().up();
    const float wheel_mass = std::max(body.mass, 1e-3f) / static_cast<float>(wheels_.size());
    const Vec3 centre = vec(self->getCenterOfMassPosition());
    for (WheelState& w : wheels_) {
        w.spinRate = 0;  // locked
        if (!w.grounded) continue;
        // At the height of the centre of mass the scrape neither pitches nor rolls the wreck, and
        // out at the wheel it takes a spin out as it takes out the slide.
        const Vec3 at = w.contactPoint + up * glm::dot(centre - w.contactPoint, up);
        const btVector3 rel = bt(at) - self->getCenterOfMassPosition();
        const Vec3 n = w.contactNormal;
        Vec3 v = vec(self->getVelocityInLocalPoint(rel));
        v -= n * glm::dot(v, n);
        const float slide = glm::length(v);
        if (slide < 1e-4f) continue;
        const Vec3 along = v / slide;
        // As the brakes do: never more than stops the wheel's slide within a step.
        const float moved = mass_moved(*self, at, along, wheel_mass);
        const float impulse = std::min(deceleration * wheel_mass * dt, slide * moved * kSlipCancel);
        self->applyImpulse(bt(along * -impulse), rel);
    }
}

}  // namespace platform
