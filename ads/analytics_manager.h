// AnalyticsManager: records the player's progress through levels as named custom events of
// the engine's analytics sink. One component on an object kept for the whole run (made in
// the first scene); the gameplay manager reaches it through `instance`.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class AnalyticsManager : public eng::Behaviour {
public:
    // Set once, before the object's first frame; never cleared.
    static inline eng::Ref<AnalyticsManager> instance;

    void Start() override;

    // Records the event `name` followed at once by `levelNumber` in decimal ("Start: 3").
    void PellAnalyticsEvent(const std::string& name, std::int32_t levelNumber);
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterAnalyticsManagerTypes(eng::TypeRegistry& registry);

}  // namespace game
