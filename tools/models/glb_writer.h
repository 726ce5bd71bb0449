#pragma once
// Writes a mesh as a glTF 2.0 binary file (.glb) through tinygltf's writer: one node, one
// triangle primitive with positions, normals and COLOR_0 (8-bit, normalised) and a white
// material, so the colours stand as they are. The engine's frame is left-handed and glTF's
// right-handed: x is mirrored and each triangle's winding turned, which is exactly what the
// loader (platform/render/glb_model.h) undoes. The same mesh gives the same bytes every time.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/render/mesh.h"

namespace tools {

struct GlbError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The file's bytes. Throws GlbError on a mesh a file cannot carry: no triangles, or vertices
// without a colour of their own (the renderer's paint has no place in a file).
std::string glb_bytes(const platform::Mesh& mesh, std::string_view name);

// Writes the bytes to `file` through a temporary beside it, so a failed write leaves the old file
// as it was. Throws GlbError saying why it could not.
void write_glb(const platform::Mesh& mesh, std::string_view name,
               const std::filesystem::path& file);

}  // namespace tools
