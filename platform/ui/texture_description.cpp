/*
 * Checks the parsed textures file strictly and turns it into descriptions. parse_textures checks
 * the outer shape and hands each entry to read_texture, which reports a problem by throwing a
 * Fault; the catch adds the texture's name and returns false. Results gather in a local list that
 * replaces the caller's once the whole file has passed.
 */
#include "platform/ui/texture_description.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace platform {

namespace {

// Carries a message from the readers to parse_textures, which catches it, so it does not leave
// this code.
struct Fault {
    std::string text;
};

constexpr std::pair<const char*, TextureShape> kShapes[] = {{"square", TextureShape::Square},
                                                            {"disc", TextureShape::Disc},
                                                            {"ring", TextureShape::Ring},
                                                            {"arrow", TextureShape::Arrow},
                                                            {"sweep", TextureShape::Sweep}};

// Reads exactly `count` numbers into `into`, which must have room for them. On a fault part of it
// may already be written. The wording of the message follows the count: 2 means a size, anything
// else a colour.
void numbers(const nlohmann::json& v, const char* key, std::size_t count, float min, float max,
             float* into) {
    const std::string expected = std::string("\"") + key + "\": expected " +
                                 (count == 2 ? "[width, height]" : "[r, g, b, a]") +
                                 " of numbers from " + std::to_string(static_cast<int>(min)) +
                                 " to " + std::to_string(static_cast<int>(max));
    if (!v.is_array() || v.size() != count) throw Fault{expected};
    for (std::size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) throw Fault{expected};
        const double d = v[i].get<double>();
        // Written as a negated range test so that a NaN, which fails both comparisons, is refused
        // as well.
        if (!(d >= min && d <= max)) throw Fault{expected};
        into[i] = static_cast<float>(d);
    }
}

TextureDescription read_texture(const std::string& name, const nlohmann::json& o) {
    if (!o.is_object()) throw Fault{"expected an object"};
    // Unknown keys are faults, so a misspelt optional key is reported instead of silently leaving
    // the default.
    for (const auto& [key, _] : o.items())
        if (key != "size" && key != "shape" && key != "color" && key != "thickness")
            throw Fault{"unknown key \"" + key + "\""};
    TextureDescription t;
    t.name = name;
    // Tested before the lookup, because operator[] on a const json object requires the key to
    // exist.
    if (!o.contains("size")) throw Fault{"\"size\" is missing"};
    float size[2];
    numbers(o["size"], "size", 2, 1, 4096, size);
    t.size = Vec2(size[0], size[1]);
    if (o.contains("shape")) {
        const auto& s = o["shape"];
        bool found = false;
        // The type test comes first: get_ref on a non-string would throw the library's own
        // exception, which the catch for Fault does not take.
        if (s.is_string())
            for (const auto& [n, shape] : kShapes)
                if (s.get_ref<const std::string&>() == n) t.shape = shape, found = true;
        if (!found) throw Fault{"\"shape\": expected square, disc, ring, arrow or sweep"};
    }
    if (o.contains("color")) {
        float c[4];
        numbers(o["color"], "color", 4, 0, 1, c);
        t.color = Color{c[0], c[1], c[2], c[3]};
    }
    if (o.contains("thickness")) {
        const auto& v = o["thickness"];
        if (!v.is_number() || !(v.get<double>() > 0 && v.get<double>() <= 4096))
            throw Fault{"\"thickness\": expected a number of pixels above 0"};
        t.thickness = v.get<float>();
    }
    return t;
}

}  // namespace

bool parse_textures(const nlohmann::json& file, std::vector<TextureDescription>& out,
                    std::string& error) {
    // A further key beside "textures" is refused too. An empty "textures" object is accepted and
    // leaves the caller with an empty list.
    if (!file.is_object() || file.size() != 1 || !file.contains("textures") ||
        !file["textures"].is_object()) {
        error = "expected {\"textures\": {\"name\": {...}, ...}}";
        return false;
    }
    std::vector<TextureDescription> textures;
    for (const auto& [name, value] : file["textures"].items()) {
        try {
            if (name.empty()) throw Fault{"a texture needs a name"};
            textures.push_back(read_texture(name, value));
        } catch (const Fault& f) {
            error = "texture \"" + name + "\": " + f.text;
            return false;
        }
    }
    out = std::move(textures);
    return true;
}

}  // namespace platform
