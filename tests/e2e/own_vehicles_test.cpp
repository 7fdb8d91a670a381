// The levels that bring their own vehicle, played through the player's controls by the
// built-in player: the level's own vehicle is the only one there and the one driven, the
// front it fits at the marker (header, picking heads, blade) is mounted on that vehicle
// while the field is worked, and the pickup's trailer stays hitched close behind it, upright,
// all the way to the delivery point.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "app/autopilot.h"
#include "fieldwork/transport.h"
#include "levelplay/coupling.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/prefs_keys.h"
#include "platform/media/renderers.h"
#include "platform/services/prefs.h"
#include "platform/vehicle/car_controller.h"
#include "testkit/headless.h"

namespace {

// One level to play and what to expect of it. The scene, mode and unlock key have to belong to the
// same series, because the test writes the level number under the key given here.
struct OwnCase {
    const char* scene;
    int mode;
    const char* unlockKey;
    int level;
    const char* model;    // the model the level's vehicle is drawn with
    bool trailer;         // a haul with the pickup's trailer, not a field
};

void PrintTo(const OwnCase& c, std::ostream* os) { *os << c.scene << " level " << c.level << " (" << c.model << ")"; }

class OwnVehicle : public ::testing::TestWithParam<OwnCase> {};

// Climbs from t through its parents and compares objects by address, so a namesake elsewhere in
// the scene does not count. The holder itself counts as inside, and running out of parents gives
// false.
bool Inside(const eng::Transform& t, const eng::GameObject& holder) {
    for (const eng::Transform* p = &t; p; p = p->parent())
        if (&p->gameObject() == &holder) return true;
    return false;
}

TEST_P(OwnVehicle, IsTheOneDrivenAndCarriesItsWorkThere) {
    const OwnCase& c = GetParam();
    testkit::HeadlessGame game;
    // The choice of level is stored before the scene is loaded, so that the level comes up with
    // it.
    eng::PlayerPrefs::SetInt(game::keys::Mode, c.mode);
    eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, c.level);
    eng::PlayerPrefs::SetInt(c.unlockKey, c.level);
    ASSERT_TRUE(game->LoadSceneImmediate(c.scene));
    game.Step(0.2);
    game::GameplayManager& gm = *game::GameplayManager::instance;
    ASSERT_TRUE(gm.CurrentTractor);
    eng::GameObject& vehicle = *gm.CurrentTractor;
    // The drawn model may sit on a child of the vehicle, so one matching renderer anywhere below
    // it is enough.
    const auto looks = vehicle.GetComponentsInChildren<eng::MeshRenderer>();
    EXPECT_TRUE(std::any_of(looks.begin(), looks.end(), [&](const eng::MeshRenderer* m) { return m->model == c.model; }))
        << "the vehicle driven is not the level's " << c.model;
    EXPECT_EQ(game->FindObjectsOfType<eng::CarController>().size(), 1u) << "a garage tractor stands in the level too";

    app::Autopilot pilot;
    // workedOnIt starts true and is only ever and-ed, so a single frame with the front off the
    // vehicle fails it for good. It would also stay true if no front was fitted, which is why
    // worked is checked beside it.
    bool worked = false, workedOnIt = true, delivered = false;
    // The -1 stays if the load is never delivered, and then fails the check for more than 4 m.
    float farthest = 0, lowestUp = 1, atDelivery = -1;
    // The bound of 1200 s runs on unscaled time, so a level that slows or pauses its clock still
    // reaches it.
    const double end = game->time().unscaledTime + 20 * 60.0;
    while (!pilot.levelComplete() && game->time().unscaledTime < end) {
        pilot.Update(game.engine());
        game.Frames(1);
        game::MachineState* machines = game::MachineState::instance.get();
        if (!machines) continue;
        if (!c.trailer && machines->currentMachine && machines->currentMachine->activeInHierarchy()) {
            worked = true;
            workedOnIt = workedOnIt && Inside(machines->currentMachine->transform(), vehicle);
        }
        // Measuring ends with the delivery, so whatever happens to the trailer afterwards does not
        // count.
        if (c.trailer && machines->Trolly && !delivered) {
            const eng::Transform& trailer = machines->Trolly->transform();
            const float gap = eng::Vector3::Distance(trailer.position(), vehicle.transform().position());
            farthest = std::max(farthest, gap);
            // The height of the unit up vector is the cosine of the tilt: 1 upright, 0 on its
            // side. The limit of 0.8 below allows about 37 degrees.
            lowestUp = std::min(lowestUp, trailer.up().y);
            if (gm.BoolAfterMachineDisconnectedInstruction) {  // the delivery point has taken the load
                delivered = true;
                atDelivery = gap;
            }
        }
    }
    // An unfinished run stops here, since the measurements of half a level would prove nothing.
    ASSERT_TRUE(pilot.levelComplete()) << "stopped while " << pilot.activity() << " at " << game->time().time << " s";
    if (c.trailer) {
        EXPECT_TRUE(delivered);
        EXPECT_LT(farthest, 8.0f) << "the trailer came off or trailed far behind";
        // The gap at delivery is also part of farthest, so it has to lie between 4 and 8 m,
        // measured between the origins of the two objects.
        EXPECT_GT(atDelivery, 4.0f) << "the trailer is not behind the pickup";
        EXPECT_GT(lowestUp, 0.8f) << "the trailer tipped over";
    } else {
        EXPECT_TRUE(worked) << "no front was ever fitted";
        EXPECT_TRUE(workedOnIt) << "the front that worked the field is not on the level's vehicle";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, OwnVehicle,
    ::testing::Values(
        OwnCase{"Gameplay", game::keys::NormalSeries, game::keys::TotalUnlockedLevels, 16, "combine", false},
        OwnCase{"Gameplay", game::keys::NormalSeries, game::keys::TotalUnlockedLevels, 21, "pickup", true},
        OwnCase{"Gameplay", game::keys::NormalSeries, game::keys::TotalUnlockedLevels, 22, "grader", false},
        OwnCase{"Gameplay", game::keys::NormalSeries, game::keys::TotalUnlockedLevels, 27, "combine", false},
        OwnCase{"Gameplay", game::keys::NormalSeries, game::keys::TotalUnlockedLevels, 32, "pickup", true},
        OwnCase{"Gameplay", game::keys::NormalSeries, game::keys::TotalUnlockedLevels, 33, "grader", false},
        OwnCase{"C_Gameplay", game::keys::CottonSeries, game::keys::CottonUnlocked, 16, "cotton_picker", false},
        OwnCase{"C_Gameplay", game::keys::CottonSeries, game::keys::CottonUnlocked, 21, "pickup", true},
        OwnCase{"C_Gameplay", game::keys::CottonSeries, game::keys::CottonUnlocked, 22, "grader", false},
        OwnCase{"C_Gameplay", game::keys::CottonSeries, game::keys::CottonUnlocked, 27, "cotton_picker", false},
        OwnCase{"C_Gameplay", game::keys::CottonSeries, game::keys::CottonUnlocked, 32, "pickup", true},
        OwnCase{"C_Gameplay", game::keys::CottonSeries, game::keys::CottonUnlocked, 33, "cotton_picker", false}),
    [](const auto& info) {
        // Test names must be unique within the suite, as in Normal16 and Cotton16, so a series and
        // level can be listed only once.
        return std::string(info.param.mode == game::keys::CottonSeries ? "Cotton" : "Normal") +
               std::to_string(info.param.level);
    });

}  // namespace
