#pragma once
// Meshes from glTF 2.0 binary files (.glb) under assets/, so a model made in a modelling tool
// stands beside the art kit's: "MeshFilter": {"mesh": {"file": "models/crate.glb"}}.
// Every triangle primitive of the file's scene is taken, placed by its nodes, in one mesh. glTF
// is right-handed with +y up and the model's front along +z; the engine keeps up and front and
// mirrors x, which also turns the winding. A vertex takes the colour of its COLOR_0 times its
// material's base colour and keeps it (no paint); a file with neither is painted whole by its
// renderer's colour. Textures are not read.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/render/mesh.h"

namespace platform {

// The mesh of `file`. Throws FieldError saying what is wrong with the file (it cannot be read,
// is no glTF binary, or a buffer it needs is missing, short or of an unusable kind).
Mesh load_glb(const std::filesystem::path& file);

// {"file": "models/name.glb"}: the path under `asset_dir`. Throws FieldError on anything else.
Mesh read_glb_mesh(const nlohmann::json& j, const std::filesystem::path& asset_dir);

}  // namespace platform
