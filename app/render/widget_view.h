// What the screen widgets look like this frame, as a flat list of shapes in drawing order:
// every active canvas's images, buttons, sliders, texts and outlines at their layout
// rectangles for the window's size, the key hints beside shortcut buttons, the toast and
// the minimap with its compass. Pure: it reads the engine and draws nothing, so layout is
// testable without a window; ui_draw.cpp turns the list into ImGui drawing.
#pragma once

#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace app::render {

struct WidgetShape {
    enum class Kind {
        Rect,         // a filled rectangle (images, panels, buttons, bar backgrounds)
        RoundRect,    // a filled rectangle with round corners (named pictures)
        Circle,       // a filled circle inside the rectangle (round pictures, the compass)
        Frame,        // a rectangle's border `thickness` pixels wide (outlines)
        Text,         // `text` in the rectangle, `fontSize` pixels, aligned by `alignment`
        Needle,       // a line from the rectangle's centre at `angle` degrees clockwise from up
        Marker,       // a small triangle at the rectangle's centre pointing at `angle`
        Shadow,       // a soft shadow under the rectangle, `rounding` at its corners
        Picture,      // the picture named `picture`, fitted into the rectangle, tinted by
                      // `color` (white: its own colours), turned `angle` degrees clockwise
    };
    Kind kind = Kind::Rect;
    eng::ScreenRect rect;
    eng::Color color;
    std::string text;
    float fontSize = 14;  // pixels
    eng::TextAnchor alignment = eng::TextAnchor::UpperLeft;
    float thickness = 1;  // pixels
    float angle = 0;      // degrees
    float rounding = 0;   // pixels of corner radius (Rect, RoundRect, Frame, Shadow)
    bool raised = false;  // buttons: a darker lip below and a lighter top, a key to press
    std::string picture;  // Picture: its name; RoundRect: a frame picture stretched over it
    const eng::GameObject* source = nullptr;  // the widget object it was made from
    // What a shape on the minimap stands for: "player" (the followed vehicle), "pin" (the
    // place the player is led to; at the edge while off the map), "field" (a field's outline),
    // empty for the rest.
    std::string role;
};

// Pictures drawn as a widget's whole body, stretched (corners kept) and tinted by its
// colour; every other picture is an icon drawn in its own colours on the body.
bool IsFramePicture(const std::string& sprite);

// The pointer's state, for button colours.
struct PointerState {
    const eng::GameObject* hovered = nullptr;
    const eng::GameObject* pressed = nullptr;
};

// What the game is played on, kept in the engine by the player (a desktop when absent): on a
// touch screen the buttons wear no key hints and the tilt scheme says to tilt the phone.
struct ScreenDevice {
    bool touchScreen = false;
};

// The tilt scheme's label, for the device played on.
const char* TiltLabel(bool touchScreen);

std::vector<WidgetShape> CollectWidgets(eng::Engine& engine, float screenWidth, float screenHeight,
                                        const PointerState& pointer = {});

// A frame's shapes and the room they are worked out in, kept by a caller that collects every
// frame: a steady screen then allocates nothing.
struct WidgetFrame {
    std::vector<WidgetShape> shapes;
    // The minimap's things before they are put in order, biggest first (ties as found).
    struct MapDot {
        eng::ScreenRect rect;
        eng::Color color;
        std::size_t found = 0;
    };
    std::vector<MapDot> mapDots;
};
// The same into `out.shapes`.
void CollectWidgets(eng::Engine& engine, float screenWidth, float screenHeight, const PointerState& pointer,
                    WidgetFrame& out);

// Screen pixels per layout unit for a widget: its nearest canvas's scale (1 without one).
float WidgetScale(const eng::GameObject& widget, float screenWidth, float screenHeight);

}  // namespace app::render
