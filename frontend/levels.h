// LevelsManager: in each gameplay scene, turns the stored level index into the level's
// content (a copy of that level's template at the origin) and hides the next-level button
// on the series' last level.
#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace game {

class LevelsManager : public eng::Behaviour {
public:
    static inline eng::Ref<LevelsManager> instance;

    std::vector<eng::TemplateRef> Levels;  // this scene's series, in level order
    bool Testing = false;                  // play TestLevel whatever was selected
    int TestLevel = 0;
    eng::Ref<eng::GameObject> nextBtn;

    void Awake() override;
};

}  // namespace game
