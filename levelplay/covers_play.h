// An overlay that hides the controls of play while it is up (the level-complete panel, a
// level's briefing): the farmer's controls, the driving screen and the drone's controls
// go while it is shown, and those it hid come back when it closes.
#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class CoversPlay : public eng::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<eng::Ref<eng::GameObject>> hidden_;  // what this overlay switched off
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterCoversPlayTypes(eng::TypeRegistry& registry);

}  // namespace game
