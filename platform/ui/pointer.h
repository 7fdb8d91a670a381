// Pointer routing for the screen widgets: which widget lies under a screen pixel, in the
// order the desktop player draws them, and a router that turns pointer down/move/up at
// pixels into what the player's touch does (take hold of the joystick or the steering
// wheel, select, press and release held buttons, click, drag sliders). Owned by whoever reads
// the pointer (the desktop player, one router a pointer); holds no objects.
#pragma once

#include <vector>

#include "platform/ui/drag_target.h"
#include "platform/ui/widgets.h"

namespace eng {

// Every active widget object (one with a RectLayout, or a canvas) in drawing order:
// top-level canvases by sortingOrder (ties in creation order), each one's objects depth
// first, so later entries are drawn over earlier ones.
const std::vector<GameObject*>& WidgetDrawOrder(Engine& engine);

// The topmost object that takes pointer hits at pixel (x, y), y downwards: an enabled Image
// with raycastTarget, or an enabled Text, whose rectangle holds the point. Null when none.
GameObject* WidgetAt(Engine& engine, float x, float y, float screenWidth, float screenHeight);

class PointerRouter {
public:
    void SetScreen(float width, float height) {
        width_ = width;
        height_ = height;
    }
    // Pointer pressed. An enabled DragTarget that takes the press (the first in creation
    // order) is held and selected, whatever is drawn over it. Otherwise: selects the widget
    // hit (or clears the selection when nothing that can be selected is hit), presses its
    // held button, grabs its slider. True when a widget took the press (the game world
    // should then ignore it).
    bool Down(Engine& engine, float x, float y);
    // Pointer moved while pressed: the held drag target or a grabbed slider follows it.
    void Move(Engine& engine, float x, float y);
    // Pointer released: the held drag target is let go and the selection cleared; else
    // releases the held button, and clicks the pressed button when the release is over it.
    // True when a widget had taken the press.
    bool Up(Engine& engine, float x, float y);

    bool pressing() const { return static_cast<bool>(pressed_); }
    // Whether the pointer holds a drag target (the cameras leave such a drag alone).
    bool dragging() const { return static_cast<bool>(dragged_); }

private:
    float width_ = 1280, height_ = 720;
    Ref<GameObject> pressed_;
    Ref<DragTarget> dragged_;
    Ref<PointerEvents> held_;
    Ref<Slider> slider_;
};

}  // namespace eng
