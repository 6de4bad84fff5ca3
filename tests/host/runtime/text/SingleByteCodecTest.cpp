// The single-byte codecs against glibc iconv: every byte decoded, every BMP
// unit encoded, alone and in long texts; the loss byte; what encoding 2
// stands for.
#include "IconvOracle.hpp"
#include "Platform.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace {

// Compares Platform's decoding and encoding for encodings 100 to 103 with what glibc iconv does.
// The parameterized tests take one row of kSingleByte at a time: IconvBytes builds a table of 256
// units from iconv, Expected turns generated bytes into text through that table, and Decode and
// Encode run the codec on them, once to measure and once to convert. The tests after that need no
// row: they cover the stop at a zero unit, the loss byte and the setting behind encoding 2. That
// setting is shared state, so a fixture puts it back, and its environment variable is tried out in
// child processes.
struct SingleByteCase {
    int encoding;
    const char* iconvName;
    // Bytes where the platform's table (Apple's, for Mac Roman) and glibc's
    // differ: the byte and the unit it stands for here.
    std::map<unsigned char, char16_t> ownMapping;
};

// A row with an empty ownMapping is held to iconv byte for byte. In row 101 the byte 0xC6 must
// give U+2206 whatever iconv says, and the tests leave iconv out where that byte takes part.
const SingleByteCase kSingleByte[] = {
    {100, "ASCII", {}},
    {101, "MACINTOSH", {{0xC6, u'\u2206'}, {0xF0, u'\uF8FF'}}},
    {102, "CP1252", {}},
    {103, "ISO-8859-1", {}},
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in failure
// messages, so it has to stay in the namespace of SingleByteCase.
void PrintTo(const SingleByteCase& c, std::ostream* os) {
    *os << c.iconvName;
}

// Asks twice, first without a destination and then with room for one unit. Both calls must report
// exactly one unit; otherwise, as for an undefined byte, the result is empty.
std::optional<char16_t> DecodeByte(int encoding, unsigned char b) {
    char16_t u = 0;
    if (Platform::DecodeToUTF16(encoding, &b, 1, nullptr, 0) != 1 ||
        Platform::DecodeToUTF16(encoding, &b, 1, &u, 1) != 1)
        return std::nullopt;
    return u;
}

// Passes loss byte 0, so a unit the encoding lacks is left unconverted and comes back as an empty
// result instead of a substitute.
std::optional<unsigned char> EncodeUnit(int encoding, char16_t u) {
    unsigned char b = 0;
    const Platform::EncodeResult r = Platform::EncodeFromUTF16(encoding, &u, 1, 0, &b, 1);
    if (r.unitsConverted != 1)
        return std::nullopt;
    // Checked only once the unit was taken: a converted unit must then have filled exactly one
    // byte.
    EXPECT_EQ(r.bytesUsed, 1u);
    return b;
}

// Holds no state of its own; the rows come from INSTANTIATE_TEST_SUITE_P below.
class SingleByteCodec : public testing::TestWithParam<SingleByteCase> {};

TEST_P(SingleByteCodec, EveryByteDecodesAsIconvDecodesItAndEncodesBack) {
    const SingleByteCase& c = GetParam();
    // One descriptor serves all 256 conversions. Naming the byte order keeps iconv from writing a
    // byte-order mark, and oracle::Units reads the bytes in host order, so the comparison presumes
    // a little-endian host.
    oracle::Iconv toUnits(c.iconvName, "UTF-16LE");
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << b);
        const std::optional<char16_t> ours = DecodeByte(c.encoding, static_cast<unsigned char>(b));
        const auto own = c.ownMapping.find(static_cast<unsigned char>(b));
        if (own != c.ownMapping.end()) {
            EXPECT_EQ(ours, std::optional<char16_t>(own->second));
        } else {
            const std::optional<std::string> theirs = toUnits.Convert(std::string(1, static_cast<char>(b)));
            // Both sides must define the byte or both must refuse it. This has to be an ASSERT,
            // since the comparison below dereferences theirs on the strength of ours having a
            // value.
            ASSERT_EQ(ours.has_value(), theirs.has_value());
            if (ours) {
                EXPECT_EQ(std::u16string(1, *ours), oracle::Units(*theirs));
            }
        }
        // Going back must give the same byte, which also proves that no two defined bytes share a
        // unit: encoding that unit could return only one of them.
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
    // Two views of the bytes in ownMapping, both keyed by unit: ownUnits has the unit the platform
    // gives the byte, theirUnits the one glibc gives it. Both maps are empty for rows without
    // exceptions.
    std::map<char16_t, unsigned char> ownUnits, theirUnits;
    for (const auto& [byte, unit] : c.ownMapping) {
        ownUnits[unit] = byte;
        theirUnits[oracle::Units(*toUnits.Convert(std::string(1, static_cast<char>(byte))))[0]] = byte;
    }
    // The counter is wider than the unit it stands for: a char16_t would wrap after 0xFFFF and the
    // loop would not end.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        // A surrogate alone is no character, so iconv has no answer to compare with. Lone
        // surrogates are covered by the tests with a loss byte.
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        SCOPED_TRACE(testing::Message() << "unit U+" << std::hex << static_cast<unsigned>(u));
        const auto unit = static_cast<char16_t>(u);
        const std::optional<unsigned char> ours = EncodeUnit(c.encoding, unit);
        if (ownUnits.count(unit) != 0) {
            EXPECT_EQ(ours, std::optional<unsigned char>(ownUnits[unit]));
        } else if (theirUnits.count(unit) != 0) {
            // The byte glibc uses for this unit belongs to another unit here, so the unit has no
            // byte left. With 0xC6 taken by U+2206, the unit glibc reads from 0xC6 must be
            // refused.
            EXPECT_EQ(ours, std::nullopt);
        } else {
            const std::optional<std::string> theirs = toBytes.Convert(oracle::Bytes(std::u16string(1, unit)));
            // A unit may be refused, but only if iconv refuses it too. The ASSERT also guards the
            // dereference of theirs below.
            ASSERT_EQ(ours.has_value(), theirs.has_value());
            if (ours) {
                EXPECT_EQ(std::string(1, static_cast<char>(*ours)), *theirs);
            }
        }
    }
}

