#include "levelplay/covers_play.h"

#include "levelplay/gameplay_manager.h"
#include "platform/data/registry.h"

namespace game {

void CoversPlay::OnEnable() {
    GameplayManager* gm = GameplayManager::instance.get();
    if (!gm) return;
    for (const eng::Ref<eng::GameObject>& controls :
         {gm->FarmerControls, gm->Drive_MainCanvas, gm->Drive_Canvas, gm->DroneControls}) {
        if (!controls || !controls->activeSelf()) continue;
        controls->SetActive(false);
        hidden_.push_back(controls);
    }
}

void CoversPlay::OnDisable() {
    // Closed with the scene, the controls go with it; closed in play, they come back.
    for (const eng::Ref<eng::GameObject>& controls : hidden_)
        if (controls && GameplayManager::instance) controls->SetActive(true);
    hidden_.clear();
}

void RegisterCoversPlayTypes(eng::TypeRegistry& registry) {
    registry.Register<CoversPlay>("CoversPlay");
}

}  // namespace game
