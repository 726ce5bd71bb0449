#pragma once
// The open/close animation of a panel. Each toggle() activates the panel and plays the opposite
// of the previous call: a hidden panel always opens, from closed; an authored active panel counts
// as open, so its first toggle closes it. When a closing animation ends the panel deactivates
// itself. With playOnEnable the opening plays from closed each time the panel becomes active.
//
// The animation runs on real time: panels open and close while the game is frozen (pause,
// result panels, the exit prompt). The renderer draws the panel's subtree with its opacity times
// factor() (style Fade) or scaled about its rect's centre by factor() (style Scale).
#include "platform/component.h"
#include "platform/named_enum.h"
#include "platform/type_info.h"

namespace platform {

enum class TweenToggleStyle { Fade = 0, Scale = 1 };
constexpr EnumNames<TweenToggleStyle, 2> enum_names(TweenToggleStyle) {
    return {{{"Fade", TweenToggleStyle::Fade}, {"Scale", TweenToggleStyle::Scale}}};
}

class TweenToggle : public Component {
    TOLVANEER_COMPONENT(TweenToggle)
public:
    float duration = 0.3f;  // seconds, real time
    bool playOnEnable = false;
    TweenToggleStyle style = TweenToggleStyle::Fade;

    void toggle();
    // Activates the panel and plays its opening from closed, as playOnEnable does.
    void play_open();

    // 0 closed … 1 open.
    float factor() const { return factor_; }
    // Whether the last call opened the panel.
    bool opening() const { return opening_; }
    bool playing() const { return playing_; }

    void on_enable() override;
    void update() override;

private:
    float factor_ = 1;
    bool opening_ = true;
    bool playing_ = false;
};

}  // namespace platform
