// How the daily rewards panel shows a claim: the claimed reward's icon flies from its day's
// card to the panel's cash or diamond counter, which takes the new sum as it lands; the days
// already claimed this week wear a CLAIMED mark; and while the next reward waits, the next
// day's card counts down to it. It only looks: the claim itself is Pell_DailyRewards'.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace eng {
class Image;
class RectLayout;
class Text;
class TypeRegistry;
}  // namespace eng

namespace game {

class Pell_DailyRewards;

class RewardCalendarLook : public eng::Behaviour {
public:
    eng::Ref<Pell_DailyRewards> rewards;
    std::vector<eng::Ref<eng::GameObject>> claimedMarks;  // one per day, in day order
    std::vector<eng::Ref<eng::Text>> countdowns;          // one per day, in day order
    eng::Ref<eng::RectLayout> flyer;                      // the flying icon (with an Image)
    eng::Ref<eng::RectLayout> cashCounter;                // where cash flies to ...
    eng::Ref<eng::Text> cashText;                         // ... and the sum it shows
    eng::Ref<eng::RectLayout> diamondCounter;
    eng::Ref<eng::Text> diamondText;
    std::string cashKey = "Earning";
    std::string diamondKey = "Diamonds";
    float flightSeconds = 0.9f;

    void Start() override;
    void LateUpdate() override;

    // Whether the day of this index wears its CLAIMED mark with `next` the next day to claim.
    static bool Claimed(int day, int next) { return day < next; }
    bool flying() const { return flightLeft_ > 0; }

private:
    void StartFlight(int day);
    void ShowFlight();

    int lastIndex_ = -1;
    float flightLeft_ = 0;
    bool toDiamonds_ = false;
    int held_ = 0;  // the amount not yet landed on its counter
    eng::Vector2 from_[2], to_[2];  // [0] a wide screen, [1] an upright one, as screen fractions
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterRewardCalendarLookTypes(eng::TypeRegistry& registry);

}  // namespace game
