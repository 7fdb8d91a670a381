/*
 * Each wrapper asks the ads SDK for one tier at a time: RequestTier makes a new SDK advert object,
 * attaches its event handlers, marks the tier in flight and starts the load. The answer comes back
 * as an event: a failure goes to AdWaterfall::TierFailed, which calls RequestTier for the next
 * tier or waits, and a load goes to TierLoaded. A banner shows itself as soon as it has loaded.
 * Full-screen adverts only raise a flag on loading, and the public show method looks at these
 * flags later, in tier order.
 */
#include "ads/admob.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/core/log.h"

namespace game {

namespace {

// Picks a wrapper's member for a tier from its (_hf, _mf, _lf) trio.
template <class T>
T& Tier(int tier, T& hf, T& mf, T& lf) {
    // Returns a reference, so callers can store a new object or flag through it. A value that is
    // neither kTierHf nor kTierMf gives lf.
    return tier == kTierHf ? hf : tier == kTierMf ? mf : lf;
}

eng::AdsSdk& Sdk(const eng::Component& c) { return c.gameObject().engine().Get<eng::AdsSdk>(); }

// Handlers hold a reference to the wrapper, not the wrapper itself: an event that comes
// after the wrapper is gone finds it absent and is dropped.
template <class W, class F>
auto Guarded(W* wrapper, F f) {
    // The generic lambda takes any event arguments and ignores them, so one helper serves events
    // of different signatures. f is copied in; it should not capture the wrapper itself, which it
    // gets as w.
    return [self = eng::Ref<W>(wrapper), f](auto&&...) {
        if (W* w = self.get()) f(*w);
    };
}

}  // namespace

std::string RewardLogLine(double amount, const std::string& type) {
    char buf[64];
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no floating-point to_chars: the shortest %g that
    // reads back as the same number.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, amount);
        if (std::strtod(buf, nullptr) == amount) break;
    }
    std::string number = buf;
#else
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, amount);
    // to_chars writes no terminating null, so the text is cut at end: for 2.5 the range is the
    // three characters 2.5.
    std::string number = ec == std::errc() ? std::string(buf, end) : std::to_string(amount);
#endif
    return "HandleRewardedAdRewarded event received for " + number + " " + type;
}

// --- AdmobBanner ------------------------------------------------------------------------------

void AdmobBanner::ShowBanner() { RequestBanner_hf(); }

void AdmobBanner::RequestTier(int tier) {
    // With TestAds set all three tiers ask for the same unit, so the waterfall still runs but its
    // tiers no longer differ in what they request.
    std::string id = TestAds ? kTestBannerId : Tier(tier, bannerId_hf, bannerId_mf, bannerId_lf);
    auto position = TopBanner ? eng::AdPosition::Top : eng::AdPosition::Bottom;
    auto& view = Tier(tier, bannerView_hf, bannerView_mf, bannerView_lf);
    view = std::make_unique<eng::BannerView>(Sdk(*this), id, eng::AdSize::Banner(), position);
    view->OnAdLoaded = Guarded(this, [tier](AdmobBanner& w) { w.HandleLoaded(tier); });
    view->OnAdFailedToLoad = Guarded(this, [tier](AdmobBanner& w) { w.TierFailed(tier); });
    // The handlers are attached and the tier marked before LoadAd, so an answer given during that
    // call is handled too. Marked afterwards, a tier that had already failed would count as in
    // flight and hold up the waterfall.
    BeginRequest(tier);
    view->LoadAd(eng::AdRequestBuilder().Build());
}

// Sets all three flags together, so exactly one is true afterwards: the tier loaded last.
// DestroyBanner relies on this to find its view.
void AdmobBanner::HandleLoaded(int tier) {
    TierLoaded(tier);
    Tier(tier, bannerView_hf, bannerView_mf, bannerView_lf)->Show();
    showingBanner_hf = tier == kTierHf;
    showingBanner_mf = tier == kTierMf;
    showingBanner_lf = tier == kTierLf;
}

void AdmobBanner::DestroyBanner() {
    for (int t : {kTierHf, kTierMf, kTierLf}) {
        if (!Tier(t, showingBanner_hf, showingBanner_mf, showingBanner_lf)) continue;
        if (auto& view = Tier(t, bannerView_hf, bannerView_mf, bannerView_lf)) view->Destroy();
        return;
    }
}

// --- AdmobBannerCustom ------------------------------------------------------------------------

void AdmobBannerCustom::ShowCustomBanner() { RequestBanner_hf(); }

void AdmobBannerCustom::RequestTier(int tier) {
    std::string id = TestAds ? kTestBannerId : Tier(tier, customBannerId_hf, customBannerId_mf, customBannerId_lf);
    auto& view = Tier(tier, customBannerView_hf, customBannerView_mf, customBannerView_lf);
    view = std::make_unique<eng::BannerView>(Sdk(*this), id, eng::AdSize::MediumRectangle(),
                                             eng::AdPosition::BottomRight);
    view->OnAdLoaded = Guarded(this, [tier](AdmobBannerCustom& w) { w.HandleLoaded(tier); });
    view->OnAdFailedToLoad = Guarded(this, [tier](AdmobBannerCustom& w) { w.TierFailed(tier); });
    BeginRequest(tier);
    view->LoadAd(eng::AdRequestBuilder().Build());
}

