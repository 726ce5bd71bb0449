#pragma once
// A direction drawn uniformly over the unit sphere from the engine's generator, always with two
// draws, so callers that interleave other draws keep a fixed order.
#include "platform/math.h"
#include "platform/util/random.h"

namespace platform {

Vec3 random_unit_vector(Random& random);

}  // namespace platform
