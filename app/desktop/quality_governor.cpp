/*
 * Lowers and restores the graphics level from measured frame times. Each call to Frame stores one
 * time in a ring; about once a second the ring's median feeds two streak counters, and a long
 * enough streak moves the level one rung along the ladder. A level that differs from the one last
 * put in force becomes the new ceiling.
 */
#include "app/desktop/quality_governor.h"

#include <algorithm>
#include <string>

#include "platform/services/application.h"
#include "platform/services/toast.h"

namespace app::desktop {

namespace {

// The levels the menus offer, lowest first, and the half-size view below them.
constexpr int kLadder[] = {0, 1, 2, 3, 5};
constexpr int kRungs = static_cast<int>(std::size(kLadder));

// Levels between rungs fall to the rung below: 4 gives rung 3, and a negative level gives rung 0.
int RungOf(int level) {
    int rung = 0;
    for (int i = 0; i < kRungs; ++i)
        if (kLadder[i] <= level) rung = i;
    return rung;
}

}  // namespace

const char* QualityGovernor::LevelName(int level) {
    switch (level) {
        case 0: return "LOWEST";
        case 1: return "LOW";
        case 2: return "MEDIUM";
        case 3: return "HIGH";
        default: return "ULTRA";
    }
}

bool QualityGovernor::Frame(eng::ApplicationService& app, double wallSeconds) {
    // A level set by anyone else (the settings, a menu's shortcut) is the player's choice.
    if (app.qualityLevel() != inForce_) {
        chosen_ = inForce_ = app.qualityLevel();
        count_ = 0, sinceCheck_ = 0, slowChecks_ = quickChecks_ = 0;
    }
    times_[count_ % kWindow] = wallSeconds;
    ++count_;
    sinceCheck_ += wallSeconds;
    // A check needs a full ring as well as a second: at 10 frames a second the first comes after 3
    // seconds.
    if (sinceCheck_ < 1 || count_ < kWindow) return false;
    sinceCheck_ = 0;
    double sorted[kWindow];
    std::copy(std::begin(times_), std::end(times_), sorted);
    std::nth_element(sorted, sorted + kWindow / 2, sorted + kWindow);
    const double median = sorted[kWindow / 2];
    // A median between the two limits resets both streaks.
    slowChecks_ = median > kSlowFrame ? slowChecks_ + 1 : 0;
    quickChecks_ = median < kQuickFrame ? quickChecks_ + 1 : 0;
    const int rung = RungOf(inForce_);
    int next = inForce_;
    if (slowChecks_ >= kSlowChecks && rung > 0) next = kLadder[rung - 1];
    if (quickChecks_ >= kQuickChecks && inForce_ < chosen_ && rung + 1 < kRungs) next = std::min(chosen_, kLadder[rung + 1]);
    if (next == inForce_) return false;
    app.SetQualityLevel(next);
    inForce_ = next;
    // Emptying the ring keeps frames drawn at the old level out of the next median.
    count_ = 0, slowChecks_ = quickChecks_ = 0;
    eng::Toast::Show(std::string("Graphics ") + LevelName(next) +
                         (next < chosen_ ? ", to keep the game smooth" : ", the game keeps up again"),
                     2, eng::ToastPosition::Top);
    return true;
}

}  // namespace app::desktop
