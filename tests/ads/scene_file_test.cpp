// The ads object as the splash scene's file writes it: every ads type and field is known to
// the type registry, and a button bound to a facade operation reaches it.
#include "ads_fixture.h"

#include "platform/data/content.h"

namespace {

using adstest::AdsTest;
using SceneFileTest = AdsTest;

// Parses an inline scene through the content library, builds its objects in the engine and checks
// the values that end up in the components, then sends a click through a binding to see a banner
// appear. The same JSON string serves the loading test and, with one value altered, the fault
// test, while the bindable operations are looked up in the type registry alone. Its ids all
// differ, so a check on one of them shows which field reached which component.
constexpr const char* kAdsScene = R"({
  "format": 1,
  "objects": [
    {"id": "ads", "name": "AdsManager", "components": [
      {"type": "AdsManager", "fields": {"adsType": 1, "bannerPosition": 1, "AltAdsID": "alt-file",
        "InterstitialID_HF": "f-int-hf", "InterstitialID_MF": "f-int-mf", "InterstitialID_LF": "f-int-lf",
        "BannerID_HF": "f-ban-hf", "BannerID_MF": "f-ban-mf", "BannerID_LF": "f-ban-lf",
        "CustomBannerID_HF": "f-big-hf", "CustomBannerID_MF": "f-big-mf", "CustomBannerID_LF": "f-big-lf",
        "RewardedID_HF": "f-rew-hf", "RewardedID_MF": "f-rew-mf", "RewardedID_LF": "f-rew-lf"}},
      {"type": "AdmobInterstitial"},
      {"type": "AdmobBanner"},
      {"type": "AdmobBannerCustom"},
      {"type": "AdmobRewarded"},
      {"type": "AdsInitializer", "fields": {"testAndroidGameId": "t-a", "testIOSGameId": "t-i"}},
      {"type": "AltInterstitial"},
      {"type": "AnalyticsManager"}
    ]}
  ]
})";

TEST_F(SceneFileTest, AdsObjectFromAFileIsFilledInAndServesABoundButton) {
    auto& library = game->Get<eng::ContentLibrary>();
    std::vector<std::string> faults;
    auto tree = library.Parse(kAdsScene, "ads.json", faults);
    ASSERT_NE(tree, nullptr) << (faults.empty() ? "" : faults.front());
    eng::GameObject* root = eng::BuildObjects(game.engine(), *tree);
    ASSERT_NE(root, nullptr);
    // Loads are filled after 0.2 s, so the second stepped after the click is long enough for the
    // banner.
    Network(1.0, 0.2);
    game.Frames(1);

    auto* banner = root->GetComponent<game::AdmobBanner>();
    ASSERT_NE(banner, nullptr);
    // The file gives AdmobBanner no fields, so this id can only have come through AdsManager's
    // BannerID_HF.
    EXPECT_EQ(banner->bannerId_hf, "f-ban-hf");
    EXPECT_FALSE(banner->TestAds);
    EXPECT_FALSE(banner->TopBanner);  // bottom edge
    EXPECT_EQ(root->GetComponent<game::AdmobRewarded>()->rewardedId_lf, "f-rew-lf");
    // AltAdsID wins over the file's own testAndroidGameId, "t-a".
    EXPECT_EQ(root->GetComponent<game::AdsInitializer>()->androidGameId, "alt-file");

    eng::Binding click;
    click.object = root;
    click.component = "AdsManager";
    click.operation = "_ShowBannerAd";
    EXPECT_TRUE(game->Get<eng::TypeRegistry>().Invoke(click));
    game.Step(1);
    auto visible = sdk().visibleBanners();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].unitId, "f-ban-hf");
    EXPECT_EQ(visible[0].position, eng::AdPosition::Bottom);
}

TEST_F(SceneFileTest, EveryFacadeOperationIsBindable) {
    const eng::ComponentType* type = game->Get<eng::TypeRegistry>().Find("AdsManager");
    ASSERT_NE(type, nullptr);
    for (const char* op : {"_ShowInterstitialAd", "_ShowBannerAd", "_ShowCustomBanner", "_DestroyCustomBannerAd",
                           "_DestroyBannerAd", "_ShowRewardedAd", "_ShowAltAd"}) {
        const eng::OperationInfo* info = type->FindOperation(op);
        ASSERT_NE(info, nullptr) << op;
        EXPECT_FALSE(info->takesInt) << op;
    }
}

TEST_F(SceneFileTest, OutOfRangeAdsTypeIsAFaultNamingTheField) {
    std::string text = kAdsScene;
    // The 12 characters replaced are exactly the quoted name, colon, space and digit. If the scene
    // text were respaced, find would return npos and replace would throw instead of testing an
    // unchanged scene.
    text.replace(text.find("\"adsType\": 1"), 12, "\"adsType\": 5");
    std::vector<std::string> faults;
    EXPECT_EQ(game->Get<eng::ContentLibrary>().Parse(text, "ads.json", faults), nullptr);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.front().find("adsType"), std::string::npos) << faults.front();
}

}  // namespace
