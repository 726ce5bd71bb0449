#pragma once
// The script's input, delivered to the world through the engine's own input and UI models, the
// same way the window's mouse, keys and gestures reach them.
#include "app/input_script.h"
#include "app/script_player.h"
#include "platform/world.h"

namespace app {

// The key and axis names the engine's input knows.
InputNames engine_input_names();

class WorldInput final : public ScriptInput {
public:
    explicit WorldInput(platform::World& world) : world_(world) {}

    std::string tap(std::string_view object_path) override;
    std::string hold(std::string_view object_path, bool down) override;
    std::string set_axis(std::string_view axis, float value) override;
    std::string set_key(std::string_view key, bool down) override;
    std::string swipe(std::string_view direction) override;
    std::string close_interstitial() override;
    void set_focus(bool focused) override { world_.set_focus(focused); }
    void quit() override { world_.request_quit(); }

private:
    platform::World& world_;
};

}  // namespace app
