#include "vehicles/health_script.h"

#include "core/game_manager_script.h"
#include "flight/radar_system.h"
#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/asset_release.h"
#include "platform/render/particle_system.h"
#include "platform/type_info.h"
#include "platform/ui/image.h"
#include "platform/util/number_text.h"
#include "platform/vehicles/car_ai_driver.h"
#include "platform/vehicles/driven_vehicle.h"
#include "platform/world.h"

namespace game {

namespace {

// All in seconds. The first two run one after the other in HideCar(), while the two pickup times
// both count from the moment of the pickup, so a pickup is hidden from second 1 to second 10.
constexpr double kWreckDelay = 0.1;
constexpr double kRemoveDelay = 3;
constexpr double kPickupHide = 1;
constexpr double kPickupReturn = 10;

// What was hit: the body's object when the collider belongs to one, as a vehicle's colliders
// often sit on children of the object that carries its tag and health.
platform::GameObject& struck_object(const platform::Collision& collision) {
    return collision.rigidbody ? collision.rigidbody->game_object() : collision.game_object;
}

}  // namespace

// The names given to invoke() in this class match operation names registered here; rename both
// together.
TOLVANEER_DESCRIBE(HealthScript, "HealthScript") {
    d.field("startingHealth", &HealthScript::startingHealth)
        .field("currentHealth", &HealthScript::currentHealth)
        .field("destroyedObjects", &HealthScript::destroyedObjects)
        .field("NotDestroyedObjects", &HealthScript::NotDestroyedObjects)
        .field("HealthBar", &HealthScript::HealthBar)
        .field("SmokeParticle", &HealthScript::SmokeParticle)
        .field("Wheel", &HealthScript::Wheel)
        .field("BackCameraObject", &HealthScript::BackCameraObject)
        .field("isBackCameraOn", &HealthScript::isBackCameraOn)
        .field("gm", &HealthScript::gm)
        .field("ActionAfterHit", &HealthScript::ActionAfterHit)
        .field("pos", &HealthScript::pos)
        .field("fuelbar", &HealthScript::fuelbar)
        .field("PartilcesRevival", &HealthScript::PartilcesRevival)
        .field("NoKilled", &HealthScript::NoKilled)
        .field("ThisKilled", &HealthScript::ThisKilled)
        .field("AllKilled", &HealthScript::AllKilled)
        .field("NoOfKilled", &HealthScript::NoOfKilled)
        .field("slowMo", &HealthScript::slowMo)
        .field("damageactive", &HealthScript::damageactive)
        .field("g", &HealthScript::g)
        .operation("Damage", &HealthScript::Damage)
        .operation("RestoreHealth", &HealthScript::RestoreHealth)
        .operation("UpdateHealth", &HealthScript::UpdateHealth)
        .operation("reSpawnPlayerCar", &HealthScript::reSpawnPlayerCar)
        .operation("OnBackCamera", &HealthScript::OnBackCamera)
        .operation("Damagedelay", &HealthScript::Damagedelay)
        .operation("HealthDeactive", &HealthScript::HealthDeactive)
        .operation("HealtheActive", &HealthScript::HealtheActive)
        .operation("ResetTime", &HealthScript::ResetTime)
        .operation("ResetSlowMo", &HealthScript::ResetSlowMo)
        .routine("HideCar", &HealthScript::HideCar);
}

platform::Rigidbody* HealthScript::body() const { return get_component<platform::Rigidbody>(); }

// Looked up again at every enable, replacing whatever gm held before.
void HealthScript::on_enable() { gm = world().find_object_of_type<GameManagerScript>(); }

// Overwrites any authored currentHealth, so a vehicle begins full.
void HealthScript::start() { currentHealth = startingHealth; }

// Must run before the physics step: by the time a contact is reported, the velocity is already the
// one left after the impact. Without a body the speed counts as 0.
void HealthScript::fixed_update() {
    const platform::Rigidbody* rb = body();
    speed_before_step_ = rb ? glm::length(rb->velocity()) : 0.0f;
}

// The first subtraction applies to every vehicle, whatever its tag and even inside the player's
// delay window. For example, a player at 100 hit for 5 drops to 90 and the bar shows 0.9; a second
// hit for 5 within the window leaves 85 with the bar still at 0.9.
void HealthScript::Damage(float damage) {
    currentHealth -= damage;
    platform::GameObject& self = game_object();
    if (self.compare_tag("Enemy")) {
        debug_log("DamageDoneEnemy" + platform::to_text(damage));
        if (HealthBar) {
            const platform::Vec3 scale = HealthBar->transform().local_scale();
            // Only the z scale follows health: 30 left of 120 gives 0.25.
            pos = platform::Vec3(scale.x, scale.y, currentHealth / startingHealth);
            HealthBar->transform().set_local_scale(pos);
        }
        // An enemy goes at exactly 0, whereas the player below must fall under 0.
        if (currentHealth <= 0 && enabled())
            destroy_enemy();
        else if (currentHealth / startingHealth <= kSmokeFraction)
            show(SmokeParticle, true);
    }
    // Outside the delay window a hit on the player counts twice and shows on the bar.
    if (self.compare_tag("Player") && !damageactive) {
        debug_log("DamageDonePlayer" + platform::to_text(damage));
        currentHealth -= damage;
        if (fuelbar) fuelbar->set_fill_amount(currentHealth / kBarFullHealth);
        if (currentHealth < 0 && enabled()) {
            disable_drivers(false);
            set_enabled(false);
            show(Wheel, false);
            start_routine(&HealthScript::HideCar);
            if (gm) gm->fail_level(LevelLoss::Totalled);
        } else if (currentHealth / startingHealth <= kSmokeFraction) {
            show(SmokeParticle, true);
        }
        // Opens the window; Damagedelay() closes it kDamageDelay seconds later.
        damageactive = true;
        invoke("Damagedelay", kDamageDelay);
    }
}

void HealthScript::destroy_enemy() {
    platform::GameObject& self = game_object();
    self.set_layer(kDestroyedLayer);
    if (platform::Transform* collider = self.transform().find("Collider")) collider->game_object().set_active(false);
    if (gm) gm->IncreamentEnemies();
    show(HealthBar, false);
    disable_drivers(true);
    // Disabled, the component never destroys or counts this enemy again.
    set_enabled(false);
    show(Wheel, false);
    start_routine(&HealthScript::HideCar);
    // The totals are compared after IncreamentEnemies() has been called above; keep that order.
    // NoOfKilled needs an exact match, so with NoKilled at 3 it fires only if the count stands at
    // 3 when this enemy goes. ThisKilled needs no manager.
    if (gm && gm->Total_Enemies == gm->EnemiesKilled) AllKilled.invoke();
    if (gm && NoKilled == gm->EnemiesKilled) NoOfKilled.invoke();
    ThisKilled.invoke();
}

void HealthScript::disable_drivers(bool ai_too) {
    // A wreck is driven no further, whatever drove it: car, truck, bike or plane.
    platform::DrivenVehicle::on(game_object()).switch_off();
    if (ai_too)
        if (auto* ai = get_component<platform::CarAiDriver>()) ai->set_enabled(false);
}

platform::Routine HealthScript::HideCar() {
    // At exactly 0 the intact model stays until the object goes.
    if (currentHealth < 0) {
        currentHealth = 0;
        show(NotDestroyedObjects, false);
        co_await platform::wait_seconds(kWreckDelay);
        show(destroyedObjects, true);
    }
    // An enemy below 0 is removed after 0.1 + 3 = 3.1 seconds, one at exactly 0 after 3. The
    // player's object is kept, which lets reSpawnPlayerCar() bring it back.
    co_await platform::wait_seconds(kRemoveDelay);
    if (game_object().compare_tag("Enemy")) {
        world().destroy(game_object());
        world().system<platform::AssetRelease>().request();
    }
}

void HealthScript::RestoreHealth() {
    currentHealth = startingHealth;
    // The bar is measured against a fixed 100, not startingHealth: a vehicle that starts with 80
    // fills it to 0.8.
    if (fuelbar) fuelbar->set_fill_amount(startingHealth / kBarFullHealth);
    show(SmokeParticle, false);
    show(PartilcesRevival, true);
    if (PartilcesRevival)
        if (auto* particles = PartilcesRevival->get_component<platform::ParticleSystem>()) particles->play();
}

// Adds 30 percent, capped at the starting value: with a start of 100, 50 becomes 65 and 80 stops
// at 100. The bar is not redrawn here.
void HealthScript::UpdateHealth() { currentHealth = std::min(startingHealth, currentHealth * kHealBoost); }

void HealthScript::reSpawnPlayerCar() {
    currentHealth = startingHealth * 0.5f;
    show(NotDestroyedObjects, true);
    show(destroyedObjects, false);
    show(SmokeParticle, false);
    platform::Transform& t = transform();
    // Resetting the rotation first stands the vehicle upright, so its own up direction matches the
    // world's when it is lifted by 3.
    t.set_rotation(platform::Quat(1, 0, 0, 0));
    t.translate(platform::Vec3(0, 3, 0));
    if (auto* rb = body()) rb->isKinematic = false;
}

// A toggle: the radar is off while the back camera is on.
void HealthScript::OnBackCamera() {
    // The vehicle's radar, on the vehicle or on one of its parts (the shared radar prefab).
    auto* radar = game_object().get_component_in_children<RadarSystem>(true);
    if (isBackCameraOn) {
        show(BackCameraObject, false);
        if (radar) radar->set_enabled(true);
        isBackCameraOn = false;
    } else {
        show(BackCameraObject, true);
        if (radar) radar->set_enabled(false);
        isBackCameraOn = true;
    }
}

void HealthScript::Damagedelay() { damageactive = false; }
void HealthScript::HealthDeactive() { show(g, false); }
void HealthScript::HealtheActive() { show(g, true); }
void HealthScript::ResetTime() { world().set_time_scale(1); }
void HealthScript::ResetSlowMo() { slowMo = false; }

void HealthScript::on_collision_enter(const platform::Collision& collision) {
    platform::GameObject& other = struck_object(collision);
    const float speed = speed_before_step_;
    if (game_object().compare_tag("Player")) {
        if (!other.compare_tag("Enemy")) {
            if (speed > kWallSpeed) {
                Damage(kWallDamage);
                debug_log("Extrabhair");
            }
        } else if (auto* enemy = other.get_component<HealthScript>(); enemy && enemy->ActionAfterHit == EnemyAi::Attack) {
            // The takedown moment belongs to a level still being played: once it is won or lost,
            // time runs on at its own pace to the result.
            if (enemy->currentHealth <= kSlowMoEnemyHealth && !slowMo && speed > kSlowMoSpeed && !level_decided())
                start_slow_motion();
            // A fast enemy ramming a slow player hurts less.
            const bool glancing = enemy->speed_before_step() > kRamSpeed && speed < kRamSpeed;
            Damage(glancing ? kGlancingRamDamage : kRamDamage);
        }
    }
    if (other.compare_tag("Explosive")) {
        if (game_object().compare_tag("Enemy") && gm) gm->CameraActive = false;
        other.set_active(false);
        Damage(kExplosiveDamage);
    }
}

bool HealthScript::level_decided() const { return gm && gm->ended; }

void HealthScript::start_slow_motion() {
    slowMo = true;
    if (gm) start_routine(gm->ZoomCamera(), "ZoomCamera");
    // Both delays below are in game time. At half speed the 1 second of slow motion lasts 2 real
    // seconds; the remaining 4 of the 5 second cooldown then pass at normal speed, about 6 real
    // seconds in all.
    world().set_time_scale(kSlowMoScale);
    invoke("ResetTime", kSlowMoLength);
    invoke("ResetSlowMo", kSlowMoCooldown);
}

void HealthScript::on_trigger_enter(platform::Collider& other_collider) {
    platform::GameObject& pickup = other_collider.game_object();
    // At full health a pickup is left where it is.
    if (!pickup.compare_tag("Health") || currentHealth == startingHealth) return;
    // There is no check of the vehicle's own tag, so enemies can use pickups too. g must be set
    // before the two delayed calls run, as they act on whatever it holds then.
    RestoreHealth();
    g = pickup;
    invoke("HealthDeactive", kPickupHide);
    invoke("HealtheActive", kPickupReturn);
    if (auto* sound = pickup.get_component<platform::AudioSource>(); sound && !sound->is_playing()) sound->play();
}

}  // namespace game
