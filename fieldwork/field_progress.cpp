/*
 * Ties the level's crop count to its progress bar; both functions need LevelScript and
 * GameplayManager instances in place before the first contact.
 */
#include "fieldwork/field_progress.h"

#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "platform/ui/widgets.h"

namespace game::field {

bool ReadyToComplete() {
    const LevelScript& level = *LevelScript::instance;
    // An exact match: with a target of 40, counts of 39 and 41 both give false, so callers test
    // before they count.
    return level.CropsCounter == level.MaxSliderValue && !level.isFieldInstructionComplete;
}

void CountOne() {
    LevelScript& level = *LevelScript::instance;
    ++level.CropsCounter;
    GameplayManager::instance->CropsStatsSlider->SetValue(static_cast<float>(level.CropsCounter));
}

}  // namespace game::field
