#include "app/autopilot/cover_rows.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/controls.h"
#include "fieldwork/bushes.h"
#include "levelplay/gameplay_manager.h"
#include "platform/physics/physics.h"

namespace app::autopilot {

namespace {

constexpr float kLeadIn = 14.0f;     // metres of straight line driven before the first bush
constexpr float kLookAhead = 7.0f;   // metres ahead on the line that the tractor steers for
constexpr float kRunOut = 5.0f;      // metres past the last bush, so the machine behind passes it
constexpr float kRowTolerance = 1.0f;  // bushes this close across belong to one row
constexpr float kTurnDiameter = 9.0f;  // metres: a row nearer than this across needs a loop

// A bush the machine has still to pass: its volume is on until it counts.
template <class T>
void Collect(eng::Engine& engine, std::vector<eng::Vector3>& out) {
    for (T* bush : engine.FindObjectsOfType<T>()) {
        const eng::GameObject& go = bush->gameObject();
        auto* volume = go.GetComponent<eng::BoxCollider>();
        if (go.activeInHierarchy() && volume && volume->enabled()) out.push_back(go.transform().position());
    }
}

}  // namespace

std::vector<CoverBushRows::Row> CoverBushRows::RowsToWork(eng::Engine& engine) {
    std::vector<eng::Vector3> bushes;
    Collect<game::Seeding_BushScript>(engine, bushes);
    Collect<game::Watering_BushScript>(engine, bushes);
    Collect<game::Spraying_BushScript>(engine, bushes);
    Collect<game::Harvesting_BushScript>(engine, bushes);
    std::sort(bushes.begin(), bushes.end(), [](const eng::Vector3& a, const eng::Vector3& b) { return a.x < b.x; });
    std::vector<Row> rows;
    for (const eng::Vector3& p : bushes) {
        if (rows.empty() || p.x - rows.back().x > kRowTolerance) {
            rows.push_back({p.x, p.z, p.z});
            continue;
        }
        Row& row = rows.back();
        row.minZ = std::min(row.minZ, p.z);
        row.maxZ = std::max(row.maxZ, p.z);
    }
    return rows;
}

bool CoverBushRows::ChoosePass(Pilot& pilot, const eng::Transform& vehicle) {
    const std::vector<Row> rows = RowsToWork(pilot.engine());
    const eng::Vector3 at = vehicle.position();
    const eng::Vector3 heading = Flat(vehicle.forward()).normalized();
    float best = 1e30f;
    for (const Row& row : rows) {
        if (std::any_of(skipped_.begin(), skipped_.end(),
                        [&](const auto& s) { return std::fabs(s.first - row.x) < kRowTolerance; }))
            continue;
        for (float dir : {1.0f, -1.0f}) {
            const float startZ = dir > 0 ? row.minZ : row.maxZ;
            const eng::Vector3 leadIn{row.x, 0, startZ - dir * kLeadIn};
            eng::Vector3 toLeadIn = Flat(leadIn - at);
            float cost = toLeadIn.magnitude();
            // Turning round costs a loop; so does a row too close across to turn into.
            if (heading.z * dir < 0) cost += 12.0f;
            const float across = std::fabs(row.x - at.x);
            if (heading.z * dir < 0 && across < kTurnDiameter) cost += 2.0f * (kTurnDiameter - across);
            if (cost < best) {
                best = cost;
                pass_ = {row.x, dir, startZ, dir > 0 ? row.maxZ : row.minZ, false, pilot.now()};
            }
        }
    }
    return best < 1e30f;
}

bool CoverBushRows::Next(Pilot& pilot, const eng::Transform& vehicle, Waypoint& out) {
    const double now = pilot.now();
    std::erase_if(skipped_, [&](const auto& s) { return now > s.second; });
    game::GameplayManager* level = PlayedLevel(pilot.engine());
    if (!level || !Visible(level->CropsStatsBar)) {
        active_ = false;
        return false;
    }
    const eng::Vector3 at = vehicle.position();
    if (active_) {
        const float along = (at.z - pass_.startZ) * pass_.dir;  // metres past the first bush
        const float length = (pass_.endZ - pass_.startZ) * pass_.dir;
        if (along > length + kRunOut) {
            active_ = false;  // the row is done, or what is left of it waits for another pass
        } else if (now - pass_.startedAt > 40.0 + length / 2.0) {
            skipped_.push_back({pass_.x, now + 20});
            active_ = false;
            pilot.Say("leaves a row for later");
        }
    }
    if (!active_) {
        active_ = ChoosePass(pilot, vehicle);
        if (!active_) return false;
    }
    const float along = (at.z - pass_.startZ) * pass_.dir;
    const float across = std::fabs(at.x - pass_.x);
    if (!pass_.onLine && along > -kLeadIn - 2.0f && across < 2.5f) pass_.onLine = true;
    // Before the run, head for the start of the lead-in; on it, steer for a point ahead on
    // the row's line, which brings the tractor onto the line and keeps it there.
    const float target = pass_.onLine ? std::max(along, -kLeadIn) + kLookAhead : -kLeadIn;
    out.point = {pass_.x, at.y, pass_.startZ + pass_.dir * target};
    out.onField = true;
    out.activity = "working the rows";
    return true;
}

}  // namespace app::autopilot
