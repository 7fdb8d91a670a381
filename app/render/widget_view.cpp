#include "app/render/widget_view.h"

#include <algorithm>
#include <cmath>

#include "app/screen_controls.h"
#include "app/shortcut_keys.h"
#include "app/render/model_meshes.h"
#include "platform/media/renderers.h"
#include "platform/physics/physics.h"
#include "platform/ui/minimap.h"
#include "platform/services/toast.h"
#include "platform/ui/joystick.h"
#include "platform/ui/pointer.h"
#include "platform/vehicle/controls.h"
#include "platform/vehicle/dashboard.h"

namespace app::render {

namespace {

using Kind = WidgetShape::Kind;

eng::Color Tint(eng::Color a, eng::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Approximate width of a text line for placing small labels (the drawing measures exactly).
float TextWidth(const std::string& text, float fontSize) {
    std::size_t glyphs = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++glyphs;
    return static_cast<float>(glyphs) * fontSize * 0.58f;
}

bool IsRoundPicture(const std::string& sprite) {
    std::string s = sprite;
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"circle", "round", "knob", "joystick", "dot", "wheel", "engine"})
        if (s.find(word) != std::string::npos) return true;
    return false;
}

// Where a widget's icon and its text go: an icon alone fills most of the rectangle; beside
// a text it takes the left end of a wide widget (the cash counter's coin) or the top of a
// square one (the engine button's symbol over START).
struct IconLayout {
    eng::ScreenRect icon;
    eng::ScreenRect text;
};
IconLayout PlaceIcon(const eng::ScreenRect& r, bool withText) {
    IconLayout l{r, r};
    if (!withText) {
        float side = std::min(r.width, r.height) * 0.62f;
        l.icon = {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
    } else if (r.width >= 1.6f * r.height) {
        float pad = r.height * 0.16f, side = r.height - 2 * pad;
        l.icon = {r.x + pad, r.y + pad, side, side};
        float left = pad + side + pad * 0.6f;
        l.text = {r.x + left, r.y, r.width - left - pad * 0.5f, r.height};
    } else {
        float side = std::min(r.height * 0.42f, r.width * 0.6f);
        l.icon = {r.x + (r.width - side) * 0.5f, r.y + r.height * 0.14f, side, side};
        float top = r.height * 0.14f + side;
        l.text = {r.x, r.y + top, r.width, r.height * 0.92f - top};
    }
    return l;
}

// The box a text's letters take in its rectangle, by its alignment: a cap height tall and,
// to be safe, a little wider than the text is drawn.
eng::ScreenRect LettersOf(const eng::ScreenRect& r, const std::string& text, float size, eng::TextAnchor alignment) {
    const int a = static_cast<int>(alignment);  // upper, middle, lower rows of left, centre, right
    const int column = a % 3, row = a / 3;
    float width = std::min(r.width, TextWidth(text, size) * 1.1f), height = std::min(r.height, size * 0.8f);
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - width) / 2 : r.x + r.width - width;
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.height - height) / 2 : r.y + r.height - height;
    return {x, y, width, height};
}

void AddPicture(std::vector<WidgetShape>& out, const eng::ScreenRect& r, const std::string& picture,
                const eng::GameObject* source, float angle = 0, eng::Color tint = eng::Color::white()) {
    WidgetShape s;
    s.kind = Kind::Picture;
    s.rect = r;
    s.picture = picture;
    s.color = tint;
    s.angle = angle;
    s.source = source;
    out.push_back(std::move(s));
}

void AddText(std::vector<WidgetShape>& out, const eng::ScreenRect& r, const std::string& text, eng::Color color,
             float fontSize, eng::TextAnchor alignment, const eng::GameObject* source) {
    WidgetShape s;
    s.kind = Kind::Text;
    s.rect = r;
    s.text = text;
    s.color = color;
    s.fontSize = fontSize;
    s.alignment = alignment;
    s.source = source;
    out.push_back(std::move(s));
}

void AddRect(std::vector<WidgetShape>& out, Kind kind, const eng::ScreenRect& r, eng::Color color,
             const eng::GameObject* source, float thickness = 1) {
    WidgetShape s;
    s.kind = kind;
    s.rect = r;
    s.color = color;
    s.source = source;
    s.thickness = thickness;
    out.push_back(std::move(s));
}

