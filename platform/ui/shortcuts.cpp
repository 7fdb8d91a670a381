/*
 * Checks shortcut action names against the fixed list and registers ShortcutKey with its scene
 * fields.
 */
#include "platform/ui/shortcuts.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/data/registry.h"

namespace eng {

// The match is exact and case-sensitive, so "next" is not "Next".
bool IsShortcutAction(std::string_view action) {
    return std::find(kShortcutActions.begin(), kShortcutActions.end(), action) != kShortcutActions.end();
}

// An empty action is valid, since the shortcut may use only its key.
void ShortcutKey::Awake() {
    if (!action.empty() && !IsShortcutAction(action))
        Log::Error("ShortcutKey on \"" + gameObject().name + "\": unknown action \"" + action + "\"");
}

void RegisterShortcutTypes(TypeRegistry& registry) {
    registry.Register<ShortcutKey>("ShortcutKey")
        .Field("action", &ShortcutKey::action)
        .Field("key", &ShortcutKey::key)
        .Field("showHint", &ShortcutKey::showHint);
}

}  // namespace eng
