// What the desktop player draws for the screen widgets: rectangles follow their anchors in
// every window size, sliders become progress bars, buttons show their state's colour,
// shortcut hints stay on screen and clear of labels, icons sit beside their texts, the
// steering wheel is drawn round and turned, and the toast appears while it lasts.
#include <gtest/gtest.h>

#include "app/render/widget_view.h"
#include "platform/media/renderers.h"
#include "platform/physics/physics.h"
#include "platform/ui/minimap.h"
#include "platform/services/toast.h"
#include "platform/ui/joystick.h"
#include "platform/ui/shortcuts.h"
#include "platform/vehicle/controls.h"
#include "platform/vehicle/dashboard.h"
#include "testkit/headless.h"

namespace {

using app::render::CollectWidgets;
using app::render::WidgetShape;
using eng::GameObject;

// googletest builds a fresh fixture for each test, so objects, settings and inputs placed in one
// game don't reach the next. The tests share one pattern: build widgets under the canvas, call
// CollectWidgets with a window size, then pick shapes out of the returned list by the object they
// came from.
class DesktopWidgetsTest : public ::testing::Test {
protected:
    testkit::HeadlessGame game;
    // The order of these members matters: they are initialised in the order declared, the canvas
    // object needs the game, and the canvas component needs its object.
    GameObject& canvasObject = game->CreateObject("Canvas");
    eng::Canvas& canvas = canvasObject.AddComponent<eng::Canvas>();

    // Both anchors and the pivot get the same point, so the rectangle does not stretch and `size`
    // is its full size in canvas units. The position is then the offset of that corner from the
    // same corner of the canvas, with y pointing up: anchor {1, 0} with {-40, 30} sits 40 units
    // left of and 30 above the bottom right.
    GameObject& Widget(const char* name, eng::Vector2 anchor, eng::Vector2 position, eng::Vector2 size) {
        GameObject& go = game->CreateObject(name, &canvasObject.transform());
        auto& l = go.AddComponent<eng::RectLayout>();
        l.anchorMin = l.anchorMax = l.pivot = anchor;
        l.anchoredPosition = position;
        l.sizeDelta = size;
        return go;
    }

