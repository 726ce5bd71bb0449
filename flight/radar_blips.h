#pragma once
// Markers for the world-space minimap that the radar camera films from above (it draws the layer
// "Radar" only). Every tracked object gets two clones of the marker template as children: a near
// marker that rides with it, and a border marker pinned to the minimap's edge in its direction
// while it is farther than `switchDistance`. Exactly one of the two is on "Radar" each frame, the
// other on "Invisible". `Radar` and `EnemyRadar` are this one behaviour under two names, so a
// scene can keep two tracked sets with different markers (targets and enemies).
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/type_info.h"

namespace platform {
class GameObject;
}

namespace game {

class RadarBlips : public platform::Component {
public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    std::vector<ObjectRef> trackedObjects;
    ObjectRef radarPrefab;  // the template of both markers
    std::vector<ObjectRef> borderObjects;
    float switchDistance = 0;  // metres: the minimap's radius around this object
    ObjectRef helpTransform;   // a spare transform, only turned to aim at markers

    void start() override;
    void update() override;

    void createRadarObjects();
    const std::vector<ObjectRef>& near_markers() const { return radarObjects; }

    // The fields both names share, for their descriptions.
    template <class T>
    static void describe(platform::TypeBuilder<T>& d) {
        d.field("trackedObjects",
                static_cast<std::vector<ObjectRef> T::*>(&RadarBlips::trackedObjects))
            .field("radarPrefab", static_cast<ObjectRef T::*>(&RadarBlips::radarPrefab))
            .field("borderObjects",
                   static_cast<std::vector<ObjectRef> T::*>(&RadarBlips::borderObjects))
            .field("switchDistance", static_cast<float T::*>(&RadarBlips::switchDistance))
            .field("helpTransform", static_cast<ObjectRef T::*>(&RadarBlips::helpTransform));
    }

private:
    ObjectRef marker_for(platform::GameObject& tracked);

    std::vector<ObjectRef> radarObjects;
    int radar_layer_ = -1;
    int invisible_layer_ = -1;
};

}  // namespace game
