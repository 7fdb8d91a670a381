// Guidance arrows: pointing at a place, picking up the boarding point, copying a heading,
// and the series object of the arrow holder.
#include <gtest/gtest.h>

#include "fieldwork/arrows.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "levelplay/prefs_keys.h"
#include "platform/data/registry.h"
#include "platform/services/prefs.h"
#include "testkit/gameplay_scene.h"
#include "testkit/headless.h"

namespace {

using eng::Quaternion;
using eng::Vector3;

// The arrows find their targets through static instances and the manager's fields, so the helpers
// build just those hubs, without their lifecycles. Tests assign LevelScript::instance themselves,
// which lets them choose the moment the arrows can first see a level.
class ArrowsTest : public ::testing::Test {
protected:
    testkit::HeadlessGame game;

    eng::GameObject& Make(const char* name, Vector3 at = {}) {
        eng::GameObject& go = game->CreateObject(name);
        go.transform().SetPosition(at);
        return go;
    }

    // A gameplay manager that only serves as the level's hub of references; its own
    // lifecycle does not run (its object stays inactive).
    game::GameplayManager& Hub() {
        testkit::ScreenOptions screens;
        screens.managerRuns = false;
        screens.tractorTemplates = 0;
        return testkit::GameplaySceneBuilder(game.engine()).Manager(screens);
    }

