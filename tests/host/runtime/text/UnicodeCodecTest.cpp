// The UTF-7, UTF-8, UTF-16 and UTF-32 codecs against glibc iconv: hand-picked
// and random text both ways, lone surrogates, invalid input, full
// destinations.
#include "IconvOracle.hpp"
#include "Platform.hpp"
#include "text/TextSimd.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks the codecs for encodings 10 to 15 against glibc iconv, first with short texts for all six
// and then with long ones for UTF-8 alone. Encode and Decode wrap the Platform calls and compare
// measuring with converting; HandPicked, Random and LongText supply the texts, and Substituted
// gives the form a lossy encoding must match. UTF-7 allows several spellings of a text, so there
// the tests let one side read what the other wrote instead of comparing bytes. The last test runs
// a probe in child processes, because the vector level is settled once per process.
struct UnicodeEncoding {
    int encoding;
    const char* iconvName;
};

// The names state the byte order, so iconv neither adds a byte-order mark nor drops one, and
// U+FEFF at the start of a text has to survive as an ordinary character.
const UnicodeEncoding kUnicode[] = {
    {10, "UTF-7"}, {11, "UTF-8"}, {12, "UTF-16LE"}, {13, "UTF-16BE"}, {14, "UTF-32LE"}, {15, "UTF-32BE"},
};

// Found by GoogleTest through argument-dependent lookup; failure messages then show the encoding's
// name in place of raw bytes.
void PrintTo(const UnicodeEncoding& e, std::ostream* os) {
    *os << e.iconvName;
}

// GoogleTest takes only letters, digits and underscores in test names, so the hyphens go: UTF-16LE
// becomes UTF16LE.
std::string PrintName(const testing::TestParamInfo<UnicodeEncoding>& info) {
    std::string name = info.param.iconvName;
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
}

struct Encoded {
    std::size_t unitsConverted;
    std::string bytes;
};

// Encodes into a destination of a given size, which may be too small; the result then holds what
// fitted.
Encoded Encode(int encoding, const std::u16string& text, char lossByte, std::size_t dstSize) {
    std::string out(dstSize, '\0');
    const Platform::EncodeResult r =
        Platform::EncodeFromUTF16(encoding, text.data(), text.size(), lossByte, out.data(), out.size());
    // Without this check, a count that is too high would go unnoticed, since resize would simply
    // lengthen the string.
    EXPECT_LE(r.bytesUsed, dstSize);
    out.resize(r.bytesUsed);
    return {r.unitsConverted, out};
}

// Finds the size by measuring and hands the conversion exactly that much room, so a measurement
// that is too small shows as units left over.
Encoded Encode(int encoding, const std::u16string& text, char lossByte = 0) {
    const Platform::EncodeResult measured =
        Platform::EncodeFromUTF16(encoding, text.data(), text.size(), lossByte, nullptr, 0);
    Encoded e = Encode(encoding, text, lossByte, measured.bytesUsed);
    EXPECT_EQ(e.unitsConverted, measured.unitsConverted) << "measuring and converting disagree";
    return e;
}

// Decodes with the codec, checking that measuring agrees with converting.
std::optional<std::u16string> Decode(int encoding, const std::string& bytes) {
    const long n = Platform::DecodeToUTF16(encoding, bytes.data(), bytes.size(), nullptr, 0);
    // Invalid input is known from measuring alone, and the negative count must not reach the size
    // of the string below.
    if (n < 0)
        return std::nullopt;
    std::u16string out(static_cast<std::size_t>(n), u'\0');
    // The destination has exactly the measured size, and the count must come out the same when
    // units are really written.
    EXPECT_EQ(Platform::DecodeToUTF16(encoding, bytes.data(), bytes.size(), out.data(), out.size()), n);
    return out;
}

