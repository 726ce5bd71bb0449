#include "flight/radar_system.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/ui/gui_system.h"
#include "platform/world.h"

namespace game {

using platform::Vec2;
using platform::Vec3;

int RadarSystem::rotationAngle = 0;

TOLVANEER_DESCRIBE(RadarSystem, "RadarSystem") {
    d.field("Size", &RadarSystem::Size)
        .field("Distance", &RadarSystem::Distance)
        .field("Navtexture", &RadarSystem::Navtexture)
        .field("Friend", &RadarSystem::Friend)
        .field("EnemyTag", &RadarSystem::EnemyTag)
        .field("NavCompass", &RadarSystem::NavCompass)
        .field("radarRotate", &RadarSystem::radarRotate)
        .field("NavBG", &RadarSystem::NavBG)
        .field("PositionOffset", &RadarSystem::PositionOffset)
        .field("PositionAlignment", &RadarSystem::PositionAlignment)
        .field("Scale", &RadarSystem::Scale)
        .field("ScaleIndicator", &RadarSystem::ScaleIndicator)
        .field("MapRotation", &RadarSystem::MapRotation)
        .field("Player", &RadarSystem::Player)
        .field("Show", &RadarSystem::Show)
        .field("ColorMult", &RadarSystem::ColorMult)
        .field("hud", &RadarSystem::hud);
}

platform::GuiSystem& RadarSystem::gui() const { return world().system<platform::GuiSystem>(); }

float RadarSystem::yaw() const { return transform().euler_angles().y; }

// Once: the radar keeps its world span on any screen; its range shrinks on wide ones.
void RadarSystem::start() {
    // The fields are scaled in place, so a second call would scale them again. On a screen 1920
    // wide, Size 400 becomes 800 and Scale 1 becomes 0.5: the square still spans 400 metres, while
    // the range Distance × Scale drops from 100 to 50 metres.
    const float w = static_cast<float>(gui().screen_width());
    const float h = static_cast<float>(gui().screen_height());
    Size = Size * w / kReferenceWidth;
    Scale = Scale * kReferenceWidth / w;
    PositionOffset =
        Vec2(PositionOffset.x * w / kReferenceWidth, PositionOffset.y * h / kReferenceHeight);
}

void RadarSystem::update() {
    // Checked on every update, so a Player reference that becomes empty later also falls back to
    // this object.
    if (!Player) Player = game_object();
    // ConvertToNavPosition() divides by Scale, so zero must not reach it, and a negative value
    // would mirror the map.
    if (Scale <= 0) Scale = 1;
    const int wi = gui().screen_width();
    const float w = static_cast<float>(wi);
    const float h = static_cast<float>(gui().screen_height());
    // The screen width is halved as an integer: 1281 wide with Size 400 gives 640 - 200 = 440.
    const float middle = static_cast<float>(wi / 2) - Size / 2;
    switch (PositionAlignment) {
        // The authored offset is overwritten here, already in screen pixels: 1920 × 1280 gives
        // (17, 442.8). A later change to another alignment would add that value as its offset.
        case AlignmentOfRadar::None:
            inposition = Vec2(w / kReferenceWidth * 8.5f, h / kReferenceHeight * 221.4f);
            PositionOffset = inposition;
            break;
        case AlignmentOfRadar::LeftTop:
            inposition = Vec2(0, 0) + PositionOffset;
            break;
        // Screen y grows downwards and the offset is always added, so moving inwards from the
        // right or bottom edge takes a negative offset.
        case AlignmentOfRadar::RightTop:
            inposition = Vec2(w - Size, 0) + PositionOffset;
            break;
        case AlignmentOfRadar::LeftBot:
            inposition = Vec2(0, h - Size) + PositionOffset;
            break;
        case AlignmentOfRadar::RightBot:
            inposition = Vec2(w - Size, h - Size) + PositionOffset;
            break;
        // One radar size below the top edge.
        case AlignmentOfRadar::MiddleTop:
            inposition = Vec2(middle, Size) + PositionOffset;
            break;
        case AlignmentOfRadar::MiddleBot:
            inposition = Vec2(middle, h - Size) + PositionOffset;
            break;
    }
}

// With Scale 0.5, an object 10 metres along +x and 20 along +z from Player lands 40 pixels above
// the centre and 20 to its right. The result is not clipped to the square; DrawNav() does that.
// Without a Player it is the screen's origin, not the radar's centre.
Vec2 RadarSystem::ConvertToNavPosition(const Vec3& pos) const {
    if (!Player) return Vec2(0);
    const Vec3 p = Player->transform().position();
    const Vec2 c = centre();
    // World +x is right and world +z is up on the radar; height does not show.
    return Vec2(c.x + (pos.x - p.x) / Scale, c.y - (pos.z - p.z) / Scale);
}

void RadarSystem::on_gui() {
    // Behind the start, pause and result panels the HUD is hidden, and the radar with it.
    if (!Show || (hud && !hud->active_in_hierarchy())) return;
    platform::GuiSystem& g = gui();
    g.set_owner(hud);
    const Vec2 c = centre();
    const float heading = yaw();
    g.set_color(ColorMult);
    if (MapRotation) g.rotate_around_pivot(-heading, c);
    if (!NavBG.empty()) g.draw_texture({inposition.x, inposition.y, Size, Size}, NavBG);
    for (std::size_t i = 0; i < EnemyTag.size(); ++i) {
        world().find_all_with_tag(EnemyTag[i], found_);
        DrawNav(found_, i < Navtexture.size() ? Navtexture[i] : std::string());
    }
    // Cancels the map's turn; without it the compass and the sweep turn with the heading.
    g.rotate_around_pivot(heading, c);
    if (!NavCompass.empty()) {
        const Vec2 size = g.texture_size(g.texture(NavCompass));
        const float cw = static_cast<float>(g.screen_width()) / kReferenceWidth * size.x;
        const float ch = static_cast<float>(g.screen_height()) / kReferenceHeight * size.y;
        g.draw_texture({c.x - cw / 2, c.y - ch / 2, cw, ch}, NavCompass);
    }
    if (!radarRotate.empty()) {
        g.begin_group(
            {0, 0, static_cast<float>(g.screen_width()), static_cast<float>(g.screen_height())});
        ++rotationAngle;
        g.rotate_around_pivot(static_cast<float>(rotationAngle), c);
        g.draw_texture({inposition.x, inposition.y, Size, Size}, radarRotate);
        g.end_group();
    }
}

void RadarSystem::DrawNav(const std::vector<platform::GameObject*>& enemylists,
                          const std::string& navtexture) {
    if (!Player) return;
    platform::GuiSystem& g = gui();
    const platform::TextureId texture = g.texture(navtexture);
    const Vec2 size = g.texture_size(texture);
    const Vec3 player = Player->transform().position();
    const Vec2 c = centre();
    for (platform::GameObject* o : enemylists) {
        const Vec3 at = o->transform().position();
        // Range is measured in three dimensions. With Distance 100 and Scale 0.5 the limit is 50
        // metres, so an object 60 metres straight above Player is dropped although its blip would
        // fall on the centre.
        if (glm::distance(player, at) > Distance * Scale) continue;
        const Vec2 p = ConvertToNavPosition(at);
        // The whole blip must fit inside the radar disc.
        const int half_width = static_cast<int>(size.x) / 2;
        // For a texture 32 pixels wide and Size 400, the blip's middle must be less than 200 - 16
        // = 184 pixels from the centre.
        if (glm::distance(p, c) + static_cast<float>(half_width) >= Size / 2) continue;
        // Blips shrink only when Scale is above 1: Scale 2 halves them, while 0.5 leaves them at
        // ScaleIndicator times the texture size.
        const float s = std::max(Scale, 1.0f);
        const float w = ScaleIndicator * size.x / s;
        const float h = ScaleIndicator * size.y / s;
        g.draw_texture({p.x - w / 2, p.y - h / 2, w, h}, texture);
    }
}

}  // namespace game
