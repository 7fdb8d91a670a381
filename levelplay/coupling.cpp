/*
 * Carries a level from coupling a machine to leaving it behind. The connector trigger hands its
 * machine name to the shared MachineState, whose ConnectMachine looks up the mounted and standing
 * objects in a table and remembers both; the disconnector trigger later swaps that same pair back.
 * Each trigger hides the driving buttons, raises an instruction flag and leaves the rest to a
 * routine half a second later. The static instances have to be set before a trigger fires.
 */
#include "levelplay/coupling.h"

#include "levelplay/drone_level.h"
#include "fieldwork/arrows.h"
#include "frontend/sounds.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "platform/data/registry.h"
#include "platform/media/audio.h"
#include "platform/physics/physics.h"
#include "vehicles/cameras.h"

namespace game {

namespace {

// The member pointers tie a field of MachineState to its counterpart in MachinesToDisable, so one
// loop serves all the machines. A new machine needs a field in both classes and a row in the
// table.
struct MachineRow {
    const char* name;
    eng::Ref<eng::GameObject> MachineState::*mounted;
    eng::Ref<eng::GameObject> MachinesToDisable::*standing;
    float distance, height;  // chase camera, metres
};

// Compared in this order, exactly and case-sensitively.
const MachineRow kMachines[] = {
    {"Plaining", &MachineState::Plaining, &MachinesToDisable::Plaining, 14, 3},
    {"Ploughing", &MachineState::Ploughing, &MachinesToDisable::Ploughing, 14, 3},
    {"Seeding", &MachineState::Seeding, &MachinesToDisable::Seeding, 14, 3},
    {"Watering", &MachineState::Watering, &MachinesToDisable::Watering, 15, 3},
    {"Spraying", &MachineState::Spraying, &MachinesToDisable::Spraying, 15, 3},
    {"Harvesting", &MachineState::Harvesting, &MachinesToDisable::Harvesting, 10, 3},
};

// Callers name a clip by its member and leave finding the bank to this function; the bank, its
// HighSFX source and the clip must all be set.
void PlayOnHighSfx(const eng::Ref<eng::AudioClip> Sounds::*clip) {
    Sounds& bank = *Sounds::instance;
    bank.HighSFX->PlayOneShot(*(bank.*clip));
}

}  // namespace

void MachineState::ConnectMachine() {
    for (const MachineRow& row : kMachines) {
        if (MachineToConnect != row.name) continue;
        eng::GameObject& mounted = *(this->*row.mounted);
        mounted.SetActive(true);
        eng::GameObject& standing = *((*MachinesToDisable::instance).*row.standing);
        standing.SetActive(false);
        // Remembered so that the uncoupling can reverse exactly this pair without looking up the
        // name again.
        currentMachine = mounted;
        currentMachineToDisable = standing;
        // Only the watering machine has its body handed over to the physics; the other machines'
        // bodies stay as they were. The member pointer identifies the row without a second name
        // comparison.
        if (row.mounted == &MachineState::Watering)
            if (auto* body = mounted.GetComponent<eng::Rigidbody>()) body->isKinematic = false;
        TractorCameraConfig& camera = *TractorCameraConfig::instance;
        camera.distance = row.distance;
        camera.height = row.height;
        // The camera follows the tractor, not the machine; the row only changes how it is framed,
        // such as distance 10 for harvesting and 15 for watering. CurrentTractor must be set by
        // now.
        eng::ChaseCamera::instance->SetTarget(*GameplayManager::instance->CurrentTractor);
        return;
    }
}

void Connector_Trigger::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("TractorBack")) return;
    GameplayManager& gm = *GameplayManager::instance;
    // Stored before the call because ConnectMachine takes no argument and reads the name from
    // here.
    MachineState::instance->MachineToConnect = Machine;
    MachineState::instance->ConnectMachine();
    TractorArrow::instance->target = gm.Field->transform();
    PlayOnHighSfx(&Sounds::MachineConnected);
    gm.SetTractorKinematic(true);
    gm.Drive_PlayingButtons->SetActive(false);
    // Raised before the instructions are started, so that if they end at once and clear it,
    // delay() finds it false and leaves the panel shut.
    gm.BoolAfterMachineConnectedInstruction = true;
    LevelScript::instance->AfterMachineConnectedtNextInstruction();
    gm.CropsStatsBar->SetActive(true);
    StartRoutine(delay());
}

