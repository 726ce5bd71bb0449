#include "platform/ui/gui_system.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/json_document.h"
#include "platform/world.h"

namespace platform {

// Multiplies out this(m(p)), so m acts first and this map's translation is added last.
GuiMatrix GuiMatrix::after(const GuiMatrix& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

// For 90 degrees about (10, 0) the translation is (10, -10), so (20, 0) lands on (10, 10),
// straight below the pivot.
GuiMatrix GuiMatrix::rotation_about(float degrees, Vec2 pivot) {
    const float r = glm::radians(degrees);
    const float cs = std::cos(r), sn = std::sin(r);
    // Translate the pivot to the origin, turn, translate back.
    return {cs,
            sn,
            -sn,
            cs,
            pivot.x - cs * pivot.x + sn * pivot.y,
            pivot.y - sn * pivot.x - cs * pivot.y};
}

GuiSystem::GuiSystem(World& world) : world_(world) {
    commands_.reserve(256);
    groups_.reserve(16);
    const std::filesystem::path& assets = world.config().asset_dir;
    std::error_code ec;
    if (assets.empty() || !std::filesystem::exists(assets / kTexturesFile, ec)) return;
    std::string error;
    if (!load_textures(assets, error)) world.log().error(error);
}

bool GuiSystem::load_textures(const std::filesystem::path& asset_dir, std::string& error) {
    nlohmann::json file;
    if (!read_json_asset(asset_dir, kTexturesFile, file, error)) return false;
    std::vector<TextureDescription> textures;
    if (!parse_textures(file, textures, error)) {
        error = std::string("gui: [") + kTexturesFile + "] " + error;
        return false;
    }
    // Reached only after the whole file has parsed, so a fault above leaves the current looks in
    // place.
    for (auto& look : texture_looks_) look.reset();
    for (auto& t : textures) {
        // texture() may grow the vectors, so it runs before the indexing; t is moved last because
        // its name and size are read first.
        const TextureId id = texture(t.name);
        texture_sizes_[id] = t.size;
        texture_looks_[id] = std::move(t);
    }
    return true;
}

const TextureDescription* GuiSystem::texture_look(TextureId id) const {
    return id < texture_looks_.size() && texture_looks_[id] ? &*texture_looks_[id] : nullptr;
}

void GuiSystem::set_screen_size(int width, int height) {
    if (width <= 0 || height <= 0) {
        world_.log().error("gui: [screen] ignored a size of " + std::to_string(width) + " x " +
                           std::to_string(height));
        return;
    }
    width_ = width;
    height_ = height;
}

TextureId GuiSystem::texture(std::string_view name) {
    if (name.empty()) return 0;
    if (auto it = texture_ids_.find(name); it != texture_ids_.end()) return it->second;
    // The next index is the id. Slot 0 holds the empty name from the start, so the first real
    // texture gets 1.
    const auto id = static_cast<TextureId>(texture_names_.size());
    texture_names_.emplace_back(name);
    texture_sizes_.emplace_back(0);
    texture_looks_.emplace_back();
    texture_ids_.emplace(std::string(name), id);
    return id;
}

const std::string& GuiSystem::texture_name(TextureId id) const {
    return id < texture_names_.size() ? texture_names_[id] : texture_names_[0];
}

Vec2 GuiSystem::texture_size(TextureId id) const {
    return id < texture_sizes_.size() ? texture_sizes_[id] : Vec2(0);
}

void GuiSystem::set_texture_size(std::string_view name, Vec2 size) {
    // An empty name gives id 0 and is skipped, which keeps slot 0 at zero size.
    if (TextureId id = texture(name)) texture_sizes_[id] = size;
}

GuiCommand& GuiSystem::record(GuiCommandKind kind) {
    GuiCommand& c = commands_.emplace_back();
    c.kind = kind;
    c.owner = owner_;
    return c;
}

void GuiSystem::draw_texture(const Rect& rect, TextureId texture) {
    const Vec2 offset = groups_.empty() ? Vec2(0) : groups_.back().offset;
    const Rect clip = groups_.empty() ? screen_rect() : groups_.back().clip;
    const Rect placed{rect.x + offset.x, rect.y + offset.y, rect.width, rect.height};
    GuiCommand& c = record(GuiCommandKind::DrawTexture);
    c.texture = texture;
    c.rect = placed;
    c.color = color_;
    c.matrix = matrix_;
    c.clip = intersect(placed, clip);
}

void GuiSystem::set_color(const Color& tint) {
    color_ = tint;
    GuiCommand& c = record(GuiCommandKind::SetColor);
    c.color = tint;
}

void GuiSystem::rotate_around_pivot(float degrees, Vec2 pivot) {
    // The pivot is given in group coordinates; the matrix works on screen coordinates.
    const Vec2 offset = groups_.empty() ? Vec2(0) : groups_.back().offset;
    // The new turn is applied to the output of the earlier ones.
    matrix_ = GuiMatrix::rotation_about(degrees, pivot + offset).after(matrix_);
    GuiCommand& c = record(GuiCommandKind::RotateAroundPivot);
    c.angle = degrees;
    c.pivot = pivot;
    c.matrix = matrix_;
}

void GuiSystem::begin_group(const Rect& rect) {
    const Vec2 offset = groups_.empty() ? Vec2(0) : groups_.back().offset;
    const Rect outer = groups_.empty() ? screen_rect() : groups_.back().clip;
    const Rect placed{rect.x + offset.x, rect.y + offset.y, rect.width, rect.height};
    // A group at (150, 20) sized 100 x 100 inside one at (100, 50) sized 200 x 100 gets offset
    // (250, 70) and a clip of 50 x 80.
    groups_.push_back({placed.position(), intersect(placed, outer)});
    GuiCommand& c = record(GuiCommandKind::BeginGroup);
    c.rect = placed;
}

void GuiSystem::end_group() {
    if (groups_.empty()) {
        world_.log().error("gui: [end_group] no group is open");
        return;
    }
    groups_.pop_back();
    record(GuiCommandKind::EndGroup);
}

void GuiSystem::late_frame() {
    commands_.clear();
    groups_.clear();
    color_ = Color{};
    matrix_ = GuiMatrix{};
    owner_.reset();
}

void GuiSystem::after_gui() {
    if (groups_.empty()) return;
    world_.log().error("gui: [pass] " + std::to_string(groups_.size()) + " group(s) left open");
    // Open groups get no EndGroup commands here; the recorded list stays as issued.
    groups_.clear();
}

}  // namespace platform
