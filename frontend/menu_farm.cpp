/*
 * Puts a copy of the selected tractor on the yard's spot as the component wakes; the selection is
 * read only then.
 */
#include "frontend/menu_farm.h"

#include "levelplay/prefs_keys.h"
#include "platform/data/registry.h"
#include "platform/services/prefs.h"

namespace game {

void YardTractor::Awake() {
    if (Tractors.empty() || !spot) return;
    int index = eng::PlayerPrefs::GetInt(keys::SelectedTractor, 0);
    // With 3 tractors, a stored 3 or -1 becomes 0, as does an index whose entry is unset.
    if (index < 0 || index >= static_cast<int>(Tractors.size()) || !Tractors[static_cast<std::size_t>(index)]) index = 0;
    if (!Tractors[static_cast<std::size_t>(index)]) return;
    shown_ = eng::Ref<eng::GameObject>(
        &eng::Instantiate(*Tractors[static_cast<std::size_t>(index)], spot->position(), spot->rotation()));
}

void RegisterMenuFarmTypes(eng::TypeRegistry& registry) {
    registry.Register<YardTractor>("YardTractor").Field("Tractors", &YardTractor::Tractors).Field("spot", &YardTractor::spot);
}

}  // namespace game
