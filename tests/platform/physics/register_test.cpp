/*
 * Fills a fresh registry in each test and looks types and fields up by their string names. The
 * first test walks a table of component names, which must all be creatable and carry the listed
 * fields. The second writes a field through the registry onto a real Rigidbody and reads the
 * effect there.
 */
#include <gtest/gtest.h>

#include "platform/data/registry.h"
#include "platform/physics/character.h"
#include "platform/physics/physics.h"
#include "platform/physics/register.h"

namespace {

using namespace eng;

TEST(PhysicsTypes, SceneFilesCanPlaceEveryPhysicsComponentWithItsFields) {
    TypeRegistry registry;
    RegisterPhysicsTypes(registry);
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints", "centerOfMass"}},
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        {"GroundCollider", {"center", "size"}},
        {"BallJoint", {"connectedBody", "anchor", "connectedAnchor"}},
        {"WalkingCharacter", {"walkSpeed", "view"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ComponentType* type = registry.Find(c.type);
        // A missing type stops the test here, since the lines below dereference the pointer.
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->create);
        for (const char* f : c.fields) EXPECT_NE(type->FindField(f), nullptr) << f;
    }
    ASSERT_NE(registry.Find("Collider"), nullptr);
    EXPECT_FALSE(registry.Find("Collider")->create);  // named by reference fields only
}

TEST(PhysicsTypes, ConstraintsWrittenAsSevenFreezeEveryTurn) {
    TypeRegistry registry;
    RegisterPhysicsTypes(registry);
    Rigidbody body;
    // The number lands in the body's own constraints, where 7 must freeze rotation yet share no
    // bit with FreezePosition.
    registry.Find("Rigidbody")->FindField("constraints")->assign(body, FieldValue{7});
    EXPECT_TRUE(body.freezeRotation());
    EXPECT_EQ(body.constraints & FreezePosition, 0);
}

}  // namespace
