/*
 * Runs both ends of a transport level. TransporterLevel publishes the cargo flags that
 * TransporterThings reads and switches the trolley on. At the delivery point, Transporter_Trigger
 * changes the shared hub, level and arrow at once, then leaves the panel and the cargo to its
 * delay() routine.
 */
#include "fieldwork/transport.h"

#include "fieldwork/arrows.h"
#include "fieldwork/transport_things.h"
#include "levelplay/coupling.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "platform/data/registry.h"
#include "platform/physics/physics.h"

namespace game {

void TransporterLevel::Awake() {
    instance = this;
    // Checked once, in Awake: if MachineState.instance is not set by then, the trolley is left as
    // it was.
    if (MachineState::instance && MachineState::instance->Trolly) MachineState::instance->Trolly->SetActive(true);
}

void Transporter_Trigger::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("PlayerCollider")) return;
    // Only a box volume is switched off here; any other shape waits for the object to go.
    if (auto* box = gameObject().GetComponent<eng::BoxCollider>()) box->SetEnabled(false);
    GameplayManager& gm = *GameplayManager::instance;
    LevelScript& level = *LevelScript::instance;
    TractorArrow::instance->target = gm.tractorInstantiatePoint;
    level.TractorParkingTrigger->SetActive(true);
    gm.SetTractorKinematic(true);
    gm.Drive_PlayingButtons->SetActive(false);
    // Set before the call below, because a list without lines ends the stage inside that call;
    // delay() then finds the flag false and leaves the panel closed.
    gm.BoolAfterMachineDisconnectedInstruction = true;
    level.StartAfterMachineDisconnectedtInstruction();
    level.DirectionsTowardsField->SetActive(false);
    StartRoutine(delay());
}

eng::Routine Transporter_Trigger::delay() {
    co_await eng::Wait(0.5);
    // The panel opens on a stage still being read: a list without lines ended at the contact.
    GameplayManager& gm = *GameplayManager::instance;
    if (gm.BoolAfterMachineDisconnectedInstruction) gm.MissionStartInstructions->SetActive(true);
    TransporterThings::instance->HideTranspoerThings();
    // Comes last because this object runs the routine; for a volume that is not a box, it is also
    // what ends further contacts.
    gameObject().SetActive(false);
}

void RegisterTransportTypes(eng::TypeRegistry& registry) {
    registry.Register<TransporterLevel>("TransporterLevel")
        .Field("Transport_Wheat", &TransporterLevel::Transport_Wheat)
        .Field("Transport_Cow", &TransporterLevel::Transport_Cow)
        .Field("Transport_Milk", &TransporterLevel::Transport_Milk);
    registry.Register<Transporter_Trigger>("Transporter_Trigger");
}

}  // namespace game
