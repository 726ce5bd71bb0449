#pragma once
// A scene's mesh field read from its JSON text the way the scene loader reads it, for the tests of
// what scenes may author there.
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/mesh.h"

namespace render_testing {

// Reads the mesh that `text` authors into `mesh`.
void read_mesh_field(std::shared_ptr<platform::Mesh>& mesh, std::string_view text);

// The error `text` is refused with; a test failure, and an empty message, when it is accepted.
std::string mesh_field_error(std::string_view text);

}  // namespace render_testing
