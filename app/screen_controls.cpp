#include "app/screen_controls.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/joystick.h"
#include "platform/ui/pointer.h"
#include "platform/ui/widgets.h"

namespace app {

// A panel drawn over a button's middle (the pause panel over the instruction panel) keeps
// a finger off it, and so its key too. Only a panel clearly larger than the button hides
// it: buttons of about one size side by side or stacked do not. Laid out on a screen of
// the reference size, since only what lies over what matters.
bool UnderAPanel(const std::vector<eng::GameObject*>& order, const eng::GameObject& button) {
    constexpr float kWidth = 1280, kHeight = 720, kPanelArea = 2;
    auto at = std::find(order.begin(), order.end(), &button);
    const auto* layout = button.GetComponent<eng::RectLayout>();
    if (at == order.end() || !layout) return false;
    eng::ScreenRect own = layout->ScreenRectangle(kWidth, kHeight);
    float midX = own.x + own.width * 0.5f, midY = own.y + own.height * 0.5f;
    for (auto it = std::next(at); it != order.end(); ++it) {
        const eng::GameObject& over = **it;
        const auto* image = over.GetComponent<eng::Image>();
        const auto* rect = over.GetComponent<eng::RectLayout>();
        if (!image || !image->enabled() || !image->raycastTarget || !rect) continue;
        if (over.transform().IsChildOf(button.transform())) continue;  // the button's own face
        eng::ScreenRect r = rect->ScreenRectangle(kWidth, kHeight);
        if (r.width * r.height >= kPanelArea * own.width * own.height && r.Contains(midX, midY)) return true;
    }
    return false;
}

std::vector<TouchTarget> TouchTargets(eng::Engine& engine, float width, float height) {
    std::vector<TouchTarget> out;
    const std::vector<eng::GameObject*> order = eng::WidgetDrawOrder(engine);
    for (eng::GameObject* go : order) {
        const auto* layout = go->GetComponent<eng::RectLayout>();
        if (!layout || !go->activeInHierarchy()) continue;
        eng::ScreenRect r = layout->ScreenRectangle(width, height);
        if (auto* wheel = go->GetComponent<eng::SteeringWheel>(); wheel && wheel->enabled()) {
            out.push_back({go, eng::SteeringWheelRect(*go, width, height)});  // a finger turns it by its round face
        } else if (auto* stick = go->GetComponent<eng::Joystick>(); stick && stick->enabled()) {
            out.push_back({go, r});
        } else if (Reachable(*go) && !UnderAPanel(order, *go)) {
            out.push_back({go, r});
        }
    }
    return out;
}

}  // namespace app
