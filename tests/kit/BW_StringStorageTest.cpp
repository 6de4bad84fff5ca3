// BW_String storage: null and empty strings, exact growth, assignment,
// concatenation and single-unit access.
#include "BW_String.hpp"
#include "StringProbe.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using Enc = BW_String::Encoding;

// One row of a table of strings: make runs inside the loop, under the row's trace, and Content of
// its result is compared with expected. The optional separates the null string from Text(u""), the
// empty string that has data.
struct MadeCase {
    const char* name;
    std::function<BW_String()> make;
    std::optional<std::u16string> expected; // nullopt: the null string
};

TEST(BW_StringConstruction, NullEmptyAndDecodedStrings) {
    // A count of 0 means different things here: 8-bit text is then read up to its terminator,
    // while units with count 0 give the null string. In "\xC3\x28" the first byte announces a
    // second one that 0x28 cannot be, so decoding fails. Expected texts with a zero inside need an
    // explicit length, since the terminator would otherwise end them early.
    const MadeCase cases[] = {
        {"default", [] { return BW_String(); }, std::nullopt},
        {"absent 8-bit text", [] { return BW_String(static_cast<const char*>(nullptr)); }, std::nullopt},
        {"absent counted 8-bit text", [] { return BW_String(nullptr, 4u, Enc::Encoding_UTF8); },
         std::nullopt},
        {"empty 8-bit text", [] { return BW_String(""); }, Text(u"")},
        {"8-bit text in encoding 2", [] { return BW_String("caf\xE9"); }, Text(u"caf\u00E9")},
        {"counted 8-bit text", [] { return BW_String("abcdef", 3u); }, Text(u"abc")},
        {"count 0 reads to the terminator", [] { return BW_String("abc", 0u); }, Text(u"abc")},
        {"UTF-8", [] { return BW_String("\xC3\xA9\xE4\xB8\xAD", Enc::Encoding_UTF8); },
         Text(u"\u00E9\u4E2D")},
        {"invalid UTF-8 stays null", [] { return BW_String("\xC3\x28", Enc::Encoding_UTF8); }, std::nullopt},
        {"encoding 0 is refused", [] { return BW_String("abc", Enc::Encoding_None); }, std::nullopt},
        {"zero bytes in a counted text", [] { return BW_String("a\0b", 3u); }, Text(u"a\0b", 3)},
        {"units, count 0", [] { return BW_String(Units(u"abc"), 0u); }, std::nullopt},
        {"absent units", [] { return BW_String(static_cast<const BW_Char*>(nullptr), 3u); }, std::nullopt},
        {"counted units carry zero units", [] { return BW_String(Units(u"a\0b"), 3u); }, Text(u"a\0b", 3)},
        {"zero-terminated units", [] { return BW_String(Units(u"\u00E9\U0001F600")); },
         Text(u"\u00E9\U0001F600")},
        {"units starting with zero", [] { return BW_String(Units(u"")); }, Text(u"")},
        {"absent zero-terminated units", [] { return BW_String(static_cast<const BW_Char*>(nullptr)); },
         std::nullopt},
        {"copy of null", [] { return BW_String(BW_String()); }, std::nullopt},
        {"copy of empty", [] { return BW_String(BW_String("")); }, Text(u"")},
    };
    for (const MadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BW_String s = c.make();
        EXPECT_EQ(Content(s), c.expected);
        // Capacity counts the terminator as well, so "abc" needs 4 and the empty string 1. Null
        // strings have no array to check.
        if (s.data != nullptr) {
            EXPECT_EQ(s.capacity, s.length + 1) << "storage is exactly as large as needed";
        }
    }
}

TEST(BW_StringConstruction, CopyAndTransferOwnTheirArrays) {
    BW_String original("abc");
    BW_String copy(original);
    // Two strings sharing one array would both change on the write below, and both would try to
    // release it.
    ASSERT_NE(copy.data, original.data);
    copy.SetUCharAt(0, 'x');
    EXPECT_EQ(Content(original), Text(u"abc"));

    BW_Char* array = original.data;
    // Constructing from a pointer takes over the array itself: the address stays the same and the
    // source becomes null, so the array keeps a single owner.
    BW_String taken(&original);
    EXPECT_EQ(taken.data, array);
    EXPECT_EQ(Content(taken), Text(u"abc"));
    EXPECT_EQ(Content(original), std::nullopt);
}

