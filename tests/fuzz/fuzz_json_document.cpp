// The content loader's JSON document against nlohmann's own parse of any text: both take it
// or both refuse it, with the same values of the same kinds or the same message.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/data/json_document.h"

namespace {

using json = nlohmann::json;

bool Same(const json& a, const json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto& [key, value] : a.items())
            if (!b.contains(key) || !Same(value, b.at(key))) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    return a.dump() == b.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Deeper nesting is refused before the document is made (and nlohmann's own tree would
    // exhaust the stack freeing it).
    int depth = 0, deepest = 0;
    for (char c : text) {
        if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        if (c == ']' || c == '}') --depth;
    }
    if (deepest > 64) return 0;
    eng::JsonDocument doc;
    std::string error;
    bool ok = doc.Parse(text, error);
    try {
        json want = json::parse(text.begin(), text.end());
        if (!ok || !Same(want, doc.root().ToJson())) __builtin_trap();
    } catch (const json::exception& e) {
        if (ok || error != e.what()) __builtin_trap();
    }
    return 0;
}
