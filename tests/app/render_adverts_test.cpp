// Adverts as the desktop player shows them: banners at their edge and corner of the
// window, a full-screen advert over everything that takes every click and key, and only its
// close button (once it has one) closing it; and no menu button hidden under the banner.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/render/advert_view.h"
#include "app/screen_controls.h"
#include "platform/ui/widgets.h"
#include "platform/services/ads_sdk.h"
#include "testkit/headless.h"

namespace {

using app::render::AdvertBox;

class DesktopAdvertsTest : public ::testing::Test {
protected:
    testkit::HeadlessGame game;
    eng::AdsSdk& sdk = game->Get<eng::AdsSdk>();
    void SetUp() override { sdk.network().SetPolicy({1.0, 0.1, 0.1, 1}); }
};

TEST_F(DesktopAdvertsTest, BannerStripAtItsEdgeAndMediumRectangleInItsCorner) {
    eng::BannerView strip(sdk, "strip", eng::AdSize::Banner(), eng::AdPosition::Bottom);
    eng::BannerView box(sdk, "box", eng::AdSize::MediumRectangle(), eng::AdPosition::BottomRight);
    strip.LoadAd({});
    box.LoadAd({});
    game.Step(0.5);
    strip.Show();
    box.Show();
    for (auto [w, h] : {std::pair{1280.0f, 720.0f}, std::pair{1920.0f, 1080.0f}, std::pair{640.0f, 360.0f}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto boxes = app::render::CollectAdverts(game.engine(), w, h);
        ASSERT_EQ(boxes.size(), 2u);
        const AdvertBox* bottom = nullptr;
        const AdvertBox* corner = nullptr;
        for (const AdvertBox& b : boxes) (b.width > b.height * 3 ? bottom : corner) = &b;
        ASSERT_TRUE(bottom && corner);
        EXPECT_NEAR(bottom->y + bottom->height, h, 1.5f);
        EXPECT_NEAR(bottom->x + bottom->width / 2, w / 2, 1.5f);
        EXPECT_NEAR(corner->x + corner->width, w, 1.5f);
        EXPECT_NEAR(corner->y + corner->height, h, 1.5f);
        EXPECT_NEAR(corner->width / corner->height, 300.0f / 250.0f, 0.02f);
        // Each keeps its share of the window as on a phone screen of that shape: the banner a
        // strip, the rectangle a corner, in a small window as in a large one.
        EXPECT_NEAR(bottom->height / h, 50.0f / 720.0f, 0.003f);
        EXPECT_NEAR(corner->height / h, 250.0f / 720.0f, 0.003f);
        EXPECT_FALSE(app::render::FullScreenAdvertUp(game.engine()));
    }
}

TEST_F(DesktopAdvertsTest, FullScreenAdvertTakesEveryClickUntilItsCloseButton) {
    eng::InterstitialAd ad(sdk, "between-levels");
    int closed = 0;
    ad.OnAdClosed = [&] { ++closed; };
    ad.LoadAd({});
    game.Step(0.5);
    ad.Show();
    ASSERT_TRUE(app::render::FullScreenAdvertUp(game.engine()));
    // No close button during the interstitial's wait: every click and key is taken.
    EXPECT_NE(app::render::CollectAdverts(game.engine(), 1280, 720).back().text, "X");
    EXPECT_TRUE(app::render::ClickAdverts(game.engine(), 1260, 20, 1280, 720));
    EXPECT_FALSE(app::render::CloseAdvertFromKeys(game.engine()));
    game.Step(sdk.interstitialCloseWait + 0.1);
    ASSERT_TRUE(app::render::FullScreenAdvertUp(game.engine()));
    auto boxes = app::render::CollectAdverts(game.engine(), 1280, 720);
    ASSERT_FALSE(boxes.empty());
    const AdvertBox& cover = boxes.front();
    EXPECT_FLOAT_EQ(cover.width, 1280);
    EXPECT_FLOAT_EQ(cover.height, 720);
    const AdvertBox& close = boxes.back();
    EXPECT_EQ(close.text, "X");

    EXPECT_TRUE(app::render::ClickAdverts(game.engine(), 640, 360, 1280, 720));  // taken, nothing else
    EXPECT_TRUE(app::render::FullScreenAdvertUp(game.engine()));
    EXPECT_TRUE(app::render::ClickAdverts(game.engine(), close.x + close.width / 2, close.y + close.height / 2, 1280, 720));
    EXPECT_FALSE(app::render::FullScreenAdvertUp(game.engine()));
    game.Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(app::render::ClickAdverts(game.engine(), 640, 360, 1280, 720));  // the game's again
}

TEST_F(DesktopAdvertsTest, FullScreenAdvertFillsSmallAndLargeWindowsWithItsCloseButtonInReach) {
    // Points: a small window, a desktop's, a phone's held sideways and upright.
    for (auto [w, h] : {std::pair{640.0f, 360.0f}, std::pair{1280.0f, 720.0f}, std::pair{915.0f, 412.0f},
                        std::pair{412.0f, 915.0f}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        eng::InterstitialAd ad(sdk, "between-levels");
        ad.LoadAd({});
        game.Step(0.5);
        ad.Show();
        game.Step(sdk.interstitialCloseWait + 0.1);
        ASSERT_TRUE(app::render::FullScreenAdvertUp(game.engine()));
        auto boxes = app::render::CollectAdverts(game.engine(), w, h);
        ASSERT_FALSE(boxes.empty());
        EXPECT_FLOAT_EQ(boxes.front().width, w);
        EXPECT_FLOAT_EQ(boxes.front().height, h);
        for (const AdvertBox& b : boxes) {
            SCOPED_TRACE(b.text);
            if (!b.text.empty()) {
                EXPECT_LE(b.fontSize, b.height * 0.8f) << "its text overflows its box";
            }
        }
        const AdvertBox& close = boxes.back();
        ASSERT_EQ(close.text, "X");
        EXPECT_GE(close.width, app::kMinTouchPoints) << "too small for a finger";
        EXPECT_GE(close.height, app::kMinTouchPoints) << "too small for a finger";
        EXPECT_GE(close.x, 0.0f);
        EXPECT_GE(close.y, 0.0f);
        EXPECT_LE(close.x + close.width, w);
        EXPECT_LE(close.y + close.height, h);
        EXPECT_TRUE(app::render::ClickAdverts(game.engine(), close.x + close.width / 2, close.y + close.height / 2, w, h));
        EXPECT_FALSE(app::render::FullScreenAdvertUp(game.engine()));
        game.Frames(1);
    }
}

// A full-screen advert looks like an advert: a picture, a product's name and line, and
// never the unit's id it was loaded for (which means nothing to a player).
TEST_F(DesktopAdvertsTest, FullScreenAdvertsShowAPictureAndATitleAndNeverTheUnitId) {
    struct Case {
        const char* unit;
        bool rewarded;
    } cases[] = {{"ca-app-pub-3940256099942544/1033173712", false}, {"ca-app-pub-3940256099942544/5224354917", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        std::optional<eng::InterstitialAd> between;
        std::optional<eng::RewardedAd> reward;
        if (c.rewarded) {
            reward.emplace(sdk, c.unit);
            reward->LoadAd({});
        } else {
            between.emplace(sdk, c.unit);
            between->LoadAd({});
        }
        game.Step(0.5);
        c.rewarded ? reward->Show() : between->Show();
        ASSERT_TRUE(app::render::FullScreenAdvertUp(game.engine()));
        auto boxes = app::render::CollectAdverts(game.engine(), 1280, 720);
        int pictures = 0;
        std::string texts;
        for (const AdvertBox& b : boxes) {
            if (!b.picture.empty()) ++pictures;
            texts += b.text + "|";
        }
        EXPECT_EQ(pictures, 1);
        EXPECT_EQ(texts.find("ca-app-pub"), std::string::npos) << texts;
        EXPECT_EQ(texts.find(c.unit), std::string::npos) << texts;
        // A title that is a product's name, in letters large enough to read.
        bool title = false;
        for (const AdvertBox& b : boxes)
            if (b.fontSize >= 30 && b.text.size() > 3 && b.text != "X") title = true;
        EXPECT_TRUE(title) << texts;
        if (c.rewarded) {
            EXPECT_NE(texts.find("on its way"), std::string::npos) << "the wait is not said";
        }
        game.Step((c.rewarded ? sdk.rewardedVideoLength : sdk.interstitialCloseWait) + 0.1);
        EXPECT_EQ(app::render::CollectAdverts(game.engine(), 1280, 720).back().text, "X");
        EXPECT_TRUE(app::render::CloseAdvertFromKeys(game.engine()));
        game.Frames(1);
    }
}

TEST_F(DesktopAdvertsTest, RewardedVideoCannotBeClosedBeforeItHasPlayed) {
    eng::RewardedAd ad(sdk, "free-cash");
    ad.LoadAd({});
    game.Step(0.5);
    ad.Show();
    ASSERT_TRUE(app::render::FullScreenAdvertUp(game.engine()));
    EXPECT_FALSE(app::render::CloseAdvertFromKeys(game.engine()));
    for (const AdvertBox& b : app::render::CollectAdverts(game.engine(), 1280, 720)) EXPECT_NE(b.text, "X");
    game.Step(sdk.rewardedVideoLength + 0.1);
    EXPECT_TRUE(app::render::CloseAdvertFromKeys(game.engine()));
    EXPECT_FALSE(app::render::FullScreenAdvertUp(game.engine()));
}

// The menus show the standard banner at the bottom edge while the player picks: none of
// their buttons may sit under it, where it would hide the button's label and take its clicks.
TEST_F(DesktopAdvertsTest, NoMenuButtonLiesUnderTheBanner) {
    eng::BannerView strip(sdk, "strip", eng::AdSize::Banner(), eng::AdPosition::Bottom);
    strip.LoadAd({});
    game.Step(0.5);
    strip.Show();
    for (const char* scene : {"MainMenu", "Garage", "LevelSelection"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(game.engine().LoadSceneImmediate(scene));
        game.Frames(2);
        for (auto [w, h] : {std::pair{1280.0f, 720.0f}, std::pair{1920.0f, 1080.0f}}) {
            auto boxes = app::render::CollectAdverts(game.engine(), w, h);
            ASSERT_FALSE(boxes.empty()) << "the menu shows no banner";
            for (eng::Button* button : game.engine().FindObjectsOfType<eng::Button>()) {
                const auto* layout = button->gameObject().GetComponent<eng::RectLayout>();
                ASSERT_NE(layout, nullptr);
                const eng::ScreenRect r = layout->ScreenRectangle(w, h);
                for (const AdvertBox& b : boxes) {
                    bool apart = r.x + r.width <= b.x || b.x + b.width <= r.x || r.y + r.height <= b.y || b.y + b.height <= r.y;
                    EXPECT_TRUE(apart) << button->gameObject().name << " at width " << w;
                }
            }
        }
    }
}

}  // namespace
