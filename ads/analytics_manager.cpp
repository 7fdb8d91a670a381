/*
 * Turns a name and a level number into one event for the analytics sink. Without a sink the event
 * is logged as a warning and lost, not kept for later.
 */
#include "ads/analytics_manager.h"

#include "platform/core/log.h"
#include "platform/data/registry.h"
#include "platform/services/analytics.h"

namespace game {

void AnalyticsManager::Start() { instance = this; }

void AnalyticsManager::PellAnalyticsEvent(const std::string& name, std::int32_t levelNumber) {
    std::string eventName = name + std::to_string(levelNumber);
    if (auto* sink = gameObject().engine().Find<eng::AnalyticsSink>()) {
        sink->Record(eventName);
    } else {
        eng::Log::Warning("No analytics sink; event \"" + eventName + "\" dropped");
    }
}

void RegisterAnalyticsManagerTypes(eng::TypeRegistry& registry) {
    // No fields or operations: the component has no settings.
    registry.Register<AnalyticsManager>("AnalyticsManager");
}

}  // namespace game
