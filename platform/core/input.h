// What the player's devices say this frame, as named axes and pointer buttons: "Mouse X",
// "Mouse Y", "Mouse ScrollWheel", pointer button 0. The desktop player and tests write it;
// game code reads it through Input.
#pragma once

#include <string>
#include <unordered_map>

namespace eng {

class InputState {
public:
    void SetAxis(const std::string& name, float value) { axes_[name] = value; }
    float Axis(const std::string& name) const {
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
    std::unordered_map<std::string, float> axes_;
    bool mouse_[3] = {false, false, false};
    bool pressed_[3] = {false, false, false};
    bool released_[3] = {false, false, false};
};

class Input {
public:
    static float GetAxis(const std::string& name);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
};

}  // namespace eng
