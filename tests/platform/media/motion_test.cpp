// A model's animation played by its object's Animator: the shipped crop plants grow from a
// seedling when the animator is switched on, hold their full size, and start again when it
// is switched on anew; a motion the model does not have is logged.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/media/animation.h"
#include "platform/media/model.h"
#include "platform/media/renderers.h"
#include "testkit/engine/headless_engine.h"

namespace {

class MotionTest : public ::testing::Test {
protected:
    MotionTest() { game->Add(std::make_unique<eng::ModelLibrary>(std::filesystem::path(FARMSIM_CONTENT_DIR) / "models")); }

    // A plant as the watering bushes place it: its animator off until watered.
    eng::Animator& Plant(const std::string& model, const std::string& motion, eng::Vector3 scale = eng::Vector3::one()) {
        game->BeginCreation();
        eng::GameObject& go = game->CreateObject("plant");
        go.transform().SetLocalScale(scale);
        auto& animator = go.AddComponent<eng::Animator>();
        animator.motion = motion;
        animator.SetEnabled(false);
        go.AddComponent<eng::MeshRenderer>().model = model;
        game->EndCreation();
        return animator;
    }
    float Height(eng::Animator& a) { return a.transform().localScale().y; }

    testkit::HeadlessEngine game;
};

TEST(Models, TheCropPlantsGrowFromASeedlingToTheirFullSize) {
    eng::ModelLibrary library(std::filesystem::path(FARMSIM_CONTENT_DIR) / "models");
    for (const char* name : {"crop_bush", "crop_bush_fruit", "crop_cotton"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto model = library.Load(name, error);
        ASSERT_TRUE(model) << error;
        const eng::ModelAnimation* grow = model->FindAnimation("grow");
        ASSERT_NE(grow, nullptr);
        eng::Vector3 first, half, last;
        ASSERT_TRUE(grow->ScaleAt(0, first));
        ASSERT_TRUE(grow->ScaleAt(grow->length / 2, half));
        ASSERT_TRUE(grow->ScaleAt(grow->length + 5, last));
        EXPECT_LT(first.y, 0.5f);
        EXPECT_GT(half.y, first.y);
        EXPECT_LT(half.y, last.y);
        EXPECT_FLOAT_EQ(last.y, 1);
        EXPECT_GT(grow->length, 1);
        eng::Vector3 ignored;
        EXPECT_FALSE(grow->PositionAt(0, ignored)) << "the plant grows where it stands";
    }
}

TEST_F(MotionTest, TheAnimatorSwitchedOnPlaysItsMotionAndHoldsTheLastPose) {
    eng::Animator& plant = Plant("crop_bush", "grow", {2, 2, 2});
    game.Frames(3);
    const float seedling = Height(plant);
    EXPECT_NEAR(seedling, 2 * 0.3f, 0.01f) << "waiting for water: the first pose, on the object's own scale";

    plant.SetEnabled(true);
    game.Step(1.0);
    const float growing = Height(plant);
    EXPECT_GT(growing, seedling);
    EXPECT_LT(growing, 2.0f);
    EXPECT_NEAR(plant.motionTime(), 1.0f, 0.05f);
    game.Step(5.0);
    EXPECT_FLOAT_EQ(Height(plant), 2.0f) << "grown, and kept so";

    // Switched off it stays; switched on again it grows again from the seedling.
    plant.SetEnabled(false);
    game.Step(1.0);
    EXPECT_FLOAT_EQ(Height(plant), 2.0f);
    plant.SetEnabled(true);
    game.Frames(1);
    EXPECT_LT(Height(plant), growing);
}

TEST_F(MotionTest, AMotionTheModelLacksIsLoggedAndMovesNothing) {
    eng::Animator& plant = Plant("crop_bush", "wither");
    plant.SetEnabled(true);
    game.Step(1.0);
    EXPECT_FLOAT_EQ(Height(plant), 1.0f);
    EXPECT_TRUE(game->log().Contains("Animator on \"plant\": motion \"wither\": model crop_bush has no such animation"));
}

}  // namespace
