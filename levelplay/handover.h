// Boarding the tractor: the boarding point (TractorTrigger) that swaps walking for driving,
// DriverState (the driver figures and the checkpoint celebration), VehicleAudioMixer (the
// driven vehicle's sounds, silent while its engine is off) and the game's steps on each
// press of the dashboard's engine start button.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/dashboard.h"

namespace eng {
class AudioSource;
class AudioClip;
class AudioMixer;
struct AudioMixerGroup;
class TypeRegistry;
}  // namespace eng

namespace game {

// The boarding point at the parked vehicle; fires once, for the farmer's body only.
class TractorTrigger : public eng::Behaviour {
public:
    eng::Ref<eng::GameObject> arrows;  // no behaviour reads it

    void OnTriggerEnter(eng::Collider& other) override;
};

class DriverState : public eng::Behaviour {
public:
    static inline eng::Ref<DriverState> instance;  // set before the object's first frame

    std::vector<eng::Ref<eng::GameObject>> Drivers;
    eng::Ref<eng::GameObject> Confetti;
    eng::Ref<eng::GameObject> driver;  // the figure in the seat, shown on boarding
    eng::Ref<eng::AudioSource> src;
    eng::Ref<eng::AudioClip> fireworks;
    eng::Ref<eng::AudioClip> Collector;

    void Awake() override { instance = this; }
    // Shows the driver figure chosen by "SelectedFarmer".
    void ShowDriver();
};

// On the driven vehicle: its sounds go to the mixer's "Driving" group and fall silent while
// the engine is off (muted, so they carry on where they are when the engine starts).
// The package tells it when the engine stops and when a delayed start begins.
class VehicleAudioMixer : public eng::Behaviour, public eng::EngineListener {
public:
    static inline eng::Ref<VehicleAudioMixer> instance;  // set when the object is created

    std::vector<eng::Ref<eng::AudioSource>> audioSource;  // collected 0.2 s after creation
    eng::Ref<eng::AudioMixer> Mixer;

    void Awake() override;
    void PauseCarAudio();
    void ResumeCarAudio();

    void OnEngineStartBegun(eng::CarController& car) override;
    void OnEngineStopped(eng::CarController& car) override;

private:
    eng::Routine CollectSources();
    std::vector<std::shared_ptr<eng::AudioMixerGroup>> group;
};

// The dashboard's engine start button with the game's steps: the button swings, the
// tractor is released, the package toggles the engine, and the first press after boarding
// starts the after-start lines 1.5 s later.
class TractorStartButton : public eng::EngineStartButton {
protected:
    void BeforeToggle() override;
    void AfterToggle() override;

private:
    eng::Routine StartInstructionsAfterDelay();
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterHandoverTypes(eng::TypeRegistry& registry);

}  // namespace game
