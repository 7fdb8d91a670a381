/*
 * Recognises a request for help and writes the usage text to whichever stream the caller passes.
 * The text is fixed and not built from the code that reads the options, so a changed option or
 * exit code must be edited here by hand.
 */
#include "app/usage.h"

#include <algorithm>
#include <ostream>

namespace app {

bool IsHelpCommand(const std::vector<std::string>& args) {
    // Looks at every argument, wherever it stands, and needs the whole word to match: "types -h"
    // asks for help, "--helpful" does not, and an empty list gives false.
    return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

void PrintHelp(std::ostream& out) {
    // The adjacent literals join into one string, so each needs its own \n; without it two lines
    // of help would run together. The leading spaces keep the columns aligned.
    out << "usage: farmsim [options]                      plays the game in a window\n"
           "         --scene FILE        start at this scene file instead of the splash\n"
           "         --autoplay          watch the built-in player play\n"
           "         --screenshot FILE --seconds N   run N seconds of game time, write a PNG, exit\n"
           "         --width W --height H, --fullscreen\n"
           "         --quality N         draw at graphics quality level N, 0 (lowest) to 5 (ultra)\n"
           "         --level N [--series normal|cotton]   play level N (0-based) of the series\n"
           "       farmsim --headless --scene FILE [--seconds N]   runs a scene without a window\n"
           "       farmsim --headless --autoplay [--seconds N]     the built-in player plays headless;\n"
           "                                                       exit 3 when it did not finish in time\n"
           "       farmsim --headless --autoplay=screen [--all]    the screen-only player: what is drawn, nothing else\n"
           "       farmsim [--data-dir DIR] prefs list | get KEY | set KEY VALUE | set-text KEY TEXT\n"
           "                                                       reads or repairs the saved progress\n"
           "       farmsim types [NAME]                            component types scene files may use\n"
           "       farmsim check-content [--content-dir DIR]       builds every scene and level and names\n"
           "                                                       each fault by file and field; exit 1 on faults\n"
           "  every mode takes --data-dir DIR (where progress is kept) and --content-dir DIR\n"
           "  (the game's data files)\n";
}

}  // namespace app
