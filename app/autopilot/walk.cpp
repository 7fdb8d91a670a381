/*
 * Steers the farmer by pushing the joystick along the guidance arrow, turned into the view's own
 * frame. A check about every two seconds compares positions and starts a short sidestep when he
 * has hardly moved.
 */
#include "app/autopilot/walk.h"

#include "app/autopilot/controls.h"
#include "fieldwork/arrows.h"
#include "levelplay/gameplay_manager.h"
#include "platform/physics/character.h"
#include "platform/ui/joystick.h"

namespace app::autopilot {

bool WalkAlongArrow::Step(Pilot& pilot) {
    eng::Engine& engine = pilot.engine();
    game::GameplayManager* level = PlayedLevel(engine);
    if (!level || !Visible(level->FarmerControls) || !Visible(level->PlayerFarmer)) {
        ReleaseJoysticks(engine);
        return false;
    }
    Hold(engine, {});
    eng::Joystick* stick = nullptr;
    for (eng::Joystick* j : engine.FindObjectsOfType<eng::Joystick>()) stick = j;
    eng::WalkingCharacter* farmer = nullptr;
    for (eng::WalkingCharacter* w : engine.FindObjectsOfType<eng::WalkingCharacter>()) farmer = w;
    eng::Transform* arrow = nullptr;
    for (game::PlayerNavigation* p : engine.FindObjectsOfType<game::PlayerNavigation>()) arrow = &p->transform();
    if (!stick || !farmer || !arrow) {
        pilot.SetActivity("looking for the joystick and the farmer's arrow");
        return true;
    }
    pilot.SetActivity("walking to the tractor");
    eng::Vector3 dir = Flat(arrow->forward());
    // An arrow pointing almost straight up or down leaves no ground direction to normalise, so the
    // stick is left as it was.
    if (dir.magnitude() < 1e-3f) return true;
    dir = dir.normalized();

    // Walking into something: step aside for a moment, alternating sides.
    const double now = pilot.now();
    eng::Vector3 pos = farmer->transform().position();
    if (checkAt_ < 0 || now - checkAt_ > 2.0) {
        // Moving under half a unit between checks counts as stuck, except during a sidestep; the
        // sign flips before use, so successive sidesteps alternate.
        if (checkAt_ >= 0 && now >= sidestepUntil_ && (Flat(pos - checkPos_)).magnitude() < 0.5f) {
            sidestepUntil_ = now + 1.5;
            sidestepSign_ = -sidestepSign_;
            pilot.Say("the farmer is stuck; stepping aside");
        }
        checkAt_ = now;
        checkPos_ = pos;
    }
    if (now < sidestepUntil_) dir = eng::Quaternion::Euler(0, 75 * sidestepSign_, 0) * dir;

    float yaw = farmer->view ? farmer->view->eulerAngles().y : 0.0f;
    // Taking off the view's yaw makes the direction relative to it: yaw 90 seen from a view at yaw
    // 90 becomes 0.
    eng::Vector3 local = eng::Quaternion::Euler(0, -yaw, 0) * dir;
    Push(*stick, {local.x, local.z});
    return true;
}

}  // namespace app::autopilot
