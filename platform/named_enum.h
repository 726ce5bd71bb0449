#pragma once
// Enumerations are authored by name ("Car", "MiddleCenter"), never by number, so a scene reads
// plainly and a misspelt or out-of-range value is an error instead of a silent wrong one. Each
// enumeration that is a field gives its names once, beside its declaration, as a function that
// argument lookup finds:
//   constexpr EnumNames<LightType, 3> enum_names(LightType) {
//       return {{{"directional", LightType::Directional}, {"point", LightType::Point}, {"spot",
//       LightType::Spot}}};
//   }
#include <array>
#include <cstddef>
#include <utility>

namespace platform {

template <class E, std::size_t N>
using EnumNames = std::array<std::pair<const char*, E>, N>;

}  // namespace platform
