#pragma once
// The game's own low-poly models, built by code from the primitives and chosen by name where a
// scene gives an object its mesh:
//   "MeshFilter": {"mesh": {"model": "sports_car"}}
//   "MeshFilter": {"mesh": {"model": "road", "size": [12, 0.1, 80]}}
// A vehicle is built at its own size, or scaled to fill `size` when one is given; props that are
// laid out along their size (roads, runways, fences, buildings, water) keep their details at a
// fixed scale and repeat them instead. Vehicles face +z with their wheels left out: each wheel is
// an object of its own ("wheel") that turns with the ray-cast wheels.
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/render/mesh.h"

namespace platform {

struct ModelDef {
    std::string name;
    Vec3 size{0};  // 0: the model's own size
};

std::span<const std::string_view> model_names();
// Throws FieldError on a name that is not a model.
Mesh make_model(const ModelDef& model);
// {"model": name, "size": [x, y, z]}; size is optional. Throws FieldError on anything else.
ModelDef read_model_def(const nlohmann::json& j);

}  // namespace platform
