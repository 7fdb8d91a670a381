// For the browser tests and the page's console: what the screen shows, read as a player
// reads it (texts, controls, the farmer's arrow, the key hints drawn), and what the driving
// controls hold.
// farmsim_screen_texts() gives every text on screen with its rectangle in the page's CSS
// pixels, as JSON: [{"text": "NEXT", "x": .., "y": .., "width": .., "height": ..}], in
// drawing order (adverts last), in memory the caller frees with _free.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "app/render/advert_view.h"
#include "app/desktop/input_map.h"
#include "app/render/widget_view.h"
#include "fieldwork/arrows.h"
#include "platform/core/engine.h"
#include "platform/physics/character.h"
#include "platform/ui/joystick.h"
#include "platform/ui/pointer.h"
#include "platform/ui/shortcuts.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/controls.h"

namespace {

// The canvas's size in CSS pixels: the points the widgets are laid out in, whatever the
// device's pixel ratio.
struct Canvas {
    float width = 0, height = 0;
    bool Measure() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size("#canvas", &cssW, &cssH);
        if (cssW <= 0 || cssH <= 0) return false;
        width = static_cast<float>(cssW), height = static_cast<float>(cssH);
        return true;
    }
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE char* farmsim_screen_texts() {
    nlohmann::json texts = nlohmann::json::array();
    eng::Engine* engine = eng::Engine::Current();
    if (Canvas canvas; engine && canvas.Measure()) {
        float w = canvas.width, h = canvas.height;
        for (eng::GameObject* object : eng::WidgetDrawOrder(*engine)) {
            auto* text = object->GetComponent<eng::Text>();
            auto* layout = object->GetComponent<eng::RectLayout>();
            if (!text || !layout || !text->enabled() || text->text.empty()) continue;
            eng::ScreenRect r = layout->ScreenRectangle(w, h);
            texts.push_back({{"text", text->text},
                             {"x", r.x},
                             {"y", r.y},
                             {"width", r.width},
                             {"height", r.height}});
        }
        // The adverts are drawn over the widgets: their texts come last, the close "X" too.
        for (const app::render::AdvertBox& box : app::render::CollectAdverts(*engine, w, h)) {
            if (box.text.empty()) continue;
            texts.push_back({{"text", box.text},
                             {"x", box.x},
                             {"y", box.y},
                             {"width", box.width},
                             {"height", box.height}});
        }
    }
    return strdup(texts.dump().c_str());
}

// What the on-screen driving controls hold now, and where they steer: {"gas": true,
// "right": false, ..., "tilt": 0.4, "tiltSteer": 0.4}, tiltSteer being the steering the tilt
// scheme makes of the device's tilt. Freed with _free.
extern "C" EMSCRIPTEN_KEEPALIVE char* farmsim_drive_state() {
    nlohmann::json state = nlohmann::json::object();
    if (eng::Engine* engine = eng::Engine::Current()) {
        const eng::MobileDriveInput& touch = eng::DriveInput::Of(*engine).touch;
        eng::VehicleSettings tiltScheme = eng::VehicleSettings::Of(*engine);
        tiltScheme.SetMobileControllerMode(static_cast<int>(eng::MobileControllerMode::Gyro));
        eng::DriveInput tiltOnly;
        tiltOnly.touch.tilt = touch.tilt;
        state = {{"gas", touch.gas},   {"brake", touch.brake}, {"left", touch.left},
                 {"right", touch.right}, {"tilt", touch.tilt},
                 {"tiltSteer", tiltOnly.Command(tiltScheme).steer}};
    }
    return strdup(state.dump().c_str());
}

// The on-screen controls a player can touch now, by what they do: the shortcut-marked
// buttons by their action ("Accelerate", "Right", "Engine" ...) and the farmer's joystick
// ("Joystick"), each with its rectangle in CSS pixels, as JSON. Freed with _free.
extern "C" EMSCRIPTEN_KEEPALIVE char* farmsim_screen_controls() {
    nlohmann::json controls = nlohmann::json::array();
    eng::Engine* engine = eng::Engine::Current();
    if (Canvas canvas; engine && canvas.Measure()) {
        float w = canvas.width, h = canvas.height;
        for (eng::GameObject* object : eng::WidgetDrawOrder(*engine)) {
            auto* layout = object->GetComponent<eng::RectLayout>();
            if (!layout || !object->activeInHierarchy()) continue;
            std::string control;
            if (auto* key = object->GetComponent<eng::ShortcutKey>(); key && !key->action.empty()) control = key->action;
            else if (object->GetComponent<eng::Joystick>()) control = "Joystick";
            if (control.empty()) continue;
            eng::ScreenRect r = layout->ScreenRectangle(w, h);
            controls.push_back({{"control", control},
                                {"x", r.x},
                                {"y", r.y},
                                {"width", r.width},
                                {"height", r.height}});
        }
    }
    return strdup(controls.dump().c_str());
}

// Where the arrow over the farmer's head points, as the joystick walks: degrees from the
// joystick's up, + to the right (the view the farmer walks by; a look around with the
// camera does not turn it). No number while there is no such arrow or farmer.
extern "C" EMSCRIPTEN_KEEPALIVE double farmsim_farmer_arrow() {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return NAN;
    auto farmers = engine->FindObjectsOfType<eng::WalkingCharacter>();
    auto arrows = engine->FindObjectsOfType<game::PlayerNavigation>();
    if (farmers.empty() || arrows.empty()) return NAN;
    const eng::Transform* view = farmers.front()->view.get();
    eng::Vector3 a = arrows.front()->transform().forward();
    eng::Vector3 c = view ? view->forward() : farmers.front()->transform().forward();
    double degrees = (std::atan2(a.x, a.z) - std::atan2(c.x, c.z)) * 180 / M_PI;
    return std::remainder(degrees, 360.0);
}

// The key hints drawn on the buttons now, as a JSON list of their texts ("Esc", "Space" ...),
// and the tilt scheme's label when it is up. Freed with _free.
extern "C" EMSCRIPTEN_KEEPALIVE char* farmsim_drawn_hints() {
    nlohmann::json hints = nlohmann::json::array();
    eng::Engine* engine = eng::Engine::Current();
    if (Canvas canvas; engine && canvas.Measure()) {
        for (const app::render::WidgetShape& shape : app::render::CollectWidgets(*engine, canvas.width, canvas.height)) {
            if (shape.kind != app::render::WidgetShape::Kind::Text || !shape.source || shape.text.empty()) continue;
            const bool hint = shape.text == app::HintFor(*shape.source);
            const bool tiltLabel =
                shape.text == app::render::TiltLabel(false) || shape.text == app::render::TiltLabel(true);
            if (hint || tiltLabel) hints.push_back(shape.text);
        }
    }
    return strdup(hints.dump().c_str());
}
