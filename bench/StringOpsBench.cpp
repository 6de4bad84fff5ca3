// Search, replacement and splitting of BW_String on 1 MiB texts (2^20
// characters), each beside a baseline over the same characters in the same
// run: memchr and std::string::find on 8-bit text, std::u16string::find on
// the same UTF-16 units. Throughput is reported in characters per second.
#include "BW_List.hpp"
#include "BW_String.hpp"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kChars = 1u << 20;

// Lower-case words of 1 to 8 letters separated by spaces, with a line end
// every 64 characters or so and a comma every 16: many near misses for a
// search, and many fields for a split.
std::string MakeText() {
    std::string text;
    text.reserve(kChars);
    unsigned int seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    while (text.size() < kChars) {
        const unsigned int word = 1 + next() % 8;
        for (unsigned int i = 0; i < word; ++i)
            text += static_cast<char>('a' + next() % 26);
        const std::size_t at = text.size();
        text += at % 64 < 8 ? "\r\n" : at % 16 < 8 ? "," : " ";
    }
    text.resize(kChars);
    return text;
}

const std::string& Text8() {
    static const std::string sText = [] {
        std::string t = MakeText();
        // The needles occur once, at the very end.
        std::memcpy(&t[kChars - 7], "needle#", 7);
        return t;
    }();
    return sText;
}

const BW_String& TextBW() {
    static const BW_String sText(Text8().c_str(), static_cast<unsigned int>(kChars),
                                 BW_String::Encoding_Default);
    return sText;
}

const std::u16string& Text16() {
    static const std::u16string sText(reinterpret_cast<const char16_t*>(TextBW().data), TextBW().length);
    return sText;
}

void Chars(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kChars));
}

// --- a character: the whole text is scanned ---------------------------------

void IndexOfChar_BW(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(TextBW().IndexOf('#', 0));
    Chars(state);
}
void IndexOfChar_memchr(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memchr(Text8().data(), '#', Text8().size()));
    Chars(state);
}
void IndexOfChar_u16find(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Text16().find(u'#'));
    Chars(state);
}

// --- a word: its first letter occurs every 26 characters or so -------------

void IndexOfWord_BW(benchmark::State& state) {
    const BW_String needle("needle");
    for (auto _ : state)
        benchmark::DoNotOptimize(TextBW().IndexOf(needle, 0));
    Chars(state);
}
void IndexOfWord_stringfind(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Text8().find("needle"));
    Chars(state);
}
void IndexOfWord_u16find(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Text16().find(u"needle"));
    Chars(state);
}

// --- replacement: every CR LF becomes LF (about 16 000 matches) ------------

void Replace_BW(benchmark::State& state) {
    const BW_String what("\r\n"), with("\n");
    for (auto _ : state) {
        BW_String out = TextBW().Replace(what, with);
        benchmark::DoNotOptimize(out.data);
    }
    state.counters["matches"] = static_cast<double>(kChars - TextBW().Replace(what, with).length);
    Chars(state);
}
// The same two passes over std::string: count with find, reserve, build.
void Replace_stringfind(benchmark::State& state) {
    const std::string& text = Text8();
    for (auto _ : state) {
        std::size_t matches = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
            ++matches;
        std::string out;
        out.reserve(text.size() - matches);
        std::size_t from = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
            out.append(text, from, at - from);
            out += '\n';
            from = at + 2;
        }
        out.append(text, from, std::string::npos);
        benchmark::DoNotOptimize(out.data());
    }
    Chars(state);
}

// --- splitting at commas (about 16 000 fields) -----------------------------

void Split_BW(benchmark::State& state) {
    for (auto _ : state) {
        BW_List<BW_String> fields;
        TextBW().Split(fields, ',');
        benchmark::DoNotOptimize(fields.count);
        state.counters["fields"] = static_cast<double>(fields.count);
    }
    Chars(state);
}
void Split_stringfind(benchmark::State& state) {
    const std::string& text = Text8();
    for (auto _ : state) {
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t at = text.find(','); at != std::string::npos; at = text.find(',', from)) {
            fields.emplace_back(text, from, at - from);
            from = at + 1;
        }
        fields.emplace_back(text, from, std::string::npos);
        benchmark::DoNotOptimize(fields.size());
    }
    Chars(state);
}

// --- splitting into lines (about 16 000 lines) -----------------------------

void SplitLines_BW(benchmark::State& state) {
    for (auto _ : state) {
        BW_List<BW_String> lines;
        TextBW().SplitLines(lines, true, true);
        benchmark::DoNotOptimize(lines.count);
        state.counters["lines"] = static_cast<double>(lines.count);
    }
    Chars(state);
}

} // namespace

BENCHMARK(IndexOfChar_BW);
BENCHMARK(IndexOfChar_memchr);
BENCHMARK(IndexOfChar_u16find);
BENCHMARK(IndexOfWord_BW);
BENCHMARK(IndexOfWord_stringfind);
BENCHMARK(IndexOfWord_u16find);
BENCHMARK(Replace_BW);
BENCHMARK(Replace_stringfind);
BENCHMARK(Split_BW);
BENCHMARK(Split_stringfind);
BENCHMARK(SplitLines_BW);

BENCHMARK_MAIN();
