// Screen widgets: guarded button clicks and held buttons, the slider's range, the selected
// element, and rectangle layout across screen sizes.
#include <gtest/gtest.h>

#include "platform/data/registry.h"
#include "platform/ui/widgets.h"
#include "testkit/engine/headless_engine.h"

namespace {

using eng::Binding;
using eng::Button;
using eng::GameObject;

// A screen controller with one bound operation, as the game's screens have.
class Counter final : public eng::Behaviour {
public:
    int hits = 0;
    // Starts at -1 so that even Pick(0) would differ from no pick at all.
    int last = -1;
    void Hit() { ++hits; }
    void Pick(int i) { last = i; }
};

// Gives every test its own headless engine with Counter registered, because Bind names the
// component and the operation by string.
class WidgetsTest : public ::testing::Test {
protected:
    testkit::HeadlessEngine game;
    // Declared after game, because members are initialised in declaration order and this reference
    // is taken out of the running engine.
    eng::TypeRegistry& types = game->Get<eng::TypeRegistry>();

    void SetUp() override {
        types.Register<Counter>("Counter").Operation("Hit", &Counter::Hit).Operation("Pick", &Counter::Pick);
    }

    // Fills a binding field by field. The strings must match the names registered in SetUp, since
    // the compiler does not check them. A caller that passes an integer must also pass hasArgument
    // as true, as its default is false.
    Binding Bind(GameObject& target, const char* op, int argument = 0, bool hasArgument = false) {
        Binding b;
        b.object = eng::Ref<GameObject>(target);
        b.component = "Counter";
        b.operation = op;
        b.hasArgument = hasArgument;
        b.argument = argument;
        return b;
    }
};

// The ready row shows that the wiring works. Each later row turns off exactly one of the four
// conditions, so a failure names the guard that let the click through.
TEST_F(WidgetsTest, ClickRunsBindingsOnlyWhileInteractableEnabledAndActive) {
    struct Case {
        const char* what;
        bool interactable, enabled, selfActive, parentActive;
        bool reacts;
    };
    const Case cases[] = {
        {"ready", true, true, true, true, true},
        {"not interactable", false, true, true, true, false},
        {"button disabled", true, false, true, true, false},
        {"object inactive", true, true, false, true, false},
        {"parent panel inactive", true, true, true, false, false},
    };
    // Each round builds new objects with the same names beside the earlier ones, so the counter
    // and the listener count start from zero every time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& screen = game->CreateObject("Screen");
        auto& counter = screen.AddComponent<Counter>();
        GameObject& panel = game->CreateObject("Panel");
        GameObject& go = game->CreateObject("Button", &panel.transform());
        auto& button = go.AddComponent<Button>();
        // The target sits on Screen, which is not inside Panel. Hiding the panel or the button
        // leaves the counter's object active, so it is the button's own state that decides.
        button.onClick.push_back(Bind(screen, "Hit"));
        int listened = 0;
        button.AddListener([&] { ++listened; });
        button.interactable = c.interactable;
        button.SetEnabled(c.enabled);
        // The object and its parent are switched separately: in the last row go itself stays
        // active, and the click is refused because of the panel alone.
        go.SetActive(c.selfActive);
        panel.SetActive(c.parentActive);

        // Return value, binding and listener must agree: a refused click returns false and runs
        // neither of the two.
        EXPECT_EQ(button.Click(), c.reacts);
        EXPECT_EQ(counter.hits, c.reacts ? 1 : 0);
        EXPECT_EQ(listened, c.reacts ? 1 : 0);
    }
}

// The number travels in the binding: Click hands 4 to Pick, and last goes from -1 to 4.
TEST_F(WidgetsTest, ClickPassesTheIntegerOfItsBinding) {
    GameObject& screen = game->CreateObject("Levels");
    auto& counter = screen.AddComponent<Counter>();
    auto& button = game->CreateObject("Level 4").AddComponent<Button>();
    button.onClick.push_back(Bind(screen, "Pick", 4, true));
    button.Click();
    EXPECT_EQ(counter.last, 4);
}

