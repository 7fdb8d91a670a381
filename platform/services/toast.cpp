/*
 * Holds one message and works out its remaining time on demand, so expiry needs no update per
 * frame.
 */
#include "platform/services/toast.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng {

void ToastService::Show(std::string text, int seconds, ToastPosition position) {
    text_ = std::move(text);
    duration_ = std::clamp(seconds, 1, 3);
    position_ = position;
    shownAt_ = time_.unscaledTime;
    shown_ = true;
}

float ToastService::remaining() const {
    if (!shown_) return 0;
    // Shown at 10.0 for 2 seconds, a message has 0.5 left at 11.5. Expiry leaves shown_ set;
    // visible() turns false because this reaches 0.
    double left = duration_ - (time_.unscaledTime - shownAt_);
    return left > 1e-6 ? static_cast<float>(left) : 0.0f;
}

void Toast::Show(const std::string& text, int seconds, ToastPosition position) {
    Engine* e = Engine::Current();
    if (ToastService* s = e ? e->Find<ToastService>() : nullptr) {
        s->Show(text, seconds, position);
    } else {
        Log::Warning("toast \"" + text + "\" not shown: no toast service attached");
    }
}

}  // namespace eng
