// The conversion engine's results, encoded output and decoding input.
#include "BW_String.hpp"
#include "StringProbe.hpp"

#include "Platform.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace std::string_literals;
using Enc = BW_String::Encoding;

// Gives the units' bytes in the machine's own order, which the tests pass as UTF-16LE, so they
// need a little-endian machine. The length runs to the first zero unit, without it: u"abc" gives 6
// bytes, a surrogate pair 4. A wanted terminator or embedded zero has to be added by the caller.
std::string Utf16(const char16_t* text) {
    return std::string(reinterpret_cast<const char*>(text), std::char_traits<char16_t>::length(text) * 2);
}

// One call of the conversion engine with its expected answer. Encodings are plain numbers here so
// that values outside the enumeration can be passed as well.
struct EngineCase {
    const char* name;
    int from;
    std::optional<std::string> src; // nullopt: absent source
    // Zero or a negative number means that the source is read up to its terminator, whose width
    // depends on the source encoding: one zero byte in UTF-8, a zero unit of two bytes in UTF-16,
    // a zero value of four in UTF-32.
    long srcBytes;
    int to;
    // While measuring, the result is the size needed, terminator included if asked for: "abc" to
    // UTF-16 gives (3 + 1) * 2 = 8.
    long dstSize; // -1: no destination (measuring)
    bool addTerminator;
    // When true, a character the target cannot hold becomes a replacement such as "?". When false,
    // conversion stops in front of it.
    bool lossy;
    // A positive number counts bytes, terminator included; 0 is an empty source without
    // terminator. -1 means that nothing was converted, -2 that only a part was or that the
    // terminator had no room, -3 that the source is absent, -4 and -5 that the source or the
    // target encoding is refused.
    long result;
    std::string written; // the destination's first result bytes, when result > 0
};