// Texts with a reason each: code points on both sides of the limits where UTF-8 grows by a byte, a
// zero inside a text, which needs the explicit length, and characters UTF-7 treats specially,
// above all "+", which opens its shifted runs.
std::vector<std::u16string> HandPicked() {
    return {
        u"",
        u"plain ASCII, with punctuation: !\"#$%&*;<=>@[]^_`{|}~\\ +- +",
        u"Latin: \u00E0\u00E9\u00EE\u00F5\u00FC \u00C0\u00C9\u00CE\u00D5\u00DC \u00DF \u00FF \u20AC",
        u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8 \u4E2D\u6587 \uD55C\uAD6D\uC5B4",
        u"\u0416\u0436 \u03A9\u03C9",
        u"\U0001F600 \U0001F389 \U0001D11E",
        u"\u007F\u0080\u07FF\u0800\uD7FF\uE000\uFFFD\uFFFF\U00010000\U0010FFFF",
        std::u16string(u"a\0b", 3),
        u"\uFEFFafter a byte-order mark",
        u"+",
        u"++",
        u"a+b",
        u"A\u2262\u0391.",
        u"Hi Mom -\u263A-!",
        u"~\\",
    };
}

std::vector<std::u16string> Random(unsigned seed, int count) {
    std::mt19937 gen(seed);
    // Of ten kinds, four give ASCII, two give characters of two UTF-8 bytes, two of three bytes
    // and two surrogate pairs. A length of 0 is possible too.
    std::uniform_int_distribution<int> length(0, 48), kind(0, 9);
    std::vector<std::u16string> texts;
    for (int t = 0; t < count; ++t) {
        std::u16string s;
        for (int n = length(gen); n > 0; --n) {
            const int k = kind(gen);
            auto in = [&](char32_t lo, char32_t hi) {
                return std::uniform_int_distribution<char32_t>(lo, hi)(gen);
            };
            if (k < 4) {
                s += static_cast<char16_t>(in(0x01, 0x7F));
            } else if (k < 6) {
                s += static_cast<char16_t>(in(0x80, 0x7FF));
            } else if (k < 8) {
                // Draws from a range shortened by the 0x800 surrogates and moves the upper part
                // over the gap: 0xD7FF stays, 0xD800 becomes 0xE000 and 0xF7FF becomes 0xFFFF. No
                // lone surrogate can come out, so iconv accepts the text.
                const char32_t u = in(0x800, 0xFFFF - 0x800);
                s += static_cast<char16_t>(u < 0xD800 ? u : u + 0x800);
            } else {
                // Splits a code point into its pair. U+1F600 less 0x10000 is 0xF600; its upper
                // bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give 0xDE00.
                const char32_t cp = in(0x10000, 0x10FFFF) - 0x10000;
                s += static_cast<char16_t>(0xD800 + (cp >> 10));
                s += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
            }
        }
        texts.push_back(s);
    }
    return texts;
}

class UnicodeCodec : public testing::TestWithParam<UnicodeEncoding> {};

TEST_P(UnicodeCodec, TextRoundTripsAndMatchesIconv) {
    const UnicodeEncoding& e = GetParam();
    oracle::Iconv toBytes("UTF-16LE", e.iconvName);
    oracle::Iconv toUnits(e.iconvName, "UTF-16LE");
    std::vector<std::u16string> texts = HandPicked();
    // The seed is fixed, so all encodings are tested with the same texts in each run.
    for (const std::u16string& r : Random(2024, 300))
        texts.push_back(r);
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(oracle::Bytes(text)));
        const Encoded ours = Encode(e.encoding, text);
        // No loss byte is given, so the encoder would have stopped early at anything it could not
        // express.
        EXPECT_EQ(ours.unitsConverted, text.size());
        const std::optional<std::string> theirs = toBytes.Convert(oracle::Bytes(text));
        ASSERT_TRUE(theirs.has_value());
        if (e.encoding == 10) {
            // UTF-7 has many spellings of one text: each side reads the other's.
            EXPECT_EQ(toUnits.Convert(ours.bytes), std::optional<std::string>(oracle::Bytes(text)));
            EXPECT_EQ(Decode(e.encoding, *theirs), std::optional<std::u16string>(text));
        } else {
            EXPECT_EQ(ours.bytes, *theirs);
        }
        // For the encodings other than UTF-7 these are also iconv's bytes, so this one check
        // covers decoding of both sides' output.
        EXPECT_EQ(Decode(e.encoding, ours.bytes), std::optional<std::u16string>(text));
    }
}

