#pragma once
// Lines up the active children that have a UiRect, in child order, left to right or top to
// bottom, from the group's top-left corner inside its padding, `spacing` apart. Each child keeps
// its size and pivot; its anchors move to the group's top-left corner. With fitContent the
// group's own size along its axis becomes the children's extent plus padding (for a group whose
// anchors meet along that axis, the usual case for scrolled content). late_update lays the
// children out every frame; refresh() does it at once.
#include "platform/component.h"
#include "platform/named_enum.h"
#include "platform/type_info.h"

namespace platform {

enum class LayoutAxis { Horizontal = 0, Vertical = 1 };
constexpr EnumNames<LayoutAxis, 2> enum_names(LayoutAxis) {
    return {{{"Horizontal", LayoutAxis::Horizontal}, {"Vertical", LayoutAxis::Vertical}}};
}

class LayoutGroup : public Component {
    TOLVANEER_COMPONENT(LayoutGroup)
public:
    LayoutAxis axis = LayoutAxis::Horizontal;
    float spacing = 0;
    float paddingLeft = 0;
    float paddingRight = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    bool fitContent = false;

    void refresh();
    // Extent of the children plus padding along the axis, as of the last refresh.
    float content_length() const { return content_length_; }

    void late_update() override { refresh(); }

private:
    float content_length_ = 0;
};

}  // namespace platform