TEST(BW_StringEngine, ResultCodesAndBytes) {
    const std::string abc16 = Utf16(u"abc");
    // Some neighbours differ in one value to show a border: "abc" into UTF-8 needs 3 + 1 bytes, so
    // room for 3 gives -2 and room for 4 gives 4. A strict stop after "a" gives -2 with a
    // destination, but 2 when measuring: the "a" and its terminator. A UTF-16 source of odd length
    // is refused as a whole, while stray bytes after a complete UTF-32 value are ignored.
    const EngineCase cases[] = {
        {"empty source, terminator", 2, ""s, 0, 12, 2, true, true, 2, "\0\0"s},
        {"empty source, no room for the terminator", 2, ""s, 0, 12, 1, true, true, -2, ""},
        {"empty source, measured", 2, ""s, 0, 12, -1, true, true, 2, ""},
        {"empty source without terminator", 2, ""s, 0, 12, 2, false, true, 0, ""},
        {"empty UTF-32 source", 14, "\0\0\0\0"s, 0, 11, 4, true, true, 1, "\0"s},
        {"absent source", 11, std::nullopt, 3, 12, 8, true, true, -3, ""},
        {"source encoding 0", 0, "abc"s, 3, 12, 8, true, true, -4, ""},
        {"source encoding 1", 1, "abc"s, 3, 12, 8, true, true, -4, ""},
        {"target encoding 1", 11, "abc"s, 3, 1, 8, true, true, -5, ""},
        {"does not decode", 11, "\xC3\x28"s, 2, 12, 8, true, true, -1, ""},
        {"measured to the terminator", 11, "abc"s, 0, 12, -1, true, true, 8, ""},
        {"measured without terminator", 11, "ab\xC3\xA9"s, 4, 12, -1, false, true, 6, ""},
        {"decoded", 11, "a\xC3\xA9"s, 3, 12, 6, true, true, 6, Utf16(u"a\u00E9") + "\0\0"s},
        {"no room for the terminator", 11, "abc"s, 3, 12, 6, true, true, -2, ""},
        {"encoded, no room for the terminator", 12, abc16, 6, 11, 3, true, true, -2, ""},
        {"encoded, terminator fits", 12, abc16, 6, 11, 4, true, true, 4, "abc\0"s},
        {"only some fit", 11, "abc"s, 3, 12, 2, true, true, -2, ""},
        {"nothing fits", 11, "abc"s, 3, 12, 1, true, true, -1, ""},
        {"nothing representable, strict", 12, Utf16(u"\u4E2D"), 2, 103, 8, true, false, -1, ""},
        {"nothing representable, lossy", 12, Utf16(u"\u4E2D"), 2, 103, 8, true, true, 2, "?\0"s},
        {"stops at the unrepresentable", 12, Utf16(u"a\u4E2D"), 4, 103, 8, true, false, -2, ""},
        {"measures what converts", 12, Utf16(u"a\u4E2D"), 4, 103, -1, true, false, 2, ""},
        {"UTF-16 to the terminator", 12, Utf16(u"ab") + "\0\0zz"s, 0, 11, 3, true, true, 3, "ab\0"s},
        {"odd UTF-16", 12, "abc"s, 3, 11, 8, true, true, -1, ""},
        {"unknown numbers convert as 2", 7, "\xE9"s, 1, 12, 4, true, true, 4, Utf16(u"\u00E9") + "\0\0"s},
        {"to an unknown number", 12, Utf16(u"\u00E9"), 2, 50, 2, true, true, 2, "\xE9\0"s},
        {"UTF-16 to UTF-32 BE", 12, Utf16(u"\U0001F600"), 4, 15, 8, true, true, 8, "\0\x01\xF6\0\0\0\0\0"s},
        {"UTF-32 LE to UTF-8", 14, "\0\xF6\x01\0"s, 4, 11, 5, true, true, 5, "\xF0\x9F\x98\x80\0"s},
        {"UTF-32 partial value ignored", 14, "A\0\0\0B"s, 5, 11, 2, true, true, 2, "A\0"s},
        {"UTF-32 shorter than a value", 14, "AB\0"s, 3, 11, 2, true, true, -1, ""},
        {"UTF-32 to its zero value", 14, "A\0\0\0B\0\0\0\0\0\0\0C\0\0\0"s, -1, 11, 3, true, true, 3, "AB\0"s},
        {"UTF-32 surrogate value", 15, "\0\0\xD8\0"s, 4, 13, 2, false, true, 2, "\xFF\xFD"s},
        {"UTF-32 value too large", 14, "\0\0\x11\0"s, 4, 13, 2, false, true, 2, "\xFF\xFD"s},
        {"UTF-32 pair", 15, "\0\x01\xF6\0"s, 4, 13, 4, false, true, 4, "\xD8\x3D\xDE\x00"s},
        {"UTF-32 to UTF-32", 15, "\0\0\0A"s, 4, 14, 8, true, true, 8, "A\0\0\0\0\0\0\0"s},
        {"UTF-7 out", 12, Utf16(u"\u00E9+"), 4, 10, 16, true, true, 8, "+AOk-+-\0"s},
    };
    for (const EngineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly dstSize bytes on the heap, so that a write past them shows
        // under the address sanitizer.
        const std::size_t size = c.dstSize > 0 ? static_cast<std::size_t>(c.dstSize) : 1;
        std::unique_ptr<char[]> dst(new char[size]);
        // Null only for measuring; the engine is still given -1 as the size then.
        char* out = c.dstSize >= 0 ? dst.get() : nullptr;
        const long r = BW_String::ConvertChangeEncoding(
            static_cast<Enc>(c.from), c.src ? c.src->data() : nullptr, c.srcBytes, static_cast<Enc>(c.to),
            out, c.dstSize, c.addTerminator, c.lossy);
        EXPECT_EQ(r, c.result);
        // Error and measuring cases have no bytes to compare, and a negative result would turn
        // into a huge length below.
        if (c.result > 0 && out != nullptr) {
            EXPECT_EQ(std::string(out, static_cast<std::size_t>(c.result)), c.written);
        }
    }
    // An absent source clears the destination's first byte.
    char dst[4] = {'x', 'x', 'x', 'x'};
    // The target is UTF-16, yet the test asks for no more than the first byte to be cleared, not a
    // whole zero unit.
    EXPECT_EQ(BW_String::ConvertChangeEncoding(Enc::Encoding_UTF8, nullptr, 0, Enc::Encoding_UTF16LE, dst, 4,
                                               true, true),
              -3);
    EXPECT_EQ(dst[0], 0);
}