// What iconv makes of every byte, one at a time, with the bytes where the
// platform's table differs by design taken from it instead.
std::vector<std::optional<char16_t>> IconvBytes(const SingleByteCase& c) {
    oracle::Iconv toUnits(c.iconvName, "UTF-16LE");
    // Indexed by byte value. An entry that stays empty marks a byte the encoding leaves undefined;
    // the generators skip those bytes and the rejection tests look for them.
    std::vector<std::optional<char16_t>> units(256);
    for (int b = 0; b < 256; ++b) {
        const auto own = c.ownMapping.find(static_cast<unsigned char>(b));
        if (own != c.ownMapping.end()) {
            units[b] = own->second;
        } else if (const auto theirs = toUnits.Convert(std::string(1, static_cast<char>(b)))) {
            units[b] = oracle::Units(*theirs)[0];
        }
    }
    return units;
}

// Decodes with the codec, checking that measuring agrees with converting.
std::optional<std::u16string> Decode(int encoding, const std::string& bytes, std::size_t unitOffset = 0) {
    const long n = Platform::DecodeToUTF16(encoding, bytes.data(), bytes.size(), nullptr, 0);
    // One byte gives at most one unit, so this is room enough for any input. unitOffset moves the
    // start of the output by two bytes per unit, to try destinations of other alignment.
    std::u16string out(bytes.size() + unitOffset, u'\0');
    const long written =
        Platform::DecodeToUTF16(encoding, bytes.data(), bytes.size(), out.data() + unitOffset, bytes.size());
    // Holds for failures as well: invalid input must give the same negative result whether it is
    // measured or converted.
    EXPECT_EQ(n, written) << "measuring and converting disagree";
    if (written < 0)
        return std::nullopt;
    // Drops the units in front of the offset and the unused ones at the end, so callers can
    // compare the result with plain text.
    return out.substr(unitOffset, static_cast<std::size_t>(written));
}

