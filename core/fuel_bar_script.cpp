/*
 * Registers the image reference under the name "fuelBar" and nothing more.
 */
#include "core/fuel_bar_script.h"

#include "platform/type_info.h"
#include "platform/ui/image.h"

namespace game {

TOLVANEER_DESCRIBE(FuelBarScript, "FuelBarScript") { d.field("fuelBar", &FuelBarScript::fuelBar); }

}  // namespace game
