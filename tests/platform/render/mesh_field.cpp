/*
 * Parses a test's JSON and hands it to the field reader for shared meshes. The error helper takes
 * the same path but catches only FieldError, so text that is not valid JSON escapes as the
 * parser's own exception.
 */
#include "tests/platform/render/mesh_field.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/field_traits.h"
#include "platform/render/mesh_filter.h"
#include "tests/support/no_refs_reader.h"

namespace render_testing {

void read_mesh_field(std::shared_ptr<platform::Mesh>& mesh, std::string_view text) {
    testing_support::NoRefsReader reader;
    platform::FieldTraits<std::shared_ptr<platform::Mesh>>::read(mesh, nlohmann::json::parse(text),
                                                                 reader);
}

std::string mesh_field_error(std::string_view text) {
    std::shared_ptr<platform::Mesh> mesh;
    try {
        read_mesh_field(mesh, text);
    } catch (const platform::FieldError& e) {
        return e.message;
    }
    ADD_FAILURE() << text << " was accepted";
    return {};
}

}  // namespace render_testing
