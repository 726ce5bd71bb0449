#pragma once
// The square radar in a screen corner, drawn fresh in every GUI pass: a background, a blip for
// each object carrying one of the listed tags within range and inside the disc, a compass at the
// centre and an endless sweep. The map is centred on the player object, in world metres per
// pixel, and can turn against the heading of the object carrying the radar. Size and placement
// adapt to the screen against a 960 × 640 reference. A radar of a level's HUD is drawn as part of
// it: only while the HUD is up, and under any panel drawn over it.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_statics.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/named_enum.h"

namespace platform {
class GameObject;
class GuiSystem;
}  // namespace platform

namespace game {

enum class AlignmentOfRadar : int {
    None = 0,
    LeftTop = 1,
    RightTop = 2,
    LeftBot = 3,
    RightBot = 4,
    MiddleTop = 5,
    MiddleBot = 6
};
constexpr platform::EnumNames<AlignmentOfRadar, 7> enum_names(AlignmentOfRadar) {
    return {{{"None", AlignmentOfRadar::None},
             {"LeftTop", AlignmentOfRadar::LeftTop},
             {"RightTop", AlignmentOfRadar::RightTop},
             {"LeftBot", AlignmentOfRadar::LeftBot},
             {"RightBot", AlignmentOfRadar::RightBot},
             {"MiddleTop", AlignmentOfRadar::MiddleTop},
             {"MiddleBot", AlignmentOfRadar::MiddleBot}}};
}

class RadarSystem : public platform::Component {
    TOLVANEER_COMPONENT(RadarSystem)
public:
    static constexpr float kReferenceWidth = 960;
    static constexpr float kReferenceHeight = 640;

    float Size = 400;      // side of the square in pixels, after the start-up scaling
    float Distance = 100;  // range factor: blips within Distance × Scale metres
    std::vector<std::string> Navtexture;  // blip texture for each entry of EnemyTag
    std::string Friend;                   // authored, not used by any operation
    std::vector<std::string> EnemyTag;
    std::string NavCompass;            // optional
    std::string radarRotate;           // optional: the sweep
    std::string NavBG;                 // optional
    platform::Vec2 PositionOffset{0};  // reference-screen pixels until start-up scales it
    AlignmentOfRadar PositionAlignment = AlignmentOfRadar::None;
    float Scale = 1;           // world metres per radar pixel
    float ScaleIndicator = 1;  // blip size factor
    bool MapRotation = false;
    platform::Ref<platform::GameObject>
        Player;  // the map's centre; the radar's own object if unset
    bool Show = true;
    platform::Color ColorMult{1, 1, 1, 1};
    platform::Ref<platform::GameObject> hud;  // optional: the HUD group the radar belongs to

    // The sweep's angle in degrees, shared by every radar for the life of the process.
    static int rotationAngle;

    void start() override;
    void update() override;
    void on_gui() override;

    platform::Vec2 ConvertToNavPosition(const platform::Vec3& pos) const;
    platform::Vec2 corner() const { return inposition; }
    platform::Vec2 centre() const { return inposition + platform::Vec2(Size / 2, Size / 2); }

private:
    void DrawNav(const std::vector<platform::GameObject*>& enemylists,
                 const std::string& navtexture);
    platform::GuiSystem& gui() const;
    float yaw() const;

    platform::Vec2 inposition{0};
    std::vector<platform::GameObject*> found_;  // reused by every pass, so a pass allocates nothing
};

inline const bool kRadarSystemStatics = platform::game_statics(RadarSystem::rotationAngle);

}  // namespace game
