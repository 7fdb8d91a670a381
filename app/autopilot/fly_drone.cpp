#include "app/autopilot/fly_drone.h"

#include <cmath>

#include "app/autopilot/controls.h"
#include "app/autopilot/cover_rows.h"
#include "levelplay/drone_level.h"
#include "levelplay/gameplay_manager.h"

namespace app::autopilot {

namespace {

constexpr float kLeadIn = 7.0f;     // metres of line flown before the first bush
constexpr float kLookAhead = 5.0f;  // metres ahead on the line that the drone turns to
constexpr float kRunOut = 2.5f;     // metres past the last bush before the pass ends
constexpr float kDeadBand = 5.0f;   // degrees off the aim point that need no steering
constexpr float kFullThrottle = 25.0f;  // degrees off within which the drone accelerates

}  // namespace

bool FlyOverBushes::ChoosePass(eng::Engine& engine, eng::Vector3 at) {
    float best = 1e30f;
    bool found = false;
    for (const auto& row : CoverBushRows::RowsToWork(engine)) {
        for (float dir : {1.0f, -1.0f}) {
            float start = dir > 0 ? row.minZ : row.maxZ;
            float cost = std::fabs(row.x - at.x) * 2 + std::fabs(start - dir * kLeadIn - at.z);
            if (cost >= best) continue;
            best = cost;
            pass_ = {row.x, dir, start, dir > 0 ? row.maxZ : row.minZ};
            found = true;
        }
    }
    return found;
}

bool FlyOverBushes::Step(Pilot& pilot) {
    eng::Engine& engine = pilot.engine();
    game::GameplayManager* level = PlayedLevel(engine);
    game::SUVScript* drone = game::SUVScript::instance.get();
    if (!level || !drone || !Visible(level->DroneControls) || !Visible(drone->FlyingDrone)) {
        active_ = false;
        return false;
    }
    const eng::Transform& craft = drone->FlyingDrone->transform();
    eng::Vector3 at = craft.position();
    if (active_ && (at.z - pass_.endZ) * pass_.dir > kRunOut) active_ = false;
    if (!active_) {
        active_ = ChoosePass(engine, at);
        if (!active_) {
            Hold(engine, {});  // the field is done: the level takes the drone back
            return true;
        }
    }
    pilot.SetActivity("flying the drone over the row at x " + std::to_string(static_cast<int>(pass_.x)));
    // Not before the lead-in point, then always a little ahead along the line.
    float lineZ = (at.z - (pass_.startZ - pass_.dir * kLeadIn)) * pass_.dir < 0 ? pass_.startZ - pass_.dir * kLeadIn
                                                                                 : at.z + pass_.dir * kLookAhead;
    float bearing = BearingTo(craft, {pass_.x, at.y, lineZ});
    DrivingButtons want;
    want.left = bearing < -kDeadBand;
    want.right = bearing > kDeadBand;
    want.gas = std::fabs(bearing) < kFullThrottle;
    Hold(engine, want);
    return true;
}

}  // namespace app::autopilot