// What one encoding call achieved: the source units it took, and the bytes already cut to the
// length used.
struct Encoded {
    std::size_t unitsConverted;
    std::string bytes;
};

// Measures first, with a null destination, then converts into a buffer of exactly that size. A
// measurement that is too small shows up as fewer units converted in the second call.
Encoded Encode(int encoding, const std::u16string& text, char lossByte) {
    const Platform::EncodeResult measured =
        Platform::EncodeFromUTF16(encoding, text.data(), text.size(), lossByte, nullptr, 0);
    // For an empty result the string has size 0 but data() is still not null, so the second call
    // remains a conversion and does not turn into another measurement.
    std::string out(measured.bytesUsed, '\0');
    const Platform::EncodeResult r =
        Platform::EncodeFromUTF16(encoding, text.data(), text.size(), lossByte, out.data(), out.size());
    EXPECT_EQ(r.unitsConverted, measured.unitsConverted) << "measuring and converting disagree";
    EXPECT_EQ(r.bytesUsed, measured.bytesUsed);
    out.resize(r.bytesUsed);
    return {r.unitsConverted, out};
}

// Every byte value the encoding defines (of those from 0x80, the ones from
// `from` below `to`), many times over and in random order, so that each
// meets every position of the blocks the codec reads.
std::string EveryDefinedByte(const std::vector<std::optional<char16_t>>& units, std::size_t length,
                             unsigned seed, int from = 0x80, int to = 0x100) {
    std::string defined;
    // Bytes below 0x80 are taken whatever the range is. They also keep the set from being empty
    // for ASCII, where no upper byte is defined and the filling loop below would otherwise not
    // end.
    for (int b = 0; b < 256; ++b)
        if (units[b] && (b < 0x80 || (b >= from && b < to)))
            defined += static_cast<char>(b);
    // A fixed seed makes a failing text come out the same on the next run.
    std::mt19937 gen(seed);
    std::string bytes;
    while (bytes.size() < length) {
        // Each round appends the whole set in a new order, so the counts of any two bytes differ
        // by at most one. For ASCII, 3000 bytes are 23 rounds of 128 and 56 bytes of the next.
        std::shuffle(defined.begin(), defined.end(), gen);
        bytes += defined;
    }
    bytes.resize(length);
    return bytes;
}

// Expects defined bytes only, because an empty table entry would be dereferenced unchecked.
std::u16string Expected(const std::vector<std::optional<char16_t>>& units, const std::string& bytes) {
    std::u16string text;
    // The cast matters where char is signed: the byte 0xE9 would otherwise index the table at -23.
    for (const char b : bytes)
        text += *units[static_cast<unsigned char>(b)];
    return text;
}

TEST_P(SingleByteCodec, LongTextsOfEveryByteAsIconvBothWays) {
    const SingleByteCase& c = GetParam();
    const std::vector<std::optional<char16_t>> units = IconvBytes(c);
    oracle::Iconv toUnits(c.iconvName, "UTF-16LE");
    // All of the upper half, and each half of it alone (text of one
    // language often keeps to one).
    const std::string texts[] = {EveryDefinedByte(units, 3000, 5),
                                 EveryDefinedByte(units, 3000, 6, 0x80, 0xC0),
                                 EveryDefinedByte(units, 3000, 7, 0xC0, 0x100)};
    // Goes through all lengths up to 80 in steps of one, so that a block loop meets every short
    // remainder, then on in steps of 97: 80, 177 and so forth up to 2990.
    for (const std::string& full : texts)
        for (std::size_t length = 0; length <= full.size(); length += length < 80 ? 1 : 97) {
            SCOPED_TRACE(testing::Message() << "length " << length);
            const std::string bytes = full.substr(0, length);
            const std::u16string text = Expected(units, bytes);
            // Stops the test at the first wrong length; the longer prefixes begin with the same
            // bytes and would mostly repeat the failure.
            ASSERT_EQ(Decode(c.encoding, bytes), std::optional<std::u16string>(text));
            EXPECT_EQ(Decode(c.encoding, bytes, 1), std::optional<std::u16string>(text)) << "unaligned";
            const Encoded back = Encode(c.encoding, text, 0);
            EXPECT_EQ(back.unitsConverted, text.size());
            EXPECT_EQ(back.bytes, bytes);
            // Left out for a row with exceptions, since iconv would read those bytes as other
            // units than the ones in text.
            if (c.ownMapping.empty()) {
                EXPECT_EQ(toUnits.Convert(back.bytes), std::optional<std::string>(oracle::Bytes(text)));
            }
        }
}

