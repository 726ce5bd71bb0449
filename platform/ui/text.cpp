/*
 * Registers the label's text, font size, colour, alignment and tap flag with the type description.
 */
#include "platform/ui/text.h"

namespace platform {

TOLVANEER_DESCRIBE(Text, "Text") {
    d.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("raycastTarget", &Text::raycastTarget);
}

}  // namespace platform
