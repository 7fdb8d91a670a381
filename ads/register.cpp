#include "ads/register.h"

#include "ads/admob.h"
#include "ads/ads_manager.h"
#include "ads/analytics_manager.h"
#include "ads/alt_network.h"

namespace game {

void RegisterAdsTypes(eng::TypeRegistry& registry) {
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

    registry.Register<AdsInitializer>("AdsInitializer")
        .Field("androidGameId", &AdsInitializer::androidGameId)
        .Field("iOSGameId", &AdsInitializer::iOSGameId)
        .Field("testAndroidGameId", &AdsInitializer::testAndroidGameId)
        .Field("testIOSGameId", &AdsInitializer::testIOSGameId)
        .Field("testMode", &AdsInitializer::testMode);

    registry.Register<AltInterstitial>("AltInterstitial")
        .Field("androidAdUnitId", &AltInterstitial::androidAdUnitId)
        .Field("iOSAdUnitId", &AltInterstitial::iOSAdUnitId)
        .Operation("LoadAd", &AltInterstitial::LoadAd)
        .Operation("ShowAd", &AltInterstitial::ShowAd);

    registry.Register<AnalyticsManager>("AnalyticsManager");
}

}  // namespace game
