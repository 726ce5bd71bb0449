/*
 * Adds a small rotation to the object's transform on every update, built from three factors and a
 * common speed.
 */
#include "ui/planet_rotate.h"

#include "platform/game_object.h"
#include "platform/type_info.h"

namespace game {

TOLVANEER_DESCRIBE(planetRotate, "planetRotate") {
    d.field("rotateFactorZ", &planetRotate::rotateFactorZ)
        .field("rotateFactorY", &planetRotate::rotateFactorY)
        .field("rotateFactorX", &planetRotate::rotateFactorX)
        .field("speed", &planetRotate::speed);
}

void planetRotate::update() {
    // With speed 0.1, a factor of 10 turns one degree per frame.
    transform().rotate(platform::Vec3(rotateFactorX * speed, rotateFactorY * speed,
                                      static_cast<float>(rotateFactorZ) * speed));
}

}  // namespace game