TEST_P(UnicodeCodec, DecodingCountsTheWholeTextWhateverTheDestination) {
    const UnicodeEncoding& e = GetParam();
    // Seven units, with characters of one to four UTF-8 bytes, so that small rooms end before,
    // inside and after the pair.
    const std::u16string text = u"ab\u00E9\u4E2D\U0001F600z";
    const std::string bytes = *oracle::Convert("UTF-16LE", e.iconvName, oracle::Bytes(text));
    for (std::size_t room = 0; room <= text.size(); ++room) {
        std::u16string out(room, u'\0');
        // The return value is the size of the whole text, not the number of units written. A room
        // of 0 with a pointer that is not null must give the same count.
        EXPECT_EQ(Platform::DecodeToUTF16(e.encoding, bytes.data(), bytes.size(), out.data(), room),
                  static_cast<long>(text.size()))
            << room;
    }
}

// A lone surrogate passes into UTF-16 as it is and is no character anywhere
// else: without a loss byte the encoder stops at it, where iconv stops too.
TEST_P(UnicodeCodec, LoneSurrogates) {
    const UnicodeEncoding& e = GetParam();
    oracle::Iconv toBytes("UTF-16LE", e.iconvName);
    oracle::Iconv toUnits(e.iconvName, "UTF-16LE");
    // Lone halves in the middle, at the start and at the end, a pair in the wrong order, and two
    // high halves in a row. The first literal is split because "b" is a hexadecimal digit and
    // would otherwise become part of the escape.
    const std::u16string texts[] = {
        u"a\xD800"
        u"b",
        u"\xDC00",
        u"x\xD83D",
        u"\xDE00\xD83D",
        u"ok\xD800\xD800 \U0001F600",
        u"\u4E2D\xDBFF",
    };
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(oracle::Bytes(text)));
        // iconv refuses these texts even between forms of UTF-16, so the expected bytes are built
        // by hand: the units as they lie in memory, with the two bytes of each swapped for
        // big-endian.
        if (e.encoding == 12 || e.encoding == 13) {
            std::string raw = oracle::Bytes(text);
            if (e.encoding == 13)
                for (std::size_t i = 0; i < raw.size(); i += 2)
                    std::swap(raw[i], raw[i + 1]);
            EXPECT_EQ(Encode(e.encoding, text).bytes, raw);
            EXPECT_EQ(Decode(e.encoding, raw), std::optional<std::u16string>(text));
            continue;
        }
        const oracle::Partial theirs = toBytes.ConvertPartial(oracle::Bytes(text));
        // Makes sure the text is a case at all: if iconv accepted it, the place where it stopped
        // would mean nothing.
        ASSERT_FALSE(theirs.complete);
        const Encoded strict = Encode(e.encoding, text);
        // iconv counts bytes of UTF-16 input, the codec counts units of two bytes.
        EXPECT_EQ(strict.unitsConverted * 2, theirs.consumed);
        const std::u16string prefix = text.substr(0, strict.unitsConverted);
        // ConvertPartial does not flush after a failure, so iconv's UTF-7 may end inside a shifted
        // run. The codec's own bytes are therefore read back and compared with the units it says
        // it took.
        if (e.encoding == 10) {
            EXPECT_EQ(toUnits.Convert(strict.bytes), std::optional<std::string>(oracle::Bytes(prefix)));
        } else {
            EXPECT_EQ(strict.bytes, theirs.bytes);
        }

        std::u16string substituted = text;
        for (std::size_t i = 0; i < substituted.size(); ++i) {
            const char16_t u = substituted[i];
            const bool pair = u >= 0xD800 && u <= 0xDBFF && i + 1 < substituted.size() &&
                              substituted[i + 1] >= 0xDC00 && substituted[i + 1] <= 0xDFFF;
            // Steps over the low half as well; seen by itself in the next round it would be taken
            // for a lone one.
            if (pair)
                ++i;
            else if (u >= 0xD800 && u <= 0xDFFF)
                substituted[i] = u'?';
        }
        // With a loss byte the whole text must be taken, and the result must equal a strict
        // encoding of the text with "?" already put in.
        const Encoded lossy = Encode(e.encoding, text, '?');
        EXPECT_EQ(lossy.unitsConverted, text.size());
        if (e.encoding == 10) {
            EXPECT_EQ(toUnits.Convert(lossy.bytes), std::optional<std::string>(oracle::Bytes(substituted)));
        } else {
            EXPECT_EQ(std::optional<std::string>(lossy.bytes), toBytes.Convert(oracle::Bytes(substituted)));
        }
    }
}

