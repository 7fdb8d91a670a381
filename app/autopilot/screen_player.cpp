#include "app/autopilot/screen_player.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/controls.h"
#include "platform/core/log.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

namespace app {

namespace {

using autopilot::ScreenView;
using autopilot::SeenButton;

// How far off a solid thing the player keeps when going round it, metres.
constexpr float kClearance = 2.6f;
// Half a tractor and a little, and how far ahead of its middle the player watches for
// something solid while turning round.
constexpr float kHalfWidth = 1.4f;
constexpr float kLookAhead = 5.5f;
// Metres before a corner at which the player already steers for the leg after it.
constexpr float kTurnEarly = 2.5f;

float Wrap(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

// The panels' buttons a player answers, most urgent first: back into a paused game, start the
// level from its briefing, the refuelling panel's answers, the next instruction line, then
// the engine.
constexpr const char* kTaps[] = {"RESUME", "PLAY", "OK", "FILL UP", "NEXT", "START"};

}  // namespace

void ScreenPlayer::Say(eng::Engine& engine, const std::string& what) {
    if (what == activity_) return;
    activity_ = what;
    if (verbose) engine.log().Write(eng::LogLevel::Info, "Screen player: " + what, engine.time().time);
}

void ScreenPlayer::ReleaseAll() {
    for (auto& [name, held] : held_) {
        if (held.down && held.control)
            if (auto* p = held.control->GetComponent<eng::PointerEvents>()) p->Release();
        held.down = false;
    }
    if (stick_)
        if (auto* stick = stick_->GetComponent<eng::Joystick>()) autopilot::Push(*stick, {});
    stickValue_ = {};
}

void ScreenPlayer::Update(eng::Engine& engine) {
    engine_ = &engine;
    const double now = engine.time().unscaledTime;
    const bool inLevel = autopilot::PlayedLevel(engine) != nullptr;
    if (inLevel != inLevel_ || engine.activeScene() != menuScene_) {
        // Another screen: what was seen on the last one is gone.
        ReleaseAll();
        held_.clear();
        looks_.clear();
        inLevel_ = inLevel;
        menuScene_ = engine.activeScene();
    }
    looks_.push_back(autopilot::LookAtScreen(engine));
    looks_.back().time = now;
    // Act on the newest look that is at least a reaction time old.
    while (looks_.size() > 1 && looks_[1].time <= now - kReaction) looks_.pop_front();
    if (looks_.front().time > now - kReaction) return;
    if (inLevel)
        PlayLevel(engine, looks_.front(), now);
    else
        Menus(looks_.front(), looks_.back(), now);
}

void ScreenPlayer::Menus(const ScreenView& seen, const ScreenView& current, double now) {
    // Decided on what was seen a reaction time ago; pressed only where the same button is
    // still drawn now (a panel may have closed since). True when the button is there to
    // press (the finger may still be on its way); `tapped` tells whether it was pressed now.
    bool tapped = false;
    auto press = [&](const SeenButton* was, const std::string& what) {
        if (!was) return false;
        for (const SeenButton& b : current.buttons)
            if (b.control == was->control) {
                Say(*engine_, what);
                tapped = Tap(b, now);
                return true;
            }
        return false;
    };
    if (press(seen.Button("ACCEPT"), "accepting the privacy notice")) return;
    if (!menu_.claimed && press(seen.Button("CLAIM"), "taking the daily reward")) {
        menu_.claimed = tapped;
        return;
    }
    if (seen.Button("CLAIM") || seen.Button("CLOSE")) {
        press(seen.Button("CLOSE"), "closing the daily rewards");
        return;
    }
    if (press(seen.Button("LATER"), "answering the rating reminder")) return;

    // The garage: the tractor on show is changed by < and >, bought by BUY, YES and OK (the
    // unlock panel's OK hides the rest of the garage while it is up).
    if (seen.Button("SELECT") || seen.Button("BUY") || seen.Button("YES") || (menu_.buyTapped && seen.Button("OK"))) {
        const int wanted = menu_.gaveUp ? 0 : tractor;
        if (seen.Button("YES")) {
            press(seen.Button("YES"), "confirming the purchase");
        } else if (const SeenButton* ok = seen.Button("OK")) {
            press(ok, "closing the garage's notice");
        } else if (menu_.shown < wanted) {
            if (!seen.Button(">")) menu_.gaveUp = true;  // fewer tractors than asked for
            else if (press(seen.Button(">"), "looking at the next tractor") && tapped) ++menu_.shown;
        } else if (menu_.shown > wanted) {
            if (press(seen.Button("<"), "looking at the tractor before") && tapped) --menu_.shown;
        } else if (seen.Button("BUY")) {
            // A second BUY for the same tractor, seen after the tap (a look from before it
            // still shows the first): the cash was short; take the first tractor.
            if (menu_.buyTapped) {
                if (seen.time > menu_.buyAt) menu_.gaveUp = true;
            } else if (press(seen.Button("BUY"), "buying the tractor on show") && tapped) {
                menu_.buyTapped = true;
                menu_.buyAt = now;
            }
        } else {
            press(seen.Button("SELECT"), "driving the tractor on show");
        }
        return;
    }

    // The level selection: the series, then the level's numbered button, then PLAY.
    const char* series = cottonSeries ? "COTTON FARMING" : "WHEAT FARMING";
    // (The series buttons give way to the level buttons once one is tapped.)
    if (seen.Button("WHEAT FARMING") || seen.Button("COTTON FARMING") || (menu_.series && !seen.Button("GARAGE"))) {
        if (!menu_.series) {
            if (press(seen.Button(series), "choosing a series")) menu_.series = tapped;
            return;
        }
        const SeenButton* wanted = seen.Button(std::to_string(level));
        if (!menu_.picked && !wanted) {
            // On a later page: turn on, and past the last page back to the first level's.
            if (!press(seen.ButtonWithPicture("btn_right"), "turning the page"))
                if (!seen.Button("0")) press(seen.ButtonWithPicture("btn_left"), "turning back");
            if (!seen.ButtonWithPicture("btn_right") && seen.Button("0")) wanted = seen.Button("0");
            else return;
        }
        if (!menu_.picked) {
            if (press(wanted, "choosing a level")) menu_.picked = tapped;
            return;
        }
        press(seen.Button("PLAY"), "playing the level");
        return;
    }
    if (press(seen.Button("PLAY"), "pressing play")) return;
    Say(*engine_, "looking at the menus");
}

bool ScreenPlayer::Tap(const SeenButton& button, double now) {
    if (now - tapAt_ < kTapPace || !button.control) return false;
    tapAt_ = now;
    return autopilot::Tap(*button.control);
}

void ScreenPlayer::SetHeld(const std::string& name, const SeenButton* button, bool down, double now) {
    Held& held = held_[name];
    if (button && held.control.get() != button->control) {
        // Another button of that name (another screen): let go of the old one first.
        if (held.down && held.control)
            if (auto* p = held.control->GetComponent<eng::PointerEvents>()) p->Release();
        held.control = button->control;
        held.down = false;
    }
    if (!held.control) return;
    if (held.down == down || now - held.changedAt < kHoldChange) return;
    auto* p = held.control->GetComponent<eng::PointerEvents>();
    if (!p) return;
    down ? p->Press() : p->Release();
    held.down = down;
    held.changedAt = now;
}

void ScreenPlayer::PlayLevel(eng::Engine& engine, const ScreenView& seen, double now) {
    if (seen.Reads("LEVEL COMPLETE")) {
        ReleaseAll();
        Say(engine, "looking at the level-complete panel");
        return;
    }
    for (const char* label : kTaps)
        if (const SeenButton* b = seen.Button(label)) {
            if (std::string(label) == "START" && (seen.joystick || !seen.Button("GAS"))) continue;
            ReleaseAll();
            Say(engine, std::string("pressing ") + label);
            Tap(*b, now);
            return;
        }
    if (seen.Button("GO") && seen.map.shown) {
        Fly(seen, now);
    } else if (seen.Button("GAS")) {
        Drive(seen, now);
    } else if (seen.joystick) {
        Walk(seen, now);
    } else {
        Say(engine, "watching");
    }
}

void ScreenPlayer::Walk(const ScreenView& seen, double now) {
    Say(*engine_, "walking the farmer along his arrow");
    eng::Vector2 want{};
    if (seen.arrow) {
        float a = *seen.arrow / 57.29578f;
        want = {std::sin(a), std::cos(a)};
    }
    auto* stick = seen.joystick->GetComponent<eng::Joystick>();
    if (!stick || now - stickAt_ < kHoldChange) return;
    if (std::hypot(want.x - stickValue_.x, want.y - stickValue_.y) < 0.05f) return;
    stick_ = seen.joystick;
    stickValue_ = want;
    stickAt_ = now;
    autopilot::Push(*stick, want);
}

void ScreenPlayer::Drive(const ScreenView& seen, double now) {
    const SeenButton* gas = seen.Button("GAS");
    const SeenButton* brake = seen.Button("BRAKE");
    const SeenButton* left = seen.ButtonWithPicture("btn_left");
    const SeenButton* right = seen.ButtonWithPicture("btn_right");
    std::optional<float> bearing;
    float distance = 1;  // half-sides of the map
    bool round = false;
    if (seen.map.shown && seen.map.pinned) {
        distance = std::hypot(seen.map.pinX, seen.map.pinY);
        // Something solid seen between here and the pin: the next corner to pass instead.
        // (A pin held at the map's edge stands further off than it is drawn.)
        const float half = seen.map.metres * 0.5f * (seen.map.pinAtEdge ? 4.0f : 1.0f);
        const autopilot::WayRound way =
            autopilot::FindWayRound({0, 0}, {seen.map.pinX * half, seen.map.pinY * half}, seen.solids, kClearance);
        round = way.round;
        // Near the corner, already steering for the leg after it.
        const eng::Vector2 corner = way.aim.magnitude() < kTurnEarly ? way.then : way.aim;
        const eng::Vector2 aim = round ? corner * (1.0f / std::max(half, 1.0f)) : eng::Vector2{seen.map.pinX, seen.map.pinY};
        if (round || distance > 0.015f) bearing = Wrap(std::atan2(aim.x, aim.y) * 57.29578f - seen.map.heading);
    } else if (seen.arrow) {
        bearing = Wrap(*seen.arrow);
    }
    const bool working = seen.progress.has_value();
    float target = 22;
    if (working) target = 10;
    if (distance < 0.12f) target = std::min(target, 10.0f);
    if (round) target = std::min(target, 12.0f);
    if (bearing && std::fabs(*bearing) > 60) target = 7;
    Say(*engine_, round ? "steering round something in the way" : working ? "working the field along the pin" : "driving to the pin");
    const float kmh = seen.Kmh();
    // Held against a fence or a tree: back away for a while, the wheel turned the other way.
    const bool pushing = held_["gas"].down && kmh < 1;
    if (!pushing) stuckSince_ = -1;
    else if (stuckSince_ < 0) stuckSince_ = now;
    if (backUntil_ < now && stuckSince_ >= 0 && now - stuckSince_ > 1.5) {
        backUntil_ = now + 3;
        backing_ = "backing away from what holds the tractor";
    }
    // Turning round for a pin behind with a fence or a rock right before the bonnet: back up
    // the same way before it holds the tractor.
    const float h = seen.map.heading / 57.29578f;
    if (backUntil_ < now && bearing && std::fabs(*bearing) > 60 && kmh > 0 &&
        autopilot::SolidAhead(seen.solids, {0, 0}, {std::sin(h), std::cos(h)}, kLookAhead, kHalfWidth)) {
        backUntil_ = now + 2;
        backing_ = "backing up before what stands ahead";
    }
    if (now < backUntil_) {
        Say(*engine_, backing_);
        SetHeld("gas", gas, false, now);
        SetHeld("brake", brake, true, now);
        SetHeld("left", left, bearing && *bearing > 0, now);
        SetHeld("right", right, bearing && *bearing < 0, now);
        stuckSince_ = -1;
        return;
    }
    SetHeld("gas", gas, kmh < target - 1, now);
    SetHeld("brake", brake, kmh > target + 5 && kmh > 3, now);
    const float dead = working ? 4.0f : 6.0f;
    SetHeld("left", left, bearing && *bearing < -dead, now);
    SetHeld("right", right, bearing && *bearing > dead, now);
}

void ScreenPlayer::Fly(const ScreenView& seen, double now) {
    const SeenButton* go = seen.Button("GO");
    const SeenButton* back = seen.Button("BACK");
    const SeenButton* left = seen.ButtonWithPicture("btn_left");
    const SeenButton* right = seen.ButtonWithPicture("btn_right");
    std::optional<float> bearing;
    if (seen.map.pinned && std::hypot(seen.map.pinX, seen.map.pinY) > 0.01f)
        bearing = Wrap(std::atan2(seen.map.pinX, seen.map.pinY) * 57.29578f - seen.map.heading);
    Say(*engine_, "flying the drone to the pin");
    SetHeld("go", go, bearing && std::fabs(*bearing) < 25, now);
    SetHeld("back", back, false, now);
    SetHeld("left", left, bearing && *bearing < -5, now);
    SetHeld("right", right, bearing && *bearing > 5, now);
}

}  // namespace app
