// Our ads SDK simulator, standing in for the mobile advertising SDK: initialisation, banner
// views, interstitial and rewarded adverts with load/show/destroy and their events. The
// engine owns one AdsSdk (Engine::Add); the game's wrappers own the advert objects, the SDK
// owns the native advert behind each one. Events are posted, never raised inside the call
// that caused them, and delivered on the main thread once per frame (after LateUpdate).
// Shown adverts are state for the player to draw through AdScreen (ad_screen.h): banners at
// their screen place and one full-screen house advert with a close button.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/ad_fill.h"
#include "platform/services/ad_screen.h"

namespace eng {

// Raised by AdsSdk::Initialize when the SDK cannot start.
class AdsSdkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A load request. Ours carry nothing: no keywords, targeting or extras.
struct AdRequest {};
class AdRequestBuilder {
public:
    AdRequest Build() const { return {}; }
};

struct AdError {
    int code = 0;
    std::string message;
};
struct AdReward {
    double amount = 0;
    std::string type;
};
struct InitializationStatus {
    bool ready = true;
};

enum class AdFormat { Banner, Interstitial, Rewarded };

struct FullScreenAdvert {
    std::uint64_t id = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    bool closeButton = false;  // comes after a wait: the rewarded video's, or interstitialCloseWait
};
// One load as the simulated network saw it, for tests and the debug overlay.
struct AdLoadRecord {
    std::uint64_t id = 0;
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    double time = 0;  // unscaled seconds
};

class AdsSdk;
namespace detail {
struct AdsSdkCore;
}

// Base of the advert objects a game holds. Dropping the object detaches its handlers but
// leaves the native advert as it is (a showing banner stays on screen); Destroy ends it.
class AdvertObject {
public:
    AdvertObject(const AdvertObject&) = delete;
    AdvertObject& operator=(const AdvertObject&) = delete;
    virtual ~AdvertObject();

    std::uint64_t id() const { return id_; }
    const std::string& unitId() const { return unitId_; }

    // Asks the network for an advert; answered by OnAdLoaded or OnAdFailedToLoad.
    void LoadAd(const AdRequest& request);
    void Destroy();

    // Called at a frame boundary on the main thread, never inside LoadAd.
    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;

protected:
    AdvertObject(AdsSdk& sdk, AdFormat format, std::string unitId, AdSize size, AdPosition position);
    void ShowAdvert();
    void HideAdvert();

    std::function<void()> OnAdClosed;
    std::function<void(const AdReward&)> OnUserEarnedReward;

private:
    friend struct detail::AdsSdkCore;
    std::weak_ptr<detail::AdsSdkCore> core_;
    std::uint64_t id_ = 0;
    std::string unitId_;
};

class BannerView final : public AdvertObject {
public:
    BannerView(AdsSdk& sdk, std::string unitId, AdSize size, AdPosition position)
        : AdvertObject(sdk, AdFormat::Banner, std::move(unitId), size, position) {}
    // On screen once loaded; ignored after Destroy.
    void Show() { ShowAdvert(); }
    void Hide() { HideAdvert(); }
};

class InterstitialAd final : public AdvertObject {
public:
    InterstitialAd(AdsSdk& sdk, std::string unitId)
        : AdvertObject(sdk, AdFormat::Interstitial, std::move(unitId), {}, AdPosition::Center) {}
    // Full screen when loaded; ignored when not loaded, already shown, destroyed, or while
    // another full-screen advert is up.
    void Show() { ShowAdvert(); }
    using AdvertObject::OnAdClosed;
};

class RewardedAd final : public AdvertObject {
public:
    RewardedAd(AdsSdk& sdk, std::string unitId)
        : AdvertObject(sdk, AdFormat::Rewarded, std::move(unitId), {}, AdPosition::Center) {}
    // As InterstitialAd::Show; the close button and the reward come after the video.
    void Show() { ShowAdvert(); }
    using AdvertObject::OnAdClosed;
    using AdvertObject::OnUserEarnedReward;
};

class AdsSdk final : public EngineSystem, public AdScreen {
public:
    explicit AdsSdk(const TimeState& time, SimulatedAdNetwork network = SimulatedAdNetwork());
    ~AdsSdk() override;
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    // Starts the SDK; `onComplete` is posted. Throws AdsSdkError when `initializeError` is set.
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool initialized() const;
    std::string initializeError;    // non-empty: Initialize raises it (tests, no-ads builds)
    double initializeLatency = 0.1;  // seconds until the completion handler runs

    double rewardedVideoLength = 5.0;       // seconds before the reward and the close button
    double interstitialCloseWait = kInterstitialCloseWait;  // seconds before an interstitial's close button
    AdReward reward{10.0, "coins"};         // what every rewarded unit grants

    SimulatedAdNetwork& network();

    // Delivers due events: once per frame, after LateUpdate, before drawing.
    void OnAnimationPass() override;

    // --- what the desktop player draws and presses ----------------------------------
    // Banners go where PlaceAdvert puts them. A full-screen advert covers the game and takes
    // every click; only its close button (once there) does anything.
    std::vector<VisibleBanner> visibleBanners() const override;
    std::optional<FullScreenAdvert> fullScreenAdvert() const;
    std::optional<ScreenAdvert> screenAdvert() const override;
    // The close button; false when no advert is up or its button is not there yet.
    bool CloseFullScreenAdvert() override;

    // --- observation ------------------------------------------------------------------
    const std::vector<AdLoadRecord>& loads() const;
    int LoadCount(const std::string& unitId) const;
    // Whether the native advert `id` has been destroyed (or is unknown).
    bool IsDestroyed(std::uint64_t id) const;

private:
    friend class AdvertObject;
    std::shared_ptr<detail::AdsSdkCore> core_;
};

}  // namespace eng