TEST(BW_StringAssignment, ReplacesContentOrKeepsItWhenBytesDoNotDecode) {
    BW_String s("old");
    s = "new \xE9";
    EXPECT_EQ(Content(s), Text(u"new \u00E9"));
    // An absent text clears the string, whereas bytes that fail to decode leave the old content in
    // place, as the calls below show.
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(Content(s), std::nullopt);

    s = "kept";
    // The same undecodable bytes are tried with both values of the last argument. Either way the
    // call returns false and "kept" survives, so decoding must succeed before the target is
    // changed.
    EXPECT_FALSE(BW_String::CStringToBW_String(s, "\xC3\x28", 0, Enc::Encoding_UTF8, false));
    EXPECT_EQ(Content(s), Text(u"kept"));
    EXPECT_FALSE(BW_String::CStringToBW_String(s, "\xC3\x28", 0, Enc::Encoding_UTF8, true));
    EXPECT_EQ(Content(s), Text(u"kept"));
    s.Set("\xC3\x28", 2, Enc::Encoding_UTF8);
    EXPECT_EQ(Content(s), Text(u"kept"));
    // Count 0 reads up to the terminator: E2 82 AC is the UTF-8 form of U+20AC, followed by "!".
    s.Set("\xE2\x82\xAC!", 0, Enc::Encoding_UTF8);
    EXPECT_EQ(Content(s), Text(u"\u20AC!"));

    BW_String& self = s;
    // Source and target are one object, so releasing the old array before copying would destroy
    // the text.
    s = self;
    EXPECT_EQ(Content(s), Text(u"\u20AC!"));
    s = BW_String();
    EXPECT_EQ(Content(s), std::nullopt);
}

TEST(BW_StringGrowth, StorageIsExactAndReservedRoomIsKept) {
    BW_String s;
    s.THIS_Append(Units(u"ab"), 2);
    // Two units plus the terminator: the first growth reserves nothing extra. The next append
    // brings five units and a capacity of 6.
    EXPECT_EQ(s.capacity, 3u);
    s += "cde";
    EXPECT_EQ(s.capacity, 6u);
    EXPECT_EQ(Content(s), Text(u"abcde"));

    // Appending a string to itself when there is no spare room.
    s += s;
    // The units being appended live in the array that growth replaces, so they must be copied
    // before it is released. Ten units plus the terminator make the capacity of 11 checked next.
    EXPECT_EQ(Content(s), Text(u"abcdeabcde"));
    EXPECT_EQ(s.capacity, 11u);

    BW_String t("abcdef");
    // The size includes the terminator, so 3 leaves room for two units and "abcdef" is cut to
    // "ab". SetSize can shrink the storage, unlike THIS_Alloc further down.
    EXPECT_TRUE(t.SetSize(3, true));
    EXPECT_EQ(Content(t), Text(u"ab"));
    EXPECT_EQ(t.capacity, 3u);
    EXPECT_TRUE(t.SetSize(100, true));
    EXPECT_EQ(Content(t), Text(u"ab"));
    BW_Char* reserved = t.data;
    for (int i = 0; i < 20; ++i)
        t += "xyzw";
    EXPECT_EQ(t.data, reserved) << "appends fit the reserved room";
    // Two units plus twenty times four is 82, and with the terminator 83, which fits the 100
    // reserved. Pointers to the data therefore stay valid through these appends.
    EXPECT_EQ(t.length, 82u);
    // Without keep the text is dropped but an array remains, so the string is empty and not null.
    // Size 0 below releases the array and gives null even though keep is true.
    EXPECT_TRUE(t.SetSize(4, false));
    EXPECT_EQ(Content(t), Text(u""));
    EXPECT_TRUE(t.SetSize(0, true));
    EXPECT_EQ(Content(t), std::nullopt);

    // Enough capacity: nothing changes, whatever keep says.
    BW_String u("abc");
    BW_Char* before = u.data;
    // "abc" already has capacity 4, so a request for 2 does nothing: the array stays, and even a
    // false keep does not discard the text.
    EXPECT_TRUE(u.THIS_Alloc(2, false));
    EXPECT_EQ(u.data, before);
    EXPECT_EQ(Content(u), Text(u"abc"));
    EXPECT_TRUE(u.THIS_Alloc(10, true));
    EXPECT_EQ(Content(u), Text(u"abc"));
    EXPECT_EQ(u.capacity, 10u);

    // Counted appends carry zero units.
    BW_String z("a");
    // The count decides how much is appended, so the leading zero unit goes in and "b" after it.
    // Copying must likewise go by length, since stopping at the zero would lose two of the three
    // units.
    z.THIS_Append(Units(u"\0b"), 2);
    EXPECT_EQ(Content(z), Text(u"a\0b", 3));
    BW_String zcopy(z);
    EXPECT_EQ(Content(zcopy), Text(u"a\0b", 3));

    BW_String n;
    // Appending no units leaves a null string null, whereas += "" turns it into an empty one.
    n.THIS_Append(Units(u"x"), 0);
    EXPECT_EQ(Content(n), std::nullopt);
}

