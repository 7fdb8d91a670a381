// farmsim: every program of the game behind one command line. Each mode is one line here
// that hands the arguments (without the program name) to the code that runs it.
#include <iostream>
#include <string>
#include <vector>

#include "app/check_content.h"
#include "app/desktop/player.h"
#include "app/prefs_command.h"
#include "app/runner.h"
#include "app/types_command.h"
#include "app/usage.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (app::IsHelpCommand(args)) {
        app::PrintHelp(std::cout);
        return 0;
    }
    if (app::IsPrefsCommand(args)) return app::RunPrefsCommand(args);
    if (app::IsHeadlessCommand(args)) return app::RunHeadless(args);
    if (app::IsCheckContentCommand(args)) return app::RunCheckContent(args, std::cout, std::cerr);
    if (app::IsTypesCommand(args)) return app::RunTypesCommand(args, std::cout);
    return app::desktop::RunDesktop(args);
}
