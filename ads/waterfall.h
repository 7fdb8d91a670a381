// The tier waterfall shared by the four advert wrappers: which tier's request is in flight,
// and the pause between passes when every tier keeps failing. Each wrapper derives from
// AdWaterfall and names its own per-tier requests; nothing here talks to the ads SDK.
#pragma once

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace game {

// Tier order of every request: _hf first, then _mf, then _lf.
inline constexpr int kTierHf = 0;
inline constexpr int kTierMf = 1;
inline constexpr int kTierLf = 2;

// Pause before the next pass once a whole pass (_hf, _mf, _lf) has failed: 2 s after the
// first failed pass, doubling after each further one (4, 8, 16, 32 s) up to 60 s. Without
// a network that is about one pass a minute instead of one every few seconds; any tier
// loading starts the series again at 2 s.
class WaterfallPacing {
public:
    static constexpr double kFirstPause = 2.0;  // seconds of frame time
    static constexpr double kMaxPause = 60.0;   // seconds of frame time

    // The pause before the coming pass; the one after it is twice as long, up to the cap.
    double TakePause();
    void Reset() { next_ = kFirstPause; }
    double nextPause() const { return next_; }

private:
    double next_ = kFirstPause;
};

class AdWaterfall : public eng::Behaviour {
public:
    // Whether tier t's current advert object is still waiting for the network's answer.
    bool RequestInFlight(int tier) const { return inFlight_[tier]; }
    // Whether a pass is waiting out its pause.
    bool PassPaused() const { return static_cast<bool>(pausedPass_); }
    const WaterfallPacing& pacing() const { return pacing_; }

protected:
    // Requests tier t (the wrapper's RequestX_hf / _mf / _lf).
    virtual void RequestTier(int tier) = 0;

    // Bookkeeping at the start of a request of tier t. A request of _hf starts a new pass
    // at once, so a pass waiting out its pause is dropped.
    void BeginRequest(int tier);
    void TierLoaded(int tier);
    // Goes on to the next tier, or waits out the pause after _lf. When another tier of this
    // wrapper is still in flight, that request carries the waterfall on instead, so repeated
    // calls never multiply the chains.
    void TierFailed(int tier);

private:
    // The wrappers' shared request and show code over their tier slots (admob.cpp).
    template <class Wrapper, class Advert>
    friend class TierSlots;

    eng::Routine PausedPass(double seconds);

    bool inFlight_[3] = {false, false, false};
    eng::RoutineHandle pausedPass_;
    WaterfallPacing pacing_;
};

}  // namespace game
