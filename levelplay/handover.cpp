/*
 * Moves the player from walking to driving and ties the engine button to the level's flow.
 * Entering the boarding point swaps controls and cameras, points the chase camera and minimap at
 * CurrentTractor and raises TractorInstruction. The next engine press consumes that flag and,
 * after a delay, starts the instruction stage. Separately, engine events mute and unmute the sound
 * sources gathered shortly after creation. CurrentTractor has to be set before boarding, by the
 * manager or by a level's own vehicle.
 */
#include "levelplay/handover.h"

#include "levelplay/drone_level.h"
#include "fieldwork/arrows.h"
#include "fieldwork/transport.h"
#include "levelplay/coupling.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "levelplay/prefs_keys.h"
#include "platform/data/registry.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/physics/physics.h"
#include "platform/ui/minimap.h"
#include "platform/services/prefs.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/registry.h"

namespace game {

namespace {
// A missing body throws with the object's name, so a vehicle is not left held without notice.
void SetKinematic(eng::GameObject& object, bool kinematic) {
    auto* body = object.GetComponent<eng::Rigidbody>();
    if (!body) throw eng::MissingReference("the body of \"" + object.name + "\"");
    body->isKinematic = kinematic;
}
}  // namespace

// --- boarding point -------------------------------------------------------------------------

void TractorTrigger::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("FarmerCollider")) return;
    gameObject().GetRequiredComponent<eng::BoxCollider>().SetEnabled(false);
    GameplayManager& gm = *GameplayManager::instance;
    // Arms the after-start lines: TractorStartButton::AfterToggle reads this flag and clears it.
    gm.TractorInstruction = true;

    gm.FarmerControls->SetActive(false);
    gm.Drive_MainCanvas->SetActive(true);
    gm.Drive_Canvas->SetActive(true);
    gm.Drive_Camera->SetActive(true);
    gm.PlayerFarmer->SetActive(false);
    gm.FarmerCamera->SetActive(false);

    eng::ChaseCamera::instance->SetTarget(*gm.CurrentTractor);
    TractorNavigation::instance->Arrow->SetActive(true);
    LevelScript::instance->ConnectorTrigger->SetActive(true);
    DriverState::instance->driver->SetActive(true);

    eng::Minimap::instance->SetTarget(*gm.CurrentTractor);
    // Refreshed after the map has its new target, the same order SprayingComplete uses.
    eng::MinimapCompass::instance->RefreshTarget();

    if (SUVScript::instance) LevelScript::instance->DirectionsTowardsField->SetActive(true);
    // A transporter level frees the tractor and the Trolly already at boarding; in other levels
    // this handler leaves the release to BeforeToggle.
    if (TransporterLevel::instance) {
        LevelScript::instance->DirectionsTowardsField->SetActive(true);
        LevelScript::instance->EndSettling();
        gm.SetTractorKinematic(false);
        SetKinematic(*MachineState::instance->Trolly, false);
    }
    gameObject().SetActive(false);
}

// --- driver figures -------------------------------------------------------------------------

void DriverState::ShowDriver() {
    // With nothing stored the choice is figure 0. An index outside Drivers throws from at(): -1,
    // for example, becomes a huge unsigned number. Figures already shown are not hidden.
    int index = eng::PlayerPrefs::GetInt(keys::SelectedFarmer, 0);
    Drivers.at(static_cast<std::size_t>(index))->SetActive(true);
}

// --- vehicle sounds -------------------------------------------------------------------------

void VehicleAudioMixer::Awake() {
    instance = this;
    // The routine can be started before group is filled, because it reads group only after its 0.2
    // s wait.
    StartRoutine(CollectSources());
    group = Mixer->FindMatchingGroups("Driving");
}

eng::Routine VehicleAudioMixer::CollectSources() {
    co_await eng::Wait(0.2);
    audioSource.clear();
    // The list is a snapshot: a source added to the vehicle later is neither routed to the group
    // nor muted.
    for (eng::AudioSource* source : gameObject().GetComponentsInChildren<eng::AudioSource>(false)) {
        audioSource.emplace_back(source);
        source->outputAudioMixerGroup = group.at(0);
    }
}

// Until CollectSources has run, audioSource is empty and this changes nothing.
void VehicleAudioMixer::PauseCarAudio() {
    for (auto& source : audioSource) source->mute = true;
}

void VehicleAudioMixer::ResumeCarAudio() {
    for (auto& source : audioSource) source->mute = false;
}

// Both engine events act on instance, so with several mixers the one created last is switched.
void VehicleAudioMixer::OnEngineStartBegun(eng::CarController&) { instance->ResumeCarAudio(); }
void VehicleAudioMixer::OnEngineStopped(eng::CarController&) { instance->PauseCarAudio(); }

// --- engine start button --------------------------------------------------------------------

void TractorStartButton::BeforeToggle() {
    GameplayManager& gm = *GameplayManager::instance;
    gm.StartBtnAnimator->SetBool("GoLeft", true);
    // Runs on every press, before the engine toggles, whether it is about to start or stop. A
    // vehicle without a body throws here, so the toggle is not reached.
    gm.SetTractorKinematic(false);
}

void TractorStartButton::AfterToggle() {
    GameplayManager& gm = *GameplayManager::instance;
    if (!gm.TractorInstruction) return;
    // Cleared before the wait begins, so presses at 0 s and 1 s start the lines once, at 1.5 s.
    gm.TractorInstruction = false;
    StartRoutine(StartInstructionsAfterDelay());
}

eng::Routine TractorStartButton::StartInstructionsAfterDelay() {
    co_await eng::Wait(1.5);
    GameplayManager::instance->AfterTractorStartInstructionsBegin();
}

void RegisterHandoverTypes(eng::TypeRegistry& registry) {
    registry.Register<TractorTrigger>("TractorTrigger").Field("arrows", &TractorTrigger::arrows);
    registry.Register<DriverState>("DriverState")
        .Field("Drivers", &DriverState::Drivers)
        .Field("Confetti", &DriverState::Confetti)
        .Field("driver", &DriverState::driver)
        .Field("src", &DriverState::src)
        .Field("fireworks", &DriverState::fireworks)
        .Field("Collector", &DriverState::Collector)
        .Operation("ShowDriver", &DriverState::ShowDriver);
    // audioSource is not registered, since CollectSources fills it at run time.
    registry.Register<VehicleAudioMixer>("VehicleAudioMixer")
        .Field("Mixer", &VehicleAudioMixer::Mixer)
        .Operation("PauseCarAudio", &VehicleAudioMixer::PauseCarAudio)
        .Operation("ResumeCarAudio", &VehicleAudioMixer::ResumeCarAudio);
    registry.Register<TractorStartButton>("TractorStartButton")
        .Field("onPress", &TractorStartButton::onPress)
        .Operation("KillOrStartEngine", &TractorStartButton::KillOrStartEngine);
}

}  // namespace game
