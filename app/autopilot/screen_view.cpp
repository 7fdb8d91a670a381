/*
 * Turns one frame of the engine into a ScreenView, the snapshot the screen player decides on.
 * LookAtScreen goes through the widgets in draw order and copies out buttons, texts and gauges,
 * then adds the minimap's pin, the solid things in the 3D view and the guidance arrow. Widgets
 * count as buttons, texts or joystick only when a hit test at their middle finds them. The lookups
 * on ScreenView read just what was copied, so they still answer for a look that has waited in the
 * player's queue.
 */
#include "app/autopilot/screen_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/media/renderers.h"
#include "platform/physics/physics.h"
#include "platform/ui/minimap.h"
#include "platform/ui/joystick.h"
#include "platform/ui/pointer.h"
#include "platform/vehicle/dashboard.h"

namespace app::autopilot {

namespace {

// Only the middle of the widget is probed, so one covered there counts as hidden even if its edges
// show. A hit on a child (a button's label) or on a parent (the button round a label) counts as a
// hit on the widget.
bool HitsIt(eng::Engine& engine, const eng::GameObject& widget, const eng::ScreenRect& r, float w, float h) {
    eng::GameObject* hit = eng::WidgetAt(engine, r.x + r.width * 0.5f, r.y + r.height * 0.5f, w, h);
    if (!hit) return false;
    return hit == &widget || hit->transform().IsChildOf(widget.transform()) ||
           widget.transform().IsChildOf(hit->transform());
}

// The widget's own text goes before its children's, and disabled or empty texts are passed over.
// Null when nothing is left, so callers must check.
const eng::Text* LabelOf(const eng::GameObject& go) {
    if (auto* t = go.GetComponent<eng::Text>(); t && t->enabled() && !t->text.empty()) return t;
    for (eng::Text* t : go.GetComponentsInChildren<eng::Text>())
        if (t->enabled() && !t->text.empty()) return t;
    return nullptr;
}

// A point of the world on the screen of the camera, as a direction from the view's middle:
// x right, y up, divided by the depth; none behind the camera.
std::optional<eng::Vector2> OnScreen(const eng::Transform& camera, eng::Vector3 point) {
    eng::Vector3 d = point - camera.position();
    float x = eng::Vector3::Dot(d, camera.right()), y = eng::Vector3::Dot(d, camera.up());
    float z = eng::Vector3::Dot(d, camera.forward());
    // Also keeps the division below away from a depth near zero. A point 10 m ahead and 5 m to the
    // right gives x = 0.5.
    if (z < 0.3f) return std::nullopt;
    return eng::Vector2{x / z, y / z};
}

// The heading on screen of the guidance arrow drawn now (the arrow model).
std::optional<float> ArrowOnScreen(eng::Engine& engine) {
    eng::Camera* camera = eng::Camera::main();
    if (!camera) return std::nullopt;
    std::optional<float> seen;
    engine.ForEachObjectOfType<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        // The walk visits every renderer, so `seen` makes the first usable arrow win.
        if (seen || !r.enabled() || r.model != "arrow") return;
        const eng::Transform& t = r.transform();
        eng::Vector3 from = t.position(), to = from + t.forward() * 1.5f;
        auto a = OnScreen(camera->transform(), from), b = OnScreen(camera->transform(), to);
        if (!a || !b) return;
        float dx = b->x - a->x, dy = b->y - a->y;
        // An arrow pointing straight along the line of sight shrinks to a point and has no heading
        // on screen.
        if (std::hypot(dx, dy) < 1e-5f) return;
        // With x first, 0 is up the screen and positive is to the right: dx = dy > 0 gives 45
        // degrees.
        seen = std::atan2(dx, dy) * 57.29578f;
    });
    return seen;
}

// How far off a solid thing still reads clearly in the 3D view, metres.
constexpr float kSight = 60.0f;

// The solid things drawn in the view of a w x h screen: a drawn object with a solid box that
// has a corner or its middle in the picture, near enough to make out. Placed relative to
// `vehicle`.
std::vector<GroundBox> SolidsInView(eng::Engine& engine, eng::Vector3 vehicle, float w, float h) {
    std::vector<GroundBox> seen;
    eng::Camera* camera = eng::Camera::main();
    if (!camera) return seen;
    const eng::Transform& eye = camera->transform();
    // Half the picture's height and width in OnScreen's units, so the two compare directly. A 60
    // degree field of view gives up = 0.577, and on a 16:9 screen across = 1.03.
    const float up = std::tan(camera->fieldOfView * 0.5f / 57.29578f), across = up * w / h;
    engine.ForEachObjectOfType<eng::BoxCollider>([&](eng::BoxCollider& box) {
        if (box.isTrigger || !box.enabled() || !box.gameObject().activeInHierarchy() || box.attachedRigidbody()) return;
        auto* drawn = box.gameObject().GetComponent<eng::MeshRenderer>();
        if (!drawn || !drawn->enabled()) return;
        GroundBox foot = FootprintOf(box);
        const eng::Vector2 side{-foot.axis.y, foot.axis.x};
        // Points every few metres along both long sides of its foot (a fence run is long).
        const int steps = std::max(1, static_cast<int>(std::ceil(foot.half.x / 2.0f)));
        bool inView = false;
        for (int i = -steps; i <= steps && !inView; ++i)
            for (float across_ : {-1.0f, 1.0f}) {
                const eng::Vector2 p = foot.centre + foot.axis * (foot.half.x * static_cast<float>(i) / static_cast<float>(steps)) +
                                       side * (across_ * foot.half.y);
                // The footprint is flat: its y is the world's z. The points are tested half a
                // metre above height zero.
                const eng::Vector3 at{p.x, 0.5f, p.y};
                if ((at - eye.position()).magnitude() > kSight) continue;
                auto s = OnScreen(eye, at);
                if (s && std::fabs(s->x) <= across && std::fabs(s->y) <= up) inView = true;
            }
        if (!inView) return;
        // Only the centre is shifted; the axes stay the world's. The player therefore plans its
        // way from {0, 0} and turns by the map's heading separately.
        foot.centre = foot.centre - eng::Vector2{vehicle.x, vehicle.z};
        seen.push_back(foot);
    });
    return seen;
}

}  // namespace