TEST(BW_StringEngine, UnalignedUnitsConvertLikeAlignedOnes) {
    const std::string units = Utf16(u"\u00E9t\u00E9");
    // The leading "x" moves the units one byte further, so they start at an odd offset in the
    // buffer. Reading them as 16-bit values in place would be an unaligned access.
    std::string shifted = "x" + units + "\0\0"s;
    char out[8];
    // The expected 6 is 2 bytes for each e acute, 1 for "t" and 1 for the terminator.
    EXPECT_EQ(BW_String::ConvertChangeEncoding(Enc::Encoding_UTF16LE, shifted.data() + 1,
                                               static_cast<long>(units.size()), Enc::Encoding_UTF8, out, 8,
                                               true, true),
              6);
    EXPECT_EQ(std::string(out, 6), "\xC3\xA9t\xC3\xA9\0"s);
    char wide[10];
    // The same for writing: the output starts one byte into the array, which leaves 9 of its 10
    // bytes. Two units and the terminator take 6.
    EXPECT_EQ(BW_String::ConvertChangeEncoding(Enc::Encoding_UTF8, "\xC3\xA9t", 3, Enc::Encoding_UTF16LE,
                                               wide + 1, 9, true, true),
              6);
    EXPECT_EQ(std::string(wide + 1, 6), Utf16(u"\u00E9t") + "\0\0"s);
}

// Where the destination starts (at an address a unit may start at, or one
// byte further) takes the engine another way; the answer and the bytes are
// the same. A character that does not fit whole (a surrogate pair in two
// bytes) is "nothing converts", -1.
TEST(BW_StringEngine, TheAnswerIsTheSameWhereverTheDestinationStarts) {
    // The emoji needs two units, 4 bytes. Room for 2 or 3 gives -1, because half a pair is never
    // written. With an "a" after it, room for 4 holds the pair and gives -2, since something was
    // converted but not the whole text.
    struct Case {
        const char* name;
        Enc from;
        std::string src;
        long dstSize;
        bool terminator;
        long result;
        std::string bytes;
    } cases[] = {
        {"a pair into two bytes", Enc::Encoding_UTF8, "\xF0\x9F\x98\x80", 2, false, -1, ""},
        {"a pair into three bytes", Enc::Encoding_UTF8, "\xF0\x9F\x98\x80", 3, false, -1, ""},
        {"a pair and more into two bytes", Enc::Encoding_UTF8,
         "\xF0\x9F\x98\x80"
         "a",
         2, false, -1, ""},
        {"a pair into nothing", Enc::Encoding_UTF8, "\xF0\x9F\x98\x80", 0, false, -1, ""},
        {"a pair with room for it alone", Enc::Encoding_UTF8,
         "\xF0\x9F\x98\x80"
         "a",
         4, false, -2, ""},
        {"a pair that fits", Enc::Encoding_UTF8, "\xF0\x9F\x98\x80", 4, false, 4, Utf16(u"\U0001F600")},
        {"a pair that fits without its terminator", Enc::Encoding_UTF8, "\xF0\x9F\x98\x80", 4, true, -2, ""},
        {"one unit into two bytes of two", Enc::Encoding_UTF8, "ab", 2, false, -2, ""},
        {"one unit into one byte", Enc::Encoding_UTF8, "a", 1, false, -1, ""},
        {"Latin-1 into its own size", Enc::Encoding_ISOLatin1, "\xE9t\xE9", 6, false, 6,
         Utf16(u"\u00E9t\u00E9")},
        {"a pair from UTF-16BE into two bytes", Enc::Encoding_UTF16BE, "\xD8\x3D\xDE\x00", 2, false, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const long offset : {0L, 1L}) {
            SCOPED_TRACE(offset == 0 ? "at an even address" : "at an odd address");
            // The alignment makes offset 0 an even address and offset 1 an odd one for certain.
            // The largest case needs 6 bytes after the offset, so 16 are enough.
            alignas(8) char buffer[16] = {};
            char* dst = buffer + offset;
            const long result =
                BW_String::ConvertChangeEncoding(c.from, c.src.data(), static_cast<long>(c.src.size()),
                                                 Enc::Encoding_UTF16LE, dst, c.dstSize, c.terminator, true);
            EXPECT_EQ(result, c.result);
            // The bytes matter only on success; what a partial conversion leaves in the buffer is
            // not part of this check.
            if (result > 0) {
                EXPECT_EQ(std::string(dst, static_cast<std::size_t>(result)), c.bytes);
            }
        }
    }
}

