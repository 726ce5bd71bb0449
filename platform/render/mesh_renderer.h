#pragma once
// Draws its object's MeshFilter mesh in one colour. Enabled renderers of active objects are listed
// in the RenderRegistry; the renderer draws those whose layer a camera sees.
#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class MeshFilter;

class MeshRenderer : public Component {
    TOLVANEER_COMPONENT(MeshRenderer)
public:
    Color color;

    MeshFilter* filter() const;

    void on_enable() override;
    void on_disable() override;
};

}  // namespace platform
