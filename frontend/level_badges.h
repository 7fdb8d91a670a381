// What a level's button tells before it is played: the kind of work in the level, read
// from the level's own file (the LevelKind of the component types it holds), and the
// picture of that kind. The level files stay the one place a level's kind is said.
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace game {

// "ploughing", "plaining", "seeding", "watering", "harvesting", "spraying", "transport" or
// "drone"; empty for a template that is not a level file (a level made in code).
std::string KindOfLevelFile(const eng::Template& level);

// The picture of a kind of work on a level button ("kind_plough", ...); empty for none.
std::string KindPicture(const std::string& kind);

// The kind as a player reads it under a level's number ("PLOUGHING", "TRANSPORT", ...).
std::string KindTitle(const std::string& kind);

}  // namespace game
