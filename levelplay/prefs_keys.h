// The game's keys in the engine's preference store, each spelled here and nowhere else,
// with their meaning and the small typed reads the game repeats. Every integer read uses
// the default 0 and every text read the empty text; the game never deletes a key.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "platform/services/prefs.h"

namespace game::keys {

// integer: the player's cash
inline constexpr char Earning[] = "Earning";
// integer: 1 once the first-run cash has been granted
inline constexpr char AddCash[] = "AddCash";
// integer: 1 once the privacy notice has been accepted
inline constexpr char PrivacyPanel[] = "PrivacyPanel";
// integer: 1 once the player opened the store page from the rating reminder
inline constexpr char RateUsDone[] = "RateUsDone";
// integer: 1 = a level has been started during this launch
inline constexpr char RateUsPanel[] = "RateUsPanel";
// integer: 0 = sound on; any other value = all game audio paused
inline constexpr char GameSound[] = "GameSound";
// integer: graphics choice, 0 ultra, 1 high, 2 medium, 3 low
inline constexpr char Graphics[] = "Graphics";
// integer: control scheme, 0 arrow buttons, 1 steering wheel, 2 tilt
inline constexpr char VehicleControls[] = "VehicleControls";
// integer: index of the tractor to drive (garage order)
inline constexpr char SelectedTractor[] = "SELECTEDTRACTOR";
// integer: 0-based index of the level to play within the current series
inline constexpr char SelectedLevel[] = "SELECTEDLEVEL";
// integer: level series, 0 normal ("Gameplay"), 1 cotton ("C_Gameplay")
inline constexpr char Mode[] = "Mode";
// integer: highest unlocked level index of the normal series
inline constexpr char TotalUnlockedLevels[] = "TOTALUNLOCKEDLEVELS";
// integer: highest unlocked level index of the cotton series
inline constexpr char CottonUnlocked[] = "Cotton_Unlocked";
// integer: index of the driver figure in the tractor; never written, so it reads 0
inline constexpr char SelectedFarmer[] = "SelectedFarmer";
// integer: index of the next daily-reward day
inline constexpr char NextRewardIndex[] = "Next_Reward_Index";
// text: local date and time of the last daily-reward claim
inline constexpr char RewardClaimDatetime[] = "Reward_Claim_Datetime";
// text: the claim time plus one day, the end of the countdown
inline constexpr char NextRewardDatetime[] = "NextReward_Datetime";

// integer: 1 = the tractor with that index is owned. "Car0", "Car10": decimal, no
// leading zeros.
inline std::string Car(int tractorIndex) { return "Car" + std::to_string(tractorIndex); }

// Level series values of Mode.
inline constexpr int NormalSeries = 0;
inline constexpr int CottonSeries = 1;

}  // namespace game::keys

namespace game::prefs {

// An integer key; 0 when it was never written.
inline std::int32_t Int(const std::string& key) { return eng::PlayerPrefs::GetInt(key, 0); }
// `a + b` held within the 32 bits a stored integer has: cash and diamonds stop at the
// largest (or smallest) value rather than wrapping round to the other sign.
inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}
// Adds `delta` to an integer key (the cash, the unlock counters, the level index), to the
// value as saved: another copy of the game may have changed it since this one read it.
inline void Add(const std::string& key, std::int32_t delta) {
    eng::PrefsTransaction save;
    eng::PlayerPrefs::SetInt(key, SaturatingAdd(Int(key), delta));
}
// The level index within the current series.
inline std::int32_t SelectedLevel() { return Int(keys::SelectedLevel); }
// Whether the player switched the sound off: any non-zero "GameSound".
inline bool SoundOff() { return Int(keys::GameSound) != 0; }
// Whether the cotton series is being played: scene choices treat any non-zero "Mode" so.
inline bool CottonSeriesScene() { return Int(keys::Mode) != keys::NormalSeries; }

}  // namespace game::prefs
