// Byte-order marks, UTF-8 validation (against ICU as an independent
// validator) and the detection of the encoding of raw text.
#include "BW_String.hpp"
#include "StringAssertions.hpp"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <random>
#include <string>
#include <vector>

namespace {

typedef BW_String::Encoding Enc;

// The loop variable is unsigned because a negative char would make b >> 4 a negative index into
// digits. The bytes C3 28 come out as "C3 28", which lets failure messages show text that is not
// printable.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST(BW_StringDetect, DetectBOMRecognisesEachMark) {
    // Marks overlap, so the longer one has to be tried first: FF FE 00 00 is UTF-32 LE, but with
    // only three bytes, or with 41 as the third, it is UTF-16 LE of length 2. The UTF-7 mark takes
    // a fifth byte just for 38 followed by 2D. A found value of 1 stands for a mark that is
    // recognised although its encoding cannot be converted.
    struct Case {
        // Marks with zero bytes need the constructor with a length, since building from a plain
        // literal stops at the first zero byte.
        std::string bytes;
        unsigned int length;
        int found; // -1: left unchanged
    } cases[] = {
        {"\x2B\x2F\x76\x38\x2D", 5, 10},
        {"\x2B\x2F\x76\x38\x41", 4, 10},
        {"\x2B\x2F\x76\x38", 4, 10},
        {"\x2B\x2F\x76\x39", 4, 10},
        {"\x2B\x2F\x76\x2B", 4, 10},
        {"\x2B\x2F\x76\x2F\x2D", 4, 10},
        {"\x2B\x2F\x76\x41", 0, -1},
        {std::string("\xFF\xFE\x00\x00", 4), 4, 14},
        {std::string("\xFF\xFE\x41\x00", 4), 2, 12},
        {std::string("\xFF\xFE\x00", 3), 2, 12},
        {"\xFF\xFE", 2, 12},
        {"\xFE\xFF", 2, 13},
        {std::string("\x00\x00\xFE\xFF", 4), 4, 15},
        {"\xEF\xBB\xBF", 3, 11},
        {"\xEF\xBB\xBFtext", 3, 11},
        {"\xEF\xBB", 0, -1},
        {"\x0E\xFE\xFF", 3, 1},
        {"\xF7\x64\x4C", 3, 1},
        {"\xFB\xEE\x28", 3, 1},
        {"\x84\x31\x95\x33", 4, 1},
        {"\xDD\x73\x66\x73", 4, 1},
        {"\x84\x31\x95", 0, -1},
        {"\xFF", 0, -1},
        {"", 0, -1},
        {"abcd", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.bytes));
        // 77 is no result that the table expects, so finding it afterwards shows that a call which
        // recognised no mark left the variable untouched.
        Enc found = static_cast<Enc>(77);
        EXPECT_EQ(c.length,
                  BW_String::DetectBOM(c.bytes.data(), static_cast<unsigned int>(c.bytes.size()), found));
        EXPECT_EQ(c.found < 0 ? 77 : c.found, static_cast<int>(found));
    }
    Enc found = BW_String::Encoding_ASCII;
    // A null pointer gives 0 even though the length claims four bytes, and the encoding passed in
    // stays as it was.
    EXPECT_EQ(0u, BW_String::DetectBOM(nullptr, 4, found));
    EXPECT_EQ(BW_String::Encoding_ASCII, found);
}

