#include "app/autopilot/controls.h"

#include <algorithm>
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
#include "platform/vehicle/controls.h"
#include "platform/vehicle/dashboard.h"

namespace app::autopilot {

namespace {

// An on-screen button and the parts of its object that decide whether it answers. The
// parts are looked up again whenever the engine's tree changed: components come and go
// (and references lapse) only with a change of it.
struct Control {
    eng::Ref<eng::ShortcutKey> ref;
    std::uint64_t seenAt = UINT64_MAX;  // the tree's version when the parts were looked up
    eng::ShortcutKey* key = nullptr;
    const eng::Button* button = nullptr;
    const eng::PointerEvents* held = nullptr;
    const eng::EngineStartButton* start = nullptr;

    void LookUp(std::uint64_t version) {
        seenAt = version;
        key = ref.get();
        if (!key) return;
        const eng::GameObject& go = key->gameObject();
        button = go.GetComponent<eng::Button>();
        held = button ? nullptr : go.GetComponent<eng::PointerEvents>();
        start = button || held ? nullptr : go.GetComponent<eng::EngineStartButton>();
    }
};

// The on-screen buttons by action, kept in the engine. The tree is looked at again only
// when it changed, and the buttons sorted by action again only when the set of controls on
// screen changed with it (a panel opened or closed, a button came or went).
class ControlIndex {
public:
    std::vector<Control>* Find(eng::Engine& engine, const std::string& action) {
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
            [&](eng::ShortcutKey& s) { byAction_[s.action].push_back({eng::Ref<eng::ShortcutKey>(s)}); });
    }

    std::uint64_t checkedVersion_ = UINT64_MAX;
    std::size_t count_ = SIZE_MAX;
    std::uint64_t signature_ = 0;
    std::map<std::string, std::vector<Control>, std::less<>> byAction_;
};

}  // namespace

eng::GameObject* FindControl(eng::Engine& engine, const std::string& action, const eng::GameObject* scope) {
    auto* index = engine.Find<ControlIndex>();
    if (!index) index = &engine.Add(std::make_unique<ControlIndex>());
    auto* candidates = index->Find(engine, action);
    if (!candidates) return nullptr;
    eng::GameObject* found = nullptr;
    for (Control& c : *candidates) {
        if (c.seenAt != engine.structureVersion()) c.LookUp(engine.structureVersion());
        eng::ShortcutKey* s = c.key;
        if (!s || !s->enabled() || s->action != action || !s->gameObject().activeInHierarchy() ||
            !Answers(c.button, c.held, c.start))
            continue;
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

eng::SteeringWheel* ReachableWheel(eng::Engine& engine) {
    eng::SteeringWheel* found = nullptr;
    engine.ForEachObjectOfType<eng::SteeringWheel>([&](eng::SteeringWheel& wheel) {
        if (wheel.isActiveAndEnabled()) found = &wheel;
    });
    return found;
}

namespace {
// A place on the wheel's rim, `degrees` clockwise from its top, in radii from the centre.
eng::Vector2 OnRim(float degrees) {
    constexpr float kGrip = 0.8f;  // well inside the face, well outside the hub
    const float a = degrees / kRadToDeg;
    return {kGrip * std::sin(a), kGrip * std::cos(a)};
}
}  // namespace

void TurnWheel(eng::SteeringWheel& wheel, float degrees, float step) {
    eng::Engine& engine = wheel.gameObject().engine();
    InputRecord* record = Recorder(engine);
    // The hand stays on the wheel's top mark, so the pointer's place is the wheel's turn.
    const float now = wheel.angle();
    const float goal = std::clamp(degrees, -wheel.maxAngle, wheel.maxAngle);
    // Nothing to turn: a wheel let go springs back to the centre by itself.
    if (!wheel.held() && goal == 0) return;
    if (!wheel.held()) {
        const eng::Vector2 at = OnRim(now);
        if (record) record->Note(engine, "grab", wheel.gameObject(), at.x, at.y);
        wheel.Grab(at);
    }
    // Less than half a turn a frame, or the pointer's way round would be read backwards.
    step = std::clamp(step, 0.0f, 90.0f);
    const float to = now + std::clamp(goal - now, -step, step);
    if (to == now) return;
    const eng::Vector2 at = OnRim(to);
    if (record) record->Note(engine, "drag", wheel.gameObject(), at.x, at.y);
    wheel.Drag(at);
}

void LetGoOfWheels(eng::Engine& engine) {
    engine.ForEachObjectOfType<eng::SteeringWheel>([&](eng::SteeringWheel& wheel) {
        if (!wheel.held()) return;
        if (InputRecord* record = Recorder(engine)) record->Note(engine, "lift", wheel.gameObject());
        wheel.Release();
    });
}

void Tilt(eng::Engine& engine, float amount) {
    const eng::VehicleSettings& settings = eng::VehicleSettings::Of(engine);
    amount = std::clamp(amount, -1.0f, 1.0f);
    // As the mouse tilts: the place across the window is the steering, whatever the sensitivity.
    const float tilt = settings.tiltSensitivity > 0 ? amount / settings.tiltSensitivity : amount;
    float& held = eng::DriveInput::Of(engine).keys.tilt;
    if (held == tilt) return;
    if (InputRecord* record = Recorder(engine)) record->NoteTilt(tilt);
    held = tilt;
}

void ReleaseAll(eng::Engine& engine) {
    ReleaseJoysticks(engine);
    LetGoOfWheels(engine);
    Tilt(engine, 0);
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