// Text of one language: ASCII letters and spaces, now and then a byte of
// the upper half (one in `every`), so that blocks hold none, one or a few.
std::string SparseUpperHalf(const std::vector<std::optional<char16_t>>& units, std::size_t length,
                            unsigned seed, int every) {
    // Stays empty for ASCII. The text is then made of the letters alone, and the checks for an
    // empty set below keep pick from indexing it.
    std::string upper;
    for (int b = 0x80; b < 0x100; ++b)
        if (units[b])
            upper += static_cast<char>(b);
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> which(0, every - 1);
    // Without the check, size() - 1 would wrap to a huge bound for an empty set.
    std::uniform_int_distribution<std::size_t> pick(0, upper.empty() ? 0 : upper.size() - 1);
    std::string bytes;
    // The letter is chosen by position, 0 to 6, which leaves out the terminating zero of the
    // literal. With every at 20, about one byte in twenty comes from the upper half.
    while (bytes.size() < length)
        bytes += which(gen) != 0 || upper.empty() ? "etaoin "[bytes.size() % 7] : upper[pick(gen)];
    return bytes;
}

// Large texts (those decoded in pieces the size of a vector, or two bytes a
// lookup) and outputs of several MiB, which go to memory past the cache:
// the same results.
TEST_P(SingleByteCodec, TextsLargerThanTheCacheAsIconvBothWays) {
    const SingleByteCase& c = GetParam();
    const std::vector<std::optional<char16_t>> units = IconvBytes(c);
    // Every pair of defined bytes, at even and at odd places.
    std::string defined;
    for (int b = 0; b < 256; ++b)
        if (units[b])
            defined += static_cast<char>(b);
    // For n defined bytes this is 2 * n * n bytes, 131072 when all 256 are defined. Each pair
    // starts at an even place here; the copy with "e" in front moves them all to odd places.
    std::string pairs;
    for (const char a : defined)
        for (const char b : defined)
            pairs += {a, b};
    // The first text has 3145805 bytes and decodes to about 6 MiB. The odd 77 bytes leave a
    // remainder after the last full block.
    const std::string texts[] = {EveryDefinedByte(units, (3u << 20) + 77, 9),
                                 SparseUpperHalf(units, 200000, 4, 20), SparseUpperHalf(units, 200000, 5, 3),
                                 pairs, "e" + pairs};
    for (const std::string& bytes : texts) {
        SCOPED_TRACE(testing::Message() << "length " << bytes.size());
        const std::u16string text = Expected(units, bytes);
        // Offsets in units, so the output starts 0, 2 or 6 bytes into the buffer.
        for (const std::size_t offset : {0u, 1u, 3u}) {
            const std::optional<std::u16string> ours = Decode(c.encoding, bytes, offset);
            ASSERT_TRUE(ours.has_value());
            // A plain truth check, because EXPECT_EQ would print texts of megabytes on failure.
            EXPECT_TRUE(*ours == text) << "offset " << offset;
        }
        EXPECT_TRUE(Encode(c.encoding, text, 0).bytes == bytes);
    }
    // An undefined byte anywhere in a large text.
    const std::string& large = texts[0];
    // Has nothing to do for an encoding that defines all of the upper half.
    for (int b = 0x80; b < 0x100; ++b) {
        if (units[b])
            continue;
        // The very start, a place shortly after it, the middle, and five bytes from the end, where
        // too little is left for a wide block.
        for (const std::size_t at : {std::size_t{0}, std::size_t{17}, large.size() / 2, large.size() - 5}) {
            std::string bad = large;
            bad[at] = static_cast<char>(b);
            EXPECT_EQ(Decode(c.encoding, bad), std::nullopt) << "undefined byte " << b << " at " << at;
        }
    }
}

