// The shipped screens as the desktop player draws them: the briefing's heading is one line
// centred over its panel, and the daily reward calendar's icons fill their tiles in their
// day's colour while the controls' symbols stay on their plates.
#include <gtest/gtest.h>

#include <string>

#include "app/render/widget_view.h"
#include "frontend/daily_rewards.h"
#include "levelplay/prefs_keys.h"
#include "levelplay/typewriter.h"
#include "platform/services/prefs.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"
#include "testkit/headless.h"

namespace {

using app::render::CollectWidgets;
using app::render::WidgetShape;

constexpr float kWidth = 1280, kHeight = 720;

eng::ScreenRect RectOf(const eng::GameObject& go) {
    return go.GetComponent<eng::RectLayout>()->ScreenRectangle(kWidth, kHeight);
}

bool Within(const eng::GameObject* widget, const eng::GameObject& panel) {
    for (; widget; widget = widget->parentObject())
        if (widget == &panel) return true;
    return false;
}

TEST(DesktopScreens, BriefingHeadingIsOneLineCentredOverThePanel) {
    struct Case {
        const char* scene;
        int level;
    } cases[] = {{"Gameplay", 1}, {"Gameplay", 11}, {"C_Gameplay", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.level));
        testkit::HeadlessGame game;
        eng::PlayerPrefs::SetInt(game::keys::Mode, std::string(c.scene) == "Gameplay" ? 0 : 1);
        eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, c.level);
        ASSERT_TRUE(game->LoadSceneImmediate(c.scene));
        game.Step(0.5);
        game::BriefingScreen* briefing = nullptr;
        for (auto* b : game->FindObjectsOfType<game::BriefingScreen>())
            if (b->gameObject().activeInHierarchy()) briefing = b;
        ASSERT_NE(briefing, nullptr) << "no briefing shown";
        const std::string number = std::to_string(c.level);

        // Every label of the panel drawn in its top band: the heading alone, all of it (its
        // outline, drawn first, comes from the same label).
        ASSERT_TRUE(briefing->heading);
        const eng::GameObject& panel = *briefing->heading->gameObject().parentObject();
        const eng::ScreenRect p = RectOf(panel);
        const WidgetShape* heading = nullptr;
        const auto shapes = CollectWidgets(game.engine(), kWidth, kHeight);
        for (const WidgetShape& s : shapes) {
            const float middle = s.rect.y + s.rect.height / 2;
            if (s.kind != WidgetShape::Kind::Text || !Within(s.source, panel) || middle > p.y + p.height * 0.25f) continue;
            if (heading && heading->source != s.source)
                ADD_FAILURE() << "a second label in the heading: \"" << s.text << "\"";
            heading = &s;
        }
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text, "LEVEL " + number);
        EXPECT_EQ(heading->alignment, eng::TextAnchor::MiddleCenter);
        EXPECT_NEAR(heading->rect.x + heading->rect.width / 2, p.x + p.width / 2, 0.5f) << "heading off the centre";
    }
}

TEST(DesktopScreens, RewardIconsFillTheirTilesInTheirDaysColour) {
    testkit::HeadlessGame game;
    ASSERT_TRUE(game->LoadSceneImmediate("MainMenu"));
    game.Step(0.5);
    const auto shapes = CollectWidgets(game.engine(), kWidth, kHeight);
    int days = 0;
    for (auto* day : game->FindObjectsOfType<game::Pell_DailyRewardButton>()) {
        ASSERT_TRUE(day->rewardIcon);
        const eng::Image& icon = *day->rewardIcon;
        SCOPED_TRACE(icon.gameObject().name);
        ASSERT_FALSE(icon.sprite.empty()) << "no icon given";
        const eng::ScreenRect r = RectOf(icon.gameObject());
        const WidgetShape* picture = nullptr;
        for (const WidgetShape& s : shapes) {
            if (s.source != &icon.gameObject()) continue;
            EXPECT_EQ(s.kind, WidgetShape::Kind::Picture) << "a plate drawn under the icon";
            if (s.kind == WidgetShape::Kind::Picture) picture = &s;
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->picture, icon.sprite);
        EXPECT_NEAR(picture->rect.x, r.x, 0.5f);
        EXPECT_NEAR(picture->rect.y, r.y, 0.5f);
        EXPECT_NEAR(picture->rect.width, r.width, 0.5f);
        EXPECT_NEAR(picture->rect.height, r.height, 0.5f);
        // Bright on the day to claim, dimmed on the others, as the calendar paints them.
        EXPECT_EQ(picture->color, icon.color);
        ++days;
    }
    EXPECT_EQ(days, 7);
}

// The rule behind it: only a picture that is the whole widget loses its plate; the arrows a
// player holds, a pressed button's symbol and a stick's ring stay on theirs, smaller than it.
TEST(DesktopScreens, OnlyAPictureOnItsOwnFillsItsWidget) {
    struct Case {
        const char* name;
        bool button, held, stick, bare;
    } cases[] = {
        {"icon on its own", false, false, false, true},
        {"button", true, false, false, false},
        {"held arrow", false, true, false, false},
        {"stick", false, false, true, false},
    };
    testkit::HeadlessGame game;
    eng::GameObject& canvas = game->CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::GameObject& go = game->CreateObject(c.name, &canvas.transform());
        auto& layout = go.AddComponent<eng::RectLayout>();
        layout.sizeDelta = {200, 200};
        go.AddComponent<eng::Image>().sprite = "btn_left";
        if (c.button) go.AddComponent<eng::Button>();
        if (c.held) go.AddComponent<eng::PointerEvents>();
        if (c.stick) go.AddComponent<eng::Joystick>();
        const eng::ScreenRect r = RectOf(go);
        const WidgetShape* picture = nullptr;
        bool plate = false;
        const auto shapes = CollectWidgets(game.engine(), kWidth, kHeight);
        for (const WidgetShape& s : shapes) {
            if (s.source != &go) continue;
            if (s.kind == WidgetShape::Kind::Picture) picture = &s;
            if (s.kind == WidgetShape::Kind::RoundRect || s.kind == WidgetShape::Kind::Rect) plate = true;
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(plate, !c.bare);
        EXPECT_EQ(picture->rect.width >= r.width - 0.5f, c.bare) << "picture " << picture->rect.width << " of " << r.width;
        go.SetActive(false);
    }
}

}  // namespace
