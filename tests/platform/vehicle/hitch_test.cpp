/*
 * Tows a trolley behind the fixture's car and checks that the hitch keeps the two together while
 * attached and lets go when told to. Each test settles the pair, changes the hitch or the car's
 * body, then steps time and compares positions or the gap the hitch reports.
 */
#include "car_fixture.h"
#include "platform/vehicle/hitch.h"

class HitchTest : public CarFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the hitch below is given the car it creates.
        CarFixture::SetUp();
        eng::Engine& e = game.engine();
        e.BeginCreation();
        trolley = &e.CreateObject("Trolly");
        trolley->transform().SetPosition({0, 0.8f, -5.0f});
        trolleyBody = &trolley->AddComponent<eng::Rigidbody>();
        trolleyBody->mass = 500;
        auto& box = trolley->AddComponent<eng::BoxCollider>();
        box.center = {0, 0.2f, 0};
        box.size = {1.6f, 0.6f, 2.4f};
        // Two runners side by side to stand on, so the trolley rests level behind its hitch.
        for (float x : {-0.6f, 0.6f}) {
            auto& runner = trolley->AddComponent<eng::SphereCollider>();
            // The runners reach down 0.4 + 0.4 = 0.8 below the trolley's origin, which matches its
            // starting height, so it begins resting on the ground.
            runner.center = {x, -0.4f, -0.8f};
            runner.radius = 0.4f;
        }
        hitch = &trolley->AddComponent<eng::TrailerHitch>();
        hitch->towingVehicle = carObject;
        // At rest this point is 0.8 + 0.2 = 1.0 above the ground, level with the tow point on a
        // car whose origin is on the ground.
        hitch->hitchPoint = {0, 0.2f, 1.8f};
        hitch->towPoint = {0, 1.0f, -2.4f};
        e.EndCreation();
    }
    eng::GameObject* trolley = nullptr;
    eng::Rigidbody* trolleyBody = nullptr;
    eng::TrailerHitch* hitch = nullptr;
};

TEST_F(HitchTest, TheTrolleyFollowsTheCarAtItsHitch) {
    SettleAndStart();
    EXPECT_LT(hitch->separation(), 0.2f);
    touch().gas = true;
    game.Step(4.0);
    EXPECT_GT(position().z, 5.0f);
    // Joined, the origins lie 2.4 + 1.8 = 4.2 apart, so a limit of 6 leaves room for some lag but
    // not for a lost trolley.
    EXPECT_GT(trolley->transform().position().z, position().z - 6.0f);
    EXPECT_LT(hitch->separation(), 0.3f);
}

TEST_F(HitchTest, ADetachedTrolleyStaysBehind) {
    SettleAndStart();
    EXPECT_TRUE(hitch->isHeld());
    hitch->Detach();
    EXPECT_FALSE(hitch->isHeld());
    float z = trolley->transform().position().z;
    touch().gas = true;
    game.Step(3.0);
    EXPECT_GT(position().z, 5.0f);
    EXPECT_NEAR(trolley->transform().position().z, z, 0.3f);
}

TEST_F(HitchTest, AHeldCarHoldsItsTrolleyBehindIt) {
    // The car cannot be pulled, so the trolley alone has to give way and come to rest at the
    // hitch.
    body->isKinematic = true;
    game.Step(2.0);
    EXPECT_LT(hitch->separation(), 0.2f);
    EXPECT_LT(trolleyBody->velocity().magnitude(), 0.1f);
}

TEST_F(HitchTest, AttachedAgainItIsTowedAgain) {
    SettleAndStart();
    hitch->Detach();
    // No pedal is pressed while they are apart, so the trolley is still close when it is attached
    // again.
    game.Step(0.5);
    hitch->Attach();
    EXPECT_TRUE(hitch->isHeld());
    touch().gas = true;
    game.Step(3.0);
    EXPECT_GT(position().z, 4.0f);
    EXPECT_LT(hitch->separation(), 0.3f);
}
