#pragma once
// The on-screen guide arrow: turns about the vertical axis towards the current route point.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class GameObject;
}

namespace game {

class LookAt : public platform::Component {
    TOLVANEER_COMPONENT(LookAt)
public:
    std::vector<platform::Ref<platform::GameObject>> target;  // the route points in order
    int i = 0;  // the route point pointed at; out of range keeps the last heading

    void update() override;
};

}  // namespace game
