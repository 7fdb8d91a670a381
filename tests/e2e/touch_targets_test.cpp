// Every control a finger taps is large enough for a fingertip and clear of the others shown
// with it, on a phone's landscape screen of 915 x 412 points: checked on every screen the
// autopilot meets while it plays level 0 from the splash (the menus' too), on the pause
// panel, and on each panel of the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "app/autopilot.h"
#include "app/screen_controls.h"
#include "frontend/daily_rewards.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/prefs_keys.h"
#include "platform/services/prefs.h"
#include "platform/ui/shortcuts.h"
#include "testkit/headless.h"

namespace {

constexpr float kPhoneWidth = 915, kPhoneHeight = 412;  // points: a common phone held sideways
constexpr double kLevelBound = 15 * 60.0;

// The scenes whose screens are held to the rule. Screens join as they are laid out for it.
const std::set<std::string> kCheckedScenes = {"MainMenu", "Garage", "LevelSelection", "Gameplay", "C_Gameplay"};

std::string PathOf(const eng::GameObject* go) {
    std::string path;
    for (; go; go = go->parentObject()) path = go->name + (path.empty() ? "" : "/" + path);
    return path;
}

bool Inside(const eng::GameObject& a, const eng::GameObject& b) { return a.transform().IsChildOf(b.transform()); }

// What one look at the screen found wrong, each fault once per control or pair.
class TouchRule {
public:
    void Look(eng::Engine& engine) {
        const auto targets = app::TouchTargets(engine, kPhoneWidth, kPhoneHeight);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const app::TouchTarget& t = targets[i];
            if (t.rect.width + 0.5f < app::kMinTouchPoints || t.rect.height + 0.5f < app::kMinTouchPoints)
                Fault(PathOf(t.control) + " is " + Size(t.rect) + " points");
            for (std::size_t j = i + 1; j < targets.size(); ++j) {
                const app::TouchTarget& u = targets[j];
                if (Inside(*t.control, *u.control) || Inside(*u.control, *t.control)) continue;
                const float w = std::min(t.rect.x + t.rect.width, u.rect.x + u.rect.width) - std::max(t.rect.x, u.rect.x);
                const float h = std::min(t.rect.y + t.rect.height, u.rect.y + u.rect.height) - std::max(t.rect.y, u.rect.y);
                if (w > 0.5f && h > 0.5f) Fault(PathOf(t.control) + " overlaps " + PathOf(u.control));
            }
        }
        looks_ += targets.empty() ? 0 : 1;
    }
    const std::map<std::string, int>& faults() const { return faults_; }
    int looks() const { return looks_; }

private:
    static std::string Size(const eng::ScreenRect& r) {
        return std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height));
    }
    void Fault(const std::string& what) { ++faults_[what]; }
    std::map<std::string, int> faults_;
    int looks_ = 0;
};

// The control marked with `action` that a finger reaches now.
eng::GameObject* ControlFor(eng::Engine& engine, const std::string& action) {
    for (eng::ShortcutKey* s : engine.FindObjectsOfType<eng::ShortcutKey>())
        if (s->action == action && app::Reachable(s->gameObject())) return &s->gameObject();
    return nullptr;
}

eng::Button* ButtonFor(eng::Engine& engine, const std::string& action) {
    eng::GameObject* control = ControlFor(engine, action);
    return control ? control->GetComponent<eng::Button>() : nullptr;
}

TEST(TouchTargets, EveryControlOfTheFirstLevelFitsAFingertipAndOverlapsNoOther) {
    testkit::HeadlessGame game;
    eng::PlayerPrefs::SetInt(game::keys::AddCash, 1);
    eng::PlayerPrefs::SetString(game::keys::RewardClaimDatetime, game::FormatRewardTime(eng::LocalNow()));
    app::Autopilot pilot;
    pilot.verbose = false;
    ASSERT_TRUE(game->LoadSceneImmediate("Splash"));
    TouchRule rule;
    bool paused = false;
    const double end = game->time().unscaledTime + kLevelBound;
    auto complete = [&] {
        auto* m = game::GameplayManager::instance.get();
        return m && m->LevelCompletePanel && m->LevelCompletePanel->activeInHierarchy();
    };
    for (int frame = 0; game->time().unscaledTime < end && !complete(); ++frame) {
        pilot.Update(game.engine());
        game.Frames(1);
        if (!kCheckedScenes.count(game->activeSceneName()) || frame % 10 != 0) continue;
        rule.Look(game.engine());
        // Once in the tractor, the pause panel too, as a player opens it.
        if (!paused && ControlFor(game.engine(), "Accelerate") && ButtonFor(game.engine(), "Pause")) {
            paused = true;
            ASSERT_TRUE(ButtonFor(game.engine(), "Pause")->Click());
            game.Frames(1);
            rule.Look(game.engine());
            eng::Button* resume = ButtonFor(game.engine(), "Back");
            if (!resume) resume = ButtonFor(game.engine(), "Pause");
            ASSERT_NE(resume, nullptr) << "no way back from the pause panel";
            ASSERT_TRUE(resume->Click());
        }
    }
    rule.Look(game.engine());  // the level-complete panel
    EXPECT_TRUE(complete()) << "the autopilot did not finish the level";
    EXPECT_TRUE(paused) << "the pause panel was never opened";
    EXPECT_GT(rule.looks(), 10);
    for (const auto& [fault, times] : rule.faults()) ADD_FAILURE() << fault << " (seen " << times << " times)";
}

// The main menu's panels that the built-in player's way into a level passes by, each as a
// player opens it and closes it again.
TEST(TouchTargets, EveryPanelOfTheMainMenuFitsAFingertipAndOverlapsNoOther) {
    testkit::HeadlessGame game;
    eng::PlayerPrefs::SetInt(game::keys::AddCash, 1);
    eng::PlayerPrefs::SetInt(game::keys::RateUsPanel, 1);  // a level was played: the rating prompt
    ASSERT_TRUE(game->LoadSceneImmediate("MainMenu"));
    game.Frames(2);
    auto named = [&](const std::string& name) -> eng::GameObject& {
        for (auto* t : game->FindObjectsOfType<eng::Transform>(true))
            if (t->gameObject().name == name) return t->gameObject();
        throw std::runtime_error("no " + name + " in the main menu");
    };
    auto press = [&](const std::string& name) {
        ASSERT_TRUE(named(name).GetRequiredComponent<eng::Button>().Click()) << name;
        game.Frames(1);
    };
    struct Panel {
        const char* open;  // nullptr: up when the menu opens
        const char* panel;
        const char* close;
    } panels[] = {
        {nullptr, "privacy_panel", "btn_privacy_accept"},
        {nullptr, "rewards_canvas", "btn_rewards_close"},
        {nullptr, "rateus_bg", "btn_rate_later"},
        {"btn_settings", "settings_bg", "btn_settings_back"},
        {"btn_about", "about_bg", "btn_about_back"},
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.panel);
        if (p.open) press(p.open);
        ASSERT_TRUE(named(p.panel).activeInHierarchy());
        TouchRule rule;
        rule.Look(game.engine());
        EXPECT_GT(rule.looks(), 0);
        for (const auto& [fault, times] : rule.faults()) ADD_FAILURE() << fault;
        if (std::string(p.panel) == "rewards_canvas") press("btn_claim");  // else it opens again
        press(p.close);
    }
    TouchRule rule;
    rule.Look(game.engine());
    for (const auto& [fault, times] : rule.faults()) ADD_FAILURE() << "the main screen: " << fault;
}

}  // namespace
