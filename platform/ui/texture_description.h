#pragma once
// How a GUI texture looks. The repository holds no images: each texture is a small description
// (size in pixels, a shape and a colour) read from <assets>/textures/textures.json, which the
// desktop draws as flat shapes and headless code reads for sizes:
//   {"textures": {"radar/blip": {"size": [16, 16], "shape": "disc", "color": [1, 0.2, 0.2, 1]}}}
// Shapes: "square" fills the rect; "disc" and "ring" are the circle inscribed in it (a ring is its
// rim, `thickness` pixels wide at the texture's size); "arrow" points to the rect's top edge;
// "sweep" is a wedge from the centre to the top edge, fading out behind its leading side.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

enum class TextureShape { Square, Disc, Ring, Arrow, Sweep };

struct TextureDescription {
    std::string name;
    Vec2 size{0};
    TextureShape shape = TextureShape::Square;
    Color color{1, 1, 1, 1};
    float thickness = 2;
};

// Reads the whole textures file. On a fault returns false with a message naming the texture and
// the key, and leaves `out` untouched.
bool parse_textures(const nlohmann::json& file, std::vector<TextureDescription>& out,
                    std::string& error);

}  // namespace platform
