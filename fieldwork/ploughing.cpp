#include "fieldwork/ploughing.h"

#include "fieldwork/field_progress.h"
#include "levelplay/gameplay_manager.h"
#include "platform/data/registry.h"
#include "platform/media/renderers.h"
#include "platform/physics/physics.h"

namespace game {

namespace {

// The shared part of a tile contact. Returns true when the contact counted, so the tile
// shows its own effect; false when it was not the machine or it completed the field.
bool CountMachineContact(const eng::Collider& other) {
    if (!other.gameObject().CompareTag("Machine")) return false;
    if (field::ReadyToComplete()) {
        GameplayManager::instance->CropingComplete();
        return false;
    }
    field::CountOne();
    return true;
}

}  // namespace

void Plowing_Trigger::OnTriggerEnter(eng::Collider& other) {
    if (!CountMachineContact(other)) return;
    gameObject().GetRequiredComponent<eng::MeshRenderer>().SetEnabled(true);
    gameObject().GetRequiredComponent<eng::BoxCollider>().SetEnabled(false);
}

void Tile_Trigger::OnTriggerEnter(eng::Collider& other) {
    if (!CountMachineContact(other)) return;
    gameObject().SetActive(false);
}

void RegisterPloughingTypes(eng::TypeRegistry& registry) {
    registry.Register<Plowing_Trigger>("Plowing_Trigger");
    registry.Register<Tile_Trigger>("Tile_Trigger");
}

}  // namespace game
