#pragma once
// A field reader for values that hold no references: any "#id" it is asked for is an error, as
// it would be for a field read outside a scene file.
#include <string_view>

#include "platform/field_traits.h"

namespace testing_support {

struct NoRefsReader : platform::FieldReader {
    platform::GameObject* object(std::string_view) override { throw platform::FieldError{"no objects"}; }
    platform::Component* component(std::string_view, bool (*)(const platform::Component*),
                                   std::string_view) override {
        throw platform::FieldError{"no components"};
    }
};

}  // namespace testing_support