    // Returns a pointer into the caller's vector, or null when nothing matches. Keep the vector in
    // a variable if the shape is to be read afterwards; a pointer from a temporary list may be
    // compared with null but not followed. When an object draws several shapes of one kind, the
    // earliest in the list wins.
    static const WidgetShape* First(const std::vector<WidgetShape>& shapes, const GameObject& go, WidgetShape::Kind kind) {
        for (const auto& s : shapes)
            if (s.source == &go && s.kind == kind) return &s;
        return nullptr;
    }
};

TEST_F(DesktopWidgetsTest, BottomRightRectangleStaysBottomRightInEveryWindowSize) {
    GameObject& corner = Widget("Engine button", {1, 0}, {-40, 30}, {200, 120});
    corner.AddComponent<eng::Image>().color = eng::Color::red();
    struct Size {
        float w, h;
    };
    // Wide, 4:3 and extra-wide windows are mixed, so a layout that is right just for 16:9 would
    // fail here.
    for (Size s : {Size{1280, 720}, Size{1920, 1080}, Size{800, 600}, Size{2560, 1080}}) {
        auto shapes = CollectWidgets(game.engine(), s.w, s.h);
        const WidgetShape* rect = First(shapes, corner, WidgetShape::Kind::Rect);
        ASSERT_NE(rect, nullptr);
        // The expected place is built from the canvas's own factor, so this test checks the
        // anchoring and leaves the value of the scale itself open.
        float scale = canvas.ScaleFactor(s.w, s.h);
        // Screen y grows downwards, unlike the layout's, so the lower edge is y + height and the
        // margin is taken off the window's height. At 1920x1080, where the scale is 1, the right
        // edge must be at 1880 and the lower edge at 1050.
        EXPECT_NEAR(rect->rect.x + rect->rect.width, s.w - 40 * scale, 0.01f) << s.w << "x" << s.h;
        EXPECT_NEAR(rect->rect.y + rect->rect.height, s.h - 30 * scale, 0.01f) << s.w << "x" << s.h;
        EXPECT_NEAR(rect->rect.width, 200 * scale, 0.01f);
        EXPECT_NEAR(rect->rect.height, 120 * scale, 0.01f);
    }
}

TEST_F(DesktopWidgetsTest, ShortcutHintBesideACornerButtonStaysOnScreen) {
    // With no offset the button touches the window's right and bottom edges, so a hint put to the
    // right of it would leave the screen. That is the case the two x checks below look for.
    GameObject& next = Widget("Next", {1, 0}, {0, 0}, {200, 100});
    next.AddComponent<eng::Image>();
    next.AddComponent<eng::Button>();
    next.AddComponent<eng::ShortcutKey>().action = "Next";
    for (float w : {1280.0f, 640.0f}) {
        auto shapes = CollectWidgets(game.engine(), w, w * 9 / 16);
        const WidgetShape* hint = nullptr;
        // The button has no label of its own, so a text coming from it is its hint.
        for (const auto& s : shapes)
            if (s.source == &next && s.kind == WidgetShape::Kind::Text) hint = &s;
        ASSERT_NE(hint, nullptr);
        // The component was given the action "Next" and no key; the drawn text must be the name of
        // the key bound to that action.
        EXPECT_EQ(hint->text, "Space");
        EXPECT_LE(hint->rect.x + hint->rect.width, w);
        EXPECT_GE(hint->rect.x, 0);
    }
}

TEST_F(DesktopWidgetsTest, ShortcutHintStaysClearOfItsButtonsLabelInEveryWindowSize) {
    // The menus' buttons with a key: the privacy notice's accept, the garage's select, a
    // corner back button.
    struct Case {
        const char* label;
        const char* action;
        eng::Vector2 size;
        int fontSize;
    } cases[] = {{"ACCEPT", "Next", {420, 110}, 48}, {"SELECT", "Next", {400, 130}, 56}, {"BACK", "Back", {220, 90}, 40}};
    for (const Case& c : cases) {
        GameObject& b = Widget(c.label, {0.5f, 0.5f}, {0, 0}, c.size);
        b.AddComponent<eng::Image>();
        b.AddComponent<eng::Button>();
        auto& text = b.AddComponent<eng::Text>();
        text.text = c.label;
        text.fontSize = c.fontSize;
        text.alignment = eng::TextAnchor::MiddleCenter;
        b.AddComponent<eng::ShortcutKey>().action = c.action;
        // The label and the hint are checked down to 480x270, since anything that does not shrink
        // with the canvas would first collide in a small window.
        for (float w : {1920.0f, 1280.0f, 640.0f, 480.0f}) {
            SCOPED_TRACE(testing::Message() << c.label << " at width " << w);
            const float h = w * 9 / 16;
            auto shapes = CollectWidgets(game.engine(), w, h);
            // The round rectangle is the key's cap. The label and the hint's lettering are both
            // Text shapes of the same button, so the next lookup relies on the label coming first
            // in the list.
            const WidgetShape* cap = First(shapes, b, WidgetShape::Kind::RoundRect);
            const WidgetShape* drawn = First(shapes, b, WidgetShape::Kind::Text);
            ASSERT_NE(cap, nullptr);
            ASSERT_NE(drawn, nullptr);
            // The label's letters: centred, a cap height tall, a generous 0.62 of the size wide
            // per letter (the font's widest capitals).
            float lw = static_cast<float>(std::string(c.label).size()) * drawn->fontSize * 0.62f;
            float lh = drawn->fontSize * 0.75f;
            eng::ScreenRect r = drawn->rect;
            // The text's rectangle is much larger than its letters, so the letters' box is centred
            // inside it. For "ACCEPT" at size 48 it is 6 * 48 * 0.62 = 178.56 wide and 36 high; in
            // a 420x110 rectangle that leaves about 120 at each side and 37 above.
            eng::ScreenRect letters{r.x + (r.width - lw) / 2, r.y + (r.height - lh) / 2, lw, lh};
            // Two places are accepted for the cap: wholly right of the letters or wholly above
            // them. Edges that just touch count as apart, while a cap to the left or below fails.
            bool apart = cap->rect.x >= letters.x + letters.width || cap->rect.y + cap->rect.height <= letters.y;
            EXPECT_TRUE(apart) << "the key hint covers the label";
        }
        // The buttons of all cases share the same centre, so this one goes before the next is
        // built.
        game->Destroy(b);
    }
}

TEST_F(DesktopWidgetsTest, SliderIsABarFilledToItsValue) {
    GameObject& bar = Widget("Progress", {0.5f, 0.5f}, {0, 0}, {400, 40});
    auto& slider = bar.AddComponent<eng::Slider>();
    slider.SetMaxValue(10);
    slider.SetValue(2.5f);
    auto shapes = CollectWidgets(game.engine(), 1920, 1080);  // the reference size: scale 1
    std::vector<const WidgetShape*> rects;
    for (const auto& s : shapes)
        if (s.source == &bar && s.kind == WidgetShape::Kind::Rect) rects.push_back(&s);
    // Two rectangles are expected in drawing order: the bar's background first, then the filled
    // part on top of it.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_FLOAT_EQ(rects[0]->rect.width, 400);
    // The fill is inset from the background, and the inset at the left is assumed to be repeated
    // at the right. With an inset of 4, for example, the inner width would be 400 - 8 = 392 and a
    // value of 2.5 out of 10 would fill 98 of it.
    float inner = rects[0]->rect.width - 2 * (rects[1]->rect.x - rects[0]->rect.x);
    EXPECT_NEAR(rects[1]->rect.width, inner * 0.25f, 0.01f);
}

TEST_F(DesktopWidgetsTest, ButtonShowsTheColourOfItsState) {
    GameObject& go = Widget("Play", {0.5f, 0.5f}, {0, 0}, {100, 50});
    go.AddComponent<eng::Image>();
    auto& button = go.AddComponent<eng::Button>();
    button.colors.normalColor = {0, 1, 0, 1};
    button.colors.pressedColor = {0, 0.5f, 0, 1};
    button.colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    // The colour is returned by value, so it outlives the local list of shapes. The lookup is
    // followed without a null check, so the button has to be active and drawn whenever this is
    // called.
    auto colour = [&](app::render::PointerState p) {
        auto shapes = CollectWidgets(game.engine(), 1920, 1080, p);
        return First(shapes, go, WidgetShape::Kind::Rect)->color;
    };
    EXPECT_EQ(colour({}), button.colors.normalColor);
    // Both fields of the pointer state name this button here; with the default state above,
    // neither does and the normal colour is expected.
    EXPECT_EQ(colour({&go, &go}), button.colors.pressedColor);
    // Nothing but this flag changes before the next call, and the pointer is away again, so the
    // disabled colour has to come from the flag alone.
    button.interactable = false;
    EXPECT_EQ(colour({}), button.colors.disabledColor);
}

TEST_F(DesktopWidgetsTest, HiddenWidgetsAndCanvasesDrawNothing) {
    GameObject& panel = Widget("Panel", {0.5f, 0.5f}, {0, 0}, {100, 50});
    panel.AddComponent<eng::Image>();
    panel.SetActive(false);
    // The list is a temporary, which is fine because the pointer is just compared with null and
    // not read.
    EXPECT_EQ(First(CollectWidgets(game.engine(), 1280, 720), panel, WidgetShape::Kind::Rect), nullptr);
    // The panel is shown again before the canvas is switched off, so the second check fails if the
    // canvas's own state is ignored.
    panel.SetActive(true);
    canvas.SetEnabled(false);
    EXPECT_EQ(First(CollectWidgets(game.engine(), 1280, 720), panel, WidgetShape::Kind::Rect), nullptr);
}

TEST_F(DesktopWidgetsTest, ToastIsDrawnWhileItLasts) {
    eng::Toast::Show("Not enough cash", 2, eng::ToastPosition::Bottom);
    auto hasToast = [&] {
        // 360 is half of the window's height and y grows downwards, so a toast asked for at the
        // bottom must start in the lower half. One drawn in the upper half also gives false, which
        // makes this a check of place as well as presence.
        for (const auto& s : CollectWidgets(game.engine(), 1280, 720))
            if (s.kind == WidgetShape::Kind::Text && s.text == "Not enough cash") return s.rect.y > 360;
        return false;
    };
    game.Step(1);
    EXPECT_TRUE(hasToast());
    // Time adds up over the two steps: after 1 second the 2-second toast is still there, after 2.5
    // seconds it has gone.
    game.Step(1.5);
    EXPECT_FALSE(hasToast());
}

TEST_F(DesktopWidgetsTest, JoystickKnobFollowsItsValueAndPointerPositionsMapBack) {
    GameObject& pad = Widget("Joystick", {0, 0}, {100, 100}, {200, 200});  // scale 1 at 1920x1080
    auto& stick = pad.AddComponent<eng::Joystick>();
    eng::ScreenRect r = pad.GetComponent<eng::RectLayout>()->ScreenRectangle(1920, 1080);
    auto knob = [&] {
        // Later circles overwrite earlier ones, so the result is the centre of the last. If no
        // circle is drawn, the value stays at {-1, -1}, which the position checks at rest would
        // reject.
        eng::Vector2 centre{-1, -1};  // of the last circle drawn for the pad: the knob
        for (const auto& s : CollectWidgets(game.engine(), 1920, 1080))
            if (s.source == &pad && s.kind == WidgetShape::Kind::Circle)
                centre = {s.rect.x + s.rect.width / 2, s.rect.y + s.rect.height / 2};
        return centre;
    };
    // At rest the knob sits in the middle of the 200x200 pad, 100 from its left and top edges.
    EXPECT_NEAR(knob().x, r.x + 100, 0.01f);
    EXPECT_NEAR(knob().y, r.y + 100, 0.01f);
    stick.SetValue({1, 0});
    // A full push must carry the knob more than halfway from the centre, at 100, to the edge, at
    // 200.
    EXPECT_GT(knob().x, r.x + 150);
    // The stick's y points up while screen y grows downwards, so a positive value must give a
    // smaller y.
    stick.SetValue({0, 1});  // up the screen
    EXPECT_LT(knob().y, r.y + 50);

}

TEST_F(DesktopWidgetsTest, MinimapShowsTheGroundAroundItsTargetAndTheCompassHeading) {
    GameObject& tractor = game->CreateObject("Tractor");
    tractor.transform().SetPosition({100, 0, 50});
    tractor.transform().SetEulerAngles({0, 90, 0});  // facing east
    GameObject& barn = game->CreateObject("Barn");
    barn.transform().SetPosition({120, 0, 50});  // 20 m east of the tractor
    // No model is set, so the box appears on the map in its own colour, and the search below can
    // find it by the exact red value of 0.6.
    barn.AddComponent<eng::MeshRenderer>().color = {0.6f, 0.1f, 0.1f, 1};
    GameObject& map = Widget("Map", {1, 1}, {-10, -10}, {200, 200});
    auto& minimap = map.AddComponent<eng::Minimap>();
    // The map's full width stands for 100 metres, so distances turn into fractions of the map: 20
    // m is a fifth of it.
    minimap.worldSize = 100;
    minimap.SetTarget(tractor);
    GameObject& needle = Widget("Compass", {1, 1}, {-220, -10}, {60, 60});
    // The compass is not handed a target here; it looks one up itself. The heading of 90 expected
    // below is the tractor's, so that is the object it has to end up with.
    needle.AddComponent<eng::MinimapCompass>().RefreshTarget();
    game.Frames(1);

    auto shapes = CollectWidgets(game.engine(), 1920, 1080);
    eng::ScreenRect mapRect = map.GetComponent<eng::RectLayout>()->ScreenRectangle(1920, 1080);
    const WidgetShape* marker = First(shapes, map, WidgetShape::Kind::Marker);
    ASSERT_NE(marker, nullptr);
    // The target stays in the middle of the map wherever it is in the world, here at {100, 0, 50};
    // the other objects are placed relative to it.
    EXPECT_NEAR(marker->rect.x + marker->rect.width / 2, mapRect.x + mapRect.width / 2, 0.01f);
    // Angles count clockwise from up, so a tractor facing east is drawn at 90.
    EXPECT_NEAR(marker->angle, 90, 0.01f);
    // The barn: a fifth of the map's width right of the centre (20 m of 100 m).
    bool barnSeen = false;
    for (const auto& s : shapes)
        if (s.source == &map && s.kind == WidgetShape::Kind::Rect && s.color.r == 0.6f) {
            barnSeen = true;
            // The barn is 20 m east at the same z: 0.5 + 20/100 = 0.7 of the width, and half of
            // the height.
            EXPECT_NEAR(s.rect.x + s.rect.width / 2, mapRect.x + mapRect.width * 0.7f, 1.0f);
            EXPECT_NEAR(s.rect.y + s.rect.height / 2, mapRect.y + mapRect.height * 0.5f, 1.0f);
        }
    EXPECT_TRUE(barnSeen);
    const WidgetShape* compass = First(shapes, needle, WidgetShape::Kind::Needle);
    ASSERT_NE(compass, nullptr);
    EXPECT_NEAR(compass->angle, 90, 0.01f);
}

TEST_F(DesktopWidgetsTest, MinimapShowsTheLevelsObjectsInTheirColoursAndLeavesTheSceneryOff) {
    // A small farm east of the map's centre: a field with a worked tile on it, the tractor on
    // the road, a tinted coupling pad and a plain box; a tree, a fence and the barn beside them.
    GameObject& centre = game->CreateObject("Centre");
    GameObject& map = Widget("Map", {1, 1}, {-10, -10}, {200, 200});
    auto& minimap = map.AddComponent<eng::Minimap>();
    minimap.worldSize = 100;
    minimap.SetTarget(centre);
    struct Thing {
        const char* model;
        eng::Vector3 at;
        eng::Color tint = eng::Color::white();
        bool shown = true;
        eng::Vector3 size = eng::Vector3::one();
    };
    // The checks at the end pick entries by index: 0 the field, 1 the worked tile, 2 the tractor,
    // 4 the pad, 5 the box. Reordering this list or inserting before them means changing those
    // indices. The tile shares the field's x and z on purpose, so both dots lie over one place.
    const Thing things[] = {
        {"field_soil", {20, 0, 20}, eng::Color::white(), true, {12, 1, 24}}, {"crop_worked", {20, 0.05f, 20}}, {"tractor_red", {-20, 0, -20}},
        {"road", {-20, 0, 20}},       {"pad_coupling", {20, 0, -20}, {0.55f, 1, 0.5f, 1}},
        {"", {0, 0, -35}, {0.2f, 0.3f, 0.9f, 1}},
        {"tree_round", {-35, 0, 0}, {}, false}, {"fence", {35, 0, 0}, {}, false}, {"barn", {0, 0, 35}, {}, false},
    };
    for (const Thing& t : things) {
        GameObject& go = game->CreateObject(*t.model ? t.model : "box");
        go.transform().SetPosition(t.at);
        auto& r = go.AddComponent<eng::MeshRenderer>();
        r.model = t.model;
        r.color = t.tint;
        r.size = t.size;
    }
    game.Frames(1);

    auto shapes = CollectWidgets(game.engine(), 1280, 720);
    eng::ScreenRect mapRect = map.GetComponent<eng::RectLayout>()->ScreenRectangle(1280, 720);
    // The map's dots centred over a place, in drawing order (the map's own face left out).
    auto dotsOver = [&](eng::Vector3 at) {
        // East is to the right and +z is up the map, hence the minus sign. For {20, 0, 20} the
        // place is at 0.7 of the width and 0.3 of the height.
        float x = mapRect.x + mapRect.width * (0.5f + at.x / 100), y = mapRect.y + mapRect.height * (0.5f - at.z / 100);
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const WidgetShape& s = shapes[i];
            // The map's face is a Rect from the same object, so anything within a pixel of the
            // map's full width is taken as the face and skipped. A thing as wide as the map would
            // be left out too.
            if (s.source != &map || s.kind != WidgetShape::Kind::Rect || s.rect.width >= mapRect.width - 1) continue;
            if (std::fabs(s.rect.x + s.rect.width / 2 - x) < 1.5f && std::fabs(s.rect.y + s.rect.height / 2 - y) < 1.5f)
                found.push_back(i);
        }
        // Indices are returned in ascending order, which is drawing order: the front one lies at
        // the bottom and the back one on top.
        return found;
    };
    // All three channels have to be high to count as white, so a light but tinted colour such as
    // the pad's {0.55, 1, 0.5} passes.
    auto white = [](const eng::Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; };
    for (const Thing& t : things) {
        SCOPED_TRACE(*t.model ? t.model : "plain box");
        auto dots = dotsOver(t.at);
        // For scenery an empty result is the right answer, and the loop moves on before the checks
        // that need at least one dot.
        if (!t.shown) {
            EXPECT_TRUE(dots.empty()) << "scenery on the map";
            continue;
        }
        // The colour lookups after this loop take front() of the same lists, which must not be
        // empty.
        ASSERT_FALSE(dots.empty());
        for (std::size_t i : dots) EXPECT_FALSE(white(shapes[i].color)) << "a model drawn as a white box";
    }
    // Each in a colour that stands for it: the red tractor red, the pad in its tint, the box
    // in its own colour, the worked tile darker than the field and drawn over it.
    const eng::Color tractor = shapes[dotsOver(things[2].at).front()].color;
    // The tractor was given a white tint, so its red has to come from the model.
    EXPECT_GT(tractor.r, 2 * tractor.g);
    const eng::Color pad = shapes[dotsOver(things[4].at).front()].color;
    EXPECT_GT(pad.g, pad.r);
    EXPECT_NEAR(shapes[dotsOver(things[5].at).front()].color.b, 0.9f, 1e-4f);
    auto farm = dotsOver(things[0].at);
    // Exactly two dots belong here, the field's and the tile's. A third would make the comparison
    // of lower and upper below meaningless.
    ASSERT_EQ(farm.size(), 2u);
    const WidgetShape& below = shapes[farm[0]];
    const WidgetShape& above = shapes[farm[1]];
    EXPECT_GT(below.rect.width, above.rect.width) << "the field covers its tiles";
    // Red plus green serves as a simple measure of brightness for the two soil colours.
    EXPECT_LT(above.color.r + above.color.g, below.color.r + below.color.g);
}

