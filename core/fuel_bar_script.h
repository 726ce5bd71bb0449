#pragma once
// Holds the HUD's fuel bar image for the scene; it has no behaviour of its own.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Image;
}

namespace game {

class FuelBarScript : public platform::Component {
    TOLVANEER_COMPONENT(FuelBarScript)
public:
    platform::Ref<platform::Image> fuelBar;
};

}  // namespace game
