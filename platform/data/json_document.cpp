// Building a JsonDocument from nlohmann's SAX events, and reading its values.
#include "platform/data/json_document.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace eng {

// Makes the nodes: each value becomes one; a container's items (or members) wait on a stack
// until it closes, then move into one run of the document's list.
struct JsonBuilder {
    using Kind = JsonValue::Kind;

    // Parse fills these members by position, so their order matters.
    JsonDocument& doc;
    // firstPending is the length of the matching pending list when the container opened; entries
    // from there on are its own once its children have closed.
    struct Open {
        std::uint32_t node;
        std::size_t firstPending;
    };
    std::vector<Open> open;
    std::vector<std::uint32_t> pendingItems;
    std::vector<JsonDocument::Member> pendingMembers;

    // Gives an offset rather than a pointer, since strings_ may move as it grows.
    std::uint32_t Store(std::string_view s) {
        auto offset = static_cast<std::uint32_t>(doc.strings_.size());
        doc.strings_ += s;
        return offset;
    }
    // Links the new node to the innermost open container, then creates it. In an object, Key must
    // have run just before, as the value fills the last pending member. The returned reference
    // holds only until the next Add, which may move the nodes.
    JsonDocument::Node& Add(Kind kind) {
        auto index = static_cast<std::uint32_t>(doc.nodes_.size());
        if (!open.empty()) {
            if (doc.nodes_[open.back().node].kind == Kind::Array)
                pendingItems.push_back(index);
            else
                pendingMembers.back().node = index;
        }
        JsonDocument::Node& n = doc.nodes_.emplace_back();
        n.kind = kind;
        return n;
    }
    void String(std::string_view v) {
        auto offset = Store(v);
        auto& n = Add(Kind::String);
        // For a string, first and count are a byte offset and length in strings_; for containers
        // they mark a run in items_ or members_.
        n.first = offset;
        n.count = static_cast<std::uint32_t>(v.size());
    }
    void StartObject() {
        // Added before it is pushed on the stack, so that it is linked to its parent and not to
        // itself.
        Add(Kind::Object);
        open.push_back({static_cast<std::uint32_t>(doc.nodes_.size() - 1), pendingMembers.size()});
    }
    void Key(std::string_view k) { pendingMembers.push_back({Store(k), static_cast<std::uint32_t>(k.size()), 0}); }
    // Sorts and thins the members before storing them, because Find searches by halves.
    // {"b":1,"a":2,"b":3} sorts to a:2, b:1, b:3 and is stored as a:2, b:3.
    void EndObject() {
        Open o = open.back();
        open.pop_back();
        auto first = pendingMembers.begin() + static_cast<std::ptrdiff_t>(o.firstPending);
        auto key = [this](const JsonDocument::Member& m) { return doc.Text(m.keyOffset, m.keyLength); };
        // Key order, and of a key written twice only its last value, as nlohmann keeps them.
        // Insertion sort: stable, no buffer, and quick for the few keys an object has.
        for (auto it = first; it != pendingMembers.end(); ++it) {
            JsonDocument::Member m = *it;
            auto hole = it;
            // The strict comparison leaves equal keys in written order, which the pass below needs
            // to keep the last one.
            for (; hole != first && key(m) < key(*(hole - 1)); --hole) *hole = *(hole - 1);
            *hole = m;
        }
        auto out = first;
        for (auto it = first; it != pendingMembers.end(); ++it) {
            if (out != first && key(*(out - 1)) == key(*it))
                *(out - 1) = *it;
            else
                *out++ = *it;
        }
        JsonDocument::Node& n = doc.nodes_[o.node];
        n.first = static_cast<std::uint32_t>(doc.members_.size());
        n.count = static_cast<std::uint32_t>(out - first);
        doc.members_.insert(doc.members_.end(), first, out);
        // Leaves the enclosing object's members at the end of the list again, ready for its next
        // key.
        pendingMembers.resize(o.firstPending);
    }
    void StartArray() {
        Add(Kind::Array);
        open.push_back({static_cast<std::uint32_t>(doc.nodes_.size() - 1), pendingItems.size()});
    }
    // Inner arrays close first, so each run stays unbroken. For [1,[2,3],4] the nodes are numbered
    // 0 to 5 as they start: the inner array stores 3, 4 at position 0, and the outer one stores 1,
    // 2, 5 at position 2.
    void EndArray() {
        Open o = open.back();
        open.pop_back();
        JsonDocument::Node& n = doc.nodes_[o.node];
        n.first = static_cast<std::uint32_t>(doc.items_.size());
        n.count = static_cast<std::uint32_t>(pendingItems.size() - o.firstPending);
        doc.items_.insert(doc.items_.end(), pendingItems.begin() + static_cast<std::ptrdiff_t>(o.firstPending),
                          pendingItems.end());
        pendingItems.resize(o.firstPending);
    }
};