TEST(BW_StringDetect, GetBOMGivesTheMarkOfEachEncoding) {
    struct Case {
        int enc;
        std::string bytes;
    } cases[] = {
        {11, "\xEF\xBB\xBF"},
        {12, "\xFF\xFE"},
        {13, "\xFE\xFF"},
        {14, std::string("\xFF\xFE\x00\x00", 4)},
        {15, std::string("\x00\x00\xFE\xFF", 4)},
        {0, ""},
        {1, ""},
        {2, ""},
        {10, ""},
        {100, ""},
        {101, ""},
        {103, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enc);
        // The result names the encoding asked for even when there is no mark, and its data is then
        // null rather than an empty array. UTF-7 (10) belongs to that group, although DetectBOM
        // does recognise UTF-7 marks.
        const BW_CString bom = BW_String::GetBOM(static_cast<Enc>(c.enc));
        EXPECT_EQ(c.enc, static_cast<int>(bom.encoding));
        EXPECT_EQ(c.bytes.size(), bom.length);
        if (c.bytes.empty()) {
            EXPECT_EQ(nullptr, bom.data);
        } else {
            ASSERT_NE(nullptr, bom.data);
            EXPECT_EQ(c.bytes, std::string(bom.data, bom.length));
            // A mark is recognised as what it marks.
            Enc found = BW_String::Encoding_None;
            EXPECT_EQ(bom.length, BW_String::DetectBOM(bom.data, bom.length, found));
            EXPECT_EQ(c.enc, static_cast<int>(found));
        }
    }
}

TEST(BW_StringDetect, IsUTF8AcceptsOnlyWellFormedText) {
    // The refused sequences sit right at the limits: C0 80 is an overlong zero, E0 9F BF an
    // overlong U+07FF, ED A0 80 the surrogate U+D800, and F4 90 80 80 would be U+110000. Their
    // accepted neighbours are ED 9F BF (U+D7FF) and F4 8F BF BF (U+10FFFF).
    struct Case {
        std::string bytes;
        bool valid;          // counted form
        bool multi;          // with needMultiByte
        // Differs from the counted answer when a fault lies behind a zero byte: C3 A9 00 FF is
        // refused by count because of the FF, but accepted when reading stops at the zero.
        bool zeroTerminated; // the zero-terminated form over the same bytes
    } cases[] = {
        {"\xC0\x80", false, false, false},
        {"\xE0\x9F\xBF", false, false, false},
        {"\xED\xA0\x80", false, false, false},
        {"\xF4\x90\x80\x80", false, false, false},
        {"ab\xE2\x82", false, false, false},
        {"abc", true, false, true},
        {"\xE2\x82\xAC", true, true, true},
        {"", true, false, true},
        {std::string("a\0b", 3), true, false, true},
        // The zero-terminated form stops at the zero byte, cutting the sequence.
        {std::string("\xE2\x00\xAC", 3), false, false, false},
        {std::string("\xC3\xA9\x00\xFF", 4), false, false, true},
        {"\xF0\x9F\x98\x80", true, true, true},
        {"\xED\x9F\xBF", true, true, true},
        {"\xEF\xBF\xBF", true, true, true},
        {"\xF4\x8F\xBF\xBF", true, true, true},
        {"\xF5\x80\x80\x80", false, false, false},
        {"\x80", false, false, false},
        {"\xC2", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.bytes));
        const unsigned int n = static_cast<unsigned int>(c.bytes.size());
        EXPECT_EQ(c.valid, BW_String::IsUTF8(c.bytes.data(), n, false));
        // needMultiByte adds a condition and never relaxes one: the text must be well formed and
        // also hold at least one multi-byte character, so plain "abc" is refused.
        EXPECT_EQ(c.valid && c.multi, BW_String::IsUTF8(c.bytes.data(), n, true));
        EXPECT_EQ(c.zeroTerminated, BW_String::IsUTF8(c.bytes.c_str(), false));
    }
    EXPECT_FALSE(BW_String::IsUTF8(nullptr, false));
    EXPECT_FALSE(BW_String::IsUTF8(nullptr, 3, false));
    // An empty text is valid UTF-8 but contains no multi-byte character, so the stricter form
    // refuses it.
    EXPECT_FALSE(BW_String::IsUTF8("", true));
}

// ICU's strict UTF-8 decoder as the independent judge of well-formedness.
bool IcuAccepts(const std::string& bytes) {
    UErrorCode err = U_ZERO_ERROR;
    int32_t length = 0;
    // With no destination and a capacity of 0, ICU still decodes the whole input to work out the
    // length, so malformed bytes are reported without any output buffer.
    u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &err);
    // The overflow error is the normal answer for valid text here, since even one unit does not
    // fit into a capacity of 0. An empty text fits exactly and brings the not-terminated warning
    // instead. Malformed input gives a different error and is the case that returns false.
    return err == U_BUFFER_OVERFLOW_ERROR || err == U_STRING_NOT_TERMINATED_WARNING || U_SUCCESS(err);
}

