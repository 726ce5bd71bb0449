#pragma once
// An input for a played script that carries no step out and reports each one done, for runs
// that time or shake the script player itself; a run overrides the calls it watches.
#include <string>
#include <string_view>

#include "app/script_player.h"

namespace testing_support {

class IdleScriptInput : public app::ScriptInput {
public:
    std::string tap(std::string_view) override { return {}; }
    std::string hold(std::string_view, bool) override { return {}; }
    std::string set_axis(std::string_view, float) override { return {}; }
    std::string set_key(std::string_view, bool) override { return {}; }
    std::string swipe(std::string_view) override { return {}; }
    std::string close_interstitial() override { return {}; }
    void set_focus(bool) override {}
    void quit() override {}
};

}  // namespace testing_support
