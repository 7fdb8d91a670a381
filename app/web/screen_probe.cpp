// For the browser tests and the page's console: what the screen shows, read as a player
// reads it. farmsim_screen_texts() gives every text on screen with its rectangle in the
// page's CSS pixels, as JSON: [{"text": "NEXT", "x": .., "y": .., "width": .., "height": ..}],
// in memory the caller frees with _free.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/ui/pointer.h"
#include "platform/ui/widgets.h"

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
    }
    return strdup(texts.dump().c_str());
}