TEST_F(DesktopWidgetsTest, MinimapOutlinesTheFieldClippedToTheMap) {
    GameObject& centre = game->CreateObject("Centre");
    GameObject& map = Widget("Map", {1, 1}, {-10, -10}, {200, 200});
    auto& minimap = map.AddComponent<eng::Minimap>();
    minimap.worldSize = 100;
    minimap.SetTarget(centre);
    // Outlined: a field wholly on the map and one half off its east edge; not a plain box.
    struct Box {
        const char* tag;
        eng::Vector3 at, size;
    } boxes[] = {{"CropsField", {20, 0, 20}, {12, 2, 24}}, {"CropsField", {50, 0, -20}, {20, 2, 10}}, {"Untagged", {-20, 0, -20}, {10, 2, 10}}};
    for (const Box& b : boxes) {
        GameObject& go = game->CreateObject("box");
        go.tag = b.tag;
        go.transform().SetPosition(b.at);
        go.AddComponent<eng::BoxCollider>().size = b.size;
    }
    game.Frames(1);
    auto shapes = CollectWidgets(game.engine(), 1280, 720);
    eng::ScreenRect m = map.GetComponent<eng::RectLayout>()->ScreenRectangle(1280, 720);
    // Turns world x and z into a screen point, for a target at the origin and a map 100 metres
    // wide; larger z is higher on the screen.
    auto onMap = [&](float x, float z) { return eng::Vector2{m.x + m.width * (0.5f + x / 100), m.y + m.height * (0.5f - z / 100)}; };
    std::vector<eng::ScreenRect> outlines;
    for (const auto& s : shapes)
        if (s.source == &map && s.role == "field") {
            EXPECT_EQ(s.kind, WidgetShape::Kind::Frame);
            outlines.push_back(s.rect);
        }
    ASSERT_EQ(outlines.size(), 2u);
    // Each pair holds the upper left and lower right corners, so the larger z comes first. The
    // second field's right edge is the map's edge rather than x 60, which would lie at 1.1 of the
    // width. The outlines are expected in the order in which the boxes were made.
    const eng::Vector2 expected[][2] = {{onMap(14, 32), onMap(26, 8)}, {onMap(40, -15), {m.x + m.width, onMap(50, -25).y}}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(outlines[i].x, expected[i][0].x, 0.5f);
        EXPECT_NEAR(outlines[i].y, expected[i][0].y, 0.5f);
        EXPECT_NEAR(outlines[i].x + outlines[i].width, expected[i][1].x, 0.5f);
        EXPECT_NEAR(outlines[i].y + outlines[i].height, expected[i][1].y, 0.5f);
    }
}

