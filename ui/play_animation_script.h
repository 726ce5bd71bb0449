#pragma once
// Puts each layer of an animator into an authored state whenever the object is enabled, for
// props and widgets that loop one animation per layer.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Animator;
}

namespace game {

class PlayAnimationScript : public platform::Component {
    TOLVANEER_COMPONENT(PlayAnimationScript)
public:
    platform::Ref<platform::Animator> animator;  // used when the object has no animator of its own
    std::vector<std::string> stateNames;         // element i is the state for layer i

    void on_enable() override;

    void PlayAnims();
    // Cross-fades layer i to stateAnims[i]; an empty name goes to the layer's empty state "Null".
    void PlayAnims(const std::vector<std::string>& stateAnims);
};

}  // namespace game
