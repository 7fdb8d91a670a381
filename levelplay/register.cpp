/*
 * Passes one registry through ten registration functions, so that each component's field and
 * operation names stay in its own source file. A new component file needs its call added to this
 * chain before scene and level files can place its types.
 */
#include "levelplay/register.h"

#include "levelplay/cash_label.h"
#include "levelplay/coupling.h"
#include "levelplay/covers_play.h"
#include "levelplay/drone_level.h"
#include "levelplay/farming_complete.h"
#include "levelplay/field_intro.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/handover.h"
#include "levelplay/level_script.h"
#include "levelplay/typewriter.h"

namespace game {

void RegisterLevelplayTypes(eng::TypeRegistry& registry) {
    RegisterGameplayManagerTypes(registry);
    RegisterCashLabelTypes(registry);
    RegisterLevelScriptTypes(registry);
    RegisterHandoverTypes(registry);
    RegisterCouplingTypes(registry);
    RegisterFarmingCompleteTypes(registry);
    RegisterFieldIntroTypes(registry);
    RegisterTypewriterTypes(registry);
    RegisterCoversPlayTypes(registry);
    RegisterDroneLevelTypes(registry);
}

}  // namespace game