TEST(BW_StringConcatenation, NullOnlyFromTwoNulls) {
    const BW_String null;
    const BW_String empty("");
    const BW_String abc("abc");
    // Concatenation is null when both sides are null; one empty side is enough to make the result
    // empty instead. The lambdas capture the three strings by reference, which works because they
    // are called before this function returns.
    const MadeCase cases[] = {
        {"null + null", [&] { return null + null; }, std::nullopt},
        {"null + empty", [&] { return null + empty; }, Text(u"")},
        {"empty + null", [&] { return empty + null; }, Text(u"")},
        {"abc + null", [&] { return abc + null; }, Text(u"abc")},
        {"abc + abc", [&] { return abc + abc; }, Text(u"abcabc")},
        {"null + absent text", [&] { return null + static_cast<const char*>(nullptr); }, std::nullopt},
        {"null + ''", [&] { return null + ""; }, Text(u"")},
        {"abc + 8-bit text", [&] { return abc + "\xE9"; }, Text(u"abc\u00E9")},
        {"absent text + null", [&] { return static_cast<const char*>(nullptr) + null; }, std::nullopt},
        {"8-bit text + abc", [&] { return "\xC4" + abc; }, Text(u"\u00C4abc")},
        {"'' + null", [&] { return "" + null; }, Text(u"")},
        {"null += absent text",
         [&] {
             BW_String s;
             s += static_cast<const char*>(nullptr);
             return s;
         },
         std::nullopt},
        {"null += ''",
         [&] {
             BW_String s;
             s += "";
             return s;
         },
         Text(u"")},
        {"abc += units with a zero",
         [&] {
             BW_String s(abc);
             s += BW_String(Units(u"\0d"), 2);
             return s;
         },
         Text(u"abc\0d", 5)},
        {"join into an operand",
         [&] {
             // The target is also both operands, so its old units must be read in full before its
             // array is overwritten or released.
             BW_String s("ab");
             s.THIS_SetToConcatenatedString(s, s);
             return s;
         },
         Text(u"abab")},
        {"substring of itself",
         [&] {
             // The start counts from 0 and is followed by a count: 2 and 3 select "cde". Source
             // and target overlap, so the move must not overwrite units still to be read.
             BW_String s("abcdef");
             s.THIS_CopyString(s, 2, 3);
             return s;
         },
         Text(u"cde")},
        {"range clipped to the end",
         [&] {
             // From index 1 there are two units left, so a count of 100 is reduced to 2.
             BW_String s;
             s.THIS_CopyString(abc, 1, 100);
             return s;
         },
         Text(u"bc")},
        {"range starting at the end",
         [&] {
             // Index 3 is the length of "abc", a valid start with nothing behind it, so the result
             // is empty. One further, in the next row, the start is out of range and the result is
             // null. The old "x" is gone in both.
             BW_String s("x");
             s.THIS_CopyString(abc, 3, 1);
             return s;
         },
         Text(u"")},
        {"range starting beyond the end",
         [&] {
             BW_String s("x");
             s.THIS_CopyString(abc, 4, 1);
             return s;
         },
         std::nullopt},
    };
    for (const MadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Content(c.make()), c.expected);
    }
}

TEST(BW_StringConcatenation, SetCatJoinsUpToThreeLimitedTexts) {
    struct Case {
        const char *a, *b, *c;
        unsigned int na, nb, nc;
        std::optional<std::u16string> expected;
    };
    // A limit of 0 means "up to the terminator" and any other value is a maximum: "cd" with 1 adds
    // "c", while "abc" with 10 still stops after three. Null texts are skipped. If nothing is
    // joined the result is null even for three empty texts, unlike the + operator, where an empty
    // operand gives an empty string.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 0, 0, 0, std::nullopt},
        {"", "", "", 0, 0, 0, std::nullopt},
        {"ab", "cd", "", 0, 1, 0, Text(u"abc")},
        {"abc", nullptr, "\xE9t\xE9", 10, 0, 2, Text(u"abc\u00E9t")},
        {nullptr, "xyz", nullptr, 0, 0, 0, Text(u"xyz")},
    };
    for (const Case& c : cases) {
        // The old content must disappear in every row, also when the result is null.
        BW_String s("previous content");
        s.SetCat(c.a, c.na, c.b, c.nb, c.c, c.nc);
        EXPECT_EQ(Content(s), c.expected);
    }
    // A limit stops reading: the text need not be terminated.
    const char unterminated[3] = {'x', 'y', 'z'};
    BW_String s;
    s.SetCat(unterminated, 3);
    EXPECT_EQ(Content(s), Text(u"xyz"));
}

