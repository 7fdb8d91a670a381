// The gameplay manager as a gameplay scene's file writes it: its designer fields are known
// to the type registry, its operations can be bound, and a bound button reaches it.
#include <gtest/gtest.h>

#include "levelplay/gameplay_manager.h"
#include "levelplay/prefs_keys.h"
#include "platform/data/content.h"
#include "platform/data/registry.h"
#include "platform/media/audio.h"
#include "platform/ui/widgets.h"
#include "testkit/headless.h"

namespace {

// Objects refer to one another by id. One Text object serves all three cash labels, and the start
// point names its Transform component explicitly. The filling time of 2.5 differs from the two
// seconds the refuelling cases see, so reading it back proves that the file's value arrived.
constexpr const char* kHubScene = R"({
  "format": 1,
  "objects": [
    {"id": "start", "position": [3, 0, 9], "rotation": [0, 90, 0]},
    {"id": "pause", "name": "PausePanel", "active": false},
    {"id": "cash", "components": [{"type": "Text"}]},
    {"id": "hub", "name": "GameplayManager", "components": [
      {"type": "GameplayManager", "fields": {
        "PausePanel": "pause", "playerCashText": "cash", "DriveCashText": "cash",
        "DroneCashText": "cash", "tractorInstantiatePoint": {"object": "start", "component": "Transform"},
        "PetrolFillingSeconds": 2.5}}]},
    {"id": "pauseButton", "components": [
      {"type": "Button", "fields": {"onClick": [{"object": "hub", "component": "GameplayManager",
                                                 "operation": "Pause"}]}}]}
  ]
})";

TEST(GameplaySceneFile, HubFromAFileShowsTheCashAndAnswersItsPauseButton) {
    testkit::HeadlessGame game;
    eng::PlayerPrefs::SetInt(game::keys::Earning, 420);
    // The hub above lists no tractor templates, so a level that needs one would not suit this
    // scene.
    eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, 5);  // brings its own vehicle
    auto& library = game->Get<eng::ContentLibrary>();
    std::vector<std::string> faults;
    auto tree = library.Parse(kHubScene, "hub.json", faults);
    // Parse returns null when it finds faults; printing them here tells which entry of the scene
    // text was refused.
    ASSERT_NE(tree, nullptr) << ::testing::PrintToString(faults);
    ASSERT_NE(eng::BuildObjects(game.engine(), *tree), nullptr);
    // The labels are filled when the manager starts, which takes a frame after building.
    game.Frames(1);

    auto& manager = *game::GameplayManager::instance;
    EXPECT_EQ(manager.playerCashText->text, "420");
    EXPECT_FLOAT_EQ(manager.PetrolFillingSeconds, 2.5f);
    EXPECT_EQ(manager.tractorInstantiatePoint->position().x, 3);

    eng::Button* button = nullptr;
    // The file holds a single button, so the last one found is that one.
    for (auto* b : game->FindObjectsOfType<eng::Button>()) button = b;
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_TRUE(manager.PausePanel->activeSelf());
    // Time scale and listener pause are static settings that the Pause press changed, so they are
    // put back for whatever test runs next.
    eng::Time::SetTimeScale(1);
    eng::AudioListener::SetPause(false);
}

TEST(GameplaySceneFile, EveryButtonOperationIsBindable) {
    testkit::HeadlessGame game;
    const eng::ComponentType* type = game->Get<eng::TypeRegistry>().Find("GameplayManager");
    ASSERT_NE(type, nullptr);
    for (const char* op :
         {"LevelComplete", "AfterTractorStartInstructionsBegin", "InstructionsNextBtn", "CropingComplete",
          "SprayingComplete", "Pause", "Resume", "Restart", "Home", "Next", "BuyPetrol", "PetrolPumpCancel",
          "PetrolPump_WatchAd", "PetrolPumpNotEnoughCashOk", "ButtonControls", "SteeringControls",
          "StartCropingBtn"}) {
        const eng::OperationInfo* info = type->FindOperation(op);
        ASSERT_NE(info, nullptr) << op;
        // A button binding for these passes no argument, so an operation that began to take an int
        // would break the scenes that bind it.
        EXPECT_FALSE(info->takesInt) << op;
    }
}

TEST(GameplaySceneFile, MisspelledFieldIsAFaultNamingIt) {
    testkit::HeadlessGame game;
    std::string text = kHubScene;
    // 21 is the length of the replaced text, quotes, colon and space included; change both
    // together, or the JSON itself breaks and the fault no longer concerns the field name.
    text.replace(text.find("\"PausePanel\": \"pause\""), 21, "\"PausePanell\": \"pause\"");
    std::vector<std::string> faults;
    EXPECT_EQ(game->Get<eng::ContentLibrary>().Parse(text, "hub.json", faults), nullptr);
    // Must stop the test here, because front() on an empty vector is undefined.
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.front().find("PausePanell"), std::string::npos) << faults.front();
}

}  // namespace
