// Level and mode selection: which levels each series opens for the store's progress, the
// locked and unlocked colours, the picked level's outline, the done, locked and play-next
// marks, the grid's pages, when the cotton series opens, each button's kind of work, and the
// shipped scene's way into the gameplay of each series.
#include <gtest/gtest.h>

#include "frontend/level_badges.h"
#include "frontend/levels.h"
#include "platform/data/content.h"
#include "screens.h"

namespace {

using eng::GameObject;
using game::MissionsManager;

// The three colours differ from one another, so the colour of a label is enough to tell which
// state it was given.
constexpr eng::Color kLocked{0.2f, 0.2f, 0.2f, 1};
constexpr eng::Color kUnlocked{0, 1, 0, 1};
constexpr eng::Color kSelected{1, 1, 0, 1};

// A selection screen made in code: twelve normal and six cotton buttons.
class Selection : public ::testing::Test {
protected:
    MissionsManager& Open(int totalUnlocked, int cottonUnlocked) {
        eng::PlayerPrefs::SetInt(game::keys::TotalUnlockedLevels, totalUnlocked);
        eng::PlayerPrefs::SetInt(game::keys::CottonUnlocked, cottonUnlocked);
        game->RegisterScene("Selection", [this](eng::Engine& e, const std::string&) {
            normal.clear(), cotton.clear();
            auto screen = [&](const char* name) -> GameObject& {
                GameObject& go = e.CreateObject(name);
                go.SetActive(false);
                return go;
            };
            GameObject& wheat = screen("Wheat");
            GameObject& cottonScreen = screen("Cotton");
            GameObject& notice = screen("Notice");
            GameObject& lock = screen("Lock");
            GameObject& next = screen("Next");
            GameObject& cottonNext = screen("CottonNext");
            GameObject& mode = e.CreateObject("Mode");
            auto buttons = [&](int n, std::vector<game::ButtonScript*>& out) {
                std::vector<eng::Ref<GameObject>> refs;
                for (int i = 0; i < n; ++i) {
                    GameObject& b = e.CreateObject("Level" + std::to_string(i));
                    auto& script = b.AddComponent<game::ButtonScript>();
                    script.Btn = b.AddComponent<eng::Button>();
                    script.img = b.AddComponent<eng::Image>();
                    GameObject& label = e.CreateObject("Label", &b.transform());
                    script.txt = label.AddComponent<eng::Text>();
                    label.AddComponent<eng::Outline>();
                    auto mark = [&](const char* what) {
                        GameObject& m = e.CreateObject(what, &b.transform());
                        m.SetActive(false);
                        return eng::Ref<GameObject>(&m);
                    };
                    script.doneMark = mark("Done");
                    script.lockMark = mark("Locked");
                    script.nextMark = mark("PlayNext");
                    out.push_back(&script);
                    refs.emplace_back(&b);
                }
                return refs;
            };
            auto& m = e.CreateObject("Missions").AddComponent<MissionsManager>();
            m.Levels = buttons(12, normal);
            m.Cotton_Lvls = buttons(6, cotton);
            m.NextBtn = next, m.Cotton_NextBtn = cottonNext, m.Wheat_Screen = wheat, m.Cotton_Screen = cottonScreen;
            m.Mode_Screen = mode, m.Clear_Lvl_screen = notice, m.lockedicon = lock;
            m.LockedColor = kLocked, m.UnlockedColor = kUnlocked, m.SelectedColor = kSelected;
            return true;
        });
        EXPECT_TRUE(game->LoadSceneImmediate("Selection"));
        return *game->FindObjectsOfType<MissionsManager>().front();
    }
    // Each button's marks: 'd' done, 'n' play next, 'l' locked, '.' none.
    std::string Marks(const std::vector<game::ButtonScript*>& buttons) {
        std::string s;
        for (auto* b : buttons) {
            const int shown = b->doneMark->activeSelf() + b->nextMark->activeSelf() + b->lockMark->activeSelf();
            EXPECT_LE(shown, 1) << "one mark a button";
            s += b->doneMark->activeSelf() ? 'd' : b->nextMark->activeSelf() ? 'n' : b->lockMark->activeSelf() ? 'l' : '.';
        }
        return s;
    }
    std::string Openings(const std::vector<game::ButtonScript*>& buttons) {
        std::string s;
        for (auto* b : buttons) s += b->Btn->interactable ? 'o' : '-';
        return s;
    }
    GameObject& Named(const char* name) { return *screens::Find(game.engine(), name); }

