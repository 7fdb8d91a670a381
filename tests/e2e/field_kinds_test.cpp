// Every level of the cotton series and every level of the normal series after the first
// (tests/e2e/level0_test.cpp plays that one from the splash), each played by the built-in player through
// the controls alone, from the gameplay scene's load (as the level selection leaves the
// store) to the level-complete panel: ploughing, levelling, seeding, watering and harvesting
// fields and the wheat, milk and cow transports. The test watches the story from the
// outside: the briefing, the field introduction, the bar, the cargo, the machine's working
// effect while it is in the field. The drone level of each
// series is played once its level is in the series and skipped with a note until then.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/autopilot.h"
#include "fieldwork/effects.h"
#include "levelplay/drone_level.h"
#include "fieldwork/bushes.h"
#include "fieldwork/transport.h"
#include "fieldwork/transport_things.h"
#include "levelplay/coupling.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "levelplay/prefs_keys.h"
#include "levelplay/typewriter.h"
#include "platform/media/renderers.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs.h"
#include "platform/ui/widgets.h"
#include "testkit/headless.h"

namespace {

enum class Cargo { None, Wheat, Milk, Cow, Drone };

struct LevelCase {
    const char* name;
    bool cotton;  // the cotton series (scene "C_Gameplay") or the normal one
    int index;
    bool intro;   // the field introduction plays before the field lines
    Cargo cargo;  // what a transport level carries; Drone: the drone level, played once it is there
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

bool Visible(const eng::Ref<eng::GameObject>& object) { return object && object->activeInHierarchy(); }

constexpr int kCash = 1000;
// A series' first level pays more than the others.
int Reward(int index) { return index == 0 ? 500 : 300; }

class FieldKinds : public ::testing::TestWithParam<LevelCase> {
protected:
    void SetUp() override {
        pilot.verbose = false;
        // As the level selection leaves it: the series, this level, unlocked up to it.
        const LevelCase& c = GetParam();
        eng::PlayerPrefs::SetInt(game::keys::Mode, c.cotton ? game::keys::CottonSeries : game::keys::NormalSeries);
        eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, c.index);
        eng::PlayerPrefs::SetInt(UnlockKey(), c.index);
        eng::PlayerPrefs::SetInt(game::keys::Earning, kCash);
        ASSERT_TRUE(game->LoadSceneImmediate(c.cotton ? "C_Gameplay" : "Gameplay"));
        gm = game::GameplayManager::instance.get();
        ASSERT_NE(gm, nullptr);
        if (c.cargo == Cargo::Drone && game->FindObjectsOfType<game::SUVScript>(true).empty())
            GTEST_SKIP() << "the drone level is not in the series yet: index " << c.index << " holds another level";
    }

    const char* UnlockKey() const { return GetParam().cotton ? game::keys::CottonUnlocked : game::keys::TotalUnlockedLevels; }

