/*
 * Fills the given registry by calling the joystick, widget, minimap and shortcut registration
 * functions one after another.
 */
#include "platform/ui/register.h"

#include "platform/ui/joystick.h"
#include "platform/ui/minimap.h"
#include "platform/ui/shortcuts.h"
#include "platform/ui/widgets.h"

namespace eng {

void RegisterUiTypes(TypeRegistry& registry) {
    RegisterJoystickTypes(registry);
    RegisterWidgetTypes(registry);
    RegisterMinimapTypes(registry);
    RegisterShortcutTypes(registry);
}

}  // namespace eng
