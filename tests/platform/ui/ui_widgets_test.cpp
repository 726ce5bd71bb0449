/*
 * Checks the geometry and value rules of the UI widgets without any pointer input. Rects are
 * worked out from anchors, pivot and parent up to a canvas, or to a reference screen 640 high when
 * there is none, and y grows upwards. Scroll views and layout groups then place their children on
 * top of that, some at once and some on a step or an explicit refresh, so the calls before each
 * check matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/ui/canvas.h"
#include "platform/ui/gui_system.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/shine.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/test_world.h"

namespace {

using platform::Canvas;
using platform::GameObject;
using platform::Image;
using platform::LayoutGroup;
using platform::Rect;
using platform::ScrollRect;
using platform::UiRect;
using platform::Vec2;
using testing_support::TestWorld;

void expect_rect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// The pivot point sits at the anchor plus the position, and the size is the anchor span plus
// sizeDelta. In the second case the parent's top-right corner (500, 250) moves to (490, 240), and
// taking off 80 by 40 gives (410, 200). In the third the width is 400 - 40 = 360.
TEST(UiRect, AnchorsPivotAndSizeGiveTheRectInsideTheParent) {
    struct Case {
        Vec2 anchor_min, anchor_max, pivot, position, size;
        Rect expected;
    };
    const Rect parent{100, 50, 400, 200};
    const Case cases[] = {
        // Centred point anchors: a 100 × 100 rect around the parent's centre.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {250, 100, 100, 100}},
        // Top-right corner, pivot at the top right, moved 10 left and 10 down.
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 40}, {410, 200, 80, 40}},
        // Stretched over the parent, inset 20 on every side.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {120, 70, 360, 160}},
        // Stretched across the bottom, 30 high, pivot at the bottom.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {100, 55, 400, 30}},
    };
    TestWorld world;
    auto& r = world.create_object("w").add_component<UiRect>();
    for (const Case& c : cases) {
        // One component serves every case, so each field must be written each time or a value of
        // the previous case would leak in.
        r.anchorMin = c.anchor_min;
        r.anchorMax = c.anchor_max;
        r.pivot = c.pivot;
        r.anchoredPosition = c.position;
        r.sizeDelta = c.size;
        expect_rect(r.compute(parent), c.expected);
    }
}

TEST(UiRect, CanvasFitsTheReferenceToTheScreenAndChildrenFollowIt) {
    TestWorld world;
    world.system<platform::GuiSystem>().set_screen_size(1920, 1080);
    GameObject& root = world.create_object("Canvas");
    auto& canvas = root.add_component<Canvas>();
    // 1920 / 960 = 2, 1080 / 640 = 1.6875: the height limits, the canvas widens.
    EXPECT_FLOAT_EQ(canvas.scale_factor(), 1.6875f);
    // The smaller ratio becomes the scale, so the reference height of 640 is kept and the width
    // grows to about 1138 units.
    expect_rect(canvas.rect(), {0, 0, 1920 / 1.6875f, 640});

    GameObject& bar = world.create_object("Bar", &root.transform());
    GameObject& fill = world.create_object("Fill", &bar.transform());  // no UiRect: fills the bar
    auto& r = bar.add_component<UiRect>();
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    r.sizeDelta = {0, 60};
    // The bar hangs from the canvas's top edge, 640 - 60 = 580, and takes the widened width
    // through its stretched anchors; the fill inherits both.
    expect_rect(platform::layout_rect(fill), {0, 580, 1920 / 1.6875f, 60});
}

// The loader writes fields straight from the scene; clamped values must clamp on read as well.
class NoReferences : public platform::FieldReader {
public:
    // Both lookups answer null, which is enough here: the one field read through this reader is a
    // number and refers to no object.
    GameObject* object(std::string_view) override { return nullptr; }
    platform::Component* component(std::string_view, bool (*)(const platform::Component*),
                                   std::string_view) override {
        return nullptr;
    }
};

TEST(UiFractions, FillAmountAndShinePositionClampToTheUnitInterval) {
    // NaN compares false with both bounds, so a plain clamp would let it through; it has to come
    // out as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, float> cases[] = {{-0.5f, 0}, {0, 0},    {0.3f, 0.3f},
                                             {1, 1},     {2.5f, 1}, {nan, 0}};
    TestWorld world;
    GameObject& o = world.create_object("bar");
    auto& image = o.add_component<Image>();
    auto& shine = o.add_component<platform::Shine>();
    NoReferences reader;
    for (auto [in, out] : cases) {
        image.set_fill_amount(in);
        shine.set_position(in);
        EXPECT_FLOAT_EQ(image.fill_amount(), out) << in;
        EXPECT_FLOAT_EQ(shine.position(), out) << in;
    }
    // This bypasses set_fill_amount. The loop's last case left the amount reading 0, so the 1
    // below can only come from the 1.5 written here.
    Image::static_type().field("fillAmount")->read(image, nlohmann::json(1.5), reader);
    EXPECT_FLOAT_EQ(image.fill_amount(), 1);
}

// The comparison is made after clamping: the repeated 0.2 is silent, 3.0 is reported as 1, and the
// following 1.0 and 1.5 are no change from that. No content is set, so the position works without
// one.
TEST(UiScrollRect, ValueChangedFiresOnChangeOnlyWithTheClampedPosition) {
    TestWorld world;
    GameObject& view = world.create_object("View");
    auto& scroll = view.add_component<ScrollRect>();
    std::vector<float> changes;
    scroll.onValueChanged.add_listener([&](float v) { changes.push_back(v); });
    for (float v : {0.2f, 0.2f, 0.0f, 0.35f, 3.0f, 1.0f, 1.5f})
        scroll.set_horizontal_normalized_position(v);
    EXPECT_EQ(changes, (std::vector<float>{0.2f, 0.0f, 0.35f, 1.0f}));
}

TEST(UiScrollRect, PlacesItsContentForThePosition) {
    TestWorld world;
    GameObject& view = world.create_object("View");
    auto& v = view.add_component<UiRect>();
    v.anchorMin = v.anchorMax = v.pivot = {0, 0};
    v.anchoredPosition = {100, 0};
    v.sizeDelta = {400, 100};
    auto& scroll = view.add_component<ScrollRect>();
    GameObject& content = world.create_object("Content", &view.transform());
    auto& c = content.add_component<UiRect>();  // centred in the view, 1000 wide
    c.sizeDelta = {1000, 100};
    scroll.content = platform::Ref<UiRect>(c);

    // The step places the content for the starting position 0, though centring alone would put its
    // left edge at 100 + 200 - 500 = -200. Later calls of the setter move it at once, with no
    // step.
    world.step();
    EXPECT_FLOAT_EQ(c.rect().x, 100);  // left edges meet at 0
    scroll.set_horizontal_normalized_position(0.25f);
    // A quarter of the 1000 - 400 = 600 units that can scroll is 150.
    EXPECT_FLOAT_EQ(c.rect().x, 100 - 150);
    scroll.set_horizontal_normalized_position(1);
    EXPECT_FLOAT_EQ(c.rect().x_max(), 500);  // right edges meet at 1
}

TEST(UiLayoutGroup, LinesUpActiveChildrenInsideThePaddingAndFitsItsContent) {
    TestWorld world;
    GameObject& strip = world.create_object("Strip");
    auto& own = strip.add_component<UiRect>();
    own.anchorMin = own.anchorMax =
        own.pivot = {0, 1};  // hangs from the reference screen's top left
    // The width starts at 0 and is left to fitContent, which must set it to the content length of
    // 382.
    own.sizeDelta = {0, 120};
    auto& group = strip.add_component<LayoutGroup>();
    group.spacing = 10;
    group.paddingLeft = 5;
    group.paddingRight = 7;
    group.paddingTop = 20;
    group.fitContent = true;
    std::vector<UiRect*> tiles;
    for (int i = 0; i < 4; ++i) {
        auto& t = world.create_object("Tile" + std::to_string(i), &strip.transform())
                      .add_component<UiRect>();
        t.sizeDelta = {100 + 10.0f * i, 80};
        tiles.push_back(&t);
    }
    tiles[1]->game_object().set_active(false);  // hidden tiles leave no gap
    // Hiding a tile or changing the axis is followed by an explicit refresh before the rects are
    // read.
    group.refresh();

    expect_rect(tiles[0]->rect(), {5, 640 - 20 - 80, 100, 80});
    expect_rect(tiles[2]->rect(), {5 + 100 + 10, 540, 120, 80});
    expect_rect(tiles[3]->rect(), {5 + 100 + 10 + 120 + 10, 540, 130, 80});
    EXPECT_FLOAT_EQ(group.content_length(), 5 + 100 + 10 + 120 + 10 + 130 + 7);
    EXPECT_FLOAT_EQ(own.rect().width, group.content_length());

    group.axis = platform::LayoutAxis::Vertical;
    group.refresh();
    // Tile 2 is the second visible one, so it lies one tile and one gap below the first, at 450,
    // and returns to the left padding.
    expect_rect(tiles[2]->rect(), {5, 640 - 20 - 80 - 10 - 80, 120, 80});
}

}  // namespace
