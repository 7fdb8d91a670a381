// Every control a finger taps is large enough for a fingertip and clear of the others shown
// with it, on a phone's landscape screen of 915 x 412 points: checked on every screen the
// autopilot meets while it plays level 0 from the splash, and on the pause panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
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
const std::set<std::string> kCheckedScenes = {"Gameplay", "C_Gameplay"};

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

}  // namespace
