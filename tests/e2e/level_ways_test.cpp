// The ways a level sends the player along, in every level of both series: the vehicle's
// arrow points straight at the next place (the machine or delivery point, the uncoupling
// pad, the parking spot), so nothing the farm only draws (trees, shrubs, buildings, loose
// bales) may stand on the straight line from one place to the next, or a player who follows
// the arrow drives through it. What is solid (fences, the pieces a level puts in the way)
// a player steers round: there must be a way round it with room for a tractor and its machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/autopilot/way_round.h"
#include "levelplay/level_script.h"
#include "levelplay/prefs_keys.h"
#include "platform/media/renderers.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs.h"
#include "testkit/headless.h"

namespace {

struct LevelCase {
    const char* scene;
    int mode;
    const char* unlockKey;
    int level;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.scene << " level " << c.level; }

// Half the width of a tractor with its trolley or machine, and a little room.
constexpr float kHalfWidth = 1.5f;

// The models a vehicle cannot pass through.
const std::set<std::string> kSolid = {"tree_pine", "tree_round", "shrub",  "fence", "fence_long", "hay_bale",
                                      "barn",      "mill",       "silo",   "dairy", "milk_tank",  "pump_kiosk",
                                      "petrol_pump", "tractor_shed", "field_sign"};

// Whether the segment a-b on the ground crosses the box [lo, hi] (x and z).
bool Crosses(eng::Vector3 a, eng::Vector3 b, eng::Vector3 lo, eng::Vector3 hi) {
    float t0 = 0, t1 = 1;
    const float from[2] = {a.x, a.z}, delta[2] = {b.x - a.x, b.z - a.z};
    const float low[2] = {lo.x, lo.z}, high[2] = {hi.x, hi.z};
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(delta[i]) < 1e-6f) {
            if (from[i] < low[i] || from[i] > high[i]) return false;
            continue;
        }
        float u = (low[i] - from[i]) / delta[i], v = (high[i] - from[i]) / delta[i];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

// How far off a solid thing the built-in players keep (app/autopilot).
constexpr float kClearance = 2.6f;

bool HasASolidBox(const eng::GameObject& go) {
    for (eng::BoxCollider* box : go.GetComponents<eng::BoxCollider>())
        if (box->enabled() && !box->isTrigger) return true;
    return false;
}

// Metres from a point to a box's foot.
float Gap(const app::autopilot::GroundBox& box, eng::Vector2 p) {
    const eng::Vector2 d = p - box.centre, across{-box.axis.y, box.axis.x};
    const float lx = std::fabs(d.x * box.axis.x + d.y * box.axis.y) - box.half.x;
    const float ly = std::fabs(d.x * across.x + d.y * across.y) - box.half.y;
    return std::hypot(std::max(lx, 0.0f), std::max(ly, 0.0f));
}

std::string Where(eng::Vector3 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", p.x, p.z);
    return text;
}

class LevelWays : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelWays, NothingSolidStandsBetweenOnePlaceAndTheNext) {
    const LevelCase& c = GetParam();
    testkit::HeadlessGame game;
    eng::PlayerPrefs::SetInt(game::keys::Mode, c.mode);
    eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, c.level);
    eng::PlayerPrefs::SetInt(c.unlockKey, c.level);
    ASSERT_TRUE(game->LoadSceneImmediate(c.scene));
    game.Step(0.2);
    ASSERT_TRUE(game::LevelScript::instance);
    game::LevelScript& level = *game::LevelScript::instance;

    // The places in the order the level leads to them; an uncoupling point without a pad
    // to see (the drone levels') is never driven to.
    std::vector<eng::Ref<eng::GameObject>> places = {level.TractorTrigger, level.ConnectorTrigger};
    if (level.DisConnectorTrigger && level.DisConnectorTrigger->GetComponent<eng::MeshRenderer>())
        places.push_back(level.DisConnectorTrigger);
    places.push_back(level.TractorParkingTrigger);
    std::vector<eng::Vector3> way;
    for (auto& place : places) {
        ASSERT_TRUE(place);
        way.push_back(place->transform().position());
    }
    ASSERT_GE(way.size(), 3u);

    int solid = 0;
    for (auto* r : game->FindObjectsOfType<eng::MeshRenderer>(true)) {
        if (!kSolid.count(r->model)) continue;
        ++solid;
        if (HasASolidBox(r->gameObject())) continue;  // steered round: below
        eng::Bounds box = r->bounds();
        eng::Vector3 grow{kHalfWidth, 0, kHalfWidth};
        for (std::size_t i = 0; i + 1 < way.size(); ++i)
            EXPECT_FALSE(Crosses(way[i], way[i + 1], box.min() - grow, box.max() + grow))
                << r->model << " \"" << r->gameObject().name << "\" at " << Where(box.center) << " stands on the way "
                << Where(way[i]) << " to " << Where(way[i + 1]);
    }
    EXPECT_GT(solid, 10) << "the farm around the level is there";

    // Walked a metre at a time round the solid boxes, as the built-in players steer, each
    // leg reaches its place and keeps the players' clearance (less only beside a place).
    const std::vector<app::autopilot::GroundBox> solids = app::autopilot::SolidBoxesNear(game.engine(), {}, 1000);
    for (std::size_t i = 0; i + 1 < way.size(); ++i) {
        const eng::Vector2 from{way[i].x, way[i].z}, to{way[i + 1].x, way[i + 1].z};
        eng::Vector2 at = from;
        float walked = 0;
        for (int step = 0; step < 1000 && (to - at).magnitude() > 0.05f; ++step) {
            const eng::Vector2 d = app::autopilot::FindWayRound(at, to, solids, kClearance).aim - at;
            const float length = std::min(1.0f, d.magnitude());
            if (length < 1e-4f) break;
            at = at + d * (length / d.magnitude());
            walked += length;
            for (const auto& box : solids) {
                const float room = std::min({kClearance, Gap(box, from), Gap(box, to)}) - 0.3f;
                EXPECT_GE(Gap(box, at), room) << "the way " << Where(way[i]) << " to " << Where(way[i + 1])
                                              << " has no room past the solid box at (" << box.centre.x << ", "
                                              << box.centre.y << ")";
            }
        }
        EXPECT_LE((to - at).magnitude(), 0.05f) << "no way from " << Where(way[i]) << " to " << Where(way[i + 1]);
        EXPECT_LE(walked, 2.5f * (to - from).magnitude() + 40) << Where(way[i]) << " to " << Where(way[i + 1]);
    }
}

std::vector<LevelCase> AllLevels() {
    std::vector<LevelCase> cases;
    for (int i = 0; i < 34; ++i)
        cases.push_back({"Gameplay", game::keys::NormalSeries, game::keys::TotalUnlockedLevels, i});
    for (int i = 0; i < 32; ++i) cases.push_back({"C_Gameplay", game::keys::CottonSeries, game::keys::CottonUnlocked, i});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Every, LevelWays, ::testing::ValuesIn(AllLevels()), [](const auto& info) {
    return std::string(info.param.mode == game::keys::CottonSeries ? "Cotton" : "Normal") +
           std::to_string(info.param.level);
});

}  // namespace
