// The drone level of each series, played by the built-in player through the on-screen
// controls alone (walking, the driving buttons, the engine button, the flight buttons), from
// the gameplay scene's load to the level-complete panel. The test watches from outside: the
// take-off, the drone's turbines, dust and trail, the turned gravity of the zone it is flown
// through, the bar, the car parked at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include "app/autopilot.h"
#include "levelplay/drone_level.h"
#include "vehicles/turbine.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "levelplay/prefs_keys.h"
#include "platform/media/renderers.h"
#include "platform/services/prefs.h"
#include "platform/physics/physics.h"
#include "testkit/headless.h"
#include "vehicles/stability.h"

namespace {

// Stores a series, level, cash and unlock count, loads that series' gameplay scene, then
// alternates one pilot update with one frame until the level is complete or time runs out. During
// flight each frame is sampled into flags and extremes that outlive the loop, because the drone is
// put away again before the end. After the loop these samples, the stored values and the final
// state of the scene are checked.
struct SeriesCase {
    // Also the suffix of the test's name, so it may hold only letters, digits and underscores and
    // must differ between cases.
    const char* name;
    int mode;
    const char* scene;
    const char* unlockKey;
};

// GoogleTest finds this by argument type and prints the name instead of the struct's raw bytes.
void PrintTo(const SeriesCase& c, std::ostream* os) { *os << c.name; }

// An empty reference counts as not visible, and so does an object whose parent is switched off.
bool Visible(const eng::Ref<eng::GameObject>& object) { return object && object->activeInHierarchy(); }

constexpr int kLevel = 5;
// Not zero, so that a reward added to the cash (1300) differs from one stored over it (300).
constexpr int kCash = 1000;
constexpr int kReward = 300;

class DroneLevel : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(DroneLevel, PlayedFromTheSceneLoadToTheLevelCompletePanel) {
    const SeriesCase& c = GetParam();
    testkit::HeadlessGame game;
    if (!std::filesystem::exists(std::string(FARMSIM_SOURCE_DIR) + "/content/scenes/" + c.scene + ".json"))
        GTEST_SKIP() << c.scene << " is not in the content yet";
    app::Autopilot pilot;
    pilot.verbose = false;
    eng::PlayerPrefs::SetInt(game::keys::Mode, c.mode);
    eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, kLevel);
    // The unlock count equals the level played, so winning must raise it from 5 to 6.
    eng::PlayerPrefs::SetInt(c.unlockKey, kLevel);
    eng::PlayerPrefs::SetInt(game::keys::Earning, kCash);
    ASSERT_TRUE(game->LoadSceneImmediate(c.scene));
    game::GameplayManager* gm = game::GameplayManager::instance.get();
    ASSERT_NE(gm, nullptr);

