#include "desktop/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "desktop/batch_2d.h"
#include "desktop/ui_icons.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/gui_system.h"
#include "platform/ui/image.h"
#include "platform/ui/shine.h"
#include "platform/ui/text.h"
#include "platform/ui/tween_toggle.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace desktop {

using platform::Color;
using platform::Rect;
using platform::Vec2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The first component of type T that is active and enabled, or null; a disabled one does not hide
// a later one.
template <class T>
const T* enabled(const platform::GameObject& o) {
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<const T*>(c.get()); t && t->is_active_and_enabled()) return t;
    return nullptr;
}

const platform::GameObject* parent_of(const platform::GameObject& o) {
    const platform::Transform* p = o.transform().parent();
    return p ? &p->game_object() : nullptr;
}

// A text's anchors run left to right along a row, then row by row from the top, in the order the
// aligns list their columns and rows.
HAlign h_align(platform::TextAlignment a) {
    const int column = static_cast<int>(a) % 3;
    return column > 0 ? static_cast<HAlign>(column) : HAlign::Left;
}

VAlign v_align(platform::TextAlignment a) {
    const int row = static_cast<int>(a) / 3;
    return row > 0 && row < 3 ? static_cast<VAlign>(row) : VAlign::Top;
}

// Where a ray from the rect's centre at `angle` (radians, counter-clockwise from +x) leaves it.
Vec2 edge_point(const Rect& r, float angle) {
    const Vec2 c = r.center(), d(std::cos(angle), std::sin(angle));
    const float hw = r.width / 2, hh = r.height / 2;
    // Distances along the ray to the side edge and to the top or bottom edge; the nearer one is
    // where it leaves. In a 200 by 100 rect at 45 degrees they are about 141 and 71, so it leaves
    // through the top. A direction component near zero gets a huge distance instead of a division
    // by zero.
    const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

}  // namespace

void UiRenderer::draw_image(Batch2D& batch, const platform::Image& image, const Rect& px,
                            Color color) {
    const float f = image.fill_amount();
    if (f <= 0) return;
    switch (image.fillMethod) {
        case platform::FillMethod::Horizontal:
        case platform::FillMethod::Vertical: {
            // A bar along one axis, grown from its low end or, for origin 1, its high end.
            const bool across = image.fillMethod == platform::FillMethod::Horizontal;
            Rect r = px;
            float& start = across ? r.x : r.y;
            float& length = across ? r.width : r.height;
            const float end = start + length;
            length *= f;
            if (image.fillOrigin == 1) start = end - length;
            batch.rect(r, color);
            return;
        }
        case platform::FillMethod::Radial360: {
            if (f >= 1) {
                batch.rect(px, color);
                return;
            }
            // Origins 0 bottom, 1 right, 2 top, 3 left; the sweep turns clockwise unless told not
            // to.
            static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
            const float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
            const float sweep = 2 * kPi * f * (image.fillClockwise ? -1.0f : 1.0f);
            angles_.clear();
            constexpr int kSteps = 48;
            for (int i = 0; i <= kSteps; ++i)
                angles_.push_back(start + sweep * static_cast<float>(i) / kSteps);
            // The rect's corners, so the fan follows its edges exactly.
            const float cw = std::atan2(px.height, px.width);
            for (const float corner : {cw, kPi - cw, kPi + cw, 2 * kPi - cw}) {
                for (float turn = -2; turn <= 2; ++turn) {
                    const float a = corner + turn * 2 * kPi;
                    if ((a - start) * sweep > 0 && std::abs(a - start) < std::abs(sweep))
                        angles_.push_back(a);
                }
            }
            std::sort(angles_.begin(), angles_.end(),
                      [&](float a, float b) { return (a - start) * sweep < (b - start) * sweep; });
            const Vec2 c = px.center();
            for (std::size_t i = 1; i < angles_.size(); ++i)
                batch.triangle(c, edge_point(px, angles_[i - 1]), edge_point(px, angles_[i]),
                               color);
            return;
        }
    }
}

