#pragma once
// A scene's mesh field read from its JSON text the way the scene loader reads it, for the tests of
// what scenes may author there.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/mesh.h"

namespace render_testing {

// Reads the mesh that `text` authors into `mesh`.
void read_mesh_field(std::shared_ptr<platform::Mesh>& mesh, std::string_view text);

// A mesh field's text and a part of the error it is refused with.
struct Refusal {
    const char* text;
    const char* says;
};

// Each text is refused with an error that says what its case expects; a text accepted is a test
// failure.
void expect_refusals(std::initializer_list<Refusal> cases);

}  // namespace render_testing
