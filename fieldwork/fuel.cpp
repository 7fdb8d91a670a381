/*
 * Takes the tractor from driving to refuelling in two steps: the contact holds it and removes the
 * driving buttons, then the delay() routine prepares the refuelling views and opens their panel.
 */
#include "fieldwork/fuel.h"

#include "levelplay/gameplay_manager.h"
#include "platform/data/registry.h"
#include "platform/physics/physics.h"

namespace game {

void Petrolpump_Trigger::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("PlayerCollider")) return;
    // Nothing here switches the volume on again, which is what limits the pump to one use.
    gameObject().GetRequiredComponent<eng::BoxCollider>().SetEnabled(false);
    GameplayManager& gm = *GameplayManager::instance;
    gm.Drive_PlayingButtons->SetActive(false);
    gm.SetTractorKinematic(true);
    StartRoutine(delay());
}

eng::Routine Petrolpump_Trigger::delay() {
    GameplayManager& gm = *GameplayManager::instance;
    gm.PetrolfillingAnim->SetActive(false);
    gm.PetrolpumpNotEnoughCash->SetActive(false);
    gm.PetrolFillingButtons->SetActive(true);
    co_await eng::Wait(0.6);
    GameplayManager::instance->PetrolfullingPanel->SetActive(true);
}

void RegisterFuelTypes(eng::TypeRegistry& registry) {
    registry.Register<Petrolpump_Trigger>("Petrolpump_Trigger");
}

}  // namespace game