    void Watch() {
        for (auto* writer : game->FindObjectsOfType<game::TypeWriterEffects>()) {
            const std::string& typed = writer->LevelObjectiveText->text;
            const auto& all = writer->LevelsDescription;
            if (!all.empty() && typed == all.at(static_cast<std::size_t>(GetParam().index))) briefingTyped = true;
        }
        // Watered plants: each grows from a seedling once the water tank has passed.
        for (auto* bush : game->FindObjectsOfType<game::Watering_BushScript>()) {
            const float height = bush->Bush->transform().localScale().y;
            if (bush->Bush->enabled()) {
                ++wateredFrames;
                if (height < 0.5f) sawWateredSeedling = true;
                if (height > 0.55f && height < 0.95f) sawGrowing = true;
            } else if (height > 0.5f) {
                sawDryPlantGrown = true;
            }
        }
        game::LevelScript& level = *game::LevelScript::instance;
        if (Visible(level.FieldIntroAnimation)) {
            sawIntro = true;
            if (Visible(gm->MissionStartInstructions)) panelOverIntro = true;
        }
        // The coupled machine's effect: shown only in the field, with the hub told so.
        for (auto* machine : game->FindObjectsOfType<game::MachineParticles>()) {
            if (!machine->Particles || !machine->Particles->activeInHierarchy()) continue;
            auto& effect = machine->Particles->GetRequiredComponent<eng::ParticleSystem>();
            if (effect.particleCount() > 0) effectEmitted = true;
            if (gm->isCroping) cropingWhileShown = true;
            for (auto* field : game->FindObjectsOfType<eng::BoxCollider>()) {
                if (field->gameObject().tag != "CropsField") continue;
                eng::Vector3 min, max;
                field->GetBounds(min, max);
                const eng::Vector3 at = machine->transform().position();
                const float reach = 3;  // the machine's own half length and a step's way
                if (at.x < min.x - reach || at.x > max.x + reach || at.z < min.z - reach || at.z > max.z + reach)
                    effectOutsideField = "effect shown at " + std::to_string(at.x) + ", " + std::to_string(at.z);
            }
        }
        if (game::TransporterThings* cargo = game::TransporterThings::instance.get()) {
            eng::GameObject& tractor = *gm->CurrentTractor;
            if (Visible(cargo->Wheat)) sawWheat = true;
            if (Visible(cargo->Milk)) sawMilk = true;
            if (Visible(cargo->Cow)) sawCow = true;
            if (Visible(cargo->Wheat) || Visible(cargo->Milk) || Visible(cargo->Cow)) {
                const float apart = eng::Vector3::Distance(cargo->transform().position(), tractor.transform().position());
                farthestTrolley = std::max(farthestTrolley, apart);
                cargoAt = cargo->transform().position();
            }
        }
    }

    void Play() {
        const double end = game->time().unscaledTime + 10 * 60.0;
        while (!pilot.levelComplete() && game->time().unscaledTime < end) {
            pilot.Update(game.engine());
            game.Frames(1);
            Watch();
        }
    }

    testkit::HeadlessGame game;
    app::Autopilot pilot;
    game::GameplayManager* gm = nullptr;
    bool briefingTyped = false;
    int wateredFrames = 0;
    bool sawWateredSeedling = false, sawGrowing = false, sawDryPlantGrown = false;
    bool sawIntro = false, panelOverIntro = false;
    bool sawWheat = false, sawMilk = false, sawCow = false;
    float farthestTrolley = 0;
    eng::Vector3 cargoAt;
    bool effectEmitted = false, cropingWhileShown = false;
    std::string effectOutsideField;
};

TEST_P(FieldKinds, PlayedFromTheSceneLoadToTheLevelCompletePanel) {
    const LevelCase& c = GetParam();
    Play();
    ASSERT_TRUE(pilot.levelComplete()) << "stopped while " << pilot.activity() << " at " << game->time().time << " s";
    EXPECT_TRUE(Visible(gm->LevelCompletePanel));
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::Earning, 0), kCash + Reward(c.index));
    EXPECT_EQ(eng::PlayerPrefs::GetInt(UnlockKey(), 0), c.index + 1);
    EXPECT_TRUE(briefingTyped) << "the objective was typed out on the briefing screen";
    EXPECT_LT(game->time().time, 240) << "a level takes a player a few minutes, not more";

    game::LevelScript& level = *game::LevelScript::instance;
    if (c.cargo == Cargo::None || c.cargo == Cargo::Drone) {
        EXPECT_GE(level.CropsCounter, level.MaxSliderValue);
        EXPECT_TRUE(level.isFieldInstructionComplete);
        EXPECT_EQ(sawIntro, c.intro);
        EXPECT_FALSE(panelOverIntro) << "the field lines wait for the introduction's end";
        if (c.cargo == Cargo::None) {
            EXPECT_TRUE(effectEmitted) << "the machine shows its work in the field";
            EXPECT_TRUE(cropingWhileShown);
            EXPECT_EQ(effectOutsideField, "");
        }
        if (c.name == std::string("Watering")) {
            EXPECT_GT(wateredFrames, 0);
            EXPECT_TRUE(sawWateredSeedling && sawGrowing) << "watered plants grow from seedlings";
            EXPECT_FALSE(sawDryPlantGrown) << "a plant waits small for its water";
            for (auto* bush : game->FindObjectsOfType<game::Watering_BushScript>())
                if (bush->Bush->enabled() && bush->Bush->motionTime() > 4) {
                    EXPECT_FLOAT_EQ(bush->Bush->transform().localScale().y, 1.0f);
                }
        }
    } else {
        EXPECT_EQ(sawWheat, c.cargo == Cargo::Wheat);
        EXPECT_EQ(sawMilk, c.cargo == Cargo::Milk);
        EXPECT_EQ(sawCow, c.cargo == Cargo::Cow);
        EXPECT_LT(farthestTrolley, 7.0f) << "the trolley is towed behind the tractor all the way";
        const eng::Vector3 delivery = level.ConnectorTrigger->transform().position();
        EXPECT_LT(eng::Vector3::Distance(cargoAt, delivery), 14.0f) << "the cargo went as far as the delivery point, behind the tractor";
        game::TransporterThings& things = *game::TransporterThings::instance;
        EXPECT_FALSE(Visible(things.Wheat) || Visible(things.Milk) || Visible(things.Cow)) << "unloaded";
    }
}