// One click meets two failures, a binding whose object is gone and a listener that throws. The
// binding and the listener that follow them must still run once each.
TEST_F(WidgetsTest, MissingTargetIsLoggedAndStopsOnlyThatBinding) {
    GameObject& gone = game->CreateObject("Old screen");
    gone.AddComponent<Counter>();
    GameObject& screen = game->CreateObject("Screen");
    auto& counter = screen.AddComponent<Counter>();
    auto& button = game->CreateObject("Button").AddComponent<Button>();
    // The broken binding comes first on purpose of the check: in the reverse order hits would be 1
    // even if the failure ended the loop.
    button.onClick.push_back(Bind(gone, "Hit"));
    button.onClick.push_back(Bind(screen, "Hit"));
    int listened = 0;
    button.AddListener([] { throw eng::MissingReference("Screen.panel"); });
    button.AddListener([&] { ++listened; });
    // Running a frame after Destroy lets the removal take effect before the click, so the first
    // binding refers to an object that no longer exists.
    eng::Destroy(gone);
    game.Frames(1);

    // True means that the button reacted, not that every target was reached.
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(counter.hits, 1);
    EXPECT_EQ(listened, 1);
    EXPECT_GE(game->log().Count("Screen.panel"), 1);
    EXPECT_EQ(game->log().entries().size() >= 2, true);
}

// Button and PointerEvents share one object, and the button's interactable flag decides whether a
// press is taken. Press and Release return whether they changed the hold.
TEST_F(WidgetsTest, HeldButtonReportsPressAndReleaseOnce) {
    GameObject& go = game->CreateObject("Left");
    auto& button = go.AddComponent<Button>();
    auto& pointer = go.AddComponent<eng::PointerEvents>();
    int down = 0, up = 0;
    pointer.AddPressListener([&] { ++down; });
    pointer.AddReleaseListener([&] { ++up; });

    EXPECT_FALSE(pointer.Release());  // nothing to let go of
    EXPECT_TRUE(pointer.Press());
    EXPECT_TRUE(pointer.isHeld());
    // Made non-interactable while held: the release still comes, so no flag sticks.
    button.interactable = false;
    EXPECT_TRUE(pointer.Release());
    EXPECT_FALSE(pointer.isHeld());
    // A refused press calls no listener, so both counts stay at 1.
    EXPECT_FALSE(pointer.Press());
    EXPECT_EQ(down, 1);
    EXPECT_EQ(up, 1);

    button.interactable = true;
    pointer.Press();
    // Hiding the object drops the hold without calling the release listeners: up is still 1 from
    // the first round. Code that keeps its own flag from these listeners must also handle being
    // hidden.
    go.SetActive(false);
    EXPECT_FALSE(pointer.isHeld());
    EXPECT_EQ(up, 1);
}

TEST_F(WidgetsTest, SliderKeepsItsValueWithinItsRange) {
    auto& slider = game->CreateObject("Progress").AddComponent<eng::Slider>();
    struct Case {
        float min, max, set, expected;
    };
    const Case cases[] = {
        {0, 10, 4, 4},
        {0, 10, 12, 10},
        {0, 10, -3, 0},
        {2, 5, 2, 2},
        {0, 3, 3.5f, 3},  // a field counted past its target shows a full bar
    };
    // One slider goes through all the rows, so each row starts from the range and value of the row
    // before. The value is set last and is therefore limited by the new range: 12 in 0..10 becomes
    // 10, and -3 becomes 0.
    for (const Case& c : cases) {
        slider.SetMinValue(c.min);
        slider.SetMaxValue(c.max);
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected) << c.set << " in " << c.min << ".." << c.max;
    }
    // The minimum is still 0 from the last row. Lowering the maximum from 20 to 8 cuts the value
    // from 15 to 8, and the normalised value is then 8 / 8 = 1.
    slider.SetMaxValue(20);
    slider.SetValue(15);
    slider.SetMaxValue(8);  // a smaller target pulls the value in
    EXPECT_FLOAT_EQ(slider.value(), 8);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1);
}

// No range is set, so the default maximum of 1 applies. The first 0.5 is reported, the repeated
// one is not, and 7 reaches the listener already limited to 1.
TEST_F(WidgetsTest, SliderTellsListenersOfRealChangesOnly) {
    auto& slider = game->CreateObject("Volume").AddComponent<eng::Slider>();
    std::vector<float> seen;
    slider.AddListener([&](float v) { seen.push_back(v); });
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(7);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
}