// A text and the exact bytes expected from ToCStr, terminator included, whose width follows the
// encoding: one zero byte in UTF-8, four in UTF-32.
struct OutputCase {
    const char* name;
    std::optional<std::u16string> text; // nullopt: the null string
    Enc enc;
    std::string bytes; // terminator included
};

TEST(BW_StringOutput, ToCStrEncodesTheWholeTextWithItsTerminator) {
    // In the loss case the three characters take four UTF-16 units but give three bytes and a
    // terminator: the surrogate pair counts as one character and yields one "?". Zero units inside
    // a text end the output there, even though the string itself goes on.
    const OutputCase cases[] = {
        {"e acute in UTF-8", u"\u00E9"s, Enc::Encoding_UTF8, "\xC3\xA9\0"s},
        {"empty in UTF-16", u""s, Enc::Encoding_UTF16LE, "\0\0"s},
        {"null in UTF-8", std::nullopt, Enc::Encoding_UTF8, "\0"s},
        {"null in UTF-32", std::nullopt, Enc::Encoding_UTF32BE, "\0\0\0\0"s},
        {"no byte-order mark", u"A"s, Enc::Encoding_UTF16BE, "\0A\0\0"s},
        {"pair in UTF-32", u"A\U0001F600"s, Enc::Encoding_UTF32LE, "A\0\0\0\0\xF6\x01\0\0\0\0\0"s},
        {"loss byte", u"\u00E9\u4E2D\U0001F600"s, Enc::Encoding_ISOLatin1, "\xE9??\0"s},
        {"encoding 2", u"\u00FF"s, Enc::Encoding_Default, "\xFF\0"s},
        {"Mac Roman", u"\u00E9\u20AC"s, Enc::Encoding_MacRoman, "\x8E\xDB\0"s},
        {"ends at a zero unit", u"ab\0cd"s, Enc::Encoding_UTF8, "ab\0"s},
        {"starts with a zero unit", u"\0cd"s, Enc::Encoding_UTF16LE, "\0\0"s},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays the null string when the case has no text. Otherwise the unit count is passed
        // along, so units after a zero unit get into the string.
        BW_String s;
        if (c.text)
            s = BW_String(Units(c.text->c_str()), static_cast<unsigned int>(c.text->size())) + BW_String("");
        const BW_CString out = s.ToCStr(c.enc);
        // Even the null string must give a buffer, holding just the terminator.
        ASSERT_NE(out.data, nullptr);
        EXPECT_EQ(std::string(out.data, out.length), c.bytes);
        EXPECT_EQ(out.encoding, c.enc);
    }
}

TEST(BW_StringOutput, RefusedEncodingsGiveNoBytes) {
    // Starts with bytes from a successful conversion, so the null pointer afterwards shows that
    // the refused one discarded them.
    BW_CString out = BW_String("abc").ToCStr(Enc::Encoding_UTF8);
    BW_String("abc").ToCStr(out, Enc::Encoding_None);
    EXPECT_EQ(out.data, nullptr);
    EXPECT_EQ(out.length, 0u);
    // A pointer that is not null but owns no heap block: the call has to overwrite it with null
    // and must not release it. The 99 does the same job for the length.
    char* bytes = reinterpret_cast<char*>(&out);
    unsigned int n = 99;
    EXPECT_FALSE(BW_String::BW_StringToCString(&bytes, n, Enc::Encoding_Unsupported, BW_String("abc"), 0, 0));
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(n, 0u);
    // The encoding is refused even when there is no text to convert.
    EXPECT_FALSE(BW_String::BW_StringToCString(&bytes, n, Enc::Encoding_None, BW_String(), 0, 0));
    // A refused encoding measures as -1, which keeps it apart from an empty text, measured as 0.
    EXPECT_EQ(BW_String::BW_StringToCStringLenBytes(Enc::Encoding_None, BW_String("abc"), 0, 0), -1);
}

