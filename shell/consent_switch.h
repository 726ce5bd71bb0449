#pragma once
// The consent switch of the menu's settings: it shows the player's stored answer and flips it,
// and the ad service takes the new answer at once. Changing it here answers the splash's question
// too, so it is not asked again.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Text;
}  // namespace platform

namespace game {

class ConsentSwitch : public platform::Component {
    TOLVANEER_COMPONENT(ConsentSwitch)
public:
    platform::Ref<platform::Text> label;  // reads kGivenText or kRefusedText

    static constexpr const char* kGivenText = "Personalised ads: ON";
    static constexpr const char* kRefusedText = "Personalised ads: OFF";

    void on_enable() override;

    // Bound to the switch's button.
    void Toggle();

private:
    void show();
};

}  // namespace game
