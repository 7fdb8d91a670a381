// The refuelling panel: the cash test of BuyPetrol, and every way out of a refuelling stop
// handing the tractor and the driving buttons back.
#include <gtest/gtest.h>

#include <functional>

#include "gameplay_scene.h"
#include "levelplay/prefs_keys.h"

namespace {

using gameplay_test::GameplayScene;
namespace keys = game::keys;

// The state a petrol pump leaves: tractor held, driving buttons gone, panel in its first view.
void ArriveAtPump(GameplayScene& scene) {
    // Sets the stop up by hand instead of driving to a pump. The two inner views are closed before
    // the panel opens, so a view left over from an earlier stop cannot satisfy a later check.
    auto& m = *scene.manager;
    m.Drive_PlayingButtons->SetActive(false);
    scene.TractorBody().isKinematic = true;
    m.PetrolfillingAnim->SetActive(false);
    m.PetrolpumpNotEnoughCash->SetActive(false);
    m.PetrolFillingButtons->SetActive(true);
    m.PetrolfullingPanel->SetActive(true);
}

// A stop is over when three things hold together: panel closed, driving buttons back, body
// released. A way out that forgot one of them would leave the player stuck, so the cases below
// test them as one.
bool StopIsOver(GameplayScene& scene) {
    auto& m = *scene.manager;
    return !m.PetrolfullingPanel->activeSelf() && m.Drive_PlayingButtons->activeSelf() &&
           !scene.TractorBody().isKinematic;
}

TEST(GameplayRefuel, BuyPetrolTestsTheCashWithoutTakingIt) {
    struct Case {
        int cash;
        bool notice;
        bool filling;
    };
    // The price limit lies between the first two cases: 99 brings the notice, 100 starts the
    // filling. 0 and 5000 check both far sides.
    for (const Case& c : {Case{99, true, false}, Case{100, false, true}, Case{0, true, false}, Case{5000, false, true}}) {
        SCOPED_TRACE(c.cash);
        GameplayScene scene;
        scene.Pref(keys::Earning, c.cash);
        scene.Load();
        ArriveAtPump(scene);
        ASSERT_TRUE(scene.Press("BuyPetrol"));
        auto& m = *scene.manager;
        EXPECT_FALSE(scene.Active(m.PetrolFillingButtons));
        EXPECT_EQ(scene.Active(m.PetrolpumpNotEnoughCash), c.notice);
        EXPECT_EQ(scene.Active(m.PetrolfillingAnim), c.filling);
        // The stored cash is compared with what was put in, so a purchase that took its price at
        // this point would fail the cases of 100 and 5000.
        EXPECT_EQ(scene.Pref(keys::Earning), c.cash);
        EXPECT_TRUE(scene.Active(m.PetrolfullingPanel));
        EXPECT_TRUE(scene.TractorBody().isKinematic);
    }
}

TEST(GameplayRefuel, EveryWayOutReleasesTheTractorAndShowsTheDrivingButtons) {
    struct Way {
        const char* what;
        int cash;
        // Presses whatever this way needs, starting from the pump state, and returns once the stop
        // should have ended.
        std::function<void(GameplayScene&)> leave;
    };
    const Way ways[] = {
        {"cancel", 0, [](GameplayScene& s) { s.Press("PetrolPumpCancel"); }},
        {"filling done", 100,
         [](GameplayScene& s) {
             s.Press("BuyPetrol");
             // The filling view stays up for two seconds of game time; 2.05 goes just past that.
             s.game.Step(2.05);
         }},
        {"notice OK", 99,
         [](GameplayScene& s) {
             s.Press("BuyPetrol");
             s.Press("PetrolPumpNotEnoughCashOk");
         }},
        {"watched advert", 0,
         [](GameplayScene& s) {
             s.Press("PetrolPump_WatchAd");
             s.game.Step(2.05);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        GameplayScene scene;
        // The cash picks the branch: 100 is enough to start filling, 99 forces the notice whose OK
        // button is under test. It has to be stored before Load.
        scene.Pref(keys::Earning, way.cash);
        scene.Load();
        ArriveAtPump(scene);
        way.leave(scene);
        EXPECT_TRUE(StopIsOver(scene));
        EXPECT_EQ(scene.Pref(keys::Earning), way.cash);
    }
}

TEST(GameplayRefuel, FillingPanelClosesByItselfAfterTwoSeconds) {
    GameplayScene scene;
    scene.Pref(keys::Earning, 300);
    scene.Load();
    ArriveAtPump(scene);
    scene.Press("BuyPetrol");
    scene.game.Step(1.9);
    EXPECT_TRUE(scene.Active(scene.manager->PetrolfullingPanel));
    EXPECT_TRUE(scene.TractorBody().isKinematic);
    // The two steps add up to 2.05 seconds, so the closing time is pinned between 1.9 and 2.05.
    scene.game.Step(0.15);
    EXPECT_TRUE(StopIsOver(scene));
}

TEST(GameplayRefuel, WatchingTheAdvertRefuelsLikeAPurchase) {
    GameplayScene scene;
    scene.Load();
    ArriveAtPump(scene);
    ASSERT_TRUE(scene.Press("PetrolPump_WatchAd"));
    auto& m = *scene.manager;
    EXPECT_FALSE(scene.Active(m.PetrolFillingButtons));
    EXPECT_TRUE(scene.Active(m.PetrolfillingAnim));
    EXPECT_FALSE(scene.Active(m.PetrolpumpNotEnoughCash));
}

TEST(GameplayRefuel, ASecondPumpOpensAfreshAndClosesOnItsOwnTime) {
    GameplayScene scene;
    scene.Pref(keys::Earning, 300);
    scene.Load();
    ArriveAtPump(scene);
    scene.Press("BuyPetrol");
    scene.game.Step(2.05);
    ASSERT_TRUE(StopIsOver(scene));

    // The second purchase comes at about 3.05 seconds on the scene's clock and its panel is due to
    // close at about 5.05. The checks fall at 4.55, still open, and 5.15, closed, so the second
    // stop must get a full wait of its own.
    scene.game.Step(1);
    ArriveAtPump(scene);
    scene.Press("BuyPetrol");
    scene.game.Step(1.5);
    EXPECT_TRUE(scene.Active(scene.manager->PetrolfullingPanel));
    scene.game.Step(0.6);
    EXPECT_TRUE(StopIsOver(scene));
}

}  // namespace