TEST(BW_StringOutput, RangesOfUnits) {
    // The count of 7 keeps the zero unit at index 5 and the "x" after it.
    const BW_String s(Units(u"h\u00E9llo\0x"), 7);
    struct Case {
        // A count of 0 means up to the first zero unit from start. Any other count is cut at the
        // end of the string and runs across zero units: {1, 100} takes the six units from e acute
        // to "x". A start at or beyond the end gives an empty text, not a failure.
        unsigned int start, count;
        std::string utf8;   // terminator included
        std::string latin1; // the same in ISO-8859-1, which takes another path
    };
    const Case cases[] = {
        {0, 0, "h\xC3\xA9llo\0"s, "h\xE9llo\0"s},
        {1, 3, "\xC3\xA9ll\0"s, "\xE9ll\0"s},
        {1, 100, "\xC3\xA9llo\0x\0"s, "\xE9llo\0x\0"s},
        {5, 0, "\0"s, "\0"s},
        {6, 0, "x\0"s, "x\0"s},
        {7, 0, "\0"s, "\0"s},
        {50, 2, "\0"s, "\0"s},
    };
    for (const Case& c : cases) {
        for (const auto& [enc, expected] :
             {std::pair(Enc::Encoding_UTF8, c.utf8), std::pair(Enc::Encoding_ISOLatin1, c.latin1)}) {
            SCOPED_TRACE(testing::Message() << c.start << "/" << c.count << " in " << enc);
            char* bytes = nullptr;
            unsigned int n = 0;
            ASSERT_TRUE(BW_String::BW_StringToCString(&bytes, n, enc, s, c.start, c.count));
            EXPECT_EQ(std::string(bytes, n), expected);
            // The call allocates the array and the caller releases it, with delete[].
            delete[] bytes;
            // The measured length leaves out the terminator: for {1, 3} in UTF-8 the array has 5
            // bytes and the measure is 4.
            EXPECT_EQ(BW_String::BW_StringToCStringLenBytes(enc, s, c.start, c.count),
                      static_cast<long>(expected.size()) - 1);
        }
    }
    EXPECT_EQ(BW_String::BW_StringToCStringLenBytes(Enc::Encoding_UTF16LE, BW_String(), 0, 0), 0);
}