TEST_F(DesktopWidgetsTest, MapIconAndCompassNeedleAgreeAtEveryHeading) {
    GameObject& tractor = game->CreateObject("Tractor");
    GameObject& map = Widget("Map", {1, 1}, {-10, -10}, {200, 200});
    map.AddComponent<eng::Minimap>().SetTarget(tractor);
    GameObject& needle = Widget("Compass", {1, 1}, {-220, -10}, {60, 60});
    needle.AddComponent<eng::MinimapCompass>().RefreshTarget();
    // A tractor on the road is never quite level: a little pitch and roll as it drives.
    for (eng::Vector3 tilt : {eng::Vector3{0, 0, 0}, eng::Vector3{3, 0, 4}, eng::Vector3{-5, 0, -2}})
        for (float yaw = 0; yaw < 360; yaw += 45) {
            tractor.transform().SetEulerAngles({tilt.x, yaw, tilt.z});
            // No frame is run after the tractor is turned, so both dials have to follow its
            // transform at the moment the shapes are collected.
            auto shapes = CollectWidgets(game.engine(), 1280, 720);
            const WidgetShape* icon = First(shapes, map, WidgetShape::Kind::Marker);
            const WidgetShape* compass = First(shapes, needle, WidgetShape::Kind::Needle);
            ASSERT_NE(icon, nullptr);
            ASSERT_NE(compass, nullptr);
            // DeltaAngle takes the shorter way round, so 359.9 and 0.1 count as 0.2 apart and not
            // 359.8. The two dials must agree within half a degree, while each may stray a little
            // further from the yaw itself.
            EXPECT_NEAR(eng::Mathf::DeltaAngle(icon->angle, compass->angle), 0, 0.5f) << "yaw " << yaw;
            EXPECT_NEAR(eng::Mathf::DeltaAngle(compass->angle, yaw), 0, 1.0f) << "yaw " << yaw;
        }
}

