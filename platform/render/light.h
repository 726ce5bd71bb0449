#pragma once
// A light source. The renderer shades the scene with one directional light, the first enabled
// one; it shines along its object's forward axis.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/render/named_enum.h"

namespace platform {

enum class LightType { Directional, Point, Spot };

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

inline constexpr EnumNames<LightType, 3> kLightTypeNames{{{"directional", LightType::Directional},
                                                          {"point", LightType::Point},
                                                          {"spot", LightType::Spot}}};

template <>
struct FieldTraits<LightType> {
    using Named = NamedEnumTraits<LightType, 3>;
    static std::string kind() { return Named::kind(); }
    static void read(LightType& v, const nlohmann::json& j, FieldReader&) {
        Named::read(v, j, kLightTypeNames);
    }
    static void remap(LightType&, const RefRemap&) {}
    static std::string text(LightType v) { return Named::text(v, kLightTypeNames); }
};

}  // namespace platform
