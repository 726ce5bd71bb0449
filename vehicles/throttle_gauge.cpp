/*
 * Copies the vehicle's throttle into an image's fill on each update, and does nothing while the
 * vehicle or the image is unset.
 */
#include "vehicles/throttle_gauge.h"

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/ui/image.h"
#include "platform/vehicles/vehicle_controller.h"

namespace game {

TOLVANEER_DESCRIBE(ThrottleGauge, "ThrottleGauge") {
    d.field("vehicle", &ThrottleGauge::vehicle).field("fill", &ThrottleGauge::fill);
}

void ThrottleGauge::start() {
    if (!fill) fill = get_component<platform::Image>();
}

void ThrottleGauge::update() {
    if (vehicle && fill) fill->set_fill_amount(vehicle->throttle());
}

}  // namespace game
