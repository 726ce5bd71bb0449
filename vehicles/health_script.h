#pragma once
// Health of the player's vehicle (tagged "Player") and of enemy vehicles (tagged "Enemy") in
// combat levels; its own tag decides which rules apply. It takes damage from collisions and
// explosives, shows it, destroys vehicles whose health runs out, counts destroyed enemies through
// the level manager, fails the level when the player is destroyed, restores health from pickups
// and slows time for a moment when the player rams a nearly dead enemy.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/named_enum.h"
#include "platform/routine.h"

namespace platform {
class GameObject;
class Image;
class Rigidbody;
}  // namespace platform

namespace game {

class GameManagerScript;

class HealthScript : public platform::Component {
    TOLVANEER_COMPONENT(HealthScript)
public:
    enum class EnemyAi : int { Attack = 0, Run = 1, None = 2 };
    friend constexpr platform::EnumNames<EnemyAi, 3> enum_names(EnemyAi) {
        return {{{"Attack", EnemyAi::Attack}, {"Run", EnemyAi::Run}, {"None", EnemyAi::None}}};
    }
    using TriggerEvents = platform::Event<>;
    using ObjectRef = platform::Ref<platform::GameObject>;

    // A destroyed enemy moves to this layer, which the level sets to ignore the vehicles.
    static constexpr int kDestroyedLayer = 19;
    static constexpr float kBarFullHealth = 100;  // the player's bar is full at 100
    static constexpr float kSmokeFraction = 0.5f;
    static constexpr double kDamageDelay = 5;  // seconds of the player's damage-delay window
    static constexpr float kWallDamage = 2;
    static constexpr float kWallSpeed = 3;  // m/s
    static constexpr float kRamDamage = 5;
    static constexpr float kGlancingRamDamage = 3;
    static constexpr float kRamSpeed = 5;  // m/s
    static constexpr float kExplosiveDamage = 300;
    static constexpr float kSlowMoEnemyHealth = 20;
    static constexpr float kSlowMoSpeed = 2.5f;  // m/s
    static constexpr double kSlowMoScale = 0.5;
    static constexpr double kSlowMoLength = 1;    // seconds of game time
    static constexpr double kSlowMoCooldown = 5;  // seconds of game time
    static constexpr float kHealBoost = 1.3f;

    float startingHealth = 100;
    float currentHealth = 0;
    ObjectRef destroyedObjects;
    ObjectRef NotDestroyedObjects;
    ObjectRef HealthBar;
    ObjectRef SmokeParticle;
    ObjectRef Wheel;
    ObjectRef BackCameraObject;
    bool isBackCameraOn = false;
    platform::Ref<GameManagerScript> gm;  // found in the scene when enabled
    EnemyAi ActionAfterHit = EnemyAi::Attack;
    platform::Vec3 pos{0};  // the last health-bar scale
    platform::Ref<platform::Image> fuelbar;
    ObjectRef PartilcesRevival;
    int NoKilled = 0;
    TriggerEvents ThisKilled;
    TriggerEvents AllKilled;
    TriggerEvents NoOfKilled;
    bool slowMo = false;
    bool damageactive = false;
    ObjectRef g;  // the health pickup taken last

    void on_enable() override;
    void start() override;
    void fixed_update() override;
    void on_collision_enter(const platform::Collision& collision) override;
    void on_trigger_enter(platform::Collider& other) override;

    void Damage(float damage);
    void RestoreHealth();
    void UpdateHealth();
    void reSpawnPlayerCar();
    void OnBackCamera();
    void Damagedelay();
    void HealthDeactive();
    void HealtheActive();
    void ResetTime();
    void ResetSlowMo();
    platform::Routine HideCar();

    // The speed this vehicle had before the current physics step, which is the speed it struck
    // with: contacts report after the step that resolved them.
    float speed_before_step() const { return speed_before_step_; }

private:
    platform::Rigidbody* body() const;
    void destroy_enemy();
    // The level has been won or lost: an ending has begun.
    bool level_decided() const;
    void start_slow_motion();
    void disable_drivers(bool ai_too);

    float speed_before_step_ = 0;
};

}  // namespace game
