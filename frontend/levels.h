// Level and mode selection, and the gameplay scene's level loader. MissionsManager is the
// level selection scene's controller: the series choice, the numbered level buttons (each
// with its ButtonScript) painted locked or unlocked, the pick and the way into the chosen
// series' gameplay scene. LevelsManager, in each gameplay scene, turns the stored level index
// into the level's content and hides the next-level button on the series' last level.
#pragma once

#include <vector>

#include "platform/core/color.h"
#include "platform/core/engine.h"

namespace eng {
class Button;
class Image;
class Text;
class TypeRegistry;
}  // namespace eng

namespace game {

// What a level button carries: its button, picture and number label; and the marks the
// selection screen shows on it: the kind of work's picture, done, locked, and play next.
class ButtonScript : public eng::Behaviour {
public:
    eng::Ref<eng::Button> Btn;
    eng::Ref<eng::Image> img;
    eng::Ref<eng::Text> txt;
    eng::Ref<eng::Image> kindIcon;
    eng::Ref<eng::GameObject> doneMark;
    eng::Ref<eng::GameObject> lockMark;
    eng::Ref<eng::GameObject> nextMark;
};

// A series' level buttons a page at a time: a page shows `perPage` buttons in order (each
// button's layout is its place on the page), the arrows turn the pages and the label says
// which page of how many shows. A series longer than one page stays one grid.
class LevelPages : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::GameObject>> buttons;  // the series' level buttons, in level order
    int perPage = 12;
    eng::Ref<eng::GameObject> previous;  // the arrows, shown only where there is a page to go to
    eng::Ref<eng::GameObject> next;
    eng::Ref<eng::Text> label;  // "PAGE 1 / 3"; empty with a single page

    void NextPage();
    void PreviousPage();
    // Turns to the page that holds the level of this index.
    void ShowPageOf(int index);
    int page() const { return page_; }
    int pages() const;

private:
    void Show(int page);
    int page_ = 0;
};

class MissionsManager : public eng::Behaviour {
public:
    // Normal levels up to this index are always open, whatever the store holds.
    static constexpr int kAlwaysOpenNormalLevels = 7;
    // The cotton series opens at this much progress in either series.
    static constexpr int kCottonOpensAt = 5;

    eng::Ref<eng::GameObject> NextBtn;
    std::vector<eng::Ref<eng::GameObject>> Levels;  // normal series buttons, index = level
    std::vector<eng::Ref<eng::GameObject>> Cotton_Lvls;
    eng::Ref<eng::GameObject> Cotton_NextBtn;
    eng::Ref<eng::GameObject> Wheat_Screen;
    eng::Ref<eng::GameObject> Cotton_Screen;
    eng::Ref<eng::GameObject> Mode_Screen;
    eng::Color LockedColor{0.4f, 0.4f, 0.4f, 1};
    eng::Color UnlockedColor = eng::Color::white();
    eng::Color SelectedColor{1, 0.85f, 0.1f, 1};
    eng::Ref<eng::GameObject> Clear_Lvl_screen;
    eng::Ref<eng::GameObject> lockedicon;
    // Each series' level files in level order (the gameplay scenes' lists), read for the
    // kind of work each button shows; and the pages of each series' buttons.
    std::vector<eng::TemplateRef> LevelFiles;
    std::vector<eng::TemplateRef> Cotton_LevelFiles;
    eng::Ref<LevelPages> WheatPages;
    eng::Ref<LevelPages> CottonPages;

    void Awake() override;

    void SelectMode(int modevalue);
    void SelectLevel(int index);
    void Select_Cotton_Level(int index);
    void Next();
    void Next_Cotton();
    void BackToGarage();

    int totalUnlockedLevels() const { return TotalUnlockedLevels; }
    int totalCottonUnlocked() const { return Total_Cotton_Unlocked; }
    // Whether the cotton series can be played now.
    bool CottonOpen() const;
    // The level to play next in a series: the first one its stored progress has not
    // completed, or -1 once every button's level is done.
    static int NextToPlay(int storedProgress, int buttons);
    // Whether a series' level counts as completed: every level below the stored progress.
    static bool Completed(int index, int storedProgress) { return index < storedProgress; }

private:
    void Paint(const std::vector<eng::Ref<eng::GameObject>>& buttons, int unlocked, int progress,
               const std::vector<eng::TemplateRef>& files, LevelPages* pages);
    void Pick(const std::vector<eng::Ref<eng::GameObject>>& buttons, int unlocked, int index);

    int TotalUnlockedLevels = 0;
    int Total_Cotton_Unlocked = 0;
};

class LevelsManager : public eng::Behaviour {
public:
    static inline eng::Ref<LevelsManager> instance;

    std::vector<eng::TemplateRef> Levels;  // this scene's series, in level order
    bool Testing = false;                  // play TestLevel whatever was selected
    int TestLevel = 0;
    eng::Ref<eng::GameObject> nextBtn;

    void Awake() override;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterLevelsTypes(eng::TypeRegistry& registry);

}  // namespace game
