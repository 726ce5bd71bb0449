#pragma once
// A picture drawn in its rect, tinted by its colour; drawn only while the component is enabled.
// The fill shows a part of it: horizontal (origin 0 left, 1 right), vertical (0 bottom, 1 top) or
// radial over the full turn (0 bottom, 1 right, 2 top, 3 left), clockwise unless told otherwise.
// Methods are authored as numbers in this order.
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/named_enum.h"
#include "platform/type_info.h"

namespace platform {

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
constexpr EnumNames<FillMethod, 3> enum_names(FillMethod) {
    return {{{"Horizontal", FillMethod::Horizontal},
             {"Vertical", FillMethod::Vertical},
             {"Radial360", FillMethod::Radial360}}};
}

class Image : public Component {
    TOLVANEER_COMPONENT(Image)
public:
    Color color;
    std::string sprite;  // texture name; empty draws a plain rect in the colour
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool raycastTarget = true;  // catches taps, which go on to the nearest button above it

    // The shown part, 0 to 1; values outside are clamped.
    float fill_amount() const;
    void set_fill_amount(float amount);

    // For the type description: the stored amount is private so that it stays clamped.
    static float Image::*fill_amount_field() { return &Image::fillAmount_; }

private:
    float fillAmount_ = 1;
};

}  // namespace platform
