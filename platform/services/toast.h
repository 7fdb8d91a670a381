// Toast messages: one short text shown at the top or the bottom of the screen for 1, 2 or
// 3 seconds of real (unscaled) frame time, so a paused game still clears it. ToastService
// is an engine service holding the current message; the desktop player draws it; the game
// calls Toast::Show.
#pragma once

#include <string>

#include "platform/core/time.h"

namespace eng {

enum class ToastPosition { Top, Bottom };

class ToastService {
public:
    explicit ToastService(const TimeState& time) : time_(time) {}

    // Replaces any message on screen. `seconds` is kept within 1..3.
    void Show(std::string text, int seconds = 1, ToastPosition position = ToastPosition::Bottom);
    void Hide() { shown_ = false; }

    // Whether a message is on screen in this frame.
    bool visible() const { return shown_ && remaining() > 0; }
    const std::string& text() const { return text_; }
    ToastPosition position() const { return position_; }
    int duration() const { return duration_; }
    // Seconds the current message stays on; 0 when none is shown.
    float remaining() const;

private:
    const TimeState& time_;
    std::string text_;
    ToastPosition position_ = ToastPosition::Bottom;
    int duration_ = 1;
    double shownAt_ = 0;  // unscaled time of the frame that showed it
    bool shown_ = false;
};

class Toast {
public:
    // Shows the text through the current engine's ToastService (logged when there is none).
    static void Show(const std::string& text, int seconds = 1, ToastPosition position = ToastPosition::Bottom);
};

}  // namespace eng
