#pragma once
// The plane of a landing mission: a briefing point pauses for the mid-flight briefing and
// switches the radar to the real runway; rolling slowly on the runway fills the landing gauge and
// a full gauge completes the level; the false runway fails it; hitting anything fast crashes.
#include "core/level_loss.h"
#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class GameObject;
class Image;
}  // namespace platform

namespace game {

class GameManagerScript;

class PlaneCollisions : public platform::Component {
    TOLVANEER_COMPONENT(PlaneCollisions)
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    static constexpr float kRollingSpeed = 2;   // m/s; the gauge fills only below it
    static constexpr float kGaugeRate = 0.15f;  // per second: full after about 6.7 s
    static constexpr float kCrashSpeed = 10;    // m/s; a touch faster than this is a crash

    ObjectRef explosionParticle;
    ObjectRef splash;  // authored, not used by any operation
    platform::AudioClip explosionSound;
    platform::AudioClip splashSound;  // authored, not used by any operation
    float planeVelocity = 0;          // m/s, as measured in the last frame
    platform::Ref<platform::Image> parkingSplash;
    bool briefshow = false;
    ObjectRef MidBriefPanel;  // the gameplay screen's mid-level briefing, closed by its OK
    ObjectRef FalseRadarpoint;
    ObjectRef RunwayRadarObject;
    ObjectRef LFailWrong;
    ObjectRef MCamera;  // carries the auto-follow camera

    void update() override;
    void on_trigger_enter(platform::Collider& other) override;
    void on_trigger_stay(platform::Collider& other) override;
    void on_trigger_exit(platform::Collider& other) override;
    void on_collision_enter(const platform::Collision& collision) override;

private:
    GameManagerScript* manager() const;
    // The level has been won or lost: an ending has begun.
    bool level_decided() const;
    void start_ending(const char* sequence);
    void fail_level(LevelLoss why);
    void set_gauge(float fill);
};

}  // namespace game
