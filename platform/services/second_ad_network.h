// Our simulator of the second ad network: initialisation with a game identifier and a test
// flag, then interstitial placements that load and show by name. The engine owns one
// SecondAdNetwork (Engine::Add). Like the ads SDK, every answer is posted and delivered on
// the main thread once per frame, never inside the call that caused it; a shown advert is a
// full-screen house advert with a close button for the desktop player to draw.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/ad_fill.h"
#include "platform/services/ad_screen.h"

namespace eng {

// Whether this build runs on an iPhone; the second network's identifiers differ there.
#if defined(__APPLE__) && defined(FARMSIM_IPHONE)
inline constexpr bool kRunningOnIPhone = true;
#else
inline constexpr bool kRunningOnIPhone = false;
#endif

struct SecondNetworkShowListener {
    std::function<void(const std::string& placementId, const std::string& message)> onFailure;
    std::function<void(const std::string& placementId)> onStart;
    std::function<void(const std::string& placementId)> onComplete;  // closed by the player
};

struct SecondNetworkAdvert {
    std::string placementId;
    std::string gameId;
    bool testMode = false;
    double closeAt = 0;  // unscaled time its close button comes
};

class SecondAdNetwork final : public EngineSystem, public AdScreen {
public:
    explicit SecondAdNetwork(const TimeState& time, SimulatedAdNetwork network = SimulatedAdNetwork());

    // Starts the network; exactly one of the handlers is posted. An empty game identifier,
    // or `initializeFails`, ends in onFailed.
    void Initialize(const std::string& gameId, bool testMode, std::function<void()> onComplete,
                    std::function<void(const std::string& message)> onFailed);
    bool initialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    bool initializeFails = false;
    double initializeLatency = 0.2;  // seconds

    // Loads one advert for the placement. Fails (posted) before initialisation.
    void Load(const std::string& placementId, std::function<void(const std::string& placementId)> onLoaded,
              std::function<void(const std::string& placementId, const std::string& message)> onFailed);
    // Shows the placement's loaded advert; a placement with none, or a show while another
    // advert is up, ends in onFailure (posted). A loaded advert shows once.
    void Show(const std::string& placementId, SecondNetworkShowListener listener);
    double interstitialCloseWait = kInterstitialCloseWait;  // seconds before the close button

    // The device the game runs on, as the network's SDK reports it (settable for tests).
    bool runningOnIPhone = kRunningOnIPhone;

    SimulatedAdNetwork& network() { return network_; }
    void OnAnimationPass() override;

    std::optional<SecondNetworkAdvert> fullScreenAdvert() const;
    std::optional<ScreenAdvert> screenAdvert() const override;
    // The close button comes interstitialCloseWait after the show; closing ends the show with
    // onComplete. False when nothing is up or its close button has not come yet.
    bool CloseFullScreenAdvert() override;

    const std::vector<std::string>& loads() const { return loads_; }  // placement per load
    int showCount() const { return showCount_; }

private:
    struct Placement {
        std::string id;
        bool loading = false;
        bool loaded = false;
    };
    Placement& PlacementOf(const std::string& id);
    void Post(std::function<void()> call, double delay);

    const TimeState* time_;
    SimulatedAdNetwork network_;
    std::string gameId_;
    bool testMode_ = false;
    bool initialized_ = false;
    std::vector<Placement> placements_;
    struct Pending {
        double due;
        std::uint64_t seq;
        std::function<void()> call;
    };
    std::vector<Pending> pending_;
    std::uint64_t nextSeq_ = 1;
    std::optional<SecondNetworkAdvert> screen_;
    SecondNetworkShowListener screenListener_;
    std::vector<std::string> loads_;
    int showCount_ = 0;
};

}  // namespace eng
