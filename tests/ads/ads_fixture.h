// The ads object of the splash scene, built in code on a headless game: the facade first,
// then the four wrappers and the second network's two components, all in one creation
// batch as a scene file makes them. The simulated networks answer by script or policy.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/admob.h"
#include "ads/ads_manager.h"
#include "ads/alt_network.h"
#include "platform/services/ads_sdk.h"
#include "platform/services/second_ad_network.h"
#include "testkit/headless.h"

namespace adstest {

struct AdsObject {
    eng::GameObject* object = nullptr;
    game::AdsManager* manager = nullptr;
    game::AdmobInterstitial* interstitial = nullptr;
    game::AdmobBanner* banner = nullptr;
    game::AdmobBannerCustom* custom = nullptr;
    game::AdmobRewarded* rewarded = nullptr;
    game::AdsInitializer* initializer = nullptr;
    game::AltInterstitial* alt = nullptr;
};

// Live identifiers that tell the tiers apart in the network's load records.
inline void FillLiveIds(game::AdsManager& m) {
    m.AltAdsID = "alt-live";
    m.InterstitialID_HF = "int-hf";
    m.InterstitialID_MF = "int-mf";
    m.InterstitialID_LF = "int-lf";
    m.BannerID_HF = "ban-hf";
    m.BannerID_MF = "ban-mf";
    m.BannerID_LF = "ban-lf";
    m.CustomBannerID_HF = "big-hf";
    m.CustomBannerID_MF = "big-mf";
    m.CustomBannerID_LF = "big-lf";
    m.RewardedID_HF = "rew-hf";
    m.RewardedID_MF = "rew-mf";
    m.RewardedID_LF = "rew-lf";
}

class AdsTest : public ::testing::Test {
protected:
    testkit::HeadlessGame game;

    eng::AdsSdk& sdk() { return game->Get<eng::AdsSdk>(); }
    eng::SecondAdNetwork& second() { return game->Get<eng::SecondAdNetwork>(); }

    // Every load of both networks fills (or fails) after `latency` seconds.
    void Network(double fillRate, double latency = 0.5) {
        sdk().network().SetPolicy({fillRate, latency, latency, 7});
        second().network().SetPolicy({fillRate, latency, latency, 7});
    }

    // Live mode with the fixture's identifiers unless `configure` says otherwise.
    AdsObject MakeAds(const std::function<void(AdsObject&)>& configure = {}) {
        AdsObject a;
        game->BeginCreation();
        a.object = &game->CreateObject("Ads");
        a.manager = &a.object->AddComponent<game::AdsManager>();
        a.interstitial = &a.object->AddComponent<game::AdmobInterstitial>();
        a.banner = &a.object->AddComponent<game::AdmobBanner>();
        a.custom = &a.object->AddComponent<game::AdmobBannerCustom>();
        a.rewarded = &a.object->AddComponent<game::AdmobRewarded>();
        a.initializer = &a.object->AddComponent<game::AdsInitializer>();
        a.alt = &a.object->AddComponent<game::AltInterstitial>();
        a.manager->adsType = game::AdsType::LiveAds;
        FillLiveIds(*a.manager);
        a.initializer->testAndroidGameId = "alt-test-android";
        a.initializer->testIOSGameId = "alt-test-ios";
        if (configure) configure(a);
        game->DontDestroyOnLoad(*a.object);
        game->EndCreation();
        game.Frames(1);  // Start: the SDK and the second network begin starting
        return a;
    }

    // Unit identifiers of the SDK's loads, in order, of the units starting with `prefix`.
    std::vector<std::string> Loads(const std::string& prefix = "") {
        std::vector<std::string> out;
        for (auto& l : sdk().loads())
            if (l.unitId.rfind(prefix, 0) == 0) out.push_back(l.unitId);
        return out;
    }
    std::vector<double> LoadTimes(const std::string& unitId) {
        std::vector<double> out;
        for (auto& l : sdk().loads())
            if (l.unitId == unitId) out.push_back(l.time);
        return out;
    }
    std::uint64_t ShownId() {
        auto shown = sdk().fullScreenAdvert();
        return shown ? shown->id : 0;
    }
    // Closes the full-screen advert as the player does, once its button is there.
    void CloseAdvert() {
        for (int i = 0; i < 60 * 30 && !sdk().CloseFullScreenAdvert(); ++i) game.Frames(1);
        game.Frames(1);
    }
};

}  // namespace adstest
