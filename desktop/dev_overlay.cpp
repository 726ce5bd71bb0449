/*
 * Draws a panel with the object tree of both scenes and a row of test buttons, and an inspector
 * for the selected object. handle turns keys, wheel and clicks into time scale, scrolling,
 * selection or a button press, and draw paints the result. Both derive their rows from row_height
 * and the same row constants, so a change to the layout must reach both or clicks land on the
 * wrong row. Types, operations and fields are reached through type information, by name.
 */
#include "desktop/dev_overlay.h"

#include <algorithm>

#include <fmt/format.h>

#include "desktop/batch_2d.h"
#include "platform/game_object.h"
#include "platform/type_info.h"
#include "platform/world.h"

namespace desktop {

using platform::Color;
using platform::Rect;

namespace {

constexpr float kPanelWidth = 340;
constexpr float kInspectorWidth = 420;
// Three lines of text and one empty row above the tree.
constexpr int kHeaderRows = 4;
const Color kPanel{0.05f, 0.06f, 0.08f, 0.85f};
const Color kText{0.9f, 0.92f, 0.95f, 1};
const Color kDim{0.55f, 0.57f, 0.6f, 1};
const Color kSelected{0.2f, 0.35f, 0.6f, 0.9f};
const Color kButton{0.25f, 0.3f, 0.38f, 0.95f};

// The ad facade's test panel: operations called by name on the first live component of the type.
struct AdTestButton {
    const char* label;
    const char* type;
    const char* operation;
};
// The position in this table is the button's index for both drawing and clicking. The names are
// looked up at run time, so renaming a type or operation breaks its button without a compile
// error.
constexpr AdTestButton kAdTest[] = {
    {"Interstitial", "CallAds", "CallIntAd"},
    {"Rewarded video", "CallAds", "CallRewardedAd"},
    {"Banner", "CallAds", "CallBannerAd"},
    {"Large banner", "CallAds", "CallBigBannerAd"},
    {"Menu banner", "CallAds", "OnAdServiceInitialise"},
    {"Analytics test event", "AdsManager", "AnalyticsTestCall"},
};
// The title row and six buttons make 7 rows.
constexpr int kAdTestRows = 1 + static_cast<int>(std::size(kAdTest));

// Searches depth first, an object's own components before its children. An inactive object ends
// the search of its whole branch.
platform::Component* find_live(platform::GameObject& object, std::string_view type) {
    if (!object.active_in_hierarchy()) return nullptr;
    for (const auto& c : object.components())
        if (c->type().name == type && !c->is_destroying()) return c.get();
    for (platform::Transform* child : object.transform().children())
        if (platform::Component* c = find_live(child->game_object(), type)) return c;
    return nullptr;
}

platform::Component* find_live(platform::World& world, std::string_view type) {
    // The kept scene goes first, so its component wins when both scenes have one of the type.
    for (platform::Scene* scene : {&world.kept_scene(), &world.active_scene()})
        for (platform::GameObject* root : scene->roots())
            if (platform::Component* c = find_live(*root, type)) return c;
    return nullptr;
}

void press(platform::World& world, const AdTestButton& button) {
    platform::Component* c = find_live(world, button.type);
    if (!c) {
        world.log().debug(fmt::format("overlay: no live {} for {}", button.type, button.operation));
        return;
    }
    // If the type has no such operation the press does nothing, and unlike a missing component it
    // leaves no log line.
    if (const platform::OperationInfo* op = c->type().operation(button.operation, {}))
        op->call(*c, {});
}

}  // namespace

// Gives the button's index, or -1 for the title and all other rows. At height 800 a row is 20
// pixels, so there are 40 rows: row 33 is the title, row 34 gives 0 and row 39 gives 5.
int DevOverlay::ad_test_button(int row, int height) const {
    const int rows = static_cast<int>(static_cast<float>(height) / row_height(height));
    const int button = row - (rows - kAdTestRows) - 1;
    return button >= 0 && button < static_cast<int>(std::size(kAdTest)) ? button : -1;
}

// A fortieth of the height, but at least 14 pixels so that text stays readable: a height of 400
// gives 14, not 10.
float DevOverlay::row_height(int height) const { return std::max(14.0f, static_cast<float>(height) / 40.0f); }

// Parents come before their children, so the flat list reads as a tree once draw indents by depth.
// Inactive objects are listed too.
void DevOverlay::add_rows(platform::GameObject& object, int depth) {
    rows_.push_back({platform::Ref<platform::GameObject>(object), depth});
    for (platform::Transform* child : object.transform().children()) add_rows(child->game_object(), depth + 1);
}

void DevOverlay::collect(platform::World& world) {
    rows_.clear();
    for (platform::GameObject* root : world.active_scene().roots()) add_rows(*root, 0);
    for (platform::GameObject* root : world.kept_scene().roots()) add_rows(*root, 0);
}

bool DevOverlay::handle(platform::World& world, const SDL_Event& e, int width, int height) {
    if (!visible_) return false;
    (void)width;
    if (e.type == SDL_KEYDOWN) {
        const double scale = world.time().scale;
        switch (e.key.keysym.sym) {
            // Doubling cannot leave 0, so a stopped game restarts at 0.125.
            case SDLK_RIGHTBRACKET: world.set_time_scale(scale > 0 ? scale * 2 : 0.125); return true;
            case SDLK_LEFTBRACKET: world.set_time_scale(scale / 2); return true;
            case SDLK_BACKSLASH: world.set_time_scale(1); return true;
            default: return false;
        }
    }
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    if (static_cast<float>(mx) > kPanelWidth) return false;
    if (e.type == SDL_MOUSEWHEEL) {
        // One wheel step moves three rows. Only the lower bound is kept here; draw applies the
        // upper one, once it has counted the rows.
        scroll_ = std::max(0, scroll_ - e.wheel.y * 3);
        return true;
    }
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            int window_h = height;
            SDL_GetWindowSize(SDL_GetWindowFromID(e.button.windowID), nullptr, &window_h);
            // Mouse events use window units, which differ from framebuffer pixels on a scaled
            // display: y = 300 in a window 600 high is 600 in a framebuffer of 1200.
            const float y = static_cast<float>(e.button.y) * static_cast<float>(height) / static_cast<float>(std::max(window_h, 1));
            if (const int button = ad_test_button(static_cast<int>(y / row_height(height)), height);
                button >= 0) {
                press(world, kAdTest[button]);
                return true;
            }
            // Undoes the header and the scrolling: with scroll_ at 10, a click on screen row 6
            // picks entry 12. The list is rebuilt first, as objects may have come or gone since it
            // was drawn.
            const int row = static_cast<int>(y / row_height(height)) - kHeaderRows + scroll_;
            collect(world);
            if (row >= 0 && row < static_cast<int>(rows_.size())) selected_ = rows_[static_cast<std::size_t>(row)].object;
        }
        // Clicks that hit no entry also count as handled and leave the selection as it was.
        return true;
    }
    return false;
}

