// The front end's shipped scenes as a player meets them: a headless game, objects found by
// their scene id, buttons pressed through Button::Click, and launches that share one store.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "levelplay/prefs_keys.h"
#include "platform/services/clock.h"
#include "platform/services/prefs.h"
#include "platform/ui/widgets.h"
#include "testkit/headless.h"

namespace screens {

inline eng::GameObject* Find(eng::Engine& engine, const std::string& name) {
    for (auto* t : engine.FindObjectsOfType<eng::Transform>(true))
        if (t->gameObject().name == name) return &t->gameObject();
    return nullptr;
}

// The game as a process of its own plays it (a child of a kill or two-copies test): one
// launch on the store in `dir`, on a clock set to `now`.
class Launch {
public:
    Launch(const std::filesystem::path& dir, const eng::LocalDateTime& now) {
        app::GameOptions options;
        options.dataDir = dir;
        game_ = std::make_unique<testkit::HeadlessGame>(options);
        game_->frameTime = 1.0f / 30.0f;
        (*game_)->Get<eng::Clock>().Set(now);
    }
    bool Open(const std::string& scene) {
        if (!(*game_)->LoadSceneImmediate(scene)) return false;
        game_->Frames(2);
        return true;
    }
    // Presses a shown button; false when it is hidden or does not react.
    bool Press(const std::string& name) {
        eng::GameObject* go = Find(game_->engine(), name);
        if (!go || !go->activeInHierarchy() || !go->GetRequiredComponent<eng::Button>().Click()) return false;
        game_->Frames(1);
        return true;
    }
    void Step(double seconds) { game_->Step(seconds); }

private:
    std::unique_ptr<testkit::HeadlessGame> game_;
};

class ScreenTest : public ::testing::Test {
protected:
    ~ScreenTest() override {
        game_.reset();
        if (!dataDir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dataDir_, ec);
        }
    }

    // A launch of the program: a new engine on the store of the earlier launches, through
    // the splash (which resets the per-launch flags) into `scene`.
    void Launch(const std::string& scene) {
        if (dataDir_.empty())
            dataDir_ = std::filesystem::temp_directory_path() /
                       ("farmsim-screens-" + std::to_string(::getpid()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        game_.reset();
        app::GameOptions options;
        options.dataDir = dataDir_;
        game_ = std::make_unique<testkit::HeadlessGame>(options);
        ASSERT_TRUE(engine().LoadSceneImmediate("Splash"));
        Open(scene);
    }
    // Opens a scene of the current launch (as the loading screen would, without its wait).
    void Open(const std::string& scene) {
        if (!game_) game_ = std::make_unique<testkit::HeadlessGame>();
        ASSERT_TRUE(engine().LoadSceneImmediate(scene)) << scene;
        game_->Frames(1);
    }

    // Ends the program; the next Open starts one on a fresh store in memory.
    void Quit() { game_.reset(); }

    eng::Engine& engine() { return game_->engine(); }
    testkit::HeadlessGame& game() { return *game_; }
    eng::GameObject& Object(const std::string& name) {
        eng::GameObject* go = Find(engine(), name);
        if (!go) throw std::runtime_error("no object " + name + " in " + engine().activeSceneName());
        return *go;
    }
    bool Shown(const std::string& name) { return Object(name).activeInHierarchy(); }
    const std::string& TextOf(const std::string& name) { return Object(name).GetRequiredComponent<eng::Text>().text; }
    eng::Color ColourOfText(const std::string& name) { return Object(name).GetRequiredComponent<eng::Text>().color; }
    eng::Color ColourOfImage(const std::string& name) { return Object(name).GetRequiredComponent<eng::Image>().color; }
    // Presses a button as the player does; fails the test when it does not react.
    void Press(const std::string& name) {
        ASSERT_TRUE(Object(name).GetRequiredComponent<eng::Button>().Click()) << name << " did not react";
        game_->Frames(1);
    }
    int Stored(const char* key) { return eng::PlayerPrefs::GetInt(key); }
    int Stored(const std::string& key) { return eng::PlayerPrefs::GetInt(key); }

    // From now on each commit of this launch's store stays unsaved (PlayerPrefs::Saving)
    // until FinishSaving, as one does in the browser while its copy to IndexedDB runs.
    void HoldSaving() {
        auto* store = dynamic_cast<eng::SqlitePrefsStore*>(engine().Find<eng::PrefsStore>());
        ASSERT_NE(store, nullptr) << "a launch's store (Launch) is needed";
        store->SetLastingCopy(std::make_unique<HeldCopy>(copying_));
    }
    void FinishSaving() { *copying_ = false; }

private:
    struct HeldCopy final : eng::LastingCopy {
        std::shared_ptr<bool> copying;
        explicit HeldCopy(std::shared_ptr<bool> c) : copying(std::move(c)) {}
        void Start() override { *copying = true; }
        bool Copying() const override { return *copying; }
    };

    std::filesystem::path dataDir_;
    std::unique_ptr<testkit::HeadlessGame> game_;
    std::shared_ptr<bool> copying_ = std::make_shared<bool>(false);
};

}  // namespace screens
