// Notices that stop play until the player reads them: a scene that could not be opened (a
// level or screen file with faults: which scene, each fault's file, object and field), and
// the one-time word that saved progress could not be read and was set aside. The game keeps
// running under a notice; OK, Enter, Space, Esc or a click closes it. And the word, for as long
// as it holds, that progress cannot be saved.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/render/widget_view.h"
#include "platform/core/engine.h"

namespace app::render {

struct Notice {
    std::string title;
    std::vector<std::string> lines;
    std::string footer;
};

// The notice for the engine's last refused scene change, if there is one.
std::optional<Notice> SceneFaultNotice(const eng::Engine& engine);
// The notice for a progress file that was moved aside at start, if it was.
std::optional<Notice> ResetProgressNotice(const eng::Engine& engine);

bool SceneFaultUp(const eng::Engine& engine);
// A notice in the game's panel style: an opaque screen, the panel with the title, the lines
// and the footer wrapped to its width, and the OK button that any click, Enter, Space or Esc
// presses.
std::vector<WidgetShape> CollectNotice(const Notice& notice, float screenWidth, float screenHeight);
// The word that progress cannot be saved now (a full disk, a read-only folder), as a panel at
// the top of the screen over the game, which goes on; nothing for an empty problem.
std::vector<WidgetShape> CollectSaveProblem(const std::string& problem, float screenWidth, float screenHeight);
std::vector<WidgetShape> CollectSceneFault(const eng::Engine& engine, float screenWidth, float screenHeight);

}  // namespace app::render