// The encoder stops at the first character that does not fit; a surrogate
// pair is one character.
TEST_P(UnicodeCodec, EncodingStopsAtTheFirstCharacterThatDoesNotFit) {
    const UnicodeEncoding& e = GetParam();
    const std::u16string characters[] = {u"a", u"\u00E9", u"\u4E2D", u"\U0001F600", u"z", u"\u4E2D", u"+"};
    // Prefixes that end between characters, of 0, 1, 2, 3, 5, 6, 7 and 8 units. There is none of
    // 4, since that would split the pair.
    std::vector<std::u16string> prefixes{u""};
    for (const std::u16string& c : characters)
        prefixes.push_back(prefixes.back() + c);
    // The reference is taken only after the vector has stopped growing; a push_back could move the
    // strings and leave it dangling.
    const std::u16string& text = prefixes.back();
    const std::size_t full = Encode(e.encoding, text).bytes.size();
    for (std::size_t room = 0; room <= full; ++room) {
        SCOPED_TRACE(testing::Message() << "room " << room);
        const Encoded ours = Encode(e.encoding, text, 0, room);
        std::size_t k = 0;
        // Finds the longest prefix that fits. In UTF-8 the prefixes need 0, 1, 3, 6, 10, 11, 14
        // and 15 bytes, so a room of 9 gives k = 3: three units in six bytes, since the pair would
        // need four more.
        while (k + 1 < prefixes.size() && Encode(e.encoding, prefixes[k + 1]).bytes.size() <= room)
            ++k;
        if (e.encoding == 10) {
            // The prefix that fits is a whole number of characters, read back
            // by iconv; the next character would not have fitted.
            EXPECT_EQ(oracle::Convert("UTF-7", "UTF-16LE", ours.bytes),
                      std::optional<std::string>(oracle::Bytes(text.substr(0, ours.unitsConverted))));
            // The units taken must match the length of one of the prefixes, which shows that the
            // pair was not split.
            bool boundary = false;
            for (const std::u16string& p : prefixes)
                boundary = boundary || p.size() == ours.unitsConverted;
            EXPECT_TRUE(boundary);
            // A lower bound only: the codec must take at least the prefix that is known to fit
            // when encoded by itself.
            EXPECT_GE(ours.unitsConverted, prefixes[k].size());
        } else {
            EXPECT_EQ(ours.unitsConverted, prefixes[k].size());
            EXPECT_EQ(std::optional<std::string>(ours.bytes),
                      oracle::Convert("UTF-16LE", e.iconvName, oracle::Bytes(prefixes[k])));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, UnicodeCodec, testing::ValuesIn(kUnicode), PrintName);

// One invalid text, with the encoding both as the codec's number and as iconv's name. bytes is a
// std::string because several of the texts contain zeros.
struct InvalidCase {
    int encoding;
    const char* iconvName;
    std::string bytes;
    bool iconvRejects; // glibc is lenient about a few of them
};

TEST(UnicodeDecoding, InvalidInputIsRejectedAsAWhole) {
    using namespace std::string_literals;
    // The s suffix keeps zeros inside a literal, where a plain one would end at the first. In
    // UTF-7 a digit carries six bits: "+AB-" has 12, too few for a unit; "+AAB-" has 18, and the
    // two left over are not zero; "+AGEA-" has 24, which leaves eight, more than a digit. "+2AA-"
    // spells 0xD800 and "+3gA-" 0xDE00, each without its other half.
    const InvalidCase cases[] = {
        {11, "UTF-8", "ok \xC3\x28 fine", true},
        {11, "UTF-8", "overlong \xC0\xAF", true},
        {11, "UTF-8", "overlong \xE0\x80\xAF", true},
        {11, "UTF-8", "overlong \xF0\x80\x80\xAF", true},
        {11, "UTF-8", "surrogate \xED\xA0\x80 inside", true},
        {11, "UTF-8", "too large \xF4\x90\x80\x80", true},
        {11, "UTF-8", "\xF5\x80\x80\x80", true},
        {11, "UTF-8", "stray \x80 continuation", true},
        {11, "UTF-8", "\xFF", true},
        {11, "UTF-8", "truncated at the end \xE4\xB8", true},
        {11, "UTF-8", "truncated pair \xF0\x9F\x98 then text", true},
        {12, "UTF-16LE", "odd", true},
        {13, "UTF-16BE",
         "\x00o\x00"
         "d\x00"s,
         true},
        {14, "UTF-32LE", "A\0\0\0\x00\xD8\x00\x00"s, true},
        {14, "UTF-32LE", "A\0\0\0\x00\x00\x11\x00"s, true},
        {14, "UTF-32LE", "A\0\0\0B"s, true},
        {15, "UTF-32BE", "\0\0\0A\x00\x00\xDC\x00"s, true},
        {15, "UTF-32BE", "\x00\x11\x00\x00\0\0\0A"s, true},
        {10, "UTF-7", "8-bit \xE9", true},
        {10, "UTF-7", "shift never ends +", true},
        {10, "UTF-7", "+AB- twelve bits", true},
        {10, "UTF-7", "+AAB- leftover bits", true},
        {10, "UTF-7", "+AGEA- a whole digit left over", true},
        {10, "UTF-7", "+2AA- lone high surrogate", true},
        {10, "UTF-7", "+3gA- lone low surrogate", true},
        {10, "UTF-7", "+! empty shift", false},
    };
    for (const InvalidCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        std::u16string room(c.bytes.size() + 4, u'\0');
        // The fault must be reported in three ways alike: while measuring, with ample room, and
        // with room for one unit, where the bad bytes lie behind what can be written.
        EXPECT_EQ(Platform::DecodeToUTF16(c.encoding, c.bytes.data(), c.bytes.size(), nullptr, 0), -1);
        EXPECT_EQ(
            Platform::DecodeToUTF16(c.encoding, c.bytes.data(), c.bytes.size(), room.data(), room.size()),
            -1);
        EXPECT_EQ(Platform::DecodeToUTF16(c.encoding, c.bytes.data(), c.bytes.size(), room.data(), 1), -1);
        // Where glibc lets a text pass, the codec is still required to refuse it, and only the
        // comparison is left out.
        if (c.iconvRejects) {
            EXPECT_EQ(oracle::Convert(c.iconvName, "UTF-16LE", c.bytes), std::nullopt)
                << "the oracle disagrees";
        }
    }
}

// Long texts of each kind, so that every path of the UTF-8 codec (blocks of
// ASCII, of two- and three-byte characters, of four-byte characters, with
// surrogates) runs, with every kind of neighbour and at every distance from
// the end.
struct TextKind {
    // More than a label: LongText recognises the kind "runs" by this name, and the tests are named
    // after it.
    const char* name;
    int weights[5]; // ASCII, 2-byte, 3-byte, pair, lone surrogate
};

// The weights are relative: "latin" draws a two-byte character twice in 14, "lone" a single
// surrogate once in 16. The zeros of "runs" are not used, since LongText handles that kind before
// it looks at weights.
const TextKind kKinds[] = {
    {"ascii", {1, 0, 0, 0, 0}}, {"latin", {12, 2, 0, 0, 0}}, {"cjk", {1, 0, 10, 0, 0}},
    {"emoji", {4, 0, 1, 4, 0}}, {"mixed", {6, 3, 3, 1, 0}},  {"runs", {0, 0, 0, 0, 0}},
    {"lone", {10, 2, 2, 1, 1}},
};

// Returns exactly the number of units asked for. The final cut may split a pair, so even a kind
// without lone surrogates can end in one.
std::u16string LongText(const TextKind& kind, std::size_t units, unsigned seed) {
    std::mt19937 gen(seed);
    std::u16string s;
    auto in = [&](char32_t lo, char32_t hi) { return std::uniform_int_distribution<char32_t>(lo, hi)(gen); };
    // Compared as strings, because comparing the two pointers would not compare the names.
    if (std::string(kind.name) == "runs") {
        // Runs of one kind, of random lengths around the block sizes.
        while (s.size() < units) {
            // One kind is drawn per run of 1 to 70 characters: ASCII, two-byte, or three-byte from
            // below or above the surrogates. Long runs let the block paths settle before the kind
            // changes.
            const int k = static_cast<int>(in(0, 3));
            for (char32_t n = in(1, 70); n > 0; --n)
                s += k == 0   ? static_cast<char16_t>(in(0x20, 0x7E))
                     : k == 1 ? static_cast<char16_t>(in(0x80, 0x7FF))
                     : k == 2 ? static_cast<char16_t>(in(0x800, 0xD7FF))
                              : static_cast<char16_t>(in(0xE000, 0xFFFF));
        }
        s.resize(units);
        return s;
    }
    // Draws an index of weights with a probability of its weight over their sum. The index chooses
    // the case below.
    std::discrete_distribution<int> pick(std::begin(kind.weights), std::end(kind.weights));
    while (s.size() < units) {
        switch (pick(gen)) {
        case 0:
            s += static_cast<char16_t>(in(0x01, 0x7F));
            break;
        case 1:
            s += static_cast<char16_t>(in(0x80, 0x7FF));
            break;
        case 2:
            s += static_cast<char16_t>(in(0x800, 0xD7FF));
            break;
        case 3: {
            const char32_t cp = in(0x10000, 0x10FFFF) - 0x10000;
            s += static_cast<char16_t>(0xD800 + (cp >> 10));
            s += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
            break;
        }
        default:
            // Two of these in a row may happen to form a valid pair. Substituted checks for that,
            // so the expected text stays right.
            s += static_cast<char16_t>(in(0xD800, 0xDFFF));
        }
    }
    return s;
}

// Replaces lone surrogates in place and leaves pairs alone, so the length stays the same and iconv
// accepts the result.
std::u16string Substituted(const std::u16string& text) {
    std::u16string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const bool pair = out[i] >= 0xD800 && out[i] <= 0xDBFF && i + 1 < out.size() &&
                          out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF;
        if (pair)
            ++i;
        else if (out[i] >= 0xD800 && out[i] <= 0xDFFF)
            out[i] = u'?';
    }
    return out;
}

class UTF8LongText : public testing::TestWithParam<TextKind> {};

TEST_P(UTF8LongText, BothWaysAsIconvAtEveryLength) {
    oracle::Iconv toBytes("UTF-16LE", "UTF-8");
    const std::u16string full = LongText(GetParam(), 1500, 7);
    // All lengths up to 100 one by one, for the remainders after a block, then every 37th. A
    // prefix that ends inside a pair is wanted here: it puts a lone surrogate at the very end.
    for (std::size_t length = 0; length <= full.size(); length += length < 100 ? 1 : 37) {
        const std::u16string text = full.substr(0, length);
        SCOPED_TRACE(testing::Message() << "length " << length);
        const Encoded lossy = Encode(11, text, '?');
        // Substituted keeps the length, so the lossy encoder has to take all units of the
        // original.
        EXPECT_EQ(lossy.unitsConverted, text.size());
        ASSERT_EQ(std::optional<std::string>(lossy.bytes), toBytes.Convert(oracle::Bytes(Substituted(text))));
        const oracle::Partial theirs = toBytes.ConvertPartial(oracle::Bytes(text));
        const Encoded strict = Encode(11, text);
        // Lossy and strict encoding part at the first lone surrogate: the strict one must stop
        // there, with the same bytes as iconv up to that point.
        EXPECT_EQ(strict.unitsConverted * 2, theirs.consumed);
        EXPECT_EQ(strict.bytes, theirs.bytes);
        EXPECT_EQ(Decode(11, lossy.bytes), std::optional<std::u16string>(Substituted(text)));
    }
}

// Destinations of every size up to the whole: the results say what fitted
// and nothing is written past the end.
TEST_P(UTF8LongText, FullDestinationsAreNeverOverrun) {
    // Lone surrogates are replaced first, so that lack of room is the only thing that can stop the
    // encoder.
    const std::u16string text = Substituted(LongText(GetParam(), 400, 11));
    const std::string bytes = *oracle::Convert("UTF-16LE", "UTF-8", oracle::Bytes(text));
    constexpr std::size_t kGuard = 64;
    // Goes one by one through the first 40 rooms and the last 40, where the change between block
    // and single steps is likely, and by 13 in between. One room is larger than needed.
    for (std::size_t room = 0; room <= text.size() + 1;
         room += room < 40 || room + 40 > text.size() ? 1 : 13) {
        // The units behind the room hold a known pattern; a block store that reaches past the end
        // changes it, even where the count returned is right.
        std::u16string units(room + kGuard, u'\xAAAA');
        EXPECT_EQ(Platform::DecodeToUTF16(11, bytes.data(), bytes.size(), units.data(), room),
                  static_cast<long>(text.size()));
        EXPECT_EQ(units.substr(room), std::u16string(kGuard, u'\xAAAA')) << "room " << room;
    }
    for (std::size_t room = 0; room <= bytes.size() + 1;
         room += room < 40 || room + 40 > bytes.size() ? 1 : 13) {
        std::string out(room + kGuard, '\x55');
        const Platform::EncodeResult r =
            Platform::EncodeFromUTF16(11, text.data(), text.size(), '?', out.data(), room);
        EXPECT_EQ(out.substr(room), std::string(kGuard, '\x55')) << "room " << room;
        // An ASSERT, because a wrong count would bring guard bytes into the comparison below.
        ASSERT_LE(r.bytesUsed, room);
        EXPECT_EQ(std::optional<std::string>(out.substr(0, r.bytesUsed)),
                  oracle::Convert("UTF-16LE", "UTF-8", oracle::Bytes(text.substr(0, r.unitsConverted))));
        if (r.unitsConverted < text.size()) {
            // Encodes one unit more to learn the size of the next character. If 6 bytes were used
            // and a three-byte character follows, this gives 9, which must be more than the room.
            // For the first half of a pair the strict encoder adds nothing, so the check below
            // counts four bytes instead.
            const std::size_t next = Encode(11, text.substr(0, r.unitsConverted + 1)).bytes.size();
            const bool pair = text[r.unitsConverted] >= 0xD800 && text[r.unitsConverted] <= 0xDBFF;
            EXPECT_GT(pair ? r.bytesUsed + 4 : next, room) << "stopped although the next character fitted";
        }
    }
}

// One bad byte or a cut anywhere in a long text makes the whole of it
// invalid, wherever it falls relative to the blocks the codec reads.
TEST_P(UTF8LongText, DamageAnywhereIsRejected) {
    const std::u16string text = Substituted(LongText(GetParam(), 300, 13));
    const std::string good = *oracle::Convert("UTF-16LE", "UTF-8", oracle::Bytes(text));
    oracle::Iconv toUnits("UTF-8", "UTF-16LE");
    // Continuation bytes, lead bytes of two, three and four byte characters, and bytes such as
    // 0xC0, 0xF5 and 0xFF that do not occur in UTF-8 at all.
    const unsigned char bad[] = {0x80, 0xBF, 0xC0, 0xC1, 0xC3, 0xE0, 0xED, 0xF0, 0xF4, 0xF5, 0xFF};
    std::u16string room(good.size() + 8, u'\0');
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (const unsigned char b : bad) {
            std::string damaged = good;
            damaged[at] = static_cast<char>(b);
            // The damage may leave the text valid, for instance when one continuation byte
            // replaces another or the byte was the same already. So iconv decides, and not a fixed
            // expectation of failure.
            const bool theirs = toUnits.Convert(damaged).has_value();
            SCOPED_TRACE(testing::Message() << "byte " << at << " set to " << int(b));
            // Only the sign is compared: a count of 0 or more means the text was accepted.
            EXPECT_EQ(Platform::DecodeToUTF16(11, damaged.data(), damaged.size(), nullptr, 0) >= 0, theirs);
            EXPECT_EQ(Platform::DecodeToUTF16(11, damaged.data(), damaged.size(), room.data(), room.size()) >=
                          0,
                      theirs);
        }
        // A cut between two characters leaves a valid text, and so does the empty one at 0; a cut
        // inside a character does not. Again iconv says which it is.
        const std::string cut = good.substr(0, at);
        const bool theirs = toUnits.Convert(cut).has_value();
        EXPECT_EQ(Platform::DecodeToUTF16(11, cut.data(), cut.size(), room.data(), room.size()) >= 0, theirs)
            << "cut at " << at;
    }
}