void CollectWidget(std::vector<WidgetShape>& out, const eng::GameObject& go, float w, float h,
                   const PointerState& pointer, bool keyHints, const std::vector<eng::GameObject*>& order) {
    auto* layout = go.GetComponent<eng::RectLayout>();
    if (!layout) return;  // a bare canvas draws nothing itself
    eng::ScreenRect r = layout->ScreenRectangle(w, h);
    float scale = WidgetScale(go, w, h);
    auto* outline = go.GetComponent<eng::Outline>();
    bool outlined = outline && outline->enabled();

    auto* button = go.GetComponent<eng::Button>();
    eng::Color tint = eng::Color::white();
    if (button && button->enabled()) {
        const auto* held = go.GetComponent<eng::PointerEvents>();
        if (!button->interactable)
            tint = button->colors.disabledColor;
        else if (pointer.pressed == &go || (held && held->isHeld()))
            tint = button->colors.pressedColor;
        else if (pointer.hovered == &go)
            tint = button->colors.highlightedColor;
        else
            tint = button->colors.normalColor;
    }

    // The body: rounded unless it covers the whole screen (a backdrop), with a soft shadow
    // when it is solid enough to cast one; buttons stand up from the screen like keys.
    auto* text = go.GetComponent<eng::Text>();
    bool hasText = text && text->enabled() && !text->text.empty();
    eng::ScreenRect textRect = r;
    if (auto* image = go.GetComponent<eng::Image>(); image && image->enabled()) {
        eng::ScreenRect fill = r;
        fill.width *= std::clamp(image->fillAmount, 0.0f, 1.0f);
        const std::string& sprite = image->sprite;
        bool frame = IsFramePicture(sprite);
        // A picture that is the whole widget (a reward's icon on its day) fills its rectangle
        // in the image's colour; one on a button (pressed or held), a stick or beside a label
        // sits on a body.
        const bool bare = !sprite.empty() && !frame && !hasText && !button && !go.GetComponent<eng::PointerEvents>() &&
                          !go.GetComponent<eng::Joystick>();
        bool backdrop = r.width >= w - 0.5f && r.height >= h - 0.5f;
        float rounding = backdrop ? 0 : std::min(std::min(fill.width, fill.height) * 0.5f, 26.0f * scale);
        if (bare) {
            AddPicture(out, r, sprite, &go, 0, Tint(image->color, tint));
        } else {
            Kind kind = sprite.empty() ? Kind::Rect : IsRoundPicture(sprite) ? Kind::Circle : Kind::RoundRect;
            eng::Color body = Tint(image->color, tint);
            if (!backdrop && body.a >= 0.6f && fill.width > 0) {
                WidgetShape shadow;
                shadow.kind = Kind::Shadow;
                shadow.rect = {fill.x, fill.y + 6 * scale, fill.width, fill.height};
                shadow.color = {0, 0, 0, 0.35f * body.a};
                shadow.rounding = kind == Kind::Circle ? std::min(fill.width, fill.height) * 0.5f : rounding;
                shadow.source = &go;
                out.push_back(shadow);
            }
            AddRect(out, kind, fill, body, &go);
            out.back().rounding = rounding;
            out.back().raised = button != nullptr && !backdrop;
            if (frame) out.back().picture = sprite;
            if (!sprite.empty() && !frame) {
                IconLayout place = PlaceIcon(r, hasText);
                AddPicture(out, place.icon, sprite, &go);
                textRect = place.text;
            }
        }
        if (outlined) {
            float t = std::max(1.0f, std::max(std::fabs(outline->effectDistance.x), std::fabs(outline->effectDistance.y)) * scale);
            AddRect(out, Kind::Frame, r, outline->effectColor, &go, t);
            out.back().rounding = rounding;
        }
    }

    if (auto* stick = go.GetComponent<eng::Joystick>(); stick && stick->enabled()) {
        if (!go.GetComponent<eng::Image>()) AddRect(out, Kind::Circle, r, {0.1f, 0.1f, 0.1f, 0.45f}, &go);
        // The knob, pulled as far as the value says.
        float side = std::min(r.width, r.height) * 0.45f;
        eng::Vector2 v = stick->value();
        float cx = r.x + r.width * 0.5f + v.x * (r.width - side) * 0.5f;
        float cy = r.y + r.height * 0.5f - v.y * (r.height - side) * 0.5f;
        AddRect(out, Kind::Circle, {cx - side * 0.5f, cy - side * 0.5f, side, side}, {0.95f, 0.95f, 0.95f, 0.85f}, &go);
    }

    if (auto* wheel = go.GetComponent<eng::SteeringWheel>(); wheel && wheel->enabled()) {
        // Turned as far as the player has turned it, by pointer or by the keys.
        const eng::DriveInput& input = eng::DriveInput::Of(go.engine());
        float angle = std::fabs(wheel->angle()) >= std::fabs(input.keys.wheelAngle) ? wheel->angle()
                                                                                     : input.keys.wheelAngle;
        AddPicture(out, eng::SteeringWheelRect(go, w, h), "steering_wheel", &go, angle);
    }

    if (auto* slider = go.GetComponent<eng::Slider>(); slider && slider->enabled()) {
        float round = std::min(r.height * 0.5f, 20.0f * scale);
        AddRect(out, Kind::Rect, r, {0.1f, 0.1f, 0.1f, 0.6f}, &go);
        out.back().rounding = round;
        eng::ScreenRect fill = r;
        float inset = std::min(r.height * 0.15f, 3.0f * scale);
        fill.x += inset, fill.y += inset, fill.height -= 2 * inset;
        fill.width = std::max(0.0f, (r.width - 2 * inset) * slider->normalizedValue());
        eng::Color bar = slider->interactable ? eng::Color{0.35f, 0.8f, 0.3f, 1} : eng::Color{0.55f, 0.6f, 0.55f, 1};
        AddRect(out, Kind::Rect, fill, bar, &go);
        out.back().rounding = std::min(round, fill.width * 0.5f);
    }

    eng::ScreenRect letters{};  // where the label's letters are, roughly (a little wide)
    if (hasText) {
        float size = std::max(1.0f, static_cast<float>(text->fontSize) * scale);
        // A text beside an icon keeps its size where it fits the space left to it.
        if (textRect.height < r.height) size = std::min(size, std::max(1.0f, textRect.height * 0.8f));
        if (outlined) {
            eng::ScreenRect shifted = textRect;
            shifted.x += outline->effectDistance.x * scale;
            shifted.y -= outline->effectDistance.y * scale;  // layout y is upwards
            AddText(out, shifted, text->text, outline->effectColor, size, text->alignment, &go);
        }
        AddText(out, textRect, text->text, text->color, size, text->alignment, &go);
        letters = LettersOf(textRect, text->text, size, text->alignment);
    }

    // The key that presses this button, as a small keycap in its top-right corner: inside
    // the button, so it never covers a neighbour in a row of buttons, and scaled with the
    // screen like the label, so that in a small window it stays clear of the label too.
    // A button under a panel wears none: its key waits, and one hint shows per key.
    if (keyHints && (button || go.GetComponent<eng::PointerEvents>()) && !UnderAPanel(order, go)) {
        std::string hint = HintFor(go);
        if (!hint.empty()) {
            float size = std::max(8.0f, 14.0f * h / 720.0f);
            eng::ScreenRect box{0, 0, TextWidth(hint, size) + size * 0.8f, size * 1.4f};
            box.width = std::min(box.width, r.width);
            box.height = std::min(box.height, r.height);
            box.x = r.x + r.width - box.width;
            box.y = r.y;
            // A small button whose label reaches the corner wears the cap on its top edge.
            bool overLabel = letters.width > 0 && box.x < letters.x + letters.width && letters.x < box.x + box.width &&
                             box.y < letters.y + letters.height && letters.y < box.y + box.height;
            if (overLabel) box.y = std::max(0.0f, r.y - box.height * 0.75f);
            AddRect(out, Kind::RoundRect, box, {0.05f, 0.05f, 0.08f, 0.75f}, &go);
            AddText(out, box, hint, {1, 0.95f, 0.6f, 1}, size, eng::TextAnchor::MiddleCenter, &go);
        }
    }
}

