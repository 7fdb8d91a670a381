// What the autopilot's strategies share and how they are put together. Pilot is the player
// at the screen: the engine it plays this frame, its settings, what it has read and its
// voice in the log. A Strategy is one activity (read a panel, walk, drive ...); a Plan is
// the strategies for one kind of level, asked in order each frame. The Autopilot owns all
// three; strategies keep no pointer to the Pilot between frames.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace app::autopilot {

struct Settings {
    // Seconds of game time between two clicks on the instruction panel (a reading player).
    double nextInterval = 0.5;
    // Seconds of game time a player looks at a menu screen, or a panel that opens on it,
    // before the first press there: the screen is fully shown for a while (the menu shots
    // are taken then), and being game time, a run stays the same frame for frame.
    double menuLook = 1.0;
    // Buy fuel at the pump when the cash shown allows it; otherwise cancel.
    bool buyFuel = true;
    // Log what the pilot does to the engine log.
    bool verbose = true;
    // Also log where the tractor is and what it aims at, every 2 s of game time.
    bool trace = false;
    // What to pick on the way into a level: the garage's tractor (bought when the cash
    // allows, else the first), the series and the level (the first when it is locked).
    int tractor = 0;
    bool cottonSeries = false;
    int level = 0;
};

class Pilot {
public:
    // Starts a frame: the engine played and the settings in force until the next Begin.
    void Begin(eng::Engine& engine, const Settings& settings);

    eng::Engine& engine() const { return *engine_; }
    const Settings& settings() const { return *settings_; }
    // The game time of this frame, in seconds.
    double now() const { return now_; }

    // A line in the engine log, "Autopilot: " first, when verbose.
    void Say(const std::string& text) const;
    // Names what the pilot does now; said once when it changes.
    void SetActivity(const std::string& what);
    const std::string& activity() const { return activity_; }

    // The level-complete panel was seen; the pilot plays no more.
    bool complete = false;
    // Every line the instruction panel showed, in the order shown.
    std::vector<std::string> lines;
    // The highest progress bar value seen.
    float bestProgress = 0;
    // A player's hand pace on panels: no click before this game time.
    double nextClickAt = 0;

private:
    eng::Engine* engine_ = nullptr;
    const Settings* settings_ = nullptr;
    double now_ = 0;
    std::string activity_;
};

// One activity of a player's.
class Strategy {
public:
    virtual ~Strategy() = default;
    // True when this activity is the one for now and it played the frame; false to let the
    // next strategy of the plan look (a strategy forgets what it was doing when it says no).
    virtual bool Step(Pilot& pilot) = 0;
};

// The strategies for one kind of level, in the order they are asked.
class Plan {
public:
    template <class S, class... Args>
    S& Add(Args&&... args) {
        auto strategy = std::make_unique<S>(std::forward<Args>(args)...);
        S& added = *strategy;
        strategies_.push_back(std::move(strategy));
        return added;
    }
    // Plays one frame: asks each strategy in turn until one takes it.
    void Step(Pilot& pilot);

private:
    std::vector<std::unique_ptr<Strategy>> strategies_;
};

}  // namespace app::autopilot