// Searched from the end, so of several buttons with the same label the one latest in draw order
// wins. The label must match whole. The pointer is into `buttons` and lasts only as long as this
// view keeps that list unchanged.
const SeenButton* ScreenView::Button(const std::string& label) const {
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if (it->label == label) return &*it;
    return nullptr;
}

const SeenButton* ScreenView::ButtonWithPicture(const std::string& picture) const {
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if (it->picture == picture) return &*it;
    return nullptr;
}

// Matches any part of a text, unlike Button, which wants the whole label.
bool ScreenView::Reads(const std::string& part) const {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

// strtof takes the leading number, so "12 km/h" gives 12. No speedometer text reads as 0, the same
// as standing still.
float ScreenView::Kmh() const { return speed.empty() ? 0.0f : std::strtof(speed.c_str(), nullptr); }

ScreenView LookAtScreen(eng::Engine& engine, float w, float h) {
    ScreenView view;
    // Game time; ScreenPlayer::Update overwrites it with unscaled time, which its reaction delay
    // is measured in.
    view.time = engine.time().time;
    for (eng::GameObject* go : eng::WidgetDrawOrder(engine)) {
        auto* layout = go->GetComponent<eng::RectLayout>();
        if (!layout) continue;
        const eng::ScreenRect r = layout->ScreenRectangle(w, h);
        auto* button = go->GetComponent<eng::Button>();
        auto* held = go->GetComponent<eng::PointerEvents>();
        auto* engineButton = go->GetComponent<eng::EngineStartButton>();
        // A greyed-out Button with no other enabled control on it fails here, and its own text can
        // then still be listed among the texts.
        const bool pressable = (button && button->enabled() && button->interactable) || (held && held->enabled()) ||
                               (engineButton && engineButton->enabled());
        if (pressable && HitsIt(engine, *go, r, w, h)) {
            SeenButton seen;
            if (const eng::Text* t = LabelOf(*go)) seen.label = t->text;
            if (auto* image = go->GetComponent<eng::Image>(); image && image->enabled()) seen.picture = image->sprite;
            seen.rect = r;
            // True for controls that have pointer events but no Button.
            seen.held = held && !button;
            // The player compares this to find the same button again in a newer look before it
            // taps.
            seen.control = go;
            view.buttons.push_back(seen);
        } else if (auto* text = go->GetComponent<eng::Text>(); text && text->enabled() && !text->text.empty()) {
            if (HitsIt(engine, *go, r, w, h)) view.texts.push_back(text->text);
        }
        // A slider the player cannot move is taken as the progress bar; the last one in the order
        // wins. Having a value at all makes ScreenPlayer::Drive treat the field as being worked.
        if (auto* slider = go->GetComponent<eng::Slider>(); slider && slider->enabled() && !slider->interactable)
            view.progress = slider->normalizedValue();
        if (auto* stick = go->GetComponent<eng::Joystick>(); stick && stick->enabled() && HitsIt(engine, *go, r, w, h))
            view.joystick = go;
        if (auto* meter = go->GetComponent<eng::Speedometer>(); meter && meter->enabled())
            if (const eng::Text* t = LabelOf(*go)) view.speed = t->text;
    }
    if (eng::Minimap* map = eng::Minimap::instance.get(); map && map->isActiveAndEnabled()) {
        view.map.shown = true;
        view.map.heading = map->heading();
        view.map.pinned = map->pinned;
        view.map.metres = map->range();
        // Solids are placed around the map's centre, so they are gathered only while the minimap
        // is up.
        view.solids = SolidsInView(engine, map->centre(), w, h);
        if (map->pinned) {
            // The player reads pinX and pinY in half-sides of the map: with metres = 100, pinX =
            // 0.5 means 25 m, unless the pin is held at the edge.
            const eng::Minimap::PinPlace place = map->PinOnMap();
            view.map.pinX = place.x, view.map.pinY = place.y, view.map.pinAtEdge = place.atEdge;
        }
    }
    if (eng::MinimapCompass* compass = eng::MinimapCompass::instance.get(); compass && compass->isActiveAndEnabled())
        view.compass = compass->heading();
    view.arrow = ArrowOnScreen(engine);
    return view;
}

}  // namespace app::autopilot