// The free function must give null, not fail, in three states: no event system, an event system
// with nothing selected, and a selected object that has been destroyed.
TEST_F(WidgetsTest, SelectedElementIsReadThroughTheEventSystem) {
    EXPECT_EQ(eng::CurrentSelectedGameObject(), nullptr);
    auto& events = game->CreateObject("EventSystem").AddComponent<eng::EventSystem>();
    GameObject& field = game->CreateObject("Field");
    EXPECT_EQ(eng::CurrentSelectedGameObject(), nullptr);
    events.SetSelectedGameObject(&field);
    EXPECT_EQ(eng::CurrentSelectedGameObject(), &field);
    eng::Destroy(field);
    game.Frames(1);
    EXPECT_EQ(eng::CurrentSelectedGameObject(), nullptr);
}

TEST_F(WidgetsTest, BottomRightWidgetStaysBottomRightOnEveryScreen) {
    GameObject& root = game->CreateObject("Canvas");
    auto& canvas = root.AddComponent<eng::Canvas>();
    canvas.referenceWidth = 1920;
    canvas.referenceHeight = 1080;
    canvas.matchWidthOrHeight = 0.5f;
    GameObject& go = game->CreateObject("Pause", &root.transform());
    auto& layout = go.AddComponent<eng::RectLayout>();
    // Anchor and pivot are both the bottom right corner, with y counted upwards, so the offset is
    // measured from the screen's corner to the widget's own corner.
    layout.anchorMin = layout.anchorMax = layout.pivot = {1, 0};
    layout.anchoredPosition = {-40, 30};  // 40 in from the right, 30 up from the bottom
    layout.sizeDelta = {200, 100};

    struct Case {
        float width, height;
    };
    for (Case s : {Case{1920, 1080}, Case{1280, 720}, Case{2400, 1080}}) {
        SCOPED_TRACE(s.width);
        float k = canvas.ScaleFactor(s.width, s.height);
        eng::ScreenRect r = layout.ScreenRectangle(s.width, s.height);
        // ScreenRectangle counts y downwards from the top, so the bottom edge is y + height. At
        // 1280 x 720 the scale is 2/3: the right edge lies at 1280 - 26.7 = 1253.3 and the bottom
        // edge at 720 - 20 = 700.
        EXPECT_NEAR(r.x + r.width, s.width - 40 * k, 1e-3);
        EXPECT_NEAR(r.y + r.height, s.height - 30 * k, 1e-3);
        EXPECT_NEAR(r.width, 200 * k, 1e-3);
        EXPECT_NEAR(r.height, 100 * k, 1e-3);
    }
    // The loop compares the layout with whatever scale the canvas reports. These two lines pin the
    // scale itself, on screens where width and height give the same ratio.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(1920, 1080), 1);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(1280, 720), 1280.0f / 1920.0f);
}

TEST_F(WidgetsTest, StretchedPanelFollowsItsParentWithMargins) {
    GameObject& root = game->CreateObject("Canvas");
    root.AddComponent<eng::Canvas>().matchWidthOrHeight = 0;
    GameObject& panel = game->CreateObject("Panel", &root.transform());
    auto& outer = panel.AddComponent<eng::RectLayout>();
    outer.anchorMin = {0, 0};
    outer.anchorMax = {1, 1};
    outer.sizeDelta = {-100, -100};  // 50 in on every side
    GameObject& bar = game->CreateObject("Bar", &panel.transform());
    auto& inner = bar.AddComponent<eng::RectLayout>();
    // Both anchors lie on the parent's top edge, so the bar's height comes from sizeDelta alone,
    // while its width follows the panel. The pivot at the top makes it hang down from that edge.
    inner.anchorMin = {0, 1};
    inner.anchorMax = {1, 1};
    inner.pivot = {0.5f, 1};
    inner.sizeDelta = {0, 60};  // a full-width strip at the panel's top

    // In canvas units the screen is 1920 x 1080 and the panel 1820 x 980, starting at (50, 50).
    // Halved, the bar starts at (25, 25) and is 910 wide and 60 / 2 = 30 high.
    eng::ScreenRect r = inner.ScreenRectangle(960, 540);  // scale 0.5
    EXPECT_NEAR(r.x, 25, 1e-3);
    EXPECT_NEAR(r.y, 25, 1e-3);
    EXPECT_NEAR(r.width, 910, 1e-3);
    EXPECT_NEAR(r.height, 30, 1e-3);
}

