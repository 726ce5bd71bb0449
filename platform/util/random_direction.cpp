#include "platform/util/random_direction.h"

#include <cmath>

namespace platform {

Vec3 random_unit_vector(Random& random) {
    // Uniform height and uniform angle give a uniform point on the sphere.
    const float z = random.range(-1.0f, 1.0f);
    const float angle = glm::radians(random.range(0.0f, 360.0f));
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return Vec3(r * std::cos(angle), r * std::sin(angle), z);
}

}  // namespace platform