namespace {

// nlohmann's parse events, for text the quick reader below leaves to it.
struct SaxEvents {
    using json = nlohmann::json;
    using Kind = JsonValue::Kind;
    JsonBuilder& b;
    std::string& error;

    // Returning true lets nlohmann's parser go on; false stops it.
    bool null() {
        b.Add(Kind::Null);
        return true;
    }
    bool boolean(bool v) {
        b.Add(Kind::Bool).b = v;
        return true;
    }
    // nlohmann sends integers with a minus sign here and the others to number_unsigned, a split
    // the quick reader copies.
    bool number_integer(json::number_integer_t v) {
        b.Add(Kind::Integer).i = v;
        return true;
    }
    bool number_unsigned(json::number_unsigned_t v) {
        b.Add(Kind::Unsigned).u = v;
        return true;
    }
    bool number_float(json::number_float_t v, const json::string_t&) {
        b.Add(Kind::Float).d = v;
        return true;
    }
    bool string(json::string_t& v) {
        b.String(v);
        return true;
    }
    bool binary(json::binary_t&) { return false; }  // not produced by JSON text
    bool start_object(std::size_t) {
        b.StartObject();
        return true;
    }
    bool key(json::string_t& k) {
        b.Key(k);
        return true;
    }
    bool end_object() {
        b.EndObject();
        return true;
    }
    bool start_array(std::size_t) {
        b.StartArray();
        return true;
    }
    bool end_array() {
        b.EndArray();
        return true;
    }
    // The parser's text becomes the error that Parse hands back.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        return false;
    }
};

// A quick reader for the plain JSON content files are written in. It gives up, leaving the
// text to nlohmann's parser, on anything it does not take in exactly as nlohmann would:
// any fault (so every message is nlohmann's), bytes outside ASCII in strings, \u escapes,
// integers of more than 18 digits, numbers out of range, nesting past kMaxDepth.
class QuickReader {
public:
    QuickReader(std::string_view text, JsonBuilder& b) : p_(text.data()), end_(text.data() + text.size()), b_(b) {}

    // Succeeds only if nothing but whitespace follows the value. After a failure the document
    // holds a partial tree, which the caller must clear.
    bool Read() {
        if (!Value()) return false;
        Skip();
        return p_ == end_;
    }

private:
    // Bounds the recursion through Value, Object and Array. depth_ is not restored on failure,
    // since a failure ends the whole read.
    static constexpr int kMaxDepth = 256;
    using Kind = JsonValue::Kind;

