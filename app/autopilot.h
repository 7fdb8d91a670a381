// The autopilot: plays a level from what is on screen, through the player's own controls.
// It reads the panels, texts, progress bar, guidance arrows and the things in the 3D view,
// and answers only with button clicks, held-button presses and the on-screen joystick, the
// way the desktop player's input does. Used by `farmsim --headless --autoplay` and the
// end-to-end tests.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace eng {
class CarController;
}  // namespace eng

namespace app {

class Autopilot {
public:
    // Seconds of game time between two clicks on the instruction panel (a reading player).
    double nextInterval = 0.5;
    // Buy fuel at the pump when the cash shown allows it; otherwise cancel.
    bool buyFuel = true;
    // Log what the pilot does to the engine log.
    bool verbose = true;
    // Also log where the tractor is and what it aims at, every 2 s of game time.
    bool trace = false;

    // Call once per frame, before Engine::Frame.
    void Update(eng::Engine& engine);

    // The level-complete panel is on screen; the pilot has let go of every control.
    bool levelComplete() const { return complete_; }
    // What the pilot is doing now, for logs and tests ("reading", "walking", "driving" ...).
    const std::string& activity() const { return activity_; }
    // Every line the instruction panel showed, in the order shown.
    const std::vector<std::string>& panelLines() const { return lines_; }
    // The highest progress bar value seen.
    float bestProgress() const { return bestProgress_; }

    // Lets go of the joystick and every held driving button.
    void ReleaseAll(eng::Engine& engine);

private:
    struct Held {
        bool gas = false, brake = false, left = false, right = false;
    };
    void SetActivity(eng::Engine& engine, const std::string& what);
    void Say(eng::Engine& engine, const std::string& text);
    void ReadPanel(eng::Engine& engine);
    void ClickPanel(eng::Engine& engine, eng::GameObject& panel, double now);
    void Refuel(eng::Engine& engine, eng::GameObject& panel, double now);
    void Walk(eng::Engine& engine, double now);
    void Drive(eng::Engine& engine, eng::CarController& car, double now);
    // Where to drive next: a place in the world, and whether it is a field tile.
    bool ChooseTarget(eng::Engine& engine, const eng::Transform& tractor, eng::Vector3& target, bool& tile, double now);
    void Hold(eng::Engine& engine, const Held& want);

    std::string activity_;
    bool complete_ = false;
    std::vector<std::string> lines_;
    std::string lastLine_;
    bool panelWasUp_ = false;
    double nextClickAt_ = 0;
    double panelSeenAt_ = -1;  // the instruction panel came up
    double pumpSeenAt_ = -1;   // the refuelling panel came up
    bool refuelChoiceMade_ = false;
    float bestProgress_ = 0;

    bool enginePressed_ = false;
    double engineSeenAt_ = -1;

    // Walking: stuck detection and a sidestep.
    eng::Vector3 walkCheckPos_;
    double walkCheckAt_ = -1;
    double sidestepUntil_ = -1;
    float sidestepSign_ = 1;

    // Driving: stuck detection, a short reverse and a leg to one side.
    double reverseUntil_ = -1;
    bool detourPending_ = false;
    eng::Vector3 detourPoint_;
    double detourUntil_ = -1;
    int stuckCount_ = 0;
    eng::Vector3 stuckCheckPos_;
    double stuckCheckAt_ = -1;

    // Field work: the tile aimed at, when it was chosen, and tiles given up for a while.
    eng::Ref<eng::GameObject> tileTarget_;
    double tileChosenAt_ = 0;
    float tileStartDistance_ = 0;
    std::vector<std::pair<eng::Ref<eng::GameObject>, double>> skipped_;

    double lastTraceAt_ = -10;
};

}  // namespace app
