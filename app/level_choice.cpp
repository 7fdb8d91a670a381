/*
 * Turns the level options into a LevelChoice, checks it against the saved progress and writes it
 * to the preference store. Arguments are taken one at a time, CheckLevelChoice runs after the last
 * of them, and StoreLevelChoice needs the preferences to be available. Problems are reported as
 * text in error.
 */
#include "app/level_choice.h"

#include <algorithm>

#include "frontend/levels.h"
#include "frontend/loading.h"
#include "levelplay/prefs_keys.h"
#include "platform/services/prefs.h"

namespace app {

namespace {

bool ParseLevel(const std::string& text, int& out) {
    // Six digits at most keep the number within int, so std::stoi cannot throw; the digit check
    // below rules out signs and spaces.
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::stoi(text);
    return true;
}

}  // namespace

bool TakeLevelArgument(const std::vector<std::string>& args, std::size_t& i, LevelChoice& choice, std::string& error) {
    const std::string& a = args[i];
    if (a != "--level" && a != "--series") return false;
    if (i + 1 >= args.size()) {
        // Returns true even on failure, because the option was recognized; the caller has to look
        // at error to notice.
        error = a + " wants a value";
        return true;
    }
    // Moves the caller's index onto the value, so its own loop step then passes it.
    const std::string& value = args[++i];
    if (a == "--level") {
        if (!ParseLevel(value, choice.level)) error = "--level wants a level number from 0, not \"" + value + "\"";
    } else if (value == "normal" || value == "cotton") {
        choice.cotton = value == "cotton";
        choice.seriesGiven = true;
    } else {
        error = "--series is normal or cotton, not \"" + value + "\"";
    }
    return true;
}

bool CheckLevelChoice(const LevelChoice& choice, std::string& error) {
    if (choice.seriesGiven && !choice.chosen()) {
        error = "--series goes with --level N";
        return false;
    }
    return true;
}

bool StoreLevelChoice(const LevelChoice& choice, std::string& error) {
    using namespace game;
    // The level selection's own rules: a level the menus would not offer is refused here,
    // rather than the built-in player waiting at a locked button until its time runs out.
    const int normal = prefs::Int(keys::TotalUnlockedLevels), cotton = prefs::Int(keys::CottonUnlocked);
    // Enough progress in either series opens cotton; it is refused only while both counts are
    // below the threshold.
    if (choice.cotton && normal < MissionsManager::kCottonOpensAt && cotton < MissionsManager::kCottonOpensAt) {
        error = "cotton level " + std::to_string(choice.level) + " is still locked: the cotton series opens once " +
                std::to_string(MissionsManager::kCottonOpensAt) +
                " levels of the normal series are done (the saved progress has " + std::to_string(std::max(normal, 0)) +
                ")";
        return false;
    }
    // The saved count is itself an open level: with 10 stored, level 10 passes and 11 is refused.
    if (choice.cotton && choice.level > cotton) {
        error = "cotton level " + std::to_string(choice.level) +
                " is still locked (the saved progress has levels up to " + std::to_string(cotton) + " open)";
        return false;
    }
    // The first levels stay open whatever the save says, so an empty or low count cannot lock
    // them.
    const int normalOpen = std::max(MissionsManager::kAlwaysOpenNormalLevels, normal);
    if (!choice.cotton && choice.level > normalOpen) {
        error = "normal level " + std::to_string(choice.level) +
                " is still locked (the saved progress has levels up to " + std::to_string(normalOpen) + " open)";
        return false;
    }
    // Written after the checks have passed, so a refused choice leaves the stored selection as it
    // was.
    eng::PlayerPrefs::SetInt(keys::Mode, choice.cotton ? keys::CottonSeries : keys::NormalSeries);
    eng::PlayerPrefs::SetInt(keys::SelectedLevel, choice.level);
    return true;
}

// Follows the same cotton flag that decides the stored series, so scene and stored mode agree.
const char* GameplaySceneOf(const LevelChoice& choice) {
    return choice.cotton ? game::scenes::CottonGameplay : game::scenes::Gameplay;
}

}  // namespace app
