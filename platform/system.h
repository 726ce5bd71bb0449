#pragma once
// An engine module that takes part in the frame: physics, input, audio, the GUI pass, services.
// Systems are created on first use through World::system<S>() and live as long as the world.
namespace platform {

class World;

class System {
public:
    virtual ~System() = default;
    // After fixed_update of all components, once per fixed step (physics steps and reports here).
    virtual void fixed_step(double /*dt*/) {}
    // Frame step 4: queued input is dispatched.
    virtual void dispatch_input() {}
    // After late_update: drawing models, audio playback, services delivering their events.
    virtual void late_frame() {}
    // After the frame's GUI pass.
    virtual void after_gui() {}
    // When a scene load has destroyed the old scene's objects, before the new scene's are live.
    virtual void scene_unloaded() {}
};

}  // namespace platform