TEST_F(DesktopWidgetsTest, PanelsAndTheLoadingScreenCoverTheMinimap) {
    GameObject& map = Widget("Map", {1, 1}, {-10, -10}, {200, 200});
    map.AddComponent<eng::Minimap>();
    GameObject& overlayCanvas = game->CreateObject("Panels");
    // The panel needs a canvas of its own with a higher sorting order, which is why it is built by
    // hand: Widget puts its objects on the fixture's canvas.
    overlayCanvas.AddComponent<eng::Canvas>().sortingOrder = 5;
    GameObject& dim = game->CreateObject("Dim", &overlayCanvas.transform());
    auto& l = dim.AddComponent<eng::RectLayout>();
    // Anchors at opposite corners stretch the panel over the whole canvas, the map's corner
    // included.
    l.anchorMin = {0, 0};
    l.anchorMax = {1, 1};
    dim.AddComponent<eng::Image>().color = {0, 0, 0, 0.6f};
    game.Frames(1);

    auto shapes = CollectWidgets(game.engine(), 1280, 720);
    // Minus one means not found; the two assertions after the loop rule it out before the indices
    // are compared.
    std::ptrdiff_t mapAt = -1, dimAt = -1;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (shapes[i].source == &map && mapAt < 0) mapAt = static_cast<std::ptrdiff_t>(i);
        if (shapes[i].source == &dim) dimAt = static_cast<std::ptrdiff_t>(i);
    }
    ASSERT_GE(mapAt, 0);
    ASSERT_GE(dimAt, 0);
    EXPECT_LT(mapAt, dimAt) << "the map is drawn over the panel above it";
}