    testkit::HeadlessGame game;
    std::vector<game::ButtonScript*> normal, cotton;
};

// The stored number is the highest open level, counted from 0. A total of 9 therefore opens levels
// 0 to 9, ten buttons, and a cotton value of 2 opens three. The normal series never opens fewer
// than eight, so a total of 3 looks the same as 0.
TEST_F(Selection, EachSeriesOpensUpToItsProgress) {
    struct Case {
        int total, cotton;
        const char* normalOpen;
        const char* cottonOpen;
    } cases[] = {
        {0, 0, "oooooooo----", "o-----"},   // a fresh store: normal 0-7, cotton 0
        {3, 2, "oooooooo----", "ooo---"},
        {9, 0, "oooooooooo--", "o-----"},   // progress past the first eight is kept
        {40, 40, "oooooooooooo", "oooooo"}, // capped at the buttons
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        Open(c.total, c.cotton);
        EXPECT_EQ(Openings(normal), c.normalOpen);
        EXPECT_EQ(Openings(cotton), c.cottonOpen);
        for (auto* b : normal) {
            // Picture and label must both agree with what the button allows, so a level cannot
            // look open while refusing a press.
            eng::Color want = b->Btn->interactable ? kUnlocked : kLocked;
            EXPECT_EQ(b->img->color, want);
            EXPECT_EQ(b->txt->color, want);
        }
    }
}

// A level is done when the series' stored progress has passed it, and the level it stands
// at is the one to play next; the normal series' first eight are open whatever is stored,
// and opening them marks none done.
TEST_F(Selection, DoneAndPlayNextMarksFollowEachSeriesStoredProgress) {
    struct Case {
        int total, cotton;
        const char* normalMarks;
        const char* cottonMarks;
    } cases[] = {
        {0, 0, "n.......llll", "nlllll"},    // a fresh store: the first level of each is next
        {3, 2, "dddn....llll", "ddnlll"},
        {8, 0, "ddddddddnlll", "nlllll"},    // past the always-open ones, the ninth opens and is next
        {11, 5, "dddddddddddn", "dddddn"},  // the last level of each is next
        {12, 6, "dddddddddddd", "dddddd"},  // everything done: nothing left to play next
        {40, 40, "dddddddddddd", "dddddd"},
        {-3, -1, "n.......llll", "llllll"},  // a damaged store: no progress, no cotton level open
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " normal, " << c.cotton << " cotton");
        Open(c.total, c.cotton);
        EXPECT_EQ(Marks(normal), c.normalMarks);
        EXPECT_EQ(Marks(cotton), c.cottonMarks);
    }
}

TEST_F(Selection, PickingALevelLeavesTheMarksAsTheProgressSays) {
    MissionsManager& m = Open(2, 0);
    m.SelectLevel(6);
    m.SelectLevel(0);
    EXPECT_EQ(Marks(normal), "ddn.....llll");
}

TEST_F(Selection, PickedLevelIsHighlightedWithoutOutlineAndTheOthersGetTheirsBack) {
    MissionsManager& m = Open(0, 0);
    m.SelectLevel(3);
    // The second pick is what tests the restoring: level 3 was highlighted by the first and must
    // get back its unlocked colour and its outline.
    m.SelectLevel(5);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::SelectedLevel), 5);
    EXPECT_TRUE(Named("Next").activeSelf());
    EXPECT_EQ(normal[5]->txt->color, kSelected);
    EXPECT_FALSE(normal[5]->txt->gameObject().GetComponent<eng::Outline>()->enabled());
    EXPECT_EQ(normal[3]->txt->color, kUnlocked);
    EXPECT_TRUE(normal[3]->txt->gameObject().GetComponent<eng::Outline>()->enabled());
    // Level 9 is locked with a total of 0, and picking other levels must not repaint it as
    // unlocked.
    EXPECT_EQ(normal[9]->txt->color, kLocked);
    EXPECT_EQ(normal[9]->img->color, kLocked) << "pictures stay as painted";
}

// One series alone must reach 5. The case of 4 and 4 shows that the two are not added together,
// since 8 would be enough otherwise.
TEST_F(Selection, CottonSeriesOpensWithProgressInEitherSeries) {
    struct Case {
        int total, cotton;
        bool open;
    } cases[] = {{0, 0, false}, {4, 4, false}, {0, 5, true}, {5, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " normal, " << c.cotton << " cotton");
        // A new screen for each case, so panels shown by the previous one do not count.
        MissionsManager& m = Open(c.total, c.cotton);
        m.SelectMode(1);
        EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::Mode), 1) << "the choice is stored either way";
        EXPECT_EQ(Named("Cotton").activeSelf(), c.open);
        EXPECT_EQ(Named("Notice").activeSelf(), !c.open);
        EXPECT_EQ(Named("Lock").activeSelf(), !c.open);
        // On refusal the mode screen stays up beneath the notice, and the player can still choose
        // the other series.
        EXPECT_EQ(Named("Mode").activeSelf(), !c.open);
    }
}

