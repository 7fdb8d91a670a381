// What a player sees on the screen this moment, and nothing else: the texts and buttons a
// finger can reach (their labels, pictures and places), the progress bar's fill, the
// minimap's pin and player marker, the compass needle, the guidance arrows' heading and the
// solid things ahead as they are drawn in the 3D view. The screen-only player decides from this alone; the
// controls it keeps are only for pressing them, as a finger does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/way_round.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace app::autopilot {

struct SeenButton {
    std::string label;    // the text on it (upper case as drawn), empty when it has none
    std::string picture;  // the picture on it ("btn_left", "pause" ...), empty when none
    eng::ScreenRect rect;
    bool held = false;    // a button held down while touched (pedals, arrows), not tapped
    eng::GameObject* control = nullptr;  // where a finger presses it
};

struct SeenMap {
    bool shown = false;
    bool pinned = false;  // a pin is drawn (on the map or on its edge)
    float pinX = 0, pinY = 0;  // the pin's place from the map's middle, in half-sides (y up)
    bool pinAtEdge = false;
    float heading = 0;  // the player marker's heading, degrees clockwise from the map's up
    float metres = 0;   // the ground shown across the map, as its roads and fields show it
};

struct ScreenView {
    double time = 0;  // game time of the look
    std::vector<std::string> texts;  // every text that can be read, in drawing order
    std::vector<SeenButton> buttons;
    std::optional<float> progress;  // the progress bar's fill, 0..1, while one is shown
    SeenMap map;
    std::optional<float> compass;  // the needle, degrees clockwise from north
    // The guidance arrow drawn in the 3D view: its heading on screen, degrees clockwise
    // from straight up (into the view); none while no arrow is drawn.
    std::optional<float> arrow;
    // The solid things the 3D view shows within sight (fences, bales, rocks, walls): where
    // each stands as the eye judges it, metres east and north of the vehicle the map follows.
    std::vector<GroundBox> solids;
    eng::GameObject* joystick = nullptr;  // the walking stick, when one is on screen
    std::string speed;  // the speedometer's reading as drawn ("12 km/h"), empty without one

    const SeenButton* Button(const std::string& label) const;
    const SeenButton* ButtonWithPicture(const std::string& picture) const;
    bool Reads(const std::string& part) const;  // a text containing `part` is on screen
    // The speedometer's number; 0 without one.
    float Kmh() const;
};

// Looks at the screen of an engine as a window of w x h pixels shows it.
ScreenView LookAtScreen(eng::Engine& engine, float w = 1280, float h = 720);

}  // namespace app::autopilot