// Long texts are measured a cache-sized piece at a time and, into the
// single-byte encodings, encoded in one pass that finds the end itself: a
// surrogate pair across the edge of a piece is still one character, and the
// text ends at its first zero unit wherever it falls.
TEST(BW_StringOutput, LongTextsEndAtTheirFirstZeroUnitWhereverItFalls) {
    std::u16string text;
    // Mixes characters that Latin-1 has, characters it lacks and plain ASCII. Chunks of one and
    // two units make the text end at 40000 units or one more.
    for (int i = 0; text.size() < 40000; ++i)
        text += i % 7 == 0 ? u"\u00E9" : i % 11 == 0 ? u"\u4E2D" : u"ab";
    // Each position is one less than a multiple of 8192, so the pair's first half is the last unit
    // of one stretch of 8192 and its second half the first unit of the next. Replacing two units
    // by two keeps the length.
    for (const std::size_t edge : {8191u, 16383u, 24575u})
        text.replace(edge, 2, u"\U0001F600");
    text[9000] = u'\xDC00'; // a lone surrogate
    // The zero at 8192 overwrites the second half of the pair placed at 8191, so that text ends in
    // a lone surrogate. With text.size() no zero is written and the whole text counts.
    for (const std::size_t zero : {std::size_t(0), std::size_t(8192), std::size_t(30001), text.size()}) {
        std::u16string withZero = text;
        if (zero < withZero.size())
            withZero[zero] = 0;
        const BW_String s(Units(withZero.c_str()), static_cast<unsigned int>(withZero.size()));
        for (const Enc enc :
             {Enc::Encoding_ISOLatin1, Enc::Encoding_MacRoman, Enc::Encoding_ASCII, Enc::Encoding_UTF8}) {
            SCOPED_TRACE(testing::Message() << "zero at " << zero << " in " << enc);
            // The engine in one call over the units before the zero unit.
            const long room = 4 * static_cast<long>(zero) + 4;
            // Four bytes for each unit and four more are ample, since one unit takes at most three
            // bytes in UTF-8. The buffer starts as zeros, which the next step uses.
            std::string expected(static_cast<std::size_t>(room), '\0');
            // A source length of 0 would tell the engine to look for a terminator, so the empty
            // text is answered by hand: one byte, already zero in the buffer.
            const long n = zero == 0
                               ? 1
                               : BW_String::ConvertChangeEncoding(
                                     Enc::Encoding_UTF16LE, reinterpret_cast<const char*>(withZero.data()),
                                     2 * static_cast<long>(zero), enc, expected.data(), room, true, true);
            // A negative code must stop the test here, or the resize below would ask for an
            // enormous string.
            ASSERT_GT(n, 0);
            expected.resize(static_cast<std::size_t>(n));
            const BW_CString out = s.ToCStr(enc);
            ASSERT_NE(out.data, nullptr);
            // Comparing inside EXPECT_TRUE keeps a failure from printing tens of thousands of
            // bytes.
            EXPECT_TRUE(std::string(out.data, out.length) == expected);
            EXPECT_EQ(BW_String::BW_StringToCStringLenBytes(enc, s, 0, 0), n - 1);
            char* counted = nullptr;
            unsigned int length = 0;
            // The same text by explicit count, which does not search for the end. When zero is 0
            // the count means up to the first zero unit, which is the very first one, so the
            // result is again empty.
            ASSERT_TRUE(
                BW_String::BW_StringToCString(&counted, length, enc, s, 0, static_cast<unsigned int>(zero)));
            EXPECT_TRUE(std::string(counted, length) == expected) << "counted";
            delete[] counted;
        }
    }
}

TEST(BW_StringInput, DecodingReplacesOrAppends) {
    BW_String s("start");
    // The last argument chooses between appending (true) and replacing (false); the 0 reads the
    // bytes up to their terminator.
    ASSERT_TRUE(BW_String::CStringToBW_String(s, "\xE2\x82\xAC", 0, Enc::Encoding_UTF8, true));
    EXPECT_EQ(Content(s), Text(u"start\u20AC"));
    // The array has room for the text and one closing zero unit, no more.
    EXPECT_EQ(s.capacity, s.length + 1);
    // In UTF-16BE the terminator is a whole zero unit, so the zero bytes inside "A" and "B" do not
    // end the text, and the "C" behind the zero unit is not read.
    ASSERT_TRUE(s.THIS_Append("\0A\0B\0\0\0C"s.data(), 0, Enc::Encoding_UTF16BE));
    EXPECT_EQ(Content(s), Text(u"start\u20ACAB"));
    ASSERT_TRUE(BW_String::CStringToBW_String(s, "x\0y"s.data(), 3, Enc::Encoding_ASCII, false));
    EXPECT_EQ(Content(s), Text(u"x\0y", 3));
    // Absent bytes count as success: appending them changes nothing, while replacing with them,
    // below, leaves the null string.
    EXPECT_TRUE(BW_String::CStringToBW_String(s, nullptr, 0, Enc::Encoding_UTF8, true));
    EXPECT_EQ(Content(s), Text(u"x\0y", 3));
    EXPECT_TRUE(BW_String::CStringToBW_String(s, nullptr, 0, Enc::Encoding_UTF8, false));
    EXPECT_EQ(Content(s), std::nullopt);

    BW_String n;
    ASSERT_TRUE(n.THIS_Append("", 0, Enc::Encoding_UTF8));
    EXPECT_EQ(Content(n), Text(u"")) << "decoding '' gives the empty string";
    ASSERT_TRUE(n.THIS_Append("\x80\x81", 2, Enc::Encoding_ISOLatin1));
    EXPECT_EQ(Content(n), Text(u"\u0080\u0081"));
    // Byte 0x81 has no character in Windows Latin-1, though ISO Latin-1 accepted it above as a
    // control code. The call fails and must leave the earlier text as it was.
    EXPECT_FALSE(n.THIS_Append("\x81", 1, Enc::Encoding_WindowsLatin1));
    EXPECT_EQ(Content(n), Text(u"\u0080\u0081"));

    // Bytes taken from the string's own array.
    BW_String own("abcd");
    // The source lies in the array that the append may have to replace, so it must be read before
    // that array is released. Four bytes are two units, hence "ab" and not the whole text.
    ASSERT_TRUE(own.THIS_Append(reinterpret_cast<const char*>(own.data), 4, Enc::Encoding_UTF16LE));
    EXPECT_EQ(Content(own), Text(u"abcdab"));
}

