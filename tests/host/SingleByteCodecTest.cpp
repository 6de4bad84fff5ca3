// The single-byte codecs against glibc iconv: every byte decoded, every BMP
// unit encoded; the loss byte; what encoding 2 stands for.
#include "IconvOracle.hpp"
#include "Platform.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

// Converts single bytes and UTF-16 units through Platform and compares the results with glibc's
// iconv in both directions. The rows of kSingleByte drive two parameterized tests, which reach the
// codecs through DecodeByte and EncodeUnit; where a row has an entry in ownMapping, that entry is
// the expected value and iconv is not asked. The remaining tests cover the loss byte, the numbers
// that stand for the configured encoding, and the environment variable that chooses it. The
// configured encoding is state shared by the tests of this process, so a fixture saves and
// restores it, and the environment is tried in child processes.
struct SingleByteCase {
    int encoding;
    const char* iconvName;
    // Bytes where the platform's table (Apple's, for Mac Roman) and glibc's
    // differ: the byte and the unit it stands for here.
    std::map<unsigned char, char16_t> ownMapping;
};

const SingleByteCase kSingleByte[] = {
    {100, "ASCII", {}},
    {101, "MACINTOSH", {{0xC6, u'\u2206'}, {0xF0, u'\uF8FF'}}},
    {102, "CP1252", {}},
    {103, "ISO-8859-1", {}},
};

void PrintTo(const SingleByteCase& c, std::ostream* os) {
    *os << c.iconvName;
}

// Converts twice, first with no destination to measure and then with room for one unit. Both calls
// must report one unit, so a codec that measures differently from how it writes shows up here as a
// byte without a character.
std::optional<char16_t> DecodeByte(int encoding, unsigned char b) {
    char16_t u = 0;
    if (Platform::DecodeToUTF16(encoding, &b, 1, nullptr, 0) != 1 ||
        Platform::DecodeToUTF16(encoding, &b, 1, &u, 1) != 1)
        return std::nullopt;
    return u;
}

// The loss byte 0 makes the conversion strict: a unit the encoding lacks is not converted,
// unitsConverted stays 0 and the answer is nullopt instead of a substitute.
std::optional<unsigned char> EncodeUnit(int encoding, char16_t u) {
    unsigned char b = 0;
    const Platform::EncodeResult r = Platform::EncodeFromUTF16(encoding, &u, 1, 0, &b, 1);
    if (r.unitsConverted != 1)
        return std::nullopt;
    EXPECT_EQ(r.bytesUsed, 1u);
    return b;
}

class SingleByteCodec : public testing::TestWithParam<SingleByteCase> {};

TEST_P(SingleByteCodec, EveryByteDecodesAsIconvDecodesItAndEncodesBack) {
    const SingleByteCase& c = GetParam();
    oracle::Iconv toUnits(c.iconvName, "UTF-16LE");
    // The counter is an int because an unsigned char wraps from 255 to 0 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << b);
        const std::optional<char16_t> ours = DecodeByte(c.encoding, static_cast<unsigned char>(b));
        const auto own = c.ownMapping.find(static_cast<unsigned char>(b));
        if (own != c.ownMapping.end()) {
            EXPECT_EQ(ours, std::optional<char16_t>(own->second));
        } else {
            const std::optional<std::string> theirs = toUnits.Convert(std::string(1, static_cast<char>(b)));
            ASSERT_EQ(ours.has_value(), theirs.has_value());
            if (ours) {
                EXPECT_EQ(std::u16string(1, *ours), oracle::Units(*theirs));
            }
        }
        // The way back must give the same byte, which also means that no two bytes of an encoding
        // may decode to the same unit.
        if (ours) {
            EXPECT_EQ(EncodeUnit(c.encoding, *ours),
                      std::optional<unsigned char>(static_cast<unsigned char>(b)));
        }
    }
}

