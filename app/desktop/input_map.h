// The desktop player's controls: the keys and gamepad buttons of the shortcut table
// (app/shortcut_keys.h) reach the same on-screen controls a phone player touches
// (shortcut-marked buttons, the dashboard's engine button, the farmer's joystick, the
// driving input); DesktopControls keeps what is held and writes it into the engine once per
// frame. Needs no window: tests
// feed it SDL key codes and pad buttons directly.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <map>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "app/shortcut_keys.h"

namespace eng {
class GameObject;
class PointerEvents;
}  // namespace eng

namespace app::desktop {

// The on-screen button that answers to `action` now: the topmost active, interactable one
// marked with a ShortcutKey of that action (the dashboard's engine start button also
// answers to "Engine" unmarked, and the level button marked PLAY NEXT to "Next" while no
// marked button does, so the keys can start a level; the level list's page arrows to "Left"
// and "Right" likewise). Null when none is on screen.
eng::GameObject* FindShortcutTarget(eng::Engine& engine, std::string_view action);
// Same for a ShortcutKey whose own `key` names this SDL key ("M", "Tab").
eng::GameObject* FindCustomKeyTarget(eng::Engine& engine, SDL_Keycode key);

class DesktopControls {
public:
    // Events as they arrive (repeats already filtered out by the caller).
    void Key(SDL_Keycode key, bool down);
    void Pad(PadButton button, bool down);
    void Axis(PadAxis axis, float value);  // sticks -1..1 (y down is +), triggers 0..1
    void MouseMotion(float dx, float dy) { mouseDx_ += dx, mouseDy_ += dy; }
    void MouseWheel(float notches) { wheel_ += notches; }
    // The tilt scheme's mouse: while `held` (the right button), `across` (-1 left edge .. 1
    // right edge of the window) is the tilt.
    void MouseTilt(bool held, float across) { mouseTilting_ = held, mouseTilt_ = across; }

    // Once per frame before the engine's frame: presses and releases the shortcut targets
    // whose action changed, moves the on-screen joystick (or, for a farmer without one, his
    // walking input), writes the driving keys and the camera axes ("Mouse X", "Mouse Y",
    // "Mouse ScrollWheel").
    void Apply(eng::Engine& engine, float dt);
    // Lets go of everything (the window lost focus): held buttons are released, the
    // walking and driving input and every engine axis go to zero.
    void ReleaseAll(eng::Engine& engine);

    bool IsDown(SDL_Keycode key) const;
    eng::Vector2 walkInput() const;

private:
    struct Held {
        std::string action;
        eng::Ref<eng::PointerEvents> target;
    };
    bool ActionHeld(const ShortcutBinding& b) const;
    void Activate(const std::string& action, eng::GameObject* target);
    void Deactivate(const std::string& action);

    std::vector<SDL_Keycode> keys_;
    std::vector<PadButton> pads_;
    float axes_[kPadAxisCount] = {};
    std::vector<SDL_Keycode> tappedKeys_;  // went down since the last Apply
    std::vector<PadButton> tappedPads_;
    std::vector<std::string> heldActions_;  // actions held at the last Apply
    std::vector<std::pair<PadButton, std::string>> padOwners_;
    std::vector<Held> heldTargets_;
    float mouseDx_ = 0, mouseDy_ = 0, wheel_ = 0;
    bool mouseTilting_ = false;
    float mouseTilt_ = 0;
    bool walking_ = false;  // the last walking input was not zero
};

// Fingers that went down on the 3D view, read as the mouse: one finger moving drags the
// camera axes, two moving apart or together turn the wheel (a pinch zooms). Positions are
// window points, as SDL gives the mouse's.
class TouchGestures {
public:
    static constexpr float kPointsPerNotch = 40;  // pinch travel of one wheel notch

    void Down(long long finger, eng::Vector2 at) { at_[finger] = at; }
    void Move(long long finger, eng::Vector2 at, DesktopControls& controls);
    void Up(long long finger) { at_.erase(finger); }
    void Clear() { at_.clear(); }

private:
    std::map<long long, eng::Vector2> at_;
};

}  // namespace app::desktop
