#include "app/autopilot/controls.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "app/autopilot/input_record.h"
#include "app/screen_controls.h"
#include "levelplay/gameplay_manager.h"
#include "platform/ui/joystick.h"
#include "platform/ui/shortcuts.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/dashboard.h"

namespace app::autopilot {

namespace {

// The on-screen buttons by action, kept in the engine. The tree is looked at again only
// when it changed, and the buttons sorted by action again only when the set of controls on
// screen changed with it (a panel opened or closed, a button came or went).
class ControlIndex {
public:
    const std::vector<eng::Ref<eng::ShortcutKey>>* Find(eng::Engine& engine, const std::string& action) {
        if (engine.structureVersion() != checkedVersion_) {
            checkedVersion_ = engine.structureVersion();
            Refresh(engine);
        }
        auto it = byAction_.find(action);
        return it == byAction_.end() ? nullptr : &it->second;
    }

private:
    void Refresh(eng::Engine& engine) {
        std::size_t count = 0;
        std::uint64_t signature = 0;
        engine.ForEachObjectOfType<eng::ShortcutKey>([&](eng::ShortcutKey& s) {
            const eng::Handle& h = s.handle();
            signature = signature * 1000003u + (std::uint64_t{h.index} << 32 | h.generation);
            ++count;
        });
        if (count == count_ && signature == signature_) return;
        count_ = count;
        signature_ = signature;
        byAction_.clear();
        engine.ForEachObjectOfType<eng::ShortcutKey>(
            [&](eng::ShortcutKey& s) { byAction_[s.action].push_back(eng::Ref<eng::ShortcutKey>(s)); });
    }

    std::uint64_t checkedVersion_ = UINT64_MAX;
    std::size_t count_ = SIZE_MAX;
    std::uint64_t signature_ = 0;
    std::map<std::string, std::vector<eng::Ref<eng::ShortcutKey>>, std::less<>> byAction_;
};

}  // namespace

eng::GameObject* FindControl(eng::Engine& engine, const std::string& action, const eng::GameObject* scope) {
    auto* index = engine.Find<ControlIndex>();
    if (!index) index = &engine.Add(std::make_unique<ControlIndex>());
    const auto* candidates = index->Find(engine, action);
    if (!candidates) return nullptr;
    eng::GameObject* found = nullptr;
    for (const auto& ref : *candidates) {
        eng::ShortcutKey* s = ref.get();
        if (!s || !s->enabled() || s->action != action || !Reachable(s->gameObject())) continue;
        if (scope && !s->gameObject().transform().IsChildOf(scope->transform())) continue;
        found = &s->gameObject();
    }
    return found;
}

bool Tap(eng::GameObject& control) {
    InputRecord* record = Recorder(control.engine());
    if (auto* b = control.GetComponent<eng::Button>()) {
        if (record) record->Note(control.engine(), "tap", control);
        return b->Click();
    }
    if (auto* e = control.GetComponent<eng::EngineStartButton>()) {
        if (record) record->Note(control.engine(), "tap", control);
        return e->Press();
    }
    return false;
}

void Push(eng::Joystick& stick, eng::Vector2 value) {
    if (InputRecord* record = Recorder(stick.gameObject().engine()))
        record->Note(stick.gameObject().engine(), "stick", stick.gameObject(), value.x, value.y);
    stick.SetValue(value);
}

void Hold(eng::Engine& engine, const DrivingButtons& want) {
    const std::pair<const char*, bool> rows[] = {
        {"Accelerate", want.gas}, {"Brake", want.brake}, {"Left", want.left}, {"Right", want.right}};
    for (const auto& [action, down] : rows) {
        eng::GameObject* control = FindControl(engine, action);
        auto* held = control ? control->GetComponent<eng::PointerEvents>() : nullptr;
        if (!held) continue;
        InputRecord* record = Recorder(engine);
        if (down && !held->isHeld()) {
            if (record) record->Note(engine, "press", *control);
            held->Press();
        } else if (!down && held->isHeld()) {
            if (record) record->Note(engine, "release", *control);
            held->Release();
            // A held button that is also a button clicks when let go, as a touch does.
            if (control->GetComponent<eng::Button>()) Tap(*control);
        }
    }
}

void ReleaseJoysticks(eng::Engine& engine) {
    for (eng::Joystick* stick : engine.FindObjectsOfType<eng::Joystick>(true))
        if (stick->value().x != 0 || stick->value().y != 0) Push(*stick, {});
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
    float shown = car.speed();
    bool found = false;
    engine.ForEachObjectOfType<eng::Speedometer>([&](eng::Speedometer& meter) {
        if (found || !meter.label) return;
        found = true;
        shown = std::strtof(meter.label->text.c_str(), nullptr);
    });
    return shown;
}

float BearingTo(const eng::Transform& from, eng::Vector3 point) {
    eng::Vector3 local = from.InverseTransformDirection(Flat(point - from.position()));
    return std::atan2(local.x, local.z) * kRadToDeg;
}

}  // namespace app::autopilot
