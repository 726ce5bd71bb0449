/*
 * Holds what a label shows and how it is set, as plain data without behaviour; the alignment comes
 * with a table that pairs each value with its name.
 */
#pragma once
// A text label drawn in its rect.
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/named_enum.h"
#include "platform/type_info.h"

namespace platform {

// The numbers run row by row from the top, so value / 3 is the row and value % 3 the column:
// MiddleRight is 5, row 1, column 2.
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
// A new alignment needs an entry here and a higher count in the return type.
constexpr EnumNames<TextAlignment, 9> enum_names(TextAlignment) {
    return {{{"UpperLeft", TextAlignment::UpperLeft},
             {"UpperCenter", TextAlignment::UpperCenter},
             {"UpperRight", TextAlignment::UpperRight},
             {"MiddleLeft", TextAlignment::MiddleLeft},
             {"MiddleCenter", TextAlignment::MiddleCenter},
             {"MiddleRight", TextAlignment::MiddleRight},
             {"LowerLeft", TextAlignment::LowerLeft},
             {"LowerCenter", TextAlignment::LowerCenter},
             {"LowerRight", TextAlignment::LowerRight}}};
}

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
