#pragma once
// Sits on the hit-point text and keeps a reference to it; the contact rules write the text.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Text;
}

namespace game {

class HPScript : public platform::Component {
    TOLVANEER_COMPONENT(HPScript)
public:
    platform::Ref<platform::Text> HP;

    void start() override;
};

}  // namespace game
