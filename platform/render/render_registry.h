#pragma once
// What the renderer draws this frame, kept up to date by the components themselves as they are
// enabled and disabled, so drawing never searches the scene. Every list holds enabled components
// of active objects only, in the order they were enabled.
#include <algorithm>
#include <vector>

#include "platform/system.h"

namespace platform {

class Camera;
class Cloth;
class LensFlare;
class Light;
class MeshRenderer;
class ParticleSystem;
class World;

class RenderRegistry : public System {
public:
    explicit RenderRegistry(World&) {}

    // In increasing depth; cameras of equal depth in the order they were enabled.
    void cameras(std::vector<Camera*>& out) const;
    // The first enabled directional light, or none.
    const Light* main_light() const;
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<ParticleSystem*>& particle_systems() const { return particles_; }
    const std::vector<LensFlare*>& lens_flares() const { return flares_; }
    const std::vector<Cloth*>& cloths() const { return cloths_; }

    // Called by the components from on_enable and on_disable.
    template <class T>
    void add(T& c) {
        auto& l = list(static_cast<T*>(nullptr));
        if (std::find(l.begin(), l.end(), &c) == l.end()) l.push_back(&c);
    }
    template <class T>
    void remove(T& c) {
        std::erase(list(static_cast<T*>(nullptr)), &c);
    }

private:
    std::vector<Camera*>& list(Camera*) { return cameras_; }
    std::vector<Light*>& list(Light*) { return lights_; }
    std::vector<MeshRenderer*>& list(MeshRenderer*) { return renderers_; }
    std::vector<ParticleSystem*>& list(ParticleSystem*) { return particles_; }
    std::vector<LensFlare*>& list(LensFlare*) { return flares_; }
    std::vector<Cloth*>& list(Cloth*) { return cloths_; }

    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleSystem*> particles_;
    std::vector<LensFlare*> flares_;
    std::vector<Cloth*> cloths_;
};

}  // namespace platform
