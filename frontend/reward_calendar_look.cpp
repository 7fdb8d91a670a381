/*
 * Turns a change of the daily rewards' next index into a short icon flight from the claimed card
 * to a counter. LateUpdate compares the index with the last one seen, starts a flight for the old
 * one, redraws marks and countdowns, then advances the flight and writes both counters. The amount
 * in flight is subtracted from the stored sum, which assumes that the claim is stored by the time
 * the index moves.
 */
#include "frontend/reward_calendar_look.h"

#include <algorithm>

#include "frontend/daily_rewards.h"
#include "platform/core/time.h"
#include "platform/data/registry.h"
#include "platform/services/prefs.h"
#include "platform/ui/widgets.h"

namespace game {

namespace {

// Screens the flight is worked out for: the layouts' own size, and a phone held upright at
// the same scale (the widgets' portrait places).
constexpr float kWide[2] = {1920, 1080};
constexpr float kUpright[2] = {965, 2143};

// Gives the middle as fractions of the screen, with the vertical one flipped: a 200 by 200
// rectangle at x 380, y 170 on the wide screen has its middle at 480, 270 and gives (0.25, 0.75).
eng::Vector2 MiddleOf(const eng::RectLayout& layout, const float screen[2]) {
    const eng::ScreenRect r = layout.ScreenRectangle(screen[0], screen[1]);
    return {(r.x + r.width * 0.5f) / screen[0], 1 - (r.y + r.height * 0.5f) / screen[1]};
}

}  // namespace

void RewardCalendarLook::Start() {
    // Starting from the current index keeps the first LateUpdate from taking it for a claim.
    if (rewards) lastIndex_ = rewards->nextRewardIndex;
    if (flyer) flyer->gameObject().SetActive(false);
}

void RewardCalendarLook::LateUpdate() {
    if (!rewards) return;
    const int next = rewards->nextRewardIndex;
    // The old index is the day just claimed: a step from 2 to 3 flies from card 2. Only a
    // difference is tested, so a return from the last day to 0 starts a flight as well.
    if (lastIndex_ >= 0 && next != lastIndex_) StartFlight(lastIndex_);
    lastIndex_ = next;

    // With next at 3 the marks of 0, 1 and 2 show; with next at 0 none do.
    for (std::size_t i = 0; i < claimedMarks.size(); ++i)
        if (claimedMarks[i]) claimedMarks[i]->SetActive(Claimed(static_cast<int>(i), next));
    // The other days' texts are emptied each frame, so the countdown leaves its old card when the
    // index moves on.
    for (std::size_t i = 0; i < countdowns.size(); ++i)
        if (countdowns[i])
            countdowns[i]->text = static_cast<int>(i) == next && !rewards->isRewardReady() && !rewards->timecounter().empty()
                                      ? "IN " + rewards->timecounter()
                                      : "";
    ShowFlight();
}

void RewardCalendarLook::StartFlight(int day) {
    // LateUpdate has already checked rewards. An index without a card starts no flight.
    if (day < 0 || day >= static_cast<int>(rewards->rewardsButton.size()) || !rewards->rewardsButton[static_cast<std::size_t>(day)])
        return;
    eng::GameObject& card = rewards->rewardsButton[static_cast<std::size_t>(day)]->gameObject();
    auto* reward = card.GetComponent<Pell_DailyRewardButton>();
    auto* cardLayout = card.GetComponent<eng::RectLayout>();
    // A special reward adds to neither counter here, so it leaves before any amount is held back.
    if (!reward || !cardLayout || reward->rewardType == Pell_DailyRewardButton::RewardType_::Special) return;
    toDiamonds_ = reward->rewardType == Pell_DailyRewardButton::RewardType_::Diamond;
    eng::RectLayout* target = (toDiamonds_ ? diamondCounter : cashCounter).get();
    if (!flyer || !target) return;
    // Both screen shapes are worked out now, so ShowFlight can set wide and upright anchors
    // without asking which is in use.
    from_[0] = MiddleOf(*cardLayout, kWide), from_[1] = MiddleOf(*cardLayout, kUpright);
    to_[0] = MiddleOf(*target, kWide), to_[1] = MiddleOf(*target, kUpright);
    if (auto* icon = flyer->gameObject().GetComponent<eng::Image>(); icon && reward->rewardIcon)
        icon->sprite = reward->rewardIcon->sprite;
    held_ = reward->rewardValue;
    flightLeft_ = flightSeconds;
    flyer->gameObject().SetActive(true);
}

// The icon rises a little and then goes straight to its counter; the counters show the
// stored sums, less what is still in the air.
void RewardCalendarLook::ShowFlight() {
    if (flightLeft_ > 0) {
        flightLeft_ -= eng::Time::unscaledDeltaTime();
        // Clearing held_ before the counters are written below lets the full sum appear in the
        // same frame as the icon goes.
        if (flightLeft_ <= 0) {
            held_ = 0;
            if (flyer) flyer->gameObject().SetActive(false);
        }
    }
    if (flyer && flightLeft_ > 0) {
        // t runs from 0 to 1: with 0.45 of 0.9 seconds left it is 0.5. The lower bound keeps a
        // zero flightSeconds from dividing by zero.
        const float t = 1 - flightLeft_ / std::max(0.01f, flightSeconds);
        // The arc is zero at both ends and highest halfway, at 0.08 of the screen height; at t =
        // 0.25 it is 0.06.
        const float lift = 0.08f * 4 * t * (1 - t);
        auto at = [&](int k) {
            return eng::Vector2{from_[k].x + (to_[k].x - from_[k].x) * t, from_[k].y + (to_[k].y - from_[k].y) * t + lift};
        };
        flyer->anchorMin = flyer->anchorMax = at(0);
        if (auto* upright = flyer->gameObject().GetComponent<eng::PortraitLayout>())
            upright->anchorMin = upright->anchorMax = at(1);
    }
    // Only the counter being flown to is held back: with 500 stored after a cash reward of 100, it
    // reads 400 during the flight and 500 on landing.
    if (cashText) cashText->text = std::to_string(eng::PlayerPrefs::GetInt(cashKey, 0) - (toDiamonds_ ? 0 : held_));
    if (diamondText) diamondText->text = std::to_string(eng::PlayerPrefs::GetInt(diamondKey, 0) - (toDiamonds_ ? held_ : 0));
}

void RegisterRewardCalendarLookTypes(eng::TypeRegistry& registry) {
    using L = RewardCalendarLook;
    registry.Register<L>("RewardCalendarLook")
        .Field("rewards", &L::rewards)
        .Field("claimedMarks", &L::claimedMarks)
        .Field("countdowns", &L::countdowns)
        .Field("flyer", &L::flyer)
        .Field("cashCounter", &L::cashCounter)
        .Field("cashText", &L::cashText)
        .Field("diamondCounter", &L::diamondCounter)
        .Field("diamondText", &L::diamondText)
        .Field("cashKey", &L::cashKey)
        .Field("diamondKey", &L::diamondKey)
        .Field("flightSeconds", &L::flightSeconds);
    using D = Pell_DailyRewards;
    registry.Register<D>("Pell_DailyRewards")
        .Field("rewardsCanvas", &D::rewardsCanvas)
        .Field("remainingTimeObject", &D::remainingTimeObject)
        .Field("claimButton", &D::claimButton)
        .Field("iconCashSprite", &D::iconCashSprite)
        .Field("iconDiamondSprite", &D::iconDiamondSprite)
        .Field("iconSpecialSprite", &D::iconSpecialSprite)
        .Field("rewardMethods", &D::rewardMethods)
        .Field("rewardsButton", &D::rewardsButton)
        .Field("Timer", &D::Timer)
        .Field("checkForRewardDelay", &D::checkForRewardDelay)
        .Operation("OpenDailyRewards", &D::OpenDailyRewards)
        .Operation("CloseDailyRewards", &D::CloseDailyRewards)
        .Operation("ClaimReward", &D::ClaimReward);
}

}  // namespace game
