/*
 * Ties action names to keys, pad inputs and label text, and works out which label a given button
 * wears. A label comes first from the button's own shortcut mark, then from the kind of button it
 * is, and last from the dashboard controls that refer to it. The level selection's button borrows
 * "Next" only while no reachable button carries that mark, so that label can change from one call
 * to the next.
 */
#include "app/shortcut_keys.h"

#include "app/screen_controls.h"
#include "frontend/levels.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/pointer.h"
#include "platform/ui/shortcuts.h"
#include "platform/vehicle/controls.h"
#include "platform/vehicle/dashboard.h"

namespace app {

const std::vector<ShortcutBinding>& ShortcutTable() {
    // Built on the first call and kept until the program ends, so pointers from FindBinding stay
    // valid. Where axisSide is 0, LeftX only fills the field.
    static const std::vector<ShortcutBinding> table = {
        {"Next", {SDLK_SPACE, SDLK_RETURN, SDLK_KP_ENTER}, PadButton::A, PadAxis::LeftX, 0, "Space"},
        {"Engine", {SDLK_e}, PadButton::A, PadAxis::LeftX, 0, "E"},
        {"Pause", {SDLK_ESCAPE, SDLK_p}, PadButton::Start, PadAxis::LeftX, 0, "Esc"},
        {"Back", {SDLK_BACKSPACE}, PadButton::B, PadAxis::LeftX, 0, "Bksp"},
        {"Restart", {SDLK_r}, PadButton::Y, PadAxis::LeftX, 0, "R"},
        {"Home", {SDLK_h}, PadButton::Back, PadAxis::LeftX, 0, "H"},
        {"Left", {SDLK_LEFT}, PadButton::DPadLeft, PadAxis::LeftX, -1, "\xE2\x86\x90"},
        {"Right", {SDLK_RIGHT}, PadButton::DPadRight, PadAxis::LeftX, +1, "\xE2\x86\x92"},
        {"Accelerate", {SDLK_UP}, PadButton::DPadUp, PadAxis::RightTrigger, +1, "\xE2\x86\x91"},
        {"Brake", {SDLK_DOWN}, PadButton::DPadDown, PadAxis::LeftTrigger, +1, "\xE2\x86\x93"},
        {"Up", {SDLK_PAGEUP}, PadButton::RightShoulder, PadAxis::LeftX, 0, "PgUp"},
        {"Down", {SDLK_PAGEDOWN}, PadButton::LeftShoulder, PadAxis::LeftX, 0, "PgDn"},
    };
    return table;
}

const ShortcutBinding* FindBinding(std::string_view action) {
    for (const auto& b : ShortcutTable())
        if (b.action == action) return &b;
    return nullptr;
}

std::string HintFor(const eng::GameObject& button) {
    // A shortcut mark settles the answer alone: switched off or with its hint hidden, it gives no
    // label, and the checks below are not tried.
    if (auto* s = button.GetComponent<eng::ShortcutKey>()) {
        if (!s->showHint || !s->enabled()) return {};
        if (!s->key.empty()) return s->key;
        if (const ShortcutBinding* b = FindBinding(s->action)) return std::string(b->hint);
        return {};
    }
    // The names looked up from here on must keep their rows in the table, as the result is used
    // without a null test.
    if (button.GetComponent<eng::EngineStartButton>()) return std::string(FindBinding("Engine")->hint);
    if (button.GetComponent<game::ButtonScript>() && PlayNextLevelButton(button.engine()) == &button)
        return std::string(FindBinding("Next")->hint);
    // The dashboard's pedals and arrows: the arrow keys drive through the same input.
    if (const auto* held = button.GetComponent<eng::PointerEvents>())
        for (eng::MobileDriveControls* d : button.engine().FindObjectsOfType<eng::MobileDriveControls>()) {
            if (d->gasButton.get() == held) return std::string(FindBinding("Accelerate")->hint);
            if (d->brakeButton.get() == held) return std::string(FindBinding("Brake")->hint);
            if (d->leftButton.get() == held) return std::string(FindBinding("Left")->hint);
            if (d->rightButton.get() == held) return std::string(FindBinding("Right")->hint);
            // The table has no handbrake row, so this label is written out here.
            if (d->handbrakeButton.get() == held) return "Shift";
        }
    return {};
}

namespace {

bool MarkedButtonReachable(eng::Engine& engine, std::string_view action) {
    bool marked = false;
    engine.ForEachObjectOfType<eng::ShortcutKey>([&](eng::ShortcutKey& s) {
        // Once one match is found, the short circuit skips the tests for the remaining marks.
        marked = marked || (s.enabled() && s.action == action && Reachable(s.gameObject()));
    });
    return marked;
}

}  // namespace

eng::GameObject* PlayNextLevelButton(eng::Engine& engine) {
    if (MarkedButtonReachable(engine, "Next")) return nullptr;
    eng::GameObject* found = nullptr;
    engine.ForEachObjectOfType<game::ButtonScript>([&](game::ButtonScript& b) {
        // The first match in the engine's visiting order wins; later ones are ignored.
        if (!found && b.nextMark && b.nextMark->activeInHierarchy() && Reachable(b.gameObject()))
            found = &b.gameObject();
    });
    return found;
}

}  // namespace app