// A widget with a portrait place takes it on a screen taller than wide, and so do the
// widgets inside it, laid out in the portrait rectangle; a square or wide screen keeps the
// landscape place.
TEST_F(WidgetsTest, PortraitPlaceIsTakenOnlyOnAnUprightScreen) {
    GameObject& root = game->CreateObject("Canvas");
    root.AddComponent<eng::Canvas>().matchWidthOrHeight = 0;
    root.GetComponent<eng::Canvas>()->referenceWidth = 1000;
    GameObject& row = game->CreateObject("Row", &root.transform());
    auto& wide = row.AddComponent<eng::RectLayout>();
    // Anchors and pivot keep their centred defaults here. On 1000 x 600 the centre is at x = 500 -
    // 300 = 200, and half the width of 200 to its left gives x = 100.
    wide.anchoredPosition = {-300, 0};
    wide.sizeDelta = {200, 100};
    auto& upright = row.AddComponent<eng::PortraitLayout>();
    upright.anchorMin = upright.anchorMax = upright.pivot = {0.5f, 1};
    upright.anchoredPosition = {0, -50};
    // At scale 0.5 the row is 400 wide and centred on a 500 wide screen, which gives x = 50. Its
    // top is 50 / 2 = 25 below the screen's edge.
    upright.sizeDelta = {800, 100};
    GameObject& label = game->CreateObject("Label", &row.transform());
    auto& inner = label.AddComponent<eng::RectLayout>();  // the left half of its row
    inner.anchorMin = {0, 0};
    inner.anchorMax = {0.5f, 1};
    inner.sizeDelta = {0, 0};
    struct Case {
        float w, h;
        eng::ScreenRect row, label;
    } cases[] = {
        {1000, 600, {100, 250, 200, 100}, {100, 250, 100, 100}},  // landscape: scale 1
        {1000, 1000, {100, 450, 200, 100}, {100, 450, 100, 100}},  // square: still the landscape place
        {500, 1000, {50, 25, 400, 50}, {50, 25, 200, 50}},      // upright: scale 0.5, the portrait place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // The label has no portrait place of its own. Checking it beside the row shows that a
        // child is laid out in whichever rectangle its parent took.
        for (auto [layout, want] : {std::pair{&wide, c.row}, std::pair{&inner, c.label}}) {
            eng::ScreenRect r = layout->ScreenRectangle(c.w, c.h);
            EXPECT_NEAR(r.x, want.x, 1e-3);
            EXPECT_NEAR(r.y, want.y, 1e-3);
            EXPECT_NEAR(r.width, want.width, 1e-3);
            EXPECT_NEAR(r.height, want.height, 1e-3);
        }
    }
}

TEST_F(WidgetsTest, WidgetTypesAreRegisteredForSceneFiles) {
    for (const char* name : {"Canvas", "RectLayout", "PortraitLayout", "Text", "Image", "Slider", "Button",
                             "PointerEvents", "Outline", "EventSystem"})
        EXPECT_NE(types.Find(name), nullptr) << name;
    const eng::ComponentType* button = types.Find("Button");
    // Ends the test here if the type is missing, because the next lines dereference the pointer.
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->FindField("disabledColor"), nullptr);
    EXPECT_NE(button->FindField("onClick"), nullptr);
    EXPECT_NE(types.Find("RectLayout")->FindField("anchorMin"), nullptr);
}

}  // namespace

// The readout is checked against a slider from 0 to 40: 23 gives 23 / 40 = 57.5 percent, which is
// shown rounded as 58.
TEST(SliderLabel, ShowsTheValueOfTheTargetOrAPercentage) {
    testkit::HeadlessEngine game;
    auto& bar = game->CreateObject("Bar").AddComponent<eng::Slider>();
    bar.SetMaxValue(40);
    auto& readout = bar.gameObject().AddComponent<eng::SliderLabel>();
    readout.slider = bar;
    readout.label = bar.gameObject().AddComponent<eng::Text>();
    struct Case {
        float value;
        bool percent;
        const char* shown;
    };
    for (Case c : {Case{0, false, "0 / 40"}, Case{23, false, "23 / 40"}, Case{40, false, "40 / 40"},
                   Case{23, true, "58 %"}, Case{40, true, "100 %"}}) {
        bar.SetValue(c.value);
        readout.percent = c.percent;
        // The text is read after a frame has run, since the label refreshes itself from the slider
        // and the percent flag there.
        game.Frames(1);
        EXPECT_EQ(readout.label->text, c.shown);
    }
}