void CollectToast(std::vector<WidgetShape>& out, eng::Engine& engine, float w, float h) {
    auto* toast = engine.Find<eng::ToastService>();
    if (!toast || !toast->visible()) return;
    float size = std::max(14.0f, 22.0f * h / 720.0f);
    float width = std::min(w * 0.9f, TextWidth(toast->text(), size) + size * 2);
    eng::ScreenRect box{(w - width) * 0.5f, 0, width, size * 2};
    box.y = toast->position() == eng::ToastPosition::Top ? h * 0.06f : h * 0.86f - box.height;
    AddRect(out, Kind::RoundRect, box, {0.1f, 0.1f, 0.1f, 0.85f}, nullptr);
    AddText(out, box, toast->text(), eng::Color::white(), size, eng::TextAnchor::MiddleCenter, nullptr);
}

// The model last looked up for the minimap: renderers one after another mostly name the
// same one (a field's tiles), so it is looked up again only when the name changes.
// The name is the renderer's own, which outlives the pass.
struct LastModel {
    const std::string* name = nullptr;
    const eng::Model* model = nullptr;
};

// The map is drawn at its own object's place among the widgets, so whatever the scene puts
// above the driving screen (a panel's dimmed backdrop, the loading screen) covers it.
// How a renderer shows on the minimap: a shape in its own colour; a model in the colour its
// file gives it, tinted like the model, or not at all (scenery: trees, fences, buildings).
bool MinimapColour(eng::Engine& engine, const eng::MeshRenderer& renderer, LastModel& last, eng::Color& out) {
    out = renderer.color;
    if (!renderer.model.empty() && (!last.name || renderer.model != *last.name)) {
        last.model = ModelOf(engine, renderer);
        last.name = &renderer.model;
    }
    if (const eng::Model* model = renderer.model.empty() ? nullptr : last.model) {
        if (model->minimapColor.a <= 0) return false;
        out = {model->minimapColor.r * out.r, model->minimapColor.g * out.g, model->minimapColor.b * out.b, 1};
    }
    out.a = 0.9f;
    return true;
}