void AdmobBannerCustom::HandleLoaded(int tier) {
    TierLoaded(tier);
    Tier(tier, customBannerView_hf, customBannerView_mf, customBannerView_lf)->Show();
    showingBanner_hf = tier == kTierHf;
    showingBanner_mf = tier == kTierMf;
    showingBanner_lf = tier == kTierLf;
}

// HandleLoaded leaves at most one flag true, so the search finds the view loaded last; before the
// first load it ends without doing anything.
void AdmobBannerCustom::DestroyCustomBanner() {
    for (int t : {kTierHf, kTierMf, kTierLf}) {
        if (!Tier(t, showingBanner_hf, showingBanner_mf, showingBanner_lf)) continue;
        if (auto& view = Tier(t, customBannerView_hf, customBannerView_mf, customBannerView_lf)) view->Destroy();
        return;
    }
}

// --- AdmobInterstitial ------------------------------------------------------------------------

void AdmobInterstitial::ShowInterstitial() {
    for (int t : {kTierHf, kTierMf, kTierLf}) {
        if (!Tier(t, adisLoaded_hf, adisLoaded_mf, adisLoaded_lf)) continue;
        // A tier shown and closed before keeps its flag; the SDK ignores a second show.
        if (auto& ad = Tier(t, interstitial_hf, interstitial_mf, interstitial_lf)) ad->Show();
        return;
    }
    // Nothing is ready, so this call shows nothing; it starts a pass, and an advert that loads
    // waits for a later call.
    RequestInterstitial_hf();
}

void AdmobInterstitial::RequestTier(int tier) {
    // Cleared before the object is replaced, so ShowInterstitial cannot pick the new object until
    // its own load has finished.
    Tier(tier, adisLoaded_hf, adisLoaded_mf, adisLoaded_lf) = false;
    std::string id = TestAds ? kTestInterstitialId : Tier(tier, interstitialId_hf, interstitialId_mf, interstitialId_lf);
    auto& ad = Tier(tier, interstitial_hf, interstitial_mf, interstitial_lf);
    ad = std::make_unique<eng::InterstitialAd>(Sdk(*this), id);
    ad->OnAdLoaded = Guarded(this, [tier](AdmobInterstitial& w) {
        w.TierLoaded(tier);
        Tier(tier, w.adisLoaded_hf, w.adisLoaded_mf, w.adisLoaded_lf) = true;
    });
    ad->OnAdFailedToLoad = Guarded(this, [tier](AdmobInterstitial& w) { w.TierFailed(tier); });
    ad->OnAdClosed = Guarded(this, [tier](AdmobInterstitial& w) { w.HandleClosed(tier); });
    BeginRequest(tier);
    ad->LoadAd(eng::AdRequestBuilder().Build());
}

// Whichever tier was closed, the next pass starts at _hf, so an advert is being fetched before the
// game asks for one.
void AdmobInterstitial::HandleClosed(int tier) {
    if (auto& ad = Tier(tier, interstitial_hf, interstitial_mf, interstitial_lf)) ad->Destroy();
    RequestInterstitial_hf();
}

// --- AdmobRewarded ----------------------------------------------------------------------------

void AdmobRewarded::ShowRewardedVideo() {
    for (int t : {kTierHf, kTierMf, kTierLf}) {
        if (!Tier(t, adisLoaded_hf, adisLoaded_mf, adisLoaded_lf)) continue;
        if (auto& ad = Tier(t, rewardedAd_hf, rewardedAd_mf, rewardedAd_lf)) ad->Show();
        return;
    }
    RequestRewardedVideoAd_hf();
}

void AdmobRewarded::RequestTier(int tier) {
    Tier(tier, adisLoaded_hf, adisLoaded_mf, adisLoaded_lf) = false;
    std::string id = TestAds ? kTestRewardedId : Tier(tier, rewardedId_hf, rewardedId_mf, rewardedId_lf);
    auto& ad = Tier(tier, rewardedAd_hf, rewardedAd_mf, rewardedAd_lf);
    ad = std::make_unique<eng::RewardedAd>(Sdk(*this), id);
    ad->OnAdLoaded = Guarded(this, [tier](AdmobRewarded& w) {
        w.TierLoaded(tier);
        Tier(tier, w.adisLoaded_hf, w.adisLoaded_mf, w.adisLoaded_lf) = true;
    });
    ad->OnAdFailedToLoad = Guarded(this, [tier](AdmobRewarded& w) { w.TierFailed(tier); });
    // The closed advert is kept; only _hf is asked for again.
    ad->OnAdClosed = Guarded(this, [](AdmobRewarded& w) { w.RequestRewardedVideoAd_hf(); });
    // Uses nothing of the wrapper, so it needs no Guarded: the log line is built from the event's
    // own amount and type.
    ad->OnUserEarnedReward = [](const eng::AdReward& reward) { eng::Log::Info(RewardLogLine(reward.amount, reward.type)); };
    BeginRequest(tier);
    ad->LoadAd(eng::AdRequestBuilder().Build());
}

}  // namespace game