::testing::AssertionResult AgreesWithIcu(const std::string& bytes) {
    const bool expected = IcuAccepts(bytes);
    const unsigned int n = static_cast<unsigned int>(bytes.size());
    // Any byte from 0x80 up counts, even in a broken sequence; that does no harm because the flag
    // is used only together with ICU's verdict that the whole text is valid.
    bool multi = false;
    for (unsigned char b : bytes)
        multi = multi || b >= 0x80;
    if (BW_String::IsUTF8(bytes.data(), n, false) != expected)
        return ::testing::AssertionFailure()
               << Hex(bytes) << ": ICU says " << (expected ? "valid" : "invalid");
    if (BW_String::IsUTF8(bytes.data(), n, true) != (expected && multi))
        return ::testing::AssertionFailure() << Hex(bytes) << ": wrong answer with needMultiByte";
    return ::testing::AssertionSuccess();
}

TEST(BW_StringDetect, IsUTF8AgreesWithIcuOnEverySequenceClass) {
    // Every one- and two-byte text.
    for (int a = 0; a < 256; ++a) {
        // ASSERT_TRUE leaves the test at the first disagreement, so one wrong rule does not flood
        // the log with thousands of failures.
        ASSERT_TRUE(AgreesWithIcu(std::string(1, static_cast<char>(a))));
        for (int b = 0; b < 256; ++b)
            ASSERT_TRUE(AgreesWithIcu(std::string{static_cast<char>(a), static_cast<char>(b)}));
    }
    // Every three-byte text led by E0..EF, and by a byte each side of them.
    for (int a = 0xDF; a <= 0xF0; ++a)
        for (int b = 0; b < 256; ++b)
            for (int c = 0; c < 256; ++c)
                ASSERT_TRUE(AgreesWithIcu(
                    std::string{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)}));
    // Four-byte texts led by EF..F5 with every second byte, and third and
    // fourth bytes at and around the edges of the trail range.
    const int edges[] = {0x00, 0x7F, 0x80, 0x81, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    // Seven lead bytes, 256 second bytes and nine by nine edge values make 145,152 texts. The
    // second byte runs through all values because its permitted range depends on the lead: F0
    // excludes 80 to 8F, and F4 excludes everything above 8F.
    for (int a = 0xEF; a <= 0xF5; ++a)
        for (int b = 0; b < 256; ++b)
            for (int c : edges)
                for (int d : edges)
                    ASSERT_TRUE(AgreesWithIcu(std::string{static_cast<char>(a), static_cast<char>(b),
                                                          static_cast<char>(c), static_cast<char>(d)}));
}

// Appends cp the way a careless encoder would: surrogates and values above
// U+10FFFF included, sometimes in an overlong form.
void AppendLoose(std::string& out, unsigned long cp, bool overlong) {
    // The flag lengthens the form by one byte for values below 0x800 only: 0x41 becomes C1 81 and
    // 0xE9 becomes E0 83 A9. From 0x800 up it has no effect.
    if (cp < 0x80 && !overlong) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800 && !(overlong && cp >= 0x80)) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // The mask keeps three bits, enough for the largest value the random test passes,
        // 0x1FFFFF, so the lead runs from F0 to F7. 0x110000 gives F4 90 80 80, the first value
        // past the Unicode range.
        out += static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

TEST(BW_StringDetect, IsUTF8AgreesWithIcuOnRandomBuffers) {
    // The fixed seed makes a given build produce the same buffers on each run, so the round number
    // in a failure message is enough to find the text again.
    std::mt19937 random(20180803);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        const int chars = static_cast<int>(random() % 12);
        for (int i = 0; i < chars; ++i) {
            // Exclusive upper limits. Picking a limit first favours small values, so short
            // sequences stay common; drawing straight from the widest range would give almost
            // nothing but four-byte forms.
            const unsigned long ranges[] = {0x80, 0x800, 0x10000, 0x110000, 0x200000};
            const unsigned long cp = random() % ranges[random() % 5];
            AppendLoose(bytes, cp, random() % 16 == 0);
        }
        // Now and then damage the text: a byte changed, a byte lost.
        if (!bytes.empty() && random() % 4 == 0)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        // Losing a byte can cut a sequence short or leave trail bytes without their lead. It may
        // follow the change above in the same round, and the emptiness check matters because a
        // modulo by zero is undefined.
        if (!bytes.empty() && random() % 4 == 0)
            bytes.erase(random() % bytes.size(), 1);
        ASSERT_TRUE(AgreesWithIcu(bytes)) << "round " << round;
    }
}

