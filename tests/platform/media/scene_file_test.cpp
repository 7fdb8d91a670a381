// Widgets and media placed by a scene file: layout vectors, a slider value out of range, a
// button bound to a screen, a sound clip and its source, and a timeline's written calls.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/data/registry.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/ui/widgets.h"
#include "testkit/engine/headless_engine.h"

namespace {

// Counts the calls made through written names. Two objects in the scene carry one, and each has
// its own counters, so a call sent to the wrong object shows up.
class Screen final : public eng::Behaviour {
public:
    int plays = 0;
    int intros = 0;
    void Play() { ++plays; }
    void StartIntro() { ++intros; }
};

class SceneFileTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name only after
    // the call. This member stands above game because the engine's options read it.
    std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "farmsim-uimedia-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        std::filesystem::create_directories(std::filesystem::path(pattern) / "scenes");
        return std::filesystem::path(pattern);
    }();
    testkit::HeadlessEngine game{[this] {
        testkit::EngineOptions o;
        o.contentDir = dir;
        return o;
    }()};

    // TearDown runs before the fixture's members are destroyed, so the folder is removed while the
    // engine still exists.
    void TearDown() override { std::filesystem::remove_all(dir); }

    template <class T>
    T& Find(const char* name) {
        // Takes the first object of that name which carries a T, so "Play" can be asked for both
        // its Button and its RectLayout. A missing one throws, which fails the test and avoids
        // returning a reference to nothing.
        for (T* t : game->FindObjectsOfType<T>(true))
            if (t->gameObject().name == name) return *t;
        throw std::runtime_error(std::string("no ") + name);
    }
};

TEST_F(SceneFileTest, WidgetsAndMediaLoadFromAFile) {
    // The scene refers to the type and its operations by these strings, so they must be registered
    // before the scene is loaded.
    game->Get<eng::TypeRegistry>()
        .Register<Screen>("Screen")
        .Operation("Play", &Screen::Play)
        .Operation("StartIntro", &Screen::StartIntro);
    // The stream is a temporary and closes at the end of this statement, so the whole text is on
    // disk before the load.
    std::ofstream(dir / "scenes" / "Hud.json") << R"({
  "format": 1,
  "objects": [
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": "menu", "name": "Menu", "components": [{"type": "Screen"}]},
    {"id": "play", "name": "Play", "parent": "canvas", "components": [
      {"type": "RectLayout", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                        "anchoredPosition": [-40, 30], "sizeDelta": [200, 100]}},
      {"type": "Image", "fields": {"color": [1, 0.92, 0.02]}},
      {"type": "Button", "fields": {"disabledColor": [0.5, 0.5, 0.5, 0.5],
                                    "onClick": [{"object": "menu", "component": "Screen", "operation": "Play"}]}}
    ]},
    {"id": "bar", "name": "Bar", "parent": "canvas", "components": [
      {"type": "Slider", "fields": {"minValue": 0, "maxValue": 5, "value": 9}}
    ]},
    {"id": "click", "name": "Click", "components": [
      {"type": "AudioClip", "fields": {"waveform": 1, "frequency": 880, "length": 0.1}}
    ]},
    {"id": "sfx", "name": "Sfx", "components": [
      {"type": "AudioSource", "fields": {"clip": "click", "loop": true, "volume": 0.5}}
    ]},
    {"id": "intro", "name": "Intro", "components": [
      {"type": "TimelineAnimation", "fields": {"length": 2, "keyframes": ["0 0 0 0", "2 0 4 0 0 90 0"],
                                               "events": ["1.5 Screen.StartIntro"]}},
      {"type": "Screen"}
    ]}
  ]
})";
    bool loaded = game->LoadSceneImmediate("Hud");
    // Logged errors are reported before the assertion, so that a failed load shows its reasons and
    // not just a false.
    for (const auto& e : game->log().entries())
        if (e.level == eng::LogLevel::Error) ADD_FAILURE() << e.text;
    ASSERT_TRUE(loaded);

    auto& button = Find<eng::Button>("Play");
    EXPECT_FLOAT_EQ(button.colors.disabledColor.a, 0.5f);
    button.Click();
    EXPECT_EQ(Find<Screen>("Menu").plays, 1);

    // Anchor and pivot are both the lower right corner, so the size does not shift that corner.
    // The offset of -40 puts the right edge at 1920 - 40 = 1880, and 30 upwards puts the lower
    // edge at 1080 - 30 = 1050, as y counts downwards here.
    eng::ScreenRect r = Find<eng::RectLayout>("Play").ScreenRectangle(1920, 1080);
    EXPECT_NEAR(r.x + r.width, 1880, 1e-3);
    EXPECT_NEAR(r.y + r.height, 1050, 1e-3);

    EXPECT_FLOAT_EQ(Find<eng::Slider>("Bar").value(), 5) << "a written value beyond the maximum is clamped";

    auto& sfx = Find<eng::AudioSource>("Sfx");
    EXPECT_TRUE(sfx.isPlaying()) << "plays on awake";
    EXPECT_EQ(sfx.clip->desc.waveform, eng::Waveform::Square);

    // 1.6 s is past the event at 1.5 s, which must have fired once. The next step reaches 2.1 s,
    // beyond the length of 2, and the object must rest at the last keyframe's height of 4.
    game.Step(1.6);
    EXPECT_EQ(Find<Screen>("Intro").intros, 1);
    game.Step(0.5);
    EXPECT_NEAR(Find<eng::TimelineAnimation>("Intro").transform().position().y, 4, 1e-3);
}

}  // namespace