// A byte the encoding leaves undefined makes the whole text invalid,
// wherever it falls.
TEST_P(SingleByteCodec, AnUndefinedByteAnywhereIsRejected) {
    const SingleByteCase& c = GetParam();
    const std::vector<std::optional<char16_t>> units = IconvBytes(c);
    oracle::Iconv toUnits(c.iconvName, "UTF-16LE");
    const std::string good = EveryDefinedByte(units, 150, 3);
    for (int b = 0; b < 256; ++b) {
        if (units[b])
            continue;
        // With 150 bytes, the bad byte falls on every position of the blocks and of the remainder
        // after them.
        for (std::size_t at = 0; at < good.size(); ++at) {
            std::string bad = good;
            bad[at] = static_cast<char>(b);
            SCOPED_TRACE(testing::Message() << "byte " << b << " at " << at);
            EXPECT_EQ(toUnits.Convert(bad), std::nullopt) << "the oracle disagrees";
            EXPECT_EQ(Decode(c.encoding, bad), std::nullopt);
            // Room for four units only. The decoder must still read to the end and report -1 when
            // the bad byte lies far behind the last unit that fits, for example at 149.
            std::u16string room(4, u'\0');
            EXPECT_EQ(Platform::DecodeToUTF16(c.encoding, bad.data(), bad.size(), room.data(), room.size()),
                      -1);
        }
    }
}

// Characters the encoding cannot hold, among those it can: with a loss
// byte each becomes one "?", a surrogate pair included; without, encoding
// stops where iconv stops.
TEST_P(SingleByteCodec, LongTextsWithCharactersTheEncodingLacksAsIconv) {
    const SingleByteCase& c = GetParam();
    const std::vector<std::optional<char16_t>> units = IconvBytes(c);
    oracle::Iconv toBytes("UTF-16LE", c.iconvName);
    std::u16string held;
    // Bytes with a mapping of their own are left out, since the expected bytes come from iconv,
    // which maps them differently.
    for (int b = 0; b < 256; ++b)
        if (units[b] && c.ownMapping.count(static_cast<unsigned char>(b)) == 0)
            held += *units[b];
    std::u16string lacked;
    // Only candidates iconv refuses are kept, so the list differs by encoding: CP1252 has U+20AC,
    // ISO-8859-1 does not.
    for (const char16_t u : {u'\u0100', u'\u0131', u'\u0394', u'\u4E2D', u'\uFFFD', u'\u00A4', u'\u20AC'})
        if (!toBytes.Convert(oracle::Bytes(std::u16string(1, u))))
            lacked += u;
    ASSERT_FALSE(lacked.empty());
    std::mt19937 gen(17);
    std::u16string full;
    while (full.size() < 1200) {
        // Of 24 draws, 21 give a unit the encoding has; one gives a lacking character, one a
        // surrogate pair, and one a random surrogate, which may stand alone or happen to form a
        // pair with its neighbour.
        const unsigned kind = gen() % 24;
        if (kind == 0)
            full += lacked[gen() % lacked.size()];
        else if (kind == 1)
            full += u"\U0001F600";
        else if (kind == 2)
            full += static_cast<char16_t>(0xD800 + gen() % 0x800);
        else
            full += held[gen() % held.size()];
    }
    // A prefix may end between the halves of a pair. The high surrogate left at the end is then a
    // lone one.
    for (std::size_t length = 0; length <= full.size(); length += length < 80 ? 1 : 41) {
        SCOPED_TRACE(testing::Message() << "length " << length);
        std::u16string text = full.substr(0, length);
        std::u16string substituted;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char16_t u = text[i];
            // The length is checked before the next unit is read, so a high surrogate at the very
            // end counts as alone.
            const bool pair = u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                              text[i + 1] <= 0xDFFF;
            const bool heldUnit = held.find(u) != std::u16string::npos || u < 0x80;
            // Builds the text the lossy encoding must amount to. A pair adds one "?" and its
            // second half is skipped, so U+1F600 gives one "?" and not two.
            substituted += heldUnit ? u : u'?';
            i += pair ? 1 : 0;
        }
        const Encoded lossy = Encode(c.encoding, text, '?');
        // Counts source units, not characters: both halves of a substituted pair are included.
        EXPECT_EQ(lossy.unitsConverted, text.size());
        ASSERT_EQ(std::optional<std::string>(lossy.bytes), toBytes.Convert(oracle::Bytes(substituted)));
        const oracle::Partial theirs = toBytes.ConvertPartial(oracle::Bytes(text));
        const Encoded strict = Encode(c.encoding, text, 0);
        // iconv counts consumed bytes of UTF-16, two for each unit.
        EXPECT_EQ(strict.unitsConverted * 2, theirs.consumed);
        EXPECT_EQ(strict.bytes, theirs.bytes);
    }
}

