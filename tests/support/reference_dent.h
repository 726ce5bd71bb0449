#pragma once
// One impact's dent on one mesh the plain way: every contact point against every vertex, in
// order, drawing the jitter as it goes. Tests and benchmarks hold the vehicle's fast dent to it.
#include <span>
#include <vector>

#include "platform/math.h"
#include "platform/util/random.h"
#include "platform/util/random_direction.h"

namespace testing_support {

struct DentParameters {
    platform::Vec3 localVector{0};
    float cos = 1;
    float damageRadius = 0.5f;
    float randomizeVertices = 1;
    float maximumDamage = 0.5f;
    platform::Quat rot{1, 0, 0, 0};
};

// `points` are the contact points in the mesh's local space.
inline void reference_dent(std::vector<platform::Vec3>& vertices,
                           std::span<const platform::Vec3> undamaged,
                           std::span<const platform::Vec3> points, const DentParameters& d,
                           platform::Random& random) {
    const float jitter = d.randomizeVertices * (1.0f / 500);
    for (const platform::Vec3& p : points)
        for (std::size_t k = 0; k < vertices.size(); ++k) {
            platform::Vec3& vertex = vertices[k];
            const float distance = glm::distance(p, vertex);
            if (!(distance < d.damageRadius)) continue;
            const platform::Vec3 displacement =
                d.localVector * ((d.damageRadius - distance) / d.damageRadius * d.cos) +
                platform::random_unit_vector(random) * jitter;
            vertex += d.rot * displacement;
            const platform::Vec3 u = undamaged[k];
            if (d.maximumDamage > 0 && glm::distance(vertex, u) > d.maximumDamage)
                vertex = u + glm::normalize(vertex - u) * d.maximumDamage;
        }
}

}  // namespace testing_support
