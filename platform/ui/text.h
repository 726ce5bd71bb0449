#pragma once
// A text label drawn in its rect. Alignments are authored as numbers in this order.
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/type_info.h"

namespace platform {

enum class TextAlignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

class Text : public Component {
    TOLVANEER_COMPONENT(Text)
public:
    std::string text;
    int fontSize = 14;  // canvas units
    Color color{0.2f, 0.2f, 0.2f, 1};
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool raycastTarget = true;  // catches taps, which go on to the nearest button above it
};

}  // namespace platform
