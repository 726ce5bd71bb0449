/*
 * Lists the press and release events under their names for the type description.
 */
#include "platform/ui/pointer_trigger.h"

namespace platform {

TOLVANEER_DESCRIBE(PointerTrigger, "PointerTrigger") {
    d.field("onPointerDown", &PointerTrigger::onPointerDown)
        .field("onPointerUp", &PointerTrigger::onPointerUp);
}

}  // namespace platform
