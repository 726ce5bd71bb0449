#pragma once
// The builders behind the art kit's model names, one per model; `size` is the asked size or 0.
#include "platform/math.h"
#include "platform/render/mesh.h"

namespace platform::art_kit {

Mesh car(const Vec3& size);
Mesh sports_car(const Vec3& size);
Mesh pickup(const Vec3& size);
Mesh jeep(const Vec3& size);
Mesh truck(const Vec3& size);
Mesh trailer(const Vec3& size);
Mesh bike(const Vec3& size);
Mesh rider(const Vec3& size);
Mesh plane(const Vec3& size);
Mesh wheel(const Vec3& size);
Mesh propeller(const Vec3& size);

Mesh road(const Vec3& size);
Mesh runway(const Vec3& size);
Mesh tree(const Vec3& size);
Mesh building(const Vec3& size);
Mesh fence(const Vec3& size);
Mesh lamp_post(const Vec3& size);
Mesh ramp(const Vec3& size);
Mesh drum(const Vec3& size);
Mesh parking_bay(const Vec3& size);
Mesh water(const Vec3& size);

}  // namespace platform::art_kit