    // Each flag can change only once: carHeldWhileFlying starts true and a single bad frame clears
    // it, the others start false and a single good frame sets them.
    bool flew = false, dust = false, turbinesSpun = false, carHeldWhileFlying = true, trailed = false;
    // The gravity zone: the gravity turns only while the drone is in it (or leaving it).
    const auto zones = game->FindObjectsOfType<game::GravityRotator>();
    eng::Vector3 zoneMin, zoneMax;
    if (!zones.empty()) zones.front()->gameObject().GetRequiredComponent<eng::BoxCollider>().GetBounds(zoneMin, zoneMax);
    int turnedFrames = 0;
    std::string turnedOutside;
    // The first frame in flight replaces both extremes. Without any flight they would pass the
    // height limits at the end, so flew has to be checked as well.
    float lowest = 1e9f, highest = -1e9f;
    const double end = game->time().unscaledTime + 8 * 60.0;
    while (!pilot.levelComplete() && game->time().unscaledTime < end) {
        // The pilot acts first and the frame follows, so the samples below see the state after
        // that frame.
        pilot.Update(game.engine());
        game.Frames(1);
        game::SUVScript* suv = game::SUVScript::instance.get();
        // Everything below is sampled only while the flying drone is out; frames spent walking or
        // driving are passed over.
        if (!suv || !Visible(suv->FlyingDrone)) continue;
        flew = true;
        if (Visible(gm->CurrentTractor)) carHeldWhileFlying = false;
        float y = suv->FlyingDrone->transform().position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        // rfind with position 0 asks whether the name starts with "dust", in lower case; a system
        // that is present but emits nothing does not count.
        for (auto* p : game->FindObjectsOfType<eng::ParticleSystem>())
            if (p->gameObject().name.rfind("dust", 0) == 0 && p->rateOverTime > 0) dust = true;
        for (auto* t : suv->FlyingDrone->GetComponentsInChildren<game::TurbineRotation>())
            if (t->CurrentRPM() > t->MinRPM) turbinesSpun = true;
        // A trail needs two points before it has any length.
        for (auto* t : suv->FlyingDrone->GetComponentsInChildren<eng::TrailRenderer>())
            if (t->points().size() >= 2) trailed = true;
        // Gravity of the usual strength, but along +z instead of down. The comparison is exact, so
        // only fully turned gravity is counted.
        if (eng::Physics::gravity() == eng::Vector3(0, 0, 9.81f)) {
            ++turnedFrames;
            const eng::Vector3 at = suv->FlyingDrone->transform().position();
            const float margin = 3;  // the drone's own size and one step's flight
            // Only x and z are compared, so height does not matter. With a zone ending at x = 10,
            // a drone at 12 still counts as inside and one at 14 does not.
            if (at.x < zoneMin.x - margin || at.x > zoneMax.x + margin || at.z < zoneMin.z - margin ||
                at.z > zoneMax.z + margin)
                turnedOutside = "gravity turned with the drone at " + std::to_string(at.x) + ", " + std::to_string(at.z);
        }
    }
    // Stops here on failure, since the checks below describe a finished level.
    ASSERT_TRUE(pilot.levelComplete()) << "stopped while " << pilot.activity() << " at " << game->time().time << " s";
    EXPECT_TRUE(Visible(gm->LevelCompletePanel));
    // 1000 + 300 = 1300; a reward paid twice would show as 1600.
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::Earning, 0), kCash + kReward);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(c.unlockKey, 0), kLevel + 1);
    EXPECT_LT(game->time().time, 240) << "a level takes a player a few minutes, not more";

    game::LevelScript& level = *game::LevelScript::instance;
    // At least the target, not exactly: the count may pass it.
    EXPECT_GE(level.CropsCounter, level.MaxSliderValue);
    EXPECT_TRUE(flew) << "the drone took over at the take-off pad";
    EXPECT_TRUE(carHeldWhileFlying) << "the car is put away while the drone flies";
    EXPECT_TRUE(turbinesSpun);
    EXPECT_TRUE(dust) << "dust rises under the drone near the ground";
    EXPECT_TRUE(trailed) << "a trail follows the flying drone";
    // A level without a gravity zone skips these checks.
    if (!zones.empty()) {
        EXPECT_GT(turnedFrames, 10) << "the drone was flown into the gravity zone";
        EXPECT_EQ(turnedOutside, "");
        EXPECT_EQ(eng::Physics::gravity(), eng::Vector3(0, -9.81f, 0)) << "gravity is back once the drone is out";
    }
    // Both limits apply to the frames in flight only, not to the drone at rest on the car.
    EXPECT_GT(lowest, 0.5f) << "the drone hovers, it never lands on the field";
    EXPECT_LT(highest, 6.0f);
    EXPECT_FALSE(Visible(game::SUVScript::instance->FlyingDrone)) << "the drone is put away after the field";
    EXPECT_TRUE(Visible(game::SUVScript::instance->StaticDrone)) << "the drone rides home on the car's roof";
    EXPECT_TRUE(Visible(gm->CurrentTractor)) << "the car is back and parked";
}

// Each series has its own scene and its own unlock key, so progress in one is not mistaken for
// progress in the other.
INSTANTIATE_TEST_SUITE_P(Series, DroneLevel,
                         ::testing::Values(SeriesCase{"Normal", game::keys::NormalSeries, "Gameplay",
                                                      game::keys::TotalUnlockedLevels},
                                           SeriesCase{"Cotton", game::keys::CottonSeries, "C_Gameplay",
                                                      game::keys::CottonUnlocked}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
