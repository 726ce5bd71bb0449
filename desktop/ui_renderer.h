#pragma once
// The 2D passes over the 3D view: the UI canvases as the UiSystem lays them out (scaled from
// their reference resolution), then the immediate-mode GUI commands of the frame's on_gui pass.
// GUI commands that belong to a UI object are drawn with it instead, right after its own graphic
// and under its children, faded as it is, and not at all when it is not drawn.
//
// UI look: an Image is its colour (sprites have no pictures in this build) cut to its fill
// amount; a GUI texture is the flat shape its description names, in its colour times the tint; a
// Button darkens its Image while pressed and greys it out when not interactable; Text is DejaVu
// Sans wrapped in its rect; a Shine is a bright band across its widget. A TweenToggle
// fades or scales its panel's subtree; scroll views clip their content.
#include <vector>

#include "platform/math.h"
#include "platform/ui/rect.h"

namespace platform {
class GameObject;
struct GuiCommand;
class GuiSystem;
struct TextureDescription;
class Image;
class World;
}  // namespace platform

namespace desktop {

class Batch2D;

class UiRenderer {
public:
    // GUI space has y down; `height` is the framebuffer's, to turn it over.
    void draw_canvases(platform::World& world, Batch2D& batch, int height);
    // The GUI commands that belong to no UI object.
    void draw_gui(platform::World& world, Batch2D& batch, int height);

private:
    // What the panels above an element do to it: opacity, then p ↦ scale·p + offset (canvas units).
    struct Effect {
        const platform::GameObject* object;
        float alpha;
        float scale;
        platform::Vec2 offset;
    };

    // The GUI commands of `owner` (null: of none), their tint's opacity times `alpha`.
    void draw_gui_of(const platform::GuiSystem& gui, const platform::GameObject* owner, float alpha,
                     Batch2D& batch, float height);
    void draw_shape(Batch2D& batch, const platform::GuiCommand& cmd,
                    const platform::TextureDescription& look, const platform::Color& color,
                    float height);
    void draw_image(Batch2D& batch, const platform::Image& image, const platform::Rect& px, platform::Color color);

    std::vector<Effect> effects_;
    std::vector<const platform::GameObject*> gui_owners_;
    std::vector<float> angles_;
};

}  // namespace desktop
