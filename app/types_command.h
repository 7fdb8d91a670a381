// `farmsim types [NAME]`: lists the component types scene files may use, with their fields
// (name and kind) and the operations buttons may bind, for whoever writes content.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace app {

bool IsTypesCommand(const std::vector<std::string>& args);
int RunTypesCommand(const std::vector<std::string>& args, std::ostream& out);

}  // namespace app