void UiRenderer::draw_canvases(platform::World& world, Batch2D& batch, int height) {
    const platform::GuiSystem& gui = world.system<platform::GuiSystem>();
    gui_owners_.clear();
    for (const platform::GuiCommand& cmd : gui.commands())
        if (const platform::GameObject* owner = cmd.owner.get();
            owner && std::find(gui_owners_.begin(), gui_owners_.end(), owner) == gui_owners_.end())
            gui_owners_.push_back(owner);
    effects_.clear();
    for (const platform::UiElement& e : world.system<platform::UiSystem>().elements()) {
        const platform::GameObject& o = *e.object;
        const platform::GameObject* parent = parent_of(o);
        while (!effects_.empty() && effects_.back().object != parent) effects_.pop_back();
        Effect fx = effects_.empty() ? Effect{nullptr, 1, 1, {0, 0}} : effects_.back();
        fx.object = &o;
        if (const platform::TweenToggle* toggle = enabled<platform::TweenToggle>(o)) {
            const float f = toggle->factor();
            if (toggle->style == platform::TweenToggleStyle::Fade) {
                fx.alpha *= f;
            } else {
                fx.offset += fx.scale * (1 - f) * e.rect.center();
                fx.scale *= f;
            }
        }
        effects_.push_back(fx);
        if (fx.alpha <= 0 || fx.scale <= 0) continue;

        const auto to_px = [&](const Rect& r) {
            const float k = fx.scale * e.scale;
            return Rect{(fx.scale * r.x + fx.offset.x) * e.scale,
                        (fx.scale * r.y + fx.offset.y) * e.scale, r.width * k, r.height * k};
        };
        const Rect px = to_px(e.rect);
        batch.set_clip(to_px(e.clip));
        const platform::Button* button = enabled<platform::Button>(o);
        for (const auto& c : o.components()) {
            if (!c->is_active_and_enabled()) continue;
            if (const auto* image = dynamic_cast<const platform::Image*>(c.get())) {
                Color color = image->color;
                // A picture the textures file describes tints the image with its colour.
                if (!image->sprite.empty()) {
                    auto& gui = world.system<platform::GuiSystem>();
                    if (const auto* look = gui.texture_look(gui.texture(image->sprite)))
                        color = {color.r * look->color.r, color.g * look->color.g,
                                 color.b * look->color.b, color.a * look->color.a};
                }
                if (button && !button->interactable) {
                    color = {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, color.a * 0.5f};
                } else if (button && button->pressed()) {
                    color = {color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, color.a};
                }
                color.a *= fx.alpha;
                if (!draw_icon(batch, image->sprite, px, color))
                    draw_image(batch, *image, px, color);
            } else if (const auto* text = dynamic_cast<const platform::Text*>(c.get())) {
                Color color = text->color;
                color.a *= fx.alpha;
                batch.text(text->text, px, static_cast<float>(text->fontSize) * e.scale * fx.scale,
                           color, h_align(text->alignment), v_align(text->alignment));
            } else if (const auto* shine = dynamic_cast<const platform::Shine*>(c.get())) {
                const float band = px.width * std::clamp(shine->width, 0.0f, 1.0f);
                const float centre = px.x + px.width * shine->position();
                Color color = shine->color;
                color.a *= fx.alpha;
                batch.rect(platform::intersect(Rect{centre - band / 2, px.y, band, px.height}, px),
                           color);
            }
        }
        // The GUI commands an object owns are part of its own look, under its children.
        if (std::find(gui_owners_.begin(), gui_owners_.end(), &o) != gui_owners_.end()) {
            batch.set_clip(std::nullopt);
            draw_gui_of(gui, &o, fx.alpha, batch, static_cast<float>(height));
        }
    }
    batch.set_clip(std::nullopt);
}

void UiRenderer::draw_gui(platform::World& world, Batch2D& batch, int height) {
    draw_gui_of(world.system<platform::GuiSystem>(), nullptr, 1, batch, static_cast<float>(height));
}

