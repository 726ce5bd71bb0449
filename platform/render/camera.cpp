/*
 * Describes a camera's fields and works out what the renderer needs from them: the viewport in
 * pixels and the view and projection matrices. Enabling the component enters it in the world's
 * RenderRegistry, and disabling takes it out.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"
#include "platform/render/render_registry.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace platform {

TOLVANEER_DESCRIBE(Camera, "Camera") {
    d.field("depth", &Camera::depth)
        .field("cullingMask", &Camera::culling_mask)
        .field("rect", &Camera::rect)
        .field("fieldOfView", &Camera::field_of_view)
        .field("nearClipPlane", &Camera::near_clip_plane)
        .field("farClipPlane", &Camera::far_clip_plane)
        .field("clearFlags", &Camera::clear_flags)
        .field("backgroundColor", &Camera::background_color)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographic_size);
}

PixelRect Camera::pixel_rect(int screen_width, int screen_height) const {
    const auto edge = [](float f, int size) {
        return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * static_cast<float>(size)));
    };
    // Edges are rounded, not widths, so neighbouring viewports meet without a gap: on 101 pixels,
    // two halves give 0 to 51 and 51 to 101.
    const int x0 = edge(rect.x, screen_width), y0 = edge(rect.y, screen_height);
    const int x1 = edge(rect.x + rect.width, screen_width),
              y1 = edge(rect.y + rect.height, screen_height);
    return {x0, y0, x1 - x0, y1 - y0};
}

Mat4 Camera::view_matrix() const {
    const Transform& t = transform();
    // Built from position and rotation only, so the object's scale never stretches the view.
    return glm::inverse(glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation()));
}

Mat4 Camera::projection_matrix(float aspect) const {
    // The projection divides by far minus near, and in perspective near must be above 0, so both
    // are held apart here.
    const float near = std::max(near_clip_plane, 1e-4f);
    const float far = std::max(far_clip_plane, near + 1e-3f);
    // A viewport without width or height has no usable ratio, so it falls back to square.
    if (aspect <= 0) aspect = 1;
    if (orthographic) {
        const float h = orthographic_size, w = orthographic_size * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, near, far);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(field_of_view, 1.0f, 179.0f)), aspect,
                                 near, far);
}

void Camera::on_enable() { world().system<RenderRegistry>().add(*this); }
void Camera::on_disable() { world().system<RenderRegistry>().remove(*this); }

}  // namespace platform
