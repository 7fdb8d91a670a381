// The content loader's JSON document against nlohmann's own parse of the same text: the same
// values of the same kinds, a key written twice keeping its last value, and for bad text
// exactly nlohmann's message (the loader shows it to the designer).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/data/json_document.h"

namespace {

using json = nlohmann::json;

// Same kinds all the way down (1, 1.0 and -0 are equal to nlohmann's operator==, not here).
void ExpectSame(const json& want, const json& got, const std::string& text) {
    // Kinds come first because the text cannot tell them apart: 1 held as a signed and 1 held as
    // an unsigned integer both dump as "1".
    ASSERT_EQ(want.type(), got.type()) << text << "\n  want " << want.dump() << "\n  got  " << got.dump();
    // The dump also separates 0.0 from -0.0, which compare equal as numbers.
    ASSERT_EQ(want.dump(), got.dump()) << text;
    if (want.is_object()) {
        ASSERT_EQ(want.size(), got.size()) << text;
        // The equal dumps above already prove that the keys match, so at() finds each one.
        for (auto& [key, value] : want.items()) ExpectSame(value, got.at(key), text);
    } else if (want.is_array()) {
        ASSERT_EQ(want.size(), got.size()) << text;
        for (std::size_t i = 0; i < want.size(); ++i) ExpectSame(want[i], got[i], text);
    }
}

TEST(JsonDocument, ReadsEveryTextAsNlohmannDoesOrFailsWithItsMessage) {
    // A new case needs only its text, since nlohmann's parse supplies the expected result. The
    // large integers sit at the edges of the 64-bit kinds: 18446744073709551615 still fits an
    // unsigned integer, while 18446744073709551616 becomes a floating-point number.
    const char* texts[] = {
        // plain content, the quick path
        R"({"format": 1, "objects": [{"id": "a", "position": [1, -2.5, 3e2], "on": true, "off": false, "p": null}]})",
        R"([0, -0, 0.0, -0.0, 1E+2, 1e-7, 2.5e-3, 123456789.123456789, 0.30000000000000004, 4.9e-324])",
        R"([999999999999999999, -999999999999999999, 1000000000000000000, 9223372036854775807,
            -9223372036854775808, 18446744073709551615, 18446744073709551616, -9223372036854775809])",
        R"({"b": 1, "a": 2, "c": {"z": [], "y": {}}, "": ""})",
        R"({"k": 1, "k": [2], "j": 0, "k": "last"})",
        R"(["a\"b\\c\/d\n\t\b\f\r", "tab	inside"])",
        " \n\r\t[1 , 2\n,3 ]\t ",
        "\"just a string\"",
        "7",
        // what the quick path leaves to nlohmann
        R"(["caf\u00e9", "\ud83d\ude00", "été"])",
        "\xEF\xBB\xBF{\"bom\": true}",
        R"([1e400])",
        R"([2e-400])",
        // faults
        "",
        "   ",
        R"({"a": 1,})",
        R"([1, 2)",
        R"({"a" 1})",
        R"({"format": 01})",
        R"([-])",
        R"([1.])",
        R"([.5])",
        R"([1e])",
        R"([+1])",
        R"(["unterminated)",
        R"(["bad \x escape"])",
        R"(["\u12"])",
        "[\"\xC3\"]",
        "[\"\x01\"]",
        R"({"a": tru})",
        R"({"a": nul})",
        R"({} x)",
        R"({}{})",
        R"([1 2])",
        R"({1: 2})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        eng::JsonDocument doc;
        std::string error;
        bool ok = doc.Parse(text, error);
        try {
            // A throw here skips to the catch below, so one loop covers good and bad texts.
            json want = json::parse(text);
            ASSERT_TRUE(ok) << error;
            ExpectSame(want, doc.root().ToJson(), text);
        } catch (const json::exception& e) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, e.what());
        }
    }
}

TEST(JsonDocument, FindsMembersByKeyAndItemsByIndex) {
    eng::JsonDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse(R"({"name": "first", "list": [10, "x", {"deep": -3}], "name": "second", "n": 18446744073709551615})",
                          error));
    eng::JsonValue root = doc.root();
    // Four members are written, but "name" appears twice and counts once.
    EXPECT_EQ(root.Size(), 3u);
    ASSERT_TRUE(root.Find("name"));
    EXPECT_EQ(root.Find("name")->AsString(), "second");
    // Neither a shorter nor a longer key may match "name", so a lookup has to compare the whole
    // key.
    EXPECT_FALSE(root.Find("nam"));
    EXPECT_FALSE(root.Find("names"));
    // This value is above the signed 64-bit maximum, so only the unsigned kind can hold it.
    EXPECT_TRUE(root.Find("n")->IsUnsigned());
    EXPECT_EQ(root.Find("n")->AsUint64(), 18446744073709551615u);
    eng::JsonValue list = *root.Find("list");
    ASSERT_TRUE(list.IsArray());
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list[0].AsInt64(), 10);
    EXPECT_EQ(list[1].AsString(), "x");
    EXPECT_EQ(list[2].Find("deep")->AsInt64(), -3);
    // Looking for a key in a number finds nothing and does not fail.
    EXPECT_FALSE(list[0].Find("deep"));
    std::string keys;
    for (auto [key, value] : root.Items()) keys += std::string(key) + ";";
    // Items come in key order, not in the order written, as in nlohmann's default object.
    EXPECT_EQ(keys, "list;n;name;");
}

}  // namespace
