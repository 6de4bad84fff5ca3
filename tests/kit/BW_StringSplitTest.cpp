/*
 * Checks how BW_String is cut into a BW_List: at one separator character, at line ends, and at
 * runs of blanks. The list is usually filled beforehand, so the expected contents also show
 * whether the split cleared it. Even a null or empty text yields one entry, a null string, so
 * callers do not get an empty list from these splits.
 */
#include "BW_List.hpp"
#include "BW_String.hpp"
#include "StringAssertions.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::string Name(const char* s) {
    return s == nullptr ? "<null>" : std::string("'") + s + "'";
}

// A list that already holds something, to see whether a split resets it.
void Prefill(BW_List<BW_String>& out) {
    out.AddData(BW_String("old"), -1);
}

// Fields without characters are null strings: nullptr in the expected lists.
TEST(BW_StringSplit, AtSeparator) {
    struct Case {
        const char* text;
        char separator;
        std::vector<const char*> fields;
    };
    // The number of fields is the number of separators plus one: "a..b" has two dots and gives
    // "a", null and "b". Separators at either end therefore produce a null field there.
    const std::vector<Case> cases = {
        {"22.0.4", '.', {"22", "0", "4"}},
        {".a", '.', {nullptr, "a"}},
        {"a..b", '.', {"a", nullptr, "b"}},
        {"a,", ',', {"a", nullptr}},
        {",", ',', {nullptr, nullptr}},
        {"", ',', {nullptr}},
        {nullptr, ',', {nullptr}},
        {"abc", '.', {"abc"}},
        {"key=value=more", '=', {"key", "value", "more"}},
        {"a\tb", '\t', {"a", "b"}},
        {"x\xE9y", '\xE9', {"x", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text) + " at '" + c.separator + "'");
        BW_List<BW_String> out;
        Prefill(out);
        BW_String(c.text).Split(out, c.separator);
        EXPECT_TRUE(HoldsStrings(out, c.fields));
    }
}

TEST(BW_StringSplit, Lines) {
    struct Case {
        const char* text;
        bool dropLineEnds;
        std::vector<const char*> lines;
    };
    // CR LF counts as one line end, a lone CR or LF as one each. "\r\r\n" is thus CR followed by
    // CR LF, which makes three lines with the remainder behind the last end. When line ends are
    // kept they stay attached to the line they close, so just the remainder can be null.
    const std::vector<Case> cases = {
        {"a\r\nb\rc\n", true, {"a", "b", "c", nullptr}},
        {"a\r\nb\rc\n", false, {"a\r\n", "b\r", "c\n", nullptr}},
        {"one", true, {"one"}},
        {"", true, {nullptr}},
        {nullptr, true, {nullptr}},
        {"\n\n", true, {nullptr, nullptr, nullptr}},
        {"\r\r\n", true, {nullptr, nullptr, nullptr}},
        {"\r\r\n", false, {"\r", "\r\n", nullptr}},
        {"a\n\rb", true, {"a", nullptr, "b"}}, // LF CR is two line ends
        {"x\r", false, {"x\r", nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text) + (c.dropLineEnds ? " dropping" : " keeping") + " line ends");
        BW_List<BW_String> out;
        Prefill(out);
        // The last argument asks for the list to be reset, so "old" must be gone.
        BW_String(c.text).SplitLines(out, c.dropLineEnds, true);
        EXPECT_TRUE(HoldsStrings(out, c.lines));
    }
}

TEST(BW_StringSplit, LinesWithoutResetAppend) {
    BW_List<BW_String> out;
    Prefill(out);
    BW_String("a\nb").SplitLines(out, true, false);
    // A null text still appends its one null entry when the list is not reset, which is the fourth
    // item expected below.
    BW_String().SplitLines(out, true, false);
    EXPECT_TRUE(HoldsStrings(out, {"old", "a", "b", nullptr}));
}

TEST(BW_StringSplit, BySpaces) {
    struct Case {
        const char* text;
        std::vector<const char*> fields;
    };
    // A run of spaces and tabs, mixed or not, is one separator. A run at the start or end still
    // has a field on its outer side, so "   " is one separator between two null fields.
    const std::vector<Case> cases = {
        {"a  b", {"a", "b"}},
        {" a", {nullptr, "a"}},
        {"a ", {"a", nullptr}},
        {"   ", {nullptr, nullptr}},
        {"", {nullptr}},
        {nullptr, {nullptr}},
        {"\tx\t y", {nullptr, "x", "y"}},
        {"one two\tthree", {"one", "two", "three"}},
        {"a \t \tb  c", {"a", "b", "c"}},
        {"a\nb", {"a\nb"}}, // only spaces and tabs separate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text));
        BW_List<BW_String> out;
        Prefill(out);
        BW_String(c.text).SplitBySpaces(out);
        EXPECT_TRUE(HoldsStrings(out, c.fields));
    }
}

TEST(BW_StringSplit, FieldsOwnTheirUnits) {
    BW_String text("a.b");
    BW_List<BW_String> out;
    text.Split(out, '.');
    // Overwriting and then dropping the source after the split would show up in the fields if they
    // still pointed into its array.
    text.SetUCharAt(0, 'X');
    text.SetToNullString();
    EXPECT_TRUE(HoldsStrings(out, {"a", "b"}));
}

} // namespace
