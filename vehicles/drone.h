// The drone of the drone levels as the player meets it: the take-off point that parks the car
// and hands over to the drone (DroneActivationTrigger), the flight buttons' handlers
// (DroneMobileControl), the control that turns held buttons into the hover physics' inputs
// (HoverControl) and the engine sound that follows lift and throttle (HoverSound).
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/media/audio.h"
#include "vehicles/hover.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

// Held flight buttons to steering and throttle, written every frame.
class HoverControl : public eng::Behaviour {
public:
    static inline eng::Ref<HoverControl> instance;  // set before its first frame

    bool LeftPressed = false;
    bool RightPressed = false;
    bool RacePressed = false;
    bool BreakPressed = false;
    eng::Ref<HoverOrientation> Orientation;
    eng::Ref<MovementEngine> Movement;

    void Start() override;
    void Update() override;
};

// The press and release handlers of the four flight buttons of the drone screen. The screen
// hidden (the field done, the scene left) lets go of every button: a button that goes away
// under the player's finger sends no release.
// While shown it also pins, on the minimap, the bush still to spray that the drone reaches
// soonest, so the player flying it sees where to go next.
class DroneMobileControl : public eng::Behaviour {
public:
    void OnDisable() override;
    void Update() override;

    void LeftPressed();
    void LeftReleased();
    void RightPressed();
    void RightReleased();
    void RacePressed();
    void RaceReleased();
    void BreakPressed();
    void BreakReleased();

private:
    float nextLookUp_ = 0;  // game time of the next look for the bush to pin
};

// The drone's engine sound: volume and pitch between their limits by a level mixed from the
// strongest lift point and the strongest throttle.
class HoverSound : public eng::Behaviour {
public:
    eng::Ref<eng::AudioSource> SoundSource;
    float MovementEngineWeight = 0;  // 0: lift only, 1: throttle only
    float MinVolume = 0.5f;
    float MaxVolume = 1;
    float MinPitch = 0.5f;
    float MaxPitch = 1.2f;

    // The sound level 0..1 for the engines' present output.
    float Level() const;
    void Start() override;
    void Update() override;

private:
    std::vector<eng::Ref<HoverEngine>> m_Engines;
    std::vector<eng::Ref<MovementEngine>> m_MoveEngines;
};

// The take-off point: the player's car driving in is parked, and the flying drone with its
// camera, working area, flight buttons and progress bar takes over. Fires once.
class DroneActivationTrigger : public eng::Behaviour {
public:
    void OnTriggerEnter(eng::Collider& other) override;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterDroneTypes(eng::TypeRegistry& registry);

}  // namespace game
