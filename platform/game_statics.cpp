#include "platform/game_statics.h"

#include <vector>

namespace platform {

namespace {

// A function's static, so registrations from any file's static initialisation find it built.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

void add_game_static_reset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void reset_game_statics() {
    for (const auto& reset : resets()) reset();
}

}  // namespace platform
