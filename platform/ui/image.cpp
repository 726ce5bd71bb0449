/*
 * Describes the image's fields and keeps its fill amount within 0 to 1: the setter clamps what it
 * stores, and the getter clamps again because the description's field pointer reaches the stored
 * number directly.
 */
#include "platform/ui/image.h"

#include "platform/ui/unit_interval.h"

namespace platform {

TOLVANEER_DESCRIBE(Image, "Image") {
    d.field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", Image::fill_amount_field())
        .field("raycastTarget", &Image::raycastTarget);
}

// A scene may author any number; reading clamps it.
float Image::fill_amount() const { return clamp01(fillAmount_); }

void Image::set_fill_amount(float amount) { fillAmount_ = clamp01(amount); }

}  // namespace platform
