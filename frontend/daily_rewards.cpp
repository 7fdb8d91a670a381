#include "frontend/daily_rewards.h"

#include <cstdio>
#include <utility>

#include "levelplay/prefs_keys.h"
#include "platform/data/registry.h"
#include "platform/ui/widgets.h"

namespace game {

std::string FormatRewardTime(const eng::LocalDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

bool ParseRewardTime(const std::string& text, eng::LocalDateTime& out) {
    eng::LocalDateTime t;
    char extra = 0;
    // The final %c catches a trailing character, which would raise the result from 6 to 7. The
    // round trip below rejects what sscanf lets through, such as an hour written " 7", which is
    // formatted back as "07".
    if (text.size() != 19 || std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day,
                                         &t.hour, &t.minute, &t.second, &extra) != 6)
        return false;
    // Only what FormatRewardTime writes: digits in every place, a real date.
    if (FormatRewardTime(t) != text || !t.IsValid()) return false;
    // Written only on success, so a failed read leaves the caller's time as it was.
    out = t;
    return true;
}

std::string FormatCountdown(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[16];
    // 90061 seconds is 25 h 1 min 1 s and gives 01:01:01. A full day of 86400 wraps to 00:00:00,
    // one reason why Update takes a second off.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

RewardTimes ReadRewardTimes(bool claimed, const std::string& claimText, const std::string& nextText,
                            const eng::LocalDateTime& now, double delayHours) {
    RewardTimes times;
    times.ready = true;
    if (!claimed || !ParseRewardTime(claimText, times.claim)) return times;
    times.claimReadable = true;
    if (!ParseRewardTime(nextText, times.next)) times.next = times.claim.AddSeconds(kRewardDaySeconds);
    const std::int64_t nowSeconds = now.ToSeconds();
    // Either time says the next reward is further off than a day: the countdown's end, or
    // the moment the claim's delay runs out.
    const double readyAt = static_cast<double>(times.claim.ToSeconds()) + delayHours * 3600.0;
    if (times.next.ToSeconds() > nowSeconds + kRewardDaySeconds ||
        readyAt > static_cast<double>(nowSeconds + kRewardDaySeconds)) {
        times.clockWasWrong = true;
        times.claim = now;
        times.next = now.AddSeconds(kRewardDaySeconds);
    }
    times.elapsedHours = static_cast<double>(nowSeconds - times.claim.ToSeconds()) / 3600.0;
    times.ready = times.elapsedHours >= delayHours;
    return times;
}

namespace {

Pell_DailyRewardButton& DayOf(const eng::Ref<eng::Button>& button) {
    return button->gameObject().GetRequiredComponent<Pell_DailyRewardButton>();
}

// Stored text that cannot be read counts as no claim at all: the player gets the reward
// rather than a calendar that never opens again.
// Logged once per key and controller, not at every check.
bool ReadStoredTime(const char* key, eng::LocalDateTime& out, bool& warned) {
    const std::string text = eng::PlayerPrefs::GetString(key);
    if (ParseRewardTime(text, out)) return true;
    // The exchange sets the flag and hands back its old value, so the first failure goes on to the
    // log and later ones return here.
    if (std::exchange(warned, true)) return false;
    eng::Log::Warning(std::string("Daily rewards: \"") + key + "\" holds \"" + text +
                      "\", not a date and time; the reward counts as ready");
    return false;
}

}  // namespace

// --- Pell_CustomRewardMethods ---------------------------------------------------------------

void Pell_CustomRewardMethods::Give(const std::string& key) {
    const Pell_DailyRewards& rewards = *Pell_DailyRewards::instance;
    const auto index = static_cast<std::size_t>(rewards.nextRewardIndex);
    // Reads the day at nextRewardIndex, so it must run before ClaimReward advances it. An index
    // outside the list makes at() throw before anything is added.
    prefs::Add(key, DayOf(rewards.rewardsButton.at(index)).rewardValue);
}

void Pell_CustomRewardMethods::GiveCashReward() { Give(cashRewardID); }
void Pell_CustomRewardMethods::GiveDiamondReward() { Give(diamondRewardID); }

// --- Pell_DailyRewardButton -----------------------------------------------------------------

void Pell_DailyRewardButton::Awake() {
    const int day = static_cast<int>(rewardDay);
    // Day1 has the value 0 and reads "Day 1"; a value outside 0 to 6 leaves the label's own text
    // in place.
    if (day >= 0 && day < 7) dayText->text = "Day " + std::to_string(day + 1);
    const Pell_DailyRewards& rewards = *Pell_DailyRewards::instance;
    switch (rewardType) {
        case RewardType_::Cash:
            rewardText->text = "Cash: " + std::to_string(rewardValue);
            rewardIcon->sprite = rewards.iconCashSprite;
            break;
        case RewardType_::Diamond:
            rewardText->text = "Diamond: " + std::to_string(rewardValue);
            rewardIcon->sprite = rewards.iconDiamondSprite;
            break;
        case RewardType_::Special:
            rewardText->text = "Special: " + std::to_string(rewardValue);
            rewardIcon->sprite = rewards.iconSpecialSprite;
            break;
    }
}

// --- Pell_DailyRewards ----------------------------------------------------------------------

void Pell_DailyRewards::Awake() {
    instance = this;
    haveNextRewardTime_ = !eng::PlayerPrefs::GetString(keys::NextRewardDatetime).empty() &&
                          ReadStoredTime(keys::NextRewardDatetime, NextRewardTime, warnedNext_);
    nextRewardIndex = StoredIndex(true);
    if (eng::PlayerPrefs::GetString(keys::RewardClaimDatetime).empty()) isRewardReady_ = true;
    StopAllRoutines();
    StartRoutine(CheckRoutine());
    Repaint();
}

eng::Routine Pell_DailyRewards::CheckRoutine() {
    for (;;) {
        // Checks before the wait, so the first result does not take checkForRewardDelay to arrive.
        // The loop has no exit of its own and ends when its routine is stopped.
        CheckReady();
        co_await eng::Wait(checkForRewardDelay);
    }
}

int Pell_DailyRewards::StoredIndex(bool warn) const {
    const int index = prefs::Int(keys::NextRewardIndex);
    if (index >= 0 && index < static_cast<int>(rewardsButton.size())) return index;
    if (warn && index != 0)
        eng::Log::Warning("Daily rewards: day " + std::to_string(index) + " is not one of the " +
                          std::to_string(rewardsButton.size()) + " days; starting at the first");
    return 0;
}

// Ready 23 h after the last claim (not 24: the countdown runs on to the next day), or at once
// when there was never a claim. A clock set back a little before the claim is not ready; one
// that read years ahead at the claim does not lock the reward until then.
bool Pell_DailyRewards::ReadyNow() {
    const bool claimed = eng::PlayerPrefs::HasKey(keys::RewardClaimDatetime);
    const eng::LocalDateTime now = eng::LocalNow();
    const RewardTimes times =
        ReadRewardTimes(claimed, eng::PlayerPrefs::GetString(keys::RewardClaimDatetime),
                        eng::PlayerPrefs::GetString(keys::NextRewardDatetime), now, nextRewardDelay);
    if (claimed && !times.claimReadable) {
        eng::LocalDateTime unused;
        ReadStoredTime(keys::RewardClaimDatetime, unused, warnedClaim_);  // says so, once
    }
    if (times.clockWasWrong) {
        eng::Log::Warning("Daily rewards: the next reward was due at \"" +
                          eng::PlayerPrefs::GetString(keys::NextRewardDatetime) + "\" after a claim at \"" +
                          eng::PlayerPrefs::GetString(keys::RewardClaimDatetime) + "\", more than a day from now (" +
                          FormatRewardTime(now) +
                          "): the clock was wrong then; the next reward is due a day from now at the latest");
        eng::PrefsTransaction save;
        eng::PlayerPrefs::SetString(keys::RewardClaimDatetime, FormatRewardTime(times.claim));
        eng::PlayerPrefs::SetString(keys::NextRewardDatetime, FormatRewardTime(times.next));
        NextRewardTime = times.next;
        haveNextRewardTime_ = true;
    }
    elapsedHours_ = times.elapsedHours;
    return times.ready;
}

void Pell_DailyRewards::CheckReady() {
    if (claiming_) return;
    if (ReadyNow())
        ActivateReward();
    else
        DeactivateReward();
}

void Pell_DailyRewards::ActivateReward() {
    // Set before Repaint, which reads it to decide whether the current day is live.
    isRewardReady_ = true;
    Repaint();
    remainingTimeObject->SetActive(false);
    claimButton->SetActive(true);
    rewardsCanvas->SetActive(true);
}

// Leaves the canvas alone, so after a claim the calendar stays up and shows the countdown in place
// of the claim button.
void Pell_DailyRewards::DeactivateReward() {
    isRewardReady_ = false;
    Repaint();
    remainingTimeObject->SetActive(true);
    claimButton->SetActive(false);
}

void Pell_DailyRewards::PaintButton(std::size_t i, bool live) {
    eng::Button& button = *rewardsButton[i];
    Pell_DailyRewardButton& day = DayOf(rewardsButton[i]);
    button.interactable = live;
    // The icon and both labels take the button's own normal or disabled colour, so a day looks
    // uniformly live or dimmed.
    const eng::Color colour = live ? button.colors.normalColor : button.colors.disabledColor;
    day.rewardIcon->color = colour;
    day.rewardText->color = colour;
    day.dayText->color = colour;
}

void Pell_DailyRewards::Repaint() {
    // At most one day is live: with index 2 and a reward ready it is the third button, and while
    // waiting it is none.
    for (std::size_t i = 0; i < rewardsButton.size(); ++i)
        PaintButton(i, isRewardReady_ && static_cast<int>(i) == nextRewardIndex);
}

void Pell_DailyRewards::Update() {
    // Without a stored time the label is left alone. Text that is stored but unreadable passes
    // this test and shows 00:00:00, since haveNextRewardTime_ is false.
    if (eng::PlayerPrefs::GetString(keys::NextRewardDatetime).empty()) return;
    // The clock reads whole seconds and the current one has begun: right after a claim a
    // full day less that second is left, 23:59:59.
    const std::int64_t left = haveNextRewardTime_ ? NextRewardTime.ToSeconds() - eng::LocalNow().ToSeconds() - 1 : 0;
    timecounter_ = FormatCountdown(left);
    Timer->text = "Next Reward: " + timecounter_;
}

void Pell_DailyRewards::OpenDailyRewards() { rewardsCanvas->SetActive(true); }
void Pell_DailyRewards::CloseDailyRewards() { rewardsCanvas->SetActive(false); }

void Pell_DailyRewards::ClaimReward() {
    if (claiming_) return;
    if (rewardsButton.empty()) {
        eng::Log::Error("Pell_DailyRewards has no day buttons to claim");
        return;
    }
    {
        // The whole claim is one change: the times, the reward and the next day are saved
        // together or not at all. The readiness and the day are read again inside it, as
        // saved: another copy of the game may have claimed since this one last looked.
        eng::PrefsTransaction save;
        nextRewardIndex = StoredIndex(false);
        if (!ReadyNow()) {
            eng::Log::Info("Daily rewards: the reward was claimed already, by another copy of the game");
            DeactivateReward();
            return;
        }
        const eng::LocalDateTime now = eng::LocalNow();
        eng::PlayerPrefs::SetString(keys::RewardClaimDatetime, FormatRewardTime(now));
        eng::PlayerPrefs::SetString(keys::NextRewardDatetime, FormatRewardTime(now.AddSeconds(kRewardDaySeconds)));
        haveNextRewardTime_ = ReadStoredTime(keys::NextRewardDatetime, NextRewardTime, warnedNext_);
        const auto index = static_cast<std::size_t>(nextRewardIndex);
        // The reward methods read the day at nextRewardIndex, so they come before it moves on.
        switch (DayOf(rewardsButton[index]).rewardType) {
            case Pell_DailyRewardButton::RewardType_::Cash: rewardMethods->GiveCashReward(); break;
            case Pell_DailyRewardButton::RewardType_::Diamond: rewardMethods->GiveDiamondReward(); break;
            case Pell_DailyRewardButton::RewardType_::Special: break;  // nothing is granted
        }
        nextRewardIndex = nextRewardIndex < static_cast<int>(rewardsButton.size()) - 1 ? nextRewardIndex + 1 : 0;
        eng::PlayerPrefs::SetInt(keys::NextRewardIndex, nextRewardIndex);
    }
    // The panel shows the claim made (the day dimmed, the countdown) once it is kept; until
    // then neither a second tap nor the readiness check does anything.
    claiming_ = true;
    eng::AfterSaved(*this, [this] {
        claiming_ = false;
        DeactivateReward();
    });
}

void RegisterDailyRewardsTypes(eng::TypeRegistry& registry) {
    using C = Pell_CustomRewardMethods;
    registry.Register<C>("Pell_CustomRewardMethods")
        .Field("cashRewardID", &C::cashRewardID)
        .Field("diamondRewardID", &C::diamondRewardID)
        .Operation("GiveCashReward", &C::GiveCashReward)
        .Operation("GiveDiamondReward", &C::GiveDiamondReward);
    using B = Pell_DailyRewardButton;
    registry.Register<B>("Pell_DailyRewardButton")
        .Field("rewardType", &B::rewardType, 3)
        .Field("rewardDay", &B::rewardDay, 7)
        .Field("rewardValue", &B::rewardValue)
        .Field("rewardIcon", &B::rewardIcon)
        .Field("rewardText", &B::rewardText)
        .Field("dayText", &B::dayText);
}

}  // namespace game
