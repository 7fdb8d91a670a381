#include "levelplay/cash_label.h"

#include <string>

#include "levelplay/prefs_keys.h"
#include "platform/core/time.h"
#include "platform/data/registry.h"
#include "platform/services/prefs.h"

namespace game {

void CashLabel::Start() {
    shown_ = prefs::Int(keys::Earning);
    label->text = std::to_string(shown_);
    if (eng::Text* gain = gainLabel.get()) gain->text.clear();
}

// Unscaled time, so the "+N" also fades on a paused or finished level.
void CashLabel::LateUpdate() {
    const int cash = prefs::Int(keys::Earning);
    if (cash != shown_) {
        if (eng::Text* gain = gainLabel.get(); gain && cash > shown_) {
            // A char, not "+": GCC 12 at -O3 takes "+" + std::string for an overlapping copy
            // and stops a -Werror build with a false -Wrestrict.
            gain->text = '+' + std::to_string(cash - shown_);
            gainLeft_ = gainSeconds;
        }
        shown_ = cash;
        label->text = std::to_string(cash);
    } else if (gainLeft_ > 0) {
        gainLeft_ -= eng::Time::unscaledDeltaTime();
        if (gainLeft_ <= 0)
            if (eng::Text* gain = gainLabel.get()) gain->text.clear();
    }
}

void RegisterCashLabelTypes(eng::TypeRegistry& registry) {
    registry.Register<CashLabel>("CashLabel")
        .Field("label", &CashLabel::label)
        .Field("gainLabel", &CashLabel::gainLabel)
        .Field("gainSeconds", &CashLabel::gainSeconds);
}

}  // namespace game
