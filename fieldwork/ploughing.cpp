#include "fieldwork/ploughing.h"

#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "platform/media/renderers.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"

namespace game {

namespace {

// The shared part of a tile contact. Returns true when the contact counted, so the tile
// shows its own effect; false when it was not the machine or it completed the field.
bool CountMachineContact(const eng::Collider& other) {
    if (!other.gameObject().CompareTag("Machine")) return false;
    LevelScript& level = *LevelScript::instance;
    if (level.CropsCounter == level.MaxSliderValue && !level.isFieldInstructionComplete) {
        GameplayManager::instance->CropingComplete();
        return false;
    }
    ++level.CropsCounter;
    GameplayManager::instance->CropsStatsSlider->SetValue(static_cast<float>(level.CropsCounter));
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

}  // namespace game
