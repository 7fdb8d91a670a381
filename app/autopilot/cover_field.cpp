/*
 * Gives the driver one unworked tile at a time as a waypoint. The chosen tile is kept from frame
 * to frame until it is worked, passed over or takes too long, and only then is the cheapest
 * remaining one picked. Tiles given up on sit in a timed skip list that the search leaves out.
 */
#include "app/autopilot/cover_field.h"

#include <cmath>

#include "app/autopilot/controls.h"
#include "fieldwork/ploughing.h"
#include "levelplay/gameplay_manager.h"
#include "platform/media/renderers.h"

namespace app::autopilot {

namespace {

// An active tile trigger always counts as unworked; other objects count while their mesh renderer
// is still switched off.
bool Unworked(const eng::GameObject& go) {
    if (!go.activeInHierarchy()) return false;
    if (go.GetComponent<game::Tile_Trigger>()) return true;
    auto* mesh = go.GetComponent<eng::MeshRenderer>();
    return mesh && !mesh->enabled();
}

}  // namespace

eng::GameObject* CoverField::Nearest(eng::Engine& engine, const eng::Transform& vehicle) const {
    auto isSkipped = [&](const eng::GameObject& go) {
        for (auto& s : skipped_)
            if (s.first.get() == &go) return true;
        return false;
    };
    std::vector<eng::GameObject*> tiles;
    for (auto* p : engine.FindObjectsOfType<game::Plowing_Trigger>()) tiles.push_back(&p->gameObject());
    for (auto* p : engine.FindObjectsOfType<game::Tile_Trigger>()) tiles.push_back(&p->gameObject());
    constexpr float kTurnRadius = 6.0f;
    float best = 1e30f;
    eng::GameObject* choice = nullptr;
    for (eng::GameObject* go : tiles) {
        if (!Unworked(*go) || isSkipped(*go)) continue;
        eng::Vector3 local = vehicle.InverseTransformPoint(go->transform().position());
        local.y = 0;
        float d = local.magnitude();
        float bearing = std::fabs(std::atan2(local.x, local.z) * kRadToDeg);
        // Turning counts as distance: a tile 10 away at 50 degrees costs 10 + 6 = 16, so one
        // straight ahead at 15 wins.
        float cost = d + 0.12f * bearing;
        // Inside either turning circle: reachable only by driving a loop.
        eng::Vector3 rightCentre{kTurnRadius, 0, 0}, leftCentre{-kTurnRadius, 0, 0};
        // The circles touch the vehicle on either side. A tile 5 to the right and 2 ahead lies
        // about 2.2 from the right centre, under the 5.4 limit, and costs 40 more.
        if ((local - rightCentre).magnitude() < kTurnRadius * 0.9f ||
            (local - leftCentre).magnitude() < kTurnRadius * 0.9f)
            cost += 40;
        if (bearing > 100) cost += 15;
        if (cost < best) best = cost, choice = go;
    }
    return choice;
}

bool CoverField::Next(Pilot& pilot, const eng::Transform& vehicle, Waypoint& out) {
    const double now = pilot.now();
    // Entries go when their object is gone or their time is up, so a skipped tile comes back into
    // the choice.
    std::erase_if(skipped_, [&](const auto& s) { return !s.first || now > s.second; });
    game::GameplayManager* level = PlayedLevel(pilot.engine());
    if (!level || !Visible(level->CropsStatsBar)) {
        target_ = {};
        return false;
    }
    if (target_) {
        eng::GameObject& t = *target_;
        eng::Vector3 local = vehicle.InverseTransformPoint(t.transform().position());
        // The time allowed grows with the distance at the choice: 20 away gives 10 + 10 = 20
        // seconds.
        float timeout = 10.0f + startDistance_ / 2.0f;
        if (!Unworked(t)) {
            target_ = {};
        } else if (local.z < -1.0f && std::fabs(local.x) < 4.0f) {
            target_ = {};  // passed over: the plough behind works it
        } else if (now - chosenAt_ > timeout) {
            skipped_.push_back({target_, now + 30});
            target_ = {};
            pilot.Say("gives up on a tile for a while");
        }
    }
    // Runs in the same frame as a drop, so the driver gets the next tile without a gap.
    if (!target_) {
        if (eng::GameObject* choice = Nearest(pilot.engine(), vehicle)) {
            target_ = *choice;
            chosenAt_ = now;
            startDistance_ = eng::Vector3::Distance(vehicle.position(), choice->transform().position());
        }
    }
    if (!target_) return false;
    out = {target_->transform().position(), true, "ploughing"};
    return true;
}

}  // namespace app::autopilot
