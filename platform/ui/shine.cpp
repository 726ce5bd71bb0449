#include "platform/ui/shine.h"

#include "platform/ui/unit_interval.h"

namespace platform {

TOLVANEER_DESCRIBE(Shine, "Shine") {
    d.field("width", &Shine::width)
        .field("color", &Shine::color)
        .field("position", Shine::position_field());
}

// A scene may author any number; reading clamps it.
float Shine::position() const { return clamp01(position_); }

void Shine::set_position(float position) { position_ = clamp01(position); }

}  // namespace platform