// A series longer than a page: a page's buttons show, the others hide; the arrows show only
// where there is a page to turn to; the label counts the pages.
TEST(LevelPages, ShowsOnePageOfButtonsAndTurnsToTheOthers) {
    testkit::HeadlessGame game;
    eng::Engine& e = game.engine();
    auto& pages = e.CreateObject("Pages").AddComponent<game::LevelPages>();
    for (int i = 0; i < 34; ++i) pages.buttons.emplace_back(&e.CreateObject("Level" + std::to_string(i)));
    pages.perPage = 12;
    pages.previous = e.CreateObject("Previous");
    pages.next = e.CreateObject("Next");
    pages.label = e.CreateObject("Label").AddComponent<eng::Text>();
    auto shown = [&] {
        std::string s;
        for (auto& b : pages.buttons) s += b->activeSelf() ? 'x' : '.';
        return s;
    };
    struct Case {
        const char* step;
        int index;  // ShowPageOf(index) when "show"
        int page;
        bool previous, next;
        const char* label;
    } cases[] = {
        {"show", 0, 0, false, true, "PAGE 1 / 3"},
        {"on", 0, 1, true, true, "PAGE 2 / 3"},
        {"on", 0, 2, true, false, "PAGE 3 / 3"},
        {"on", 0, 2, true, false, "PAGE 3 / 3"},  // no page past the last
        {"back", 0, 1, true, true, "PAGE 2 / 3"},
        {"show", 11, 0, false, true, "PAGE 1 / 3"},
        {"show", 12, 1, true, true, "PAGE 2 / 3"},
        {"show", 33, 2, true, false, "PAGE 3 / 3"},
        {"show", 99, 2, true, false, "PAGE 3 / 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.index);
        std::string step = c.step;
        if (step == "show") pages.ShowPageOf(c.index);
        if (step == "on") pages.NextPage();
        if (step == "back") pages.PreviousPage();
        EXPECT_EQ(pages.page(), c.page);
        std::string want(34, '.');
        for (int i = c.page * 12; i < std::min(34, c.page * 12 + 12); ++i) want[static_cast<std::size_t>(i)] = 'x';
        EXPECT_EQ(shown(), want);
        EXPECT_EQ(pages.previous->activeSelf(), c.previous);
        EXPECT_EQ(pages.next->activeSelf(), c.next);
        EXPECT_EQ(pages.label->text, c.label);
    }
    pages.buttons.resize(12);
    pages.ShowPageOf(5);
    EXPECT_EQ(pages.label->text, "") << "a single page needs no page label";
    EXPECT_FALSE(pages.next->activeSelf());
}

// Works on the shipped scene, whose cotton series has eight buttons, unlike the six of the screen
// made in code above.
class ShippedSelection : public screens::ScreenTest {};

// The grid reads each level's kind of work from the same files the gameplay scenes play, in
// the same order, and shows its picture.
TEST_F(ShippedSelection, EachLevelButtonShowsTheKindOfWorkOfTheLevelItStarts) {
    Open("LevelSelection");
    auto& missions = *engine().FindObjectsOfType<MissionsManager>().front();
    const auto normalFiles = missions.LevelFiles, cottonFiles = missions.Cotton_LevelFiles;
    auto names = [](const std::vector<eng::TemplateRef>& files) {
        std::vector<std::string> out;
        for (const auto& f : files) out.push_back(f ? f->name() : "");
        return out;
    };
    struct Case {
        const char* scene;
        std::vector<eng::TemplateRef> files;
        const char* button;
    } cases[] = {{"Gameplay", normalFiles, "level_"}, {"C_Gameplay", cottonFiles, "cotton_level_"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            auto& script = Object(c.button + std::to_string(i)).GetRequiredComponent<game::ButtonScript>();
            ASSERT_TRUE(script.kindIcon);
            EXPECT_EQ(script.kindIcon->sprite, game::KindPicture(game::KindOfLevelFile(*c.files[i]))) << i;
            EXPECT_FALSE(script.kindIcon->sprite.empty()) << i;
        }
        Open(c.scene);
        ASSERT_TRUE(game::LevelsManager::instance);
        EXPECT_EQ(names(c.files), names(game::LevelsManager::instance->Levels));
        Open("LevelSelection");
    }
}

TEST_F(ShippedSelection, TheKindOfALevelComesFromWhatItsFileHolds) {
    struct Case {
        const char* file;
        const char* kind;
    } cases[] = {{"levels/normal_00.json", "ploughing"},   {"levels/normal_01.json", "seeding"},
                 {"levels/normal_02.json", "transport"},   {"levels/normal_03.json", "watering"},
                 {"levels/normal_04.json", "harvesting"},  {"levels/normal_05_drone.json", "drone"},
                 {"levels/normal_08.json", "plaining"},    {"levels/cotton_05_drone.json", "drone"},
                 {"templates/tractor_red.json", ""}};
    Open("LevelSelection");
    auto& library = engine().Get<eng::ContentLibrary>();
    for (const Case& c : cases) {
        std::vector<std::string> faults;
        auto file = library.LoadTemplate(c.file, faults);
        ASSERT_TRUE(file) << c.file;
        EXPECT_EQ(game::KindOfLevelFile(*file), c.kind) << c.file;
    }
    const eng::CodeTemplate made("made", [](eng::Engine& e) -> eng::GameObject& { return e.CreateObject("x"); });
    EXPECT_EQ(game::KindOfLevelFile(made), "") << "a level made in code has no file to read";
}

TEST_F(ShippedSelection, EverySeriesLevelCanBeStartedThroughItsButtonOnceUnlocked) {
    struct Case {
        const char* modeButton;
        const char* level;
        const char* play;
        const char* scene;
        int mode, index;
        bool last;  // the series' last level: the gameplay hides its next-level button
        // The grid opens on the page of the next level to play; this page button comes first.
        const char* page = nullptr;
        int unlocked = 16;       // the stored normal progress
        int cottonUnlocked = 7;  // and the cotton one
    } cases[] = {{"btn_mode_normal", "level_0", "wheat_screen_next", "Gameplay", 0, 0, false, "wheat_screen_page_back"},
                 {"btn_mode_normal", "level_11", "wheat_screen_next", "Gameplay", 0, 11, false, "wheat_screen_page_back"},
                 {"btn_mode_normal", "level_16", "wheat_screen_next", "Gameplay", 0, 16, false},
                 {"btn_mode_normal", "level_23", "wheat_screen_next", "Gameplay", 0, 23, false, "wheat_screen_page_back", 33},
                 {"btn_mode_normal", "level_33", "wheat_screen_next", "Gameplay", 0, 33, true, nullptr, 33},
                 {"btn_mode_cotton", "cotton_level_0", "cotton_screen_next", "C_Gameplay", 1, 0, false},
                 {"btn_mode_cotton", "cotton_level_7", "cotton_screen_next", "C_Gameplay", 1, 7, false},
                 {"btn_mode_cotton", "cotton_level_33", "cotton_screen_next", "C_Gameplay", 1, 33, true, nullptr, 16, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Open("Splash");
        eng::PlayerPrefs::SetInt(game::keys::TotalUnlockedLevels, c.unlocked);
        eng::PlayerPrefs::SetInt(game::keys::CottonUnlocked, c.cottonUnlocked);
        Open("LevelSelection");
        EXPECT_FALSE(Shown(c.play));
        Press(c.modeButton);
        if (c.page) Press(c.page);
        Press(c.level);
        EXPECT_TRUE(Shown(c.play));
        Press(c.play);
        game().Step(6);
        EXPECT_EQ(engine().activeSceneName(), c.scene);
        EXPECT_EQ(Stored(game::keys::Mode), c.mode);
        EXPECT_EQ(Stored(game::keys::SelectedLevel), c.index);
        ASSERT_TRUE(game::LevelsManager::instance);
        EXPECT_EQ(game::LevelsManager::instance->nextBtn->activeSelf(), !c.last);
    }
}

// Each series has a button per level of its gameplay scene, so no level is out of reach
// and no button leads past the end of its series.
TEST_F(ShippedSelection, EachSeriesHasAButtonPerLevelOfItsGameplayScene) {
    Open("LevelSelection");
    auto& missions = *engine().FindObjectsOfType<MissionsManager>().front();
    // The counts are copied now because `missions` belongs to this scene and is gone once the loop
    // opens the next one.
    const std::size_t normalButtons = missions.Levels.size(), cottonButtons = missions.Cotton_Lvls.size();
    struct Case {
        const char* scene;
        std::size_t buttons;
    } cases[] = {{"Gameplay", normalButtons}, {"C_Gameplay", cottonButtons}};
    for (const Case& c : cases) {
        Open(c.scene);
        ASSERT_TRUE(game::LevelsManager::instance) << c.scene;
        EXPECT_EQ(game::LevelsManager::instance->Levels.size(), c.buttons) << c.scene;
    }
}

// Writes no progress at all, so this checks the values a store has by default together with the
// button lists of the shipped scene.
TEST_F(ShippedSelection, AFreshStoreOpensTheFirstEightNormalLevelsAndTheFirstCottonLevel) {
    Open("Splash");
    Open("LevelSelection");
    for (int i = 0; i < 12; ++i) {
        auto& button = Object("level_" + std::to_string(i)).GetRequiredComponent<eng::Button>();
        EXPECT_EQ(button.interactable, i <= 7) << i;
    }
    for (int i = 0; i < 8; ++i) {
        auto& button = Object("cotton_level_" + std::to_string(i)).GetRequiredComponent<eng::Button>();
        EXPECT_EQ(button.interactable, i == 0) << i;
    }
}

}  // namespace