TEST(BW_StringUnits, AccessInsideAndOutsideTheText) {
    BW_String s("a\xE9z");
    EXPECT_EQ(s.UCharAt(1), 0xE9);
    // Index 3 is the length. Reading there or beyond gives 0, and so does reading from a null
    // string, so callers need no range check for reads.
    EXPECT_EQ(s.UCharAt(3), 0);
    EXPECT_EQ(BW_String().UCharAt(0), 0);
    EXPECT_EQ(s.CharAt(1), '\xE9');
    EXPECT_EQ(s.CharAt(3), 0);
    EXPECT_EQ(s.CharAt(100), 0);
    EXPECT_EQ(BW_String().CharAt(0), 0);

    // Writes at or beyond the length are ignored. Accepting index 3 would overwrite the
    // terminator.
    s.SetUCharAt(3, 'x');
    s.SetUCharAt(99, 'x');
    s.SetCharAt(3, 'x');
    EXPECT_EQ(Content(s), Text(u"a\u00E9z"));
    s.SetUCharAt(0, 0x4E2D);
    EXPECT_EQ(s.CharAt(0), '?') << "no one-byte form in encoding 2";
    // SetCharAt decodes its byte, so \xC4 is stored as U+00C4. The other two units must not
    // change.
    s.SetCharAt(2, '\xC4');
    EXPECT_EQ(Content(s), Text(u"\u4E2D\u00E9\u00C4"));
}

TEST(BW_StringUnits, OneByteConversionsInEachEncoding) {
    struct Case {
        char byte;
        BW_Char unit; // 0: the byte does not decode alone
        Enc enc;
    };
    // A unit of 0 reports that the byte is not a character by itself: \xC3 opens a longer UTF-8
    // sequence, '+' opens an encoded run in UTF-7, and one byte is half a UTF-16 unit. The Windows
    // and ASCII failures are bytes those sets leave unassigned.
    const Case decode[] = {
        {'A', 'A', Enc::Encoding_UTF8},
        {'\xE9', 0xE9, Enc::Encoding_ISOLatin1},
        {'\x8E', 0xE9, Enc::Encoding_MacRoman},
        {'\x80', 0x20AC, Enc::Encoding_WindowsLatin1},
        {'\x81', 0, Enc::Encoding_WindowsLatin1},
        {'\x80', 0, Enc::Encoding_ASCII},
        {'\xC3', 0, Enc::Encoding_UTF8},
        {'A', 0, Enc::Encoding_UTF16LE},
        {'+', 0, Enc::Encoding_UTF7},
        {'A', 0, Enc::Encoding_None},
    };
    for (const Case& c : decode)
        EXPECT_EQ(BW_String::CharToBW_Char(c.byte, c.enc), c.unit) << int(c.byte) << " in " << c.enc;

    // The reverse direction answers '?' when one byte cannot hold the unit: 0xE9 takes two bytes
    // in UTF-8, and 0xD800 is half of a surrogate pair. A '?' result is thus ambiguous, since a
    // real question mark looks the same.
    const Case encode[] = {
        {'A', 'A', Enc::Encoding_UTF8},         {'\xE9', 0xE9, Enc::Encoding_ISOLatin1},
        {'\x8E', 0xE9, Enc::Encoding_MacRoman}, {'\x80', 0x20AC, Enc::Encoding_WindowsLatin1},
        {'?', 0x20AC, Enc::Encoding_ISOLatin1}, {'?', 0xE9, Enc::Encoding_UTF8},
        {'?', 'A', Enc::Encoding_UTF16BE},      {'?', 0xD800, Enc::Encoding_ISOLatin1},
        {'?', 'A', Enc::Encoding_Unsupported},  {'-', '-', Enc::Encoding_UTF7},
        {'?', '!', Enc::Encoding_UTF7},
    };
    for (const Case& c : encode)
        EXPECT_EQ(BW_String::BW_CharToChar(c.unit, c.enc), c.byte) << c.unit << " in " << c.enc;
}

} // namespace
