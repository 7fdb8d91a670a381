// AdsManager: the one entry point through which every screen shows and removes adverts. It
// sits on one object that survives scene changes, with the four advert wrappers and the
// second network's two components; on creation it fills them in, before its first frame it
// starts the ads SDK. Callers fire and forget: nothing reports whether an advert showed.
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class AdmobInterstitial;
class AdmobBanner;
class AdmobBannerCustom;
class AdmobRewarded;
class AdsInitializer;
class AltInterstitial;

enum class AdsType { TestAds = 0, LiveAds = 1 };
enum class BannerPosition { Top = 0, Bottom = 1 };

class AdsManager : public eng::Behaviour {
public:
    // The ads facade; set when its object is created, never cleared.
    static inline eng::Ref<AdsManager> instance;

private:
    bool adsLoaded = true;  // false once starting the SDK raised an error; never true again

public:
    AdsType adsType = AdsType::TestAds;
    BannerPosition bannerPosition = BannerPosition::Top;

private:
    eng::Ref<AdmobInterstitial> admobInterstitial;
    eng::Ref<AdmobBanner> admobBanner;
    eng::Ref<AdmobBannerCustom> admobBannerCustom;
    eng::Ref<AdmobRewarded> admobRewarded;
    eng::Ref<AdsInitializer> adsInitializer;
    eng::Ref<AltInterstitial> altInterstitial;

public:
    // --- settings: the second network's live game identifier and the ad unit identifiers
    std::string AltAdsID;
    std::string InterstitialID_LF, InterstitialID_MF, InterstitialID_HF;
    std::string BannerID_LF, BannerID_MF, BannerID_HF;
    std::string CustomBannerID_LF, CustomBannerID_MF, CustomBannerID_HF;
    std::string RewardedID_LF, RewardedID_MF, RewardedID_HF;

    // Finds the wrappers on its own object, so they must be there when it wakes: the object
    // is made in one creation batch, as scene files make it.
    void Awake() override;
    void Start() override;

    void _ShowInterstitialAd();
    void _ShowBannerAd();
    void _ShowCustomBanner();
    void _DestroyCustomBannerAd();
    void _DestroyBannerAd();
    void _ShowRewardedAd();
    void _ShowAltAd();

    // For the debug overlay and tests.
    bool AdsLoaded() const { return adsLoaded; }
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterAdsManagerTypes(eng::TypeRegistry& registry);

}  // namespace game
