/*
 * Turns type information into short readable names and builds the MissingReference message from
 * them.
 */
#include "platform/core/ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace eng {

MissingReference::MissingReference(const std::string& what) : std::runtime_error(what) {}

std::string TypeNameOf(const std::type_info& info) {
    int status = 0;
    // __cxa_demangle allocates with malloc, so the holder releases with std::free; if it fails,
    // the raw name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                                      std::free);
    std::string name = status == 0 && demangled ? demangled.get() : info.name();
    // Erases every occurrence, so prefixes inside template arguments go too: eng::A<game::B>
    // becomes A<B>.
    for (const char* prefix : {"eng::", "game::"})
        for (auto pos = name.find(prefix); pos != std::string::npos; pos = name.find(prefix))
            name.erase(pos, std::char_traits<char>::length(prefix));
    return name;
}

namespace detail {
void ThrowMissing(const char* label, const std::type_info& type) {
    std::string what = label ? std::string(label) + " (" + TypeNameOf(type) + ")" : TypeNameOf(type) + " reference";
    throw MissingReference(what + " is not set or no longer exists");
}
}  // namespace detail

}  // namespace eng
