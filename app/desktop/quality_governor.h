// Keeps a slow device's frames coming: while frames stay slow the graphics quality in force
// steps down one level at a time, and once they have been quick for a while it steps back
// up, never above the level the player chose (the settings' choice, or the one the device
// started with). Each step is told in a toast; the engine's quality level is what is in
// force, so the menus show it. The player owns one and feeds it each frame's wall time.
#pragma once

namespace eng {
class ApplicationService;
}

namespace app::desktop {

class QualityGovernor {
public:
    static constexpr double kSlowFrame = 1.0 / 40;   // seconds: a median frame slower than this is slow
    static constexpr double kQuickFrame = 1.0 / 55;  // ... quicker than this leaves room to step up
    static constexpr int kSlowChecks = 3;            // one-second checks in a row before a step down
    static constexpr int kQuickChecks = 10;          // ... before a step back up
    static constexpr int kWindow = 30;               // frames a check takes the median of

    // One frame of `wallSeconds`; may change `app`'s quality level. True when it did.
    bool Frame(eng::ApplicationService& app, double wallSeconds);
    // The word the menus use for a quality level ("MEDIUM").
    static const char* LevelName(int level);

private:
    int chosen_ = -1;   // the player's level: the highest to step up to
    int inForce_ = -1;  // the level this put in force last
    double times_[kWindow] = {};
    int count_ = 0;
    double sinceCheck_ = 0;
    int slowChecks_ = 0, quickChecks_ = 0;
};

}  // namespace app::desktop