    // A level script published without running its level start.
    game::LevelScript& Script() {
        eng::GameObject& go = Make("Level");
        // Must come before AddComponent: on an active object the script could start its own
        // lifecycle as soon as it is added.
        go.SetActive(false);
        return go.AddComponent<game::LevelScript>();
    }
};

TEST_F(ArrowsTest, TractorArrowStartsAtTheCouplingPointAndTiltsTowardsIt) {
    auto& script = Script();
    // The trigger is set and the script published before the arrow's first frame, since that is
    // when the arrow takes its target.
    script.ConnectorTrigger = &Make("ConnectorTrigger", {0, 10, 10});
    game::LevelScript::instance = &script;
    auto& arrow = Make("Arrow").AddComponent<game::TractorArrow>();
    game.Frames(1);

    EXPECT_EQ(game::TractorArrow::instance.get(), &arrow);
    ASSERT_TRUE(arrow.target);
    EXPECT_EQ(arrow.target.get(), &script.ConnectorTrigger->transform());
    // Full look-at: 45 degrees up towards a target as high as it is far.
    EXPECT_TRUE(eng::Approximately(arrow.transform().forward(), Vector3(0, 1, 1).normalized()))
        << eng::ToString(arrow.transform().forward());
}

// The target lies along a different axis at each step, +x, then -z, then -x, so a heading left
// over from the step before cannot pass the next check.
TEST_F(ArrowsTest, TractorArrowFollowsAMovingTargetAndFreezesWhenItIsRemoved) {
    auto& script = Script();
    script.ConnectorTrigger = &Make("ConnectorTrigger", {10, 0, 0});
    game::LevelScript::instance = &script;
    auto& arrow = Make("Arrow").AddComponent<game::TractorArrow>();
    game.Frames(1);
    EXPECT_TRUE(eng::Approximately(arrow.transform().forward(), Vector3::right()));

    eng::GameObject& field = Make("Field", {0, 0, -10});
    // A target assigned from outside stays in force: the arrow does not go back to the coupling
    // point on the next frame.
    arrow.target = &field.transform();
    game.Frames(1);
    EXPECT_TRUE(eng::Approximately(arrow.transform().forward(), Vector3::back()));
    field.transform().SetPosition({-10, 0, 0});
    game.Frames(1);
    EXPECT_TRUE(eng::Approximately(arrow.transform().forward(), Vector3::left()));

    // Compared exactly afterwards, so the arrow may not turn at all once its target is gone. The
    // empty MissingReference count shows that the lost target is noticed before it is used.
    Quaternion before = arrow.transform().rotation();
    eng::Destroy(field);
    game.Frames(3);
    EXPECT_FALSE(arrow.target);
    EXPECT_EQ(arrow.transform().rotation(), before);
    EXPECT_EQ(game->log().Count("MissingReference"), 0);
}

// Covers both orders of creation: the arrow exists first and keeps its identity rotation, then
// takes the boarding point in the single frame after the script is published.
TEST_F(ArrowsTest, FarmerArrowPicksUpTheBoardingPointInTheFirstFrameTheLevelScriptExists) {
    auto& arrow = Make("FarmerArrow").AddComponent<game::PlayerNavigation>();
    game.Frames(5);  // no level script yet: the arrow waits without complaint
    EXPECT_FALSE(arrow.currentTarget());
    EXPECT_EQ(arrow.transform().rotation(), Quaternion::identity());

    auto& script = Script();
    eng::GameObject& boarding = Make("TractorTrigger", {0, 0, -5});
    script.TractorTrigger = &boarding;
    game::LevelScript::instance = &script;
    game.Frames(1);
    EXPECT_EQ(arrow.currentTarget().get(), &boarding.transform());
    EXPECT_TRUE(eng::Approximately(arrow.transform().forward(), Vector3::back()));

    // Above a boarding point on lower ground, it stays level: it turns, never tilts.
    arrow.transform().SetPosition({0, 2.6f, 0});
    // Seen from (0, 2.6, 0) the flat offset is (3, 0, 3), which is a heading of 45 degrees. The
    // drop of 2.6 is ignored, so forward.y stays 0.
    boarding.transform().SetPosition({3, 0, 3});
    game.Frames(1);
    EXPECT_NEAR(arrow.transform().forward().y, 0, 1e-4f);
    EXPECT_NEAR(arrow.transform().eulerAngles().y, 45, 0.1f);
    boarding.transform().SetPosition({0, 0, -5});

    // Once taken, the target stays, whatever the level does with its field later.
    script.TractorTrigger = &Make("Elsewhere", {5, 0, 0});
    game.Frames(1);
    EXPECT_EQ(arrow.currentTarget().get(), &boarding.transform());
    EXPECT_EQ(game->log().Count("MissingReference"), 0);
}

// Each heading marker takes its target's heading and pitch but not its roll, and ignores
// where either object stands.
TEST_F(ArrowsTest, HeadingMarkersCopyHeadingAndPitchButNoRoll) {
    auto& gm = Hub();
    eng::GameObject& farmer = Make("Farmer", {3, 0, 3});
    eng::GameObject& tractor = Make("Tractor", {-4, 2, 8});
    gm.PlayerFarmer = &farmer;
    gm.CurrentTractor = &tractor;
    auto& a1 = Make("Marker1", {100, 0, 0}).AddComponent<game::ArrowLookAt>();
    auto& a2 = Make("Marker2", {0, 50, 0}).AddComponent<game::ArrowLookAt_2>();
    auto& a3 = Make("Marker3").AddComponent<game::ArrowLookAt_3>();
    // This frame runs with both targets unrotated, so the later match shows that the markers
    // follow a change and do not copy just once at the start.
    game.Frames(1);
    EXPECT_EQ(game::ArrowLookAt_3::instance.get(), &a3);

    // Uphill (nose up 20 degrees), heading 30, rolled 15 degrees sideways.
    farmer.transform().SetRotation(Quaternion::Euler(-20, 30, 15));
    // Farmer and tractor get the same rotation, so one expected value serves all three markers,
    // whichever of the two each follows. The markers stand far away from both, so turning to face
    // a target would give a different rotation.
    tractor.transform().SetRotation(Quaternion::Euler(-20, 30, 15));
    game.Frames(1);
    Quaternion expected = Quaternion::Euler(-20, 30, 0);
    // The three marker types differ, so they are cast to their common base to share one loop.
    for (eng::Component* marker : {static_cast<eng::Component*>(&a1), static_cast<eng::Component*>(&a2),
                                   static_cast<eng::Component*>(&a3)}) {
        Quaternion got = marker->transform().rotation();
        EXPECT_TRUE(eng::Approximately(got, expected)) << marker->gameObject().name << " " << eng::ToString(got);
        // No roll: the marker's right axis stays level.
        EXPECT_NEAR(Vector3::Dot(marker->transform().right(), Vector3::up()), 0.0f, 1e-4f)
            << marker->gameObject().name;
    }
}

TEST_F(ArrowsTest, TractorMarkerHoldsStillWhileTheTractorIsAbsent) {
    auto& gm = Hub();
    eng::GameObject& tractor = Make("Tractor");
    // Turned by 90 degrees so that holding still can be told apart from falling back to the
    // identity rotation.
    tractor.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    gm.CurrentTractor = &tractor;
    auto& marker = Make("Marker").AddComponent<game::ArrowLookAt_2>();
    game.Frames(1);
    Quaternion held = marker.transform().rotation();
    EXPECT_TRUE(eng::Approximately(held, Quaternion::Euler(0, 90, 0)));

    eng::Destroy(tractor);
    game.Frames(3);
    EXPECT_EQ(marker.transform().rotation(), held);
    EXPECT_EQ(game->log().Count("MissingReference"), 0);
}

// A stored 0 shows the wheat object, 1 the cotton object, and 2 neither. A missing key acts like
// 0.
TEST(ArrowHolder, ShowsTheObjectOfTheStoredSeries) {
    struct Case {
        const char* what;
        bool writeMode;
        int mode;
        bool wheat, cotton;
    };
    // The absent case stands first, so it runs before any case has written the key.
    const Case cases[] = {
        {"absent", false, 0, true, false},
        {"normal", true, 0, true, false},
        {"cotton", true, 1, false, true},
        {"other", true, 2, false, false},
    };
    for (const Case& c : cases) {
        testkit::HeadlessGame g;
        if (c.writeMode) eng::PlayerPrefs::SetInt(game::keys::Mode, c.mode);
        eng::GameObject& wheat = g->CreateObject("Machine_Wheat");
        eng::GameObject& cotton = g->CreateObject("Machine_Cotton");
        // Both start switched off, so an object found active was switched on by the holder. The
        // "other" row thus shows that nothing is switched on, not that something is switched off.
        wheat.SetActive(false);
        cotton.SetActive(false);
        auto& nav = g->CreateObject("TractorNavigation").AddComponent<game::TractorNavigation>();
        nav.Machine_Wheat = &wheat;
        nav.Machine_Cotton = &cotton;
        g.Frames(1);
        EXPECT_EQ(game::TractorNavigation::instance.get(), &nav) << c.what;
        EXPECT_EQ(wheat.activeSelf(), c.wheat) << c.what;
        EXPECT_EQ(cotton.activeSelf(), c.cotton) << c.what;
    }
}

// The holder enabled last is the published one. The first is added to an inactive object and so
// stays unpublished while the second takes the place; activating it then replaces the second at
// once, with no frame in between.
TEST_F(ArrowsTest, ArrowHolderPublishesItselfOnEveryEnable) {
    eng::GameObject& a = Make("NavA");
    a.SetActive(false);
    auto& first = a.AddComponent<game::TractorNavigation>();
    auto& second = Make("NavB").AddComponent<game::TractorNavigation>();
    game.Frames(1);
    EXPECT_EQ(game::TractorNavigation::instance.get(), &second);
    a.SetActive(true);
    EXPECT_EQ(game::TractorNavigation::instance.get(), &first);
}

}  // namespace

