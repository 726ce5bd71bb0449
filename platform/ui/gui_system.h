#pragma once
// The immediate-mode GUI pass. Components issue commands from on_gui(); the system records them
// for the renderer, which draws the list after the frame. GUI space is screen pixels with the
// origin at the top left and y down.
//
// A pass starts in the systems' late_frame (frame step 7, just before on_gui): the previous
// frame's commands are dropped and the tint, matrix, groups and owner start afresh, so rotations
// add up within one pass only. The commands stay readable until the next pass starts.
//
// The pass is drawn over every canvas, unless a command names the UI object it belongs to (a
// radar its HUD): then it is drawn as part of that object, at its place among the canvases with
// its own graphic, under its children, so those children and a panel drawn later cover it, and
// not at all while the object is hidden.
//
// Textures are named by interned ids: the first use of a name stores it once, later uses are a
// hash lookup, so a steady-state pass allocates nothing (the command list keeps its capacity).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/system.h"
#include "platform/ui/rect.h"
#include "platform/ui/texture_description.h"

namespace platform {

class GameObject;
class World;

using TextureId = uint32_t;  // 0 names no texture

// A 2D affine map of GUI space: p' = (a·x + c·y + tx, b·x + d·y + ty).
struct GuiMatrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map applied after `first`.
    GuiMatrix after(const GuiMatrix& first) const;
    // A turn of `degrees` about `pivot`; positive turns clockwise on screen, as y points down.
    static GuiMatrix rotation_about(float degrees, Vec2 pivot);

    friend bool operator==(const GuiMatrix&, const GuiMatrix&) = default;
};

enum class GuiCommandKind { DrawTexture, SetColor, RotateAroundPivot, BeginGroup, EndGroup };

struct GuiCommand {
    GuiCommandKind kind = GuiCommandKind::DrawTexture;
    // DrawTexture: the texture, its rect in screen pixels (group offsets applied, before the
    // matrix), the tint, the matrix that maps the rect's corners to the screen, and the part of
    // the rect that the open groups let through (same space as `rect`).
    // BeginGroup: `rect` is the group in screen pixels. SetColor: `color` is the new tint.
    // RotateAroundPivot: `angle` and `pivot` as called (pivot in group coordinates) and
    // `matrix` the resulting matrix. Every command: `owner`, the UI object it is drawn with, if any.
    TextureId texture = 0;
    Rect rect;
    Color color;
    GuiMatrix matrix;
    Rect clip;
    float angle = 0;
    Vec2 pivot{0};
    Ref<GameObject> owner;
};

class GuiSystem : public System {
public:
    static constexpr int kDefaultWidth = 960;
    static constexpr int kDefaultHeight = 640;

    explicit GuiSystem(World& world);

    // The screen in pixels; the desktop sets it from its window, headless keeps 960 × 640.
    int screen_width() const { return width_; }
    int screen_height() const { return height_; }
    void set_screen_size(int width, int height);

    // Textures by name. The asset folder's textures file (if any) describes them when the system
    // is made; a broken file is reported in the world's error log and describes none. Unknown
    // textures are 0 × 0 and have no look.
    TextureId texture(std::string_view name);
    const std::string& texture_name(TextureId id) const;
    Vec2 texture_size(TextureId id) const;
    void set_texture_size(std::string_view name, Vec2 size);
    static constexpr const char* kTexturesFile = "textures/textures.json";
    // Replaces every description with those of the asset folder's textures file; on a fault keeps
    // the current ones and returns false with `error` naming the file, the texture and the key.
    bool load_textures(const std::filesystem::path& asset_dir, std::string& error);
    // How a texture is drawn; null when no file describes it.
    const TextureDescription* texture_look(TextureId id) const;

    // Commands, for on_gui(). Rects are in the coordinates of the innermost open group.
    void draw_texture(const Rect& rect, TextureId texture);
    void draw_texture(const Rect& rect, std::string_view texture) {
        draw_texture(rect, this->texture(texture));
    }
    void set_color(const Color& tint);
    const Color& color() const { return color_; }
    void rotate_around_pivot(float degrees, Vec2 pivot);
    const GuiMatrix& matrix() const { return matrix_; }
    // Later rects are relative to the group's corner and clipped to it.
    void begin_group(const Rect& rect);
    void end_group();
    // Later commands are drawn as part of this UI object; null draws them over every canvas.
    void set_owner(Ref<GameObject> ui_object) { owner_ = ui_object; }

    // This frame's commands, in the order they were issued.
    const std::vector<GuiCommand>& commands() const { return commands_; }

    void late_frame() override;
    void after_gui() override;

private:
    struct Group {
        Vec2 offset;  // screen position of the group's corner
        Rect clip;    // screen-space part still visible
    };
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    GuiCommand& record(GuiCommandKind kind);
    Rect screen_rect() const { return {0, 0, float(width_), float(height_)}; }

    World& world_;
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    std::vector<GuiCommand> commands_;
    std::vector<Group> groups_;
    Color color_;
    GuiMatrix matrix_;
    Ref<GameObject> owner_;
    std::unordered_map<std::string, TextureId, StringHash, std::equal_to<>> texture_ids_;
    std::vector<std::string> texture_names_{std::string()};
    std::vector<Vec2> texture_sizes_{Vec2(0)};
    std::vector<std::optional<TextureDescription>> texture_looks_{std::nullopt};
};

}  // namespace platform
