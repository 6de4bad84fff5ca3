#include "BW_SettingsFormat.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Records = std::vector<std::pair<std::string, std::string>>;

BW_String Latin1(const std::string& s) {
    return BW_String(s.c_str(), static_cast<unsigned int>(s.size()), BW_String::Encoding_ISOLatin1);
}

std::string Bytes(const BW_String& s) {
    if (s.data == nullptr || s.length == 0)
        return std::string();
    BW_CString c = s.ToCStr(BW_String::Encoding_ISOLatin1);
    return std::string(c.data, c.length - 1);
}

std::string Encode(const Records& records) {
    BW_List<BW_Setting> list;
    for (const auto& r : records)
        list.AddData(BW_Setting(Latin1(r.first), Latin1(r.second)), -1);
    BW_CString out;
    BW_SettingsFormat_Encode(list, out);
    return out.data == nullptr ? std::string() : std::string(out.data, out.length);
}

struct Decoded {
    bool complete;
    unsigned long damageOffset;
    Records records;
};

Decoded Decode(const std::string& stored) {
    BW_List<BW_Setting> list;
    Decoded d{false, 0xFFFFFFFF, {}};
    d.complete = BW_SettingsFormat_Decode(stored.data(), stored.size(), list, &d.damageOffset);
    for (long i = 0; i < list.count; ++i)
        d.records.emplace_back(Bytes(list[i].key), Bytes(list[i].value));
    return d;
}

// A literal's bytes, zero bytes inside included.
template <std::size_t N> std::string Literal(const char (&text)[N]) {
    return std::string(text, N - 1);
}

std::string Swapped(std::string plain) {
    BW_SettingsFormat_SwapNibbles(plain.data(), plain.size());
    return plain;
}

TEST(SettingsFormat, StoresTheDocumentedBytes) {
    EXPECT_EQ(Encode({{"a", "1"}}), std::string("\x42\x16\xA3\x02\x13\xA0", 6));
    EXPECT_EQ(Swapped(Encode({{"k", "x\ny"}})), "$k: x\n#y\n");
    EXPECT_EQ(Swapped(Encode({{"k", ""}})), "$k: \n");
    EXPECT_EQ(Encode({}), "");
}

TEST(SettingsFormat, ValuesWithLineEndsReadBackExactly) {
    const std::vector<std::string> values = {"plain",
                                             "two\nlines",
                                             "crlf\r\nline",
                                             "lone\rcr",
                                             "empty\n\nline",
                                             "ends with lf\n",
                                             "ends crlf\r\n",
                                             "ends cr\r",
                                             "\n",
                                             "\r\n\r\n",
                                             "",
                                             "mixed\r\n\n\r#$:x",
                                             "caf\xE9 \xFF"};
    Records records;
    for (std::size_t i = 0; i < values.size(); ++i)
        records.emplace_back("key" + std::to_string(i), values[i]);
    const Decoded d = Decode(Encode(records));
    EXPECT_TRUE(d.complete);
    EXPECT_EQ(d.records, records);
}

