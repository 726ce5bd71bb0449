#pragma once
// A light source. The renderer shades the scene with one directional light, the first enabled
// one; it shines along its object's forward axis.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/named_enum.h"

namespace platform {

enum class LightType { Directional, Point, Spot };
constexpr EnumNames<LightType, 3> enum_names(LightType) {
    return {{{"Directional", LightType::Directional},
             {"Point", LightType::Point},
             {"Spot", LightType::Spot}}};
}

class Light : public Component {
    TOLVANEER_COMPONENT(Light)
public:
    LightType light_type = LightType::Directional;
    Color color{1, 0.96f, 0.84f, 1};
    float intensity = 1;

    Vec3 direction() const;

    void on_enable() override;
    void on_disable() override;
};

}  // namespace platform