// Long texts go through the vector validator in blocks: a fault, a cut or
// the only multi-byte character may fall anywhere relative to them.
TEST(BW_StringDetect, IsUTF8AgreesWithIcuAnywhereInALongText) {
    // Runs of ASCII long enough to hold whole blocks, between characters of
    // two, three and four bytes.
    std::string good;
    // Each turn adds nine bytes of multi-byte characters and 70 of ASCII. Five turns reach 395
    // bytes, and since 79 is odd, the characters fall at a different offset within a block each
    // time.
    while (good.size() < 320)
        good += "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80" + std::string(70, 'a');
    ASSERT_TRUE(AgreesWithIcu(good));
    const unsigned char bad[] = {0x00, 0x41, 0x80, 0xBF, 0xC0, 0xC2, 0xE0, 0xED, 0xF0, 0xF4, 0xF5, 0xFF};
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (const unsigned char b : bad) {
            std::string damaged = good;
            // One byte is overwritten, so the length and all other positions stay the same. Not
            // every value does damage: 00 or 41 in an ASCII run leaves the text valid, and ICU
            // decides which answer is due.
            damaged[at] = static_cast<char>(b);
            ASSERT_TRUE(AgreesWithIcu(damaged)) << "byte " << at;
        }
        // Cutting at each position covers texts that end inside a character as well as every
        // length of remainder after the last whole block, starting with the empty text.
        ASSERT_TRUE(AgreesWithIcu(good.substr(0, at))) << "cut at " << at;
    }
    const std::string ascii(150, 'x');
    EXPECT_TRUE(BW_String::IsUTF8(ascii.c_str(), false));
    EXPECT_FALSE(BW_String::IsUTF8(ascii.c_str(), true));
    for (const std::string character : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        // The upper bound is included so that the character also comes after all 150 ASCII bytes,
        // where nothing follows it.
        for (std::size_t at = 0; at <= ascii.size(); ++at) {
            const std::string text = ascii.substr(0, at) + character + ascii.substr(at);
            ASSERT_TRUE(BW_String::IsUTF8(text.c_str(), true)) << Hex(character) << " at " << at;
            // Dropping the last byte usually removes one x. When the character stands at the very
            // end it loses its own last byte instead, and the text must be refused.
            ASSERT_TRUE(AgreesWithIcu(text.substr(0, text.size() - 1)));
        }
    }
}