void DevOverlay::draw(platform::World& world, Batch2D& batch, int width, int height, double frame_seconds) {
    // Each frame moves the average by a twentieth of the difference: from 20 ms, one frame of 40
    // ms gives 21. It runs while the overlay is hidden, so the figure is current when it opens.
    smoothed_frame_ += (frame_seconds - smoothed_frame_) * 0.05;
    if (!visible_) return;
    collect(world);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float rh = row_height(height), px = rh * 0.75f;
    const float panel = std::min(kPanelWidth, w / 2);
    batch.rect({0, 0, panel, h}, kPanel);
    // Rows count down from the top while the batch's y goes up: at height 800 with rows of 20, row
    // 0 has its lower edge at 780. Wrapping is off to keep each entry on one row.
    const auto line = [&](float x, int row, const std::string& text, const Color& c, float right) {
        batch.text(text, {x, h - rh * static_cast<float>(row + 1), right - x, rh}, px, c, HAlign::Left, VAlign::Middle,
                   false);
    };
    line(8, 0, "Developer overlay (F1)", kText, panel);
    line(8, 1, fmt::format("frame {:.1f} ms  ({:.0f} fps)", smoothed_frame_ * 1000, 1 / std::max(smoothed_frame_, 1e-6)),
         kText, panel);
    line(8, 2, fmt::format("time scale {}   ([ ] \\)   scene \"{}\"", world.time().scale, world.active_scene_name()),
         kText, panel);
    const int visible_rows = static_cast<int>(h / rh) - kHeaderRows - kAdTestRows;
    // Pulls the scroll back when the tree has shrunk. With 50 entries and 29 visible rows the
    // limit is 21; a tree that fits stays at 0.
    scroll_ = std::clamp(scroll_, 0, std::max(0, static_cast<int>(rows_.size()) - visible_rows));
    for (int i = 0; i < visible_rows && scroll_ + i < static_cast<int>(rows_.size()); ++i) {
        const Row& r = rows_[static_cast<std::size_t>(scroll_ + i)];
        const platform::GameObject* o = r.object.get();
        if (!o) continue;
        // The highlight has to be added before the text, or it would cover the name.
        if (r.object == selected_) batch.rect({0, h - rh * static_cast<float>(kHeaderRows + i + 1), panel, rh}, kSelected);
        line(8 + 14 * static_cast<float>(r.depth), kHeaderRows + i, o->name(), o->active_in_hierarchy() ? kText : kDim,
             panel);
    }

    const int foot = static_cast<int>(h / rh) - kAdTestRows;
    line(8, foot, "Ad test panel (click)", kText, panel);
    for (int i = 0; i < static_cast<int>(std::size(kAdTest)); ++i) {
        batch.rect({8, h - rh * static_cast<float>(foot + i + 2) + 1, panel - 16, rh - 2}, kButton);
        // Uses the same search as press, so a dim label means that a click would only write to the
        // log.
        line(16, foot + i + 1, kAdTest[i].label, find_live(world, kAdTest[i].type) ? kText : kDim,
             panel);
    }

    const platform::GameObject* s = selected_.get();
    if (!s) return;
    const float x0 = w - std::min(kInspectorWidth, w / 2);
    batch.rect({x0, 0, w - x0, h}, kPanel);
    int row = 0;
    line(x0 + 8, row++, fmt::format("{}  tag {}  layer {}", s->name(), s->tag(), s->layer()), kText, w);
    const platform::Transform& t = s->transform();
    const platform::Vec3 p = t.position(), e = t.euler_angles();
    line(x0 + 8, row++, fmt::format("position ({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z), kDim, w);
    line(x0 + 8, row++, fmt::format("rotation ({:.1f}, {:.1f}, {:.1f})", e.x, e.y, e.z), kDim, w);
    for (const auto& c : s->components()) {
        // The inspector does not scroll; components and fields that would fall below the screen
        // are left out.
        if (rh * static_cast<float>(row + 1) > h) break;
        line(x0 + 8, row++, c->type().name + (c->enabled() ? "" : "  (disabled)"), kText, w);
        for (const platform::FieldInfo& f : c->type().fields) {
            if (rh * static_cast<float>(row + 1) > h) break;
            // A field whose type information has no text function shows a question mark.
            line_ = f.name + " = " + (f.text ? f.text(*c) : std::string("?"));
            line(x0 + 24, row++, line_, kDim, w);
        }
    }
}

}  // namespace desktop