// The text ends before its first zero unit, wherever it falls; the
// single-byte encodings find it while they encode, the others before.
TEST(EncodingToZero, StopsAtTheFirstZeroUnitAsAnEncodingOfTheUnitsBeforeIt) {
    std::u16string text;
    // Mixes units all these encodings handle differently: for i = 0 comes U+00E9, for i = 9 a
    // character and a pair none of the single-byte encodings has, otherwise plain letters.
    for (int i = 0; text.size() < 300; ++i)
        text += i % 5 == 0 ? u"\u00E9" : i % 9 == 0 ? u"\u4E2D\U0001F600" : u"abc";
    for (const int encoding : {100, 101, 102, 103, 11}) {
        // The last round puts the zero right after the text, over the "t" of "tail". What follows
        // the zero is there to show up if the encoder reads on.
        for (std::size_t zero = 0; zero <= text.size(); ++zero) {
            SCOPED_TRACE(testing::Message() << "encoding " << encoding << ", zero unit at " << zero);
            std::u16string withZero = text + u"tail";
            withZero[zero] = 0;
            for (const char lossByte : {'?', '\0'}) {
                // The cut may split a pair. The expected result comes from the ordinary encoder on
                // the same units, so both must treat the remaining half alike.
                const std::u16string before = withZero.substr(0, zero);
                const Encoded expected = Encode(encoding, before, lossByte);
                // Three bytes per unit are enough for UTF-8 too: a BMP character needs at most
                // three, a pair four for its two units.
                std::string out(withZero.size() * 3, '\0');
                const Platform::EncodeResult r = Platform::EncodeFromUTF16ToZero(
                    encoding, withZero.data(), withZero.size(), lossByte, out.data(), out.size());
                EXPECT_EQ(r.unitsConverted, expected.unitsConverted);
                EXPECT_EQ(out.substr(0, r.bytesUsed), expected.bytes);
                const Platform::EncodeResult measured = Platform::EncodeFromUTF16ToZero(
                    encoding, withZero.data(), withZero.size(), lossByte, nullptr, 0);
                EXPECT_EQ(measured.unitsConverted, r.unitsConverted);
                EXPECT_EQ(measured.bytesUsed, r.bytesUsed);
            }
        }
        const Platform::EncodeResult whole =
            Platform::EncodeFromUTF16ToZero(encoding, text.data(), text.size(), '?', nullptr, 0);
        EXPECT_EQ(whole.unitsConverted, text.size()) << "no zero unit: the whole text";
    }
}

// The tests are named by number, as in Encoding101, because GoogleTest does not accept the hyphens
// of names such as ISO-8859-1.
INSTANTIATE_TEST_SUITE_P(Encodings, SingleByteCodec, testing::ValuesIn(kSingleByte),
                         [](const testing::TestParamInfo<SingleByteCase>& info) {
                             return "Encoding" + std::to_string(info.param.encoding);
                         });

