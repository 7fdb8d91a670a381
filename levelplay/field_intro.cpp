/*
 * Swaps the driving view for an introduction animation and back again. The trigger makes the
 * tractor kinematic and raises BoolFieldIntroInstruction; StartIntro then asks LevelScript for the
 * field lines, and InstructionsNextBtn uses that flag to send later presses to the same list.
 * Neither function releases the tractor.
 */
#include "levelplay/field_intro.h"

#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "platform/data/registry.h"
#include "platform/media/animation.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"

namespace game {

void FieldInfoTrigger::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("TractorBack")) return;
    // Switched off before anything else, so the hitch leaving and re-entering the entrance cannot
    // start the introduction a second time.
    gameObject().GetRequiredComponent<eng::BoxCollider>().SetEnabled(false);
    GameplayManager& gm = *GameplayManager::instance;
    gm.SetTractorKinematic(true);
    gm.Drive_Canvas->SetActive(false);
    gm.Drive_Camera->SetActive(false);
    LevelScript& level = *LevelScript::instance;
    level.FieldIntroAnimation->SetActive(true);
    gm.BoolFieldIntroInstruction = true;
    level.DirectionsTowardsField->SetActive(false);
}

void FieldIntroAnimFunctions::StartIntro() {
    GameplayManager& gm = *GameplayManager::instance;
    // The engine-start hint stays hidden while the field lines are read.
    gm.StartBtnAnimator->gameObject().GetRequiredComponent<eng::Image>().SetEnabled(false);
    gm.Drive_Canvas->SetActive(true);
    gm.Drive_PlayingButtons->SetActive(false);
    gm.Drive_Camera->SetActive(true);
    gm.MissionStartInstructions->SetActive(true);
    LevelScript& level = *LevelScript::instance;
    level.StartFieldIntroInstruction();
    gm.StartBtnAnimator->SetBool("GoLeft", true);
    level.FieldIntroAnimation->SetActive(false);
}

void RegisterFieldIntroTypes(eng::TypeRegistry& registry) {
    registry.Register<FieldInfoTrigger>("FieldInfoTrigger");
    // The operation is found by this string, so it has to match the name used in the animation's
    // data.
    registry.Register<FieldIntroAnimFunctions>("FieldIntroAnimFunctions")
        .Operation("StartIntro", &FieldIntroAnimFunctions::StartIntro);
}

}  // namespace game
