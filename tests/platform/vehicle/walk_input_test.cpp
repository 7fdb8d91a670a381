// The on-screen joystick walks the farmer through JoystickWalkInput: in the step the
// joystick moves, only while the farmer is switched on, and not at all without a joystick.
#include <gtest/gtest.h>

#include "platform/physics/character.h"
#include "platform/physics/physics.h"
#include "platform/ui/joystick.h"
#include "platform/vehicle/walk_input.h"
#include "testkit/engine/headless_engine.h"

namespace {

using namespace eng;

class JoystickWalk : public ::testing::Test {
protected:
    void SetUp() override {
        game->CreateObject("ground").AddComponent<GroundCollider>();
        stick = &game->CreateObject("joystick").AddComponent<Joystick>();
        GameObject& farmer = game->CreateObject("farmer");
        input = &farmer.AddComponent<JoystickWalkInput>();
        input->joystick = stick;
        walker = &farmer.AddComponent<WalkingCharacter>();
        game.Step(0.5);  // standing on the ground
    }
    // Runs frames until the farmer has taken one more step (his input changes with it).
    void UntilTheInputIs(Vector2 expected) {
        for (int i = 0; i < 10 && !(walker->moveInput() == expected); ++i) game.Frames(1);
        ASSERT_EQ(walker->moveInput(), expected);
    }

    testkit::HeadlessEngine game;
    Joystick* stick = nullptr;
    JoystickWalkInput* input = nullptr;
    WalkingCharacter* walker = nullptr;
};

TEST_F(JoystickWalk, TheFarmerWalksInTheStepTheJoystickMoves) {
    stick->SetValue({1, 0});
    UntilTheInputIs({1, 0});
    EXPECT_FLOAT_EQ(walker->desiredVelocity().x, walker->walkSpeed);
    float x = walker->transform().position().x;
    game.Step(1.0);
    EXPECT_NEAR(walker->transform().position().x - x, walker->walkSpeed, 0.2f);

    stick->Release();
    UntilTheInputIs({0, 0});
    EXPECT_FLOAT_EQ(walker->desiredVelocity().x, 0);
}

TEST_F(JoystickWalk, ASwitchedOffFarmerIsNotWalked) {
    walker->SetEnabled(false);
    stick->SetValue({0, 1});
    game.Step(0.5);
    EXPECT_EQ(walker->moveInput(), Vector2(0, 0));
    walker->SetEnabled(true);
    UntilTheInputIs({0, 1});
}

TEST_F(JoystickWalk, WithoutAJoystickTheInputIsLeftToOthers) {
    input->joystick = nullptr;
    walker->SetMoveInput({-1, 0});
    stick->SetValue({1, 0});
    game.Step(0.5);
    EXPECT_EQ(walker->moveInput(), Vector2(-1, 0));
}

}  // namespace
