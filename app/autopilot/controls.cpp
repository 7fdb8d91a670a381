#include "app/autopilot/controls.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "app/screen_controls.h"
#include "levelplay/gameplay_manager.h"
#include "platform/ui/joystick.h"
#include "platform/ui/shortcuts.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/dashboard.h"

namespace app::autopilot {

eng::GameObject* FindControl(eng::Engine& engine, const std::string& action, const eng::GameObject* scope) {
    eng::GameObject* found = nullptr;
    for (eng::ShortcutKey* s : engine.FindObjectsOfType<eng::ShortcutKey>()) {
        if (!s->enabled() || s->action != action || !Reachable(s->gameObject())) continue;
        if (scope && !s->gameObject().transform().IsChildOf(scope->transform())) continue;
        found = &s->gameObject();
    }
    return found;
}

bool Tap(eng::GameObject& control) {
    if (auto* b = control.GetComponent<eng::Button>()) return b->Click();
    if (auto* e = control.GetComponent<eng::EngineStartButton>()) return e->Press();
    return false;
}

void Hold(eng::Engine& engine, const DrivingButtons& want) {
    const std::pair<const char*, bool> rows[] = {
        {"Accelerate", want.gas}, {"Brake", want.brake}, {"Left", want.left}, {"Right", want.right}};
    for (const auto& [action, down] : rows) {
        eng::GameObject* control = FindControl(engine, action);
        auto* held = control ? control->GetComponent<eng::PointerEvents>() : nullptr;
        if (!held) continue;
        if (down && !held->isHeld()) {
            held->Press();
        } else if (!down && held->isHeld()) {
            held->Release();
            // A held button that is also a button clicks when let go, as a touch does.
            if (auto* button = control->GetComponent<eng::Button>()) button->Click();
        }
    }
}

void ReleaseJoysticks(eng::Engine& engine) {
    for (eng::Joystick* stick : engine.FindObjectsOfType<eng::Joystick>(true)) stick->Release();
}

void ReleaseAll(eng::Engine& engine) {
    ReleaseJoysticks(engine);
    Hold(engine, {});
}

game::GameplayManager* PlayedLevel(eng::Engine& engine) {
    game::GameplayManager* level = game::GameplayManager::instance.get();
    if (!level || level->gameObject().engine().serial() != engine.serial()) return nullptr;
    return level;
}

eng::CarController* CurrentCar(const game::GameplayManager& level) {
    return level.CurrentTractor ? level.CurrentTractor->GetComponent<eng::CarController>() : nullptr;
}

float DashboardSpeed(eng::Engine& engine, const eng::CarController& car) {
    for (eng::Speedometer* meter : engine.FindObjectsOfType<eng::Speedometer>())
        if (meter->label) return std::strtof(meter->label->text.c_str(), nullptr);
    return car.speed();
}

float BearingTo(const eng::Transform& from, eng::Vector3 point) {
    eng::Vector3 local = from.InverseTransformDirection(Flat(point - from.position()));
    return std::atan2(local.x, local.z) * kRadToDeg;
}

}  // namespace app::autopilot
