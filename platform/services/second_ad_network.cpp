/*
 * Keeps a queue of timed callbacks that plays the part of an advert network's replies. Initialize,
 * Load, Show and CloseFullScreenAdvert put their answers on it through Post, and OnAnimationPass
 * runs those that have come due by unscaled time. The order matters: initialisation must have been
 * delivered before a load can fill, and a delivered fill allows one show, which holds screen_
 * until the advert is closed.
 */
#include "platform/services/second_ad_network.h"

#include <functional>

#include <algorithm>

namespace eng {

SecondAdNetwork::SecondAdNetwork(const TimeState& time, SimulatedAdNetwork network)
    : time_(&time), network_(std::move(network)) {}

void SecondAdNetwork::Post(std::function<void()> call, double delay) {
    // A negative delay counts as zero. At unscaled time 10 a delay of 0.2 is due at 10.2; seq
    // keeps calls with equal due times in posting order.
    pending_.push_back({time_->unscaledTime + std::max(0.0, delay), nextSeq_++, std::move(call)});
}

SecondAdNetwork::Placement& SecondAdNetwork::PlacementOf(const std::string& id) {
    // The returned reference points into a vector, so a later call that adds a placement can
    // invalidate it.
    for (auto& p : placements_)
        if (p.id == id) return p;
    placements_.push_back({id});
    return placements_.back();
}

void SecondAdNetwork::Initialize(const std::string& gameId, bool testMode, std::function<void()> onComplete,
                                 std::function<void(const std::string&)> onFailed) {
    // Settled at the call, so changing initializeFails before the reply arrives does not alter it.
    bool fails = initializeFails || gameId.empty();
    Post([this, gameId, testMode, fails, onComplete = std::move(onComplete), onFailed = std::move(onFailed)] {
        if (fails) {
            if (onFailed) onFailed(gameId.empty() ? "no game identifier" : "initialisation failed for game " + gameId);
            return;
        }
        gameId_ = gameId;
        testMode_ = testMode;
        initialized_ = true;
        if (onComplete) onComplete();
    }, initializeLatency);
}

void SecondAdNetwork::Load(const std::string& placementId, std::function<void(const std::string&)> onLoaded,
                           std::function<void(const std::string&, const std::string&)> onFailed) {
    loads_.push_back(placementId);
    if (!initialized_) {
        Post([placementId, onFailed] { if (onFailed) onFailed(placementId, "the network is not initialised"); }, 0);
        return;
    }
    PlacementOf(placementId).loading = true;
    // The outcome is drawn here, in call order, but loaded changes only at delivery.
    AdOutcome o = network_.Next(placementId);
    Post([this, placementId, o, onLoaded = std::move(onLoaded), onFailed = std::move(onFailed)] {
        Placement& p = PlacementOf(placementId);
        // Both flags are written before a handler runs, since the handler may load a new placement
        // and move the vector under p.
        p.loading = false;
        p.loaded = o.fills;
        if (o.fills) {
            if (onLoaded) onLoaded(placementId);
        } else if (onFailed) {
            onFailed(placementId, "no fill for placement " + placementId);
        }
    }, o.latency);
}

void SecondAdNetwork::Show(const std::string& placementId, SecondNetworkShowListener listener) {
    Placement& p = PlacementOf(placementId);
    if (!initialized_ || !p.loaded || screen_) {
        std::string why = !initialized_ ? "the network is not initialised"
                          : screen_     ? "another advert is showing"
                                        : "no advert loaded for placement " + placementId;
        Post([placementId, why, onFailure = listener.onFailure] { if (onFailure) onFailure(placementId, why); }, 0);
        return;
    }
    p.loaded = false;
    ++showCount_;
    // With a wait of 5, a show at time 10 can be closed from 15.
    screen_ = SecondNetworkAdvert{placementId, gameId_, testMode_, time_->unscaledTime + std::max(0.0, interstitialCloseWait)};
    screenListener_ = std::move(listener);
    Post([placementId, onStart = screenListener_.onStart] { if (onStart) onStart(placementId); }, 0);
}

std::optional<SecondNetworkAdvert> SecondAdNetwork::fullScreenAdvert() const { return screen_; }

std::optional<ScreenAdvert> SecondAdNetwork::screenAdvert() const {
    if (!screen_) return std::nullopt;
    return ScreenAdvert{.pick = std::hash<std::string>{}(screen_->placementId), .rewarded = false, .closable = time_->unscaledTime + 1e-9 >= screen_->closeAt};
}

bool SecondAdNetwork::CloseFullScreenAdvert() {
    if (!screen_ || time_->unscaledTime + 1e-9 < screen_->closeAt) return false;
    std::string placementId = screen_->placementId;
    screen_.reset();
    // Must come before the listener is cleared, which would drop onComplete.
    Post([placementId, onComplete = std::move(screenListener_.onComplete)] { if (onComplete) onComplete(placementId); }, 0);
    screenListener_ = {};
    return true;
}

void SecondAdNetwork::OnAnimationPass() {
    double now = time_->unscaledTime;
    std::vector<Pending> due, later;
    for (auto& e : pending_) (e.due <= now + 1e-9 ? due : later).push_back(std::move(e));
    // Put back before any call runs, so what a callback posts joins the new queue and waits for a
    // later pass, even with zero delay.
    pending_ = std::move(later);
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); });
    Engine* engine = Engine::Current();
    for (auto& e : due) {
        if (engine) engine->SafeCall(nullptr, "second ad network event", e.call);
        else e.call();
    }
}

}  // namespace eng
