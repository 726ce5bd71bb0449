#pragma once
// The one written form of asset files, so a diff shows what a designer changed and nothing else.
// Scenes and prefabs (the files under scenes/ and prefabs/ but the build list) are tidied with the
// component types' own descriptions: a property or field equal to its default is left out (but
// never inside a prefab instance or its overrides, where it replaces the prefab's value), an
// enumeration given by its number is written by its name, and keys come in one order (an object's
// id, prefab, name, tag, layer, active, transform, overrides, components and children; a
// component's fields in the order its type lists them). Every file is then laid out one way:
// two-space indents, a value on one line when it fits in 120 columns, otherwise one member per
// line; integral numbers without a fraction, others in their shortest form that reads back the
// same.
#include <string>
#include <string_view>

namespace platform {

// The canonical text of the asset file `file` (its path inside the asset folder, such as
// "scenes/1.json", which says whether it is a scene or prefab), ending in a newline. False with
// the loader's message when the loader would refuse the text as it stands (bad JSON, too deep).
bool format_asset(std::string_view file, std::string_view text, std::string& out,
                  std::string& error);

}  // namespace platform