    void Skip() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    // The length is tested first so the view cannot run past end_. What follows the word is left
    // to the caller: in [truex] the array finds x where it needs a comma or bracket.
    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }
    bool Value() {
        Skip();
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return Object();
            case '[': return Array();
            case '"': {
                std::string_view s;
                if (!String(s)) return false;
                // `s` may point into scratch_, so it is stored before another string is read.
                b_.String(s);
                return true;
            }
            case 't':
                if (!Literal("true")) return false;
                b_.Add(Kind::Bool).b = true;
                return true;
            case 'f':
                if (!Literal("false")) return false;
                b_.Add(Kind::Bool).b = false;
                return true;
            case 'n':
                if (!Literal("null")) return false;
                b_.Add(Kind::Null);
                return true;
            // Any other character lands here, and Number refuses what does not start a number.
            default: return Number();
        }
    }
    bool Object() {
        if (++depth_ > kMaxDepth) return false;
        ++p_;
        b_.StartObject();
        Skip();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
        } else {
            for (;;) {
                Skip();
                std::string_view key;
                // A key is required after each comma, so {"a":1,} fails here.
                if (p_ == end_ || *p_ != '"' || !String(key)) return false;
                // Stored before Value runs, both because Value may overwrite scratch_ and because
                // Add needs the member waiting.
                b_.Key(key);
                Skip();
                if (p_ == end_ || *p_ != ':') return false;
                ++p_;
                if (!Value()) return false;
                Skip();
                if (p_ == end_) return false;
                if (*p_ == '}') {
                    ++p_;
                    break;
                }
                if (*p_++ != ',') return false;
            }
        }
        b_.EndObject();
        --depth_;
        return true;
    }
    bool Array() {
        if (++depth_ > kMaxDepth) return false;
        ++p_;
        b_.StartArray();
        Skip();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
        } else {
            for (;;) {
                // A trailing comma, as in [1,], fails here because Value finds no value at the
                // bracket.
                if (!Value()) return false;
                Skip();
                if (p_ == end_) return false;
                if (*p_ == ']') {
                    ++p_;
                    break;
                }
                if (*p_++ != ',') return false;
            }
        }
        b_.EndArray();
        --depth_;
        return true;
    }
    // The text between quotes, its simple escapes undone; `out` is valid until the next call.
    bool String(std::string_view& out) {
        // Without escapes the result is a view straight into the text, with no copy.
        const char* start = ++p_;
        while (p_ != end_ && *p_ != '"' && *p_ != '\\') {
            auto c = static_cast<unsigned char>(*p_);
            if (c < 0x20 || c >= 0x80) return false;
            ++p_;
        }
        if (p_ == end_) return false;
        if (*p_ == '"') {
            out = std::string_view(start, static_cast<std::size_t>(p_ - start));
            ++p_;
            return true;
        }
        // At the first backslash the plain part moves to scratch_ and the loop resumes on the
        // backslash itself. For a\nb it copies a, appends a newline, then b.
        scratch_.assign(start, p_);
        while (p_ != end_) {
            auto c = static_cast<unsigned char>(*p_++);
            if (c == '"') {
                out = scratch_;
                return true;
            }
            if (c < 0x20 || c >= 0x80) return false;
            if (c != '\\') {
                scratch_ += static_cast<char>(c);
                continue;
            }
            if (p_ == end_) return false;
            switch (*p_++) {
                case '"': scratch_ += '"'; break;
                case '\\': scratch_ += '\\'; break;
                case '/': scratch_ += '/'; break;
                case 'b': scratch_ += '\b'; break;
                case 'f': scratch_ += '\f'; break;
                case 'n': scratch_ += '\n'; break;
                case 'r': scratch_ += '\r'; break;
                case 't': scratch_ += '\t'; break;
                default: return false;
            }
        }
        return false;
    }
    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, typed as nlohmann types it.
    bool Number() {
        const char* start = p_;
        // Value has already checked that there is a character to read.
        bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !Digit(*p_)) return false;
        const char* digits = p_;
        // A leading zero ends the whole part, so 012 leaves 12 unread and the caller gives up.
        if (*p_ == '0')
            ++p_;
        else
            while (p_ != end_ && Digit(*p_)) ++p_;
        bool integer = true;
        if (p_ != end_ && *p_ == '.') {
            integer = false;
            ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integer = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (integer) {
            // The sign is not counted. Eighteen digits reach at most 999999999999999999, which
            // fits an int64, so the sum below cannot overflow.
            if (p_ - digits > 18) return false;
            std::int64_t v = 0;
            for (const char* d = digits; d != p_; ++d) v = v * 10 + (*d - '0');
            // The sign decides the kind, not the size: 7 is Unsigned, -7 and -0 are Integer, and
            // 7.0 or 7e0 went on to be Float.
            if (negative)
                b_.Add(Kind::Integer).i = -v;
            else
                b_.Add(Kind::Unsigned).u = static_cast<std::uint64_t>(v);
            return true;
        }
        // strtod, as nlohmann reads numbers (std::from_chars has no doubles in the browser
        // build's library); anything it does not take whole goes to nlohmann's own reader.
        scratch_.assign(start, p_);
        char* end = nullptr;
        // strtod sets errno on a range error but does not reset it on success, so an old value
        // would look like a failure.
        errno = 0;
        double d = std::strtod(scratch_.c_str(), &end);
        // The end test also catches a locale with another decimal mark, where strtod stops at the
        // dot in 1.5.
        if (errno == ERANGE || end != scratch_.c_str() + scratch_.size()) return false;
        b_.Add(Kind::Float).d = d;
        return true;
    }

    const char* p_;
    const char* end_;
    JsonBuilder& b_;
    std::string scratch_;
    int depth_ = 0;
};

}  // namespace