struct LossCase {
    const char* name;
    int encoding;
    std::u16string text;
    char lossByte;
    // May be smaller than the result needs; the expected counts then say where the encoder has to
    // stop.
    std::size_t dstSize;
    std::size_t unitsConverted;
    std::string bytes;
};

TEST(SingleByteEncoding, StopsOrSubstitutesTheLossByte) {
    // In "latin1 lossy" the six units become five bytes, as the pair gives one "?". In "latin1
    // strict" the encoder stops before U+4E2D, after two units. With a destination of two bytes,
    // "abc" stops after "ab" even though a loss byte is given: lack of room is not a reason to
    // substitute.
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
        // Measuring knows no limit, so it can be compared only where the destination surely
        // sufficed. Four units in 16 bytes are compared; six units, or a destination of two bytes,
        // are not.
        if (c.dstSize >= c.text.size() * 4) {
            const Platform::EncodeResult measured =
                Platform::EncodeFromUTF16(c.encoding, c.text.data(), c.text.size(), c.lossByte, nullptr, 0);
            EXPECT_EQ(measured.unitsConverted, r.unitsConverted);
            EXPECT_EQ(measured.bytesUsed, r.bytesUsed);
        }
    }
}

// The setting belongs to the whole process. It is saved before the test and put back in TearDown,
// which runs even after a failed ASSERT, so other tests do not inherit it.
class ApplicationEncoding : public testing::Test {
protected:
    void SetUp() override { saved_ = Platform::ApplicationTextEncoding(); }
    void TearDown() override { Platform::SetApplicationTextEncoding(saved_); }
    int saved_ = 0;
};

TEST_F(ApplicationEncoding, EncodingTwoAndUnknownNumbersConvertAsTheConfiguredEncoding) {
    // 0 and 1 stand for no encoding and are not replaced by the configured one.
    EXPECT_EQ(Platform::ResolveTextEncoding(0), -1);
    EXPECT_EQ(Platform::ResolveTextEncoding(1), -1);
    // Only 101 and 103 are accepted as the configured encoding; other numbers are refused even if
    // the codecs know them.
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
            // Both encodings that can be configured define all 256 bytes, so decoding as encoding
            // 2 has no invalid input. The ASSERT guards the dereference that follows.
            ASSERT_TRUE(DecodeByte(2, byte).has_value()) << "every byte is a character of encoding 2";
            EXPECT_EQ(EncodeUnit(2, *DecodeByte(2, byte)), std::optional<unsigned char>(byte));
        }
    }
    // A refused value changes nothing: 103 is still in place from the last round of the loop
    // above.
    EXPECT_FALSE(Platform::SetApplicationTextEncoding(100));
    EXPECT_EQ(Platform::ApplicationTextEncoding(), 103);
}

// The environment is read once per process, so each value gets a process.
TEST(ApplicationEncodingEnvironment, ChoosesMacRomanOnlyWhenAsked) {
    // A null value stands for an unset variable. Words the runtime does not know give 103, the
    // same as no variable.
    const std::pair<const char*, int> cases[] = {
        {nullptr, 103}, {"macroman", 101}, {"MacRoman", 101}, {"101", 101}, {"latin1", 103}, {"bogus", 103},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value != nullptr ? value : "(unset)");
        if (value != nullptr)
            setenv("ORVA_TEXT_ENCODING", value, 1);
        else
            unsetenv("ORVA_TEXT_ENCODING");
        // The child inherits the variable as it was just set and prints the encoding it arrived
        // at.
        FILE* probe = popen(ORVA_TEXT_ENCODING_PROBE, "r");
        ASSERT_NE(probe, nullptr);
        int reported = 0;
        EXPECT_EQ(std::fscanf(probe, "%d", &reported), 1);
        // pclose waits for the child and returns its status, so a probe that crashed after
        // printing is noticed as well.
        EXPECT_EQ(pclose(probe), 0);
        EXPECT_EQ(reported, expected);
    }
    unsetenv("ORVA_TEXT_ENCODING");
}

} // namespace
