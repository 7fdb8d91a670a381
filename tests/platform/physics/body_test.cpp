/*
 * Runs bodies, joints, ray casts and a walking character through the shared physics fixture and
 * compares the outcome with values worked out by hand. A step lasts 0.02 s, so fifty steps make
 * one second, and most expected distances and speeds follow from that. Tests build their objects,
 * step the world so that changes reach it, and then read transforms, velocities or ray hits.
 * Gravity is off for a box unless its last argument turns it on, which keeps the force tests free
 * of falling.
 */
#include <cmath>

#include "physics_fixture.h"
#include "platform/physics/character.h"

namespace physics_test {
namespace {

using Bodies = PhysicsFixture;

TEST_F(Bodies, FallsUnderGravityAndRestsOnTheGround) {
    Ground();
    Rigidbody& crate = Box("crate", {0, 5, 0}, {1, 1, 1}, "Body", true);
    Steps(10);
    // Ten steps are 0.2 s, which gives about -2 m/s. The later 200 steps are four times what the
    // drop of 4.5 m needs, so the crate has settled with its centre half its height above the
    // ground.
    EXPECT_LT(crate.velocity().y, -1.0f);
    Steps(200);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

// Scene files list a body's collider before its Rigidbody: the collider waits for the body
// instead of standing as static in between, and one whose body never comes (switched off
// before its turn) stands as static from the next step.
TEST_F(Bodies, AColliderListedBeforeItsBodyIsPartOfItFromTheStart) {
    // Stands between the collider and the body in the component list, so its OnEnable runs after
    // the collider's and before the body's turn. It can find the body only because the whole
    // object is assembled before anything in the batch is enabled.
    struct SwitchOffBody final : Behaviour {
        void OnEnable() override { gameObject().GetComponent<Rigidbody>()->SetEnabled(false); }
    };
    Ground();
    // Counted after Ground, so that the ground's own collider is not taken for one made by the
    // crate or the post.
    const std::size_t statics = world().staticColliderCount();
    // Between BeginCreation and EndCreation the objects are put together without being enabled, as
    // when a scene file is loaded. Without the batch each collider would be enabled before its
    // body had been added.
    engine().BeginCreation();
    GameObject& crate = engine().CreateObject("crate");
    crate.transform().SetPosition({0, 5, 0});
    BoxCollider& crateBox = crate.AddComponent<BoxCollider>();
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    GameObject& post = engine().CreateObject("post");
    post.transform().SetPosition({3, 0.5f, 0});
    BoxCollider& postBox = post.AddComponent<BoxCollider>();
    post.AddComponent<SwitchOffBody>();
    post.AddComponent<Rigidbody>();
    engine().EndCreation();
    EXPECT_EQ(world().staticColliderCount(), statics) << "nothing made static on the way";
    EXPECT_EQ(crateBox.attachedRigidbody(), &body);

    Steps(1);
    // Only the crate has a living body. The post's collider has given up waiting by now and counts
    // as one more static.
    EXPECT_EQ(world().bodyCount(), 1u);
    EXPECT_EQ(world().staticColliderCount(), statics + 1) << "the post stands as static";
    EXPECT_EQ(postBox.attachedRigidbody(), nullptr);
    Steps(200);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST_F(Bodies, MovingBodyMadeKinematicStopsAndStaysThenFallsWhenReleased) {
    // The ground is put far below, so that nothing but the kinematic switch can stop the crate
    // during the test.
    Ground(-100);
    Rigidbody& crate = Box("crate", {0, 10, 0}, {1, 1, 1}, "Body", true);
    crate.SetVelocity({3, 0, 0});
    Steps(25);
    ASSERT_LT(crate.velocity().y, -1.0f);
    crate.isKinematic = true;
    // The switch takes effect with a step, so the position to compare with is read after this one.
    Steps(1);
    Vector3 held = crate.transform().position();
    Steps(100);
    EXPECT_TRUE(Approximately(crate.transform().position(), held, 1e-5f));
    EXPECT_EQ(crate.velocity(), Vector3::zero());
    // Forces and velocities are ignored while it is held.
    crate.AddForce({0, 1000, 0}, ForceMode::Impulse);
    crate.SetVelocity({10, 10, 10});
    Steps(10);
    EXPECT_TRUE(Approximately(crate.transform().position(), held, 1e-5f));

    crate.isKinematic = false;
    // The crate moved at 3 m/s before it was held and was told to move at 10 while held. An
    // unchanged x shows that neither speed was stored and given back.
    Steps(1);
    EXPECT_NEAR(crate.transform().position().x, held.x, 1e-4f);  // released from rest
    Steps(30);
    // By now it has fallen for about 0.6 s, or nearly 2 m, so half a metre leaves plenty of room.
    EXPECT_LT(crate.transform().position().y, held.y - 0.5f);
    EXPECT_LT(crate.velocity().y, -1.0f);
}

TEST_F(Bodies, VelocityGivenRightAfterTheReleaseIsKept) {
    Rigidbody& b = Box("b", {0, 0, 0}, {1, 1, 1});
    b.isKinematic = true;
    Steps(5);
    b.isKinematic = false;
    // No step lies between the release and this call. The body's change back to a moving one must
    // therefore not clear a velocity set after it, and the velocity must read back at once.
    b.SetVelocity({0, 0, 5});
    EXPECT_EQ(b.velocity(), (Vector3{0, 0, 5}));
    Steps(50);
    // 5 m/s for fifty steps of 0.02 s is 5 m.
    EXPECT_NEAR(b.transform().position().z, 5.0f, 0.05f);
}

TEST_F(Bodies, KinematicBodyPushesWhatItIsMovedInto) {
    Ground();
    Rigidbody& pusher = Box("pusher", {-2, 0.5f, 0}, {1, 1, 1});
    pusher.isKinematic = true;
    Rigidbody& crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1}, "Body", true);
    for (int i = 0; i < 50; ++i) {
        // The target is built from the current position, so the moves add up: fifty of 0.04 m take
        // the pusher from -2 to 0. Its front then stands at 0.5, and the crate, which began
        // centred at 0, has to have been shoved ahead of it.
        pusher.MovePosition(pusher.position() + Vector3{0.04f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.0f, 1e-3f);
    EXPECT_GT(crate.transform().position().x, 0.5f);
}

struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // after one step, for 2 units on a 2 kg body
};

// Runs the one test below once for each force mode, on a fresh fixture each time.
class ForceModes : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheirUnitsSay) {
    Rigidbody& b = Box("b", {0, 0, 0}, {1, 1, 1});
    b.mass = 2;
    Steps(1);
    b.AddForce({2, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(b.velocity().x, GetParam().expectedSpeed, 1e-4f);
}

// For 2 units on 2 kg: a force gives 2 / 2 * 0.02 = 0.02, an acceleration ignores the mass and
// gives 0.04, an impulse ignores the step length and gives 1, and a velocity change ignores both
// and gives 2.
INSTANTIATE_TEST_SUITE_P(Bodies, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 2.0f / 2 * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 2.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 1.0f},
                                           ForceCase{ForceMode::VelocityChange, 2.0f}));

TEST_F(Bodies, ForceAtAPointOffCentreAlsoTurnsTheBody) {
    Rigidbody& b = Box("b", {0, 0, 0}, {2, 2, 2});
    Steps(1);
    // The push along z acts one metre to the side of the centre, so it turns the body about y. The
    // centre still gains the whole impulse, 10 m/s, wherever the push is applied; the check on the
    // turn uses the size alone and leaves its direction open.
    b.AddForceAtPosition({0, 0, 10}, {1, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(std::fabs(b.angularVelocity().y), 0.1f);
    EXPECT_NEAR(b.velocity().z, 10.0f, 1e-3f);
    // The far side moves faster than the centre.
    Vector3 edge = b.transform().TransformPoint({1, 0, 0});
    EXPECT_GT(std::fabs(b.GetPointVelocity(edge).z - b.velocity().z), 0.1f);
}

TEST_F(Bodies, RelativeForceAndTorqueActInTheBodysAxes) {
    Rigidbody& b = Box("b", {0, 0, 0}, {1, 1, 1});
    b.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // its forward is world +x
    Steps(1);
    // The push is along the body's own z. Read in world axes by mistake it would show up in
    // velocity z, which the second check rules out.
    b.AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(b.velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.velocity().z, 0.0f, 1e-4f);
    b.AddRelativeTorque({0, 0, 1}, ForceMode::VelocityChange);  // about its forward, world x
    Steps(1);
    EXPECT_NEAR(b.angularVelocity().x, 1.0f, 1e-3f);
}

TEST_F(Bodies, FrozenRotationKeepsTheBodyUpright) {
    Rigidbody& b = Box("b", {0, 0, 0}, {1, 1, 1});
    b.SetFreezeRotation(true);
    Steps(1);
    // The point is off centre in both x and y, so a free body would turn about two axes. The speed
    // check at the end shows that the push did arrive and only its turning part was held back.
    b.AddForceAtPosition({0, 0, 10}, {0.5f, 0.5f, 0}, ForceMode::Impulse);
    Steps(20);
    EXPECT_TRUE(Approximately(b.transform().rotation(), Quaternion::identity(), 1e-4f));
    EXPECT_GT(b.velocity().z, 1.0f);
}

TEST_F(Bodies, FrozenHeightKeepsABodyFromFalling) {
    Rigidbody& b = Box("b", {0, 5, 0}, {1, 1, 1}, "Body", true);
    // Gravity is on for this box, so the fixed height is the work of the constraint. The sideways
    // push shows that the other axes stay free: 3 m/s for one second is 3 m.
    b.constraints = FreezePositionY;
    Steps(1);
    b.AddForce({3, 0, 0}, ForceMode::VelocityChange);
    Steps(50);
    EXPECT_NEAR(b.transform().position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(b.transform().position().x, 3.0f, 0.1f);
}

TEST_F(Bodies, DragSlowsABody) {
    Rigidbody& slow = Box("slow", {0, 0, 0}, {1, 1, 1});
    // The comparison body keeps its default drag and starts 10 m to the side, so the two cannot
    // touch.
    Rigidbody& free = Box("free", {0, 0, 10}, {1, 1, 1});
    slow.drag = 1;
    slow.SetVelocity({10, 0, 0});
    free.SetVelocity({10, 0, 0});
    Steps(50);  // one second
    EXPECT_NEAR(free.velocity().x, 10.0f, 1e-3f);
    // Each step divides the speed by 1 + drag * 0.02, which is 1.02 here. Fifty steps leave 10 /
    // 1.02^50, about 3.7 m/s.
    EXPECT_NEAR(slow.velocity().x, 10.0f / std::pow(1.02f, 50.0f), 0.05f);
}

TEST_F(Bodies, TransformMovedByCodeTeleportsTheBody) {
    Ground();
    Rigidbody& b = Box("b", {0, 0.5f, 0}, {1, 1, 1}, "Body", true);
    Steps(20);
    b.transform().SetPosition({30, 5, 0});
    Steps(1);
    // After one step the body is at the new place and already slightly lower than 5, so it was
    // moved there and gravity goes on acting. If the simulation had written its old position back,
    // x would be near 0.
    EXPECT_NEAR(b.transform().position().x, 30.0f, 1e-3f);
    EXPECT_LT(b.transform().position().y, 5.0f);
    Steps(150);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
}

TEST_F(Bodies, GravityChangeReachesBodiesThatAlreadyExist) {
    Ground();
    Rigidbody& resting = Box("resting", {0, 0.5f, 0}, {1, 1, 1}, "Body", true);
    Rigidbody& flying = Box("flying", {20, 50, 0}, {1, 1, 1}, "Body", true);
    Rigidbody& floating = Box("floating", {-20, 50, 0}, {1, 1, 1});
    // Puts the resting crate to sleep on purpose: a sleeping body is skipped by the simulation, so
    // the gravity change has to wake it.
    Steps(200);  // the resting crate falls asleep
    EXPECT_TRUE(resting.IsSleeping());
    // The box has been falling for four seconds. It is put back at its height with no speed, so
    // that the next second measures the new gravity alone.
    flying.transform().SetPosition({20, 50, 0});
    flying.SetVelocity({});
    Physics::SetGravity({0, 0, 9.81f});
    EXPECT_EQ(Physics::gravity(), (Vector3{0, 0, 9.81f}));
    Steps(50);
    EXPECT_NEAR(flying.velocity().z, 9.81f, 0.05f);
    EXPECT_NEAR(flying.velocity().y, 0.0f, 0.05f);
    // The crate slides off because the new gravity pulls along z and no longer presses it to the
    // ground. Had it stayed asleep it would still be at 0.
    EXPECT_GT(resting.transform().position().z, 1.0f);
    EXPECT_EQ(floating.velocity(), Vector3::zero());  // useGravity off
    // Gravity is set through a static call, so the usual value is put back here, and the next step
    // shows that it reaches the bodies again.
    Physics::SetGravity({0, -9.81f, 0});
    Steps(1);
    EXPECT_LT(flying.velocity().y, 0.0f);
}

TEST_F(Bodies, FreeBodyBelowAMovingOneIsNotDraggedAlong) {
    Ground();
    Rigidbody& cart = Box("cart", {0, 3, 0}, {1, 1, 1});
    // The load hangs below the cart in the object tree but gets a Rigidbody of its own. Its world
    // position must then come from the simulation and not from its parent.
    GameObject& load = engine().CreateObject("load", &cart.transform());
    load.transform().SetLocalPosition({5, 0, 0});
    // The body is added before the collider, so the collider joins this one and not the cart's
    // body further up.
    Rigidbody& crate = load.AddComponent<Rigidbody>();
    load.AddComponent<BoxCollider>();
    Steps(200);  // the crate falls onto the ground and sleeps there
    ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    cart.SetVelocity({0, 0, 4});
    Steps(50);
    EXPECT_NEAR(cart.transform().position().z, 4.0f, 0.05f);
    // The cart has gone 4 m along z. A child that merely followed its parent would be at 4 too, so
    // its local position has to be worked out anew as the cart moves.
    EXPECT_NEAR(crate.transform().position().z, 0.0f, 0.05f);
    EXPECT_NEAR(crate.transform().position().x, 5.0f, 0.05f);
}

TEST_F(Bodies, ColliderAddedOnAChildJoinsTheBodysShape) {
    Ground();
    Rigidbody& cart = Box("cart", {0, 3, 0}, {1, 1, 1}, "Body", true);
    GameObject& leg = engine().CreateObject("leg", &cart.transform());
    leg.transform().SetLocalPosition({0, -1, 0});
    // The cart's body already exists when this collider arrives, so its shape has to be rebuilt to
    // take in the leg.
    leg.AddComponent<BoxCollider>().size = {1, 1, 1};
    Steps(200);
    // It rests on its leg, one metre higher than the box alone would.
    EXPECT_NEAR(cart.transform().position().y, 1.5f, 0.05f);
    EXPECT_EQ(leg.GetComponent<BoxCollider>()->attachedRigidbody(), &cart);
}

TEST_F(Bodies, BallJointTowsAHeavyTrailerBehindItsHitch) {
    Ground();
    Rigidbody& car = Box("car", {0, 0.6f, 0}, {2, 1, 4}, "Body", true);
    car.mass = 800;
    Rigidbody& trailer = Box("trailer", {0, 0.6f, -4.5f}, {2, 1, 3}, "Body", true);
    trailer.mass = 3000;  // far heavier than what pulls it
    auto& hitch = trailer.gameObject().AddComponent<BallJoint>();
    hitch.connectedBody = Ref<Rigidbody>(car);
    hitch.anchor = {0, 0, 2.5f};  // half a metre ahead of the trailer's front
    Steps(50);
    // Takes each body's own side of the joint into world space and measures the gap. An ideal
    // joint would give 0.
    auto separation = [&] {
        return Vector3::Distance(trailer.transform().TransformPoint(hitch.anchor),
                                 car.transform().TransformPoint(hitch.connectedAnchor));
    };
    // The test never sets connectedAnchor; the joint works it out from where the bodies stand. The
    // anchor lies at -4.5 + 2.5 = -2 in the world, and with the car at z 0 that is also -2 in the
    // car's axes, right at its rear face.
    EXPECT_TRUE(Approximately(hitch.connectedAnchor, {0, 0, -2.0f}, 0.05f));
    EXPECT_LT(separation(), 0.05f);
    for (int i = 0; i < 150; ++i) {
        // The default mode acts for a single step, so the force is given again before each one.
        // Three seconds of pulling 3800 kg put a real load on the joint, which must hold within 5
        // cm.
        car.AddForce({0, 0, 30000});
        Steps(1);
    }
    EXPECT_GT(car.transform().position().z, 2.0f);
    EXPECT_LT(separation(), 0.05f);
    EXPECT_NEAR(trailer.transform().position().z, car.transform().position().z - 4.5f, 0.2f);
    EXPECT_LT(trailer.velocity().magnitude(), 50.0f);

    // A held car holds its trailer.
    car.isKinematic = true;
    Steps(100);
    // The car is kinematic now and cannot be pulled along, so the joint alone has to bring the
    // heavy trailer to a stop.
    EXPECT_LT(trailer.velocity().magnitude(), 0.05f);
    EXPECT_LT(separation(), 0.05f);

    // Unhitched, the trailer no longer follows.
    hitch.SetEnabled(false);
    car.isKinematic = false;
    Steps(1);
    car.SetVelocity({0, 0, 5});
    float z = trailer.transform().position().z;
    // The car drives off for a second while the trailer stays within 10 cm, so a disabled joint
    // must let go of both bodies and not just stop being counted.
    Steps(50);
    EXPECT_NEAR(trailer.transform().position().z, z, 0.1f);
}

using Casts = PhysicsFixture;

TEST_F(Casts, RaysAndLinesSeeOnlyTheLayersInTheirMask) {
    Ground().layer = 0;
    GameObject& roof = engine().CreateObject("roof");
    roof.layer = 8;
    roof.transform().SetPosition({0, 3, 0});
    roof.AddComponent<BoxCollider>().size = {4, 1, 4};
    // The zone lies between the start of the rays at height 10 and the roof. If triggers counted,
    // the rays that should reach the roof or ground would stop at 6.5.
    Volume("zone", {0, 6, 0}, {4, 1, 4});  // triggers never stop a ray
    Steps(1);

    struct Case {
        std::uint32_t mask;
        bool hit;
        float distance;
        const char* name;
    };
    // The roof is centred at 3 and 1 m thick, so its top is at 3.5 and the ray travels 6.5. With
    // layer 8 left out the ray goes on to the ground at 10. A mask of 0, or one naming a layer
    // nothing uses, finds nothing.
    const Case cases[] = {
        {AllLayers, true, 10 - 3.5f, "roof"},
        {LayerBit(8), true, 10 - 3.5f, "roof"},
        {LayerBit(0), true, 10.0f, "ground"},
        {~LayerBit(8), true, 10.0f, "ground"},
        {LayerBit(3), false, 0, ""},
        {0, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        RaycastHit hit;
        bool got = Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100, c.mask);
        ASSERT_EQ(got, c.hit);
        // Asks the same question through the form without a hit, and with a direction of length 2:
        // the length must not change the answer.
        EXPECT_EQ(Physics::Raycast({0, 10, 0}, {0, -2, 0}, 100, c.mask), c.hit);
        if (!got) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_TRUE(Approximately(hit.point, {0, 10 - c.distance, 0}, 1e-3f));
        EXPECT_TRUE(Approximately(hit.normal, Vector3::up(), 1e-3f));
        EXPECT_EQ(hit.collider->gameObject().name, c.name);
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
    // Too short to reach anything.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 6.0f));
    // Lines: blocked by the roof unless its layer is left out; a line ending short misses.
    RaycastHit hit;
    // A line is given by its two ends, yet the distance still counts in metres from the first: 10
    // down to 3.5 is 6.5.
    EXPECT_TRUE(Physics::Linecast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    EXPECT_TRUE(Physics::Linecast({0, 10, 0}, {0, -1, 0}, hit, ~LayerBit(8)));
    EXPECT_EQ(hit.collider->gameObject().name, "ground");
    EXPECT_FALSE(Physics::Linecast({0, 10, 0}, {0, 5, 0}));
    EXPECT_FALSE(Physics::Linecast({5, 10, 0}, {5, 1, 0}));  // beside the roof, above the ground
}

// A static box turned on two axes (a ramp): each ray meets the face it comes to first, at
// the right distance and with that face's outward normal; rays beside it or pointing away
// miss, and one starting inside goes through.
TEST_F(Casts, RayMeetsTheNearFaceOfATurnedStaticBox) {
    GameObject& ramp = engine().CreateObject("ramp");
    const Quaternion turn = Quaternion::Euler(0, 40, 30);
    ramp.transform().SetPositionAndRotation({1, 2, 3}, turn);
    ramp.AddComponent<BoxCollider>().size = {4, 2, 6};
    Steps(1);
    const Vector3 centre{1, 2, 3};
    // Each case is written in the ramp's own axes, where the box reaches 2, 1 and 3 from its
    // centre. From height 5 down to the face at 1 is 4, for example, and from z 10 to the face at
    // 3 is 7.
    struct Case {
        Vector3 localFrom, localDir;  // in the ramp's axes
        bool hit;
        float distance;
        Vector3 localNormal;
    };
    const Case cases[] = {
        {{0, 5, 0}, {0, -1, 0}, true, 4, {0, 1, 0}},
        {{0.5f, -4, 1}, {0, 1, 0}, true, 3, {0, -1, 0}},
        {{-9, 0.5f, -2}, {1, 0, 0}, true, 7, {-1, 0, 0}},
        {{1, 0, 10}, {0, 0, -2}, true, 7, {0, 0, 1}},
        {{0, 5, 0}, {0, 1, 0}, false, 0, {}},      // away
        {{3, 5, 0}, {0, -1, 0}, false, 0, {}},     // beside
        {{0, 0, 0}, {0, -1, 0}, false, 0, {}},     // from inside: nothing else below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.localFrom.x << "," << c.localFrom.y << "," << c.localFrom.z);
        RaycastHit hit;
        // Start and direction are turned with the ramp, so the distances stay the same while the
        // ray in world space runs at a slant to every axis.
        const Vector3 from = centre + turn * c.localFrom;
        ASSERT_EQ(Physics::Raycast(from, turn * c.localDir, hit, 50), c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // One case has a direction of length 2. Normalising it here fits the rule that the
        // distance is in metres and not in lengths of the direction.
        EXPECT_TRUE(Approximately(hit.point, from + (turn * c.localDir).normalized() * c.distance, 1e-3f));
        EXPECT_TRUE(Approximately(hit.normal, turn * c.localNormal, 1e-3f));
        EXPECT_EQ(hit.collider->gameObject().name, "ramp");
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
    // Shorter than the way to the face: no hit.
    EXPECT_FALSE(Physics::Raycast(centre + turn * Vector3{0, 5, 0}, turn * Vector3{0, -1, 0}, 3.9f));
}

TEST_F(Casts, RayNamesTheChildColliderOfABodyItHits) {
    Rigidbody& car = Box("car", {0, 1, 0}, {2, 1, 4});
    GameObject& cab = engine().CreateObject("cab", &car.transform());
    // The cab gets a layer of its own although it belongs to the car's body. The mask has to be
    // checked against each collider, or leaving out layer 9 would not uncover the car beneath it.
    cab.layer = 9;
    cab.transform().SetLocalPosition({0, 1, -1});
    cab.AddComponent<BoxCollider>().size = {2, 1, 2};
    Steps(1);
    RaycastHit hit;
    // The cab is centred at (0, 2, -1) in the world and covers z from -2 to 0. The ray comes down
    // on it first, and the hit names the cab as collider but the car as body.
    ASSERT_TRUE(Physics::Raycast({0, 10, -1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "cab");
    EXPECT_EQ(hit.rigidbody, &car);
    ASSERT_TRUE(Physics::Raycast({0, 10, -1}, {0, -1, 0}, hit, 100, ~LayerBit(9)));
    EXPECT_EQ(hit.collider->gameObject().name, "car");
    // At z 1.5 the ray passes in front of the cab and lands on the car's own box, whose top is 1 +
    // 0.5 = 1.5.
    ASSERT_TRUE(Physics::Raycast({0, 10, 1.5f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "car");
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
}

TEST_F(Casts, RayStartingInsideAColliderPassesThroughIt) {
    Ground();
    Rigidbody& car = Box("car", {0, 1, 0}, {2, 1, 4});
    GameObject& roof = engine().CreateObject("roof");
    roof.transform().SetPosition({0, 5, 0});
    roof.AddComponent<SphereCollider>().radius = 1;
    Steps(1);
    RaycastHit hit;
    // The ray starts in the middle of the car's box. It has to ignore the underside on its way out
    // and go on to the ground, 1 m down.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, hit));  // from the car's middle
    EXPECT_EQ(hit.collider->gameObject().name, "ground");
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    // The ball has a different shape and gets its own check: from its centre at 5 the next surface
    // is the car's top at 1.5, a distance of 3.5.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));  // from inside the ball
    EXPECT_EQ(hit.rigidbody, &car);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

TEST_F(Casts, RayLeavingABodyOutSeesThroughAllItsCollidersOnly) {
    Ground();
    Rigidbody& trailer = Box("trailer", {0, 0.5f, 0}, {2, 1, 2});
    Rigidbody& car = Box("car", {0, 3, 0}, {2, 1, 2});
    GameObject& cab = engine().CreateObject("cab", &car.transform());
    cab.transform().SetLocalPosition({0, 1.5f, 0});
    cab.AddComponent<SphereCollider>().radius = 0.5f;
    GameObject& carried = engine().CreateObject("carried", &car.transform());
    carried.transform().SetLocalPosition({0, -1, 0});
    // Carried objects have a body of their own, so leaving out the car by comparing bodies alone
    // would miss this one. It is kinematic and so stays in its place under the car.
    carried.AddComponent<Rigidbody>().isKinematic = true;
    carried.AddComponent<SphereCollider>().radius = 0.3f;
    Steps(1);
    // From above the cab: without leaving the car out the cab is hit first; leaving it out,
    // none of its colliders nor those of the body it carries is seen but the trailer below
    // still is; leaving the trailer out instead changes nothing above it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "cab");
    // From the top down the ray would meet the cab at 5, the car at 3.5 and the carried ball at
    // 2.3. All of them are skipped and the trailer's top at 1 is the first hit.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100, AllLayers, &car));
    EXPECT_EQ(hit.rigidbody, &trailer);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-2f);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100, AllLayers, &trailer));
    EXPECT_EQ(hit.collider->gameObject().name, "cab");
    // Starts at 2.4, just under the car's box and just above the carried ball. This shows the ball
    // is there to be hit, so the cast that left the car out did skip it.
    ASSERT_TRUE(Physics::Raycast({0, 2.4f, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "carried");
    // Beside the trailer: the ground.
    ASSERT_TRUE(Physics::Raycast({5, 3, 0}, {0, -1, 0}, hit, 100, AllLayers, &car));
    EXPECT_EQ(hit.collider->gameObject().name, "ground");
}

TEST_F(Casts, RaySeesABodyWhereItIsNowNotWhereItWas) {
    Rigidbody& b = Box("b", {0, 0, 0}, {1, 1, 1});
    b.SetVelocity({0, 0, 10});
    Steps(10);  // two metres on
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 2}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, &b);
    // The second ray goes down where the body stood at the start. A hit there would mean that
    // casts still use old positions.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    // No step follows this move, so the cast itself has to take in transforms changed since the
    // last one.
    b.transform().SetPosition({0, 0, -20});  // moved by code: seen at once
    EXPECT_TRUE(Physics::Raycast({0, 10, -20}, {0, -1, 0}));
}

using Character = PhysicsFixture;

TEST_F(Character, WalksAtItsSpeedOnTheGroundIntoABoardingPoint) {
    Ground();
    Volume("boarding", {10, 1, 0}, {2, 2, 2}, "Boarding");
    GameObject& farmer = engine().CreateObject("farmer");
    farmer.tag = "FarmerCollider";
    // Starts 5 cm above the ground, and the half second that follows lets the character come down
    // onto it before its walk is measured.
    farmer.transform().SetPosition({0, 0.05f, 0});
    auto& walker = farmer.AddComponent<WalkingCharacter>();
    walker.walkSpeed = 2;
    farmer.AddComponent<TriggerLog>().out = &log;
    Steps(25);
    EXPECT_NEAR(farmer.transform().position().y, 0.0f, 0.05f);

    walker.SetMoveInput({1, 0});  // joystick right: world +x
    Steps(100);                   // two seconds
    // 2 m/s for two seconds is 4 m. The boarding zone begins at x 9, so the log must still be
    // empty here.
    EXPECT_NEAR(farmer.transform().position().x, 4.0f, 0.15f);
    EXPECT_NEAR(farmer.transform().position().y, 0.0f, 0.05f);
    EXPECT_NEAR(farmer.transform().position().z, 0.0f, 0.01f);
    // Faces where it walks.
    EXPECT_TRUE(Approximately(farmer.transform().forward(), Vector3::right(), 1e-3f));
    EXPECT_TRUE(log.empty());

    // Three more seconds bring the farmer to x 10, in the middle of the zone. Each side reports
    // the other once, as its own name followed by the other's tag, and staying inside adds no
    // further entries.
    Steps(150);
    std::vector<std::string> expected = {"enter boarding FarmerCollider", "enter farmer Boarding"};
    EXPECT_EQ(log, expected);

    walker.SetMoveInput({0, 0});
    // Gives the walker a moment to come to rest, so the comparison that follows measures drifting
    // and not the stop itself.
    Steps(10);
    float x = farmer.transform().position().x;
    Steps(50);
    EXPECT_NEAR(farmer.transform().position().x, x, 0.01f);
}

TEST_F(Character, InputIsCutToLengthOneAndFollowsTheView) {
    Ground();
    GameObject& cam = engine().CreateObject("camera");
    // The camera also looks 30 degrees downwards. Only its heading may steer the walk: a direction
    // used with its tilt would point into the ground and cost speed.
    cam.transform().SetRotation(Quaternion::Euler(30, 90, 0));  // looking along world +x
    GameObject& farmer = engine().CreateObject("farmer");
    auto& walker = farmer.AddComponent<WalkingCharacter>();
    walker.view = Ref<Transform>(cam.transform());
    // An input of length 3 is cut to 1. Fifty steps are one second, so the distance walked equals
    // walkSpeed; without the cut it would be three times as far.
    walker.SetMoveInput({0, 3});  // full forward
    EXPECT_NEAR(walker.moveInput().magnitude(), 1.0f, 1e-5f);
    Steps(50);
    EXPECT_NEAR(farmer.transform().position().x, walker.walkSpeed, 0.15f);
    EXPECT_NEAR(farmer.transform().position().z, 0.0f, 0.05f);
}

}  // namespace
}  // namespace physics_test