void CollectMinimap(std::vector<WidgetShape>& out, std::vector<WidgetFrame::MapDot>& dots, eng::Engine& engine,
                    eng::Minimap* map, float w, float h) {
    if (!map->isActiveAndEnabled()) return;
    float side = 190.0f * h / 720.0f;
    eng::ScreenRect r{w - side - 12, 12, side, side};
    if (auto* layout = map->gameObject().GetComponent<eng::RectLayout>()) r = layout->ScreenRectangle(w, h);
    AddRect(out, Kind::Rect, r, {0.16f, 0.3f, 0.14f, 0.85f}, &map->gameObject());

    eng::Vector3 c = map->centre();
    float metres = std::max(1.0f, map->range());
    float px = r.width / metres, pz = r.height / metres;
    dots.clear();
    LastModel last;
    engine.ForEachObjectOfType<eng::MeshRenderer>([&](eng::MeshRenderer& renderer) {
        const eng::MeshRenderer* m = &renderer;
        if (!m->enabled()) return;
        eng::Color col;
        if (!MinimapColour(engine, *m, last, col)) return;
        // Far off the map by its middle, a renderer is left out before its box's corners
        // are worked out; the slack covers the rounding between the two middles.
        eng::Vector3 mid = m->boundsCentre();
        float slack = 0.05f + 1e-5f * (std::fabs(mid.x) + std::fabs(mid.z) + std::fabs(c.x) + std::fabs(c.z));
        if (std::fabs(mid.x - c.x) > metres * 0.5f + slack || std::fabs(mid.z - c.z) > metres * 0.5f + slack) return;
        eng::Bounds b = m->bounds();
        float dx = b.center.x - c.x, dz = b.center.z - c.z;
        if (std::fabs(dx) > metres * 0.5f || std::fabs(dz) > metres * 0.5f) return;
        float sw = std::clamp(b.extents.x * 2 * px, 1.5f, r.width), sh = std::clamp(b.extents.z * 2 * pz, 1.5f, r.height);
        eng::ScreenRect dot{r.x + r.width * 0.5f + dx * px - sw * 0.5f, r.y + r.height * 0.5f - dz * pz - sh * 0.5f, sw, sh};
        // Clip to the map.
        float x0 = std::max(dot.x, r.x), y0 = std::max(dot.y, r.y);
        float x1 = std::min(dot.x + dot.width, r.x + r.width), y1 = std::min(dot.y + dot.height, r.y + r.height);
        if (x1 <= x0 || y1 <= y0) return;
        dots.push_back({{x0, y0, x1 - x0, y1 - y0}, col, dots.size()});
    });
    // Big things first, so the field and the road lie under its tiles and the tractor; of
    // two the same size, the one found first (a stable sort would take room of its own).
    std::sort(dots.begin(), dots.end(), [](const WidgetFrame::MapDot& a, const WidgetFrame::MapDot& b) {
        float areaA = a.rect.width * a.rect.height, areaB = b.rect.width * b.rect.height;
        return areaA != areaB ? areaA > areaB : a.found < b.found;
    });
    for (const WidgetFrame::MapDot& dot : dots) AddRect(out, Kind::Rect, dot.rect, dot.color, &map->gameObject());
    // The field's outline over its ground and tiles, so its edge reads where worked ground
    // and grass look alike; clipped to the map while part of the field is off it.
    engine.ForEachObjectOfType<eng::BoxCollider>([&](eng::BoxCollider& box) {
        if (!box.enabled() || !box.gameObject().activeInHierarchy() || !box.gameObject().CompareTag("CropsField")) return;
        eng::Vector3 lo, hi;
        box.GetBounds(lo, hi);
        float x0 = std::max(r.x + r.width * 0.5f + (lo.x - c.x) * px, r.x);
        float x1 = std::min(r.x + r.width * 0.5f + (hi.x - c.x) * px, r.x + r.width);
        float y0 = std::max(r.y + r.height * 0.5f - (hi.z - c.z) * pz, r.y);
        float y1 = std::min(r.y + r.height * 0.5f - (lo.z - c.z) * pz, r.y + r.height);
        if (x1 <= x0 || y1 <= y0) return;
        AddRect(out, Kind::Frame, {x0, y0, x1 - x0, y1 - y0}, {1, 0.92f, 0.45f, 1}, &map->gameObject(), 2);
        out.back().role = "field";
    });
    AddRect(out, Kind::Frame, r, {0.9f, 0.9f, 0.8f, 0.9f}, &map->gameObject(), 2);

    WidgetShape marker;
    marker.kind = Kind::Marker;
    float ms = side * 0.09f;
    marker.rect = {r.x + r.width * 0.5f - ms, r.y + r.height * 0.5f - ms, 2 * ms, 2 * ms};
    marker.color = {1, 0.85f, 0.1f, 1};
    marker.angle = map->heading();
    marker.source = &map->gameObject();
    marker.role = "player";
    out.push_back(marker);

    // The place the player is led to: a round pin on the map, or, while it is off the map, a
    // pointer on the edge in its direction.
    if (map->pinned) {
        const eng::Minimap::PinPlace place = map->PinOnMap();
        const float px0 = r.x + r.width * 0.5f * (1 + place.x), py0 = r.y + r.height * 0.5f * (1 - place.y);
        WidgetShape pin;
        pin.source = &map->gameObject();
        pin.role = "pin";
        pin.color = {1, 0.2f, 0.15f, 1};
        if (place.atEdge) {
            const float ps = side * 0.075f;
            // Just inside the edge, so the whole pointer shows.
            const float ex = std::clamp(px0, r.x + ps, r.x + r.width - ps), ey = std::clamp(py0, r.y + ps, r.y + r.height - ps);
            pin.kind = Kind::Marker;
            pin.rect = {ex - ps, ey - ps, 2 * ps, 2 * ps};
            float deg = std::atan2(place.x, place.y) * 57.29577951308232f;
            pin.angle = deg < 0 ? deg + 360 : deg;
        } else {
            const float ps = side * 0.045f;
            pin.kind = Kind::Circle;
            pin.rect = {px0 - ps, py0 - ps, 2 * ps, 2 * ps};
        }
        out.push_back(pin);
    }

    eng::MinimapCompass* compass = eng::MinimapCompass::instance.get();
    if (!compass || !compass->isActiveAndEnabled()) return;
    float cs = side * 0.36f;
    eng::ScreenRect cr{r.x - cs - 8, r.y, cs, cs};
    if (auto* layout = compass->gameObject().GetComponent<eng::RectLayout>()) cr = layout->ScreenRectangle(w, h);
    AddRect(out, Kind::Circle, cr, {0.08f, 0.08f, 0.1f, 0.8f}, &compass->gameObject());
    AddText(out, {cr.x, cr.y + 1, cr.width, cr.height * 0.3f}, "N", {1, 0.3f, 0.3f, 1}, cr.height * 0.24f,
            eng::TextAnchor::UpperCenter, &compass->gameObject());
    WidgetShape needle;
    needle.kind = Kind::Needle;
    needle.rect = cr;
    needle.color = {1, 0.85f, 0.1f, 1};
    needle.angle = compass->heading();
    needle.thickness = std::max(2.0f, cs * 0.06f);
    needle.source = &compass->gameObject();
    out.push_back(needle);
}