// The names in kKinds consist of letters only, so they can serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(Kinds, UTF8LongText, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<TextKind>& info) {
                             return std::string(info.param.name);
                         });

void PrintTo(const TextKind& k, std::ostream* os) {
    *os << k.name;
}

// Outputs of several MiB go to memory past the cache in runs of ASCII:
// runs of every length between characters of every size, both ways, into a
// destination on and off the alignment the streamed stores need.
TEST(UTF8LargeText, OutputsPastTheCacheAsIconvBothWays) {
    std::mt19937 gen(31);
    std::u16string text;
    const std::u16string others[] = {u"\u00E9", u"\u4E2D", u"\U0001F600", u"\u00DF\u00FC"};
    while (text.size() < (5u << 20)) {
        // Runs of 0 to 299 letters, so that some are too short for a wide store and the others
        // start and end at changing places.
        for (std::size_t run = gen() % 300; run > 0; --run)
            text += static_cast<char16_t>(u'a' + gen() % 26);
        text += others[gen() % 4];
    }
    const std::string bytes = *oracle::Convert("UTF-16LE", "UTF-8", oracle::Bytes(text));
    // Guards the purpose of the test: with less output the path for large results might not be
    // taken, and the test would pass without showing anything.
    ASSERT_GE(bytes.size(), 4u << 20);
    // The same offset shifts the decoded output by one unit, which is two bytes, and the encoded
    // output by a single byte.
    for (const std::size_t offset : {0u, 1u}) {
        std::u16string units(text.size() + offset, u'\0');
        ASSERT_EQ(Platform::DecodeToUTF16(11, bytes.data(), bytes.size(), units.data() + offset, text.size()),
                  static_cast<long>(text.size()));
        // Compared as a truth value, so that a failure does not print millions of units.
        EXPECT_TRUE(units.substr(offset) == text) << "offset " << offset;
        std::string out(bytes.size() + offset, '\0');
        const Platform::EncodeResult r =
            Platform::EncodeFromUTF16(11, text.data(), text.size(), '?', out.data() + offset, bytes.size());
        EXPECT_EQ(r.unitsConverted, text.size());
        EXPECT_TRUE(out.substr(offset) == bytes) << "offset " << offset;
    }
}

