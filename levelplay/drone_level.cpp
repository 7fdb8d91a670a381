#include "levelplay/drone_level.h"

#include "levelplay/gameplay_manager.h"

namespace game {

void SUVScript::Start() {
    instance = this;
    GameplayManager::instance->CurrentTractor = SUV;
}

}  // namespace game
