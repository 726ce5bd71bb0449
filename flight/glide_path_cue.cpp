#include "flight/glide_path_cue.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/type_info.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace game {

namespace {

// Light text colours that keep well over 4.5:1 against the HUD's dark cue box.
constexpr platform::Color kAmber{1.0f, 0.78f, 0.25f, 1};
constexpr platform::Color kGreen{0.45f, 0.95f, 0.45f, 1};
constexpr platform::Color kRed{1.0f, 0.55f, 0.5f, 1};

}  // namespace

TOLVANEER_DESCRIBE(GlidePathCue, "GlidePathCue") {
    d.field("plane", &GlidePathCue::plane)
        .field("threshold", &GlidePathCue::threshold)
        .field("panel", &GlidePathCue::panel)
        .field("pathText", &GlidePathCue::pathText)
        .field("speedText", &GlidePathCue::speedText)
        .field("glideAngle", &GlidePathCue::glideAngle)
        .field("tolerance", &GlidePathCue::tolerance)
        .field("approachDistance", &GlidePathCue::approachDistance)
        .field("minHeight", &GlidePathCue::minHeight)
        .field("touchdownSpeed", &GlidePathCue::touchdownSpeed)
        .field("corridorWidth", &GlidePathCue::corridorWidth)
        .field("corridorAngle", &GlidePathCue::corridorAngle)
        .field("headingTolerance", &GlidePathCue::headingTolerance);
}

GlideReading read_glide_path(const PlaneState& plane, const platform::Vec3& threshold,
                             const platform::Vec3& runway_forward, const GlideGeometry& g) {
    GlideReading r;
    platform::Vec3 along(runway_forward.x, 0, runway_forward.z);
    if (glm::length(along) < 1e-6f) return r;
    along = glm::normalize(along);
    const platform::Vec3 offset = plane.position - threshold;
    r.distance = -glm::dot(offset, along);
    const float height = offset.y;
    const float sideways = std::abs(glm::dot(offset, glm::cross(platform::Vec3(0, 1, 0), along)));
    r.speed = plane.speed;
    r.slow_enough = plane.speed <= g.touchdownSpeed;
    if (r.distance <= 0 || r.distance > g.approachDistance || height <= g.minHeight) return r;
    // Only a plane lined up with this runway is on its approach.
    if (sideways > g.corridorWidth + r.distance * std::tan(glm::radians(g.corridorAngle))) return r;
    // Nor is one lined up but flying across the approach or away from the runway.
    const platform::Vec3 heading(plane.nose.x, 0, plane.nose.z);
    if (glm::length(heading) < 1e-6f ||
        glm::dot(glm::normalize(heading), along) < std::cos(glm::radians(g.headingTolerance)))
        return r;
    r.angle = glm::degrees(std::atan2(height, r.distance));
    const float off = r.angle - g.glideAngle;
    r.state = off > g.tolerance    ? GlideState::Above
              : off < -g.tolerance ? GlideState::Below
                                   : GlideState::OnPath;
    return r;
}

void GlidePathCue::update() {
    // Starting from an empty reading hides the cue when the plane or threshold is not set.
    reading_ = {};
    if (plane && threshold) {
        const auto* rb = plane->get_component<platform::Rigidbody>();
        const float speed = rb ? glm::length(rb->velocity()) : 0;
        const platform::Transform& t = threshold->transform();
        const PlaneState state{plane->transform().position(), plane->transform().forward(), speed};
        reading_ =
            read_glide_path(state, t.position(), t.forward(),
                            {glideAngle, tolerance, approachDistance, minHeight, touchdownSpeed,
                             corridorWidth, corridorAngle, headingTolerance});
    }
    // Briefings, the pause and the result panels freeze the game; the cue gives way to them.
    const bool shown = reading_.state != GlideState::Hidden && world().time().scale > 0;
    if (panel && panel->active_self() != shown) panel->set_active(shown);
    if (!shown) {
        // Forgetting the state makes the next approach write the path text again, even if it
        // begins in the state the last one ended in.
        shown_state_ = GlideState::Hidden;
        return;
    }
    if (reading_.state != shown_state_) show_path(reading_.state);
    const int whole_speed = static_cast<int>(std::lround(reading_.speed));
    // Rounding avoids rewriting the text for small changes, but slow_enough needs its own check:
    // 10.3 and 9.8 m/s both round to 10, yet with a limit of 10 only the second is slow enough.
    // The initial shown_speed_ of -1 matches no real speed, so the first reading is always
    // written.
    if (whole_speed != shown_speed_ || reading_.slow_enough != shown_slow_)
        show_speed(whole_speed, reading_.slow_enough);
}

// The state is recorded even when there is no text to write, so update() does not call again each
// frame. Hidden never arrives here, as update() returns first.
void GlidePathCue::show_path(GlideState state) {
    shown_state_ = state;
    if (!pathText) return;
    switch (state) {
        case GlideState::Above:
            pathText->text = "vvv  HIGH: descend  vvv";
            pathText->color = kAmber;
            break;
        case GlideState::Below:
            pathText->text = "^^^  LOW: climb  ^^^";
            pathText->color = kRed;
            break;
        default:
            pathText->text = "==  ON PATH  ==";
            pathText->color = kGreen;
            break;
    }
}

void GlidePathCue::show_speed(int whole_speed, bool slow_enough) {
    shown_speed_ = whole_speed;
    shown_slow_ = slow_enough;
    if (!speedText) return;
    // The {:g} format drops trailing zeros, so a limit of 10 prints as 10 and 7.5 as 7.5.
    speedText->text =
        slow_enough ? fmt::format("OK  {} m/s: slow enough to land", whole_speed)
                    : fmt::format("FAST  {} m/s: land below {:g}", whole_speed, touchdownSpeed);
    speedText->color = slow_enough ? kGreen : kRed;
}

}  // namespace game