TEST(BW_StringInput, EveryEncodingRoundTrips) {
    const std::u16string text = u"Gr\u00FC\u00DFe, \u00E9t\u00E9 \u20AC \u4E2D\u6587 \U0001F600 +-~";
    // Holds just characters that the 8-bit encodings below have too, because a "?" would not
    // survive the way back.
    const std::u16string latin = u"Gr\u00FC\u00DFe, \u00E9t\u00E9";
    const struct {
        Enc enc;
        // A reference to one of the two texts above, which live until the end of the test.
        const std::u16string& sample;
    } cases[] = {
        {Enc::Encoding_UTF7, text},           {Enc::Encoding_UTF8, text},
        {Enc::Encoding_UTF16LE, text},        {Enc::Encoding_UTF16BE, text},
        {Enc::Encoding_UTF32LE, text},        {Enc::Encoding_UTF32BE, text},
        {Enc::Encoding_MacRoman, latin},      {Enc::Encoding_ISOLatin1, latin},
        {Enc::Encoding_WindowsLatin1, latin}, {Enc::Encoding_Default, latin},
        {static_cast<Enc>(5), latin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enc);
        const BW_String s(Units(c.sample.c_str()));
        const BW_CString bytes = s.ToCStr(c.enc);
        const unsigned int width = BW_String::TerminatorWidth(c.enc);
        // Both lengths are unsigned, so a buffer shorter than its terminator would make the
        // subtractions below wrap round.
        ASSERT_GE(bytes.length, width);
        EXPECT_EQ(BW_String::BW_StringToCStringLenBytes(c.enc, s, 0, 0),
                  static_cast<long>(bytes.length - width));
        // Decodes by exact length, without the terminator. The check after it passes 0 instead and
        // so finds the end by the terminator, which only works if that has the full width of the
        // encoding.
        EXPECT_EQ(Content(BW_String(bytes.data, bytes.length - width, c.enc)), Text(c.sample.c_str()));
        EXPECT_EQ(Content(BW_String(bytes.data, 0u, c.enc)), Text(c.sample.c_str())) << "to the terminator";
    }
}

