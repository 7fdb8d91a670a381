/*
 * Turns keys, pad buttons, sticks, mouse and finger moves into presses of on-screen buttons and
 * into the engine's walking, driving and camera inputs. The event methods only record what is
 * down, what was tapped and how far the mouse went. Apply uses that record once per frame: it
 * compares the actions held now with those held at its last call, presses or releases the matching
 * buttons, writes the continuous inputs, then clears the taps and mouse sums. A press remembers
 * its target, so the release reaches the same object even when another button has since come on
 * top.
 */
#include "app/desktop/input_map.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "app/screen_controls.h"
#include "platform/physics/character.h"
#include "platform/ui/joystick.h"
#include "platform/ui/pointer.h"
#include "platform/ui/shortcuts.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/controls.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/walk_input.h"

namespace app::desktop {

namespace {

constexpr float kStickDeadZone = 0.2f;
constexpr float kMouseAxisPerPixel = 0.1f;  // "Mouse X" units per pixel of motion
constexpr float kStickLookSpeed = 30.0f;    // "Mouse X" units per second at full right stick
constexpr float kWheelPerNotch = 0.1f;      // "Mouse ScrollWheel" per wheel notch

template <class T>
bool Contains(const std::vector<T>& v, const T& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

// Values outside the zone pass unscaled, so a stick pushed slowly jumps from 0 to 0.2 at the edge.
float DeadZone(float v) { return std::fabs(v) < kStickDeadZone ? 0.0f : v; }

// The topmost of the candidates in the order widgets are drawn (later is on top); objects
// outside the widget tree rank below every widget, later-made ones first.
eng::GameObject* Topmost(eng::Engine& engine, const std::vector<eng::GameObject*>& candidates) {
    if (candidates.empty()) return nullptr;
    if (candidates.size() == 1) return candidates.front();
    std::unordered_map<const eng::GameObject*, long> rank;
    // Ranks start at 1, which leaves 0 for candidates that are not in the draw order.
    long i = 0;
    for (eng::GameObject* go : eng::WidgetDrawOrder(engine)) rank[go] = ++i;
    eng::GameObject* best = nullptr;
    long bestRank = -1;
    for (eng::GameObject* go : candidates) {
        auto it = rank.find(go);
        long r = it == rank.end() ? 0 : it->second;
        // With >= the later of two candidates of rank 0 wins, and the start value of -1 lets a
        // lone rank of 0 be taken.
        if (r >= bestRank) best = go, bestRank = r;
    }
    return best;
}

// Drops the candidates that a panel covers, so a key cannot press what a finger could not reach.
// The draw order is fetched once and serves the whole list.
void LeaveOutCovered(eng::Engine& engine, std::vector<eng::GameObject*>& found) {
    if (found.empty()) return;
    std::vector<eng::GameObject*> order = eng::WidgetDrawOrder(engine);
    std::erase_if(found, [&](const eng::GameObject* go) { return UnderAPanel(order, *go); });
}

}  // namespace

// The fallbacks for "Engine" and "Next" are tried only when no marked button was found. Covered
// buttons are dropped after that, so a marked button under a panel still keeps the fallback from
// answering, and the result is then null.
eng::GameObject* FindShortcutTarget(eng::Engine& engine, std::string_view action) {
    std::vector<eng::GameObject*> found;
    for (eng::ShortcutKey* s : engine.FindObjectsOfType<eng::ShortcutKey>())
        if (s->enabled() && s->action == action && Reachable(s->gameObject())) found.push_back(&s->gameObject());
    if (found.empty() && action == "Engine")
        for (eng::EngineStartButton* e : engine.FindObjectsOfType<eng::EngineStartButton>())
            if (Reachable(e->gameObject())) found.push_back(&e->gameObject());
    if (found.empty() && action == "Next")
        if (eng::GameObject* next = PlayNextLevelButton(engine)) found.push_back(next);
    LeaveOutCovered(engine, found);
    return Topmost(engine, found);
}

eng::GameObject* FindCustomKeyTarget(eng::Engine& engine, SDL_Keycode key) {
    std::vector<eng::GameObject*> found;
    for (eng::ShortcutKey* s : engine.FindObjectsOfType<eng::ShortcutKey>())
        if (s->enabled() && !s->key.empty() && SDL_GetKeyFromName(s->key.c_str()) == key &&
            Reachable(s->gameObject()))
            found.push_back(&s->gameObject());
    LeaveOutCovered(engine, found);
    return Topmost(engine, found);
}

// Only a change of state is recorded. Letting go leaves the entry in tappedKeys_, so a key that
// went down and up between two Apply calls still counts as a tap.
void DesktopControls::Key(SDL_Keycode key, bool down) {
    auto it = std::find(keys_.begin(), keys_.end(), key);
    if (down && it == keys_.end()) {
        keys_.push_back(key);
        tappedKeys_.push_back(key);
    } else if (!down && it != keys_.end()) {
        keys_.erase(it);
    }
}

// Follows the same rule as Key: one tap per change to down, kept until Apply even if the button is
// already up again.
void DesktopControls::Pad(PadButton button, bool down) {
    auto it = std::find(pads_.begin(), pads_.end(), button);
    if (down && it == pads_.end()) {
        pads_.push_back(button);
        tappedPads_.push_back(button);
    } else if (!down && it != pads_.end()) {
        pads_.erase(it);
    }
}

void DesktopControls::Axis(PadAxis axis, float value) { axes_[static_cast<int>(axis)] = value; }

bool DesktopControls::IsDown(SDL_Keycode key) const { return Contains(keys_, key); }

eng::Vector2 DesktopControls::walkInput() const {
    float x = (IsDown(SDLK_d) ? 1.0f : 0.0f) - (IsDown(SDLK_a) ? 1.0f : 0.0f);
    float y = (IsDown(SDLK_w) ? 1.0f : 0.0f) - (IsDown(SDLK_s) ? 1.0f : 0.0f);
    // A stick outside its dead zone on either axis replaces the keys on both axes; the two are not
    // added. Its y is negated because down is positive on the pad, while W gives +1.
    float sx = DeadZone(axes_[static_cast<int>(PadAxis::LeftX)]);
    float sy = -DeadZone(axes_[static_cast<int>(PadAxis::LeftY)]);
    if (sx != 0 || sy != 0) x = sx, y = sy;
    float len = std::sqrt(x * x + y * y);
    // Keeps diagonals from being faster: W and D give (1, 1) with length 1.41, which becomes about
    // (0.71, 0.71). Shorter input keeps its length, so a half-pushed stick walks slower.
    if (len > 1) x /= len, y /= len;
    return {x, y};
}

// Covers keys and axes only; pad buttons are judged through padOwners_ in Apply, because one
// button can stand in several rows.
bool DesktopControls::ActionHeld(const ShortcutBinding& b) const {
    for (SDL_Keycode k : b.keys)
        if (IsDown(k)) return true;
    // The side's sign picks the direction: with axisSide -1, an axis at -0.8 gives 0.8 and counts
    // as held, while +0.8 gives -0.8 and does not.
    if (b.axisSide != 0 && axes_[static_cast<int>(b.axis)] * static_cast<float>(b.axisSide) > 0.5f) return true;
    return false;
}

// PointerEvents is asked first because such a control must stay pressed until Deactivate; a plain
// button clicks at once and the engine button comes last. With no target nothing happens, yet
// Apply still counts the action as held, so a button that appears later is not pressed by a key
// already down.
void DesktopControls::Activate(const std::string& action, eng::GameObject* target) {
    if (!target) return;
    if (auto* held = target->GetComponent<eng::PointerEvents>()) {
        // Only a press that was accepted is remembered, so Deactivate does not release or click a
        // control that refused it.
        if (held->Press()) heldTargets_.push_back({action, eng::Ref<eng::PointerEvents>(held)});
        // A held button that is also a button clicks when let go, as a touch does.
        return;
    }
    if (auto* button = target->GetComponent<eng::Button>()) {
        button->Click();
        return;
    }
    if (auto* start = target->GetComponent<eng::EngineStartButton>()) start->Press();
}

void DesktopControls::Deactivate(const std::string& action) {
    for (auto it = heldTargets_.begin(); it != heldTargets_.end();) {
        if (it->action != action) {
            ++it;
            continue;
        }
        // The reference is copied out first because erase destroys the entry. A target that no
        // longer resolves is simply forgotten.
        eng::Ref<eng::PointerEvents> target = it->target;
        it = heldTargets_.erase(it);
        if (eng::PointerEvents* p = target.get()) {
            p->Release();
            if (auto* button = p->gameObject().GetComponent<eng::Button>()) button->Click();
        }
    }
}

// The order matters: pad buttons get their actions first, then table actions and custom keys are
// compared with heldActions_, and only after that are heldActions_ and the taps replaced.
void DesktopControls::Apply(eng::Engine& engine, float dt) {
    // A pad button serves, while it is down, the action it was pressed for: the first row
    // of the table for that button whose action has a button on screen at the press.
    std::erase_if(padOwners_, [&](const auto& owner) { return !Contains(pads_, owner.first); });
    std::vector<std::string> tappedPadActions;
    for (PadButton pad : tappedPads_) {
        const ShortcutBinding* owner = nullptr;
        for (const auto& b : ShortcutTable()) {
            if (b.pad != pad) continue;
            // The first row for the button is the fallback when no row's action has a target on
            // screen.
            if (!owner) owner = &b;
            if (FindShortcutTarget(engine, b.action)) {
                owner = &b;
                break;
            }
        }
        if (!owner) continue;
        tappedPadActions.emplace_back(owner->action);
        // A button already up again gets no owner; its action then acts as a tap only.
        if (Contains(pads_, pad)) padOwners_.emplace_back(pad, std::string(owner->action));
    }
    auto padHeld = [&](const std::string& action) {
        for (const auto& owner : padOwners_)
            if (owner.second == action) return true;
        return false;
    };

    // Collected apart from heldActions_, so that the comparisons below keep seeing the state of
    // the last call.
    std::vector<std::string> nowHeld;
    for (const auto& b : ShortcutTable()) {
        std::string action(b.action);
        bool was = Contains(heldActions_, action);
        bool held = ActionHeld(b) || padHeld(action);
        bool tapped = Contains(tappedPadActions, action);
        for (SDL_Keycode k : b.keys) tapped = tapped || Contains(tappedKeys_, k);
        // A tap that is already over has tapped set and held clear, so both this line and the next
        // run: the control is pressed and released within one call.
        if (!was && (held || tapped)) Activate(action, FindShortcutTarget(engine, action));
        if ((was || tapped) && !held) Deactivate(action);
        if (held) nowHeld.push_back(action);
    }

    // Keys that scene files named on their own buttons.
    for (SDL_Keycode k : tappedKeys_) {
        // The prefix keeps these names apart from the table's actions and lets the loop below get
        // the key back from the text after its four characters.
        std::string action = std::string("key:") + SDL_GetKeyName(k);
        if (eng::GameObject* target = FindCustomKeyTarget(engine, k)) Activate(action, target);
        if (!IsDown(k)) Deactivate(action);
        else nowHeld.push_back(action);
    }
    // Looks after custom keys pressed in earlier calls: those still down are carried on, the
    // others released. A key tapped again since may already be in nowHeld, hence the check for
    // duplicates.
    for (const std::string& action : heldActions_)
        if (action.rfind("key:", 0) == 0) {
            SDL_Keycode k = SDL_GetKeyFromName(action.c_str() + 4);
            if (IsDown(k)) {
                if (!Contains(nowHeld, action)) nowHeld.push_back(action);
            } else {
                Deactivate(action);
            }
        }
    heldActions_ = std::move(nowHeld);
    tappedKeys_.clear();
    tappedPads_.clear();

    // The farmer's joystick. Written while the keys say something and once more when they
    // go quiet, so an on-screen joystick is not overwritten with zero every frame.
    eng::Vector2 walk = walkInput();
    bool walking = walk.x != 0 || walk.y != 0;
    if (walking || walking_) {
        for (eng::Joystick* stick : engine.FindObjectsOfType<eng::Joystick>())
            if (stick->enabled()) walking ? stick->SetValue(walk) : stick->Release();
        // A farmer without an on-screen joystick takes the keys directly.
        for (eng::WalkingCharacter* c : engine.FindObjectsOfType<eng::WalkingCharacter>()) {
            auto* stickInput = c->gameObject().GetComponent<eng::JoystickWalkInput>();
            if (c->enabled() && !(stickInput && stickInput->joystick)) c->SetMoveInput(walk);
        }
    }
    walking_ = walking;

    // Driving: arrows, left stick and triggers onto the selected control mode's input.
    eng::DesktopDriveKeys drive;
    drive.up = IsDown(SDLK_UP);
    drive.down = IsDown(SDLK_DOWN);
    drive.left = IsDown(SDLK_LEFT);
    drive.right = IsDown(SDLK_RIGHT);
    drive.handbrake = IsDown(SDLK_LSHIFT) || IsDown(SDLK_RSHIFT) || Contains(pads_, PadButton::X);
    // Stick and triggers are handed over raw, with no dead zone applied here.
    drive.padSteer = axes_[static_cast<int>(PadAxis::LeftX)];
    drive.padThrottle = axes_[static_cast<int>(PadAxis::RightTrigger)];
    drive.padBrake = axes_[static_cast<int>(PadAxis::LeftTrigger)];
    drive.mouseTilting = mouseTilting_;
    drive.mouseTilt = mouseTilt_;
    auto& settings = eng::VehicleSettings::Of(engine);
    eng::MapDesktopKeys(drive, settings.mobileController, dt, eng::DriveInput::Of(engine).keys, settings);

    // The cameras' axes.
    auto& input = engine.input();
    // Mouse travel is a distance and needs no dt, while a stick gives a speed. Full right stick
    // over a 1/60 s frame adds 30 / 60 = 0.5, as much as 5 pixels of mouse motion.
    input.SetAxis("Mouse X", mouseDx_ * kMouseAxisPerPixel +
                                 DeadZone(axes_[static_cast<int>(PadAxis::RightX)]) * kStickLookSpeed * dt);
    input.SetAxis("Mouse Y", -mouseDy_ * kMouseAxisPerPixel -
                                 DeadZone(axes_[static_cast<int>(PadAxis::RightY)]) * kStickLookSpeed * dt);
    input.SetAxis("Mouse ScrollWheel", wheel_ * kWheelPerNotch);
    // The sums start again from zero, or one mouse movement would go on turning the camera in
    // later frames.
    mouseDx_ = mouseDy_ = wheel_ = 0;
}

// Forgets the recorded input as well as the engine's, so a key that is physically still down acts
// again only after a new down event.
void DesktopControls::ReleaseAll(eng::Engine& engine) {
    keys_.clear();
    pads_.clear();
    tappedKeys_.clear();
    tappedPads_.clear();
    for (float& a : axes_) a = 0;
    mouseDx_ = mouseDy_ = wheel_ = 0;
    mouseTilting_ = false;
    // Held buttons let go without the click a finished touch would give.
    for (Held& h : heldTargets_)
        if (eng::PointerEvents* p = h.target.get()) p->Release();
    // Must be emptied here: left in place, the next release of the same action would click the
    // button after all.
    heldTargets_.clear();
    heldActions_.clear();
    padOwners_.clear();
    for (eng::Joystick* stick : engine.FindObjectsOfType<eng::Joystick>()) stick->Release();
    for (eng::WalkingCharacter* c : engine.FindObjectsOfType<eng::WalkingCharacter>()) c->SetMoveInput({});
    walking_ = false;
    eng::DriveInput::Of(engine).keys = {};
    engine.input().ReleaseAll();
}

// A finger that was not reported through Down is ignored. With three or more fingers only the
// positions are kept up to date, so the camera does not jump when one is lifted.
void TouchGestures::Move(long long finger, eng::Vector2 at, DesktopControls& controls) {
    auto it = at_.find(finger);
    if (it == at_.end()) return;
    const eng::Vector2 was = it->second;
    it->second = at;
    if (at_.size() == 1) {
        controls.MouseMotion(at.x - was.x, at.y - was.y);
    } else if (at_.size() == 2) {
        const eng::Vector2 other = (it == at_.begin() ? std::next(it) : at_.begin())->second;
        // The change in distance to the resting finger: moving from 100 to 140 points away gives
        // 40, which is one notch; moving closer gives a negative wheel.
        const float spread = (at - other).magnitude() - (was - other).magnitude();
        controls.MouseWheel(spread / kPointsPerNotch);
    }
}

}  // namespace app::desktop