void UiRenderer::draw_gui_of(const platform::GuiSystem& gui, const platform::GameObject* owner,
                             float alpha, Batch2D& batch, float h) {
    for (const platform::GuiCommand& cmd : gui.commands()) {
        if (cmd.kind != platform::GuiCommandKind::DrawTexture || cmd.texture == 0) continue;
        if (cmd.owner.get() != owner) continue;
        const platform::TextureDescription* look = gui.texture_look(cmd.texture);
        Color color = cmd.color;
        color.a *= alpha;
        if (look)
            color = {color.r * look->color.r, color.g * look->color.g, color.b * look->color.b,
                     color.a * look->color.a};
        if (look && look->shape != platform::TextureShape::Square) {
            // Shapes are drawn whole when any of them shows: the GUI's groups are screen-wide.
            if (platform::intersect(cmd.rect, cmd.clip).width > 0)
                draw_shape(batch, cmd, *look, color, h);
            continue;
        }
        const Rect r = platform::intersect(cmd.rect, cmd.clip);
        if (r.width <= 0 || r.height <= 0) continue;
        // Corners in GUI space (y down), through the rotation, then turned over for the
        // framebuffer.
        const Vec2 gui_corners[4] = {
            {r.x, r.y_max()}, {r.x_max(), r.y_max()}, {r.x_max(), r.y}, {r.x, r.y}};
        Vec2 p[4];
        for (int i = 0; i < 4; ++i) {
            const Vec2 q = cmd.matrix.apply(gui_corners[i]);
            p[i] = {q.x, h - q.y};
        }
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        batch.quad(p, uv, color, Fill2D::Solid);
    }
}

void UiRenderer::draw_shape(Batch2D& batch, const platform::GuiCommand& cmd,
                            const platform::TextureDescription& look, const Color& color,
                            float height) {
    // (u, v) in the texture's square, v down, to framebuffer pixels.
    const auto at = [&](float u, float v) {
        // Each point of a shape goes through here, so the shapes turn with the matrix and stretch
        // with the rect.
        const Vec2 q = cmd.matrix.apply(
            Vec2(cmd.rect.x + u * cmd.rect.width, cmd.rect.y + v * cmd.rect.height));
        return Vec2(q.x, height - q.y);
    };
    const auto on_circle = [&](float radius,
                               float angle) {  // angle 0 points up, clockwise on screen
        return at(0.5f + radius * std::sin(angle), 0.5f - radius * std::cos(angle));
    };
    constexpr int kSegments = 40;
    const float step = 2 * kPi / kSegments;
    switch (look.shape) {
        case platform::TextureShape::Disc:
            for (int i = 0; i < kSegments; ++i)
                batch.triangle(at(0.5f, 0.5f), on_circle(0.5f, step * i),
                               on_circle(0.5f, step * (i + 1)), color);
            break;
        case platform::TextureShape::Ring: {
            // Thickness is in the texture's own pixels: 8 of 64 is 0.125, giving an inner radius
            // of 0.375. A size below 1 counts as 1, which avoids a division by zero, and a ring
            // too thick for its texture becomes a full disc.
            const float inner = std::max(0.0f, 0.5f - look.thickness / std::max(look.size.x, 1.0f));
            for (int i = 0; i < kSegments; ++i) {
                const Vec2 p[4] = {on_circle(inner, step * i), on_circle(0.5f, step * i),
                                   on_circle(0.5f, step * (i + 1)),
                                   on_circle(inner, step * (i + 1))};
                const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                batch.quad(p, uv, color, Fill2D::Solid);
            }
            break;
        }
        case platform::TextureShape::Arrow:
            // The outline is hollow at the tail, so it is split from the tip to the notch at 0.72
            // into two triangles.
            batch.triangle(at(0.5f, 0), at(1, 1), at(0.5f, 0.72f), color);
            batch.triangle(at(0.5f, 0), at(0.5f, 0.72f), at(0, 1), color);
            break;
        case platform::TextureShape::Sweep: {
            // The leading edge points up; the trail behind it fades out over a sixth of a turn.
            constexpr int kSlices = 12;
            // 60 degrees in 12 slices of 5. Negative angles lay them anticlockwise from the top,
            // the first at full alpha and the last at 1/12.
            const float slice = kPi / 3 / kSlices;
            for (int i = 0; i < kSlices; ++i) {
                Color c = color;
                c.a *= 1.0f - static_cast<float>(i) / kSlices;
                batch.triangle(at(0.5f, 0.5f), on_circle(0.5f, -slice * (i + 1)),
                               on_circle(0.5f, -slice * i), c);
            }
            break;
        }
        // draw_gui draws squares itself and does not pass them here.
        case platform::TextureShape::Square:
            break;
    }
}

}  // namespace desktop
