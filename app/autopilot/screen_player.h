// The screen-only player (`--autoplay=screen`): plays a level as a person at the screen can,
// from what ScreenView shows and with the on-screen controls alone. It acts on what it saw a
// reaction time ago (0.25 s of game time or more), changes each held control at most four
// times a second, taps at a reading pace, walks the farmer along the arrow drawn over him,
// and drives, works the field and flies the drone towards the minimap's pin, steering round
// the solid things the 3D view shows between it and the pin. The screens
// before a level (notices, daily rewards, main menu, garage, level selection) it goes
// through the same way: by the labels and pictures of the buttons drawn there.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "app/autopilot.h"
#include "app/autopilot/screen_view.h"

namespace app {

class ScreenPlayer {
public:
    static constexpr double kReaction = 0.25;    // seconds from seeing to acting
    static constexpr double kHoldChange = 0.25;  // seconds at least between two changes of a held control
    static constexpr double kTapPace = 0.5;      // seconds at least between two taps

    bool verbose = true;
    bool cottonSeries = false;  // the series the menus pick
    int tractor = 0;            // the garage's tractor the menus take (bought when the cash allows)
    int level = 0;              // the level the level selection picks

    // Call once per frame, before Engine::Frame.
    void Update(eng::Engine& engine);
    const std::string& activity() const { return activity_; }
    // Lets go of every held control.
    void ReleaseAll();

private:
    struct Held {
        eng::Ref<eng::GameObject> control;
        bool down = false;
        double changedAt = -1e9;
    };
    void Menus(const autopilot::ScreenView& seen, const autopilot::ScreenView& current, double now);
    void PlayLevel(eng::Engine& engine, const autopilot::ScreenView& seen, double now);
    void Drive(const autopilot::ScreenView& seen, double now);
    void Fly(const autopilot::ScreenView& seen, double now);
    void Walk(const autopilot::ScreenView& seen, double now);
    // Holds or lets go of the control `name` found on screen; a change waits its turn.
    void SetHeld(const std::string& name, const autopilot::SeenButton* button, bool down, double now);
    bool Tap(const autopilot::SeenButton& button, double now);
    void Say(eng::Engine& engine, const std::string& what);

    // What the player did on the screens before a level, as a person remembers it.
    struct MenuSteps {
        bool claimed = false;       // the daily reward's CLAIM was tapped
        bool series = false;        // the series button was tapped
        bool picked = false;        // the level's button was tapped
        int shown = 0;              // the garage's tractor on show (taps of > less taps of <)
        bool buyTapped = false;     // BUY was tapped for the tractor on show
        double buyAt = 0;           // when
        bool gaveUp = false;        // the tractor could not be bought: the first one it is
    };
    MenuSteps menu_;
    std::uint32_t menuScene_ = 0;
    bool inLevel_ = false;
    std::deque<autopilot::ScreenView> looks_;
    std::map<std::string, Held> held_;
    eng::Ref<eng::GameObject> stick_;
    eng::Vector2 stickValue_;
    double stickAt_ = -1e9;
    double tapAt_ = -1e9;
    // Stuck against something (the speedometer at 0 with the gas held): since when, and until
    // when the player backs away from it.
    double stuckSince_ = -1;
    double backUntil_ = -1;
    const char* backing_ = "";  // what the player says while backing
    std::string activity_;
    eng::Engine* engine_ = nullptr;
};

}  // namespace app
