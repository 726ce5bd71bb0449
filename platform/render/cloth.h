#pragma once
// A cloth sheet on its object's mesh (a flag). Game code pushes it through the accelerations; the
// desktop sways the drawn sheet by them. Units are metres per second squared, in world space.
#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class Cloth : public Component {
    TOLVANEER_COMPONENT(Cloth)
public:
    Vec3 external_acceleration{0};
    Vec3 random_acceleration{0};  // the most a random gust adds along each axis

    void on_enable() override;
    void on_disable() override;
};

}  // namespace platform
