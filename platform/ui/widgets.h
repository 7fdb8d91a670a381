// Screen widgets: the canvas, each widget's rectangle layout, and the widget components
// whose state the game sets (texts, slider values, colours, interactable flags) and that the
// desktop player draws. Clicks and pointer presses arrive through Button::Click and
// PointerEvents::Press/Release, exactly as tests press them. Widgets are components; the
// engine owns them with their objects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/engine.h"
#include "platform/data/binding.h"

namespace eng {

class TypeRegistry;
// The widgets with their designer fields (platform/ui/register.cpp).
void RegisterWidgetTypes(TypeRegistry& registry);

// The root of a screen: every widget below it is laid out in the canvas's screen space.
// The canvas scales its reference resolution to the real screen, blending between matching
// width (0) and height (1).
class Canvas final : public Behaviour {
public:
    int sortingOrder = 0;          // higher canvases are drawn over lower ones
    float referenceWidth = 1920;   // pixels the layout was designed at
    float referenceHeight = 1080;
    float matchWidthOrHeight = 0.5f;  // 0: scale with width, 1: with height

    // Pixels of the real screen per layout unit.
    float ScaleFactor(float screenWidth, float screenHeight) const;
};

// A rectangle in screen pixels, origin at the top-left corner, y growing downwards (the
// way the desktop player draws).
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// Where a widget sits inside its parent's rectangle. Anchors and pivot are fractions of the
// parent with (0, 0) at the bottom-left and (1, 1) at the top-right; offsets are layout
// units (reference pixels) with y upwards. With both anchors at one point, the rectangle is
// `sizeDelta` large and its pivot sits `anchoredPosition` away from that point; with spread
// anchors `sizeDelta` is added to the spread.
class RectLayout final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;         // layout units from the anchors to the pivot
    Vector2 sizeDelta{100, 100};      // layout units

    // This widget's rectangle on a screen of the given pixel size, nested in its parents'
    // layouts up to the nearest Canvas (a widget without a canvas lays out on the whole
    // screen at scale 1).
    ScreenRect ScreenRectangle(float screenWidth, float screenHeight) const;
};

// Where the widget sits instead of its RectLayout's place while the screen is taller than
// wide (a phone held upright): the same five values, read the same way. Menus lay out a
// row of buttons as a column this way, with nothing of the landscape layout changed.
class PortraitLayout final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
};

// The rectangle of `layout` within a parent rectangle, at `scale` screen pixels per unit.
ScreenRect LayoutInside(const RectLayout& layout, const ScreenRect& parent, float scale);
ScreenRect LayoutInside(const PortraitLayout& layout, const ScreenRect& parent, float scale);

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
constexpr int kTextAnchorCount = 9;

// A text label.
class Text final : public Behaviour {
public:
    std::string text;
    Color color = Color::white();
    int fontSize = 14;  // layout units
    TextAnchor alignment = TextAnchor::UpperLeft;
};

// A picture or a plain coloured panel; a filled image shows `fillAmount` of its width.
class Image final : public Behaviour {
public:
    Color color = Color::white();
    std::string sprite;     // picture name; empty: a plain rectangle of `color`
    float fillAmount = 1;   // 0..1
    bool raycastTarget = true;
};

// A bar between its minimum and maximum; the value always stays within them (a bar whose
// maximum drops below its value shows at most its maximum).
class Slider final : public Behaviour {
public:
    bool wholeNumbers = false;
    bool interactable = true;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    float value() const { return value_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetValue(float v);
    // Fraction of the bar that is filled, 0..1.
    float normalizedValue() const;

    // Called with the new value whenever it changes.
    void AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

    // Values loaded from a scene file are brought within range before anyone reads them.
    void Awake() override;

private:
    friend void RegisterWidgetTypes(TypeRegistry&);
    void Store(float v);
    void Clamp();
    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

// A slider's value as players read it, written into a label every frame: "23 / 40" by
// default, or a percentage ("58 %") when `percent` is set.
class SliderLabel final : public Behaviour {
public:
    Ref<Slider> slider;
    Ref<Text> label;
    bool percent = false;

    void LateUpdate() override;
};

// The colours a button shows in each state; the game reads them to tint labels alike.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// A button. A click runs its bindings (scene data) and then its listeners (code), in order,
// only while the button is interactable, enabled and active in the hierarchy. Each call is
// guarded on its own: a missing reference in one is logged and stops only that one.
class Button final : public Behaviour {
public:
    bool interactable = true;
    ColorBlock colors;
    std::vector<Binding> onClick;

    // Presses the button as the player does; returns whether it reacted.
    bool Click();
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // The colour the button's graphic shows now.
    Color CurrentColor() const { return interactable ? colors.normalColor : colors.disabledColor; }

private:
    std::vector<std::function<void()>> listeners_;
};

// Press and release calls for a held button (the drone's flight buttons): Press runs the
// pointer-down bindings and marks the widget held, Release the pointer-up ones. Ignored on
// an inactive or disabled widget, or one whose Button on the same object is not
// interactable. A widget switched off while held lets go without calling its bindings.
class PointerEvents final : public Behaviour {
public:
    std::vector<Binding> onPointerDown;
    std::vector<Binding> onPointerUp;

    bool Press();
    bool Release();
    bool isHeld() const { return held_; }
    void AddPressListener(std::function<void()> listener) { pressListeners_.push_back(std::move(listener)); }
    void AddReleaseListener(std::function<void()> listener) { releaseListeners_.push_back(std::move(listener)); }

    void OnDisable() override { held_ = false; }

private:
    bool CanReact() const;
    bool held_ = false;
    std::vector<std::function<void()>> pressListeners_;
    std::vector<std::function<void()>> releaseListeners_;
};

// An outline drawn around a text or image on the same object.
class Outline final : public Behaviour {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};  // layout units
};

// A button's way to move between panels: Switch hides the `hide` objects, then shows the
// `show` ones (a confirmation opening over the screen it came from, and closing again).
class PanelSwitch final : public Behaviour {
public:
    std::vector<Ref<GameObject>> show;
    std::vector<Ref<GameObject>> hide;

    void Switch();
};

// The scene's event system: which widget is selected (focused) now. The desktop player sets
// it while a pointer is pressed on a widget; cameras skip dragging while something is.
class EventSystem final : public Behaviour {
public:
    static inline Ref<EventSystem> current;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* selected) { selected_ = Ref<GameObject>(selected); }

    void Awake() override { current = Ref<EventSystem>(this); }

private:
    Ref<GameObject> selected_;
};

// The selected widget of the current engine's event system; null when none is selected or
// there is no event system.
GameObject* CurrentSelectedGameObject();

// Calls one binding through the type registry, or logs that there is none to call it.
void InvokeBinding(const Binding& binding, const Component& owner);

}  // namespace eng
