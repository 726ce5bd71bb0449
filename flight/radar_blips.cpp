/*
 * Clones a pair of markers for each tracked object, then on every update moves them between two
 * layers, so that the distance from this object decides which one shows. start() must run first:
 * it looks up the layers and fills radarObjects and borderObjects in step, and update() pairs the
 * two lists by index. Later edits to trackedObjects have no effect until createRadarObjects() runs
 * again.
 */
#include "flight/radar_blips.h"

#include "platform/game_object.h"
#include "platform/world.h"

namespace game {

namespace {

// Flat on the ground, facing the camera above.
const platform::Vec3 kMarkerTilt{-90, 0, 0};

// A negative layer, the value both layer fields hold before start(), leaves the marker on the
// layer it has.
void put_on(const RadarBlips::ObjectRef& marker, int layer) {
    if (marker && layer >= 0) marker->set_layer(layer);
}

}  // namespace

void RadarBlips::start() {
    radar_layer_ = world().layers().name_to_layer("Radar");
    invisible_layer_ = world().layers().name_to_layer("Invisible");
    createRadarObjects();
}

void RadarBlips::createRadarObjects() {
    radarObjects.clear();
    borderObjects.clear();
    for (const ObjectRef& tracked : trackedObjects) {
        // Both lists grow together, even when marker_for() returns an empty reference, so index i
        // means the same tracked object in each.
        if (!tracked) continue;
        radarObjects.push_back(marker_for(*tracked));
        borderObjects.push_back(marker_for(*tracked));
    }
}

// A child of the tracked object, so it follows it.
RadarBlips::ObjectRef RadarBlips::marker_for(platform::GameObject& tracked) {
    if (!radarPrefab) return {};
    platform::GameObject& marker = world().instantiate(*radarPrefab, tracked.transform().position(),
                                                       platform::quat_from_euler(kMarkerTilt));
    marker.transform().set_parent(&tracked.transform());
    return marker;
}

void RadarBlips::update() {
    const platform::Vec3 centre = transform().position();
    for (std::size_t i = 0; i < radarObjects.size(); ++i) {
        const ObjectRef& near = radarObjects[i];
        const ObjectRef& border = borderObjects[i];
        // A marker that went with its tracked object leaves nothing to place.
        if (!near || !border) continue;
        if (glm::distance(near->transform().position(), centre) > switchDistance) {
            platform::Vec3 direction = near->transform().position() - centre;
            if (helpTransform) {
                // The helper aims from its own position, so this direction equals the one from the
                // centre only while the helper sits there.
                platform::Transform& aim = helpTransform->transform();
                aim.look_at(near->transform().position());
                direction = aim.forward();
            } else {
                direction = glm::normalize(direction);
            }
            // With the centre at the origin, a marker at (30, 0, 40) and switchDistance 25, the
            // distance is 50, the direction (0.6, 0, 0.8) and the border marker lands at (15, 0,
            // 20).
            border->transform().set_position(centre + direction * switchDistance);
            put_on(border, radar_layer_);
            put_on(near, invisible_layer_);
        } else {
            put_on(border, invisible_layer_);
            put_on(near, radar_layer_);
        }
    }
}

}  // namespace game
