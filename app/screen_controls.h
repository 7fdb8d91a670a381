// What the player's hands can reach on screen, shared by the desktop input, the widget
// drawing's key hints and the autopilot, so all press or label exactly the buttons a finger
// could; and how large a control must be for a fingertip.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/dashboard.h"

namespace app {

// Whether a control on an active object answers now, by the first of its parts it has: a
// button, else a held button, else the engine's start button.
inline bool Answers(const eng::Button* b, const eng::PointerEvents* p, const eng::EngineStartButton* e) {
    if (b) return b->interactable && b->enabled();
    if (p) return p->enabled();
    if (e) return e->enabled();
    return false;
}

// Whether the on-screen control on this object would answer a click or press now.
inline bool Reachable(const eng::GameObject& go) {
    if (!go.activeInHierarchy()) return false;
    const auto* b = go.GetComponent<eng::Button>();
    const auto* p = b ? nullptr : go.GetComponent<eng::PointerEvents>();
    const auto* e = b || p ? nullptr : go.GetComponent<eng::EngineStartButton>();
    return Answers(b, p, e);
}

// Whether a panel drawn later in `order` (eng::WidgetDrawOrder) lies over the button's
// middle: a finger cannot reach it, so neither its key nor its key's hint is offered.
bool UnderAPanel(const std::vector<eng::GameObject*>& order, const eng::GameObject& button);

// The smallest side of a control a finger taps, in points (a phone's CSS pixels): about a
// fingertip, the size phone makers ask for.
constexpr float kMinTouchPoints = 44;

// A control a finger can tap now and the rectangle it answers in.
struct TouchTarget {
    const eng::GameObject* control = nullptr;
    eng::ScreenRect rect;
};

// Every control a finger can tap now on a screen `width` x `height` points large: the
// reachable buttons and held buttons not under a panel, the on-screen joystick and the
// steering wheel's face, in drawing order.
std::vector<TouchTarget> TouchTargets(eng::Engine& engine, float width, float height);

}  // namespace app
