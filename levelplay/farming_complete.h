// OnFarmingComplete: what a finished field switches (the level's completion objects), one per
// level content object, called by the level flow when the field is done.
#pragma once

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class OnFarmingComplete : public eng::Behaviour {
public:
    static inline eng::Ref<OnFarmingComplete> instance;  // set before the first frame

    eng::Ref<eng::GameObject> ObjectToEnable;   // optional
    eng::Ref<eng::GameObject> ObjectToDisable;  // optional

    void Start() override { instance = this; }

    // The field is done: the progress bar goes, the completion objects switch, and in a
    // drone level the drone controls go.
    void FarmingCompleteFunction();
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterFarmingCompleteTypes(eng::TypeRegistry& registry);

}  // namespace game
