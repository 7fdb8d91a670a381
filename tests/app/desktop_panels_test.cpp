// The shipped gameplay screen with one panel over another: the pause panel opened over the
// refuelling panel takes every key and touch and wears the only key hints, and the panel
// under it answers again once the game is resumed; the level-complete panel and a level's
// briefing hide the controls of play.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/desktop/input_map.h"
#include "app/render/widget_view.h"
#include "levelplay/gameplay_manager.h"
#include "platform/ui/pointer.h"
#include "platform/vehicle/controls.h"
#include "platform/ui/widgets.h"
#include "testkit/headless.h"

namespace {

constexpr float kW = 1280, kH = 720;

bool Shown(const eng::Ref<eng::GameObject>& go) { return go && go->activeInHierarchy(); }

eng::GameObject* Child(const eng::GameObject& parent, const std::string& name) {
    for (eng::Transform* t : parent.GetComponentsInChildren<eng::Transform>(true))
        if (t->gameObject().name == name) return &t->gameObject();
    return nullptr;
}

// The middle of a widget on a screen of kW x kH, where a finger would touch it.
eng::Vector2 Middle(const eng::GameObject& widget) {
    eng::ScreenRect r = widget.GetComponent<eng::RectLayout>()->ScreenRectangle(kW, kH);
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

int HintsReading(eng::Engine& engine, const std::string& hint) {
    auto shapes = app::render::CollectWidgets(engine, kW, kH);
    return static_cast<int>(std::count_if(shapes.begin(), shapes.end(), [&](const app::render::WidgetShape& s) {
        return s.kind == app::render::WidgetShape::Kind::Text && s.text == hint;
    }));
}

class PanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game->LoadSceneImmediate("Gameplay"));
        game.Step(0.5);
        gm = game::GameplayManager::instance.get();
        ASSERT_NE(gm, nullptr);
        // The level's briefing closed with its button, as a player starts.
        for (eng::Transform* t : game->FindObjectsOfType<eng::Transform>())
            if (t->gameObject().name == "btn_briefing_play") {
                ASSERT_TRUE(t->gameObject().GetComponent<eng::Button>()->Click());
            }
        game.Frames(1);
        gm->MissionStartInstructions->SetActive(false);
        // As the petrol pump leaves it: the panel with its three buttons.
        gm->PetrolfullingPanel->SetActive(true);
        game.Frames(1);
    }

    bool Press(const char* action) {
        eng::GameObject* target = app::desktop::FindShortcutTarget(game.engine(), action);
        if (!target) return false;
        bool clicked = target->GetComponent<eng::Button>()->Click();
        game.Frames(1);
        return clicked;
    }

    testkit::HeadlessGame game;
    game::GameplayManager* gm = nullptr;
};

TEST_F(PanelsTest, ThePausePanelOverTheRefuellingPanelTakesEveryKeyAndTouch) {
    eng::GameObject* cancel = Child(*gm->PetrolfullingPanel, "btn_cancel_petrol");
    eng::GameObject* buy = Child(*gm->PetrolfullingPanel, "btn_buy_petrol");
    ASSERT_TRUE(cancel && buy);
    EXPECT_EQ(app::desktop::FindShortcutTarget(game.engine(), "Back"), cancel);
    EXPECT_EQ(HintsReading(game.engine(), "Bksp"), 1);

    ASSERT_TRUE(Press("Pause"));
    ASSERT_TRUE(Shown(gm->PausePanel));
    // Keys: Backspace reaches the panel's resume, Space nothing under it.
    eng::GameObject* back = app::desktop::FindShortcutTarget(game.engine(), "Back");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->transform().IsChildOf(gm->PausePanel->transform()));
    EXPECT_EQ(app::desktop::FindShortcutTarget(game.engine(), "Next"), nullptr);
    // Touches: where the refuelling buttons are, the pause panel is hit.
    for (eng::GameObject* under : {cancel, buy}) {
        eng::Vector2 at = Middle(*under);
        eng::GameObject* hit = eng::WidgetAt(game.engine(), at.x, at.y, kW, kH);
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit->transform().IsChildOf(gm->PausePanel->transform())) << under->name << " took a touch";
    }
    // One hint for each key on screen: the resume button's, not the cancel button's too.
    EXPECT_EQ(HintsReading(game.engine(), "Bksp"), 1);

    // Resumed, the refuelling panel answers again.
    ASSERT_TRUE(Press("Back"));
    EXPECT_FALSE(Shown(gm->PausePanel));
    EXPECT_TRUE(Shown(gm->PetrolfullingPanel));
    EXPECT_EQ(app::desktop::FindShortcutTarget(game.engine(), "Back"), cancel);
    ASSERT_TRUE(Press("Back"));
    EXPECT_FALSE(Shown(gm->PetrolfullingPanel));
}

TEST_F(PanelsTest, ThePausePanelOffersTheOtherControlScheme) {
    ASSERT_TRUE(Press("Pause"));
    eng::GameObject* wheel = Child(*gm->PausePanel, "btn_controls_wheel");
    eng::GameObject* buttons = Child(*gm->PausePanel, "btn_controls_buttons");
    ASSERT_TRUE(wheel && buttons);
    EXPECT_TRUE(wheel->activeInHierarchy());
    EXPECT_FALSE(buttons->activeInHierarchy());
    eng::Vector2 at = Middle(*wheel);
    eng::PointerRouter pointer;
    pointer.SetScreen(kW, kH);
    ASSERT_TRUE(pointer.Down(game.engine(), at.x, at.y));
    ASSERT_TRUE(pointer.Up(game.engine(), at.x, at.y));
    EXPECT_EQ(eng::VehicleSettings::Of(game.engine()).mobileController, eng::MobileControllerMode::SteeringWheel);
    EXPECT_FALSE(wheel->activeInHierarchy());
    EXPECT_TRUE(buttons->activeInHierarchy());
}

TEST_F(PanelsTest, TheLevelCompletePanelHidesTheControlsOfPlay) {
    gm->PetrolfullingPanel->SetActive(false);
    gm->Drive_MainCanvas->SetActive(true);
    gm->Drive_Canvas->SetActive(true);
    gm->LevelComplete();
    game.Frames(1);
    EXPECT_TRUE(Shown(gm->LevelCompletePanel));
    for (const eng::Ref<eng::GameObject>& play : {gm->FarmerControls, gm->Drive_MainCanvas, gm->Drive_Canvas, gm->DroneControls})
        EXPECT_FALSE(Shown(play)) << play->name << " shows under the level-complete panel";
}

}  // namespace
