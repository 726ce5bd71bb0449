#pragma once
// Steering by a drag: while its object's PointerTrigger is held (a wide, see-through zone over
// the lower screen), the pointer's sideways distance from where it went down works an input axis
// as a steering button does, in proportion, up to full lock at `fullLockShare` of the screen's
// width. Let go, hidden or destroyed, it lets go of the axis too, so the car straightens.
#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class PointerTrigger;
}

namespace game {

// The steering a sideways drag of `dx` pixels gives: -1 (full left) … 1 (full right), reaching
// full lock at `full_lock` pixels; 0 when `full_lock` is not a positive distance.
float drag_steer_value(float dx, float full_lock);

class DragSteer : public platform::Component {
    TOLVANEER_COMPONENT(DragSteer)
public:
    std::string axis = "Horizontal";
    float fullLockShare = 0.2f;  // of the screen's width

    bool held() const { return held_; }

    void start() override;
    void update() override;
    void on_disable() override { let_go(); }
    void on_destroy() override;

private:
    void press();
    void let_go();

    platform::Ref<platform::PointerTrigger> trigger_;
    uint32_t down_token_ = 0, up_token_ = 0;
    bool held_ = false;
    bool fresh_ = false;  // pressed; the drag is measured from the pointer at the next update
    float start_x_ = 0;
    float added_ = 0;
};

}  // namespace game
