#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/screen_controls.h"
#include "fieldwork/arrows.h"
#include "fieldwork/ploughing.h"
#include "levelplay/gameplay_manager.h"
#include "platform/media/renderers.h"
#include "platform/physics/character.h"
#include "platform/physics/physics.h"
#include "platform/ui/joystick.h"
#include "platform/ui/shortcuts.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/dashboard.h"

namespace app {

namespace {

constexpr float kRadToDeg = 57.29578f;
// The cash the pump asks a player to hold before it fills the tank.
constexpr int kFuelCash = 100;

bool Visible(const eng::Ref<eng::GameObject>& object) { return object && object->activeInHierarchy(); }

// The on-screen button marked with `action`, within `scope` when given; the latest made
// wins, as the one drawn on top.
eng::GameObject* FindControl(eng::Engine& engine, const std::string& action, const eng::GameObject* scope = nullptr) {
    eng::GameObject* found = nullptr;
    for (eng::ShortcutKey* s : engine.FindObjectsOfType<eng::ShortcutKey>()) {
        if (!s->enabled() || s->action != action || !Reachable(s->gameObject())) continue;
        if (scope && !s->gameObject().transform().IsChildOf(scope->transform())) continue;
        found = &s->gameObject();
    }
    return found;
}

// A tap on a button, as a click or touch gives it.
bool Tap(eng::GameObject& control) {
    if (auto* b = control.GetComponent<eng::Button>()) return b->Click();
    if (auto* e = control.GetComponent<eng::EngineStartButton>()) return e->Press();
    return false;
}

eng::Vector3 Flat(eng::Vector3 v) { return {v.x, 0, v.z}; }

// Degrees from the transform's heading to the point, + to the right.
float BearingTo(const eng::Transform& from, eng::Vector3 point) {
    eng::Vector3 local = from.InverseTransformDirection(Flat(point - from.position()));
    return std::atan2(local.x, local.z) * kRadToDeg;
}

int ParseCash(const eng::Ref<eng::Text>& text) {
    if (!text) return 0;
    return std::atoi(text->text.c_str());
}

// The speed as the dashboard shows it (whole km/h); the car's own reading only in a scene
// without a speedometer.
float DashboardSpeed(eng::Engine& engine, const eng::CarController& car) {
    for (eng::Speedometer* meter : engine.FindObjectsOfType<eng::Speedometer>())
        if (meter->label) return std::strtof(meter->label->text.c_str(), nullptr);
    return car.speed();
}

}  // namespace

void Autopilot::Say(eng::Engine& engine, const std::string& text) {
    if (verbose) engine.log().Write(eng::LogLevel::Info, "Autopilot: " + text, engine.time().time);
}

void Autopilot::SetActivity(eng::Engine& engine, const std::string& what) {
    if (what == activity_) return;
    activity_ = what;
    Say(engine, what);
}

void Autopilot::Update(eng::Engine& engine) {
    const double now = engine.time().time;
    game::GameplayManager* gm = game::GameplayManager::instance.get();
    if (!gm || gm->gameObject().engine().serial() != engine.serial()) {
        SetActivity(engine, "waiting for the level");
        return;
    }
    if (complete_) return;
    if (Visible(gm->LevelCompletePanel)) {
        ReleaseAll(engine);
        complete_ = true;
        SetActivity(engine, "level complete");
        return;
    }
    if (Visible(gm->PausePanel)) {
        SetActivity(engine, "paused");
        return;
    }
    ReadPanel(engine);

    if (Visible(gm->MissionStartInstructions)) {
        ReleaseAll(engine);
        SetActivity(engine, "reading the instructions");
        ClickPanel(engine, *gm->MissionStartInstructions, now);
        return;
    }
    panelWasUp_ = false;
    panelSeenAt_ = -1;
    if (Visible(gm->PetrolfullingPanel)) {
        ReleaseAll(engine);
        SetActivity(engine, "at the petrol pump");
        Refuel(engine, *gm->PetrolfullingPanel, now);
        return;
    }
    pumpSeenAt_ = -1;

    if (Visible(gm->FarmerControls) && Visible(gm->PlayerFarmer)) {
        Walk(engine, now);
        return;
    }
    for (eng::Joystick* stick : engine.FindObjectsOfType<eng::Joystick>(true)) stick->Release();

    eng::GameObject* engineButton = FindControl(engine, "Engine");
    eng::CarController* car = gm->CurrentTractor ? gm->CurrentTractor->GetComponent<eng::CarController>() : nullptr;
    if (!engineButton || !car) {
        Hold(engine, {});
        SetActivity(engine, "waiting");
        return;
    }
    if (engineSeenAt_ < 0) engineSeenAt_ = now;
    // The dashboard shows the engine off: press the start button (once on boarding, again
    // only if it stopped by itself).
    bool engineOff = !car->engineRunning() && !car->engineStarting();
    if (engineOff && now - engineSeenAt_ > 0.5 && (!enginePressed_ || now - engineSeenAt_ > 4)) {
        Say(engine, "pressing the engine button");
        Tap(*engineButton);
        enginePressed_ = true;
        engineSeenAt_ = now;
    }
    if (!FindControl(engine, "Accelerate")) {
        Hold(engine, {});
        SetActivity(engine, "waiting for the driving buttons");
        stuckCheckAt_ = -1;
        return;
    }
    Drive(engine, *car, now);
}

void Autopilot::ReadPanel(eng::Engine& engine) {
    game::GameplayManager& gm = *game::GameplayManager::instance;
    if (auto* slider = gm.CropsStatsSlider.get(); slider && Visible(gm.CropsStatsBar))
        bestProgress_ = std::max(bestProgress_, slider->value());
    if (!Visible(gm.MissionStartInstructions) || !gm.StartMissionInstructionsText) return;
    const std::string& text = gm.StartMissionInstructionsText->text;
    if (!panelWasUp_ || text != lastLine_) {
        lines_.push_back(text);
        lastLine_ = text;
        Say(engine, "reads \"" + text + "\"");
    }
    panelWasUp_ = true;
}

void Autopilot::ClickPanel(eng::Engine& engine, eng::GameObject& panel, double now) {
    if (panelSeenAt_ < 0) {
        panelSeenAt_ = now;
        nextClickAt_ = std::max(nextClickAt_, now + nextInterval);
    }
    if (now < nextClickAt_) return;
    eng::GameObject* next = FindControl(engine, "Next", &panel);
    if (!next) return;
    Tap(*next);
    nextClickAt_ = now + nextInterval;
}

void Autopilot::Refuel(eng::Engine& engine, eng::GameObject& panel, double now) {
    if (pumpSeenAt_ < 0) {
        pumpSeenAt_ = now;
        nextClickAt_ = now + nextInterval;
        refuelChoiceMade_ = false;
    }
    if (now < nextClickAt_) return;
    nextClickAt_ = now + 1.0;
    game::GameplayManager& gm = *game::GameplayManager::instance;
    if (!refuelChoiceMade_) {
        refuelChoiceMade_ = true;
        const int cash = ParseCash(gm.DriveCashText);
        if (buyFuel && cash >= kFuelCash) {
            if (eng::GameObject* buy = FindControl(engine, "Next", &panel)) {
                Say(engine, "buys fuel (cash " + std::to_string(cash) + ")");
                Tap(*buy);
                return;
            }
        }
        if (eng::GameObject* cancel = FindControl(engine, "Back", &panel)) {
            Say(engine, "leaves the pump without fuel (cash " + std::to_string(cash) + ")");
            Tap(*cancel);
            return;
        }
    }
    // Whatever the panel still offers (a notice's OK): close it.
    if (eng::GameObject* back = FindControl(engine, "Back", &panel))
        Tap(*back);
    else if (eng::GameObject* ok = FindControl(engine, "Next", &panel))
        Tap(*ok);
}

void Autopilot::Walk(eng::Engine& engine, double now) {
    Hold(engine, {});
    eng::Joystick* stick = nullptr;
    for (eng::Joystick* j : engine.FindObjectsOfType<eng::Joystick>()) stick = j;
    eng::WalkingCharacter* farmer = nullptr;
    for (eng::WalkingCharacter* w : engine.FindObjectsOfType<eng::WalkingCharacter>()) farmer = w;
    eng::Transform* arrow = nullptr;
    for (game::PlayerNavigation* p : engine.FindObjectsOfType<game::PlayerNavigation>()) arrow = &p->transform();
    if (!stick || !farmer || !arrow) {
        SetActivity(engine, "looking for the joystick and the farmer's arrow");
        return;
    }
    SetActivity(engine, "walking to the tractor");
    eng::Vector3 dir = Flat(arrow->forward());
    if (dir.magnitude() < 1e-3f) return;
    dir = dir.normalized();

    // Walking into something: step aside for a moment, alternating sides.
    eng::Vector3 pos = farmer->transform().position();
    if (walkCheckAt_ < 0 || now - walkCheckAt_ > 2.0) {
        if (walkCheckAt_ >= 0 && now >= sidestepUntil_ && (Flat(pos - walkCheckPos_)).magnitude() < 0.5f) {
            sidestepUntil_ = now + 1.5;
            sidestepSign_ = -sidestepSign_;
            Say(engine, "the farmer is stuck; stepping aside");
        }
        walkCheckAt_ = now;
        walkCheckPos_ = pos;
    }
    if (now < sidestepUntil_) dir = eng::Quaternion::Euler(0, 75 * sidestepSign_, 0) * dir;

    float yaw = farmer->view ? farmer->view->eulerAngles().y : 0.0f;
    eng::Vector3 local = eng::Quaternion::Euler(0, -yaw, 0) * dir;
    stick->SetValue({local.x, local.z});
}

bool Autopilot::ChooseTarget(eng::Engine& engine, const eng::Transform& tractor, eng::Vector3& target, bool& tile,
                             double now) {
    game::GameplayManager& gm = *game::GameplayManager::instance;
    tile = false;
    std::erase_if(skipped_, [&](const auto& s) { return !s.first || now > s.second; });

    // Ploughing: the progress bar is up; aim for the ground still unworked.
    if (Visible(gm.CropsStatsBar)) {
        auto unworked = [](const eng::GameObject& go) {
            if (!go.activeInHierarchy()) return false;
            if (go.GetComponent<game::Tile_Trigger>()) return true;
            auto* mesh = go.GetComponent<eng::MeshRenderer>();
            return mesh && !mesh->enabled();
        };
        auto isSkipped = [&](const eng::GameObject& go) {
            for (auto& s : skipped_)
                if (s.first.get() == &go) return true;
            return false;
        };
        if (tileTarget_) {
            eng::GameObject& t = *tileTarget_;
            eng::Vector3 local = tractor.InverseTransformPoint(t.transform().position());
            float timeout = 10.0f + tileStartDistance_ / 2.0f;
            if (!unworked(t)) {
                tileTarget_ = {};
            } else if (local.z < -1.0f && std::fabs(local.x) < 4.0f) {
                tileTarget_ = {};  // passed over: the plough behind works it
            } else if (now - tileChosenAt_ > timeout) {
                skipped_.push_back({tileTarget_, now + 30});
                tileTarget_ = {};
                Say(engine, "gives up on a tile for a while");
            }
        }
        if (!tileTarget_) {
            std::vector<eng::GameObject*> tiles;
            for (auto* p : engine.FindObjectsOfType<game::Plowing_Trigger>()) tiles.push_back(&p->gameObject());
            for (auto* p : engine.FindObjectsOfType<game::Tile_Trigger>()) tiles.push_back(&p->gameObject());
            constexpr float kTurnRadius = 6.0f;
            float best = 1e30f;
            eng::GameObject* choice = nullptr;
            for (eng::GameObject* go : tiles) {
                if (!unworked(*go) || isSkipped(*go)) continue;
                eng::Vector3 local = tractor.InverseTransformPoint(go->transform().position());
                local.y = 0;
                float d = local.magnitude();
                float bearing = std::fabs(std::atan2(local.x, local.z) * kRadToDeg);
                float cost = d + 0.12f * bearing;
                // Inside either turning circle: reachable only by driving a loop.
                eng::Vector3 rightCentre{kTurnRadius, 0, 0}, leftCentre{-kTurnRadius, 0, 0};
                if ((local - rightCentre).magnitude() < kTurnRadius * 0.9f ||
                    (local - leftCentre).magnitude() < kTurnRadius * 0.9f)
                    cost += 40;
                if (bearing > 100) cost += 15;
                if (cost < best) best = cost, choice = go;
            }
            if (choice) {
                tileTarget_ = *choice;
                tileChosenAt_ = now;
                tileStartDistance_ = eng::Vector3::Distance(tractor.position(), choice->transform().position());
            }
        }
        if (tileTarget_) {
            target = tileTarget_->transform().position();
            tile = true;
            return true;
        }
    }
    tileTarget_ = {};

    // Otherwise the guidance arrow leads: its heading, as far as the marked place it points
    // at (or on and on when it points at nothing).
    game::TractorArrow* arrow = game::TractorArrow::instance.get();
    if (!arrow || !arrow->gameObject().activeInHierarchy()) return false;
    eng::Vector3 heading = Flat(arrow->transform().forward());
    float distance = arrow->target ? Flat(arrow->target->position() - tractor.position()).magnitude() : 50.0f;
    if (heading.magnitude() < 0.05f && arrow->target)
        target = arrow->target->position();  // straight below the arrow: there
    else
        target = tractor.position() + heading.normalized() * distance;
    return true;
}

void Autopilot::Drive(eng::Engine& engine, eng::CarController& car, double now) {
    const eng::Transform& tractor = car.transform();
    eng::Vector3 target;
    bool tile = false;
    if (!ChooseTarget(engine, tractor, target, tile, now)) {
        Hold(engine, {});
        SetActivity(engine, "no arrow to follow");
        return;
    }
    SetActivity(engine, tile ? "ploughing" : "driving along the arrow");
    const float speed = DashboardSpeed(engine, car);
    Held want;

    if (now < reverseUntil_) {
        want.brake = true;
        Hold(engine, want);
        return;
    }
    // After backing off, go round whatever held the tractor up: a short leg to one side
    // (the other side each time), then straight for the target again.
    if (detourPending_) {
        detourPending_ = false;
        eng::Vector3 toTarget = Flat(target - tractor.position());
        if (toTarget.magnitude() > 1e-3f) toTarget = toTarget.normalized();
        float side = (stuckCount_ % 2 == 1) ? 1.0f : -1.0f;
        float angle = std::min(50.0f + 10.0f * static_cast<float>(stuckCount_ / 2), 85.0f);
        detourPoint_ = tractor.position() + eng::Quaternion::Euler(0, side * angle, 0) * toTarget * 9.0f;
        detourUntil_ = now + 6.0;
    }
    if (now < detourUntil_) {
        if (Flat(detourPoint_ - tractor.position()).magnitude() < 2.5f) {
            detourUntil_ = -1;
        } else {
            target = detourPoint_;
            tile = false;
        }
    }
    const float bearing = BearingTo(tractor, target);
    const float distance = Flat(target - tractor.position()).magnitude();

    // Slower in turns, near the place aimed at and on the field.
    float cruise = tile ? 12.0f : 22.0f;
    if (std::fabs(bearing) > 35.0f) cruise = 7.0f;
    if (!tile && distance < 15.0f) cruise = std::min(cruise, 8.0f);
    want.gas = speed < cruise;
    want.brake = speed > cruise + 6.0f;
    want.right = bearing > 4.0f;
    want.left = bearing < -4.0f;
    if (trace && now - lastTraceAt_ >= 2.0) {
        lastTraceAt_ = now;
        eng::Vector3 p = tractor.position();
        char line[200];
        std::snprintf(line, sizeof line,
                      "at (%.1f, %.1f, %.1f) heading %.0f, %.1f km/h, target (%.1f, %.1f) %.1f m at %.0f deg%s, "
                      "progress %.0f",
                      p.x, p.y, p.z, tractor.eulerAngles().y, speed, target.x, target.z, distance, bearing,
                      now < detourUntil_ ? " (going round)" : tile ? " (tile)" : "", bestProgress_);
        Say(engine, line);
    }

    // Held up while pressing on: back off a little, then go round.
    eng::Vector3 pos = tractor.position();
    if (stuckCheckAt_ < 0) {
        stuckCheckAt_ = now;
        stuckCheckPos_ = pos;
    } else if (now - stuckCheckAt_ > 2.0) {
        bool moved = Flat(pos - stuckCheckPos_).magnitude() > 0.6f;
        if (!moved && car.engineRunning()) {
            ++stuckCount_;
            reverseUntil_ = now + 2.0;
            detourPending_ = true;
            Say(engine, "stuck; reversing a little and going round");
        }
        stuckCheckAt_ = now;
        stuckCheckPos_ = pos;
    }
    Hold(engine, want);
}

void Autopilot::Hold(eng::Engine& engine, const Held& want) {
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

void Autopilot::ReleaseAll(eng::Engine& engine) {
    for (eng::Joystick* stick : engine.FindObjectsOfType<eng::Joystick>(true)) stick->Release();
    Hold(engine, {});
}

}  // namespace app
