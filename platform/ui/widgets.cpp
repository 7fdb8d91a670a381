/*
 * Turns widget layouts into screen rectangles, runs the logic behind sliders, buttons and panel
 * switches, and registers these types for scene files. A layout query climbs from the widget to
 * its nearest canvas, takes the scale from there, then places each rectangle inside its parent's
 * on the way back down. Presses go through a check that the widget may react, then through one
 * shared routine that runs scene bindings before code listeners. Slider changes all pass through a
 * single store step, which keeps the range and notifies listeners. Bindings need a TypeRegistry in
 * the engine; without one the call is only logged.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/data/registry.h"
#include "platform/ui/joystick.h"

namespace eng {

// --- layout ------------------------------------------------------------------------------

float Canvas::ScaleFactor(float screenWidth, float screenHeight) const {
    // Sizes of zero or less have no usable logarithm, so the scale falls back to 1.
    if (referenceWidth <= 0 || referenceHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    // Blend in log space, so a screen twice as wide and half as tall keeps scale 1 at 0.5.
    float logW = std::log2(screenWidth / referenceWidth);
    float logH = std::log2(screenHeight / referenceHeight);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1920 x 1080 reference and a 3840 x 1080 screen, logW is 1 and logH is 0: match 0
    // gives scale 2, match 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

namespace {

// A template because the two layout classes share no base, only the same five fields. The parent
// is already in screen pixels, so anchors are plain fractions of it and only sizeDelta and
// anchoredPosition take the scale. Example at scale 1 in a 1920 x 1080 parent: anchors and pivot
// (1, 0), position (-20, 20) and size (200, 100) put the pivot at (1900, 20), left at 1700, bottom
// at 20, and so the top at y = 1080 - 120 = 960.
template <class L>
ScreenRect Place(const L& l, const ScreenRect& parent, float scale) {
    // Worked out with y upwards from the parent's bottom edge, then turned to y downwards.
    float minX = l.anchorMin.x * parent.width, maxX = l.anchorMax.x * parent.width;
    float minY = l.anchorMin.y * parent.height, maxY = l.anchorMax.y * parent.height;
    float w = (maxX - minX) + l.sizeDelta.x * scale;
    float h = (maxY - minY) + l.sizeDelta.y * scale;
    // With spread anchors the pivot's base point lies at the pivot's fraction of the spread.
    // Stretched over 1920 with sizeDelta.x -40 and pivot 0.5, the width is 1880 and the left edge
    // 20, a margin of 20 on both sides.
    float pivotX = minX + (maxX - minX) * l.pivot.x + l.anchoredPosition.x * scale;
    float pivotY = minY + (maxY - minY) * l.pivot.y + l.anchoredPosition.y * scale;
    float left = pivotX - l.pivot.x * w;
    float bottom = pivotY - l.pivot.y * h;
    return ScreenRect{parent.x + left, parent.y + parent.height - (bottom + h), w, h};
}

}  // namespace

ScreenRect LayoutInside(const RectLayout& l, const ScreenRect& parent, float scale) { return Place(l, parent, scale); }
ScreenRect LayoutInside(const PortraitLayout& l, const ScreenRect& parent, float scale) {
    return Place(l, parent, scale);
}

namespace {

// The rectangle `t` is laid out in: the screen below `stop` (the canvas), then each layout
// down the chain from there, each inside the one above; objects without a layout stretch
// over their parent. Recursion up the chain keeps the walk free of any list.
ScreenRect PlaceIn(const Transform* t, const Transform* stop, const ScreenRect& screen, float scale, bool upright) {
    // The canvas's own layout is not applied: it stands for the whole screen. With no canvas, stop
    // is null and the walk ends above the root.
    if (!t || t == stop) return screen;
    ScreenRect outer = PlaceIn(t->parent(), stop, screen, scale, upright);
    const GameObject& go = t->gameObject();
    const auto* layout = go.GetComponent<RectLayout>();
    if (!layout) return outer;
    // A PortraitLayout only replaces a RectLayout; on an object without one it has no effect.
    const auto* portrait = upright ? go.GetComponent<PortraitLayout>() : nullptr;
    return portrait ? LayoutInside(*portrait, outer, scale) : LayoutInside(*layout, outer, scale);
}

}  // namespace

ScreenRect RectLayout::ScreenRectangle(float screenWidth, float screenHeight) const {
    // An upright screen takes each widget's portrait place where it has one.
    const bool upright = screenHeight > screenWidth;
    const Canvas* canvas = nullptr;
    const Transform* t = &transform();
    // The search starts at the widget itself and leaves t on the canvas's transform, or null,
    // which PlaceIn then takes as its stop.
    for (; t; t = t->parent())
        if ((canvas = t->gameObject().GetComponent<Canvas>())) break;
    float scale = canvas ? canvas->ScaleFactor(screenWidth, screenHeight) : 1.0f;
    return PlaceIn(&transform(), t, ScreenRect{0, 0, screenWidth, screenHeight}, scale, upright);
}

// --- slider ------------------------------------------------------------------------------

void Slider::Store(float v) {
    // Rounding comes before the limits, so the range holds even when a limit is fractional. The
    // limits use min and max because std::clamp requires a minimum no greater than the maximum;
    // with minimum 5 and maximum 3, the result here is 3.
    if (wholeNumbers) v = std::round(v);
    // A maximum set below the minimum wins: the bar then shows at most its maximum.
    v = std::min(std::max(v, minValue_), maxValue_);
    // An unchanged value notifies nobody, which also ends the recursion when a listener sets the
    // same value again.
    if (v == value_) return;
    value_ = v;
    auto listeners = listeners_;  // a listener may add another
    // value_ is read at each call, so if one listener changes the slider, those after it receive
    // the newer value.
    for (auto& l : listeners) gameObject().engine().SafeCall(this, "onValueChanged", [&] { l(value_); });
}

void Slider::Clamp() { Store(value_); }

void Slider::SetValue(float v) {
    // NaN would pass through the min and max and never compare equal to the stored value.
    if (std::isnan(v)) return;
    Store(v);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Clamp();
}

// Lowering the maximum from 40 to 20 pulls a value of 30 down to 20 and notifies; raising it again
// does not bring 30 back. Set the limits before the value, or the value is cut to the old range.
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Clamp();
}

float Slider::normalizedValue() const {
    // An empty or inverted range reads as an unfilled bar and avoids a division by zero.
    if (maxValue_ <= minValue_) return 0;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::Awake() { Clamp(); }

void SliderLabel::LateUpdate() {
    const Slider& bar = *slider;
    if (percent) {
        // The percentage counts from the minimum, the other form does not: a bar from 10 to 20 at
        // 15 reads "50 %" or "15 / 20".
        label->text = std::to_string(static_cast<int>(std::lround(bar.normalizedValue() * 100))) + " %";
    } else {
        label->text = std::to_string(static_cast<long>(std::lround(bar.value()))) + " / " +
                      std::to_string(static_cast<long>(std::lround(bar.maxValue())));
    }
}

// --- buttons -----------------------------------------------------------------------------

void InvokeBinding(const Binding& binding, const Component& owner) {
    Engine& engine = owner.gameObject().engine();
    if (auto* registry = engine.Find<TypeRegistry>()) {
        registry->Invoke(binding);
        return;
    }
    engine.log().Write(LogLevel::Error,
                       owner.TypeName() + " on \"" + owner.gameObject().name + "\": no type registry to call " +
                           binding.component + "." + binding.operation,
                       engine.time().time);
}

namespace {
// An object queued for destruction may still be active, so it is refused separately.
bool Reacts(const Component& c) { return c.isActiveAndEnabled() && !c.gameObject().destroyQueued(); }

void RunAll(Component& owner, const std::vector<Binding>& bindings,
            const std::vector<std::function<void()>>& listeners, const char* what) {
    // Copies: a call may change the lists (a screen rebinding its buttons).
    auto b = bindings;
    // Listeners cleared by a binding still run for this press; ones added meanwhile wait for the
    // next.
    auto l = listeners;
    for (const Binding& binding : b) InvokeBinding(binding, owner);
    for (auto& listener : l) owner.gameObject().engine().SafeCall(&owner, what, listener);
}
}  // namespace

bool Button::Click() {
    if (!interactable || !Reacts(*this)) return false;
    RunAll(*this, onClick, listeners_, "onClick");
    return true;
}

bool PointerEvents::CanReact() const {
    if (!Reacts(*this)) return false;
    // The Button is optional, and only its interactable flag counts here.
    if (const auto* button = gameObject().GetComponent<Button>())
        if (!button->interactable) return false;
    return true;
}

bool PointerEvents::Press() {
    if (!CanReact()) return false;
    // Set before the calls, so they see isHeld() as true, and a call that disables the widget has
    // the last word through OnDisable.
    held_ = true;
    RunAll(*this, onPointerDown, pressListeners_, "onPointerDown");
    return true;
}

bool PointerEvents::Release() {
    // A release only follows a press; it is delivered even if the button was made
    // non-interactable meanwhile, so a held flag in the game cannot stick.
    if (!held_ || !Reacts(*this)) return false;
    // Cleared first, so a Release made from one of these calls does nothing.
    held_ = false;
    RunAll(*this, onPointerUp, releaseListeners_, "onPointerUp");
    return true;
}

// --- panel switch ------------------------------------------------------------------------

void PanelSwitch::Switch() {
    // Hiding goes first, so an object in both lists ends up active. Empty references are skipped.
    for (const Ref<GameObject>& o : hide)
        if (o) o->SetActive(false);
    for (const Ref<GameObject>& o : show)
        if (o) o->SetActive(true);
}

// --- event system ------------------------------------------------------------------------

GameObject* CurrentSelectedGameObject() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    EventSystem* system = EventSystem::current.get();
    // EventSystem::current is static and shared between engines, so a system belonging to another
    // engine counts as none.
    if (!system || &system->gameObject().engine() != engine) return nullptr;
    return system->currentSelectedGameObject();
}

void RegisterWidgetTypes(TypeRegistry& registry) {
    registry.Register<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceWidth", &Canvas::referenceWidth)
        .Field("referenceHeight", &Canvas::referenceHeight)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);

    registry.Register<RectLayout>("RectLayout")
        .Field("anchorMin", &RectLayout::anchorMin)
        .Field("anchorMax", &RectLayout::anchorMax)
        .Field("pivot", &RectLayout::pivot)
        .Field("anchoredPosition", &RectLayout::anchoredPosition)
        .Field("sizeDelta", &RectLayout::sizeDelta);
    registry.Register<PortraitLayout>("PortraitLayout")
        .Field("anchorMin", &PortraitLayout::anchorMin)
        .Field("anchorMax", &PortraitLayout::anchorMax)
        .Field("pivot", &PortraitLayout::pivot)
        .Field("anchoredPosition", &PortraitLayout::anchoredPosition)
        .Field("sizeDelta", &PortraitLayout::sizeDelta);

    // A new TextAnchor value needs kTextAnchorCount raised with it.
    registry.Register<Text>("Text")
        .Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment, kTextAnchorCount);

    registry.Register<Image>("Image")
        .Field("color", &Image::color)
        .Field("sprite", &Image::sprite)
        .Field("fillAmount", &Image::fillAmount)
        .Field("raycastTarget", &Image::raycastTarget);

    // These bind the private members directly, past the setters and their clamping; Slider::Awake
    // restores the range afterwards.
    registry.Register<Slider>("Slider")
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("value", &Slider::value_)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("interactable", &Slider::interactable);
    registry.Register<SliderLabel>("SliderLabel")
        .Field("slider", &SliderLabel::slider)
        .Field("label", &SliderLabel::label)
        .Field("percent", &SliderLabel::percent);

    registry.Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick);
    // The colours sit inside ColorBlock, out of reach of a plain Button member pointer, so each
    // gets its own setter.
    AddCustomField<Button>(registry, "Button", "normalColor", FieldKind::Color,
                           [](Button& b, FieldValue&& v) { b.colors.normalColor = std::get<Color>(v); });
    AddCustomField<Button>(registry, "Button", "highlightedColor", FieldKind::Color,
                           [](Button& b, FieldValue&& v) { b.colors.highlightedColor = std::get<Color>(v); });
    AddCustomField<Button>(registry, "Button", "pressedColor", FieldKind::Color,
                           [](Button& b, FieldValue&& v) { b.colors.pressedColor = std::get<Color>(v); });
    AddCustomField<Button>(registry, "Button", "disabledColor", FieldKind::Color,
                           [](Button& b, FieldValue&& v) { b.colors.disabledColor = std::get<Color>(v); });

    registry.Register<PointerEvents>("PointerEvents")
        .Field("onPointerDown", &PointerEvents::onPointerDown)
        .Field("onPointerUp", &PointerEvents::onPointerUp);

    registry.Register<Outline>("Outline")
        .Field("effectColor", &Outline::effectColor)
        .Field("effectDistance", &Outline::effectDistance);

    registry.Register<EventSystem>("EventSystem");
    // Registering Switch as an operation lets a button's onClick binding call it by name.
    registry.Register<PanelSwitch>("PanelSwitch")
        .Field("show", &PanelSwitch::show)
        .Field("hide", &PanelSwitch::hide)
        .Operation("Switch", &PanelSwitch::Switch);
}

}  // namespace eng
