// The notice a player sees when a scene could not be opened (a level or screen file with
// faults): which scene, each fault with its file, object and field, and how to go on. The
// scene that was there keeps running under it; OK, Enter, Space, Esc or a click closes it.
#pragma once

#include <vector>

#include "app/desktop/widget_view.h"
#include "platform/core/engine.h"

namespace app::desktop {

bool SceneFaultUp(const eng::Engine& engine);
std::vector<WidgetShape> CollectSceneFault(const eng::Engine& engine, float screenWidth, float screenHeight);

}  // namespace app::desktop
