#include "flight/plane_collisions.h"

#include "core/game_manager_script.h"
#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/type_info.h"
#include "platform/ui/image.h"
#include "platform/vehicles/auto_follow_camera.h"
#include "platform/world.h"

namespace game {

TOLVANEER_DESCRIBE(PlaneCollisions, "PlaneCollisions") {
    d.field("explosionParticle", &PlaneCollisions::explosionParticle)
        .field("splash", &PlaneCollisions::splash)
        .field("explosionSound", &PlaneCollisions::explosionSound)
        .field("splashSound", &PlaneCollisions::splashSound)
        .field("planeVelocity", &PlaneCollisions::planeVelocity)
        .field("parkingSplash", &PlaneCollisions::parkingSplash)
        .field("briefshow", &PlaneCollisions::briefshow)
        .field("MidBriefPanel", &PlaneCollisions::MidBriefPanel)
        .field("FalseRadarpoint", &PlaneCollisions::FalseRadarpoint)
        .field("RunwayRadarObject", &PlaneCollisions::RunwayRadarObject)
        .field("LFailWrong", &PlaneCollisions::LFailWrong)
        .field("MCamera", &PlaneCollisions::MCamera);
}

// Overwrites planeVelocity each frame, so a value set elsewhere does not last. Without a rigidbody
// the speed is 0, which counts as rolling and can never be a crash.
void PlaneCollisions::update() {
    const auto* rb = get_component<platform::Rigidbody>();
    planeVelocity = rb ? glm::length(rb->velocity()) : 0.0f;
}

// Looked up by object name on each call instead of being cached. When the object or its script is
// absent this returns null, and the ending is silently dropped.
GameManagerScript* PlaneCollisions::manager() const {
    platform::GameObject* object = world().find(GameManagerScript::kObjectName);
    return object ? object->get_component<GameManagerScript>() : nullptr;
}

bool PlaneCollisions::level_decided() const {
    const GameManagerScript* gm = manager();
    return gm && gm->ended;
}

void PlaneCollisions::start_ending(const char* sequence) {
    if (GameManagerScript* gm = manager()) gm->start_routine(sequence);
}

void PlaneCollisions::fail_level(LevelLoss why) {
    if (GameManagerScript* gm = manager()) gm->fail_level(why);
}

void PlaneCollisions::set_gauge(float fill) {
    if (parkingSplash) parkingSplash->set_fill_amount(fill);
}

void PlaneCollisions::on_trigger_enter(platform::Collider& other) {
    // The briefing comes once per level; play stays frozen until its OK restores time.
    if (!other.game_object().compare_tag("briefpoint") || briefshow) return;
    show(MidBriefPanel, true);
    show(FalseRadarpoint, false);
    show(RunwayRadarObject, true);
    world().set_time_scale(0);
    // Nothing in this class clears the flag, so later briefing points have no effect.
    briefshow = true;
}

void PlaneCollisions::on_trigger_stay(platform::Collider& other) {
    platform::GameObject& zone = other.game_object();
    if (zone.compare_tag("Runway") && planeVelocity < kRollingSpeed && parkingSplash) {
        const float dt = static_cast<float>(world().time().fixed_delta);
        parkingSplash->set_fill_amount(parkingSplash->fill_amount() + kGaugeRate * dt);
        if (parkingSplash->fill_amount() == 1.0f) {
            // An inactive runway cannot fill the gauge a second time.
            zone.set_active(false);
            start_ending("LevelComplete");
            set_gauge(0);
        }
    }
    // Every step inside fails again; the manager acts on the first ending only. A level already
    // won or lost shows no wrong-runway message: the ending that decided it keeps its reason.
    if (zone.compare_tag("FalseRunway") && !level_decided()) {
        show(LFailWrong, true);
        fail_level(LevelLoss::WrongRunway);
    }
}

// Progress is lost on leaving: three seconds of rolling, a fill of 0.45, starts again from 0.
void PlaneCollisions::on_trigger_exit(platform::Collider& other) {
    if (other.game_object().compare_tag("Runway")) set_gauge(0);
}

// Bullets never count as a crash, whatever the speed. A touch at exactly kCrashSpeed is still
// survived, since only a higher speed gets past this test.
void PlaneCollisions::on_collision_enter(const platform::Collision& collision) {
    // The speed is the last frame's, the one the plane came in with.
    if (collision.game_object.compare_tag("Bullet") || planeVelocity <= kCrashSpeed) return;
    debug_log(collision.game_object.name());
    debug_log("PlaneHit");
    if (MCamera)
        if (auto* follow = MCamera->get_component<platform::AutoFollowCamera>())
            follow->clear_target();
    show(explosionParticle, true);
    if (auto* source = get_component<platform::AudioSource>()) {
        // The clip has to be assigned before play(), as the plane's one audio source may be
        // holding another sound.
        source->clip = explosionSound;
        source->play();
    }
    // Reached even when the camera, particle or audio source is absent, so a crash still reports
    // the loss.
    fail_level(LevelLoss::Crashed);
}

}  // namespace game
