#include "platform/ui/register.h"

#include "platform/ui/joystick.h"
#include "platform/ui/minimap.h"
#include "platform/ui/widgets.h"

namespace eng {

void RegisterUiTypes(TypeRegistry& registry) {
    registry.Register<Joystick>("Joystick").Field("deadZone", &Joystick::deadZone);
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
    registry.Register<PanelSwitch>("PanelSwitch")
        .Field("show", &PanelSwitch::show)
        .Field("hide", &PanelSwitch::hide)
        .Operation("Switch", &PanelSwitch::Switch);

    registry.Register<Minimap>("Minimap").Field("target", &Minimap::target).Field("worldSize", &Minimap::worldSize)
        .Field("sizePerSpeed", &Minimap::sizePerSpeed)
        .Field("maxWorldSize", &Minimap::maxWorldSize);
    registry.Register<MinimapCompass>("MinimapCompass")
        .Field("target", &MinimapCompass::target)
        .Operation("RefreshTarget", &MinimapCompass::RefreshTarget);
}

}  // namespace eng