// Values taken from the document earlier refer to nodes by index, so they must not be used after
// this.
void JsonDocument::Clear() {
    nodes_.clear();
    items_.clear();
    members_.clear();
    strings_.clear();
}

// Tries the quick reader first and starts again with nlohmann's parser if it gives up. `error` is
// written only on failure, and the document is then empty.
bool JsonDocument::Parse(std::string_view text, std::string& error) {
    Clear();
    // Offsets are 32-bit: a content file is far smaller.
    if (text.size() >= std::numeric_limits<std::uint32_t>::max() / 2) {
        error = "the text is too long";
        return false;
    }
    // Decoded strings and keys never take more bytes than the text they were written in.
    strings_.reserve(text.size());
    // Only a first guess: [1,2,3] has 7 characters and needs 4 nodes, so the list may still grow.
    nodes_.reserve(text.size() / 8);
    {
        JsonBuilder builder{*this, {}, {}, {}};
        if (QuickReader(text, builder).Read()) return true;
    }
    // Drops what the quick reader had built; otherwise the outermost value would not be node 0 and
    // old text would stay in strings_. The second builder likewise starts with empty pending
    // lists.
    Clear();
    JsonBuilder builder{*this, {}, {}, {}};
    SaxEvents events{builder, error};
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &events)) {
        Clear();
        return false;
    }
    return true;
}

// A value only points into its document, which must therefore outlive it.
JsonValue::Kind JsonValue::kind() const { return doc_->nodes_[node_].kind; }

bool JsonValue::AsBool() const { return IsBool() && doc_->nodes_[node_].b; }

// Kinds that are not numbers give 0, so the string "5" does too; check the kind where that
// matters. Integers beyond 2^53 may be rounded.
double JsonValue::AsDouble() const {
    const auto& n = doc_->nodes_[node_];
    switch (n.kind) {
        case Kind::Integer: return static_cast<double>(n.i);
        case Kind::Unsigned: return static_cast<double>(n.u);
        case Kind::Float: return n.d;
        default: return 0;
    }
}

// Fractions are cut toward zero, so -2.7 gives -2. The caller must check the range first: an
// Unsigned above the int64 maximum comes out negative, and converting a Float outside the range is
// undefined.
std::int64_t JsonValue::AsInt64() const {
    const auto& n = doc_->nodes_[node_];
    switch (n.kind) {
        case Kind::Integer: return n.i;
        case Kind::Unsigned: return static_cast<std::int64_t>(n.u);
        case Kind::Float: return static_cast<std::int64_t>(n.d);
        default: return 0;
    }
}

