/*
 * Rolls a mesh by offsetting its vertices from a copy taken at start, and answers bodies entering
 * the trigger with particles and a sound. Each update computes every height afresh from rest_ and
 * the world's time, so errors never build up from frame to frame.
 */
#include "platform/render/water_surface.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/particle_system.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(WaterSurface, "WaterSurface") {
    d.field("waveHeight", &WaterSurface::waveHeight)
        .field("waveLength", &WaterSurface::waveLength)
        .field("waveSpeed", &WaterSurface::waveSpeed)
        .field("splash", &WaterSurface::splash)
        .field("splashParticles", &WaterSurface::splashParticles)
        .field("splashSound", &WaterSurface::splashSound);
}

void WaterSurface::start() {
    if (auto* filter = game_object().get_component<MeshFilter>(); filter && filter->shared_mesh) {
        rest_ = filter->mesh().vertices();
        moved_ = rest_;
    }
}

void WaterSurface::update() {
    auto* filter = game_object().get_component<MeshFilter>();
    // The negated comparison also turns away a NaN wave length, and zero never reaches the
    // division below.
    if (!filter || rest_.empty() || !(waveLength > 0)) return;
    Mesh& mesh = filter->mesh();
    if (mesh.vertex_count() != rest_.size()) return;  // someone else gave it another mesh
    const float k = 6.2831853f / waveLength;
    // Phase in radians: with the defaults k is about 0.698 and t grows by about 1.047 a second, so
    // the first swell repeats every 6 seconds, which is 9 / 1.5.
    const auto t = static_cast<float>(world().time().time) * waveSpeed * k;
    // Two crossing swells, so the surface never looks like a single sheet sliding by.
    for (std::size_t i = 0; i < rest_.size(); ++i) {
        const Vec3& p = rest_[i];
        // The first swell runs towards negative x and the second, longer one towards positive z.
        // Halving keeps the sum of the two sines within waveHeight: at 0.12 each adds at most
        // 0.06.
        moved_[i] = p + Vec3(0,
                             waveHeight * 0.5f *
                                 (std::sin(k * p.x + t) + std::sin(k * 0.7f * p.z - t * 0.8f)),
                             0);
    }
    mesh.set_vertices(moved_);
    mesh.recalculate_normals();
}

void WaterSurface::on_trigger_enter(Collider& other) {
    Rigidbody* body = other.attached_rigidbody();
    if (!body) return;
    const Vec3 at = body->transform().position();
    const Vec3 surface = transform().position();
    if (splash) {
        // The splash takes its height from this object's position, not from the wave passing at
        // that spot.
        splash->transform().set_position(Vec3(at.x, surface.y, at.z));
        splash->emit(splashParticles);
    }
    if (!splashSound.empty())
        if (auto* source = game_object().get_component<AudioSource>())
            source->play_one_shot(splashSound);
}

}  // namespace platform
