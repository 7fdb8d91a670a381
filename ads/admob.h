// The four advert wrappers over the ads SDK: AdmobBanner, AdmobBannerCustom,
// AdmobInterstitial and AdmobRewarded. They sit on the ads facade's object, are filled in
// and driven only by AdsManager, and own one SDK advert object per tier (_hf, _mf, _lf).
// Results arrive only through the SDK's events; nothing is reported back to the callers.
#pragma once

#include <memory>
#include <string>

#include "ads/waterfall.h"
#include "platform/services/ads_sdk.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

// The ads SDK's published sample units, used whenever TestAds is set.
inline constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";

// Standard banner, 320 x 50, centred on the top or bottom edge.
class AdmobBanner : public AdWaterfall {
public:
    // --- settings (overwritten by AdsManager when it is created) ---
    std::string bannerId_lf;
    std::string bannerId_mf;
    std::string bannerId_hf;
    bool TestAds = false;
    bool TopBanner = false;  // top edge when set, else bottom edge

    // --- state: one view per tier, and which tier's view was loaded and shown ---
    std::unique_ptr<eng::BannerView> bannerView_lf;
    std::unique_ptr<eng::BannerView> bannerView_mf;
    std::unique_ptr<eng::BannerView> bannerView_hf;
    bool showingBanner_lf = false;
    bool showingBanner_mf = false;
    bool showingBanner_hf = false;

    // Requests _hf; the banner shows when a tier loads.
    void ShowBanner();
    // Destroys the view of the first showing tier (_hf, _mf, _lf); the flags stay.
    void DestroyBanner();

    void RequestBanner_hf() { RequestTier(kTierHf); }
    void RequestBanner_mf() { RequestTier(kTierMf); }
    void RequestBanner_lf() { RequestTier(kTierLf); }

protected:
    void RequestTier(int tier) override;
};

// Large banner: a medium rectangle, 300 x 250, always in the bottom-right corner.
class AdmobBannerCustom : public AdWaterfall {
public:
    std::string customBannerId_lf;
    std::string customBannerId_mf;
    std::string customBannerId_hf;
    bool TestAds = false;

    std::unique_ptr<eng::BannerView> customBannerView_lf;
    std::unique_ptr<eng::BannerView> customBannerView_mf;
    std::unique_ptr<eng::BannerView> customBannerView_hf;
    bool showingBanner_lf = false;
    bool showingBanner_mf = false;
    bool showingBanner_hf = false;

    void ShowCustomBanner();
    void DestroyCustomBanner();

    void RequestBanner_hf() { RequestTier(kTierHf); }
    void RequestBanner_mf() { RequestTier(kTierMf); }
    void RequestBanner_lf() { RequestTier(kTierLf); }

protected:
    void RequestTier(int tier) override;
};

// Full-screen interstitial.
class AdmobInterstitial : public AdWaterfall {
public:
    std::string interstitialId_lf;
    std::string interstitialId_mf;
    std::string interstitialId_hf;
    bool TestAds = false;

    std::unique_ptr<eng::InterstitialAd> interstitial_lf;
    std::unique_ptr<eng::InterstitialAd> interstitial_mf;
    std::unique_ptr<eng::InterstitialAd> interstitial_hf;
    bool adisLoaded_lf = false;
    bool adisLoaded_mf = false;
    bool adisLoaded_hf = false;

    // Shows the first loaded tier (_hf, _mf, _lf); with none loaded, requests _hf only.
    void ShowInterstitial();

    void RequestInterstitial_hf() { RequestTier(kTierHf); }
    void RequestInterstitial_mf() { RequestTier(kTierMf); }
    void RequestInterstitial_lf() { RequestTier(kTierLf); }

protected:
    void RequestTier(int tier) override;
};

// Full-screen rewarded video. A watched video grants nothing; it only writes a log line.
class AdmobRewarded : public AdWaterfall {
public:
    std::string rewardedId_lf;
    std::string rewardedId_mf;
    std::string rewardedId_hf;
    bool TestAds = false;

    std::unique_ptr<eng::RewardedAd> rewardedAd_lf;
    std::unique_ptr<eng::RewardedAd> rewardedAd_mf;
    std::unique_ptr<eng::RewardedAd> rewardedAd_hf;
    bool adisLoaded_lf = false;
    bool adisLoaded_mf = false;
    bool adisLoaded_hf = false;

    void ShowRewardedVideo();

    void RequestRewardedVideoAd_hf() { RequestTier(kTierHf); }
    void RequestRewardedVideoAd_mf() { RequestTier(kTierMf); }
    void RequestRewardedVideoAd_lf() { RequestTier(kTierLf); }

protected:
    void RequestTier(int tier) override;
};

// "HandleRewardedAdRewarded event received for <amount> <type>", the amount in its shortest
// exact decimal form (10, 2.5).
std::string RewardLogLine(double amount, const std::string& type);

// Registers this file's components with their fields and operations, for scene files.
void RegisterAdmobTypes(eng::TypeRegistry& registry);

}  // namespace game