INSTANTIATE_TEST_SUITE_P(NormalSeries, FieldKinds,
                         ::testing::Values(LevelCase{"Ploughing", false, 0, false, Cargo::None},
                                           LevelCase{"Seeding", false, 1, true, Cargo::None},
                                           LevelCase{"WheatTransport", false, 2, false, Cargo::Wheat},
                                           LevelCase{"Watering", false, 3, false, Cargo::None},
                                           LevelCase{"Harvesting", false, 4, true, Cargo::None},
                                           LevelCase{"Drone", false, 5, false, Cargo::Drone},
                                           LevelCase{"CowTransport", false, 6, false, Cargo::Cow},
                                           LevelCase{"MilkTransport", false, 7, false, Cargo::Milk},
                                           LevelCase{"LevellingPumpAndGates", false, 8, false, Cargo::None},
                                           LevelCase{"SeedingSixRowsFourGates", false, 9, true, Cargo::None},
                                           LevelCase{"PloughingBiggestField", false, 10, false, Cargo::None},
                                           LevelCase{"HarvestingPumpAndGates", false, 11, true, Cargo::None}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(CottonSeries, FieldKinds,
                         ::testing::Values(LevelCase{"Ploughing", true, 0, false, Cargo::None},
                                           LevelCase{"Levelling", true, 1, false, Cargo::None},
                                           LevelCase{"Seeding", true, 2, true, Cargo::None},
                                           LevelCase{"Watering", true, 3, false, Cargo::None},
                                           LevelCase{"WheatTransport", true, 4, false, Cargo::Wheat},
                                           LevelCase{"Drone", true, 5, false, Cargo::Drone},
                                           LevelCase{"Harvesting", true, 6, true, Cargo::None},
                                           LevelCase{"CowTransport", true, 7, false, Cargo::Cow}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first level, chosen after a transport level, sees none of the old level's trolley,
// cargo or transport marker, and its tractor carries its trolley switched off.
TEST(AfterATransportLevel, TheNextLevelSeesNoTrolley) {
    testkit::HeadlessGame game;
    eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, 6);
    ASSERT_TRUE(game->LoadSceneImmediate("Gameplay"));
    game.Frames(2);
    ASSERT_TRUE(game::TransporterLevel::instance);
    ASSERT_TRUE(game::TransporterThings::instance);

    eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, 0);
    ASSERT_TRUE(game->LoadSceneImmediate("Gameplay"));
    game.Frames(2);
    EXPECT_FALSE(game::TransporterLevel::instance);
    EXPECT_FALSE(game::TransporterThings::instance);
    EXPECT_FALSE(game::MachineState::instance->Trolly->activeSelf());
}

}  // namespace
