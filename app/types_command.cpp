/*
 * Builds a full game with default options only to read its type registry, then prints each type
 * with its fields and operations indented under it.
 */
#include "app/types_command.h"

#include "app/setup.h"
#include "platform/data/registry.h"

namespace app {

bool IsTypesCommand(const std::vector<std::string>& args) { return !args.empty() && args[0] == "types"; }

int RunTypesCommand(const std::vector<std::string>& args, std::ostream& out) {
    auto engine = CreateGame({});
    const auto& registry = engine->Get<eng::TypeRegistry>();
    int shown = 0;
    for (const auto& type : registry.types()) {
        // The name must match exactly, case included; arguments after it are ignored.
        if (args.size() > 1 && type->name != args[1]) continue;
        ++shown;
        out << type->name << (type->create ? "" : " (not placeable)") << "\n";
        for (const auto& f : type->fields) {
            out << "  " << f.name << ": " << eng::ToString(f.kind);
            if (!f.targetName.empty()) out << " " << f.targetName;
            out << "\n";
        }
        for (const auto& op : type->operations) out << "  " << op.name << (op.takesInt ? "(int)" : "()") << "\n";
    }
    // Only a named type that matched nothing is an error; a bare `types` returns 0 even with an
    // empty list.
    if (shown == 0 && args.size() > 1) {
        out << "no component type \"" << args[1] << "\"\n";
        return 1;
    }
    return 0;
}

}  // namespace app
