#pragma once
// Enumerations authored by name ("directional", "solidColor") rather than by number, so a scene
// reads plainly and a misspelt or out-of-range value is an error instead of a silent wrong one.
#include <array>
#include <string>
#include <utility>

#include "platform/field_traits.h"

namespace platform {

template <class E, std::size_t N>
using EnumNames = std::array<std::pair<const char*, E>, N>;

template <class E, std::size_t N>
struct NamedEnumTraits {
    static std::string kind() { return "name"; }
    static void read(E& v, const nlohmann::json& j, const EnumNames<E, N>& names) {
        std::string choices;
        for (std::size_t i = 0; i < N; ++i)
            choices += (i ? (i + 1 == N ? " or " : ", ") : "") + std::string(names[i].first);
        detail::expect(j.is_string(), ("one of " + choices).c_str());
        for (const auto& [name, value] : names)
            if (j.get_ref<const std::string&>() == name) {
                v = value;
                return;
            }
        throw FieldError{"expected one of " + choices + ", not \"" + j.get<std::string>() + "\""};
    }
    static std::string text(E v, const EnumNames<E, N>& names) {
        for (const auto& [name, value] : names)
            if (value == v) return name;
        return "?";
    }
};

}  // namespace platform