// The tilt scheme has no control to touch, so where the arrow buttons stand in the other
// schemes a level shows how far the player tilts, with how to tilt on this device.
void CollectTiltLevel(std::vector<WidgetShape>& out, eng::Engine& engine, const eng::MobileDriveControls& controls,
                      float w, float h, bool touchScreen) {
    if (!controls.leftButton || !controls.rightButton) return;
    auto* left = controls.leftButton->gameObject().GetComponent<eng::RectLayout>();
    auto* right = controls.rightButton->gameObject().GetComponent<eng::RectLayout>();
    if (!left || !right) return;
    eng::ScreenRect a = left->ScreenRectangle(w, h), b = right->ScreenRectangle(w, h);
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x + a.width, b.x + b.width);
    float y0 = std::min(a.y, b.y), y1 = std::max(a.y + a.height, b.y + b.height);
    float bar = (y1 - y0) * 0.22f, mid = (y0 + y1) * 0.5f;
    eng::ScreenRect track{x0, mid - bar * 0.5f, x1 - x0, bar};
    AddRect(out, Kind::Rect, track, {0.05f, 0.08f, 0.05f, 0.45f}, &controls.gameObject());
    out.back().rounding = bar * 0.5f;
    const eng::VehicleSettings& settings = eng::VehicleSettings::Of(engine);
    const eng::DriveInput& input = eng::DriveInput::Of(engine);
    float tilt = std::fabs(input.touch.tilt) >= std::fabs(input.keys.tilt) ? input.touch.tilt : input.keys.tilt;
    tilt = std::clamp(tilt * settings.tiltSensitivity, -1.0f, 1.0f);
    if (!std::isfinite(tilt)) tilt = 0;
    float side = bar * 1.8f, travel = (track.width - side) * 0.5f;
    float cx = track.x + track.width * 0.5f + tilt * travel;
    AddRect(out, Kind::Circle, {cx - side * 0.5f, mid - side * 0.5f, side, side}, {1, 0.9f, 0.3f, 0.95f},
            &controls.gameObject());
    float size = std::max(8.0f, 14.0f * h / 720.0f);
    AddText(out, {x0, track.y - size * 2.2f, x1 - x0, size * 1.6f}, TiltLabel(touchScreen),
            {1, 1, 1, 0.9f}, size, eng::TextAnchor::MiddleCenter, &controls.gameObject());
}

}  // namespace

