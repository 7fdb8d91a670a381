// The drone's dust: the emitter's rate, place and facing from its lift point.
#include <gtest/gtest.h>

#include <cmath>

#include "testkit/headless.h"
#include "vehicles/dust.h"
#include "vehicles/hover.h"

namespace {

using eng::Vector3;

class Dust : public ::testing::Test {
protected:
    testkit::HeadlessGame game;
    game::HoverEngine* lift = nullptr;
    eng::ParticleSystem* emitter = nullptr;
    game::DustParticles* dust = nullptr;

    // Builds a one-metre-thick ground box tilted about x, and a craft held at `height` above the
    // origin. The box centre is lowered by 0.5 / cos(slope), so the top face passes through the
    // origin at any slope: at 20° that is 0.532 m rather than 0.5.
    void Place(float height, float slope) {
        game.engine().BeginCreation();
        eng::GameObject& ground = game->CreateObject("slope");
        ground.transform().SetEulerAngles({slope, 0, 0});
        ground.AddComponent<eng::BoxCollider>().size = {40, 1, 40};
        ground.transform().SetPosition({0, -0.5f / std::cos(slope * eng::Mathf::Deg2Rad), 0});
        eng::GameObject& craft = game->CreateObject("craft");
        craft.transform().SetPosition({0, height, 0});
        auto& rb = craft.AddComponent<eng::Rigidbody>();
        // Kinematic, so the lift cannot push the craft off the height under test.
        rb.isKinematic = true;
        lift = &craft.AddComponent<game::HoverEngine>();
        lift->Body = &rb;
        lift->Exponent = 1;
        lift->MaxAngleDrift = 90;
        emitter = &game->CreateObject("dust").AddComponent<eng::ParticleSystem>();
        dust = &game->CreateObject("dustControl").AddComponent<game::DustParticles>();
        dust->DustEmitter = emitter;
        dust->Engine = lift;
        game.engine().EndCreation();
        game.frameTime = game->time().fixedDeltaTime;
        game.Frames(2);
    }
};

TEST_F(Dust, EmissionFollowsPowerByHeight) {
    struct Case {
        float height, rate;
    };
    // With Exponent 1 the power falls linearly over the 2 m reach, and the rate is 250 times the
    // power: at 0.5 m, (1 - 0.5 / 2) * 250 = 187.5.
    const Case cases[] = {{1, 125}, {0.5f, 187.5f}, {1.5f, 62.5f}, {10, 0}};
    for (const Case& c : cases) {
        Place(c.height, 0);
        EXPECT_NEAR(emitter->rateOverTime, c.rate, 1.0f) << "height " << c.height;
        // Only the craft goes; earlier ground boxes stay, but at slope 0 they coincide, so the
        // height measured is unchanged.
        game->Destroy(lift->gameObject());
        game.Frames(1);
    }
}

TEST_F(Dust, OnASlopeTheEmitterSitsOffTheGroundAlongItsNormalAndFacesAlongIt) {
    Place(1, 20);
    Vector3 n = eng::Quaternion::Euler(20, 0, 0) * Vector3::up();
    const eng::RaycastHit& g = lift->Ground();
    EXPECT_TRUE(eng::Approximately(g.normal, n, 1e-3f));
    EXPECT_TRUE(eng::Approximately(emitter->transform().position(), g.point + n * 0.5f, 1e-3f));
    EXPECT_TRUE(eng::Approximately(emitter->transform().forward(), n, 1e-3f));
}

TEST_F(Dust, AMissingEngineOrEmitterDoesNothing) {
    Place(1, 0);
    // A marker value: at 1 m a working engine would set 125, so any write to the rate shows.
    emitter->rateOverTime = 7;
    dust->Engine = nullptr;
    game.Frames(1);
    EXPECT_EQ(emitter->rateOverTime, 7);
}

}  // namespace
