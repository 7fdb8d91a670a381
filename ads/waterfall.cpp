/*
 * Moves an advert request down the tiers _hf, _mf, _lf as each fails, and after a failed _lf waits
 * a growing pause before starting again at _hf.
 */
#include "ads/waterfall.h"

#include <algorithm>

namespace game {

double WaterfallPacing::TakePause() {
    double pause = next_;
    // 32 doubles to 64 and is cut to 60, where it stays.
    next_ = std::min(next_ * 2.0, kMaxPause);
    return pause;
}

void AdWaterfall::BeginRequest(int tier) {
    if (tier == kTierHf && pausedPass_) {
        StopRoutine(pausedPass_);
        pausedPass_ = {};
    }
    inFlight_[tier] = true;
}

void AdWaterfall::TierLoaded(int tier) {
    inFlight_[tier] = false;
    pacing_.Reset();
}

void AdWaterfall::TierFailed(int tier) {
    inFlight_[tier] = false;
    for (int t = 0; t < 3; ++t)
        if (inFlight_[t]) return;
    if (tier != kTierLf) {
        RequestTier(tier + 1);
        return;
    }
    if (pausedPass_) return;
    pausedPass_ = StartRoutine(PausedPass(pacing_.TakePause()));
}

eng::Routine AdWaterfall::PausedPass(double seconds) {
    // Frame time, not game time: a paused game (time scale 0) still gets its adverts.
    co_await eng::WaitUnscaled(seconds);
    // Cleared first, or BeginRequest would stop the very routine that is making this request.
    pausedPass_ = {};
    RequestTier(kTierHf);
}

}  // namespace game
