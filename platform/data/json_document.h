// JsonDocument: a JSON text read in one pass into flat arrays (every value a small node in
// one vector, strings in one buffer, each object's members sorted by key), cheap to build,
// walk and free next to nlohmann's tree of nodes. The content loader reads files through it.
// Plain text is read by a quick reader of our own; whatever else, and every fault, goes to
// nlohmann's parser, so values, kinds and messages are always those nlohmann gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class JsonDocument;

// One value of a document; valid while the document lives.
class JsonValue {
public:
    enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    Kind kind() const;
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBool() const { return kind() == Kind::Bool; }
    // Integer: written without fraction or exponent; Unsigned: such a number of at least 0.
    bool IsInteger() const { return kind() == Kind::Integer || kind() == Kind::Unsigned; }
    bool IsUnsigned() const { return kind() == Kind::Unsigned; }
    bool IsNumber() const { return IsInteger() || kind() == Kind::Float; }
    bool IsString() const { return kind() == Kind::String; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsObject() const { return kind() == Kind::Object; }

    bool AsBool() const;
    double AsDouble() const;  // any number
    std::int64_t AsInt64() const;
    std::uint64_t AsUint64() const;
    std::string_view AsString() const;

    // Items of an array, distinct keys of an object, 0 for anything else.
    std::size_t Size() const;
    JsonValue operator[](std::size_t item) const;  // an array's item
    // An object's member; a key written twice keeps its last value.
    std::optional<JsonValue> Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key).has_value(); }

    // An object's members in key order, as (key, value) pairs.
    class MemberIterator;
    struct Members {
        const JsonDocument* doc;
        std::uint32_t first, count;
        MemberIterator begin() const;
        MemberIterator end() const;
    };
    Members Items() const;

    // The value as nlohmann would print it (dump()): for messages.
    std::string Dump() const;
    nlohmann::json ToJson() const;

private:
    friend class JsonDocument;
    JsonValue(const JsonDocument* doc, std::uint32_t node) : doc_(doc), node_(node) {}
    const JsonDocument* doc_;
    std::uint32_t node_;
};

class JsonDocument {
public:
    // Parses `text`; on a fault returns false and `error` holds nlohmann's message for it.
    bool Parse(std::string_view text, std::string& error);
    JsonValue root() const { return JsonValue(this, 0); }

private:
    friend class JsonValue;
    friend class JsonValue::MemberIterator;
    friend struct JsonBuilder;
    struct Node {
        JsonValue::Kind kind = JsonValue::Kind::Null;
        std::uint32_t count = 0;  // string bytes, array items, object members
        std::uint32_t first = 0;  // string offset, first entry in items_ or members_
        union {
            bool b;
            std::int64_t i;
            std::uint64_t u;
            double d;
        };
        Node() : i(0) {}
    };
    struct Member {
        std::uint32_t keyOffset, keyLength;
        std::uint32_t node;
    };
    void Clear();
    std::string_view Text(std::uint32_t offset, std::uint32_t length) const {
        return std::string_view(strings_.data() + offset, length);
    }

    std::vector<Node> nodes_;
    std::vector<std::uint32_t> items_;
    std::vector<Member> members_;
    std::string strings_;
};

class JsonValue::MemberIterator {
public:
    std::pair<std::string_view, JsonValue> operator*() const {
        const JsonDocument::Member& m = doc_->members_[at_];
        return {doc_->Text(m.keyOffset, m.keyLength), JsonValue(doc_, m.node)};
    }
    MemberIterator& operator++() {
        ++at_;
        return *this;
    }
    bool operator!=(const MemberIterator& o) const { return at_ != o.at_; }

private:
    friend struct JsonValue::Members;
    MemberIterator(const JsonDocument* doc, std::uint32_t at) : doc_(doc), at_(at) {}
    const JsonDocument* doc_;
    std::uint32_t at_;
};

}  // namespace eng
