#pragma once
// The motorbike package's chase camera: follows a transform from behind, looking a little ahead
// of it, and sits back further as the followed bike speeds up.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {

class BikeController;
class GameObject;

class BikeCamera : public Component {
    TOLVANEER_COMPONENT(BikeCamera)
public:
    Ref<GameObject> target;       // the followed transform
    Ref<BikeController> bike;     // the followed bike controller
    float distance = 4.5f;        // metres behind at a standstill
    float height = 1.8f;          // metres above
    float speedPullBack = 0.05f;  // extra metres behind per m/s of the bike's speed
    float followDamping = 6;      // per second

    void late_update() override;
};

}  // namespace platform
