#include "ads/admob.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/data/registry.h"

namespace game {

namespace {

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

// A wrapper's tiers as slots in request order (_hf, _mf, _lf, indexed by kTierHf ...): each
// names that tier's unit id, advert object and flag (showing for a banner, loaded for a
// full-screen advert) among the wrapper's own fields. The four wrappers share one request,
// show and destroy code over their slots.
template <class W, class Advert>
class TierSlots {
public:
    struct Slot {
        std::string W::*id;
        std::unique_ptr<Advert> W::*advert;
        bool W::*flag;
    };
    using Slots = std::array<Slot, 3>;

    // A banner tier: a new view at its place; once it loads it shows, and its flag alone is set.
    static void RequestBanner(W& w, const Slots& slots, int tier, const char* testId, eng::AdSize size,
                              eng::AdPosition position) {
        const Slot& slot = slots[tier];
        std::string id = w.TestAds ? testId : w.*slot.id;
        auto& view = w.*slot.advert;
        view = std::make_unique<Advert>(Sdk(w), id, size, position);
        view->OnAdLoaded = Guarded(&w, [&slots, tier](W& x) {
            x.TierLoaded(tier);
            (x.*slots[tier].advert)->Show();
            for (int t : {kTierHf, kTierMf, kTierLf}) x.*slots[t].flag = t == tier;
        });
        view->OnAdFailedToLoad = Guarded(&w, [tier](W& x) { x.TierFailed(tier); });
        w.BeginRequest(tier);
        view->LoadAd(eng::AdRequestBuilder().Build());
    }

    // Destroys the view of the first showing tier; the flags stay.
    static void DestroyBanner(W& w, const Slots& slots) {
        for (int t : {kTierHf, kTierMf, kTierLf}) {
            if (!(w.*slots[t].flag)) continue;
            if (auto& view = w.*slots[t].advert) view->Destroy();
            return;
        }
    }

    // A full-screen tier: its loaded flag goes until the new advert loads. `closed` is what
    // the wrapper does when the player closes the advert.
    template <class Closed>
    static Advert& RequestFullScreen(W& w, const Slots& slots, int tier, const char* testId, Closed closed) {
        const Slot& slot = slots[tier];
        w.*slot.flag = false;
        std::string id = w.TestAds ? testId : w.*slot.id;
        auto& ad = w.*slot.advert;
        ad = std::make_unique<Advert>(Sdk(w), id);
        ad->OnAdLoaded = Guarded(&w, [&slots, tier](W& x) {
            x.TierLoaded(tier);
            x.*slots[tier].flag = true;
        });
        ad->OnAdFailedToLoad = Guarded(&w, [tier](W& x) { x.TierFailed(tier); });
        ad->OnAdClosed = Guarded(&w, [tier, closed](W& x) { closed(x, tier); });
        w.BeginRequest(tier);
        return *ad;
    }