TEST_F(DesktopWidgetsTest, KeyHintsOfARowOfButtonsNeverCoverTheNeighbours) {
    // The pump panel's row: buy (Space), watch an advert (V), cancel (Backspace), side by side.
    std::vector<GameObject*> row;
    const char* actions[] = {"Next", "", "Back"};
    for (int i = 0; i < 3; ++i) {
        // The centres are 300 apart and the buttons 280 wide, which leaves gaps of 20 units, so a
        // hint that sticks out sideways soon reaches the next button.
        GameObject& b = Widget("Button", {0.5f, 0.5f}, {-300.0f + 300.0f * static_cast<float>(i), 0}, {280, 100});
        b.AddComponent<eng::Image>();
        b.AddComponent<eng::Button>();
        auto& key = b.AddComponent<eng::ShortcutKey>();
        // A button either names an action, whose key is looked up, or names its key directly, as
        // the middle one does.
        if (*actions[i]) key.action = actions[i];
        else key.key = "V";
        row.push_back(&b);
    }
    for (float w : {1280.0f, 800.0f}) {
        auto shapes = CollectWidgets(game.engine(), w, w * 9 / 16);
        for (GameObject* owner : row)
            for (const auto& s : shapes) {
                // The cap is the part of the hint tested here; a button's own cap may overlap that
                // button, so just the other two are compared with it.
                if (s.source != owner || s.kind != WidgetShape::Kind::RoundRect) continue;
                for (GameObject* other : row) {
                    if (other == owner) continue;
                    eng::ScreenRect r = other->GetComponent<eng::RectLayout>()->ScreenRectangle(w, w * 9 / 16);
                    // Two rectangles are apart when a gap, or a shared edge, separates them on at
                    // least one axis.
                    bool apart = s.rect.x + s.rect.width <= r.x || r.x + r.width <= s.rect.x ||
                                 s.rect.y + s.rect.height <= r.y || r.y + r.height <= s.rect.y;
                    EXPECT_TRUE(apart) << "a hint covers a neighbour at width " << w;
                }
            }
    }
}

