#pragma once
// Open water: its mesh (the art kit's "water" grid) rolls in slow waves, and a body that falls
// through its trigger throws up a splash where it enters: `splash` (a particle system, moved to the
// spot) bursts and the object's audio source plays `splashSound`. The trigger is no floor, so a
// vehicle sinks in; what that means for the level is the contact rules' business.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace platform {

class ParticleSystem;

class WaterSurface : public Component {
    TOLVANEER_COMPONENT(WaterSurface)
public:
    float waveHeight = 0.12f;  // metres, crest above the rest level
    float waveLength = 9;      // metres
    float waveSpeed = 1.5f;    // metres per second
    Ref<ParticleSystem> splash;
    int splashParticles = 60;
    AudioClip splashSound;

    void start() override;
    void update() override;
    void on_trigger_enter(Collider& other) override;

private:
    std::vector<Vec3> rest_, moved_;
};

}  // namespace platform
