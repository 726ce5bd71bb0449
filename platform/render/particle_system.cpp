#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/game_object.h"
#include "platform/render/render_registry.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace platform {

namespace {

constexpr float kConeDegrees = 25;

}  // namespace

TOLVANEER_DESCRIBE(ParticleSystem, "ParticleSystem") {
    d.field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("playOnAwake", &ParticleSystem::play_on_awake)
        .field("startLifetime", &ParticleSystem::start_lifetime)
        .field("startSpeed", &ParticleSystem::start_speed)
        .field("startSize", &ParticleSystem::start_size)
        .field("startColor", &ParticleSystem::start_color)
        .field("gravityModifier", &ParticleSystem::gravity_modifier)
        .field("rateOverTime", &ParticleSystem::rate_over_time)
        .field("burstCount", &ParticleSystem::burst_count)
        .field("maxParticles", &ParticleSystem::max_particles)
        .operation("Play", &ParticleSystem::play)
        .operation("Clear", &ParticleSystem::clear);
}

// The same world seed and handle index replay the same draws.
void ParticleSystem::awake() { random_.seed(world().config().seed ^ handle_id().index); }

void ParticleSystem::play() {
    if (playing_) return;
    playing_ = emitting_ = true;
    cycle_time_ = 0;
    emit_debt_ = 0;
    // The clamp bounds only the memory taken up front; a larger max_particles still lets the
    // vector grow.
    particles_.reserve(static_cast<std::size_t>(std::clamp(max_particles, 0, 100000)));
    burst();
}

void ParticleSystem::stop(bool clear_particles) {
    playing_ = emitting_ = false;
    if (clear_particles) clear();
}

void ParticleSystem::burst() {
    if (burst_count > 0) emit(burst_count);
}

void ParticleSystem::emit(int count) {
    // Our own mapping to [0, 1]: the standard distributions differ between library vendors.
    const auto unit = [this] {
        return static_cast<float>(random_() - std::minstd_rand::min()) /
               static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
    };
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat rotation = t.rotation();
    const float max_tilt = glm::radians(kConeDegrees);
    // Room is checked for each particle, so with 990 alive and a limit of 1000, emit(50) adds 10.
    for (int i = 0;
         i < count && particles_.size() < static_cast<std::size_t>(std::max(max_particles, 0));
         ++i) {
        // The square root spreads directions evenly over the cone instead of crowding its axis: a
        // draw of 0.25 tilts 12.5°, half the maximum.
        const float tilt = max_tilt * std::sqrt(unit());
        const float turn = glm::two_pi<float>() * unit();
        const Vec3 local(std::sin(tilt) * std::cos(turn), std::cos(tilt),
                         std::sin(tilt) * std::sin(turn));
        particles_.push_back(
            {origin, rotation * local * start_speed, 0, std::max(start_lifetime, 0.0f)});
    }
}

void ParticleSystem::update() {
    const float dt = static_cast<float>(world().time().delta);
    if (dt <= 0) return;
    const Vec3 gravity(0, -kStandardGravity * gravity_modifier, 0);
    std::erase_if(particles_, [&](Particle& p) {
        p.age += dt;
        if (p.age >= p.lifetime) return true;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        return false;
    });
    if (emitting_) {
        emit_debt_ += std::max(rate_over_time, 0.0f) * dt;
        const int whole = static_cast<int>(emit_debt_);
        emit_debt_ -= whole;
        emit(whole);
        cycle_time_ += dt;
        if (cycle_time_ >= duration) {
            if (loop && duration > 0) {
                cycle_time_ = std::fmod(cycle_time_, static_cast<double>(duration));
                burst();
            } else {
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::on_enable() {
    world().system<RenderRegistry>().add(*this);
    if (play_on_awake) play();
}

void ParticleSystem::on_disable() {
    stop(true);
    world().system<RenderRegistry>().remove(*this);
}

}  // namespace platform