    // Shows the first loaded tier; with none loaded, requests _hf and shows nothing now. A
    // tier shown and closed before keeps its flag; the SDK ignores a second show.
    static void ShowFullScreen(W& w, const Slots& slots) {
        for (int t : {kTierHf, kTierMf, kTierLf}) {
            if (!(w.*slots[t].flag)) continue;
            if (auto& ad = w.*slots[t].advert) ad->Show();
            return;
        }
        static_cast<AdWaterfall&>(w).RequestTier(kTierHf);
    }
};

namespace {

using BannerSlots = TierSlots<AdmobBanner, eng::BannerView>;
const BannerSlots::Slots kBannerSlots{{
    {&AdmobBanner::bannerId_hf, &AdmobBanner::bannerView_hf, &AdmobBanner::showingBanner_hf},
    {&AdmobBanner::bannerId_mf, &AdmobBanner::bannerView_mf, &AdmobBanner::showingBanner_mf},
    {&AdmobBanner::bannerId_lf, &AdmobBanner::bannerView_lf, &AdmobBanner::showingBanner_lf},
}};

using CustomSlots = TierSlots<AdmobBannerCustom, eng::BannerView>;
const CustomSlots::Slots kCustomSlots{{
    {&AdmobBannerCustom::customBannerId_hf, &AdmobBannerCustom::customBannerView_hf, &AdmobBannerCustom::showingBanner_hf},
    {&AdmobBannerCustom::customBannerId_mf, &AdmobBannerCustom::customBannerView_mf, &AdmobBannerCustom::showingBanner_mf},
    {&AdmobBannerCustom::customBannerId_lf, &AdmobBannerCustom::customBannerView_lf, &AdmobBannerCustom::showingBanner_lf},
}};

using InterstitialSlots = TierSlots<AdmobInterstitial, eng::InterstitialAd>;
const InterstitialSlots::Slots kInterstitialSlots{{
    {&AdmobInterstitial::interstitialId_hf, &AdmobInterstitial::interstitial_hf, &AdmobInterstitial::adisLoaded_hf},
    {&AdmobInterstitial::interstitialId_mf, &AdmobInterstitial::interstitial_mf, &AdmobInterstitial::adisLoaded_mf},
    {&AdmobInterstitial::interstitialId_lf, &AdmobInterstitial::interstitial_lf, &AdmobInterstitial::adisLoaded_lf},
}};

using RewardedSlots = TierSlots<AdmobRewarded, eng::RewardedAd>;
const RewardedSlots::Slots kRewardedSlots{{
    {&AdmobRewarded::rewardedId_hf, &AdmobRewarded::rewardedAd_hf, &AdmobRewarded::adisLoaded_hf},
    {&AdmobRewarded::rewardedId_mf, &AdmobRewarded::rewardedAd_mf, &AdmobRewarded::adisLoaded_mf},
    {&AdmobRewarded::rewardedId_lf, &AdmobRewarded::rewardedAd_lf, &AdmobRewarded::adisLoaded_lf},
}};

}  // namespace

// --- AdmobBanner ------------------------------------------------------------------------------

void AdmobBanner::ShowBanner() { RequestBanner_hf(); }

void AdmobBanner::RequestTier(int tier) {
    BannerSlots::RequestBanner(*this, kBannerSlots, tier, kTestBannerId, eng::AdSize::Banner(),
                               TopBanner ? eng::AdPosition::Top : eng::AdPosition::Bottom);
}

void AdmobBanner::DestroyBanner() { BannerSlots::DestroyBanner(*this, kBannerSlots); }

// --- AdmobBannerCustom ------------------------------------------------------------------------

void AdmobBannerCustom::ShowCustomBanner() { RequestBanner_hf(); }

void AdmobBannerCustom::RequestTier(int tier) {
    CustomSlots::RequestBanner(*this, kCustomSlots, tier, kTestBannerId, eng::AdSize::MediumRectangle(),
                               eng::AdPosition::BottomRight);
}

void AdmobBannerCustom::DestroyCustomBanner() { CustomSlots::DestroyBanner(*this, kCustomSlots); }

// --- AdmobInterstitial ------------------------------------------------------------------------

void AdmobInterstitial::ShowInterstitial() { InterstitialSlots::ShowFullScreen(*this, kInterstitialSlots); }

void AdmobInterstitial::RequestTier(int tier) {
    // A closed advert is destroyed and only _hf is asked for again.
    auto closed = [](AdmobInterstitial& w, int t) {
        if (auto& ad = w.*kInterstitialSlots[t].advert) ad->Destroy();
        w.RequestInterstitial_hf();
    };
    InterstitialSlots::RequestFullScreen(*this, kInterstitialSlots, tier, kTestInterstitialId, closed)
        .LoadAd(eng::AdRequestBuilder().Build());
}

// --- AdmobRewarded ----------------------------------------------------------------------------

void AdmobRewarded::ShowRewardedVideo() { RewardedSlots::ShowFullScreen(*this, kRewardedSlots); }

void AdmobRewarded::RequestTier(int tier) {
    // The closed advert is kept; only _hf is asked for again.
    auto closed = [](AdmobRewarded& w, int) { w.RequestRewardedVideoAd_hf(); };
    eng::RewardedAd& ad = RewardedSlots::RequestFullScreen(*this, kRewardedSlots, tier, kTestRewardedId, closed);
    ad.OnUserEarnedReward = [](const eng::AdReward& reward) { eng::Log::Info(RewardLogLine(reward.amount, reward.type)); };
    ad.LoadAd(eng::AdRequestBuilder().Build());
}

void RegisterAdmobTypes(eng::TypeRegistry& registry) {
    registry.Register<AdmobBanner>("AdmobBanner")
        .Field("bannerId_lf", &AdmobBanner::bannerId_lf)
        .Field("bannerId_mf", &AdmobBanner::bannerId_mf)
        .Field("bannerId_hf", &AdmobBanner::bannerId_hf)
        .Field("TestAds", &AdmobBanner::TestAds)
        .Field("TopBanner", &AdmobBanner::TopBanner)
        .Operation("ShowBanner", &AdmobBanner::ShowBanner)
        .Operation("DestroyBanner", &AdmobBanner::DestroyBanner);

    registry.Register<AdmobBannerCustom>("AdmobBannerCustom")
        .Field("customBannerId_lf", &AdmobBannerCustom::customBannerId_lf)
        .Field("customBannerId_mf", &AdmobBannerCustom::customBannerId_mf)
        .Field("customBannerId_hf", &AdmobBannerCustom::customBannerId_hf)
        .Field("TestAds", &AdmobBannerCustom::TestAds)
        .Operation("ShowCustomBanner", &AdmobBannerCustom::ShowCustomBanner)
        .Operation("DestroyCustomBanner", &AdmobBannerCustom::DestroyCustomBanner);

    registry.Register<AdmobInterstitial>("AdmobInterstitial")
        .Field("interstitialId_lf", &AdmobInterstitial::interstitialId_lf)
        .Field("interstitialId_mf", &AdmobInterstitial::interstitialId_mf)
        .Field("interstitialId_hf", &AdmobInterstitial::interstitialId_hf)
        .Field("TestAds", &AdmobInterstitial::TestAds)
        .Operation("ShowInterstitial", &AdmobInterstitial::ShowInterstitial);

    registry.Register<AdmobRewarded>("AdmobRewarded")
        .Field("rewardedId_lf", &AdmobRewarded::rewardedId_lf)
        .Field("rewardedId_mf", &AdmobRewarded::rewardedId_mf)
        .Field("rewardedId_hf", &AdmobRewarded::rewardedId_hf)
        .Field("TestAds", &AdmobRewarded::TestAds)
        .Operation("ShowRewardedVideo", &AdmobRewarded::ShowRewardedVideo);
}

}  // namespace game
