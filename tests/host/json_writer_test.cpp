// The dump's JSON: structure, escaping, and valid UTF-8 out of any bytes in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/sim/JsonWriter.h"

using host::JsonWriter;

// Builds small documents through the writer's chained calls and compares the whole returned text,
// so a misplaced comma, bracket or space fails as surely as a wrong value. The constructor
// argument sets the layout: 0 puts everything on one line without spaces, 2 breaks lines and
// indents two spaces a level. Escaping is checked through the static quote, which needs no writer.
TEST(JsonWriter, NestedStructureCompact) {
    JsonWriter w(0);
    w.beginObject()
        .key("frame")
        .value(60)
        .key("overlays")
        .beginArray()
        .value(19)
        .value(7)
        .endArray()
        .key("empty")
        .beginArray()
        .endArray()
        .key("o")
        .beginObject()
        .endObject()
        .key("host")
        .beginObject()
        .key("exit_requested")
        .value(false)
        .endObject()
        .key("x")
        .value(0.5)
        .key("n")
        .null()
        .endObject();
    EXPECT_EQ(w.str(),
              R"({"frame":60,"overlays":[19,7],"empty":[],"o":{},"host":{"exit_requested":false},)"
              R"("x":0.5,"n":null})");
}

TEST(JsonWriter, IndentedOutputHasOneMemberALine) {
    JsonWriter w(2);
    w.beginObject().key("a").value(1).key("b").beginArray().value("x").endArray().endObject();
    EXPECT_EQ(w.str(), "{\n  \"a\": 1,\n  \"b\": [\n    \"x\"\n  ]\n}");
}

TEST(JsonWriter, StringEscapes) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The length 5 keeps the NUL and the x after it; built from the bare literal, the string would
    // end at "nul". For broken UTF-8 the replacement character EF BF BD stands for each bad byte,
    // not for each bad sequence: the three bytes of the surrogate give three of them.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"quote\" back\\slash", R"("quote\" back\\slash")"},
        {"tab\tnl\ncr\r", R"("tab\tnl\ncr\r")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x1b[0m\x7f", R"("\u001b[0m\u007f")"},
        {"触摸屏幕返回主菜单", "\"触摸屏幕返回主菜单\""},
        {"\xff", "\"\xEF\xBF\xBD\""},                                  // a lone bad byte
        {"\xe8\xa7", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // a cut sequence
        {"\xc0\xaf", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // overlong '/'
        {"\xed\xa0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
        {"\xf4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // > U+10FFFF
        {"\xf0\x9f\x8d\xac", "\"\xf0\x9f\x8d\xac\""},  // U+1F36C candy, four bytes
    };
    for (const Case& c : cases) EXPECT_EQ(JsonWriter::quote(c.in), c.out) << c.in;
}

TEST(JsonWriter, NumbersJsonCannotCarryBecomeNull) {
    JsonWriter w(0);
    // The integer is -(2^53 + 1), which a double cannot hold: written by way of one it would end
    // in 992.
    w.beginArray()
        .value(std::numeric_limits<double>::quiet_NaN())
        .value(std::numeric_limits<double>::infinity())
        .value(-0.25f)
        .value(int64_t(-9007199254740993))
        .value(1e21)
        .endArray();
    EXPECT_EQ(w.str(), "[null,null,-0.25,-9007199254740993,1e+21]");
}
