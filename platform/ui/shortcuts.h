// Keyboard and gamepad shortcuts for on-screen buttons: a ShortcutKey on a button's object
// names the player's action it answers to ("Next", "Engine", "Pause" ...). The desktop
// player presses such buttons from its keys exactly as a click or touch does (Button::Click,
// or PointerEvents Press/Release for held buttons) and draws the key beside them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace eng {

class TypeRegistry;

// The actions a shortcut may name; the desktop player maps its keys and pad buttons to them.
inline constexpr std::array<std::string_view, 12> kShortcutActions = {
    "Next",        // Space, Enter, pad A: the instruction panel's next button, confirmations
    "Engine",      // E, pad A: the dashboard's engine start/stop button
    "Pause",       // Escape, P, pad Start
    "Back",        // Backspace, pad B: close a panel, leave a screen
    "Restart",     // R, pad Y
    "Home",        // H, pad Back
    "Left",        // held: left arrow, pad left (the drone's flight buttons)
    "Right",       // held: right arrow, pad right
    "Accelerate",  // held: up arrow, right trigger
    "Brake",       // held: down arrow, left trigger
    "Up",          // held: Page Up, right shoulder
    "Down",        // held: Page Down, left shoulder
};
bool IsShortcutAction(std::string_view action);

// In a scene file, on the button's object beside its Button (or PointerEvents):
//   {"type": "ShortcutKey", "fields": {"action": "Next"}}
//   {"type": "ShortcutKey", "fields": {"key": "M", "showHint": false}}
class ShortcutKey final : public Behaviour {
public:
    std::string action;    // one of kShortcutActions, or empty when only `key` is used
    std::string key;       // an extra keyboard key by name ("M", "Tab", "F1"); may be empty
    bool showHint = true;  // draw the key's name beside the button

    // An action that is not one of kShortcutActions is logged once, naming the object.
    void Awake() override;
};

void RegisterShortcutTypes(TypeRegistry& registry);

}  // namespace eng
