/*
 * Runs the level selection menu and, in the gameplay scene, places the level picked there. The two
 * meet through the store: MissionsManager writes the picked index and loads the scene of its
 * series, then LevelsManager reads the index back in Awake. In the menu, Awake works out how far
 * each series is open, and Paint and Pick colour the buttons from that. LevelPages spreads a long
 * row of buttons over pages and is turned to the one holding the next level to play.
 */
#include "frontend/levels.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "frontend/level_badges.h"
#include "frontend/loading.h"
#include "levelplay/prefs_keys.h"
#include "platform/data/registry.h"
#include "platform/media/audio.h"
#include "platform/services/prefs.h"
#include "platform/ui/widgets.h"

namespace game {

// --- LevelsManager --------------------------------------------------------------------------

void LevelsManager::Awake() {
    instance = this;
    // Written to the store and not just used here, so other readers of the key see the test level
    // too, and it stays there after Testing is switched off.
    if (Testing) eng::PlayerPrefs::SetInt(keys::SelectedLevel, TestLevel);
    int level = eng::PlayerPrefs::GetInt(keys::SelectedLevel, 0);
    const int count = static_cast<int>(Levels.size());
    // The range tests come first, so the list is indexed only within its bounds; an empty slot
    // counts as a missing level.
    if (level < 0 || level >= count || !Levels[static_cast<std::size_t>(level)]) {
        // A damaged store (or a scene with a gap in its list) must not end the game.
        eng::Log::Error("Level " + std::to_string(level) + " is not in this series of " + std::to_string(count) +
                        " levels; playing level 0");
        // Only the local number falls back; the store keeps what it held. Without a level 0
        // either, nothing is placed.
        level = 0;
        if (count == 0 || !Levels[0]) return;
    }
    // With 10 levels, index 9 is the last and has no next level to offer.
    if (level >= count - 1) nextBtn->SetActive(false);
    // Placed at the origin without rotation, so positions in the level file serve as world
    // positions.
    eng::Instantiate(*Levels[static_cast<std::size_t>(level)], eng::Vector3::zero(), eng::Quaternion::identity());
}


// --- MissionsManager ------------------------------------------------------------------------

void MissionsManager::Awake() {
    if (AdsManager::instance) AdsManager::instance->_DestroyCustomBannerAd();
    eng::AudioListener::SetPause(prefs::SoundOff());
    // The first eight normal levels are always open; stored progress opens the rest, so a
    // level unlocked past them can be picked again in a later run.
    const int normalButtons = static_cast<int>(Levels.size());
    // Stored progress is kept between the always open levels and the number of buttons: with 20
    // buttons, a stored 12 stays 12 and a stored 99 becomes 20.
    TotalUnlockedLevels =
        std::min(std::max(kAlwaysOpenNormalLevels, prefs::Int(keys::TotalUnlockedLevels)), normalButtons);
    // The cotton series has no always open levels beyond its first, so its progress is only
    // capped.
    Total_Cotton_Unlocked = std::min(prefs::Int(keys::CottonUnlocked), static_cast<int>(Cotton_Lvls.size()));
    Paint(Levels, TotalUnlockedLevels, prefs::Int(keys::TotalUnlockedLevels), LevelFiles, WheatPages.get());
    Paint(Cotton_Lvls, Total_Cotton_Unlocked, prefs::Int(keys::CottonUnlocked), Cotton_LevelFiles,
          CottonPages.get());
}

int MissionsManager::NextToPlay(int storedProgress, int buttons) {
    // Indexes start at 0, so the number of levels done is also the index of the next one. With 10
    // buttons, progress 4 gives 4, and progress 10 gives -1, nothing left to play.
    const int next = std::max(0, storedProgress);
    return next < buttons ? next : -1;
}

// The cotton series opens with its own progress, or once five normal levels have been
// completed in order: cotton progress alone can never start, since a closed series offers
// no level to complete.
bool MissionsManager::CottonOpen() const {
    // The normal progress comes from the store and not from TotalUnlockedLevels, whose minimum of
    // always open levels would open the cotton series from the start.
    return Total_Cotton_Unlocked >= kCottonOpensAt || prefs::Int(keys::TotalUnlockedLevels) >= kCottonOpensAt;
}

// Besides locked and unlocked, each button shows its level's kind of work, whether the
// stored progress has passed it, and whether it is the one to play next; the progress is the
// stored count itself (the normal series opens its first eight levels whatever was done).
void MissionsManager::Paint(const std::vector<eng::Ref<eng::GameObject>>& buttons, int unlocked, int progress,
                            const std::vector<eng::TemplateRef>& files, LevelPages* pages) {
    const int count = static_cast<int>(buttons.size());
    const int next = NextToPlay(progress, count);
    for (int i = 0; i < count; ++i) {
        // Each entry must be set and carry a ButtonScript with its Btn, img and txt; the icon and
        // the marks are optional and tested before use.
        auto& button = buttons[static_cast<std::size_t>(i)]->GetRequiredComponent<ButtonScript>();
        // `unlocked` is the highest open index, not a count: with 2, buttons 0, 1 and 2 are open
        // and 3 is the first locked one.
        const bool locked = i > unlocked;
        button.Btn->interactable = !locked;
        button.img->color = locked ? LockedColor : UnlockedColor;
        button.txt->color = locked ? LockedColor : UnlockedColor;
        // The file list may be shorter than the row of buttons; a button without a file keeps the
        // picture it has.
        if (button.kindIcon && i < static_cast<int>(files.size()) && files[static_cast<std::size_t>(i)]) {
            button.kindIcon->sprite = KindPicture(KindOfLevelFile(*files[static_cast<std::size_t>(i)]));
            button.kindIcon->color = locked ? eng::Color{0.55f, 0.55f, 0.55f, 0.8f} : eng::Color::white();
        }
        if (button.doneMark) button.doneMark->SetActive(Completed(i, progress));
        if (button.lockMark) button.lockMark->SetActive(locked);
        if (button.nextMark) button.nextMark->SetActive(i == next && !locked);
    }
    // When every level is done there is no next one, so the first page is shown.
    if (pages) pages->ShowPageOf(next >= 0 ? next : 0);
}

void MissionsManager::SelectMode(int modevalue) {
    eng::PlayerPrefs::SetInt(keys::Mode, modevalue);
    // Any value other than NormalSeries is handled as the cotton series.
    if (modevalue == keys::NormalSeries) {
        Wheat_Screen->SetActive(true);
        Mode_Screen->SetActive(false);
    } else if (!CottonOpen()) {
        // Mode_Screen is left up here, so the player can still choose the other series.
        Clear_Lvl_screen->SetActive(true);
        lockedicon->SetActive(true);
    } else {
        Cotton_Screen->SetActive(true);
        Mode_Screen->SetActive(false);
        lockedicon->SetActive(false);
    }
}

// The picked label goes to the selected colour without outline; the others return to their
// locked or unlocked colour with it. Pictures and interactability stay as painted.
void MissionsManager::Pick(const std::vector<eng::Ref<eng::GameObject>>& buttons, int unlocked, int index) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        eng::Text& label = *buttons[i]->GetRequiredComponent<ButtonScript>().txt;
        const bool picked = static_cast<int>(i) == index;
        // The same test as in Paint, so a label no longer picked gets back the colour it was
        // painted with; change both together.
        label.color = picked ? SelectedColor : static_cast<int>(i) > unlocked ? LockedColor : UnlockedColor;
        if (auto* outline = label.gameObject().GetComponent<eng::Outline>()) outline->SetEnabled(!picked);
    }
}