TEST_P(SingleByteCodec, EveryUnitEncodesAsIconvEncodesIt) {
    const SingleByteCase& c = GetParam();
    oracle::Iconv toBytes("UTF-16LE", c.iconvName);
    oracle::Iconv toUnits(c.iconvName, "UTF-16LE");
    // ownUnits holds the units that the differing bytes stand for here, theirUnits those that
    // glibc gives to the same bytes. For byte 0xF0 of Mac Roman, U+F8FF goes into the first map
    // and iconv's answer for 0xF0 into the second.
    std::map<char16_t, unsigned char> ownUnits, theirUnits;
    for (const auto& [byte, unit] : c.ownMapping) {
        ownUnits[unit] = byte;
        theirUnits[oracle::Units(*toUnits.Convert(std::string(1, static_cast<char>(byte))))[0]] = byte;
    }
    // A 32-bit counter can pass 0xFFFF and end the loop; a char16_t would wrap to 0.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        // A surrogate alone is no character, so iconv has no answer to compare with; the loss
        // cases below try one.
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        SCOPED_TRACE(testing::Message() << "unit U+" << std::hex << static_cast<unsigned>(u));
        const auto unit = static_cast<char16_t>(u);
        const std::optional<unsigned char> ours = EncodeUnit(c.encoding, unit);
        if (ownUnits.count(unit) != 0) {
            EXPECT_EQ(ours, std::optional<unsigned char>(ownUnits[unit]));
        } else if (theirUnits.count(unit) != 0) {
            // The byte glibc uses for this unit belongs to another unit here, so this unit must
            // have no byte at all. Asking iconv would give the wrong expectation.
            EXPECT_EQ(ours, std::nullopt);
        } else {
            const std::optional<std::string> theirs = toBytes.Convert(oracle::Bytes(std::u16string(1, unit)));
            ASSERT_EQ(ours.has_value(), theirs.has_value());
            if (ours) {
                EXPECT_EQ(std::string(1, static_cast<char>(*ours)), *theirs);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, SingleByteCodec, testing::ValuesIn(kSingleByte),
                         [](const testing::TestParamInfo<SingleByteCase>& info) {
                             // The suffix is built from the number, as in Encoding103, because a
                             // test name may not hold the hyphens of a name such as ISO-8859-1.
                             return "Encoding" + std::to_string(info.param.encoding);
                         });

// One conversion with its expected result. A lossByte of 0 stops at the first unit without a byte;
// another value is written in its place. unitsConverted counts UTF-16 units, not characters.
struct LossCase {
    const char* name;
    int encoding;
    std::u16string text;
    char lossByte;
    std::size_t dstSize;
    std::size_t unitsConverted;
    std::string bytes;
};

TEST(SingleByteEncoding, StopsOrSubstitutesTheLossByte) {
    // The first text has five characters but six units, as U+1F600 is a surrogate pair. With a
    // loss byte all six are consumed and five bytes written, one “?” for the whole pair; in strict
    // mode the conversion stops after two units.
    const LossCase cases[] = {
        {"latin1 lossy", 103, u"a\u00E9\u4E2D\U0001F600b", '?', 16, 6, "a\xE9??b"},
        {"latin1 strict", 103, u"a\u00E9\u4E2D\U0001F600b", 0, 16, 2, "a\xE9"},
        {"lone surrogate", 103,
         u"a\xD800"
         u"b",
         '?', 16, 3, "a?b"},
        {"ascii lossy", 100, u"caf\u00E9", '?', 16, 4, "caf?"},
        {"macroman", 101, u"\u00E9\u20AC\u00A4", '?', 16, 3, "\x8E\xDB?"},
        {"windows", 102, u"\u20AC\u0081", '?', 16, 2, "\x80?"},
        {"destination full", 103, u"abc", '?', 2, 2, "ab"},
        {"destination empty", 103, u"abc", '?', 0, 0, ""},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out(c.dstSize, '\0');
        const Platform::EncodeResult r = Platform::EncodeFromUTF16(c.encoding, c.text.data(), c.text.size(),
                                                                   c.lossByte, out.data(), out.size());
        EXPECT_EQ(r.unitsConverted, c.unitsConverted);
        EXPECT_EQ(out.substr(0, r.bytesUsed), c.bytes);
        // Measuring has no destination that could fill up, so the two results are compared only
        // where the space was ample. Four units need 16 bytes and are measured; the six-unit text
        // would need 24 and is skipped.
        if (c.dstSize >= c.text.size() * 4) {
            const Platform::EncodeResult measured =
                Platform::EncodeFromUTF16(c.encoding, c.text.data(), c.text.size(), c.lossByte, nullptr, 0);
            EXPECT_EQ(measured.unitsConverted, r.unitsConverted);
            EXPECT_EQ(measured.bytesUsed, r.bytesUsed);
        }
    }
}

// TearDown runs even when an assertion ends the test early, so a changed encoding does not reach
// the tests that follow.
class ApplicationEncoding : public testing::Test {
protected:
    void SetUp() override { saved_ = Platform::ApplicationTextEncoding(); }
    void TearDown() override { Platform::SetApplicationTextEncoding(saved_); }
    int saved_ = 0;
};

TEST_F(ApplicationEncoding, EncodingTwoAndUnknownNumbersConvertAsTheConfiguredEncoding) {
    EXPECT_EQ(Platform::ResolveTextEncoding(0), -1);
    EXPECT_EQ(Platform::ResolveTextEncoding(1), -1);
    EXPECT_FALSE(Platform::SetApplicationTextEncoding(102));
    EXPECT_FALSE(Platform::SetApplicationTextEncoding(11));
    for (const int configured : {101, 103}) {
        ASSERT_TRUE(Platform::SetApplicationTextEncoding(configured));
        EXPECT_EQ(Platform::ApplicationTextEncoding(), configured);
        for (const int number : {2, 3, 9, 16, 99, 104, 1000})
            EXPECT_EQ(Platform::ResolveTextEncoding(number), configured) << number;
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            EXPECT_EQ(DecodeByte(2, byte), DecodeByte(configured, byte));
            // An assertion and not an expectation, since the next line dereferences the same
            // result.
            ASSERT_TRUE(DecodeByte(2, byte).has_value()) << "every byte is a character of encoding 2";
            EXPECT_EQ(EncodeUnit(2, *DecodeByte(2, byte)), std::optional<unsigned char>(byte));
        }
    }
    // A refused number must leave the setting alone: 103 is what the last pass of the loop above
    // configured.
    EXPECT_FALSE(Platform::SetApplicationTextEncoding(100));
    EXPECT_EQ(Platform::ApplicationTextEncoding(), 103);
}

// The environment is read once per process, so each value gets a process.
TEST(ApplicationEncodingEnvironment, ChoosesMacRomanOnlyWhenAsked) {
    const std::pair<const char*, int> cases[] = {
        {nullptr, 103}, {"macroman", 101}, {"MacRoman", 101}, {"101", 101}, {"latin1", 103}, {"bogus", 103},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value != nullptr ? value : "(unset)");
        if (value != nullptr)
            setenv("ORVA_TEXT_ENCODING", value, 1);
        else
            unsetenv("ORVA_TEXT_ENCODING");
        // The child inherits this process's environment as it is now, so the variable has to be
        // set or removed before this call.
        FILE* probe = popen(ORVA_TEXT_ENCODING_PROBE, "r");
        ASSERT_NE(probe, nullptr);
        int reported = 0;
        // Only an expectation, so that pclose below still runs and collects the child when the
        // probe prints no number.
        EXPECT_EQ(std::fscanf(probe, "%d", &reported), 1);
        EXPECT_EQ(pclose(probe), 0);
        EXPECT_EQ(reported, expected);
    }
    unsetenv("ORVA_TEXT_ENCODING");
}

} // namespace
