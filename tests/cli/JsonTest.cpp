// The command line's JSON writer: what it escapes, and that what it writes
// is read back by a real JSON parser as the same values.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "app/cli/Json.h"
#include "support/TempDir.h"

namespace quintaro::cli {
namespace {

TEST(Json, StringsAreEscaped) {
    EXPECT_EQ(jsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(jsonString("x\ny\r\tz"), "\"x\\ny\\r\\tz\"");
    EXPECT_EQ(jsonString(std::string("\x01\x1f\x7f", 3)), "\"\\u0001\\u001f\\u007f\"");
    EXPECT_EQ(jsonString(std::string("nul\0end", 7)), "\"nul\\u0000end\"");
    EXPECT_EQ(jsonString("Gewähr €"), "\"Gewähr €\"") << "valid UTF-8 stays as it is";
    // Bytes that are not UTF-8 (a Windows-1252 "ä", a cut sequence, an
    // overlong slash, a surrogate) become U+FFFD, one per byte.
    EXPECT_EQ(jsonString("\xE4x"), "\"\\ufffdx\"");
    EXPECT_EQ(jsonString("\xE2\x82"), "\"\\ufffd\\ufffd\"");
    EXPECT_EQ(jsonString("\xC0\xAF"), "\"\\ufffd\\ufffd\"");
    EXPECT_EQ(jsonString("\xED\xA0\x80"), "\"\\ufffd\\ufffd\\ufffd\"");
}

TEST(Json, DocumentsParseBackToTheirValues) {
    JsonWriter w;
    w.beginObject()
        .field("text", std::string("q\"\\\n\x02\xFF ä"))
        .field("int", -42)
        .field("big", std::int64_t{4294967295})
        .field("whole", 3.0)
        .field("fraction", 0.1)
        .field("nan", 0.0 / 0.0)
        .field("yes", true)
        .key("none")
        .null()
        .key("list")
        .beginArray()
        .beginArray()
        .endArray()
        .beginObject()
        .endObject()
        .value(1)
        .endArray()
        .endObject();
    const std::string doc = w.str();
    EXPECT_EQ(doc.back(), '\n');
    test::TempDir dir;
    std::ofstream(dir.file("d.json"), std::ios::binary) << doc;
    std::ofstream(dir.file("check.py")) << R"(import json, sys
d = json.load(open(sys.argv[1], encoding='utf-8'))
expected = {'text': 'q"\\\n\x02\ufffd \u00e4', 'int': -42, 'big': 4294967295, 'whole': 3,
            'fraction': 0.1, 'nan': None, 'yes': True, 'none': None, 'list': [[], {}, 1]}
assert d == expected, d
)";
    const std::string cmd = "python3 " + dir.file("check.py") + " " + dir.file("d.json");
    EXPECT_EQ(std::system(cmd.c_str()), 0) << doc;
}

TEST(Json, MisuseIsRefused) {
    JsonWriter open;
    open.beginObject();
    EXPECT_THROW(open.str(), std::logic_error);
    JsonWriter keyless;
    keyless.beginObject();
    EXPECT_THROW(keyless.value(1), std::logic_error);
    JsonWriter arrayKey;
    arrayKey.beginArray();
    EXPECT_THROW(arrayKey.key("k"), std::logic_error);
    JsonWriter two;
    two.value(1);
    EXPECT_THROW(two.value(2), std::logic_error);
}

}  // namespace
}  // namespace quintaro::cli
