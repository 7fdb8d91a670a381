/*
 * Passes one registry in turn to the front end's registration functions, so a caller needs a
 * single call and a new group of components joins by adding its own line to the list.
 */
#include "frontend/register.h"

#include "frontend/daily_rewards.h"
#include "frontend/garage.h"
#include "frontend/levels.h"
#include "frontend/level_complete_panel.h"
#include "frontend/loading.h"
#include "frontend/main_menu.h"
#include "frontend/menu_choices.h"
#include "frontend/menu_farm.h"
#include "frontend/reward_calendar_look.h"
#include "frontend/sounds.h"

namespace game {

void RegisterFrontendTypes(eng::TypeRegistry& registry) {
    RegisterLoadingTypes(registry);
    RegisterLevelsTypes(registry);
    RegisterMainMenuTypes(registry);
    RegisterMenuChoicesTypes(registry);
    RegisterLevelCompletePanelTypes(registry);
    // This call also registers Pell_DailyRewards, which the calendar look reads.
    RegisterRewardCalendarLookTypes(registry);
    RegisterMenuFarmTypes(registry);
    RegisterGarageTypes(registry);
    RegisterDailyRewardsTypes(registry);
    RegisterSoundsTypes(registry);
}

}  // namespace game
