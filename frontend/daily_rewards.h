// The daily rewards calendar: Pell_DailyRewards, the controller (one reward a day from a
// row of day buttons, ready 23 h after the last claim, wrapping after the last day), the day
// buttons' Pell_DailyRewardButton with each day's kind and amount, and
// Pell_CustomRewardMethods, which adds a claimed reward to its key in the store. Claim times
// are kept as local time text "YYYY-MM-DD HH:MM:SS", read from the engine's clock.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/clock.h"

namespace eng {
class Button;
class Image;
class Text;
class TypeRegistry;
}  // namespace eng

namespace game {

// The stored form of a reward time, and its reader (false for text that is not one).
std::string FormatRewardTime(const eng::LocalDateTime& t);
bool ParseRewardTime(const std::string& text, eng::LocalDateTime& out);
// A span of seconds as "hh:mm:ss": the hours within the day (days are not shown);
// 00:00:00 when past.
std::string FormatCountdown(std::int64_t seconds);

// What the stored claim times say at `now`. A next-reward time more than a day ahead, or a
// claim whose delay runs out later than that (a claim made while the clock read 2099),
// means the clock was wrong then: `clockWasWrong`,
// with the times to store instead, which make the next claim at most a day away.
struct RewardTimes {
    bool ready = false;            // never claimed, claim time unreadable, or the delay passed
    bool claimReadable = false;
    double elapsedHours = 0;       // since the claim, when it was readable
    bool clockWasWrong = false;
    eng::LocalDateTime claim, next;  // the claim and the end of the countdown as they stand
};
inline constexpr std::int64_t kRewardDaySeconds = 24 * 3600;
RewardTimes ReadRewardTimes(bool claimed, const std::string& claimText, const std::string& nextText,
                            const eng::LocalDateTime& now, double delayHours);

class Pell_CustomRewardMethods : public eng::Behaviour {
public:
    std::string cashRewardID = "Earning";  // the key cash rewards are added to
    std::string diamondRewardID = "Diamonds";

    // Add the current day's amount (the controller's button at its next index).
    void GiveCashReward();
    void GiveDiamondReward();

private:
    void Give(const std::string& key);
};

class Pell_DailyRewardButton : public eng::Behaviour {
public:
    enum class RewardType_ { Cash = 0, Diamond = 1, Special = 2 };
    enum class RewardDay { Day1 = 0, Day2, Day3, Day4, Day5, Day6, Day7 };

    RewardType_ rewardType = RewardType_::Cash;
    RewardDay rewardDay = RewardDay::Day1;
    int rewardValue = 0;
    eng::Ref<eng::Image> rewardIcon;
    eng::Ref<eng::Text> rewardText;
    eng::Ref<eng::Text> dayText;

    // Fills the labels and the icon; the controller must already be active.
    void Awake() override;
};

class Pell_DailyRewards : public eng::Behaviour {
public:
    static inline eng::Ref<Pell_DailyRewards> instance;

    eng::Ref<eng::GameObject> rewardsCanvas;
    eng::Ref<eng::GameObject> remainingTimeObject;
    eng::Ref<eng::GameObject> claimButton;
    std::string iconCashSprite;
    std::string iconDiamondSprite;
    std::string iconSpecialSprite;
    eng::Ref<Pell_CustomRewardMethods> rewardMethods;
    std::vector<eng::Ref<eng::Button>> rewardsButton;  // in day order, each with a Pell_DailyRewardButton
    eng::Ref<eng::Text> Timer;
    double nextRewardDelay = 23.0;     // hours after a claim until the next reward is ready
    float checkForRewardDelay = 2.0f;  // seconds between two readiness checks
    int nextRewardIndex = 0;           // index in rewardsButton of the next day to claim

    void Awake() override;
    void OnEnable() override { instance = this; }
    void Update() override;

    void OpenDailyRewards();
    void CloseDailyRewards();
    void ClaimReward();

    bool isRewardReady() const { return isRewardReady_; }
    const std::string& timecounter() const { return timecounter_; }

private:
    eng::Routine CheckRoutine();
    void CheckReady();
    // Reads the store (inside a transaction when one is open) and mends a clock that was
    // wrong at the last claim.
    bool ReadyNow();
    int StoredIndex(bool warn) const;
    void ActivateReward();
    void DeactivateReward();
    void Repaint();
    void PaintButton(std::size_t i, bool live);

    std::string timecounter_;
    bool isRewardReady_ = false;
    double elapsedHours_ = 0;
    eng::LocalDateTime NextRewardTime;
    bool haveNextRewardTime_ = false;
    bool warnedClaim_ = false, warnedNext_ = false;
    bool claiming_ = false;  // a claim is waiting to be lasting before it shows
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterDailyRewardsTypes(eng::TypeRegistry& registry);

}  // namespace game
