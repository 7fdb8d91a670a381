#include "frontend/level_complete_panel.h"

#include <algorithm>
#include <cmath>

#include "frontend/level_badges.h"
#include "frontend/levels.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/prefs_keys.h"
#include "platform/core/time.h"
#include "platform/data/registry.h"
#include "platform/media/audio.h"
#include "platform/services/prefs.h"
#include "platform/ui/widgets.h"

namespace game {

namespace {

// The kind of the series' level of this index in the gameplay scene, or empty.
std::string KindOfLevel(int index) {
    LevelsManager* levels = LevelsManager::instance.get();
    if (!levels || index < 0 || index >= static_cast<int>(levels->Levels.size())) return {};
    const auto& file = levels->Levels[static_cast<std::size_t>(index)];
    return file ? KindOfLevelFile(*file) : std::string{};
}

// Where a piece of confetti starts and how it falls: spread over the width, one after
// another, each drifting sideways as it turns; the same every time.
struct Fall {
    float x, delay, speed, sway;
};
Fall FallOf(std::size_t piece) {
    const float k = static_cast<float>(piece);
    return {std::fmod(k * 0.618034f, 1.0f), std::fmod(k * 0.27f, 0.6f), 0.45f + std::fmod(k * 0.37f, 0.35f),
            0.02f + std::fmod(k * 0.13f, 0.03f)};
}

}  // namespace

int LevelCompleteReport::CountedUpTo(int reward, float elapsed, float seconds) {
    if (seconds <= 0 || elapsed >= seconds) return reward;
    const float t = std::clamp(elapsed / seconds, 0.0f, 1.0f);
    const float eased = 1 - (1 - t) * (1 - t);  // fast at first, settling on the sum
    return std::min(reward, static_cast<int>(std::floor(static_cast<float>(reward) * eased)));
}

void LevelCompleteReport::OnEnable() {
    const int level = prefs::SelectedLevel();
    reward_ = LevelPay(level);
    cashBefore_ = prefs::Int(keys::Earning) - reward_;  // the pay is saved before the panel shows
    elapsed_ = 0;
    if (heading) heading->text = "LEVEL " + std::to_string(level) + " COMPLETE!";
    const std::string won = KindOfLevel(level);
    if (kind) kind->text = KindTitle(won);
    if (kindIcon) {
        kindIcon->sprite = KindPicture(won);
        kindIcon->SetEnabled(!kindIcon->sprite.empty());  // no plain square for a kind without a picture
    }
    if (next) {
        const std::string coming = KindOfLevel(level + 1);
        next->text = coming.empty() ? "" : "NEXT: " + KindTitle(coming);
    }
    if (jingle) jingle->Play();
    for (const auto& piece : confetti)
        if (piece) piece->gameObject().SetActive(true);
    ShowCount();
}

void LevelCompleteReport::Update() {
    elapsed_ += eng::Time::unscaledDeltaTime();
    ShowCount();
}

void LevelCompleteReport::ShowCount() {
    const int counted = CountedUpTo(reward_, elapsed_, countSeconds);
    if (gain) gain->text = '+' + std::to_string(counted);
    if (cash) cash->text = std::to_string(cashBefore_ + counted);
    // The confetti: each piece falls from above the top edge to below the bottom one, and
    // all are put away when the celebration is over.
    for (std::size_t i = 0; i < confetti.size(); ++i) {
        eng::RectLayout* piece = confetti[i].get();
        if (!piece) continue;
        const Fall f = FallOf(i);
        const float t = std::max(0.0f, elapsed_ - f.delay);
        const float y = 1.05f - t * f.speed;
        const float x = f.x + f.sway * std::sin(t * 6.0f + static_cast<float>(i));
        piece->anchorMin = piece->anchorMax = {x, y};
        if (elapsed_ > confettiSeconds && piece->gameObject().activeSelf()) piece->gameObject().SetActive(false);
    }
}

void RegisterLevelCompletePanelTypes(eng::TypeRegistry& registry) {
    using R = LevelCompleteReport;
    registry.Register<R>("LevelCompleteReport")
        .Field("heading", &R::heading)
        .Field("kind", &R::kind)
        .Field("kindIcon", &R::kindIcon)
        .Field("gain", &R::gain)
        .Field("cash", &R::cash)
        .Field("next", &R::next)
        .Field("jingle", &R::jingle)
        .Field("confetti", &R::confetti)
        .Field("countSeconds", &R::countSeconds)
        .Field("confettiSeconds", &R::confettiSeconds);
}

}  // namespace game
