#pragma once
// One per drivable vehicle of a level: turns the vehicle's physics contacts into mission events
// for the level manager: collision damage shown as hit points, people run over, water, the route
// points of a guided route, the parking gauge of target zones, the hand-over to the level's next
// vehicle and completion zones.
#include "core/level_loss.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "vehicles/vehicle_type.h"

namespace platform {
class GameObject;
class Image;
class Rigidbody;
class Text;
}  // namespace platform

namespace game {

class GameManagerScript;
class LookAt;

class VehicleCollision : public platform::Component {
    TOLVANEER_COMPONENT(VehicleCollision)
public:
    using VehicleType = game::VehicleType;
    using tg = platform::Event<>;
    using ObjectRef = platform::Ref<platform::GameObject>;

    static constexpr int kCollisionDamage = 5;
    static constexpr float kDamageSpeed = 2;      // m/s; a touch at this speed or slower is free
    static constexpr float kKnockDownSpeed = 0.5f;  // m/s
    static constexpr float kParkingSpeed = 2;     // m/s; the gauge fills only below it
    static constexpr float kGaugeRate = 0.25f;    // per second: full after 4 s in the zone

    platform::Ref<GameManagerScript> gameManager;
    int HP = 0;  // authored starting value
    ObjectRef target2;
    tg OnTrg;
    platform::Ref<LookAt> arrow;
    platform::Ref<platform::Image> parkingSplash;
    ObjectRef totalledSplash;
    platform::Ref<platform::Text> HPText;
    platform::Ref<platform::Image> fuelbar;
    ObjectRef Endtrigger;
    ObjectRef FollowP1;
    ObjectRef FollowP2;
    ObjectRef FollowP3;
    ObjectRef target;
    VehicleType mycar = VehicleType::Bike;  // authored; unset reads as the first kind, as the number 0
    ObjectRef killedpanel;
    bool applydamage = true;
    bool trigcompleted = false;  // a "Target" gauge has filled; never cleared

    void fixed_update() override;
    void on_collision_enter(const platform::Collision& collision) override;
    void on_trigger_enter(platform::Collider& other) override;
    void on_trigger_stay(platform::Collider& other) override;
    void on_trigger_exit(platform::Collider& other) override;

private:
    platform::Rigidbody* body() const;
    float current_speed() const;
    void take_damage();
    void show_hit_points();
    void start_ending(const char* sequence);
    // The level has been won or lost: an ending has begun.
    bool level_decided() const;
    void fail_level(LevelLoss why);
    // One physics step's worth of the parking gauge, at most once a step; true when it has just
    // become full.
    bool gauge_step();
    void set_gauge(float fill);
    void complete_target(platform::GameObject& zone);
    void hand_over(platform::GameObject& zone);

    // The speed the vehicle struck with: a contact reports after the step that resolved it, when
    // the body's velocity is already the one after the impact.
    float speed_before_step_ = 0;
    // The fixed step the gauge last moved in: a body of several colliders stays in a zone once per
    // collider, and the gauge must still take 4 s to fill.
    double gauge_step_time_ = -1;
};

}  // namespace game