eng::Routine Connector_Trigger::delay() {
    co_await eng::Wait(0.5);
    // The panel opens on a stage still being read: a list without lines ended at the contact.
    GameplayManager& gm = *GameplayManager::instance;
    if (gm.BoolAfterMachineConnectedInstruction) gm.MissionStartInstructions->SetActive(true);
    if (LevelScript::instance->DirectionsTowardsField) LevelScript::instance->DirectionsTowardsField->SetActive(true);
    // The object goes last, when the routine running on it has nothing left to do.
    gameObject().SetActive(false);
}

void Disconnector_Trigger::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("PlayerCollider")) return;
    MachineState& machines = *MachineState::instance;
    // Nothing coupled (a drone level): nothing to leave behind.
    if (!machines.currentMachine) return;
    GameplayManager& gm = *GameplayManager::instance;
    machines.currentMachine->SetActive(false);
    TractorArrow::instance->target = gm.tractorInstantiatePoint;
    // The parking trigger is switched on only once the machine is off, so parking can't count
    // earlier through this path.
    LevelScript::instance->TractorParkingTrigger->SetActive(true);
    machines.currentMachineToDisable->SetActive(true);
    PlayOnHighSfx(&Sounds::MachineDetached);
    gm.SetTractorKinematic(true);
    gm.Drive_PlayingButtons->SetActive(false);
    gm.BoolAfterMachineDisconnectedInstruction = true;
    LevelScript::instance->StartAfterMachineDisconnectedtInstruction();
    gm.BoolAfterTractorStartInstruction = false;
    StartRoutine(delay());
    LevelScript::instance->Final_Direction->SetActive(true);
}

eng::Routine Disconnector_Trigger::delay() {
    co_await eng::Wait(0.5);
    GameplayManager& gm = *GameplayManager::instance;
    if (gm.BoolAfterMachineDisconnectedInstruction) gm.MissionStartInstructions->SetActive(true);
    // Unlike the coupling routine, this one gives the tractor and its buttons back itself, whether
    // or not the panel opened.
    gm.SetTractorKinematic(false);
    gm.Drive_PlayingButtons->SetActive(true);
    gm.BoolAfterTractorStartInstruction = false;
    TractorCameraConfig::instance->ApplyTractorCamSettings();
    gameObject().SetActive(false);
}

void RegisterCouplingTypes(eng::TypeRegistry& registry) {
    using M = MachineState;
    // currentMachine and currentMachineToDisable aren't registered, since ConnectMachine fills
    // them during play.
    registry.Register<M>("MachineState")
        .Field("MachineToConnect", &M::MachineToConnect)
        .Field("Plaining", &M::Plaining)
        .Field("Ploughing", &M::Ploughing)
        .Field("Seeding", &M::Seeding)
        .Field("Watering", &M::Watering)
        .Field("Spraying", &M::Spraying)
        .Field("Harvesting", &M::Harvesting)
        .Field("Trolly", &M::Trolly)
        .Operation("ConnectMachine", &M::ConnectMachine);
    using D = MachinesToDisable;
    registry.Register<D>("MachinesToDisable")
        .Field("Plaining", &D::Plaining)
        .Field("Ploughing", &D::Ploughing)
        .Field("Seeding", &D::Seeding)
        .Field("Watering", &D::Watering)
        .Field("Spraying", &D::Spraying)
        .Field("Harvesting", &D::Harvesting);
    registry.Register<Connector_Trigger>("Connector_Trigger").Field("Machine", &Connector_Trigger::Machine);
    // It has no fields to set: it works on whichever machine is current.
    registry.Register<Disconnector_Trigger>("Disconnector_Trigger");
}

}  // namespace game