// A negative Integer wraps around, so -1 gives 18446744073709551615. A Float must be within range
// before it is converted.
std::uint64_t JsonValue::AsUint64() const {
    const auto& n = doc_->nodes_[node_];
    switch (n.kind) {
        case Kind::Integer: return static_cast<std::uint64_t>(n.i);
        case Kind::Unsigned: return n.u;
        case Kind::Float: return static_cast<std::uint64_t>(n.d);
        default: return 0;
    }
}

// The view points into the document's strings and lasts until it is cleared or parsed again.
// Another kind gives an empty view, just as "" does.
std::string_view JsonValue::AsString() const {
    const auto& n = doc_->nodes_[node_];
    return n.kind == Kind::String ? doc_->Text(n.first, n.count) : std::string_view();
}

// For an object this counts distinct keys, as repeated ones were dropped when it closed.
std::size_t JsonValue::Size() const {
    const auto& n = doc_->nodes_[node_];
    return n.kind == Kind::Array || n.kind == Kind::Object ? n.count : 0;
}

// Makes no checks: the value must be an array and `item` below Size(). An object's first refers to
// members_, so using it here would read unrelated entries.
JsonValue JsonValue::operator[](std::size_t item) const {
    const auto& n = doc_->nodes_[node_];
    return JsonValue(doc_, doc_->items_[n.first + item]);
}

// A binary search that relies on the order EndObject left. A key written with null is found and
// gives a Null value; nullopt means the key is absent or this is not an object.
std::optional<JsonValue> JsonValue::Find(std::string_view key) const {
    const auto& n = doc_->nodes_[node_];
    if (n.kind != Kind::Object) return std::nullopt;
    auto first = doc_->members_.begin() + n.first;
    auto last = first + n.count;
    auto it = std::lower_bound(first, last, key, [this](const JsonDocument::Member& m, std::string_view k) {
        return doc_->Text(m.keyOffset, m.keyLength) < k;
    });
    // lower_bound gives the first key not less than the one sought, which may be a different key.
    if (it == last || doc_->Text(it->keyOffset, it->keyLength) != key) return std::nullopt;
    return JsonValue(doc_, it->node);
}

// Members come in key order, not in the order written. Other kinds give an empty range, so a loop
// over one does nothing.
JsonValue::Members JsonValue::Items() const {
    const auto& n = doc_->nodes_[node_];
    if (n.kind != Kind::Object) return {doc_, 0, 0};
    return {doc_, n.first, n.count};
}

JsonValue::MemberIterator JsonValue::Members::begin() const { return MemberIterator(doc, first); }
JsonValue::MemberIterator JsonValue::Members::end() const { return MemberIterator(doc, first + count); }

// Builds a separate deep copy, one call level per level of nesting. Signed, unsigned and floating
// numbers keep their kinds.
nlohmann::json JsonValue::ToJson() const {
    const auto& n = doc_->nodes_[node_];
    switch (n.kind) {
        case Kind::Null: return nullptr;
        case Kind::Bool: return n.b;
        case Kind::Integer: return n.i;
        case Kind::Unsigned: return n.u;
        case Kind::Float: return n.d;
        case Kind::String: return std::string(AsString());
        case Kind::Array: {
            auto out = nlohmann::json::array();
            for (std::size_t i = 0; i < n.count; ++i) out.push_back((*this)[i].ToJson());
            return out;
        }
        case Kind::Object: {
            auto out = nlohmann::json::object();
            for (auto [key, value] : Items()) out[std::string(key)] = value.ToJson();
            return out;
        }
    }
    return nullptr;
}

// Compact text rebuilt from the values, not the source text: spacing is gone, keys are sorted and
// repeated keys appear once.
std::string JsonValue::Dump() const { return ToJson().dump(); }

}  // namespace eng
