/*
 * Puts one component in front of two advert networks. Awake collects the wrappers on its own
 * object and pushes the identifiers and test settings into them; Start then starts the ads SDK.
 * The underscore methods only forward, each behind one of two gates: adsLoaded for the SDK's four
 * wrappers, canShowAd for the second network. The settings have to be in place before the first
 * request, because the wrappers read them at the moment they ask for an advert.
 */
#include "ads/ads_manager.h"

#include "ads/admob.h"
#include "ads/alt_network.h"
#include "platform/data/registry.h"
#include "platform/services/ads_sdk.h"

namespace game {

void AdsManager::Awake() {
    instance = this;

    eng::GameObject& go = gameObject();
    admobInterstitial = go.GetComponent<AdmobInterstitial>();
    admobInterstitial.Label("AdsManager.admobInterstitial");
    admobBanner = go.GetComponent<AdmobBanner>();
    admobBanner.Label("AdsManager.admobBanner");
    admobBannerCustom = go.GetComponent<AdmobBannerCustom>();
    admobBannerCustom.Label("AdsManager.admobBannerCustom");
    admobRewarded = go.GetComponent<AdmobRewarded>();
    admobRewarded.Label("AdsManager.admobRewarded");
    adsInitializer = go.GetComponent<AdsInitializer>();
    adsInitializer.Label("AdsManager.adsInitializer");
    altInterstitial = go.GetComponent<AltInterstitial>();
    altInterstitial.Label("AdsManager.altInterstitial");

    // These are copies: a wrapper reads its own identifier each time it requests a tier, so
    // changing AdsManager's strings after this point has no effect on later requests.
    admobInterstitial->interstitialId_lf = InterstitialID_LF;
    admobInterstitial->interstitialId_mf = InterstitialID_MF;
    admobInterstitial->interstitialId_hf = InterstitialID_HF;
    admobBanner->bannerId_lf = BannerID_LF;
    admobBanner->bannerId_mf = BannerID_MF;
    admobBanner->bannerId_hf = BannerID_HF;
    admobBannerCustom->customBannerId_lf = CustomBannerID_LF;
    admobBannerCustom->customBannerId_mf = CustomBannerID_MF;
    admobBannerCustom->customBannerId_hf = CustomBannerID_HF;
    admobRewarded->rewardedId_lf = RewardedID_LF;
    admobRewarded->rewardedId_mf = RewardedID_MF;
    admobRewarded->rewardedId_hf = RewardedID_HF;
    // One live identifier serves both platforms. AdsInitializer chooses between the two fields in
    // its Start, so both must be written by then.
    adsInitializer->androidGameId = AltAdsID;
    adsInitializer->iOSGameId = AltAdsID;

    // Comes after the live copy so that the test game identifiers win. With LiveAds no flag is
    // written, and each component keeps the value it already had.
    if (adsType == AdsType::TestAds) {
        adsInitializer->androidGameId = adsInitializer->testAndroidGameId;
        adsInitializer->iOSGameId = adsInitializer->testIOSGameId;
        admobInterstitial->TestAds = true;
        admobBanner->TestAds = true;
        admobBannerCustom->TestAds = true;
        admobRewarded->TestAds = true;
        adsInitializer->testMode = true;
    }
    // Only Top is written; Bottom leaves TopBanner as it was, false unless the scene file set it.
    if (bannerPosition == BannerPosition::Top) admobBanner->TopBanner = true;
}

void AdsManager::Start() {
    try {
        // Only an exception thrown out of this call closes the adsLoaded gate; the status given to
        // the callback is not looked at.
        gameObject().engine().Get<eng::AdsSdk>().Initialize([](const eng::InitializationStatus&) {});
    } catch (...) {
        // No SDK adverts for the rest of the run; the player is told nothing.
        adsLoaded = false;
    }
}

void AdsManager::_ShowInterstitialAd() {
    // adsLoaded begins as true, so a call that comes before Start also goes through.
    if (adsLoaded) admobInterstitial->ShowInterstitial();
}

void AdsManager::_ShowBannerAd() {
    if (adsLoaded) admobBanner->ShowBanner();
}

void AdsManager::_ShowCustomBanner() {
    if (adsLoaded) admobBannerCustom->ShowCustomBanner();
}

void AdsManager::_DestroyCustomBannerAd() {
    if (adsLoaded) admobBannerCustom->DestroyCustomBanner();
}

void AdsManager::_DestroyBannerAd() {
    if (adsLoaded) admobBanner->DestroyBanner();
}

void AdsManager::_ShowRewardedAd() {
    if (adsLoaded) admobRewarded->ShowRewardedVideo();
}

void AdsManager::_ShowAltAd() {
    // Uses the second network's own gate, so this advert can still show after the ads SDK failed
    // to start.
    if (adsInitializer->canShowAd) altInterstitial->ShowAd();
}

void RegisterAdsManagerTypes(eng::TypeRegistry& registry) {
    using M = AdsManager;
    registry.Register<M>("AdsManager")
        .Field("adsType", &M::adsType, 2)
        .Field("bannerPosition", &M::bannerPosition, 2)
        .Field("AltAdsID", &M::AltAdsID)
        .Field("InterstitialID_LF", &M::InterstitialID_LF)
        .Field("InterstitialID_MF", &M::InterstitialID_MF)
        .Field("InterstitialID_HF", &M::InterstitialID_HF)
        .Field("BannerID_LF", &M::BannerID_LF)
        .Field("BannerID_MF", &M::BannerID_MF)
        .Field("BannerID_HF", &M::BannerID_HF)
        .Field("CustomBannerID_LF", &M::CustomBannerID_LF)
        .Field("CustomBannerID_MF", &M::CustomBannerID_MF)
        .Field("CustomBannerID_HF", &M::CustomBannerID_HF)
        .Field("RewardedID_LF", &M::RewardedID_LF)
        .Field("RewardedID_MF", &M::RewardedID_MF)
        .Field("RewardedID_HF", &M::RewardedID_HF)
        .Operation("_ShowInterstitialAd", &M::_ShowInterstitialAd)
        .Operation("_ShowBannerAd", &M::_ShowBannerAd)
        .Operation("_ShowCustomBanner", &M::_ShowCustomBanner)
        .Operation("_DestroyCustomBannerAd", &M::_DestroyCustomBannerAd)
        .Operation("_DestroyBannerAd", &M::_DestroyBannerAd)
        .Operation("_ShowRewardedAd", &M::_ShowRewardedAd)
        .Operation("_ShowAltAd", &M::_ShowAltAd);
}

}  // namespace game
