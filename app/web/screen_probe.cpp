// For the browser tests and the page's console: what the screen shows, read as a player
// reads it. farmsim_screen_texts() gives every text on screen with its rectangle in the
// page's CSS pixels, as JSON: [{"text": "NEXT", "x": .., "y": .., "width": .., "height": ..}],
// in drawing order (adverts last), in memory the caller frees with _free.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "app/desktop/advert_view.h"
#include "platform/core/engine.h"
#include "platform/ui/pointer.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/controls.h"

extern "C" EMSCRIPTEN_KEEPALIVE char* farmsim_screen_texts() {
    nlohmann::json texts = nlohmann::json::array();
    eng::Engine* engine = eng::Engine::Current();
    int pixelsW = 0, pixelsH = 0;
    double cssW = 0, cssH = 0;
    emscripten_get_canvas_element_size("#canvas", &pixelsW, &pixelsH);
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    if (engine && pixelsW > 0 && cssW > 0) {
        float w = static_cast<float>(pixelsW), h = static_cast<float>(pixelsH);
        double toCss = cssW / pixelsW;
        for (eng::GameObject* object : eng::WidgetDrawOrder(*engine)) {
            auto* text = object->GetComponent<eng::Text>();
            auto* layout = object->GetComponent<eng::RectLayout>();
            if (!text || !layout || !text->enabled() || text->text.empty()) continue;
            eng::ScreenRect r = layout->ScreenRectangle(w, h);
            texts.push_back({{"text", text->text},
                             {"x", r.x * toCss},
                             {"y", r.y * toCss},
                             {"width", r.width * toCss},
                             {"height", r.height * toCss}});
        }
        // The adverts are drawn over the widgets: their texts come last, the close "X" too.
        for (const app::desktop::AdvertBox& box : app::desktop::CollectAdverts(*engine, w, h)) {
            if (box.text.empty()) continue;
            texts.push_back({{"text", box.text},
                             {"x", box.x * toCss},
                             {"y", box.y * toCss},
                             {"width", box.width * toCss},
                             {"height", box.height * toCss}});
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