TEST(BW_StringDetect, TextToStringSettlesOnTheEncoding) {
    // bytes is the raw input, and result is the encoding TextToString reports, which need not be
    // the one used for decoding: with fallback 0 or 1 that number is returned while the bytes are
    // read as encoding 2. A mark takes precedence even when detect is false, as EF BB BF with
    // fallback 103 shows, and it is not part of the decoded text.
    struct Case {
        std::string bytes;
        bool detect;
        int fallback;
        int result;
        // A vector with an explicit length, because the expected text may contain a zero unit: 41
        // 00 read in encoding 2 gives the two units 'A' and 0.
        std::vector<BW_Char> units;
    } cases[] = {
        {std::string("\xFF\xFE\x41\x00", 4), true, 2, 12, {'A'}},
        {std::string("\x41\x00\x42\x00\x43\x00", 6), true, 2, 12, {'A', 'B', 'C'}},
        {std::string("\x00\x41\x00\x42\x00\x43", 6), true, 2, 13, {'A', 'B', 'C'}},
        {std::string("\x41\x00\x00\x00\x42\x00\x00\x00", 8), true, 2, 14, {'A', 'B'}},
        {std::string("\x00\x00\x00\x41", 4), true, 2, 15, {'A'}},
        {"plain", true, 2, 11, {'p', 'l', 'a', 'i', 'n'}},
        {"\xC3\xA9t\xC3\xA9", true, 2, 11, {0xE9, 't', 0xE9}},
        {"\xEF\xBB\xBFhi", true, 2, 11, {'h', 'i'}},
        {"\xEF\xBB\xBFhi", false, 103, 11, {'h', 'i'}},
        {"\xFE\xFF\x20\xAC", false, 2, 13, {0x20AC}},
        {std::string("\x00\x00\xFE\xFF\x00\x01\xF6\x00", 8), true, 2, 15, {0xD83D, 0xDE00}},
        {"+/v8-A", true, 2, 10, {'A'}},
        // A mark of an encoding the kit cannot convert: the rest in encoding 2.
        {"\x0E\xFE\xFF\xE9", true, 2, 1, {0xE9}},
        // Only a mark: the empty string.
        {"\xFF\xFE", true, 2, 12, {}},
        {"", true, 2, 14, {}},
        {"", false, 11, 11, {}},
        // Without detection the fallback decides; below 3 it is encoding 2.
        {"\xE9t\xE9", false, 0, 0, {0xE9, 't', 0xE9}},
        {"\xC3\xA9", false, 1, 1, {0xC3, 0xA9}},
        {"\xC3\xA9", false, 11, 11, {0xE9}},
        {std::string("\x41\x00", 2), false, 2, 2, {'A', 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.bytes));
        // Starting from "old" shows that the content is replaced, not extended, and that an input
        // holding nothing but a mark ends as an empty string with a non-null array.
        BW_String dst("old");
        const Enc result =
            BW_String::TextToString(dst, c.bytes.data(), static_cast<unsigned int>(c.bytes.size()), c.detect,
                                    static_cast<Enc>(c.fallback));
        EXPECT_EQ(c.result, static_cast<int>(result));
        ASSERT_NE(nullptr, dst.data);
        EXPECT_EQ(c.units, std::vector<BW_Char>(dst.data, dst.data + dst.length)) << Describe(dst);
    }
}

TEST(BW_StringDetect, UndecodableTextFallsBackOrKeepsTheOldContent) {
    // Mac Roman "café" is no UTF-8: detection gives 0 and encoding 2 decodes it.
    const std::string macRoman = "caf\x8E";
    BW_String dst("old");
    EXPECT_EQ(BW_String::Encoding_None,
              BW_String::TextToString(dst, macRoman.data(), static_cast<unsigned int>(macRoman.size()), true,
                                      BW_String::Encoding_UTF8));
    // The expected text is decoded directly from the same bytes, so the check needs no assumption
    // about which character 8E stands for in encoding 2.
    const BW_String inDefault(macRoman.data(), static_cast<unsigned int>(macRoman.size()),
                              BW_String::Encoding_Default);
    EXPECT_EQ(0, BW_String::Compare(inDefault, 0, dst, 0, 0)) << Describe(dst);
    // Four bytes must give four units; the length is checked on its own to show that no byte was
    // dropped or joined with another.
    EXPECT_EQ(4u, dst.length);

    // Told to read UTF-8 that is not: the result names the encoding, the
    // string keeps what it held.
    EXPECT_EQ(BW_String::Encoding_UTF8,
              BW_String::TextToString(dst, "\xC3\x28", 2, false, BW_String::Encoding_UTF8));
    EXPECT_EQ(0, BW_String::Compare(inDefault, 0, dst, 0, 0)) << Describe(dst);

    // No buffer reads as an empty one.
    EXPECT_EQ(BW_String::Encoding_UTF32LE,
              BW_String::TextToString(dst, nullptr, 5, true, BW_String::Encoding_UTF8));
    // The null pointer is handled before the claimed length of 5 can matter. The outcome matches
    // the empty input in the table above: UTF-32 LE as the reported encoding, and the old content
    // replaced by the empty string.
    EXPECT_TRUE(IsString(dst, ""));
}

} // namespace
