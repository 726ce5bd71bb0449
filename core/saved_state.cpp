/*
 * Builds the numbered keys and scene names, and reads a level number back out of a scene name.
 */
#include "core/saved_state.h"

#include <charconv>
#include <limits>

#include "platform/util/number_text.h"

namespace game {

std::string keys::completed(int level) { return "completed" + platform::to_text(level); }
std::string keys::cars(int index) { return "Cars" + platform::to_text(index); }
std::string scenes::level(int number) { return platform::to_text(number); }

std::optional<int> scenes::level_number(std::string_view name) {
    if (name.empty()) return std::nullopt;
    for (char c : name)
        if (c < '0' || c > '9') return std::nullopt;
    int n = 0;
    // Only digits get this far, so the parse can fail only on overflow.
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
    // The largest int is refused because unlocking stores the number plus 1.
    if (n == std::numeric_limits<int>::max()) return std::nullopt;
    return n;
}

}  // namespace game