bool IsFramePicture(const std::string& sprite) { return sprite == "panel"; }

const char* TiltLabel(bool touchScreen) { return touchScreen ? "TILT THE PHONE TO STEER" : "TILT: RIGHT MOUSE BUTTON"; }

float WidgetScale(const eng::GameObject& widget, float screenWidth, float screenHeight) {
    if (auto* canvas = widget.GetComponentInParent<eng::Canvas>()) return canvas->ScaleFactor(screenWidth, screenHeight);
    return 1;
}

std::vector<WidgetShape> CollectWidgets(eng::Engine& engine, float w, float h, const PointerState& pointer) {
    WidgetFrame frame;
    CollectWidgets(engine, w, h, pointer, frame);
    return std::move(frame.shapes);
}

void CollectWidgets(eng::Engine& engine, float w, float h, const PointerState& pointer, WidgetFrame& frame) {
    std::vector<WidgetShape>& out = frame.shapes;
    out.clear();
    const auto* device = engine.Find<ScreenDevice>();
    const bool touchScreen = device && device->touchScreen;
    const std::vector<eng::GameObject*>& order = eng::WidgetDrawOrder(engine);
    for (eng::GameObject* go : order) {
        CollectWidget(out, *go, w, h, pointer, !touchScreen, order);
        if (auto* controls = go->GetComponent<eng::MobileDriveControls>();
            controls && controls->enabled() &&
            eng::VehicleSettings::Of(engine).mobileController == eng::MobileControllerMode::Gyro)
            CollectTiltLevel(out, engine, *controls, w, h, touchScreen);
        if (auto* map = go->GetComponent<eng::Minimap>()) CollectMinimap(out, frame.mapDots, engine, map, w, h);
    }
    CollectToast(out, engine, w, h);
}

}  // namespace app::render
