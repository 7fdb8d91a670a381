/*
 * Builds one lasting object that carries the ads facade, its network wrappers and analytics, and
 * reads back what the simulated services recorded. MakeAdsAndAnalytics has to run first, because
 * the banner call reaches the facade through its static instance. The other functions only query
 * the engine's services.
 */
#include "gameplay_run_long.h"

#include "ads/admob.h"
#include "ads/ads_manager.h"
#include "ads/analytics_manager.h"
#include "ads/alt_network.h"
#include "platform/core/engine.h"
#include "platform/services/ads_sdk.h"
#include "platform/services/analytics.h"

namespace gameplay_test {

void MakeAdsAndAnalytics(eng::Engine& engine) {
    // Live units that fill quickly, so a second request could show what the first loaded.
    engine.Get<eng::AdsSdk>().network().SetPolicy({1.0, 0.05, 0.05, 7});
    // Creating everything inside this bracket makes every Awake on the object run before any
    // Start, as in a scene load.
    engine.BeginCreation();
    eng::GameObject& ads = engine.CreateObject("Ads");
    auto& facade = ads.AddComponent<game::AdsManager>();
    ads.AddComponent<game::AdmobInterstitial>();
    ads.AddComponent<game::AdmobBanner>();
    ads.AddComponent<game::AdmobBannerCustom>();
    ads.AddComponent<game::AdmobRewarded>();
    ads.AddComponent<game::AdsInitializer>();
    ads.AddComponent<game::AltInterstitial>();
    facade.adsType = game::AdsType::LiveAds;
    facade.InterstitialID_HF = "int-hf";
    facade.CustomBannerID_HF = "big-hf";
    facade.RewardedID_HF = "rew-hf";
    ads.AddComponent<game::AnalyticsManager>();
    // Without this the object would go away with the first scene change.
    engine.DontDestroyOnLoad(ads);
    engine.EndCreation();
}

std::vector<std::string> RecordedEvents(eng::Engine& engine) { return engine.Get<eng::AnalyticsSink>().recorded(); }

// Counts load requests, not ads shown; each comparison adds 0 or 1.
int AdLoads(eng::Engine& engine, AdKind kind) {
    const auto format = kind == AdKind::Interstitial ? eng::AdFormat::Interstitial : eng::AdFormat::Rewarded;
    int n = 0;
    for (auto& l : engine.Get<eng::AdsSdk>().loads()) n += l.format == format;
    return n;
}

void ShowLargeBanner(eng::Engine&) { game::AdsManager::instance->_ShowCustomBanner(); }

bool AnyBannerVisible(eng::Engine& engine) { return !engine.Get<eng::AdsSdk>().visibleBanners().empty(); }

}  // namespace gameplay_test
