// The farmer walked by the keys in the shipped gameplay scene: a held side key walks him in a
// straight line across the view while the view holds still, and W walks him towards what the
// camera looks at, also after the player has turned the view.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <cmath>

#include "app/desktop/input_map.h"
#include "levelplay/gameplay_manager.h"
#include "platform/media/renderers.h"
#include "platform/physics/character.h"
#include "testkit/headless.h"

namespace {

float Heading(eng::Vector3 d) { return std::atan2(d.x, d.z) * 57.29578f; }

float AngleBetween(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}

class WalkingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game->LoadSceneImmediate("Gameplay"));
        game.Step(0.5);
        gm = game::GameplayManager::instance.get();
        ASSERT_NE(gm, nullptr);
        // The start lines read: the farmer's controls are up.
        gm->MissionStartInstructions->SetActive(false);
        gm->FarmerControls->SetActive(true);
        farmer = &gm->PlayerFarmer->transform();
        lens = &gm->FarmerCamera->GetComponentsInChildren<eng::Camera>().at(0)->transform();
    }

    // Holds `key` for `seconds`; the farmer's way in four equal parts, as headings.
    std::vector<float> Hold(SDL_Keycode key, double seconds) {
        std::vector<float> headings;
        controls.Key(key, true);
        const int frames = static_cast<int>(seconds / game.frameTime), part = frames / 4;
        eng::Vector3 from = farmer->position();
        for (int i = 1; i <= frames; ++i) {
            controls.Apply(game.engine(), game.frameTime);
            game.Frames(1);
            if (i % part == 0) {
                headings.push_back(Heading(farmer->position() - from));
                from = farmer->position();
            }
        }
        controls.Key(key, false);
        controls.Apply(game.engine(), game.frameTime);
        game.Step(0.5);
        return headings;
    }

    float ViewHeading() const { return lens->eulerAngles().y; }

    testkit::HeadlessGame game;
    app::desktop::DesktopControls controls;
    game::GameplayManager* gm = nullptr;
    eng::Transform* farmer = nullptr;
    eng::Transform* lens = nullptr;
};

TEST_F(WalkingTest, ASideKeyHeldWalksAStraightLineAndTheViewHoldsStill) {
    struct Case {
        SDL_Keycode key;
        float offView;  // degrees clockwise from where the camera looks
    } cases[] = {{SDLK_d, 90}, {SDLK_a, -90}, {SDLK_s, 180}, {SDLK_w, 0}};
    for (const Case& c : cases) {
        const float view = ViewHeading();
        std::vector<float> way = Hold(c.key, 4);
        ASSERT_EQ(way.size(), 4u);
        for (float h : way) EXPECT_LT(AngleBetween(h, view + c.offView), 8) << "key " << c.key << ": walked " << h;
        EXPECT_LT(AngleBetween(ViewHeading(), view), 1) << "the view turned with the farmer";
    }
}

TEST_F(WalkingTest, WWalksWhereTheCameraLooksAfterTheViewIsTurned) {
    // The player drags the view 60 degrees round with the mouse, then lets go.
    for (int i = 0; i < 10; ++i) {
        controls.MouseMotion(60, 0);
        controls.Apply(game.engine(), game.frameTime);
        game.Frames(1);
    }
    game.Step(5);  // longer than any swing back would wait
    const float view = ViewHeading();
    auto* walker = gm->PlayerFarmer->GetComponent<eng::WalkingCharacter>();
    ASSERT_TRUE(walker->view);
    EXPECT_EQ(walker->view.get(), lens) << walker->view->gameObject().name;
    std::vector<float> way = Hold(SDLK_w, 1);
    for (std::size_t i = 0; i < way.size(); ++i)
        EXPECT_LT(AngleBetween(way[i], view), 8) << "part " << i << " walked " << way[i] << " with the view at " << view;
}

}  // namespace
