/*
 * Converts between Key values and their names through one table whose order must match the enum,
 * since a key's number is its index there.
 */
#include "platform/input/key.h"

#include <array>

namespace platform {

namespace {

// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Escape", "Space", "Return", "Tab", "Backspace",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on

static_assert(!kNames.back().empty(), "every key has a name");

}  // namespace

std::string_view key_name(Key key) {
    const auto i = static_cast<std::size_t>(key);
    // Key::Count and other values outside the table give an empty view.
    return i < kKeyCount ? kNames[i] : std::string_view();
}

std::optional<Key> key_from_name(std::string_view name) {
    // The match is exact and case-sensitive: "escape" finds nothing, while "Escape" gives
    // Key::Escape.
    for (std::size_t i = 0; i < kKeyCount; ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace platform
