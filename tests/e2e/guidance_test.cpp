// The first level played from the splash by the built-in player, watched for what the
// minimap pins at each stage: the coupling point, then the field's next unworked tile, the
// uncoupling point and the parking spot, on the map where it lies or on the map's edge in
// its direction while it is off the map.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/autopilot.h"
#include "fieldwork/ploughing.h"
#include "frontend/daily_rewards.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "levelplay/prefs_keys.h"
#include "platform/ui/minimap.h"
#include "platform/services/prefs.h"
#include "testkit/headless.h"

namespace {

bool Shown(const eng::Ref<eng::GameObject>& go) { return go && go->activeInHierarchy(); }

float GroundDistance(const eng::Vector3& a, const eng::Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class PinnedTarget : public ::testing::Test {
protected:
    void SetUp() override {
        pilot.verbose = false;
        eng::PlayerPrefs::SetInt(game::keys::AddCash, 1);
        eng::PlayerPrefs::SetString(game::keys::RewardClaimDatetime, game::FormatRewardTime(eng::LocalNow()));
        ASSERT_TRUE(game->LoadSceneImmediate("Splash"));
    }

    game::GameplayManager* gm() {
        game::GameplayManager* m = game::GameplayManager::instance.get();
        return m && m->gameObject().engine().serial() == game->serial() ? m : nullptr;
    }

    // The stage the level is at, by the story point that is switched on; empty before the
    // tractor drives or when the map is not shown.
    std::string Stage(const game::LevelScript& level) const {
        if (Shown(level.TractorParkingTrigger)) return "parking";
        if (Shown(level.DisConnectorTrigger)) return "uncoupling";
        if (game::GameplayManager::instance->CropsStatsBar->activeInHierarchy()) return "field";
        if (Shown(level.ConnectorTrigger)) return "coupling";
        return "";
    }

    // Checks the pin this frame against the stage's place; returns the stage checked.
    std::string CheckPin() {
        game::GameplayManager* m = gm();
        eng::Minimap* map = eng::Minimap::instance.get();
        game::LevelScript* level = game::LevelScript::instance.get();
        if (!m || !map || !level || !map->isActiveAndEnabled() || Shown(m->MissionStartInstructions)) return "";
        const std::string stage = Stage(*level);
        if (stage.empty()) return "";
        EXPECT_TRUE(map->pinned) << "nothing pinned while at the " << stage;
        if (!map->pinned) return stage;
        if (stage == "field") {
            // A tile of the field stands at the pin.
            bool onTile = false;
            for (game::Plowing_Trigger* tile : game->FindObjectsOfType<game::Plowing_Trigger>())
                onTile = onTile || GroundDistance(tile->transform().position(), map->pin) < 0.01f;
            EXPECT_TRUE(onTile) << "the pin is on no tile of the field at " << map->pin.x << "," << map->pin.z;
        } else {
            const eng::Ref<eng::GameObject>& place = stage == "coupling"     ? level->ConnectorTrigger
                                                     : stage == "uncoupling" ? level->DisConnectorTrigger
                                                                             : level->TractorParkingTrigger;
            // The way home leads to where the tractor started, on the parking spot.
            const float near = stage == "parking" ? 3.0f : 0.01f;
            EXPECT_LT(GroundDistance(place->transform().position(), map->pin), near)
                << "at the " << stage << ": pinned " << map->pin.x << "," << map->pin.z << " for " << place->transform().position().x << "," << place->transform().position().z;
        }
        // Off the map it is drawn on the map's edge; on it, where it lies.
        const eng::Vector3 c = map->centre();
        const float half = map->range() * 0.5f;
        const bool off = std::fabs(map->pin.x - c.x) > half || std::fabs(map->pin.z - c.z) > half;
        const eng::Minimap::PinPlace place = map->PinOnMap();
        EXPECT_EQ(place.atEdge, off) << "at the " << stage;
        if (off) {
            EXPECT_NEAR(std::max(std::fabs(place.x), std::fabs(place.y)), 1.0f, 1e-4f);
            sawOffMap.insert(stage);
        }
        return stage;
    }

    testkit::HeadlessGame game;
    app::Autopilot pilot;
    std::set<std::string> sawOffMap;
};

TEST_F(PinnedTarget, EachStageOfTheFirstLevelPinsItsPlace) {
    std::set<std::string> stages;
    const double end = 15 * 60.0;
    int frame = 0;
    while (game->time().unscaledTime < end && !(gm() && Shown(gm()->LevelCompletePanel))) {
        pilot.Update(game.engine());
        game.Frames(1);
        if (++frame % 10 == 0) {
            std::string stage = CheckPin();
            if (!stage.empty()) stages.insert(stage);
        }
        if (HasFailure()) break;
    }
    ASSERT_TRUE(gm() && Shown(gm()->LevelCompletePanel)) << "the level was not finished";
    EXPECT_EQ(stages, (std::set<std::string>{"coupling", "field", "uncoupling", "parking"}));
    EXPECT_FALSE(sawOffMap.empty()) << "the pin never stood on the map's edge";
}

}  // namespace
