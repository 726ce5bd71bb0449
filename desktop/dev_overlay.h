#pragma once
// The developer overlay, off until F1: the frame time, the time scale (] and [ double and halve
// it, \ puts it back to 1), the scene tree with inactive objects dimmed, the selected object's
// components with their field values as the inspector describes them, and the ad facade's test
// panel (each kind of ad, the analytics test event). Click a row to select it or press its
// button; the mouse wheel scrolls the tree. Drawn with the game's own 2D batch and font, so it
// needs nothing beyond the renderer.
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/handle.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace desktop {

class Batch2D;

class DevOverlay {
public:
    void toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }
    // True when the event was meant for the overlay (a click or scroll on its panels, its keys).
    bool handle(platform::World& world, const SDL_Event& event, int width, int height);
    void draw(platform::World& world, Batch2D& batch, int width, int height, double frame_seconds);

private:
    struct Row {
        platform::Ref<platform::GameObject> object;
        int depth;
    };

    void collect(platform::World& world);
    void add_rows(platform::GameObject& object, int depth);
    float row_height(int height) const;
    // The test panel's rows sit at the foot of the tree panel; returns the button of a row, or -1.
    int ad_test_button(int row, int height) const;

    bool visible_ = false;
    std::vector<Row> rows_;
    platform::Ref<platform::GameObject> selected_;
    int scroll_ = 0;
    double smoothed_frame_ = 1.0 / 60.0;
    std::string line_;
};

}  // namespace desktop
