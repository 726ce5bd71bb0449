#include "platform/ui/texture_description.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/util/description_file.h"

namespace platform {

namespace {

using Fault = EntryFault;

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
    only_keys(o, {"size", "shape", "color", "thickness"});
    TextureDescription t;
    t.name = name;
    if (!o.contains("size")) throw Fault{"\"size\" is missing"};
    float size[2];
    numbers(o["size"], "size", 2, 1, 4096, size);
    t.size = Vec2(size[0], size[1]);
    if (o.contains("shape")) {
        const auto& s = o["shape"];
        bool found = false;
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
    return read_description_file(file, "textures", "texture", read_texture, out, error);
}

}  // namespace platform
