#pragma once
// A bright band drawn across the widget on the same object, at a position from 0 (the left edge)
// to 1 (the right edge); `width` is the band's width as a fraction of the widget's.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/type_info.h"

namespace platform {

class Shine : public Component {
    TOLVANEER_COMPONENT(Shine)
public:
    float width = 0.25f;
    Color color{1, 1, 1, 0.6f};

    // 0 to 1; values outside are clamped (a sweep may step a little past its end).
    float position() const;
    void set_position(float position);

    // For the type description: the stored position is private so that it stays clamped.
    static float Shine::*position_field() { return &Shine::position_; }

private:
    float position_ = 0;
};

}  // namespace platform