TEST(SettingsFormat, DamageStopsReadingAndKeepsWhatCameBefore) {
    struct Case {
        const char* name;
        std::string plain;
        Records kept;
        unsigned long offset;
    };
    const std::vector<Case> cases = {
        {"first byte not $", "a: 1\n", {}, 0},
        {"no colon", "$a: 1\n$bc\n", {{"a", "1"}}, 6},
        {"empty key", "$a: 1\n$: 2\n", {{"a", "1"}}, 6},
        {"line end followed by other byte", "$a: 1\n$b: 2\nx", {{"a", "1"}}, 6},
        {"crlf followed by other byte", "$a: 1\r\nzz", {}, 0},
        // No string of the kit carries a zero unit back into the file: read
        // as it is, the key would be saved empty and hide every later record.
        {"zero byte as the key", Literal("$a: 1\n$\0: 0\n$c: 3\n"), {{"a", "1"}}, 6},
        {"zero byte inside a key", Literal("$k\0ey: 0\n"), {}, 0},
        {"zero byte inside a value", Literal("$a: 1\n$b: x\0y\n#z\n"), {{"a", "1"}}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(Swapped(c.plain));
        EXPECT_FALSE(d.complete);
        EXPECT_EQ(d.records, c.kept);
        EXPECT_EQ(d.damageOffset, c.offset);
    }
}

TEST(SettingsFormat, HandWrittenRecordsAreReadByTheFileRules) {
    // The byte after ":" is the separator, whatever it is.
    EXPECT_EQ(Decode(Swapped("$a:1\n")).records, (Records{{"a", ""}}));
    EXPECT_EQ(Decode(Swapped("$a:xyz\n")).records, (Records{{"a", "yz"}}));
    // Same key twice: both are kept in file order.
    EXPECT_EQ(Decode(Swapped("$a: 1\n$a: 2\n")).records, (Records{{"a", "1"}, {"a", "2"}}));
    // A last record without its line end is not taken, and that is no damage.
    const Decoded open = Decode(Swapped("$a: 1\n$b: 2"));
    EXPECT_TRUE(open.complete);
    EXPECT_EQ(open.records, (Records{{"a", "1"}}));
    EXPECT_TRUE(Decode(Swapped("$a:")).complete);
}

// Load, save, load is the identity: random records of every byte a file can
// hold go out and come back as they were, and so does every random or
// mutated file that reads without damage, once written again.
TEST(SettingsFormat, WhatReadsWithoutDamageIsWrittenSoThatItReadsTheSame) {
    std::mt19937 rng(31);
    // Line ends and the format's own signs come often, as damage would need.
    auto randomByte = [&rng](bool inKey) {
        static const char kSigns[] = {'\n', '\r', '#', '$', ' ', ':'};
        for (;;) {
            const char c = rng() % 3 == 0 ? kSigns[rng() % sizeof kSigns] : static_cast<char>(rng());
            if (c != '\0' && !(inKey && c == ':'))
                return c;
        }
    };
    for (int round = 0; round < 3000; ++round) {
        Records records(rng() % 6);
        for (auto& [key, value] : records) {
            key.resize(1 + rng() % 5);
            for (char& c : key)
                c = randomByte(true);
            value.resize(rng() % 12);
            for (char& c : value)
                c = randomByte(false);
        }
        const Decoded once = Decode(Encode(records));
        ASSERT_TRUE(once.complete) << "round " << round;
        ASSERT_EQ(once.records, records) << "round " << round;
    }
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string plain = "$";
        const std::size_t size = rng() % 40;
        for (std::size_t i = 0; i < size; ++i)
            plain += randomByte(false);
        const Decoded first = Decode(Swapped(plain));
        if (!first.complete)
            continue;
        ++accepted;
        const Decoded second = Decode(Encode(first.records));
        ASSERT_TRUE(second.complete) << "round " << round;
        ASSERT_EQ(second.records, first.records) << "round " << round;
    }
    EXPECT_GT(accepted, 1000);
}

// Random and mutated files: never a crash, and every record whose bytes lie
// wholly before the first damaged byte is read back as it was written.
TEST(SettingsFormat, SurvivesRandomAndMutatedFiles) {
    std::mt19937 rng(20261218);
    const Records records = {{"Language_str", "ger"},
                             {"AutoUpdate", "1"},
                             {"Note", "a\nb\r\nc\r"},
                             {"LastUpdateCheck_220", "1766000000"},
                             {"Empty", ""}};
    const std::string good = Encode(records);
    std::vector<std::size_t> recordEnds; // stored length after each record
    for (std::size_t i = 1; i <= records.size(); ++i)
        recordEnds.push_back(Encode(Records(records.begin(), records.begin() + i)).size());

    for (int round = 0; round < 4000; ++round) {
        std::string file = good;
        const std::size_t at = rng() % file.size();
        switch (round % 3) {
        case 0:
            file[at] = static_cast<char>(rng());
            break;
        case 1:
            file.resize(at);
            break;
        default:
            file.insert(at, 1 + rng() % 8, static_cast<char>(rng()));
        }
        const Decoded d = Decode(file);
        std::size_t intact = 0;
        // A record is intact when its bytes and the byte after it are untouched.
        while (intact < recordEnds.size() && recordEnds[intact] < at)
            ++intact;
        ASSERT_GE(d.records.size(), intact) << "round " << round;
        for (std::size_t i = 0; i < intact; ++i)
            ASSERT_EQ(d.records[i], records[i]) << "round " << round;
    }
    for (int round = 0; round < 2000; ++round) {
        std::string noise(rng() % 300, '\0');
        for (char& c : noise)
            c = static_cast<char>(rng());
        Decode(noise);
        Decode(Swapped("$" + noise));
    }
}

} // namespace