// A UTF-8 source's "–" is one character through FromUTF8, and three
// through the constructor, which reads the bytes in the 8-bit default
// encoding: FromUTF8 is what a developer reaches for, and the constructor
// keeps its meaning.
TEST(BW_StringUTF8, FromAndToUTF8KeepEveryCharacter) {
    const char* dash = "\xE2\x80\x93";
    EXPECT_EQ(Content(BW_String::FromUTF8(dash)), Text(u"\u2013"));
    // The constructor turns each of the three bytes into the unit of the same number.
    EXPECT_EQ(Content(BW_String(dash)), Text(u"\u00E2\u0080\u0093"));

    // Takes in characters of one to four UTF-8 bytes; the last kind becomes a surrogate pair in
    // the string.
    const std::string text = "Gr\u00FC\u00DFe \u2013 \u00E9t\u00E9, \u4E2D\u6587, \U0001F600, "
                             "\u041F\u0440\u0438\u0432\u0435\u0442";
    const BW_String fromPointer = BW_String::FromUTF8(text.c_str());
    const BW_String fromString = BW_String::FromUTF8(text);
    EXPECT_EQ(Content(fromPointer), Text(u"Gr\u00FC\u00DFe \u2013 \u00E9t\u00E9, \u4E2D\u6587, \U0001F600, "
                                         u"\u041F\u0440\u0438\u0432\u0435\u0442"));
    EXPECT_EQ(Content(fromString), Content(fromPointer));
    EXPECT_EQ(fromString.ToUTF8(), text);

    // Every byte of a std::string counts, a zero byte too, both ways.
    const std::string withZero("a\0b", 3);
    // The std::string overload goes by size(), so the zero byte becomes a zero unit and the length
    // stays 3.
    EXPECT_EQ(Content(BW_String::FromUTF8(withZero)), Text(u"a\0b", 3));
    EXPECT_EQ(BW_String::FromUTF8(withZero).ToUTF8(), withZero);

    // No text, and bytes that are not UTF-8: the null string.
    EXPECT_EQ(Content(BW_String::FromUTF8(static_cast<const char*>(nullptr))), std::nullopt);
    EXPECT_EQ(Content(BW_String::FromUTF8("")), Text(u""));
    EXPECT_EQ(Content(BW_String::FromUTF8(std::string())), Text(u""));
    // In order: a sequence cut short, a Latin-1 byte, an overlong form of "/", and a surrogate
    // written as UTF-8. One bad byte refuses the whole text; nothing before it is kept, not even
    // "caf".
    for (const char* bad : {"\xC3", "caf\xE9", "\xC0\xAF", "\xED\xA0\x80"}) {
        EXPECT_EQ(Content(BW_String::FromUTF8(bad)), std::nullopt) << bad;
        EXPECT_EQ(Content(BW_String::FromUTF8(std::string(bad))), std::nullopt) << bad;
    }

    // Out: the null and the empty string give "", a lone surrogate "?".
    EXPECT_EQ(BW_String().ToUTF8(), "");
    EXPECT_EQ(BW_String("").ToUTF8(), "");
    // The literal is split because "b" is a hexadecimal digit and would otherwise be read as part
    // of the escape.
    const char16_t lone[] = u"a\xD800"
                            u"b";
    EXPECT_EQ(BW_String(Units(lone), 3).ToUTF8(), "a?b");
    // A text in the 8-bit default encoding comes out as UTF-8.
    EXPECT_EQ(BW_String("caf\xE9").ToUTF8(), "caf\u00E9");
}

TEST(BW_StringInput, TerminatorWidths) {
    // Numbers without an encoding of their own, such as 5, get a width of 1, which agrees with the
    // engine converting unknown numbers as encoding 2.
    const std::pair<int, unsigned int> cases[] = {{0, 1},  {2, 1},  {5, 1},  {10, 1}, {11, 1},  {12, 2},
                                                  {13, 2}, {14, 4}, {15, 4}, {16, 1}, {101, 1}, {103, 1}};
    for (const auto& [enc, width] : cases)
        EXPECT_EQ(BW_String::TerminatorWidth(static_cast<Enc>(enc)), width) << enc;
}

TEST(BW_CStringBuffer, CopiesAndReleasesItsBytes) {
    BW_CString a = BW_String("\xE9").ToCStr(Enc::Encoding_UTF8);
    // The copy must have its own array, as both objects release theirs when they are destroyed.
    BW_CString b(a);
    ASSERT_NE(b.data, a.data);
    EXPECT_EQ(std::string(b.data, b.length), "\xC3\xA9\0"s);
    EXPECT_EQ(b.encoding, Enc::Encoding_UTF8);
    BW_CString c;
    EXPECT_EQ(c.data, nullptr);
    c = b;
    // Assigning to itself must not release the bytes before they are copied.
    c = c;
    EXPECT_EQ(std::string(c.data, c.length), "\xC3\xA9\0"s);
    c.Release();
    EXPECT_EQ(c.data, nullptr);
    EXPECT_EQ(c.length, 0u);
    // Writes into a buffer that already holds UTF-8 bytes: the old content is replaced and the
    // length becomes 2 bytes for "x" and 2 for the terminator.
    BW_String("x").ToCStr(b, Enc::Encoding_UTF16LE);
    EXPECT_EQ(std::string(b.data, b.length), "x\0\0\0"s);
}

} // namespace