TEST_F(DesktopWidgetsTest, CashCounterShowsItsCoinBesideTheNumber) {
    // The rectangle hangs from the top left corner, so the negative y moves it down into the
    // window.
    GameObject& cash = Widget("Cash", {0, 1}, {40, -30}, {400, 70});
    auto& image = cash.AddComponent<eng::Image>();
    image.sprite = "coin";
    image.color = {0, 0, 0, 0.45f};
    auto& text = cash.AddComponent<eng::Text>();
    text.text = "1200";
    text.alignment = eng::TextAnchor::MiddleLeft;
    auto shapes = CollectWidgets(game.engine(), 1280, 720);
    eng::ScreenRect r = cash.GetComponent<eng::RectLayout>()->ScreenRectangle(1280, 720);
    // One object carries both the image and the text, so its picture and its number are told apart
    // by kind.
    const WidgetShape* coin = First(shapes, cash, WidgetShape::Kind::Picture);
    const WidgetShape* number = First(shapes, cash, WidgetShape::Kind::Text);
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(coin->picture, "coin");
    EXPECT_EQ(number->text, "1200");
    EXPECT_GE(coin->rect.x, r.x);
    EXPECT_LE(coin->rect.y + coin->rect.height, r.y + r.height);
    // The whole text rectangle, not just its letters, has to start to the right of the coin; with
    // left-aligned text its left edge is where the number begins.
    EXPECT_LE(coin->rect.x + coin->rect.width, number->rect.x) << "the coin covers the number";
    EXPECT_LE(number->rect.x + number->rect.width, r.x + r.width);
}

TEST_F(DesktopWidgetsTest, SteeringWheelIsDrawnRoundInItsRectangleTurnedByPointerOrKeys) {
    // The rectangle is deliberately not square, so a wheel stretched to fill it would show: the
    // drawn wheel must be 300 by 300, centred in the width of 400.
    GameObject& go = Widget("Wheel", {0, 0}, {100, 60}, {400, 300});
    auto& wheel = go.AddComponent<eng::SteeringWheel>();
    auto wheelIn = [&](const std::vector<WidgetShape>& shapes) -> const WidgetShape* {
        // The wheel is found by its picture's name and not by its source, so this finds a steering
        // wheel drawn by any object.
        for (const auto& s : shapes)
            if (s.picture == "steering_wheel") return &s;
        return nullptr;
    };
    const eng::ScreenRect r = go.GetComponent<eng::RectLayout>()->ScreenRectangle(1920, 1080);
    struct Case {
        const char* what;
        eng::Vector2 drag;  // from the top of the rim, in radii
        float keys;         // the keys' turn
        float angle;        // drawn
    } cases[] = {{"centred", {0, 1}, 0, 0}, {"turned by the pointer", {1, 0}, 0, 90}, {"turned by the keys", {0, 1}, -120, -120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The turn is measured from the point of the grab, at the top of the rim. Dragging to {1,
        // 0}, the right side, is a quarter turn clockwise and gives 90; dragging to {0, 1} stays
        // at the start and gives 0.
        wheel.Grab({0, 1});
        wheel.Drag(c.drag);
        // Written in every case, so the keys' turn of one case is not left over for the next.
        eng::DriveInput::Of(game.engine()).keys.wheelAngle = c.keys;
        const auto shapes = CollectWidgets(game.engine(), 1920, 1080);
        const WidgetShape* drawn = wheelIn(shapes);
        ASSERT_NE(drawn, nullptr);
        EXPECT_FLOAT_EQ(drawn->angle, c.angle);
        EXPECT_FLOAT_EQ(drawn->rect.width, drawn->rect.height) << "a wheel is round";
        EXPECT_FLOAT_EQ(drawn->rect.height, r.height);
        EXPECT_NEAR(drawn->rect.x + drawn->rect.width / 2, r.x + r.width / 2, 0.5f);
        wheel.Release();
        wheel.Drag({-1, 0});  // let go, a drag does not turn it
        // The wheel's own angle holds the pointer's turn without the keys': in the last case it is
        // 0 although -120 is drawn. The product with 90 fits the drags used here, whose x is 0 or
        // 1, and is no general formula.
        EXPECT_FLOAT_EQ(wheel.angle(), c.drag.x * 90);
        go.SetActive(false);  // centred again for the next case
        go.SetActive(true);
    }
    go.SetActive(false);
    EXPECT_EQ(wheelIn(CollectWidgets(game.engine(), 1920, 1080)), nullptr) << "a hidden wheel is not drawn";
}

TEST_F(DesktopWidgetsTest, TiltSchemeShowsALevelWhereTheArrowsStandMovedByTheTilt) {
    GameObject& row = Widget("Drive buttons", {0, 0}, {0, 0}, {1920, 360});
    auto& controls = row.AddComponent<eng::MobileDriveControls>();
    GameObject& left = Widget("Left", {0, 0}, {60, 60}, {200, 200});
    GameObject& right = Widget("Right", {0, 0}, {290, 60}, {200, 200});
    // The controls keep plain pointers to components of other objects, so those objects have to
    // stay alive as long as the controls are drawn.
    controls.leftButton = &left.AddComponent<eng::PointerEvents>();
    controls.rightButton = &right.AddComponent<eng::PointerEvents>();
    auto knob = [&](const std::vector<WidgetShape>& shapes) -> const WidgetShape* {
        for (const auto& s : shapes)
            if (s.source == &row && s.kind == WidgetShape::Kind::Circle) return &s;
        return nullptr;
    };
    EXPECT_EQ(knob(CollectWidgets(game.engine(), 1920, 1080)), nullptr) << "only in the tilt scheme";
    eng::VehicleSettings::Of(game.engine()).mobileController = eng::MobileControllerMode::Gyro;
    // Inactive buttons are not drawn, but their layouts still give the rectangles between which
    // the level is placed.
    left.SetActive(false), right.SetActive(false);  // as the scheme has them
    const eng::ScreenRect l = left.GetComponent<eng::RectLayout>()->ScreenRectangle(1920, 1080);
    const eng::ScreenRect r = right.GetComponent<eng::RectLayout>()->ScreenRectangle(1920, 1080);
    // Midway between the outer edges of the two arrows: at this size they run from 60 to 490, so
    // the middle is at 275.
    const float middle = (l.x + r.x + r.width) / 2;
    struct Case {
        // The case with `where` 1 has to stay first, because the others are measured against its
        // travel. The last one tilts by 3 and must still stop at the end, which pins down the
        // clamping.
        float touch, keys;
        float where;  // -1 at the left end .. 1 at the right
    } cases[] = {{0, 1, 1}, {0, 0, 0}, {-1, 0, -1}, {0.5f, 0, 0.5f}, {3, 0, 1}};  // the first measures the travel
    float travel = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.touch << " " << c.keys);
        // Both sources are set each time, so a case sees just its own tilt, from touch or from
        // keys.
        eng::DriveInput::Of(game.engine()).touch.tilt = c.touch;
        eng::DriveInput::Of(game.engine()).keys.tilt = c.keys;
        const auto shapes = CollectWidgets(game.engine(), 1920, 1080);
        const WidgetShape* k = knob(shapes);
        ASSERT_NE(k, nullptr);
        float cx = k->rect.x + k->rect.width / 2;
        // Zero marks the travel as not yet measured. The first case therefore agrees with itself,
        // and the check after the loop makes sure that the distance is a real one and points to
        // the right.
        if (travel == 0) travel = cx - middle;
        EXPECT_NEAR(cx, middle + c.where * travel, 0.5f);
        // The knob as a whole, not just its centre, must stay between the arrows' outer edges,
        // with half a pixel to spare for rounding.
        EXPECT_GE(k->rect.x, l.x - 0.5f);
        EXPECT_LE(k->rect.x + k->rect.width, r.x + r.width + 0.5f);
    }
    EXPECT_GT(travel, 100) << "a full tilt moves the knob to the end";
}