namespace {

// Level files refer to components by these strings, so renaming a type, field or operation in the
// registry without changing the files breaks their loading.
TEST(ArrowRegistration, LevelFilesCanPlaceTheArrowsAndTheCargo) {
    testkit::HeadlessGame game;
    const auto& types = game->Get<eng::TypeRegistry>();
    for (const char* name : {"TractorArrow", "PlayerNavigation", "ArrowLookAt", "ArrowLookAt_2", "ArrowLookAt_3",
                             "TractorNavigation", "TransporterThings"}) {
        const eng::ComponentType* type = types.Find(name);
        // Stops the test on a missing name, which matters twice: the next line dereferences the
        // type, and the field checks after the loop call Find again without testing its result.
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->create) << name;
    }
    EXPECT_NE(types.Find("TractorArrow")->FindField("target"), nullptr);
    EXPECT_NE(types.Find("ArrowLookAt_3")->FindField("Target"), nullptr);
    for (const char* f : {"Arrow", "Machine_Wheat", "Machine_Cotton"})
        EXPECT_NE(types.Find("TractorNavigation")->FindField(f), nullptr) << f;
    // Operations are looked up by exact string, so the spelling here has to match the registered
    // one letter for letter.
    for (const char* op : {"ShowTransportThings", "HideTranspoerThings"})
        EXPECT_NE(types.Find("TransporterThings")->FindOperation(op), nullptr) << op;
}

}  // namespace
