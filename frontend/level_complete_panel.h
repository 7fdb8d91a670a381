// What the level-complete panel tells: which level of the series was won and its kind of
// work, the pay counting up from nothing while the cash beside it counts up to what it is
// now, the kind of work the next level brings, and a short celebration (confetti falling over
// the panel and a jingle). It runs each time the panel is shown, on unscaled time.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace eng {
class AudioSource;
class Image;
class RectLayout;
class Text;
class TypeRegistry;
}  // namespace eng

namespace game {

class LevelCompleteReport : public eng::Behaviour {
public:
    eng::Ref<eng::Text> heading;   // "LEVEL 3 COMPLETE!"
    eng::Ref<eng::Text> kind;      // "PLOUGHING"
    eng::Ref<eng::Image> kindIcon; // the kind's picture
    eng::Ref<eng::Text> gain;      // "+300", counting up
    eng::Ref<eng::Text> cash;      // the cash, counting up to the stored cash
    eng::Ref<eng::Text> next;      // "NEXT: SEEDING"; empty after the series' last level
    eng::Ref<eng::AudioSource> jingle;
    std::vector<eng::Ref<eng::RectLayout>> confetti;  // pieces falling from the top, in order
    float countSeconds = 1.2f;     // how long the pay takes to count up
    float confettiSeconds = 2.5f;  // how long the confetti falls

    void OnEnable() override;
    void Update() override;

    // The pay shown `elapsed` seconds into a count of `seconds` up to `reward`: whole
    // numbers from 0, reaching the reward at the end and staying there.
    static int CountedUpTo(int reward, float elapsed, float seconds);

private:
    void ShowCount();
    int reward_ = 0;
    int cashBefore_ = 0;
    float elapsed_ = 0;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterLevelCompletePanelTypes(eng::TypeRegistry& registry);

}  // namespace game
