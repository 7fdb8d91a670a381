// Every fence and wall of every level stands in the tractor's way: each fence a level or the
// farm around it shows has a solid volume over its whole length, so no vehicle drives
// through it (the drone level's car once ended beyond the road fence on its way home).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "levelplay/prefs_keys.h"
#include "platform/media/renderers.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs.h"
#include "testkit/headless.h"

namespace {

bool IsFence(const std::string& model) { return model.find("fence") != std::string::npos || model.find("wall") != std::string::npos; }

// A point of the world inside one of the object's solid boxes (a little slack for rounding).
bool InsideASolidBox(const eng::GameObject& go, eng::Vector3 world) {
    for (eng::BoxCollider* box : go.GetComponents<eng::BoxCollider>()) {
        if (!box->enabled() || box->isTrigger) continue;
        eng::Vector3 p = go.transform().InverseTransformPoint(world) - box->center;
        if (std::fabs(p.x) <= box->size.x / 2 + 0.05f && std::fabs(p.z) <= box->size.z / 2 + 0.05f) return true;
    }
    return false;
}

TEST(SolidFences, EveryFenceOfEveryLevelIsSolidAlongItsLength) {
    struct Series {
        const char* scene;
        int mode, levels;
    } series[] = {{"Gameplay", game::keys::NormalSeries, 34}, {"C_Gameplay", game::keys::CottonSeries, 32}};
    int fences = 0;
    for (const Series& s : series)
        for (int level = 0; level < s.levels; ++level) {
            SCOPED_TRACE(std::string(s.scene) + " level " + std::to_string(level));
            testkit::HeadlessGame game;
            eng::PlayerPrefs::SetInt(game::keys::Mode, s.mode);
            eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, level);
            ASSERT_TRUE(game->LoadSceneImmediate(s.scene));
            game.Frames(2);
            game->ForEachObjectOfType<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
                if (!r.enabled() || !IsFence(r.model)) return;
                ++fences;
                // Both ends and the middle of the fence along its length (a fence model runs
                // along its own x, turned any way on the ground), at its foot.
                eng::Bounds b = r.bounds();
                eng::Vector3 along = r.transform().TransformDirection({1, 0, 0});
                along.y = 0;
                along = along.normalized();
                const float half = b.extents.x * std::fabs(along.x) + b.extents.z * std::fabs(along.z);
                for (float t : {-0.9f, 0.0f, 0.9f}) {
                    eng::Vector3 at = b.center + along * (t * half);
                    at.y = 0.3f;
                    EXPECT_TRUE(InsideASolidBox(r.gameObject(), at))
                        << r.gameObject().name << " (" << r.model << ") can be driven through at " << at.x << "," << at.z;
                }
            });
        }
    EXPECT_GT(fences, 20);
}

}  // namespace
