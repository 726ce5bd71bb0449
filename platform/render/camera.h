#pragma once
// A view into the scene. The renderer draws every enabled camera of an active object in
// increasing `depth`, each into its viewport rectangle and seeing only the layers of its culling
// mask: the radar camera sees only "Radar" and draws into a screen corner over the main view.
#include <array>
#include <cstdint>

#include "platform/component.h"
#include "platform/field_traits.h"
#include "platform/math.h"
#include "platform/named_enum.h"

namespace platform {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
constexpr EnumNames<CameraClearFlags, 4> enum_names(CameraClearFlags) {
    return {{{"Skybox", CameraClearFlags::Skybox},
             {"SolidColor", CameraClearFlags::SolidColor},
             {"Depth", CameraClearFlags::Depth},
             {"Nothing", CameraClearFlags::Nothing}}};
}

// Normalised screen rectangle, origin bottom-left as in a GL viewport.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    friend bool operator==(const ViewportRect&, const ViewportRect&) = default;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Camera : public Component {
    TOLVANEER_COMPONENT(Camera)
public:
    float depth = 0;
    int culling_mask = -1;  // one bit per layer; -1 sees every layer
    ViewportRect rect;
    float field_of_view = 60;  // vertical, degrees
    float near_clip_plane = 0.3f;
    float far_clip_plane = 1000;
    CameraClearFlags clear_flags = CameraClearFlags::Skybox;
    Color background_color{0.19f, 0.3f, 0.47f, 0};
    bool orthographic = false;
    float orthographic_size = 5;  // half the view's height in metres

    bool sees_layer(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<uint32_t>(culling_mask) >> layer & 1u);
    }
    // The viewport in pixels of a screen, the rectangle cut to the screen.
    PixelRect pixel_rect(int screen_width, int screen_height) const;
    // World to camera space, which looks along +z with y up (left-handed, like the scene).
    Mat4 view_matrix() const;
    // Camera space to GL clip space (depth −1..1) for a viewport of this width over height.
    Mat4 projection_matrix(float aspect) const;

    void on_enable() override;
    void on_disable() override;
};

template <>
struct FieldTraits<ViewportRect> {
    static std::string kind() { return "rect"; }
    static void read(ViewportRect& v, const nlohmann::json& j, FieldReader&) {
        const auto a = detail::read_floats<4>(j, "[x, y, width, height] from 0 to 1");
        for (float f : a) detail::expect(f >= 0 && f <= 1, "[x, y, width, height] from 0 to 1");
        v = {a[0], a[1], a[2], a[3]};
    }
    static void remap(ViewportRect&, const RefRemap&) {}
    static std::string text(const ViewportRect& r) {
        return "(" + to_text(r.x) + ", " + to_text(r.y) + ", " + to_text(r.width) + ", " +
               to_text(r.height) + ")";
    }
};

}  // namespace platform
