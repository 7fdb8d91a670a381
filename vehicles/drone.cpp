/*
 * Carries the flight buttons to the drone's physics and switches the player from car to drone. The
 * button handlers set and clear held flags on the one HoverControl, which turns them into Turn and
 * Thrust each frame for the physics components to use in their own step. The engine sound follows
 * the lift and throttle that result. The handlers reach the control through
 * HoverControl::instance, so its Start must have run before a button is pressed.
 */
#include "vehicles/drone.h"

#include <algorithm>
#include <cmath>

#include "levelplay/drone_level.h"
#include "fieldwork/arrows.h"
#include "fieldwork/row_guide.h"
#include "levelplay/gameplay_manager.h"
#include "platform/data/registry.h"
#include "platform/physics/physics.h"
#include "platform/ui/minimap.h"

namespace game {

void HoverControl::Start() { instance = this; }

// Both inputs are rewritten every frame, so once the flags are clear they fall back to 0, which
// the physics takes as no input.
void HoverControl::Update() {
    // Left wins over right, accelerate over brake.
    Orientation->Turn = LeftPressed ? -1.0f : (RightPressed ? 1.0f : 0.0f);
    Movement->Thrust = RacePressed ? 1.0f : (BreakPressed ? -1.0f : 0.0f);
}

void DroneMobileControl::LeftPressed() { HoverControl::instance->LeftPressed = true; }
void DroneMobileControl::LeftReleased() { HoverControl::instance->LeftPressed = false; }
void DroneMobileControl::RightPressed() { HoverControl::instance->RightPressed = true; }
void DroneMobileControl::RightReleased() { HoverControl::instance->RightPressed = false; }
void DroneMobileControl::RacePressed() { HoverControl::instance->RacePressed = true; }
void DroneMobileControl::RaceReleased() { HoverControl::instance->RacePressed = false; }
void DroneMobileControl::BreakPressed() { HoverControl::instance->BreakPressed = true; }
void DroneMobileControl::BreakReleased() { HoverControl::instance->BreakPressed = false; }

void DroneMobileControl::Update() {
    eng::Minimap* map = eng::Minimap::instance.get();
    // Without a target there is no position to search from. The timer is left alone then, so the
    // look-up is not held back once a target is set.
    if (!map || !map->target || eng::Time::time() < nextLookUp_) return;
    // Limits the search to four times per second of game time.
    nextLookUp_ = eng::Time::time() + 0.25f;
    const eng::Transform& drone = *map->target;
    // Once the field is done the guidance arrow takes the pin on to the parking spot.
    if (auto piece = NextUnworkedPiece(gameObject().engine(), drone.position(), drone.forward())) {
        map->pinned = true;
        map->pin = *piece;
    }
}

void DroneMobileControl::OnDisable() {
    HoverControl* control = HoverControl::instance.get();
    if (!control) return;  // never flown, or gone with the scene
    control->LeftPressed = control->RightPressed = control->RacePressed = control->BreakPressed = false;
}

void HoverSound::Start() {
    // Emptied first so that a repeated start does not list engines twice. Engines added below this
    // object later are not heard.
    m_Engines.clear();
    m_MoveEngines.clear();
    for (HoverEngine* e : gameObject().GetComponentsInChildren<HoverEngine>()) m_Engines.push_back(e);
    for (MovementEngine* m : gameObject().GetComponentsInChildren<MovementEngine>()) m_MoveEngines.push_back(m);
}

// Takes the strongest of each kind, not the sum, and treats reverse thrust as loud as forward.
// Lift 0.4, throttle 1 and weight 0.25 give 0.4 + 0.6 * 0.25 = 0.55.
float HoverSound::Level() const {
    float h = 0, m = 0;
    for (const auto& e : m_Engines)
        if (e) h = std::max(h, e->Power());
    for (const auto& e : m_MoveEngines)
        if (e) m = std::max(m, std::fabs(e->Thrust));
    float w = std::clamp(MovementEngineWeight, 0.0f, 1.0f);
    return std::clamp(h + (m - h) * w, 0.0f, 1.0f);
}

void HoverSound::Update() {
    float level = Level();
    eng::AudioSource& s = *SoundSource;
    // With the default limits a level of 0.55 gives volume 0.775 and pitch 0.885.
    s.volume = MinVolume + (MaxVolume - MinVolume) * level;
    s.pitch = MinPitch + (MaxPitch - MinPitch) * level;
}

void DroneActivationTrigger::OnTriggerEnter(eng::Collider& other) {
    // Other colliders leave the take-off point armed for the car.
    if (other.gameObject().tag != "PlayerCollider") return;
    GameplayManager& m = *GameplayManager::instance;
    SUVScript& suv = *SUVScript::instance;
    m.SetTractorKinematic(true);
    TractorNavigation::instance->Arrow->SetActive(false);
    suv.StaticDrone->SetActive(false);
    suv.FlyingDrone->SetActive(true);
    m.Drive_Camera->SetActive(false);
    m.Drive_PlayingButtons->SetActive(false);
    m.CurrentTractor->SetActive(false);
    suv.DroneCamera->SetActive(true);
    suv.DroneAreaColliders->SetActive(true);
    m.DroneControls->SetActive(true);
    m.CropsStatsBar->SetActive(true);
    // The map gets the flying drone as its target before the compass is told to refresh.
    eng::Minimap::instance->SetTarget(*suv.FlyingDrone);
    eng::MinimapCompass::instance->RefreshTarget();
    // Done last: with its own object off, this point cannot start the hand-over again.
    gameObject().SetActive(false);
}

void RegisterDroneTypes(eng::TypeRegistry& registry) {
    registry.Register<HoverControl>("HoverControl")
        .Field("Orientation", &HoverControl::Orientation)
        .Field("Movement", &HoverControl::Movement);
    registry.Register<DroneMobileControl>("DroneMobileControl")
        .Operation("LeftPressed", &DroneMobileControl::LeftPressed)
        .Operation("LeftReleased", &DroneMobileControl::LeftReleased)
        .Operation("RightPressed", &DroneMobileControl::RightPressed)
        .Operation("RightReleased", &DroneMobileControl::RightReleased)
        .Operation("RacePressed", &DroneMobileControl::RacePressed)
        .Operation("RaceReleased", &DroneMobileControl::RaceReleased)
        .Operation("BreakPressed", &DroneMobileControl::BreakPressed)
        .Operation("BreakReleased", &DroneMobileControl::BreakReleased);
    registry.Register<HoverSound>("HoverSound")
        .Field("SoundSource", &HoverSound::SoundSource)
        .Field("MovementEngineWeight", &HoverSound::MovementEngineWeight)
        .Field("MinVolume", &HoverSound::MinVolume)
        .Field("MaxVolume", &HoverSound::MaxVolume)
        .Field("MinPitch", &HoverSound::MinPitch)
        .Field("MaxPitch", &HoverSound::MaxPitch);
    registry.Register<DroneActivationTrigger>("DroneActivationTrigger");
}

}  // namespace game
