/*
 * Turns the tractor's contacts into progress along a chain of gates and, at the parking spot, into
 * the end of the level. A gate hides itself and shows its successor, so the chain moves on one
 * gate at a time. Sounds and confetti belong to the shared DriverState.instance, while parking
 * goes through GameplayManager.instance.
 */
#include "fieldwork/checkpoints.h"

#include "levelplay/gameplay_manager.h"
#include "levelplay/handover.h"
#include "platform/data/registry.h"
#include "platform/media/audio.h"
#include "platform/physics/physics.h"

namespace game {

void Trigger_CheckPoint::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("PlayerCollider")) return;
    gameObject().SetActive(false);
    NextCheckPoint->SetActive(true);
    DriverState& driver = *DriverState::instance;
    driver.src->PlayOneShot(*driver.fireworks);
    driver.src->PlayOneShot(*driver.Collector);
    // Only the last gate hides Parent_, and its own NextCheckPoint has been switched on before
    // that all the same.
    if (Last_CheckPoint) Parent_->SetActive(false);
    driver.Confetti->SetActive(true);
    // The wait is 2 s, whatever the callback's name says.
    Invoke([this] { After1sec(); }, 2.0f);
}

void Trigger_CheckPoint::After1sec() { DriverState::instance->Confetti->SetActive(false); }

void TractorParking_Trigger::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("PlayerCollider")) return;
    GameplayManager& gm = *GameplayManager::instance;
    gm.SetTractorKinematic(true);
    gm.Drive_PlayingButtons->SetActive(false);
    gm.LevelComplete();
}

void RegisterCheckpointTypes(eng::TypeRegistry& registry) {
    registry.Register<Trigger_CheckPoint>("Trigger_CheckPoint")
        .Field("NextCheckPoint", &Trigger_CheckPoint::NextCheckPoint)
        .Field("Last_CheckPoint", &Trigger_CheckPoint::Last_CheckPoint)
        .Field("Parent_", &Trigger_CheckPoint::Parent_)
        .Operation("After1sec", &Trigger_CheckPoint::After1sec);
    registry.Register<TractorParking_Trigger>("TractorParking_Trigger");
}

}  // namespace game
