#include "frontend/levels.h"

#include "levelplay/prefs_keys.h"
#include "platform/services/prefs.h"

namespace game {

void LevelsManager::Awake() {
    instance = this;
    if (Testing) eng::PlayerPrefs::SetInt(keys::SelectedLevel, TestLevel);
    int level = eng::PlayerPrefs::GetInt(keys::SelectedLevel, 0);
    const int count = static_cast<int>(Levels.size());
    if (level < 0 || level >= count || !Levels[static_cast<std::size_t>(level)]) {
        // A damaged store (or a scene with a gap in its list) must not end the game.
        eng::Log::Error("Level " + std::to_string(level) + " is not in this series of " + std::to_string(count) +
                        " levels; playing level 0");
        level = 0;
        if (count == 0 || !Levels[0]) return;
    }
    if (level >= count - 1) nextBtn->SetActive(false);
    eng::Instantiate(*Levels[static_cast<std::size_t>(level)], eng::Vector3::zero(), eng::Quaternion::identity());
}

}  // namespace game
