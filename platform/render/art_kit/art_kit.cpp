/*
 * Turns a scene's model entry into a mesh by way of one table that pairs names with builder
 * functions. Reading checks the keys, the name and the size and yields a ModelDef; making looks
 * the name up again and calls its builder. The second check matters for a ModelDef filled in by
 * code, which never went through the reader.
 */
#include "platform/render/art_kit/art_kit.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/field_traits.h"
#include "platform/render/art_kit/art_kit_parts.h"

namespace platform {

namespace {

using Build = Mesh (*)(const Vec3&);

// The length is spelled out: a 22nd row does not compile, but a removed row leaves an empty name
// and a null builder at the end unless the count drops too.
constexpr std::array<std::pair<std::string_view, Build>, 21> kModels{{
    {"car", art_kit::car},
    {"sports_car", art_kit::sports_car},
    {"pickup", art_kit::pickup},
    {"jeep", art_kit::jeep},
    {"truck", art_kit::truck},
    {"trailer", art_kit::trailer},
    {"bike", art_kit::bike},
    {"rider", art_kit::rider},
    {"plane", art_kit::plane},
    {"wheel", art_kit::wheel},
    {"propeller", art_kit::propeller},
    {"road", art_kit::road},
    {"runway", art_kit::runway},
    {"tree", art_kit::tree},
    {"building", art_kit::building},
    {"fence", art_kit::fence},
    {"lamp_post", art_kit::lamp_post},
    {"ramp", art_kit::ramp},
    {"drum", art_kit::drum},
    {"parking_bay", art_kit::parking_bay},
    {"water", art_kit::water},
}};

// Derived at compile time, so the names cannot drift from the table. Its static storage keeps the
// span from model_names() valid for the whole run.
constexpr std::array<std::string_view, kModels.size()> kNames = [] {
    std::array<std::string_view, kModels.size()> names{};
    for (std::size_t i = 0; i < kModels.size(); ++i) names[i] = kModels[i].first;
    return names;
}();

std::string name_list() {
    std::string out;
    for (std::string_view n : kNames) (out += out.empty() ? "" : ", ") += n;
    return out;
}

}  // namespace

std::span<const std::string_view> model_names() { return kNames; }

Mesh make_model(const ModelDef& model) {
    const auto it = std::find_if(kModels.begin(), kModels.end(),
                                 [&](const auto& m) { return m.first == model.name; });
    if (it == kModels.end())
        throw FieldError{"expected \"model\" to be one of " + name_list() + ", not \"" + model.name +
                         "\""};
    // A size of 0 goes through as it is, leaving the builder to use its own dimensions.
    return it->second(model.size);
}

ModelDef read_model_def(const nlohmann::json& j) {
    const char* form = "{\"model\": name, \"size\": [x, y, z]}";
    detail::expect(j.is_object() && j.contains("model") && j["model"].is_string(), form);
    // A misspelt "size" is reported here instead of quietly giving the default dimensions.
    for (const auto& [key, _] : j.items())
        if (key != "model" && key != "size")
            throw FieldError{"unknown key \"" + key + "\"; expected " + form};
    ModelDef model;
    model.name = j["model"].get<std::string>();
    if (std::find(kNames.begin(), kNames.end(), model.name) == kNames.end())
        throw FieldError{"expected \"model\" to be one of " + name_list() + ", not \"" + model.name +
                         "\""};
    if (j.contains("size")) {
        const auto a = detail::read_floats<3>(j["size"], "\"size\" as [x, y, z]");
        model.size = {a[0], a[1], a[2]};
        // An explicit [0, 0, 0] is refused, although 0 is what the field holds when the key is
        // left out.
        if (!(model.size.x > 0 && model.size.y > 0 && model.size.z > 0))
            throw FieldError{"expected \"size\" above 0 along each axis"};
    }
    return model;
}

}  // namespace platform
