#pragma once
// A simple emitter (smoke, sparks, explosions). While playing it emits `rate_over_time` particles
// per second plus `burst_count` at the start of each cycle of `duration` seconds, in a 25° cone
// about its object's up axis; particles live `start_lifetime` seconds in world space under
// `gravity_modifier` × 9.81 m/s² and game (scaled) time. A looping system plays until stopped; one
// that does not loop stops emitting after `duration` and stops playing when its last particle dies.
// Draws come from a generator of its own, so effects never disturb the game's random sequence.
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
};

class ParticleSystem : public Component {
    TOLVANEER_COMPONENT(ParticleSystem)
public:
    float duration = 5;  // seconds per cycle
    bool loop = true;
    bool play_on_awake = true;
    float start_lifetime = 5;
    float start_speed = 5;
    float start_size = 1;
    Color start_color;
    float gravity_modifier = 0;
    float rate_over_time = 10;
    int burst_count = 0;
    int max_particles = 1000;

    // Starts a stopped system from the beginning; a playing one plays on.
    void play();
    // Stops emitting; the particles in flight live out their lives unless `clear` removes them.
    void stop(bool clear = false);
    void clear() { particles_.clear(); }
    // Emits `count` particles now, playing or not (up to max_particles).
    void emit(int count);

    bool is_playing() const { return playing_; }
    bool is_emitting() const { return emitting_; }
    std::size_t particle_count() const { return particles_.size(); }
    std::span<const Particle> particles() const { return particles_; }
    // Seconds into the current cycle.
    double time() const { return cycle_time_; }

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    void burst();

    std::vector<Particle> particles_;
    std::minstd_rand random_;
    double cycle_time_ = 0;
    double emit_debt_ = 0;  // fraction of a particle owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace platform