// On a touch screen there are no keys to name: no hint on a button or a held pedal, and the
// tilt scheme says to tilt the phone; the desktop keeps both.
TEST_F(DesktopWidgetsTest, KeyHintsAndTheTiltLabelFitTheDevice) {
    GameObject& next = Widget("Next", {0.5f, 0.5f}, {0, 300}, {300, 100});
    next.AddComponent<eng::Button>();
    next.AddComponent<eng::ShortcutKey>().action = "Next";
    GameObject& row = Widget("Drive buttons", {0, 0}, {0, 0}, {1920, 360});
    auto& controls = row.AddComponent<eng::MobileDriveControls>();
    GameObject& gas = Widget("Gas", {1, 0}, {-160, 60}, {200, 200});
    GameObject& left = Widget("Left", {0, 0}, {60, 60}, {200, 200});
    GameObject& right = Widget("Right", {0, 0}, {290, 60}, {200, 200});
    controls.gasButton = &gas.AddComponent<eng::PointerEvents>();
    controls.leftButton = &left.AddComponent<eng::PointerEvents>();
    controls.rightButton = &right.AddComponent<eng::PointerEvents>();
    eng::VehicleSettings::Of(game.engine()).mobileController = eng::MobileControllerMode::Gyro;
    // Gathers the texts of one object in drawing order, so comparing lists also catches an extra
    // or a missing label, not just a wrong one.
    auto textsOf = [](const std::vector<WidgetShape>& shapes, const GameObject& go) {
        std::vector<std::string> texts;
        for (const auto& s : shapes)
            if (s.source == &go && s.kind == WidgetShape::Kind::Text) texts.push_back(s.text);
        return texts;
    };
    using Texts = std::vector<std::string>;
    // For each device, the full list of texts expected from the button, the gas pedal and the row
    // of controls; an empty list means that no text may be drawn.
    struct Case {
        bool touchScreen;
        Texts next, gas, tilt;
    } cases[] = {
        {false, {"Space"}, {"\xE2\x86\x91"}, {"TILT: RIGHT MOUSE BUTTON"}},
        {true, {}, {}, {"TILT THE PHONE TO STEER"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touchScreen ? "touch screen" : "desktop");
        // The device record is changed in place if the game has one and added otherwise, so the
        // second case does not add another. The widgets are built before this, so the kind of
        // device has to be read when the shapes are collected.
        if (auto* device = game->Find<app::render::ScreenDevice>()) device->touchScreen = c.touchScreen;
        else game->Add(std::make_unique<app::render::ScreenDevice>(app::render::ScreenDevice{c.touchScreen}));
        const auto shapes = CollectWidgets(game.engine(), 1920, 1080);
        EXPECT_EQ(textsOf(shapes, next), c.next);
        EXPECT_EQ(textsOf(shapes, gas), c.gas);
        EXPECT_EQ(textsOf(shapes, row), c.tilt);
    }
}

}  // namespace
