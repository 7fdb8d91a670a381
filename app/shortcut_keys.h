// The shortcut table: which keys, gamepad button and stick reach each on-screen control's
// action ("Next", "Engine", "Pause" ...), and the hint a button wears for it. The desktop
// input presses by it and the widget drawing labels by it, so a key and its label cannot
// drift apart. Plain data over SDL's key codes; no window.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace app {

enum class PadButton { None, A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight };
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
constexpr int kPadAxisCount = 6;

// One row of the table: an action (one of eng::kShortcutActions) and what triggers it.
struct ShortcutBinding {
    std::string_view action;
    std::vector<SDL_Keycode> keys;
    PadButton pad = PadButton::None;
    // Held by a stick or trigger past half way: the axis and the side (+1 / -1).
    PadAxis axis = PadAxis::LeftX;
    int axisSide = 0;
    std::string_view hint;  // what is drawn beside the button
};

// In priority order: when one pad button serves several actions (A: "Next" before
// "Engine"), the first action with a button on screen takes the press.
const std::vector<ShortcutBinding>& ShortcutTable();
const ShortcutBinding* FindBinding(std::string_view action);

// What to draw beside a button with a shortcut; empty when it has none.
std::string HintFor(const eng::GameObject& button);

// The level selection's button marked PLAY NEXT, when it is on screen and open: it answers
// to "Next" while no button marked with that action is reachable, so the keys alone can
// start a level (the level buttons carry no key of their own). Null otherwise.
eng::GameObject* PlayNextLevelButton(eng::Engine& engine);

}  // namespace app