void MissionsManager::SelectLevel(int index) {
    // Stored at the click, so Next has only to load the scene, and its button appears only once
    // there is a pick.
    eng::PlayerPrefs::SetInt(keys::SelectedLevel, index);
    NextBtn->SetActive(true);
    Pick(Levels, TotalUnlockedLevels, index);
}

void MissionsManager::Select_Cotton_Level(int index) {
    // Both series share this key and the latest pick wins; which list the index belongs to is
    // settled by the scene that Next or Next_Cotton loads.
    eng::PlayerPrefs::SetInt(keys::SelectedLevel, index);
    Cotton_NextBtn->SetActive(true);
    Pick(Cotton_Lvls, Total_Cotton_Unlocked, index);
}

void MissionsManager::Next() {
    if (AdsManager::instance) AdsManager::instance->_ShowInterstitialAd();
    LoadingManager::instance->LoadScene(scenes::Gameplay);
}

void MissionsManager::Next_Cotton() {
    if (AdsManager::instance) AdsManager::instance->_ShowInterstitialAd();
    LoadingManager::instance->LoadScene(scenes::CottonGameplay);
}

// --- LevelPages -----------------------------------------------------------------------------

int LevelPages::pages() const {
    // A perPage of 0 or less counts as 1, which avoids a division by zero.
    const int per = std::max(1, perPage);
    // Rounds up: 17 buttons at 8 a page give (17 + 7) / 8 = 3 pages. An empty row still has one
    // page.
    return std::max(1, (static_cast<int>(buttons.size()) + per - 1) / per);
}