// ORVA_TEXT_SIMD narrows the vector path and never widens it past what the
// processor runs. The environment is read once per process, so each value
// gets a process of its own.
TEST(TextSimdLevel, TheEnvironmentNarrowsThePath) {
    using Platform::Codec::SimdLevel;
    // The expected levels depend on the processor the test runs on, so they are worked out from it
    // here.
    const SimdLevel machine = Platform::Codec::MachineSimdLevel();
    // Takes the lower of the two levels and relies on SimdLevel being ordered from narrow to wide.
    // Asking for Avx2 on a machine that has only Sse must give Sse.
    auto capped = [machine](SimdLevel asked) { return asked < machine ? asked : machine; };
    // A null value stands for an unset variable. An empty or unknown word does not narrow
    // anything, and capitals make no difference.
    const std::pair<const char*, SimdLevel> cases[] = {
        {nullptr, machine},
        {"0", SimdLevel::Scalar},
        {"sse", capped(SimdLevel::Sse)},
        {"SSE", capped(SimdLevel::Sse)},
        {"avx2", capped(SimdLevel::Avx2)},
        {"", machine},
        {"fast", machine},
    };
    const char* inherited = std::getenv("ORVA_TEXT_SIMD");
    // Copied before the loop, because setenv and unsetenv may invalidate the pointer getenv
    // returned.
    const std::string saved = inherited != nullptr ? inherited : "";
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value != nullptr ? value : "(unset)");
        if (value != nullptr)
            setenv("ORVA_TEXT_SIMD", value, 1);
        else
            unsetenv("ORVA_TEXT_SIMD");
        // The child inherits the environment as set above and prints the level it chose.
        FILE* probe = popen(ORVA_TEXT_SIMD_PROBE, "r");
        ASSERT_NE(probe, nullptr);
        // 15 characters at most are read into 16, which leaves one for the terminating zero.
        char reported[16] = {};
        EXPECT_EQ(std::fscanf(probe, "%15s", reported), 1);
        EXPECT_EQ(pclose(probe), 0);
        EXPECT_STREQ(reported, Platform::Codec::SimdLevelName(expected));
    }
    // Tells a variable that was set but empty from one that was not set, and restores either. Only
    // the null check uses the old pointer; the value comes from the copy.
    if (inherited != nullptr)
        setenv("ORVA_TEXT_SIMD", saved.c_str(), 1);
    else
        unsetenv("ORVA_TEXT_SIMD");
}

} // namespace
