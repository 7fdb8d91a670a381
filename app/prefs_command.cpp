/*
 * Lists, reads and changes the saved preferences from the command line. IsPrefsCommand and
 * RunPrefsCommand both go through ParseLeadingOptions, so they agree on where the word "prefs"
 * stands. A run checks the words and the number first, then prepares the data directory, opens the
 * store and carries out one action. Results go to `out`, problems to `err`.
 */
#include "app/prefs_command.h"

#include <charconv>
#include <cstdio>
#include <iostream>

#include "platform/services/prefs.h"

namespace app {

namespace {

const char* kUsage =
    "usage: farmsim [--data-dir DIR] prefs list\n"
    "       farmsim [--data-dir DIR] prefs get KEY\n"
    "       farmsim [--data-dir DIR] prefs set KEY VALUE      (VALUE: a 32-bit whole number)\n"
    "       farmsim [--data-dir DIR] prefs set-text KEY TEXT\n";

struct Parsed {
    std::string dataDir;
    // Tells an absent option, which means the default directory, from one given with an empty
    // value, which is an error.
    bool hasDataDir = false;
    std::size_t command = 0;  // index of "prefs"
    std::string error;
};

// Reads the leading --data-dir options; `command` ends on the first other word.
Parsed ParseLeadingOptions(const std::vector<std::string>& args) {
    Parsed p;
    std::size_t i = 0;
    // Stops at the first word without a leading "--". For `--data-dir saves prefs list` it ends
    // with command = 2. If the option is repeated, the last one wins.
    while (i < args.size() && args[i].rfind("--", 0) == 0) {
        const std::string& a = args[i];
        if (a == "--data-dir") {
            if (i + 1 >= args.size()) {
                p.error = "--data-dir needs a directory";
                break;
            }
            p.dataDir = args[i + 1];
            p.hasDataDir = true;
            i += 2;
        } else if (a.rfind("--data-dir=", 0) == 0) {
            // 11 is the length of "--data-dir=".
            p.dataDir = a.substr(11);
            p.hasDataDir = true;
            ++i;
        } else {
            p.error = "unknown option " + a;
            break;
        }
    }
    // Catches `--data-dir=` with nothing after it, without replacing an earlier error.
    if (p.hasDataDir && p.dataDir.empty() && p.error.empty()) p.error = "--data-dir needs a directory";
    p.command = i;
    return p;
}

bool ParseInt32(const std::string& text, std::int32_t& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin == end) return false;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text has to be used up: "12x" stops at the x and fails, as do "+5" and numbers
    // beyond 32 bits.
    return ec == std::errc() && ptr == end;
}

// One line per entry: tabs and line breaks inside keys and texts are written as escapes.
std::string Escaped(const std::string& s) {
    std::string out;
    // Unsigned, so bytes from 0x80 up, as in UTF-8 text, aren't negative and don't fall under the
    // control character test below.
    for (unsigned char c : s) {
        switch (c) {
            // Escaping the backslash itself keeps a stored backslash followed by "t" distinct from
            // a real tab.
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

int Usage(std::ostream& err, const std::string& problem) {
    if (!problem.empty()) err << "farmsim prefs: " << problem << "\n";
    err << kUsage;
    return 2;
}

}  // namespace

// Any other leading option makes this false: with `--headless` in front, the parse ends in an
// error and the arguments are left for another mode.
bool IsPrefsCommand(const std::vector<std::string>& args) {
    Parsed p = ParseLeadingOptions(args);
    return p.error.empty() && p.command < args.size() && args[p.command] == "prefs";
}

int RunPrefsCommand(const std::vector<std::string>& args) { return RunPrefsCommand(args, std::cout, std::cerr); }

int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Parsed p = ParseLeadingOptions(args);
    if (!p.error.empty()) return Usage(err, p.error);
    if (p.command >= args.size() || args[p.command] != "prefs") return Usage(err, "expected the word prefs");
    std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(p.command) + 1, args.end());
    if (rest.empty()) return Usage(err, "missing what to do");

    const std::string& verb = rest[0];
    // The word count includes the verb itself, so `set KEY VALUE` wants 3. Zero marks an unknown
    // verb.
    std::size_t want = verb == "list" ? 1 : verb == "get" ? 2 : (verb == "set" || verb == "set-text") ? 3 : 0;
    if (want == 0) return Usage(err, "unknown action " + verb);
    if (rest.size() != want) return Usage(err, verb + " takes " + std::to_string(want - 1) + " argument(s)");

    std::int32_t number = 0;
    // Checked before the store is opened, so a bad number leaves the data directory untouched.
    if (verb == "set" && !ParseInt32(rest[2], number))
        return Usage(err, "VALUE must be a whole number from -2147483648 to 2147483647, not \"" + rest[2] +
                              "\" (use set-text for a text)");

    std::filesystem::path dir = p.hasDataDir ? std::filesystem::path(p.dataDir) : eng::DefaultDataDir();
    std::string dirError;
    if (!eng::EnsureDataDir(dir, dirError)) {
        err << "farmsim prefs: " << dirError << "\n";
        return 1;
    }
    eng::SqlitePrefsStore store(dir / eng::SqlitePrefsStore::kFileName);
    // Only the writing verbs are refused here; list and get go on with what the store holds.
    if (!store.persistent() && (verb == "set" || verb == "set-text")) {
        err << "farmsim prefs: " << store.file().string() << " cannot be written; nothing changed\n";
        return 1;
    }

    if (verb == "list") {
        for (const eng::PrefEntry& e : store.List()) {
            // Three columns with tabs between them: key, type, value. Escaping keeps a tab inside
            // a key from adding a column.
            if (auto* i = std::get_if<std::int32_t>(&e.value)) out << Escaped(e.key) << "\tint\t" << *i << "\n";
            else out << Escaped(e.key) << "\ttext\t" << Escaped(std::get<std::string>(e.value)) << "\n";
        }
        return 0;
    }
    const std::string& key = rest[1];
    if (verb == "get") {
        // Searching the entries tells a missing key from a stored zero or empty text, and finds
        // the value's type. Unlike in list, the text is printed raw.
        for (const eng::PrefEntry& e : store.List()) {
            if (e.key != key) continue;
            if (auto* i = std::get_if<std::int32_t>(&e.value)) out << *i << "\n";
            else out << std::get<std::string>(e.value) << "\n";
            return 0;
        }
        err << "farmsim prefs: no value under \"" << key << "\"\n";
        return 1;
    }
    if (verb == "set") store.SetInt(key, number);
    else store.SetString(key, rest[2]);
    // An entry still unsaved after the write means it didn't reach the file, so the command
    // reports failure.
    if (store.unsavedCount() > 0) {
        err << "farmsim prefs: \"" << key << "\" could not be saved to " << store.file().string() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace app