void LevelPages::Show(int page) {
    // The clamp lets NextPage and PreviousPage ask for a page past either end and simply stay
    // where they are.
    page_ = std::clamp(page, 0, pages() - 1);
    const int per = std::max(1, perPage);
    // Whole division gives each button its page: at 8 a page, page 1 holds buttons 8 to 15.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]) buttons[i]->SetActive(static_cast<int>(i) / per == page_);
    if (previous) previous->SetActive(page_ > 0);
    if (next) next->SetActive(page_ < pages() - 1);
    // Pages count from 0 inside and from 1 on screen. A single page shows no label, and both
    // arrows are hidden.
    if (label)
        label->text = pages() > 1 ? "PAGE " + std::to_string(page_ + 1) + " / " + std::to_string(pages()) : "";
}

void LevelPages::NextPage() { Show(page_ + 1); }
void LevelPages::PreviousPage() { Show(page_ - 1); }
// At 8 a page, index 9 opens page 1, shown as PAGE 2; a negative index opens the first page.
void LevelPages::ShowPageOf(int index) { Show(std::max(0, index) / std::max(1, perPage)); }

void MissionsManager::BackToGarage() { LoadingManager::instance->LoadScene(scenes::Garage); }

void RegisterLevelsTypes(eng::TypeRegistry& registry) {
    // No operations are registered here, as this component does its work in Awake.
    registry.Register<LevelsManager>("LevelsManager")
        .Field("Levels", &LevelsManager::Levels)
        .Field("Testing", &LevelsManager::Testing)
        .Field("TestLevel", &LevelsManager::TestLevel)
        .Field("nextBtn", &LevelsManager::nextBtn);
    registry.Register<ButtonScript>("ButtonScript")
        .Field("Btn", &ButtonScript::Btn)
        .Field("img", &ButtonScript::img)
        .Field("txt", &ButtonScript::txt)
        .Field("kindIcon", &ButtonScript::kindIcon)
        .Field("doneMark", &ButtonScript::doneMark)
        .Field("lockMark", &ButtonScript::lockMark)
        .Field("nextMark", &ButtonScript::nextMark);
    using P = LevelPages;
    registry.Register<P>("LevelPages")
        .Field("buttons", &P::buttons)
        .Field("perPage", &P::perPage)
        .Field("previous", &P::previous)
        .Field("next", &P::next)
        .Field("label", &P::label)
        .Operation("NextPage", &P::NextPage)
        .Operation("PreviousPage", &P::PreviousPage);
    using M = MissionsManager;
    // SelectMode, SelectLevel and Select_Cotton_Level take a number, which whatever calls them by
    // name has to supply.
    registry.Register<M>("MissionsManager")
        .Field("NextBtn", &M::NextBtn)
        .Field("Levels", &M::Levels)
        .Field("Cotton_Lvls", &M::Cotton_Lvls)
        .Field("Cotton_NextBtn", &M::Cotton_NextBtn)
        .Field("Wheat_Screen", &M::Wheat_Screen)
        .Field("Cotton_Screen", &M::Cotton_Screen)
        .Field("Mode_Screen", &M::Mode_Screen)
        .Field("LockedColor", &M::LockedColor)
        .Field("UnlockedColor", &M::UnlockedColor)
        .Field("SelectedColor", &M::SelectedColor)
        .Field("Clear_Lvl_screen", &M::Clear_Lvl_screen)
        .Field("lockedicon", &M::lockedicon)
        .Field("LevelFiles", &M::LevelFiles)
        .Field("Cotton_LevelFiles", &M::Cotton_LevelFiles)
        .Field("WheatPages", &M::WheatPages)
        .Field("CottonPages", &M::CottonPages)
        .Operation("SelectMode", &M::SelectMode)
        .Operation("SelectLevel", &M::SelectLevel)
        .Operation("Select_Cotton_Level", &M::Select_Cotton_Level)
        .Operation("Next", &M::Next)
        .Operation("Next_Cotton", &M::Next_Cotton)
        .Operation("BackToGarage", &M::BackToGarage);
}

}  // namespace game
