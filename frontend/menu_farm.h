// The farm the main menu stands in front of: YardTractor puts the tractor the player last
// selected in the garage into the yard, where the menu's slowly orbiting camera shows it.
#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class YardTractor : public eng::Behaviour {
public:
    std::vector<eng::TemplateRef> Tractors;  // the garage's tractors, by tractor index
    eng::Ref<eng::Transform> spot;           // where the tractor stands

    // The tractor of "SELECTEDTRACTOR", or the first one for an index no tractor has.
    void Awake() override;
    eng::GameObject* shown() const { return shown_.get(); }

private:
    eng::Ref<eng::GameObject> shown_;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterMenuFarmTypes(eng::TypeRegistry& registry);

}  // namespace game
