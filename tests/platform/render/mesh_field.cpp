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

void expect_refusals(std::initializer_list<Refusal> cases) {
    for (const Refusal& c : cases) {
        std::shared_ptr<platform::Mesh> mesh;
        try {
            read_mesh_field(mesh, c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const platform::FieldError& e) {
            EXPECT_NE(e.message.find(c.says), std::string::npos) << c.text << ": " << e.message;
        }
    }
}

}  // namespace render_testing
