#pragma once
// The steering choice of the menu's settings: its two buttons store the buttons or the drag, and
// its label shows the stored choice; the chosen button stands greyed, as the quality buttons do.
// The next level started steers the chosen way.
#include "platform/component.h"
#include "platform/handle.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace game {

enum class Steering;

class SteeringSetting : public platform::Component {
    TOLVANEER_COMPONENT(SteeringSetting)
public:
    platform::Ref<platform::Button> buttonsButton;
    platform::Ref<platform::Button> dragButton;
    platform::Ref<platform::Text> label;  // reads kButtonsText or kDragText

    static constexpr const char* kButtonsText = "Steering: Buttons";
    static constexpr const char* kDragText = "Steering: Drag";

    void on_enable() override;

    // Bound to the two buttons.
    void Buttons();
    void Drag();

private:
    void choose(Steering choice);
    void show(Steering choice);
};

}  // namespace game
