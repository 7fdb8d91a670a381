// What the player's devices say this frame, as named axes and pointer buttons: "Mouse X",
// "Mouse Y", "Mouse ScrollWheel", pointer button 0. The desktop player and tests write it;
// game code reads it through Input.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class InputState {
public:
    // Names are looked up as they are given: an axis written or read every frame by a
    // literal name costs no string.
    void SetAxis(std::string_view name, float value) {
        if (auto it = axes_.find(name); it != axes_.end())
            it->second = value;
        else
            axes_.emplace(name, value);
    }
    float Axis(std::string_view name) const {
        auto it = axes_.find(name);
        return it == axes_.end() ? 0.0f : it->second;
    }
    void SetMouseButton(int button, bool down);
    bool MouseButton(int button) const { return button >= 0 && button < 3 && mouse_[button]; }
    bool MouseButtonDown(int button) const { return button >= 0 && button < 3 && pressed_[button]; }
    bool MouseButtonUp(int button) const { return button >= 0 && button < 3 && released_[button]; }
    // Called by the engine at the end of each frame: the pressed/released edges are over.
    void EndFrame();
    // Releases everything held (the window lost focus) and zeroes every axis.
    void ReleaseAll();

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, float, NameHash, std::equal_to<>> axes_;
    bool mouse_[3] = {false, false, false};
    bool pressed_[3] = {false, false, false};
    bool released_[3] = {false, false, false};
};

class Input {
public:
    static float GetAxis(std::string_view name);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
};

}  // namespace eng
